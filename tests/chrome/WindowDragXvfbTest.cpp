// Runs under its own X server (see CMakeLists.txt): the window is shown for
// real and dragged by its title bar with real pointer input. No window
// manager runs there, so the drag takes the window layer's own fallback.
#include "kit/fluent/window/MSFluentWindow.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs xdotool with the arguments; false when it fails or takes too long.
bool xdotool(const QStringList &arguments, QString *output = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The window's position as the X server has it.
QPoint serverPosition(WId id)
{
    QString out;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QString::number(id)}, &out))
        return QPoint(-1, -1);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(out);
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
}

void settle(int ms = 150)
{
    QTest::qWait(ms);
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    settle();
    const QPoint start = window.pos();
    const QPoint startOnServer = serverPosition(window.winId());
    ASSERT_NE(startOnServer, QPoint(-1, -1));

    // Grab the free part of the title bar, away from the resize edges.
    const QPoint grab = window.mapToGlobal(QPoint(300, 24));
    ASSERT_TRUE(window.titleBar->canDrag(window.titleBar->mapFromGlobal(grab)));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y())}));
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    settle();
    // A small first step starts the move; the window then follows the
    // pointer for the rest of the way, in several steps as a hand would.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 2), QString::number(grab.y() + 1)}));
    settle(60);
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 2 + 24 * step),
                             QString::number(grab.y() + 1 + 12 * step)}));
        settle(60);
    }
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    // A loaded machine may take a while to deliver the last moves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() - start == QPoint(120, 60); }, 5000))
        << "moved by " << (window.pos() - start).x() << "," << (window.pos() - start).y();
    settle();
    EXPECT_EQ(serverPosition(window.winId()) - startOnServer, QPoint(120, 60));

    // After the release, moving the pointer leaves the window where it is.
    const QPoint after = window.pos();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 300), QString::number(grab.y() + 200)}));
    settle();
    EXPECT_EQ(window.pos(), after);

    // A press on a title-bar button does not drag.
    const QPoint onTheme = window.titleBar->KoraThemeBtn->mapToGlobal(QPoint(20, 16));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(onTheme.x()), QString::number(onTheme.y())}));
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(onTheme.x() - 200),
                         QString::number(onTheme.y() + 100)}));
    settle();
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    settle();
    EXPECT_EQ(window.pos(), after);
}
