#pragma once
// The page stack of the navigation window: a stacked widget whose page
// switch can pop the new page up into place.
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace fluent {

class StackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit StackedWidget(QWidget *parent = nullptr);

    // Shows page; unless popOut is false it rises the last few pixels into
    // place in a short animation.
    void setCurrentWidget(QWidget *page, bool popOut = true);
    void setCurrentIndex(int index, bool popOut = true);

    // The running pop-out animation, or null.
    QPropertyAnimation *popOutAnimation() const { return m_animation; }

    static constexpr int kPopOutDistance = 76;
    static constexpr int kPopOutDuration = 250;

private:
    void popOut(QWidget *page);

    QPointer<QPropertyAnimation> m_animation;
};

}  // namespace fluent
