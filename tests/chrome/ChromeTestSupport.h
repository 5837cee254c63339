#pragma once
// Rendering helpers for the chrome tests.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace chrometest {

// The widget painted over a fully transparent image at device pixel ratio 1.
inline QImage render(QWidget *widget)
{
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The most opaque pixel inside rect, with its colour un-premultiplied.
inline QColor strongestPixel(const QImage &image, const QRect &rect)
{
    QColor best(0, 0, 0, 0);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > best.alpha())
                best = c;
        }
    }
    return best;
}

inline bool sameRgb(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace chrometest
