#include "kit/fluent/window/StackedWidget.h"

namespace fluent {

StackedWidget::StackedWidget(QWidget *parent) : QStackedWidget(parent)
{
}

void StackedWidget::setCurrentWidget(QWidget *page, bool popOut)
{
    if (!page || indexOf(page) < 0)
        return;
    setCurrentIndex(indexOf(page), popOut);
}

void StackedWidget::setCurrentIndex(int index, bool popOut)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    if (m_animation)
        m_animation->stop();  // deletes itself and puts its page back
    QStackedWidget::setCurrentIndex(index);
    if (popOut)
        this->popOut(currentWidget());
}

void StackedWidget::popOut(QWidget *page)
{
    // The layout keeps every page at the same place; the animation only
    // borrows the page's position until it ends there again.
    const QPoint end = page->pos();
    auto *animation = new QPropertyAnimation(page, "pos", this);
    animation->setStartValue(end + QPoint(0, kPopOutDistance));
    animation->setEndValue(end);
    animation->setDuration(kPopOutDuration);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(animation, &QPropertyAnimation::stateChanged, page, [page, end](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            page->move(end);
    });
    connect(animation, &QPropertyAnimation::stateChanged, animation, [animation](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            animation->deleteLater();
    });
    m_animation = animation;
    animation->start();
}

}  // namespace fluent

#include "moc_StackedWidget.cpp"
