/*
 * Paints one IconValue stretched over the whole widget rect at 0.36 opacity while disabled.
 * setIcon stores the icon and schedules a repaint, and a null icon paints nothing.
 */
#include "kit/fluent/IconWidget.h"

#include <QPainter>

namespace fluent {

IconWidget::IconWidget(QWidget *parent) : QWidget(parent) {}

IconWidget::IconWidget(const IconValue &icon, QWidget *parent) : QWidget(parent), m_icon(icon) {}

void IconWidget::setIcon(const IconValue &icon)
{
    m_icon = icon;
    // Repaint, since the widget caches nothing of the icon.
    update();
}

void IconWidget::paintEvent(QPaintEvent *)
{
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.36);
    drawIcon(m_icon, &painter, rect());
}

}  // namespace fluent

#include "moc_IconWidget.cpp"
