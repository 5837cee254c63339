// Runs under its own X server (see CMakeLists.txt): presses outside an open
// flyout, made with real pointer input, reach it as they reach any popup and
// close it, above its band line through its own rule, below through Qt's.
#include "kit/flyout/Flyout.h"
#include "support/Console.h"
#include "support/RealPointer.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace testenv::xpointer;
using flyout::Flyout;

namespace {

class SizedView : public flyout::FlyoutViewBase
{
public:
    QSize sizeHint() const override { return {270, 172}; }
};

}  // namespace

TEST(FlyoutOnX, PressesOutsideCloseIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    QWidget other;
    other.setWindowTitle(QStringLiteral("柯拉AI"));
    other.setGeometry(500, 500, 400, 300);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, kWaitMs));
    Pointer pointer;
    ASSERT_TRUE(pointer.moveTo({700, 650}));

    // Global points outside the 300 x 200 flyout at (100, 100), and the y
    // the flyout reads in its own coordinates.
    const std::pair<QPoint, int> presses[] = {{{150, 60}, -40}, {{700, 650}, 550}};
    for (const auto &[at, y] : presses) {
        SCOPED_TRACE(y);
        std::unique_ptr<Flyout> w(
            Flyout::make(new SizedView, QPoint(100, 104), nullptr, flyout::FlyoutAnimationType::NONE, false));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kWaitMs));
        ASSERT_EQ(w->geometry(), QRect(100, 100, 300, 200));
        QSignalSpy closed(w.get(), &Flyout::closed);
        ASSERT_TRUE(pointer.moveTo(at));
        testenv::StdoutCapture console;
        ASSERT_TRUE(pointer.press());
        const bool wasClosed = QTest::qWaitFor([&] { return closed.count() == 1; }, kWaitMs);
        const QString lines = console.text();
        console.restore();
        EXPECT_TRUE(wasClosed);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(lines.count(QStringLiteral("关闭 鼠标点击位置：")), 1) << lines.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("小于100关闭 鼠标点击位置：%1").arg(y))) << lines.toStdString();
        // The consumed press leaves its release to whatever window is there, if any.
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }
}
