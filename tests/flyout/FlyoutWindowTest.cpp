// The flyout window: the press-to-close band, closing and deletion, the show
// animations stopped midway, the fade-out and the shadow, kept whole offscreen.
#include "FlyoutTestSupport.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/Theme.h"
#include "platform/Compositing.h"
#include "support/Console.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace flyout;
using namespace flyouttest;
using testenv::waitUntil;

namespace {

// A 300 x 200 flyout, open at once (no animation) near the top of the wide screen.
std::unique_ptr<Flyout> openFlyout(bool isDeleteOnClose = false)
{
    // Placement follows the cursor's screen, so the cursor goes to the wide screen first. With
    // NONE the window lands at once, 4 px above the point asked for, at (100, 100) as the
    // offscreen test checks.
    cursorOn(QStringLiteral("wide"));
    std::unique_ptr<Flyout> w(
        Flyout::make(viewFor({300, 200}), QPoint(100, 104), nullptr, FlyoutAnimationType::NONE, isDeleteOnClose));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns the window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

// Counts the press lines the flyout prints. Each press in these tests must print exactly one,
// whether or not it closes the window.
int pressLines(const QString &console)
{
    return console.count(QStringLiteral("关闭 鼠标点击位置："));
}

// One press: the band set with setPosSizeMap, the press's y, and whether the window should close.
// In the rows, y 99 under band 100 closes and y 100 does not. y 250, past the 200 px height,
// closes anyway, and band 0 closes nothing at y 5.
struct BandPress {
    const char *name;
    int band;
    int y;  // in the window, at x 5 on its transparent margin
    bool closes;
};

const BandPress kBandPresses[] = {
    {"last row of the default band", 100, 99, true},
    {"first row below it", 100, 100, false},
    {"above the window", 100, -20, true},
    {"below the window: the popup's own rule", 100, 250, true},
    {"a band of 120", 120, 110, true},
    {"band switched off", 0, 5, false},
};

class BandPressTest : public ::testing::TestWithParam<BandPress> {};

}  // namespace

TEST_P(BandPressTest, ClosesBelowTheLineAndWritesOneLine)
{
    const BandPress &c = GetParam();
    auto w = openFlyout();
    w->setPosSizeMap(c.band);
    QSignalSpy closed(w.get(), &Flyout::closed);
    testenv::StdoutCapture console;
    QTest::mousePress(w.get(), Qt::LeftButton, {}, QPoint(5, c.y));
    const QString lines = console.text();
    // Capture ends before the expectations so that their messages reach the real console.
    console.restore();
    EXPECT_EQ(pressLines(lines), 1) << lines.toStdString();
    // The line carries the band and the press's y in window coordinates, for a band of 0 as for
    // any other.
    EXPECT_TRUE(lines.contains(QStringLiteral("小于%1关闭 鼠标点击位置：%2").arg(c.band).arg(c.y))) << lines.toStdString();
    EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
    EXPECT_EQ(w->isVisible(), !c.closes);
    // The release pairs the press so that no button is left held for later tests.
    QTest::mouseRelease(w.get(), Qt::LeftButton, {}, QPoint(5, c.y));
}

// Cases are named by index because gtest accepts only letters, digits and underscores in parameter
// names, and the rows' names have spaces.
INSTANTIATE_TEST_SUITE_P(Flyout, BandPressTest, ::testing::ValuesIn(kBandPresses),
                         [](const ::testing::TestParamInfo<BandPress> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(FlyoutWindow, ButtonInTheBandKeepsItOpenLabelsDoNot)
{
    cursorOn(QStringLiteral("wide"));
    std::unique_ptr<Flyout> w(Flyout::create(QStringLiteral("标题"), QStringLiteral("内容"), std::nullopt, {}, true,
                                             QPoint(100, 104), nullptr, FlyoutAnimationType::NONE, false));
    // The cast holds because create builds its window around a FlyoutView.
    auto *view = static_cast<FlyoutView *>(w->view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QSignalSpy closed(w.get(), &Flyout::closed);

    // The close button takes the press: the band rule never sees it; its
    // click closes the flyout made by create.
    const QPoint onButton = view->closeButton->rect().center();
    // The button's centre must lie inside the default band of 100, or the press would not show
    // that the button keeps it from the window.
    ASSERT_LT(view->closeButton->mapTo(w.get(), onButton).y(), 100);
    QTest::mousePress(view->closeButton, Qt::LeftButton, {}, onButton);
    // The press alone leaves the window open; the click completes on release and closes it.
    EXPECT_TRUE(w->isVisible());
    QTest::mouseRelease(view->closeButton, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());

    // A label leaves the press to the window, in the window's coordinates.
    w->exec(QPoint(100, 104), FlyoutAnimationType::NONE);
    const QPoint onTitle = view->titleLabel->rect().center();
    ASSERT_LT(view->titleLabel->mapTo(w.get(), onTitle).y(), 100);
    QTest::mousePress(view->titleLabel, Qt::LeftButton, {}, onTitle);
    // The label does not take the press, so the window gets it at once, at a y above 100, and
    // closes before any release.
    EXPECT_EQ(closed.count(), 2);
    EXPECT_FALSE(w->isVisible());
}

TEST(FlyoutWindow, DeleteOnCloseTakesViewAndManagerAlong)
{
    cursorOn(QStringLiteral("wide"));
    QPointer<Flyout> w = Flyout::make(viewFor({300, 200}), QPoint(100, 104), nullptr, FlyoutAnimationType::SLIDE_RIGHT);
    QPointer<QWidget> view = w->view;
    QPointer<FlyoutAnimationManager> manager = w->aniManager.get();
    QSignalSpy closed(w.data(), &Flyout::closed);
    // closed is emitted during close itself. Deletion waits on posted DeferredDelete events, so
    // the window still exists right after.
    w->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(w) << "still there for the slots of closed";
    // Flushing those events deletes the window, and with it its view and animation manager.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(view);
    EXPECT_FALSE(manager);
}

TEST(FlyoutWindow, KeptWhenNotDeletedOnCloseAndShownAgainWithANewManager)
{
    cursorOn(QStringLiteral("wide"));
    // With no target point nothing shows, and no manager exists until exec.
    std::unique_ptr<Flyout> w(Flyout::make(viewFor({300, 200}), nullptr, nullptr, FlyoutAnimationType::PULL_UP, false));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->aniManager);
    // Stopping with no manager must do no harm.
    w->stop_donghua();  // nothing to stop yet

    w->exec(QPoint(300, 304), FlyoutAnimationType::NONE);
    EXPECT_TRUE(w->isVisible());
    // Asked for y 304, the window is placed at 300 because placement raises it by 4.
    EXPECT_EQ(w->pos(), QPoint(300, 300));
    const FlyoutAnimationManager *first = w->aniManager.get();
    QSignalSpy closed(w.get(), &Flyout::closed);
    w->close();
    // The window is not delete-on-close, so flushing deferred deletes leaves it to the unique_ptr.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());

    // A second exec builds a new manager, so its pointer differs from the first show's.
    w->exec(QPoint(300, 304), FlyoutAnimationType::FADE_IN);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->aniManager.get(), first);
    EXPECT_TRUE(animationEnded(w.get()));
}

TEST(FlyoutWindow, StoppedMidwayTheWindowStaysWhereItIs)
{
    cursorOn(QStringLiteral("wide"));
    std::unique_ptr<Flyout> w(
        Flyout::make(viewFor({300, 200}), QPoint(400, 404), nullptr, FlyoutAnimationType::SLIDE_RIGHT, false));
    FlyoutAnimationManager *manager = w->aniManager.get();
    // Jumps the group 60 ms into the show. The slide is between its start 8 px left and x 400, and
    // the opacity is still rising, as the bounds below check.
    manager->aniGroup->setCurrentTime(60);
    const QPoint midway = w->pos();
    const double opacity = w->windowOpacity();
    ASSERT_GT(midway.x(), 392);
    ASSERT_LT(midway.x(), 400);
    ASSERT_GT(opacity, 0.0);
    ASSERT_LT(opacity, 1.0);

    // Stopping empties the group but leaves both animations owned by the manager, so they are not
    // deleted.
    w->stop_donghua();
    EXPECT_EQ(manager->aniGroup->animationCount(), 0);
    EXPECT_EQ(manager->slideAni->parent(), manager) << "kept by the manager";
    EXPECT_EQ(manager->opacityAni->parent(), manager);
    // After 300 ms nothing has moved and the opacity is unchanged, so no animation kept running.
    QTest::qWait(300);
    EXPECT_EQ(w->pos(), midway);
    EXPECT_DOUBLE_EQ(w->windowOpacity(), opacity);
}

TEST(FlyoutWindow, StoppedAfterTheShowTheWindowSurvivesItsClose)
{
    cursorOn(QStringLiteral("wide"));
    QPointer<Flyout> w =
        Flyout::make(viewFor({300, 200}), QPoint(400, 404), nullptr, FlyoutAnimationType::PULL_UP, false);
    // The PULL_UP show must finish first, so the group is at rest when it is stopped.
    ASSERT_TRUE(animationEnded(w));
    w->stop_donghua();
    w->close();
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w) << "a group at rest reports no end, so nothing deletes the window";
    // QPointer does not own the window, so the test deletes it by hand.
    delete w.data();
}

TEST(FlyoutWindow, FadeOutEndsTransparentAndClosed)
{
    auto w = openFlyout();
    QSignalSpy closed(w.get(), &Flyout::closed);
    w->fadeOut();
    EXPECT_DOUBLE_EQ(w->fadeOutAni->startValue().toDouble(), 1.0);
    EXPECT_EQ(w->fadeOutAni->duration(), 120);
    // waitUntil polls until closed fires once. By then the opacity is 0 and the window is hidden.
    EXPECT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 0.0);
    EXPECT_FALSE(w->isVisible());
}

TEST(FlyoutWindow, ShadowFollowsTheThemeOfItsMaking)
{
    // The light theme gives alpha 30, the dark one alpha 80.
    for (const auto &[theme, alpha] : {std::pair{fluent::Theme::LIGHT, 30}, std::pair{fluent::Theme::DARK, 80}}) {
        fluent::setTheme(theme);
        Flyout w(viewFor({300, 200}));
        // The theme goes back to LIGHT straight after construction, so the dark case shows that
        // the colour is fixed when the window is made.
        fluent::setTheme(fluent::Theme::LIGHT);
        ASSERT_EQ(w.view->graphicsEffect(), w.shadowEffect);
        EXPECT_EQ(w.shadowEffect->color(), QColor(0, 0, 0, alpha));
        EXPECT_DOUBLE_EQ(w.shadowEffect->blurRadius(), 35);
        EXPECT_EQ(w.shadowEffect->offset(), QPointF(0, 8));
        EXPECT_EQ(w.shadowEffect->parent(), w.view);

        QPointer<QGraphicsDropShadowEffect> old = w.shadowEffect;
        w.setShadowEffect(10, QPoint(2, 3));
        // The QPointer going null shows the old effect was deleted; the new one takes the given
        // offset.
        EXPECT_FALSE(old) << "the old shadow is removed";
        EXPECT_EQ(w.view->graphicsEffect(), w.shadowEffect);
        EXPECT_EQ(w.shadowEffect->offset(), QPointF(2, 3));
    }
}

// Offscreen windows count as composited: they keep their shadow margins
// whole, as pictures of them need.
TEST(FlyoutWindow, OffscreenKeepsItsShadowMargins)
{
    auto w = openFlyout();
    EXPECT_TRUE(platform::translucentWindowsComposited());
    // An empty mask means no region is cut away, so the transparent margins stay drawable.
    EXPECT_TRUE(w->mask().isEmpty());
    EXPECT_EQ(w->geometry(), QRect(100, 100, 300, 200));
}
