#pragma once
// Scroll areas with animated wheel scrolling, a transparent viewport and thin
// scroll bars shown only when needed. All of it is set up in code, since the
// forms replace the area's style sheet.
#include <QEasingCurve>
#include <QScrollArea>
#include <QScrollBar>

class QPropertyAnimation;

namespace fluent {

// Animates one scroll bar towards a target that each wheel step moves on.
class SmoothScroller : public QObject
{
    Q_OBJECT
public:
    SmoothScroller(QScrollBar *bar, QObject *parent);

    void scrollBy(int delta);
    void setAnimation(int duration, QEasingCurve::Type easing);
    int target() const { return m_target; }

private:
    QScrollBar *m_bar;
    QPropertyAnimation *m_animation;
    int m_target = 0;
};

class SmoothScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SmoothScrollArea(QWidget *parent = nullptr);

    void setScrollAnimation(Qt::Orientation orientation, int duration,
                            QEasingCurve::Type easing = QEasingCurve::OutCubic);
    // Makes the area and its viewport transparent again (the default).
    void enableTransparentBackground();
    // Keeps the content transparent (QScrollArea would fill it).
    void setWidget(QWidget *widget);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    SmoothScroller *m_vertical;
    SmoothScroller *m_horizontal;
};

// Scrolls in one direction only; a vertical wheel scrolls a horizontal area.
class SingleDirectionScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SingleDirectionScrollArea(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Vertical);

    Qt::Orientation orientation() const { return m_orientation; }
    void setScrollAnimation(int duration, QEasingCurve::Type easing = QEasingCurve::OutCubic);
    void enableTransparentBackground();
    void setWidget(QWidget *widget);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    Qt::Orientation m_orientation;
    SmoothScroller *m_scroller;
};

// A thin rounded handle on a clear track; bolder while hovered or dragged.
class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

}  // namespace fluent
