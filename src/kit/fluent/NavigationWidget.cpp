/*
 * Navigation rows that track hover, press and selection in flags, repaint on each change and emit
 * clicked on release. A push-button row paints its own background, accent bar, icon and caption.
 * It also registers, once per process, an accessibility factory that exposes each row as a button
 * named by its caption.
 */
#include "kit/fluent/NavigationWidget.h"

#include "kit/fluent/Font.h"
#include "kit/fluent/Theme.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace fluent {
namespace {

// A row paints its caption itself; screen readers get a button named by it.
QAccessibleInterface *rowAccessible(const QString &, QObject *object)
{
    if (auto *row = qobject_cast<NavigationPushButton *>(object))
        return new QAccessibleWidget(row, QAccessible::Button);
    // Any other object is left to Qt's other factories.
    return nullptr;
}

}  // namespace

NavigationWidget::NavigationWidget(bool selectable, QWidget *parent)
    : QWidget(parent), isSelectable(selectable)
{
}

void NavigationWidget::setSelected(bool selected)
{
    // A row that is not selectable ignores this call, so isSelected never changes through it.
    if (!isSelectable)
        return;
    isSelected = selected;
    update();
}

void NavigationWidget::enterEvent(QEnterEvent *event)
{
    isEnter = true;
    update();
    QWidget::enterEvent(event);
}

void NavigationWidget::leaveEvent(QEvent *event)
{
    isEnter = false;
    // Leaving clears the press as well, so a drag off the row no longer shows the pressed shade.
    isPressed = false;
    update();
    QWidget::leaveEvent(event);
}

void NavigationWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    isPressed = true;
    update();
}

void NavigationWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    isPressed = false;
    update();
    // The signal is sent on each release, with true as its argument.
    emit clicked(true);
}

NavigationPushButton::NavigationPushButton(const IconValue &icon, const QString &text, bool selectable,
                                           QWidget *parent)
    : NavigationWidget(selectable, parent), _icon(icon), m_text(text)
{
    // A static local runs its initialiser only once, so the comma expression installs the factory
    // a single time no matter how many rows are built.
    static const bool accessible = (QAccessible::installFactory(rowAccessible), true);
    Q_UNUSED(accessible);
    setAccessibleName(text);
    setFixedSize(160, 36);
    fluent::setFont(this, 14);
}

void NavigationPushButton::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

void NavigationPushButton::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

void NavigationPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    const bool dark = isDarkTheme();
    const int c = dark ? 255 : 0;
    if (isSelected) {
        // A selected row gets a faint overlay, alpha 15 while hovered and 10 otherwise. The
        // overlay is white in the dark theme and black in the light one, through c.
        painter.setBrush(QColor(c, c, c, isEnter ? 15 : 10));
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setBrush(themeColor());
        // The 3 × 16 accent bar is centred vertically: for a 36 px row it runs from y 10 to 26.
        painter.drawRoundedRect(QRectF(0, (height() - 16) / 2.0, 3, 16), 1.5, 1.5);
    } else if (isEnter || isPressed) {
        // A pressed row is shaded lighter (alpha 7) than a merely hovered one (alpha 10).
        painter.setBrush(QColor(c, c, c, isPressed ? 7 : 10));
        painter.drawRoundedRect(rect(), 5, 5);
    }
    // Opacity is set only after the backgrounds are drawn, so it dims just the icon and the
    // caption.
    if (!isEnabled())
        painter.setOpacity(0.4);
    else if (isPressed && !isSelected)
        painter.setOpacity(0.7);

    const QRectF iconRect(12, (height() - 16) / 2.0, 16, 16);
    drawIcon(_icon, &painter, iconRect);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.setFont(font());
    // The icon spans x 12 to 28, so the text starts at 44 and is 112 px wide in a 160 px row,
    // which leaves 4 px on the right.
    painter.drawText(QRectF(iconRect.right() + 16, 0, width() - iconRect.right() - 20, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

}  // namespace fluent

#include "moc_NavigationWidget.cpp"
