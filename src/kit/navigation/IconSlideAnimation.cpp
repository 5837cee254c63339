/*
 * Animates its own offset property toward 0 or maxOffset over 100 ms. Each step stores the value
 * and repaints the parent, if the parent is a widget.
 */
#include "kit/navigation/IconSlideAnimation.h"

#include <QWidget>

IconSlideAnimation::IconSlideAnimation(QObject *parent) : QPropertyAnimation(parent)
{
    _offset = 0;
    maxOffset = 6;
    // The animation drives its own property, so setOffset runs on every step.
    setTargetObject(this);
    setPropertyName("offset");
}

void IconSlideAnimation::setOffset(qreal value)
{
    _offset = value;
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

void IconSlideAnimation::slideDown()
{
    setEndValue(qreal(maxOffset));
    setDuration(100);
    start();
}

void IconSlideAnimation::slideUp()
{
    setEndValue(qreal(0));
    setDuration(100);
    start();
}

#include "moc_IconSlideAnimation.cpp"
