#pragma once
// Flyouts in tests: a view of a chosen size and the named screens of the
// test's offscreen screen layout (screens.json), with the cursor on one.
#include "kit/flyout/Flyout.h"
#include "support/Wait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QScreen>

#include <gtest/gtest.h>

namespace flyouttest {

// A view that asks for a fixed size, so a flyout with the default margins
// (15, 8, 15, 20) asks for that size plus 30 x 28.
class SizedView : public flyout::FlyoutViewBase
{
public:
    explicit SizedView(QSize hint, QWidget *parent = nullptr) : FlyoutViewBase(parent), hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

// A view for a flyout whose own size hint (default margins) is `flyoutHint`.
inline SizedView *viewFor(QSize flyoutHint)
{
    return new SizedView(flyoutHint - QSize(30, 28));
}

// The screen of that name; null (and a failure) when the layout lacks it.
inline QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    ADD_FAILURE() << "no screen " << name.toStdString() << ": run with the test's screens.json";
    return nullptr;
}

// Puts the cursor in the middle of the named screen; its top-left corner.
inline QPoint cursorOn(const QString &name)
{
    QScreen *screen = screenNamed(name);
    if (!screen)
        return {};
    QCursor::setPos(screen->geometry().center());
    return screen->geometry().topLeft();
}

// Runs the event loop until the flyout's show animation has ended.
inline bool animationEnded(flyout::Flyout *w)
{
    return testenv::waitUntil([w] {
        return !w->aniManager || w->aniManager->aniGroup->state() == QAbstractAnimation::Stopped;
    });
}

}  // namespace flyouttest
