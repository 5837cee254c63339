/*
 * Chooses, places and animates a flyout as it is shown. make looks the animation type up in a
 * table of kind functions, filled once with six kinds, and builds a manager whose parallel group
 * holds a pos slide and a windowOpacity fade, both 187 ms with an OutQuad curve. A kind's position
 * turns a target widget into the flyout's wanted top-left corner from its size hint and layout
 * margins. exec passes a corner through _adjustPosition to keep it on the screen, then moves the
 * window or starts the animation.
 */
#include "kit/flyout/FlyoutAnimationManager.h"

#include "kit/flyout/Flyout.h"

#include "kit/fluent/Screen.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace flyout {
namespace {

using Kind = FlyoutAnimationManager::Kind;

// A function-local static exists from its first use, whatever the order of static initialisation.
std::map<FlyoutAnimationType, Kind> &table()
{
    static std::map<FlyoutAnimationType, Kind> managers;
    return managers;
}

// try_emplace leaves an existing entry alone, so the first kind under a type stays and a later one
// is dropped, though still handed back.
std::function<Kind(Kind)> registration(FlyoutAnimationType name)
{
    return [name](Kind kind) {
        table().try_emplace(name, kind);
        return kind;
    };
}

// The six kinds go in on first use of the table, in this order.
void fillTable()
{
    // The lambda runs once, so the six kinds go in exactly once. Because registerAs calls
    // fillTable first, a kind registered from outside under one of these six types never replaces
    // the built-in one.
    static const bool filled = [] {
        using M = FlyoutAnimationManager;
        registration(FlyoutAnimationType::PULL_UP)(&M::kind<PullUpFlyoutAnimationManager>);
        registration(FlyoutAnimationType::DROP_DOWN)(&M::kind<DropDownFlyoutAnimationManager>);
        registration(FlyoutAnimationType::SLIDE_LEFT)(&M::kind<SlideLeftFlyoutAnimationManager>);
        registration(FlyoutAnimationType::SLIDE_RIGHT)(&M::kind<SlideRightFlyoutAnimationManager>);
        registration(FlyoutAnimationType::FADE_IN)(&M::kind<FadeInFlyoutAnimationManager>);
        registration(FlyoutAnimationType::NONE)(&M::kind<DummyFlyoutAnimationManager>);
        return true;
    }();
    (void)filled;
}

constexpr int kShowMs = 187;

// What the placements read of the flyout: its size hint and outer margins.
struct FlyoutBox {
    int fw, fh;
    QMargins margins;
};

FlyoutBox boxOf(const Flyout *flyout)
{
    const QSize hint = flyout->sizeHint();
    return {hint.width(), hint.height(), flyout->hBoxLayout->contentsMargins()};
}

// Centred over the target, the content's bottom on the target's top edge.
QPoint above(const Flyout *flyout, QWidget *target)
{
    const FlyoutBox box = boxOf(flyout);
    const QPoint p = target->mapToGlobal(QPoint(0, 0));
    // Example: target at (100, 200), 60 wide; hint 200x120 with bottom margin 20: x = 100 + 30 -
    // 100 = 30, y = 200 - 120 + 20 = 100, so the content ends on y 200 and only the transparent
    // margin overlaps the target.
    return {p.x() + target->width() / 2 - box.fw / 2, p.y() - box.fh + box.margins.bottom()};
}

// Beside the target (its top-left corner at p), vertically centred on it and
// lowered by the top margin.
int besideY(const FlyoutBox &box, QWidget *target, const QPoint &p)
{
    // Example: target top 300 and 40 high, hint height 120, top margin 8: 300 - 60 + 20 + 8 = 268.
    return p.y() - box.fh / 2 + target->height() / 2 + box.margins.top();
}

}  // namespace

FlyoutAnimationManager::FlyoutAnimationManager(Flyout *flyout) : QObject(nullptr), flyout(flyout)
{
    aniGroup = new QParallelAnimationGroup(this);
    slideAni = new QPropertyAnimation(flyout, "pos", this);
    opacityAni = new QPropertyAnimation(flyout, "windowOpacity", this);
    slideAni->setDuration(kShowMs);
    opacityAni->setDuration(kShowMs);
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    slideAni->setEasingCurve(QEasingCurve::OutQuad);
    opacityAni->setEasingCurve(QEasingCurve::OutQuad);
    aniGroup->addAnimation(slideAni);
    aniGroup->addAnimation(opacityAni);
}

FlyoutAnimationManager::~FlyoutAnimationManager() = default;

std::function<Kind(Kind)> FlyoutAnimationManager::registerAs(FlyoutAnimationType name)
{
    fillTable();
    return registration(name);
}

const std::map<FlyoutAnimationType, Kind> &FlyoutAnimationManager::managers()
{
    fillTable();
    return table();
}

std::unique_ptr<FlyoutAnimationManager> FlyoutAnimationManager::make(FlyoutAnimationType aniType, Flyout *flyout)
{
    const auto &kinds = managers();
    const auto it = kinds.find(aniType);
    // The error names the type by its number, as in "`7` is an invalid animation type."
    if (it == kinds.end())
        throw std::invalid_argument("`" + std::to_string(static_cast<int>(aniType))
                                    + "` is an invalid animation type.");
    return it->second(flyout);
}

void FlyoutAnimationManager::exec(const QPoint &)
{
    // Every registered kind overrides both exec and position, so these base versions are reached
    // only through a plain FlyoutAnimationManager.
    throw std::logic_error("FlyoutAnimationManager.exec is not implemented");
}

QPoint FlyoutAnimationManager::position(QWidget *)
{
    throw std::logic_error("FlyoutAnimationManager.position is not implemented");
}

QPoint FlyoutAnimationManager::_adjustPosition(const QPoint &pos) const
{
    const QRect r = fluent::getCurrentScreenGeometry();
    const QSize hint = flyout->sizeHint();
    // The right edge gets a 5 px gap, the bottom 5 px of slack, and y is lifted 4 px. Example:
    // screen right() 1919, width 305: x at most 1614, so 1700 becomes 1614 and -30 becomes 0.
    const int w = hint.width() + 5;
    const int h = hint.height();
    // The right and bottom limits first, so an oversized flyout keeps its
    // left and top edges on the screen.
    const int x = std::max(r.left(), std::min(pos.x(), r.right() - w));
    const int y = std::max(r.top(), std::min(pos.y() - 4, r.bottom() - h + 5));
    return {x, y};
}

void FlyoutAnimationManager::slideFrom(const QPoint &offset, const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    // The window starts offset and glides back to p while the opacity animation in the same group
    // fades it in.
    slideAni->setStartValue(p + offset);
    slideAni->setEndValue(p);
    aniGroup->start();
}

void FlyoutAnimationManager::keepOutOfGroup(QPropertyAnimation *animation)
{
    // A no-op for an animation already taken out, so FadeIn's exec and Flyout::stop_donghua may
    // both call it.
    const int index = aniGroup->indexOfAnimation(animation);
    if (index < 0)
        return;
    aniGroup->takeAnimation(index);
    // takeAnimation passes ownership to the caller; giving it back to the manager keeps it deleted
    // with the manager.
    animation->setParent(this);
}

QPoint PullUpFlyoutAnimationManager::position(QWidget *target)
{
    return above(flyout, target);
}

void PullUpFlyoutAnimationManager::exec(const QPoint &pos)
{
    slideFrom(QPoint(0, 8), pos);
}

QPoint DropDownFlyoutAnimationManager::position(QWidget *target)
{
    const FlyoutBox box = boxOf(flyout);
    const QPoint p = target->mapToGlobal(QPoint(0, target->height()));
    return {p.x() + target->width() / 2 - box.fw / 2, p.y() - box.margins.top() + 8};
}

void DropDownFlyoutAnimationManager::exec(const QPoint &pos)
{
    slideFrom(QPoint(0, -8), pos);
}

QPoint SlideLeftFlyoutAnimationManager::position(QWidget *target)
{
    const FlyoutBox box = boxOf(flyout);
    const QPoint p = target->mapToGlobal(QPoint(0, 0));
    // The flyout's right side lands 8 px past the target's left edge.
    return {p.x() - box.fw + 8, besideY(box, target, p)};
}

void SlideLeftFlyoutAnimationManager::exec(const QPoint &pos)
{
    slideFrom(QPoint(8, 0), pos);
}

QPoint SlideRightFlyoutAnimationManager::position(QWidget *target)
{
    const FlyoutBox box = boxOf(flyout);
    const QPoint p = target->mapToGlobal(QPoint(0, 0));
    return {p.x() + target->width() - 8, besideY(box, target, p)};
}

void SlideRightFlyoutAnimationManager::exec(const QPoint &pos)
{
    slideFrom(QPoint(-8, 0), pos);
}

QPoint FadeInFlyoutAnimationManager::position(QWidget *target)
{
    return above(flyout, target);
}

void FadeInFlyoutAnimationManager::exec(const QPoint &pos)
{
    // Only the fade plays: the window jumps to the kept-on-screen corner and the slide leaves the
    // group.
    flyout->move(_adjustPosition(pos));
    keepOutOfGroup(slideAni);
    aniGroup->start();
}

void DummyFlyoutAnimationManager::exec(const QPoint &pos)
{
    // No animation: the window only moves, at whatever opacity it has.
    flyout->move(_adjustPosition(pos));
}

QPoint DummyFlyoutAnimationManager::position(QWidget *target)
{
    const FlyoutBox box = boxOf(flyout);
    // The content's left edge lines up with the target's left, and its bottom sits 8 px above the
    // target's top.
    return target->mapToGlobal(QPoint(-box.margins.left(), -box.fh + box.margins.bottom() - 8));
}

}  // namespace flyout

#include "moc_FlyoutAnimationManager.cpp"
