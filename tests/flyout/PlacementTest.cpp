// Where the animation managers put a flyout, how they keep it on the screen
// under the cursor, what they animate, and their table.
#include "FlyoutTestSupport.h"

#include <QPropertyAnimation>

#include <memory>
#include <optional>

using namespace flyout;
using namespace flyouttest;

namespace {

using T = FlyoutAnimationType;

// Target and position are in the coordinates of `targetOn`, the adjusted
// point and the slide start in those of `cursorOn`; margins are the default
// 15, 8, 15, 20.
struct Placement {
    const char *name;
    const char *targetOn;
    const char *cursorOn;
    T type;
    // target is the target widget's geometry, and hint is the view's size hint, which make must
    // keep as the window's sizeHint.
    QRect target;
    QSize hint;
    QPoint position;
    // adjusted is where _adjustPosition must move position: 4 px higher and inside the cursor
    // screen's available area.
    QPoint adjusted;
    std::optional<QPoint> slideStart;  // nothing: the kind does not slide
};

// In the second row, x is 200 + 50 - 125 = 125, with 101 halved to 50. y 400 is raised to 396, and
// the slide starts 8 px lower, at 404. Drop down starts 8 px higher, slide right 8 px to the left
// and slide left 8 px to the right. For a 300 x 200 flyout the limits fit area width - 306 and
// area height - 196: 494 on 800, 1614 on 1920 and 404 on 600.
const Placement kPlacements[] = {
    // Available area 1920 x 1040.
    {"slide right", "wide", "wide", T::SLIDE_RIGHT, {0, 100, 60, 40}, {300, 200}, {52, 28}, {52, 24}, QPoint(44, 24)},
    {"pull up, half of 101 is 50", "wide", "wide", T::PULL_UP, {200, 500, 101, 30}, {250, 120}, {125, 400}, {125, 396},
     QPoint(125, 404)},
    {"drop down", "wide", "wide", T::DROP_DOWN, {200, 500, 101, 30}, {250, 120}, {125, 530}, {125, 526},
     QPoint(125, 518)},
    {"none", "wide", "wide", T::NONE, {200, 500, 101, 30}, {250, 120}, {185, 392}, {185, 388}, std::nullopt},
    {"fade in", "wide", "wide", T::FADE_IN, {200, 500, 101, 30}, {250, 120}, {125, 400}, {125, 396}, std::nullopt},
    // Available area 800 x 600.
    {"slide right beside a tall target", "small", "small", T::SLIDE_RIGHT, {0, 50, 60, 500}, {300, 400}, {52, 108},
     {52, 104}, QPoint(44, 104)},
    {"pull up kept inside on the right", "small", "small", T::PULL_UP, {700, 500, 80, 30}, {300, 200}, {590, 320},
     {494, 316}, QPoint(494, 324)},
    {"drop down kept inside on the left and bottom", "small", "small", T::DROP_DOWN, {100, 550, 80, 30}, {300, 200},
     {-10, 580}, {0, 404}, QPoint(0, 396)},
    {"none", "small", "small", T::NONE, {200, 300, 40, 40}, {300, 200}, {185, 112}, {185, 108}, std::nullopt},
    {"odd halves: 37 wide target, 201 wide flyout", "small", "small", T::PULL_UP, {300, 300, 37, 30}, {201, 100},
     {218, 220}, {218, 216}, QPoint(218, 224)},
    {"slide left past the left edge covers the target", "small", "small", T::SLIDE_LEFT, {100, 200, 60, 40},
     {300, 200}, {-192, 128}, {0, 124}, QPoint(8, 124)},
    {"wider than the area: left edge on the area's", "small", "small", T::PULL_UP, {100, 300, 80, 30}, {900, 200},
     {-310, 120}, {0, 116}, QPoint(0, 124)},
    {"taller than the area: top edge on the area's", "small", "small", T::SLIDE_RIGHT, {0, 50, 60, 40}, {300, 700},
     {52, -272}, {52, 0}, QPoint(44, 0)},
    // The cursor's screen decides, not the target's.
    {"target on one screen, cursor on the other", "wide", "small", T::SLIDE_RIGHT, {0, 100, 60, 40}, {300, 200},
     {52, 28}, {0, 24}, QPoint(-8, 24)},
};

class PlacementTest : public ::testing::TestWithParam<Placement> {};

}  // namespace

TEST_P(PlacementTest, PositionAdjustmentAndAnimation)
{
    const Placement &c = GetParam();
    // Rows hold per-screen numbers, and the named screen's origin is added to place them in global
    // coordinates.
    QScreen *targetScreen = screenNamed(QString::fromLatin1(c.targetOn));
    ASSERT_TRUE(targetScreen);
    const QPoint targetOrigin = targetScreen->geometry().topLeft();
    const QPoint cursorOrigin = cursorOn(QString::fromLatin1(c.cursorOn));

    QWidget target;
    target.setGeometry(c.target.translated(targetOrigin));
    std::unique_ptr<Flyout> w(Flyout::make(viewFor(c.hint), &target, nullptr, c.type));
    ASSERT_EQ(w->sizeHint(), c.hint);
    // A separate manager, made only to ask for position. It leaves the window's own manager alone.
    EXPECT_EQ(FlyoutAnimationManager::make(c.type, w.get())->position(&target), targetOrigin + c.position);

    FlyoutAnimationManager *manager = w->aniManager.get();
    ASSERT_TRUE(manager);
    const QPoint adjusted = cursorOrigin + c.adjusted;
    // _adjustPosition works in the cursor screen's area, hence cursorOrigin.
    EXPECT_EQ(manager->_adjustPosition(targetOrigin + c.position), adjusted);
    if (c.slideStart) {
        // The start is measured from the adjusted point and is not clamped again, so the
        // cross-screen row starts at x -8.
        EXPECT_EQ(manager->slideAni->startValue().toPoint(), cursorOrigin + *c.slideStart);
        EXPECT_EQ(manager->slideAni->endValue().toPoint(), adjusted);
        EXPECT_EQ(manager->aniGroup->animationCount(), 2);
    } else {
        // Put in place at once; FADE_IN only fades, NONE does nothing more.
        EXPECT_EQ(w->pos(), adjusted);
        const bool fades = c.type == T::FADE_IN;
        // Only FADE_IN leaves a running group; NONE has nothing to run.
        EXPECT_EQ(manager->aniGroup->state() == QAbstractAnimation::Running, fades);
        EXPECT_EQ(manager->slideAni->state(), QAbstractAnimation::Stopped);
        if (fades) {
            // The fade-in group holds no slide, yet the manager still owns it.
            EXPECT_EQ(manager->aniGroup->indexOfAnimation(manager->slideAni), -1);
            EXPECT_EQ(manager->slideAni->parent(), manager) << "kept by the manager";
        }
    }
    // Whatever ran, the end state is the adjusted point at full opacity.
    ASSERT_TRUE(animationEnded(w.get()));
    EXPECT_EQ(w->pos(), adjusted);
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Managers, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(FlyoutAdjustPosition, KeptInsideAndRaisedByFour)
{
    cursorOn(QStringLiteral("wide"));
    Flyout w(viewFor({300, 200}));
    const auto manager = FlyoutAnimationManager::make(T::PULL_UP, &w);
    // (1800, 950) is pulled back to where a 300 x 200 flyout still fits. (-50, -30) is clamped to
    // the area's origin, so the raise by 4 never takes y below 0.
    EXPECT_EQ(manager->_adjustPosition({1800, 950}), QPoint(1614, 844));
    EXPECT_EQ(manager->_adjustPosition({-50, -30}), QPoint(0, 0));
    // Inside the area the only change is the raise by 4.
    EXPECT_EQ(manager->_adjustPosition({100, 100}), QPoint(100, 96));
}

TEST(FlyoutAnimationManagerTable, SixKindsFirstRegistrationStaysUnknownTypeFails)
{
    using M = FlyoutAnimationManager;
    EXPECT_EQ(M::managers().size(), 6u);
    // A second kind for a type is ignored and handed back unchanged.
    const M::Kind other = &M::kind<DummyFlyoutAnimationManager>;
    // registerAs keeps the first kind for PULL_UP and returns the one passed in, so the table
    // still holds 6.
    EXPECT_EQ(M::registerAs(T::PULL_UP)(other), other);
    EXPECT_EQ(M::managers().size(), 6u);

    Flyout w(viewFor({300, 200}));
    const std::pair<T, const char *> kinds[] = {
        {T::PULL_UP, "flyout::PullUpFlyoutAnimationManager"},
        {T::DROP_DOWN, "flyout::DropDownFlyoutAnimationManager"},
        {T::SLIDE_LEFT, "flyout::SlideLeftFlyoutAnimationManager"},
        {T::SLIDE_RIGHT, "flyout::SlideRightFlyoutAnimationManager"},
        {T::FADE_IN, "flyout::FadeInFlyoutAnimationManager"},
        {T::NONE, "flyout::DummyFlyoutAnimationManager"},
    };
    for (const auto &[type, name] : kinds)
        EXPECT_STREQ(M::make(type, &w)->metaObject()->className(), name);

    // A value outside the enumeration: its number in the message, and exec
    // fails before anything shows.
    const auto invalid = static_cast<T>(7);
    try {
        M::make(invalid, &w);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "`7` is an invalid animation type.");
    }
    // exec throws before anything shows and leaves aniManager empty.
    EXPECT_THROW(w.exec({10, 10}, invalid), std::invalid_argument);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.aniManager);

    // The base places and animates nothing.
    M base(&w);
    // The base manager places and animates nothing: both exec and position throw logic_error.
    EXPECT_THROW(base.exec({0, 0}), std::logic_error);
    QWidget target;
    EXPECT_THROW(base.position(&target), std::logic_error);
}
