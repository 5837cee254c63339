/*
 * Draws a 1 px line in the theme's separator colour through the middle of a 3 px strip, horizontal
 * or vertical; the colour is looked up at each paint, so theme switches need only a repaint.
 */
#include "kit/fluent/Separator.h"

#include "kit/fluent/Theme.h"

#include <QPainter>

namespace fluent {

QColor separatorColor()
{
    // Faint white on dark, faint black on light.
    return isDarkTheme() ? QColor(255, 255, 255, 21) : QColor(0, 0, 0, 15);
}

HorizontalSeparator::HorizontalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(3);
}

void HorizontalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (painter.isActive())
        painter.fillRect(QRect(0, height() / 2, width(), 1), separatorColor());
}

VerticalSeparator::VerticalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(3);
}

void VerticalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (painter.isActive())
        painter.fillRect(QRect(width() / 2, 0, 1, height()), separatorColor());
}

}  // namespace fluent

#include "moc_Separator.cpp"
