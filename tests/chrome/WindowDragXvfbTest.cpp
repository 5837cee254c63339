// Runs under its own X server (see CMakeLists.txt): the window is shown for
// real and dragged by its title bar with real pointer input. No window
// manager runs there, so the drag takes the window layer's own fallback.
//
// Every input step waits until the application has handled it before the
// next one is sent: the X connection merges pointer moves that wait in its
// queue, and a merged first move would start the drag from a later point.
// The waits have generous upper bounds only, so a slow machine just waits.
#include "kit/fluent/window/MSFluentWindow.h"

#include "support/RealPointer.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace testenv::xpointer;

// The window's position as the X server has it.
QPoint serverPosition(WId id)
{
    QString out;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QString::number(id)}, &out))
        return QPoint(-1, -1);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(out);
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
}

}  // namespace

TEST(WindowDrag, DraggingTheTitleBarMovesTheWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    fluent::MSFluentWindow window;
    window.setWindowTitle(QStringLiteral("柯拉AI"));
    window.resize(800, 500);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMs));
    const QPoint start = window.pos();
    const QPoint startOnServer = serverPosition(window.winId());
    ASSERT_NE(startOnServer, QPoint(-1, -1));

    Pointer pointer;
    // Grab the free part of the title bar, away from the resize edges.
    const QPoint grab = window.mapToGlobal(QPoint(300, 24));
    ASSERT_TRUE(window.titleBar->canDrag(window.titleBar->mapFromGlobal(grab)));
    ASSERT_TRUE(pointer.moveTo(grab));
    ASSERT_TRUE(pointer.press());
    EXPECT_EQ(window.pos(), start) << "a press alone does not move";

    // A small first step starts the move; the window then follows the
    // pointer for the rest of the way, in several steps as a hand would.
    const QPoint first = grab + QPoint(2, 1);
    ASSERT_TRUE(pointer.moveTo(first));
    EXPECT_EQ(window.pos(), start);
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        const QPoint delta(24 * step, 12 * step);
        ASSERT_TRUE(pointer.moveTo(first + delta));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() - start == delta; }, kWaitMs))
            << "moved by " << (window.pos() - start).x() << "," << (window.pos() - start).y();
    }
    ASSERT_TRUE(pointer.release());
    EXPECT_EQ(window.pos() - start, QPoint(120, 60));
    QPoint onServer(-1, -1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            onServer = serverPosition(window.winId());
            return onServer - startOnServer == QPoint(120, 60);
        },
        kWaitMs))
        << "server has " << onServer.x() << "," << onServer.y();

    // After the release, moving the pointer leaves the window where it is.
    const QPoint after = window.pos();
    ASSERT_TRUE(pointer.moveTo(grab + QPoint(300, 200)));
    EXPECT_EQ(window.pos(), after);

    // A press on a title-bar button does not drag.
    const QPoint onTheme = window.titleBar->KoraThemeBtn->mapToGlobal(QPoint(20, 16));
    ASSERT_TRUE(pointer.moveTo(onTheme));
    ASSERT_TRUE(pointer.press());
    ASSERT_TRUE(pointer.moveTo(onTheme + QPoint(-200, 100)));
    ASSERT_TRUE(pointer.release());
    EXPECT_EQ(window.pos(), after);
}
