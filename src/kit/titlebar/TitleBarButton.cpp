/*
 * Base for the title-bar buttons: it keeps a NORMAL, HOVER or PRESSED state, set from enter, leave
 * and left-press events, and maps it through _getColors to an icon and background colour pair.
 * Subclasses paint with those colours and paintBackground; each setter repaints at once.
 */
#include "kit/titlebar/TitleBarButton.h"

#include <QMouseEvent>
#include <QPainter>

TitleBarButton::TitleBarButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFixedSize(46, 32);
    _state = TitleBarButtonState::NORMAL;
    // Defaults: opaque black icons over a transparent background, darkened on hover with alpha 26
    // (about 10%) and when pressed with alpha 51 (about 20%).
    _normalColor = QColor(0, 0, 0, 255);
    _hoverColor = QColor(0, 0, 0, 255);
    _pressedColor = QColor(0, 0, 0, 255);
    _normalBgColor = QColor(0, 0, 0, 0);
    _hoverBgColor = QColor(0, 0, 0, 26);
    _pressedBgColor = QColor(0, 0, 0, 51);
}

void TitleBarButton::setState(TitleBarButtonState state)
{
    _state = state;
    update();
}

bool TitleBarButton::isPressed() const
{
    return _state == TitleBarButtonState::PRESSED;
}

void TitleBarButton::setNormalColor(const QColor &color)
{
    _normalColor = color;
    update();
}

void TitleBarButton::setHoverColor(const QColor &color)
{
    _hoverColor = color;
    update();
}

void TitleBarButton::setPressedColor(const QColor &color)
{
    _pressedColor = color;
    update();
}

void TitleBarButton::setNormalBackgroundColor(const QColor &color)
{
    _normalBgColor = color;
    update();
}

void TitleBarButton::setHoverBackgroundColor(const QColor &color)
{
    _hoverBgColor = color;
    update();
}

void TitleBarButton::setPressedBackgroundColor(const QColor &color)
{
    _pressedBgColor = color;
    update();
}

TitleBarButtonColors TitleBarButton::_getColors() const
{
    if (_state == TitleBarButtonState::NORMAL)
        return {_normalColor, _normalBgColor};
    if (_state == TitleBarButtonState::HOVER)
        return {_hoverColor, _hoverBgColor};
    // Any state other than NORMAL or HOVER gives the pressed colours.
    return {_pressedColor, _pressedBgColor};
}

void TitleBarButton::enterEvent(QEnterEvent *e)
{
    // The state changes before the base handler runs.
    setState(TitleBarButtonState::HOVER);
    QAbstractButton::enterEvent(e);
}

void TitleBarButton::leaveEvent(QEvent *e)
{
    setState(TitleBarButtonState::NORMAL);
    QAbstractButton::leaveEvent(e);
}

void TitleBarButton::mousePressEvent(QMouseEvent *e)
{
    // Other buttons are swallowed here: they neither change the state nor
    // reach the title bar behind the button.
    if (e->button() != Qt::LeftButton)
        return;
    // The title bar's _hasButtonPressed reads this state to block window moves.
    setState(TitleBarButtonState::PRESSED);
    QAbstractButton::mousePressEvent(e);
}

void TitleBarButton::paintBackground(QPainter &painter, const QColor &background) const
{
    painter.setBrush(background);
    painter.setPen(Qt::NoPen);
    // Fills the full rectangle with square corners; the pen is off, so no outline is drawn.
    painter.drawRect(rect());
}

#include "moc_TitleBarButton.cpp"
