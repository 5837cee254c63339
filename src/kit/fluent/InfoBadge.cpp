/*
 * The badge is a QLabel painted as a pill or dot. Its fill is chosen in order: a valid custom
 * colour for the current theme, the fixed colour for its level, then the theme colour. When given
 * a target, it installs an event filter on that widget and moves itself so its centre lands on the
 * chosen corner or edge middle. The static helpers create, size, attach and show a badge in one
 * call.
 */
#include "kit/fluent/InfoBadge.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QEvent>
#include <QPainter>

namespace fluent {

InfoBadge::InfoBadge(QWidget *parent, InfoLevel level) : InfoBadge(QString(), parent, level) {}

InfoBadge::InfoBadge(const QString &text, QWidget *parent, InfoLevel level) : QLabel(text, parent), m_level(level)
{
    setFont(getFont(11, QFont::DemiBold));
    setAlignment(Qt::AlignCenter);
    // Clicks and hovers pass through to the widgets under the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void InfoBadge::setLevel(InfoLevel level)
{
    m_level = level;
    update();
}

void InfoBadge::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackground = light;
    m_darkBackground = dark;
    update();
}

QColor InfoBadge::backgroundColor() const
{
    // Setting only one theme's custom colour leaves the other theme using the level's colour.
    const QColor custom = isDarkTheme() ? m_darkBackground : m_lightBackground;
    if (custom.isValid())
        return custom;
    const bool dark = isDarkTheme();
    switch (m_level) {
    case InfoLevel::INFORMATION: return dark ? QColor(157, 157, 157) : QColor(138, 138, 138);
    case InfoLevel::SUCCESS: return dark ? QColor(108, 203, 95) : QColor(15, 123, 15);
    case InfoLevel::WARNING: return dark ? QColor(252, 225, 0) : QColor(157, 93, 0);
    case InfoLevel::ERROR: return dark ? QColor(232, 17, 35) : QColor(196, 43, 28);
    // ATTENTION has no fixed colour and takes themeColor().
    case InfoLevel::ATTENTION: break;
    }
    return themeColor();
}

QColor InfoBadge::textColor() const
{
    // Only a warning in the dark theme gets black text; every other case is white.
    if (m_level == InfoLevel::WARNING && isDarkTheme())
        return QColor(0, 0, 0);
    return QColor(255, 255, 255);
}

void InfoBadge::setTarget(QWidget *target, InfoBadgePosition position)
{
    // Detaching the old target stops it moving this badge. m_target is a QPointer, so a deleted
    // target reads as null here.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    m_position = position;
    if (target) {
        target->installEventFilter(this);
        // Placed at once rather than waiting for the target's next move, then raised so it draws
        // above the target as a sibling.
        place();
        raise();
    }
}

InfoBadge *InfoBadge::make(const QString &text, QWidget *parent, InfoLevel level, QWidget *target,
                           InfoBadgePosition position)
{
    auto *badge = new InfoBadge(text, parent, level);
    // Sized before attaching, so the first placement uses the final size.
    badge->adjustSize();
    if (target)
        badge->setTarget(target, position);
    badge->show();
    return badge;
}

InfoBadge *InfoBadge::info(const QString &text, QWidget *parent, QWidget *target, InfoBadgePosition position)
{
    return make(text, parent, InfoLevel::INFORMATION, target, position);
}

InfoBadge *InfoBadge::success(const QString &text, QWidget *parent, QWidget *target, InfoBadgePosition position)
{
    return make(text, parent, InfoLevel::SUCCESS, target, position);
}

// The name is spelled as it stands; it makes an ATTENTION badge.
InfoBadge *InfoBadge::attension(const QString &text, QWidget *parent, QWidget *target, InfoBadgePosition position)
{
    return make(text, parent, InfoLevel::ATTENTION, target, position);
}

InfoBadge *InfoBadge::warning(const QString &text, QWidget *parent, QWidget *target, InfoBadgePosition position)
{
    return make(text, parent, InfoLevel::WARNING, target, position);
}

InfoBadge *InfoBadge::error(const QString &text, QWidget *parent, QWidget *target, InfoBadgePosition position)
{
    return make(text, parent, InfoLevel::ERROR, target, position);
}

QSize InfoBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    const int height = 16;
    // Empty text gives a 6×6 dot. Otherwise the width is the text plus 10, but at least 16: text
    // 14 px wide gives 24×16, and text 4 px wide gives 16×16.
    const int width = text().isEmpty() ? 6 : std::max(height, fm.horizontalAdvance(text()) + 10);
    return text().isEmpty() ? QSize(6, 6) : QSize(width, height);
}

QPoint InfoBadge::placement(const QRect &g, const QSize &size, InfoBadgePosition position)
{
    // exact edges and middles of the target, so the badge's centre sits on them
    const qreal w = size.width(), h = size.height();
    const qreal left = g.x(), right = g.x() + g.width(), top = g.y(), bottom = g.y() + g.height();
    const qreal middle = g.y() + g.height() / 2.0;
    QPointF centre;
    switch (position) {
    case InfoBadgePosition::TOP_RIGHT: centre = QPointF(right, top); break;
    case InfoBadgePosition::BOTTOM_RIGHT: centre = QPointF(right, bottom); break;
    case InfoBadgePosition::RIGHT: centre = QPointF(right, middle); break;
    case InfoBadgePosition::TOP_LEFT: centre = QPointF(left, top); break;
    case InfoBadgePosition::BOTTOM_LEFT: centre = QPointF(left, bottom); break;
    case InfoBadgePosition::LEFT: centre = QPointF(left, middle); break;
    }
    // Example: target (100, 50, 80, 30), badge 24×16, TOP_RIGHT. The centre is (180, 50), so the
    // badge moves to (168, 42).
    return QPoint(qRound(centre.x() - w / 2), qRound(centre.y() - h / 2));
}

void InfoBadge::place()
{
    if (!m_target)
        return;
    // The target's geometry is in its parent's coordinates but is applied in the badge's parent,
    // which matches only when both share a parent.
    move(placement(m_target->geometry(), size(), m_position));
}

bool InfoBadge::eventFilter(QObject *watched, QEvent *event)
{
    // Only the target's moves and resizes reposition the badge; the base result is returned so the
    // target still receives the event.
    if (watched == m_target && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QLabel::eventFilter(watched, event);
}

void InfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = rect();
    // A radius of half the height rounds the ends fully, so the 6×6 dot is drawn as a circle.
    const qreal radius = r.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(r, radius, radius);
    if (text().isEmpty())
        return;
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(r, Qt::AlignCenter, text());
}

}  // namespace fluent

#include "moc_InfoBadge.cpp"
