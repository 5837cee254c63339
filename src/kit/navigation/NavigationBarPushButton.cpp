/*
 * Paints the whole row itself from the base class's flags (isSelected, isPressed, isEnter) plus
 * its own icon, text and badge settings. Each setter stores its value and calls update(), except
 * setSelected, whose repaint comes from the slide animation's steps. Geometry is fixed at 160 by
 * 58, and paintEvent's offsets are laid out for that size.
 */
#include "kit/navigation/NavigationBarPushButton.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QPainter>

NavigationBarPushButton::NavigationBarPushButton(const fluent::IconValue &icon, const QString &text,
                                                 bool isSelectable, const fluent::IconValue &selectedIcon,
                                                 QWidget *parent)
    : fluent::NavigationPushButton(icon, text, isSelectable, parent)
{
    // Parented to this row, so each animation step repaints the row.
    iconAni = new IconSlideAnimation(this);
    _selectedIcon = selectedIcon;
    _isSelectedTextVisible = true;
    _showRedDot = false;
    _showRedCount = 0;
    // paintEvent's offsets assume this size; with height 58 the 16 px icon sits at y (58 - 16) / 2
    // = 21.
    setFixedSize(160, 58);
    fluent::setFont(this, 14);
}

QIcon NavigationBarPushButton::selectedIcon() const
{
    // A null selected icon gives an empty QIcon here, though paintEvent falls back to the normal
    // icon instead.
    return _selectedIcon.isNull() ? QIcon() : fluent::toQIcon(_selectedIcon);
}

void NavigationBarPushButton::setSelectedIcon(const fluent::IconValue &icon)
{
    _selectedIcon = icon;
    update();
}

void NavigationBarPushButton::setSelectedTextVisible(bool isVisible)
{
    _isSelectedTextVisible = isVisible;
    update();
}

void NavigationBarPushButton::setShowRedDot(bool show)
{
    _showRedDot = show;
    update();
}

void NavigationBarPushButton::setShowRedCount(int count)
{
    // A count also turns the dot on; a count of 0 or less draws the plain dot, since paintEvent
    // checks for a count above 0.
    _showRedDot = true;
    _showRedCount = count;
    update();
}

void NavigationBarPushButton::setSelected(bool selected)
{
    // Unlike the base, a row that is not selectable still takes the state;
    // the repaint comes from the animation's steps.
    if (selected == isSelected)
        return;
    isSelected = selected;
    // No start value is set, so each slide starts from the current offset, and a quick reversal
    // carries on from mid-way.
    if (selected)
        iconAni->slideDown();
    else
        iconAni->slideUp();
}

void NavigationBarPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    const bool dark = fluent::isDarkTheme();
    const QColor accent = fluent::themeColor();
    // Selected: a white card (translucent white in the dark theme) with a 4 px accent bar at the
    // left, y 16 to 40, which shrinks to y 19 to 37 while pressed.
    if (isSelected) {
        painter.setBrush(dark ? QColor(255, 255, 255, 42) : QColor(Qt::white));
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setBrush(accent);
        if (!isPressed)
            painter.drawRoundedRect(QRectF(0, 16, 4, 24), 2, 2);
        else
            painter.drawRoundedRect(QRectF(0, 19, 4, 18), 2, 2);
    } else if (isPressed || isEnter) {
        const int c = dark ? 255 : 0;
        // The tint is black in the light theme and white in the dark one; alpha is 9 whenever
        // hovered, pressed or not, and 6 when pressed without hover.
        const int alpha = isEnter ? 9 : 6;
        painter.setBrush(QColor(c, c, c, alpha));
        painter.drawRoundedRect(rect(), 5, 5);
    }

    // Unselected rows are drawn at 0.6 opacity unless hovered without a press; a disabled row
    // overrides that with 0.4, since setOpacity replaces the value rather than multiplying it.
    if ((isPressed || !isEnter) && !isSelected)
        painter.setOpacity(0.6);
    if (!isEnabled())
        painter.setOpacity(0.4);

    const QRectF iconRect(20, (height() - 16) / 2.0, 16, 16);
    // With no selected icon, the selected row falls back to the normal icon.
    const fluent::IconValue &candidate = _selectedIcon.isNull() ? _icon : _selectedIcon;
    // Fluent icons are recoloured with the accent through a fill attribute; other icons are drawn
    // in their own colours.
    if (isSelected && candidate.isFluent())
        candidate.fluentIcon()->render(&painter, iconRect, fluent::Theme::AUTO,
                                       {{QStringLiteral("fill"), accent.name()}});
    else if (isSelected)
        fluent::drawIcon(candidate, &painter, iconRect);
    else
        fluent::drawIcon(_icon, &painter, iconRect);

    // Hiding the selected text also hides the badge.
    if (isSelected && !_isSelectedTextVisible)
        return;

    const qreal iconRight = iconRect.x() + iconRect.width();
    // Text starts 10 px past the icon's right edge at 36, so at 46, and is 160 - 36 - 40 = 84 px
    // wide.
    const QRectF textRect(iconRight + 10, 0, width() - iconRight - 40, height());
    if (isSelected)
        painter.setPen(accent);
    else
        painter.setPen(dark ? Qt::white : Qt::black);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());

    if (!_showRedDot)
        return;
    // Measured with the row's own font, before the badge font is set.
    const qreal textWidth = painter.fontMetrics().boundingRect(text()).width();
    if (_showRedCount > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0));
        const qreal dotTop = (height() - 11) / 2.0;
        // x = 36 + 5 + textWidth + 10; for a 40 px caption that gives 91, five pixels after the
        // text, which ends at 86.
        const QRectF dotRect(iconRight + 5 + textWidth + 10, dotTop, 14, 14);
        painter.drawEllipse(dotRect);

        painter.setPen(Qt::white);
        QFont font(QStringLiteral("Microsoft yahei"));
        font.setPointSize(8);
        painter.setFont(font);
        const QString count = QString::number(_showRedCount);
        const qreal countWidth = painter.fontMetrics().boundingRect(count).width();
        const qreal countHeight = painter.fontMetrics().height();
        // The number is centred horizontally in the 14 px circle, and its baseline is set from the
        // circle's top plus half of the circle and font heights, less 3.5.
        painter.drawText(QPointF(dotRect.left() + (dotRect.width() - countWidth) / 2,
                                 dotRect.top() + (dotRect.height() + countHeight) / 2 - 3.5),
                         count);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0));
        // The plain dot is 8 px with top (58 - 6) / 2 = 26.
        const qreal dotTop = (height() - 6) / 2.0;
        painter.drawEllipse(QRectF(iconRight + 5 + textWidth + 10, dotTop, 8, 8));
    }
}

#include "moc_NavigationBarPushButton.cpp"
