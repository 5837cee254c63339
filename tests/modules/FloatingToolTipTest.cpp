/*
 * Exercises the floating start tip, which is shared through the global RunExeList. start(record)
 * shows the module's title with a spinning ring and sets loadtitle, which marks the tip as busy.
 * RunExeList.clsoeLoadingSignal closes the tip only when it carries the running module's name. The
 * cancel button switches the tip to a cancelled state and, about a second later, emits
 * runProcessSignal with that name. The stop is also sent at once if a new start arrives first.
 */
#include "module/common/globals/runexe_globals.h"
#include "module/common/widgets/floatingtip/FloatingToolTip.h"
#include "support/Pictures.h"

#include "kit/fluent/Theme.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// start reads the shown title from btninfo, not from the top-level name.
nlohmann::ordered_json record(const char *name, const char *title)
{
    return {{"name", name}, {"btninfo", {{"name", name}, {"title", title}}}};
}

struct TipTest : ::testing::Test {
    void SetUp() override
    {
        window.resize(900, 600);
        window.setStyleSheet(QStringLiteral("background: #f3f3f3;"));
        tip = new FloatingToolTip(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Places the tip 10 px from the window's right edge and 60 px from the top.
        tip->move(window.width() - tip->width() - 10, 60);
    }
    void savePicture(const QString &name)
    {
        QTest::qWait(350);  // past the fade-in
        // Grabs the tip with a 20 px margin on every side, so the 318×80 tip gives a 358×120
        // picture.
        const QRect around(tip->pos() - QPoint(20, 20), tip->size() + QSize(40, 40));
        testenv::savePicture(window.grab(around).toImage(), QStringLiteral("modules"), name);
    }

    QWidget window;
    FloatingToolTip *tip = nullptr;
};

}  // namespace

// Before any start, the tip is hidden and has an empty name and title at its fixed 318×80 size.
TEST_F(TipTest, StartsHiddenShowsAStartAndClosesOnlyForItsModule)
{
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->name.isEmpty());
    EXPECT_TRUE(tip->loadtitle.isEmpty());
    EXPECT_EQ(tip->size(), QSize(318, 80));
    emit RunExeList.clsoeLoadingSignal(QStringLiteral("a"));  // idle: nothing to close
    EXPECT_TRUE(tip->loadtitle.isEmpty());

    tip->start(record("a", "模块甲"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->loadtitle, QStringLiteral("模块甲"));
    EXPECT_EQ(tip->BodyLabel_2->text(), QStringLiteral("正在启动"));
    EXPECT_EQ(tip->BodyLabel->text(), QStringLiteral("模块甲"));
    EXPECT_TRUE(tip->IndeterminateProgressRing->isVisible());
    EXPECT_FALSE(tip->IconWidget->isVisible());

    emit RunExeList.clsoeLoadingSignal(QStringLiteral("b"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->loadtitle.isEmpty());

    // The matching name hides the tip and clears loadtitle, but name is kept.
    emit RunExeList.clsoeLoadingSignal(QStringLiteral("a"));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->loadtitle.isEmpty());
    EXPECT_EQ(tip->name, QStringLiteral("a"));  // kept after closing
}

// The cancel comes 100 ms into the fade-in. The stop must still wait about a second (at least 950
// ms), go out exactly once with the module's name, and then hide the tip.
TEST_F(TipTest, CancelDuringTheFadeInStopsTheModuleASecondLater)
{
    QSignalSpy stops(&RunExeList, &RunExeProcessList::runProcessSignal);
    tip->start(record("a", "模块甲"));
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    tip->TransparentToolButton->click();
    EXPECT_EQ(tip->BodyLabel_2->text(), QStringLiteral("已取消"));
    EXPECT_TRUE(tip->IconWidget->isVisible());
    EXPECT_FALSE(tip->IndeterminateProgressRing->isVisible());
    EXPECT_FALSE(tip->loadtitle.isEmpty());  // further starts are refused until the stop goes out
    ASSERT_TRUE(stops.wait(2000));
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(stops[0][0].toString(), QStringLiteral("a"));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->loadtitle.isEmpty());
}

// A ready signal while a cancel is pending hides the tip at once. The pending stop for the module
// still goes out afterwards.
TEST_F(TipTest, ReadyDuringACancelHidesTheTipAndTheModuleIsStillStopped)
{
    QSignalSpy stops(&RunExeList, &RunExeProcessList::runProcessSignal);
    tip->start(record("a", "模块甲"));
    tip->TransparentToolButton->click();
    QTest::qWait(200);
    emit RunExeList.clsoeLoadingSignal(QStringLiteral("a"));
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(tip->loadtitle.isEmpty());
    ASSERT_TRUE(stops.wait(2000));
    EXPECT_EQ(stops[0][0].toString(), QStringLiteral("a"));
}

// The pending stop for a goes out synchronously inside the new start, so cancelPending is already
// false. Waiting 1300 ms, past the usual one-second delay, proves that no second stop follows and
// that b gets none.
TEST_F(TipTest, AStartDuringAPendingCancelSendsThatStopAtOnce)
{
    QSignalSpy stops(&RunExeList, &RunExeProcessList::runProcessSignal);
    tip->start(record("a", "模块甲"));
    tip->TransparentToolButton->click();
    emit RunExeList.clsoeLoadingSignal(QStringLiteral("a"));  // refusals end early

    tip->start(record("b", "模块乙"));
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops[0][0].toString(), QStringLiteral("a"));
    EXPECT_FALSE(tip->cancelPending());
    QTest::qWait(1300);
    EXPECT_EQ(stops.size(), 1);  // nothing more, and nothing for b
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->BodyLabel->text(), QStringLiteral("模块乙"));
    EXPECT_EQ(tip->loadtitle, QStringLiteral("模块乙"));
}

TEST_F(TipTest, PicturesOfStartingAndCancelledInBothThemes)
{
    for (fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        const QString suffix = theme == fluent::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
        window.setStyleSheet(theme == fluent::Theme::DARK ? QStringLiteral("background: #202020;")
                                                          : QStringLiteral("background: #f3f3f3;"));
        tip->start(record("a", "Stable Diffusion 绘画"));
        savePicture(QStringLiteral("start-tip-starting-") + suffix);
        tip->TransparentToolButton->click();
        savePicture(QStringLiteral("start-tip-cancelled-") + suffix);
        // The 350 ms picture wait plus these 900 ms come to 1250 ms, past the stop's one-second
        // delay. The cancelled start is therefore finished before the next theme's start.
        QTest::qWait(900);
    }
    // Puts the global theme back to light for later tests.
    fluent::setTheme(fluent::Theme::LIGHT);
}
