/*
 * Draws rounded, theme-coloured card frames with a colour fade between rest, hover and pressed
 * states. SimpleCardWidget owns the colour, the fade animation and the clicked signal; its hover
 * and pressed colours equal the rest colour, so it changes only on theme switches.
 * ElevatedCardWidget gives those states their own colours and also slides the card 2 px up while
 * hovered, remembering the resting position so that moves made by a layout are not undone.
 */
#include "kit/fluent/Card.h"

#include "kit/fluent/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace fluent {

SimpleCardWidget::SimpleCardWidget(QWidget *parent)
    : QFrame(parent), m_colorAnimation(new QPropertyAnimation(this, "backgroundColor", this))
{
    // The fade animates the backgroundColor property over 150 ms.
    m_colorAnimation->setDuration(150);
    m_color = normalBackgroundColor();
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &SimpleCardWidget::onThemeChanged);
}

QColor SimpleCardWidget::backgroundColor() const
{
    return m_color;
}

void SimpleCardWidget::setBackgroundColor(const QColor &color)
{
    m_color = color;
    update();
}

void SimpleCardWidget::setBorderRadius(int radius)
{
    // Negative radii become 0.
    m_radius = std::max(0, radius);
    update();
}

void SimpleCardWidget::stopHoverFeedback()
{
    // Stopping first keeps a running fade from overwriting the rest colour set below;
    // animateBackgroundTo does nothing from now on.
    m_colorAnimation->stop();
    m_hoverFeedback = false;
    setBackgroundColor(normalBackgroundColor());
}

QColor SimpleCardWidget::normalBackgroundColor() const
{
    return isDarkTheme() ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 180);
}

QColor SimpleCardWidget::hoverBackgroundColor() const
{
    return normalBackgroundColor();
}

QColor SimpleCardWidget::pressedBackgroundColor() const
{
    return normalBackgroundColor();
}

void SimpleCardWidget::animateBackgroundTo(const QColor &color)
{
    // Without hover feedback the colour changes only through setBackgroundColor.
    if (!m_hoverFeedback)
        return;
    m_colorAnimation->stop();
    // Starting from the current colour lets a fade reverse smoothly midway.
    m_colorAnimation->setStartValue(m_color);
    m_colorAnimation->setEndValue(color);
    m_colorAnimation->start();
}

void SimpleCardWidget::onThemeChanged()
{
    m_colorAnimation->stop();
    // A theme switch jumps straight to the new colour without fading.
    setBackgroundColor(m_hoverFeedback && underMouse() ? hoverBackgroundColor() : normalBackgroundColor());
}

void SimpleCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    const QColor rest = underMouse() ? hoverBackgroundColor() : normalBackgroundColor();
    if (m_color != rest)
        animateBackgroundTo(rest);
    // clicked fires only for a left-button release inside the card, so dragging out before
    // releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void SimpleCardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius never exceeds half the shorter side: a card 10 px tall with radius 8 gets 4.5.
    const qreal radius = std::min<qreal>(m_radius, std::min(r.width(), r.height()) / 2);
    painter.setBrush(m_color);
    painter.setPen(QPen(isDarkTheme() ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 19), 1));
    painter.drawRoundedRect(r, radius, radius);
}

ElevatedCardWidget::ElevatedCardWidget(QWidget *parent)
    : SimpleCardWidget(parent), m_positionAnimation(new QPropertyAnimation(this, "pos", this))
{
    m_positionAnimation->setDuration(100);
}

QColor ElevatedCardWidget::hoverBackgroundColor() const
{
    return isDarkTheme() ? QColor(255, 255, 255, 24) : QColor(255, 255, 255, 245);
}

QColor ElevatedCardWidget::pressedBackgroundColor() const
{
    return isDarkTheme() ? QColor(255, 255, 255, 8) : QColor(255, 255, 255, 150);
}

void ElevatedCardWidget::lift(bool up)
{
    if (up == m_lifted)
        return;
    // Lowering does nothing when no slide is running and the card is not 2 px above its resting
    // spot.
    if (!up && m_positionAnimation->state() != QAbstractAnimation::Running && pos() != m_restingPos - QPoint(0, 2))
        return;  // moved by its layout since: already at rest
    // The resting spot is recorded only on the way up.
    if (up)
        m_restingPos = pos();
    m_lifted = up;
    m_positionAnimation->stop();
    m_positionAnimation->setStartValue(pos());
    m_positionAnimation->setEndValue(up ? m_restingPos - QPoint(0, 2) : m_restingPos);
    m_positionAnimation->start();
}

void ElevatedCardWidget::moveEvent(QMoveEvent *event)
{
    SimpleCardWidget::moveEvent(event);
    if (m_positionAnimation->state() != QAbstractAnimation::Running && m_lifted
        && pos() != m_restingPos - QPoint(0, 2)) {
        // a layout placed the card anew: that is its resting place now
        m_lifted = false;
        m_restingPos = pos();
    }
}

void ElevatedCardWidget::enterEvent(QEnterEvent *event)
{
    SimpleCardWidget::enterEvent(event);
    animateBackgroundTo(hoverBackgroundColor());
    // Hovering fades to the hover colour and lifts the card.
    lift(true);
}

void ElevatedCardWidget::leaveEvent(QEvent *event)
{
    SimpleCardWidget::leaveEvent(event);
    animateBackgroundTo(normalBackgroundColor());
    lift(false);
}

void ElevatedCardWidget::mousePressEvent(QMouseEvent *event)
{
    SimpleCardWidget::mousePressEvent(event);
    // A press fades to the pressed colour; mouseReleaseEvent fades back afterwards.
    animateBackgroundTo(pressedBackgroundColor());
}

}  // namespace fluent

#include "moc_Card.cpp"
