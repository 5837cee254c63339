/*
 * Lets a QIcon draw a Fluent icon by rendering it on every paint, with an optional colour passed
 * to the renderer as SVG fill attributes. pixmap and scaledPixmap both paint into a fresh
 * transparent pixmap through paint. clone gives the copy its own clone of the icon, since each
 * engine owns its icon through a unique_ptr.
 */
#include "kit/fluent/IconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace fluent {

FluentIconEngine::FluentIconEngine(std::unique_ptr<FluentIconBase> icon, Theme theme, const QColor &color)
    : m_icon(std::move(icon)), m_theme(theme), m_color(color)
{
}

void FluentIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    // Without an icon or a painter, nothing is drawn.
    if (!m_icon || !painter)
        return;
    SvgAttributes attributes;
    if (m_color.isValid()) {
        // The colour goes as #rrggbb, which carries no alpha. Alpha is sent separately: alpha 128
        // adds fill-opacity ≈0.502.
        attributes.insert("fill", m_color.name(QColor::HexRgb));
        if (m_color.alpha() < 255)
            attributes.insert("fill-opacity", QString::number(m_color.alphaF()));
    }
    painter->save();
    // Disabled scales the painter's current opacity rather than replacing it. save/restore return
    // the caller's painter unchanged.
    if (mode == QIcon::Disabled)
        painter->setOpacity(painter->opacity() * 0.36);
    m_icon->render(painter, rect, m_theme, attributes);
    painter->restore();
}

QPixmap FluentIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap FluentIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // The pixmap has size×scale device pixels and a ratio of scale, so it stays `size` in logical
    // units. For example, 16×16 at 2.0 gives 32×32 pixels painted through a 16×16 logical rect.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    // An empty size returns the cleared pixmap without opening a painter on it.
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIconEngine *FluentIconEngine::clone() const
{
    // The copy gets its own clone of the icon because this engine keeps sole ownership of its
    // icon. A null icon stays null in the copy.
    return new FluentIconEngine(m_icon ? m_icon->clone() : nullptr, m_theme, m_color);
}

QString FluentIconEngine::key() const
{
    return QStringLiteral("fluent");
}

}  // namespace fluent
