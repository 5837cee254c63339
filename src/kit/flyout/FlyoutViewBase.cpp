/*
 * Gives every flyout view its face: a rounded box filled and outlined in colours picked from the
 * current theme at each paint. It also supplies an addWidget that throws, for views with no place
 * for widgets.
 */
#include "kit/flyout/FlyoutViewBase.h"

#include "kit/fluent/Theme.h"

#include <QPainter>
#include <QPen>

#include <stdexcept>

namespace flyout {

FlyoutViewBase::FlyoutViewBase(QWidget *parent) : QWidget(parent)
{
}

void FlyoutViewBase::addWidget(QWidget *, int, Qt::Alignment)
{
    throw std::logic_error("FlyoutViewBase.addWidget is not implemented");
}

QColor FlyoutViewBase::backgroundColor() const
{
    return fluent::isDarkTheme() ? QColor(40, 40, 40) : QColor(248, 248, 248);
}

QColor FlyoutViewBase::borderColor() const
{
    return QColor(0, 0, 0, fluent::isDarkTheme() ? 45 : 17);
}

void FlyoutViewBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(QPen(borderColor(), 1));
    // faceRect() is inset by one pixel on each side, so the 1 px antialiased border stays inside
    // the widget's rectangle.
    painter.drawRoundedRect(faceRect(), kFaceRadius, kFaceRadius);
}

}  // namespace flyout

#include "moc_FlyoutViewBase.cpp"
