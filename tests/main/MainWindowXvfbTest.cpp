// The main window on a bare X server of its own (see CMakeLists.txt): no
// window manager and no notification area, as on a minimal desktop. Its ×
// is then the one way to end the program: it asks the quit's question;
// "取消" keeps the window as it was, "确定" ends the program.
#include "MainWindowSupport.h"

#include "kit/fluent/window/MSFluentWindow.h"
#include "support/RealPointer.h"
#include "support/Wait.h"

#include <QDialog>
#include <QGuiApplication>
#include <QSystemTrayIcon>

using namespace maintest;
using testenv::waitUntil;

namespace {

// No dialog of the window shows any more (the last one has faded out).
bool noDialogShows(QWidget *window)
{
    for (QDialog *dialog : window->findChildren<QDialog *>())
        if (dialog->isVisible())
            return false;
    return true;
}

}  // namespace

TEST_F(MainWindowTest, OnABareXServerTheCloseButtonAsksToQuit)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a notification area";
    ASSERT_TRUE(build());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 20000));
    QWidget *closeButton = window->titleBar->closeBtn;
    testenv::xpointer::Pointer pointer;
    const auto clickClose = [&] {
        return pointer.moveTo(closeButton->mapToGlobal(closeButton->rect().center())) && pointer.press()
               && pointer.release();
    };

    dialogs.answerNext(false);
    ASSERT_TRUE(clickClose());
    ASSERT_TRUE(waitUntil([&] { return dialogs.seen.size() == 1; }, 20000));
    EXPECT_EQ(dialogs.seen[0].text, QStringLiteral("确定要退出柯拉AI吗？"));
    ASSERT_TRUE(waitUntil([&] { return noDialogShows(window.get()); }, 20000));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(exitCode.has_value());

    dialogs.answerNext(true);
    ASSERT_TRUE(clickClose());
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }, 20000));
    EXPECT_EQ(dialogs.seen.size(), 2u);
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
}
