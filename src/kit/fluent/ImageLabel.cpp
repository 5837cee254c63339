/*
 * ImageLabel keeps a QImage, and every setImage overload ends in the QImage one, which sizes the
 * label to the picture. paintEvent draws the picture stretched over the widget, clipped to a
 * rounded path with four separate corner radii. AvatarWidget reuses the stored image but fixes its
 * own size from a radius and paints the picture's centre square clipped to a circle. `clicked`
 * fires on a left release inside the widget.
 */
#include "kit/fluent/ImageLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace fluent {

ImageLabel::ImageLabel(QWidget *parent) : QLabel(parent) {}

ImageLabel::ImageLabel(const QString &path, QWidget *parent) : ImageLabel(parent)
{
    setImage(path);
}

ImageLabel::ImageLabel(const QImage &image, QWidget *parent) : ImageLabel(parent)
{
    setImage(image);
}

ImageLabel::ImageLabel(const QPixmap &pixmap, QWidget *parent) : ImageLabel(parent)
{
    setImage(pixmap);
}

void ImageLabel::setImage(const QString &path)
{
    // An empty path gives a null image without attempting a load; an unreadable file also yields a
    // null QImage.
    setImage(path.isEmpty() ? QImage() : QImage(path));
}

void ImageLabel::setImage(const QPixmap &pixmap)
{
    setImage(pixmap.toImage());
}

void ImageLabel::setImage(const QImage &image)
{
    m_image = image;
    // A null image leaves the current size as it was.
    if (!m_image.isNull())
        resize(m_image.size());
    update();
}

void ImageLabel::setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    // Index order is top-left, top-right, bottom-left, bottom-right, and paintEvent reads them in
    // that order.
    m_radius[0] = topLeft;
    m_radius[1] = topRight;
    m_radius[2] = bottomLeft;
    m_radius[3] = bottomRight;
    update();
}

void ImageLabel::scaledToWidth(int width)
{
    if (isNull() || m_image.width() <= 0)
        return;
    // Height keeps the aspect: a 400×300 picture scaled to width 200 gives 200×150. setFixedSize
    // pins both the minimum and the maximum size.
    const int height = qRound(static_cast<double>(width) * m_image.height() / m_image.width());
    setFixedSize(width, height);
}

void ImageLabel::scaledToHeight(int height)
{
    if (isNull() || m_image.height() <= 0)
        return;
    const int width = qRound(static_cast<double>(height) * m_image.width() / m_image.height());
    setFixedSize(width, height);
}

void ImageLabel::setScaledSize(const QSize &size)
{
    if (isNull())
        return;
    setFixedSize(size);
}

QSize ImageLabel::sizeHint() const
{
    // With a picture, the hint is the current size, whether that came from setImage or from a
    // scaled* call.
    return isNull() ? QLabel::sizeHint() : size();
}

void ImageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first. Releasing outside the rect, after dragging out, emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ImageLabel::paintEvent(QPaintEvent *)
{
    if (isNull())
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    const qreal w = r.width(), h = r.height();
    // Each radius is clamped to 0…half the shorter side; on a 100×60 widget, a radius of 40
    // becomes 30.
    auto clamp = [&](int radius) { return std::clamp<qreal>(radius, 0, std::min(w, h) / 2); };
    const qreal tl = clamp(m_radius[0]), tr = clamp(m_radius[1]), bl = clamp(m_radius[2]), br = clamp(m_radius[3]);
    QPainterPath path;
    // The path runs clockwise from the end of the top-left arc. Each arcTo starts at its corner's
    // 3, 12, 6 or 9 o'clock point with a −90° (clockwise) sweep, so line and arc join without a
    // gap.
    path.moveTo(tl, 0);
    path.lineTo(w - tr, 0);
    path.arcTo(w - 2 * tr, 0, 2 * tr, 2 * tr, 90, -90);
    path.lineTo(w, h - br);
    path.arcTo(w - 2 * br, h - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(bl, h);
    path.arcTo(0, h - 2 * bl, 2 * bl, 2 * bl, -90, -90);
    path.lineTo(0, tl);
    path.arcTo(0, 0, 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    painter.setClipPath(path);
    // The picture is stretched to the widget rect, so its aspect is kept only when the widget
    // keeps it.
    painter.drawImage(r, m_image);
}

AvatarWidget::AvatarWidget(QWidget *parent) : ImageLabel(parent)
{
    // With the default of 48, a new avatar is fixed at 96×96 before any picture is set.
    setRadius(m_radius);
}

AvatarWidget::AvatarWidget(const QString &path, QWidget *parent) : AvatarWidget(parent)
{
    setImage(path);
    // setRadius is applied again after setImage, so the widget ends up twice the radius square
    // whatever setImage did to its size.
    setRadius(m_radius);
}

void AvatarWidget::setRadius(int radius)
{
    // A negative radius becomes 0, giving a 0×0 widget.
    m_radius = std::max(0, radius);
    setFixedSize(2 * m_radius, 2 * m_radius);
    update();
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    if (isNull())
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QImage &source = image();
    // The largest centred square: a 300×200 picture gives side 200 and source rect (50, 0, 200,
    // 200).
    const int side = std::min(source.width(), source.height());
    const QRect middle((source.width() - side) / 2, (source.height() - side) / 2, side, side);
    const qreal diameter = std::min(width(), height());
    // The circle's diameter is the widget's shorter side, centred on the widget.
    const QRectF target((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    QPainterPath circle;
    circle.addEllipse(target);
    painter.setClipPath(circle);
    painter.drawImage(target, source, middle);
}

}  // namespace fluent

#include "moc_ImageLabel.cpp"
