/*
 * Replaces stepwise wheel scrolling with an animation: each area's wheelEvent turns the wheel's
 * pixel or angle delta into a signed distance and hands it to a SmoothScroller, which animates its
 * scroll bar's value property towards an accumulated target. Every area installs the thin
 * ScrollBar for both orientations and clears its frame and automatic background fills, and does so
 * again whenever content is set. A wheel event is accepted only if a scroll bar here has a range
 * to move, so otherwise it propagates to the parent widget.
 */
#include "kit/fluent/ScrollArea.h"

#include "kit/fluent/Theme.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace fluent {

namespace {

constexpr int kDefaultDuration = 400;

// Pixels to scroll for a wheel event along one axis.
int wheelPixels(const QWheelEvent *event, bool horizontalAxis)
{
    // Pixel deltas, as trackpads report them, win when present; otherwise the angle delta, in
    // eighths of a degree, is used directly as pixels.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const int pixel = horizontalAxis ? pixels.x() : pixels.y();
    if (pixel != 0)
        return pixel;
    const int degrees = horizontalAxis ? angle.x() : angle.y();
    return degrees;  // one notch (120) scrolls 120 px
}

// Removes the frame and stops the area, its viewport and its content (if there is any yet) from
// filling their backgrounds, so the parent shows through; content set later needs another call.
void makeTransparent(QScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    if (area->widget())
        area->widget()->setAutoFillBackground(false);
}

}  // namespace

// The animation drives the bar's value property and is owned by this scroller; it runs 400 ms with
// an out-cubic curve until setAnimation changes that.
SmoothScroller::SmoothScroller(QScrollBar *bar, QObject *parent)
    : QObject(parent), m_bar(bar), m_animation(new QPropertyAnimation(bar, "value", this))
{
    m_animation->setDuration(kDefaultDuration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
}

void SmoothScroller::setAnimation(int duration, QEasingCurve::Type easing)
{
    // Negative durations become 0, and a duration of 0 makes scrollBy set the value at once
    // instead of animating.
    m_animation->setDuration(std::max(0, duration));
    m_animation->setEasingCurve(easing);
}

void SmoothScroller::scrollBy(int delta)
{
    // While an animation runs, m_target still holds its end, so quick wheel steps add up: from
    // value 0, two steps of 120 give a target of 240, and the second animation runs from wherever
    // the bar is to 240.
    if (m_animation->state() != QAbstractAnimation::Running)
        m_target = m_bar->value();
    // Clamping to the bar's range keeps scrolling past an end from banking distance that would
    // have to be scrolled back first.
    m_target = std::clamp(m_target + delta, m_bar->minimum(), m_bar->maximum());
    // Already at the target (for example at an end): any running animation is stopped so the bar
    // stays where it is.
    if (m_target == m_bar->value()) {
        m_animation->stop();
        return;
    }
    if (m_animation->duration() == 0) {
        m_bar->setValue(m_target);
        return;
    }
    // Restarting from the current value keeps the motion continuous instead of jumping back to the
    // previous start.
    m_animation->stop();
    m_animation->setStartValue(m_bar->value());
    m_animation->setEndValue(m_target);
    m_animation->start();
}

// The bars are replaced before the scrollers are made, since each scroller animates the bar it is
// given.
SmoothScrollArea::SmoothScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
    m_vertical = new SmoothScroller(verticalScrollBar(), this);
    m_horizontal = new SmoothScroller(horizontalScrollBar(), this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    makeTransparent(this);
}

void SmoothScrollArea::setScrollAnimation(Qt::Orientation orientation, int duration, QEasingCurve::Type easing)
{
    (orientation == Qt::Vertical ? m_vertical : m_horizontal)->setAnimation(duration, easing);
}

void SmoothScrollArea::enableTransparentBackground()
{
    makeTransparent(this);
}

void SmoothScrollArea::setWidget(QWidget *widget)
{
    QScrollArea::setWidget(widget);
    makeTransparent(this);
}

void SmoothScrollArea::wheelEvent(QWheelEvent *event)
{
    // Shift turns a vertical wheel into horizontal scrolling.
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    int dy = wheelPixels(event, false);
    int dx = wheelPixels(event, true);
    // Swapped only when the device gave no horizontal delta, so a trackpad's own horizontal motion
    // is not replaced by its vertical one.
    if (shift && dx == 0)
        std::swap(dx, dy);
    bool used = false;
    // Deltas are negated because a positive delta means the wheel turned away from the user, which
    // should lower the value. A bar whose maximum does not exceed its minimum has nothing to
    // scroll.
    if (dy != 0 && verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) {
        m_vertical->scrollBy(-dy);
        used = true;
    }
    if (dx != 0 && horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum()) {
        m_horizontal->scrollBy(-dx);
        used = true;
    }
    // with nothing to scroll here, an enclosing area may scroll instead
    event->setAccepted(used);
}

SingleDirectionScrollArea::SingleDirectionScrollArea(QWidget *parent, Qt::Orientation orientation)
    : QScrollArea(parent), m_orientation(orientation)
{
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
    // Only the bar along the orientation gets a scroller; the bar across it is switched off for
    // good.
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    m_scroller = new SmoothScroller(bar, this);
    if (orientation == Qt::Vertical)
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(this);
}

void SingleDirectionScrollArea::setScrollAnimation(int duration, QEasingCurve::Type easing)
{
    m_scroller->setAnimation(duration, easing);
}

void SingleDirectionScrollArea::enableTransparentBackground()
{
    makeTransparent(this);
}

void SingleDirectionScrollArea::setWidget(QWidget *widget)
{
    QScrollArea::setWidget(widget);
    makeTransparent(this);
}

void SingleDirectionScrollArea::wheelEvent(QWheelEvent *event)
{
    // any wheel axis scrolls the one direction this area has
    int delta = wheelPixels(event, false);
    // A vertical delta is preferred; a horizontal one is used only when there is no vertical
    // delta.
    if (delta == 0)
        delta = wheelPixels(event, true);
    const QScrollBar *bar = m_orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    const bool used = delta != 0 && bar->maximum() > bar->minimum();
    if (used)
        m_scroller->scrollBy(-delta);
    event->setAccepted(used);
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // The bar is not painted as opaque, so whatever lies behind shows through the clear track; 12
    // px is its thickness across.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (orientation == Qt::Vertical)
        setFixedWidth(12);
    else
        setFixedHeight(12);
}

void ScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A bar without range draws nothing, so it stays invisible even while shown.
    if (!painter.isActive() || maximum() <= minimum())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // paint where the style handles the mouse, so dragging matches the picture
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const bool active = underMouse() || isSliderDown();
    // The handle is centred across the 12 px bar: a resting vertical handle 3 px thick starts at x
    // = (12 - 3) / 2 = 4.5.
    const qreal thickness = active ? 6 : 3;
    QRectF r;
    // The handle is the style's slider rectangle shortened by 1 px at each end, but never shorter
    // than 4 px.
    if (orientation() == Qt::Vertical)
        r = QRectF((width() - thickness) / 2, slider.top() + 1, thickness, std::max(slider.height() - 2, 4));
    else
        r = QRectF(slider.left() + 1, (height() - thickness) / 2, std::max(slider.width() - 2, 4), thickness);
    painter.setPen(Qt::NoPen);
    // White on dark and black on light, more opaque while hovered or dragged.
    painter.setBrush(isDarkTheme() ? QColor(255, 255, 255, active ? 139 : 100) : QColor(0, 0, 0, active ? 114 : 80));
    painter.drawRoundedRect(r, thickness / 2, thickness / 2);
}

void ScrollBar::enterEvent(QEnterEvent *event)
{
    QScrollBar::enterEvent(event);
    // Repaints so the handle's thickness and opacity follow the hover state.
    update();
}

void ScrollBar::leaveEvent(QEvent *event)
{
    QScrollBar::leaveEvent(event);
    update();
}

}  // namespace fluent

#include "moc_ScrollArea.cpp"
