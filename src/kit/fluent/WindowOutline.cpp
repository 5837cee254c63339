/*
 * Masks a translucent top-level window to its visible outline when translucent windows are not
 * composited. An event filter on the window decides at each show whether to cut, and re-applies
 * the outline callback's region when the window is resized or a followed widget moves or is
 * resized; with compositing present, any earlier mask is cleared. The free functions turn painted
 * pixels into such regions by keeping only nearly opaque ones.
 */
#include "kit/fluent/WindowOutline.h"

#include "platform/Compositing.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace fluent {

WindowOutline::WindowOutline(QWidget *window, Outline outline)
    : QObject(window), window_(window), outline_(std::move(outline))
{
    window_->installEventFilter(this);
}

void WindowOutline::follow(QWidget *widget)
{
    followed_.append(widget);
    widget->installEventFilter(this);
}

void WindowOutline::refresh()
{
    if (cut_)
        apply();
}

bool WindowOutline::eventFilter(QObject *watched, QEvent *event)
{
    // Before the window is mapped: it never shows black for a moment.
    if (watched == window_ && event->type() == QEvent::Show) {
        cut_ = !platform::translucentWindowsComposited();
        apply();
    } else if (event->type() == QEvent::Resize || (event->type() == QEvent::Move && watched != window_)) {
        if (watched == window_ || followed_.contains(watched))
            refresh();
    }
    return QObject::eventFilter(watched, event);
}

void WindowOutline::apply()
{
    // masked_ records whether this object set a mask, so clearMask only ever undoes its own cut.
    if (cut_) {
        window_->setMask(outline_());
        masked_ = true;
    } else if (masked_) {
        window_->clearMask();
        masked_ = false;
    }
}

QRegion opaqueRegion(const QImage &image)
{
    // Shown over black, a pixel of this alpha still looks like itself.
    constexpr int kNearlyOpaque = 224;
    QImage bits = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < bits.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits.scanLine(y));
        for (int x = 0; x < bits.width(); ++x)
            line[x] = qAlpha(line[x]) >= kNearlyOpaque ? 0xff000000 : 0;
    }
    return QRegion(QBitmap::fromImage(bits.createAlphaMask()));
}

QRegion roundedRegion(const QRectF &rect, qreal radius)
{
    const QRect bounds = rect.toAlignedRect();
    if (bounds.isEmpty())
        return {};
    QImage coverage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Painted in image coordinates and shifted back afterwards, so a rectangle with fractional
        // edges keeps its antialiased coverage.
        painter.drawRoundedRect(rect.translated(-bounds.topLeft()), radius, radius);
    }
    return opaqueRegion(coverage).translated(bounds.topLeft());
}

}  // namespace fluent
