/*
 * Keeps one SVG renderer loaded with one of two built-in icons, chosen by isDarkTheme. Painting
 * fills the base class's state background and then fits the icon, with its aspect ratio kept, into
 * the button inset by 8 px on each side.
 */
#include "kit/titlebar/KoraThemeButton.h"

#include "kit/titlebar/TitleBarIcons.h"

#include <QPainter>

KoraThemeButton::KoraThemeButton(QWidget *parent) : TitleBarButton(parent)
{
    isDarkTheme = false;
    updateSvgPath();
}

void KoraThemeButton::toggleTheme(const QString &istheme)
{
    // The match is exact and case-sensitive: "dark" gives the light look.
    isDarkTheme = istheme == QLatin1String("DARK");
    updateSvgPath();
    update();
}

void KoraThemeButton::updateSvgPath()
{
    const char *svg = isDarkTheme ? titlebaricons::kSunSvg : titlebaricons::kMoonSvg;
    svg_renderer.load(QByteArray(svg));
}

QRectF KoraThemeButton::get_aspect_fit_rect(const QRectF &container_rect, qreal aspect_ratio)
{
    const qreal w = container_rect.width();
    const qreal h = container_rect.height();
    // For the default 46x32 button the container is 30x16; with ratio 1, 30 / 16 > 1, so the
    // result is 16x16 with its left edge moved in by (30 - 16) / 2 = 7.
    if (w / h > aspect_ratio) {
        const qreal newWidth = h * aspect_ratio;
        return QRectF(container_rect.left() + (w - newWidth) / 2, container_rect.top(), newWidth, h);
    }
    const qreal newHeight = w / aspect_ratio;
    return QRectF(container_rect.left(), container_rect.top() + (h - newHeight) / 2, w, newHeight);
}

void KoraThemeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter, _getColors().background);

    const QRectF container = QRectF(rect().adjusted(8, 8, -8, -8));
    if (!svg_renderer.isValid())
        return;
    const QRectF viewBox = svg_renderer.viewBoxF();
    // A zero-height view box is treated as square instead of dividing by zero.
    const qreal ratio = viewBox.height() == 0 ? 1.0 : viewBox.width() / viewBox.height();
    painter.setRenderHint(QPainter::Antialiasing);
    svg_renderer.render(&painter, get_aspect_fit_rect(container, ratio));
}

#include "moc_KoraThemeButton.cpp"
