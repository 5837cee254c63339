#pragma once
// Places a flyout beside its target, keeps it on the screen under the cursor
// and plays its show animation: an 8 px slide with a fade-in, a fade alone,
// or none. One kind per FlyoutAnimationType, found in one shared table.
#include "kit/flyout/FlyoutAnimationType.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <map>
#include <memory>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QWidget;

namespace flyout {

class Flyout;

class FlyoutAnimationManager : public QObject
{
    Q_OBJECT
public:
    // A manager kind: makes a manager of that kind for a flyout.
    using Kind = std::unique_ptr<FlyoutAnimationManager> (*)(Flyout *flyout);
    template <typename Manager>
    static std::unique_ptr<FlyoutAnimationManager> kind(Flyout *flyout)
    {
        return std::make_unique<Manager>(flyout);
    }

    explicit FlyoutAnimationManager(Flyout *flyout);
    ~FlyoutAnimationManager() override;

    // The registration step for a type: records a kind under it unless the
    // type has one already (the first stays), and hands the kind back.
    static std::function<Kind(Kind)> registerAs(FlyoutAnimationType name);
    // The table, complete with the six kinds from its first use on.
    static const std::map<FlyoutAnimationType, Kind> &managers();
    // A new manager of the kind registered under the type; a type without one
    // throws std::invalid_argument.
    static std::unique_ptr<FlyoutAnimationManager> make(FlyoutAnimationType aniType, Flyout *flyout);

    // Moves the flyout to pos (kept on the screen) and starts the animation.
    virtual void exec(const QPoint &pos);
    // Where the flyout's top-left corner goes beside the target, not yet kept
    // on the screen.
    virtual QPoint position(QWidget *target);
    // pos moved into the free area of the screen under the cursor, 4 px up.
    QPoint _adjustPosition(const QPoint &pos) const;

    Flyout *flyout;  // not owned
    QParallelAnimationGroup *aniGroup;
    QPropertyAnimation *slideAni;
    QPropertyAnimation *opacityAni;

protected:
    // Slides from start to pos (kept on the screen) while fading in.
    void slideFrom(const QPoint &offset, const QPoint &pos);
    // Takes an animation out of the group; the manager keeps it.
    void keepOutOfGroup(QPropertyAnimation *animation);

    friend class Flyout;
};

class PullUpFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) override;
    void exec(const QPoint &pos) override;
};

class DropDownFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) override;
    void exec(const QPoint &pos) override;
};

class SlideLeftFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) override;
    void exec(const QPoint &pos) override;
};

class SlideRightFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) override;
    void exec(const QPoint &pos) override;
};

class FadeInFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    QPoint position(QWidget *target) override;
    void exec(const QPoint &pos) override;
};

class DummyFlyoutAnimationManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
    void exec(const QPoint &pos) override;
    QPoint position(QWidget *target) override;
};

}  // namespace flyout
