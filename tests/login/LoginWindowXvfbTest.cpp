// Runs under its own X server (see CMakeLists.txt), where no compositing
// manager runs: the login window shows its dark panel and, around it, the
// desktop where the shadow band would show black; its corners follow the
// panel's, and the window keeps its size and place.
#include "LoginPanelSupport.h"

#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "support/Pictures.h"
#include "support/XDesktop.h"

#include <QGuiApplication>
#include <QTest>

using namespace logintest;
using namespace testenv::xdesktop;

TEST_F(LoginPanelTest, UncompositedTheShadowBandShowsTheDesktop)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    const QColor desktop(40, 120, 200);
    const QColor panel(32, 32, 32);
    setDesktopColour(desktop);
    build();
    ASSERT_TRUE(settles());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 20000));
    EXPECT_EQ(window->size(), QSize(430, 460));
    EXPECT_EQ(window->panelRect(), QRect(10, 10, 410, 440));

    QImage screen;
    auto colourAt = [&](QPoint p) { return QColor(screen.pixel(window->mapToGlobal(p))); };
    // The band on every side and the corner outside the panel's round one.
    const QPoint band[] = {{2, 2}, {0, 230}, {425, 230}, {215, 455}, {11, 11}};
    testenv::waitUntil([&] {
        screen = screenPicture();
        return colourAt({30, 230}) == panel && colourAt({2, 2}) == desktop;
    }, 20000);
    testenv::savePicture(screen, QStringLiteral("login"), QStringLiteral("uncomposited"));
    EXPECT_EQ(colourAt({30, 230}), panel);
    EXPECT_EQ(colourAt({12, 230}), panel) << "the panel's edge";
    for (const QPoint &p : band)
        EXPECT_EQ(colourAt(p), desktop) << p.x() << "," << p.y();
    for (const QPoint &p : outlinePixels(window.get()))
        ASSERT_FALSE(isBlack(colourAt(p).rgb())) << "on the outline at " << p.x() << "," << p.y();

    // Square corners in update mode: the corner is the panel's now.
    emit mainQwidgetSignal.hide_radius();
    EXPECT_TRUE(testenv::waitUntil([&] {
        screen = screenPicture();
        return colourAt({11, 11}) == panel;
    }, 20000));
    EXPECT_EQ(colourAt({2, 2}), desktop);
}
