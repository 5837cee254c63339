// Runs under its own X server (see CMakeLists.txt), where no compositing
// manager runs: translucent top-level windows are shown for real and the
// screen must show the desktop around their visible outline, never black.
// A stand-in compositing manager makes the next show keep the whole window.
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/MessageBox.h"
#include "kit/fluent/RoundMenu.h"
#include "kit/flyout/Flyout.h"
#include "launcher/SplashScreen.h"
#include "platform/Compositing.h"
#include "support/Console.h"
#include "support/Pictures.h"
#include "support/RealPointer.h"
#include "support/Wait.h"
#include "support/XDesktop.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testenv::xdesktop;
using testenv::waitUntil;

namespace {

const QColor kDesktop(40, 120, 200);
constexpr int kShowWaitMs = 20000;

class SizedView : public flyout::FlyoutViewBase
{
public:
    QSize sizeHint() const override { return {270, 172}; }
};

// A window on show, with points in its own coordinates: where it is cut away
// (the desktop must show) and where it shows itself.
struct Shown {
    std::unique_ptr<QWidget> window;
    QList<QPoint> desktop;
    QList<QPoint> content;
};

struct WindowCase {
    const char *name;
    std::function<Shown()> show;
};

void PrintTo(const WindowCase &windowCase, std::ostream *os)
{
    *os << windowCase.name;
}

std::unique_ptr<flyout::Flyout> openFlyout()
{
    // At (100, 100), 300 x 200: the view at (15, 8) in the shadow margins.
    return std::unique_ptr<flyout::Flyout>(flyout::Flyout::make(new SizedView, QPoint(100, 104), nullptr,
                                                                flyout::FlyoutAnimationType::NONE, false));
}

Shown flyoutCase()
{
    auto w = openFlyout();
    // The view's face lies one pixel inside it, with round corners.
    return {std::move(w), {{0, 0}, {7, 100}, {150, 4}, {150, 195}, {16, 9}}, {{150, 100}, {16, 100}}};
}

Shown flyoutWithBandCase()
{
    // As the user menu does after its placement: a deep band on top.
    auto w = openFlyout();
    w->hBoxLayout->setContentsMargins(15, 136, 15, 20);
    waitUntil([&] { return w->view->y() == 136; });
    const QRect view = w->view->geometry();
    return {std::move(w), {{150, 60}, {150, view.top() - 3}}, {view.center()}};
}

Shown menuCase()
{
    auto menu = std::make_unique<fluent::RoundMenu>();
    for (const char *text : {"复制", "粘贴", "全选"})
        menu->addAction(QString::fromUtf8(text));
    menu->exec(QPoint(500, 100));
    const int w = menu->width(), h = menu->height();
    return {std::move(menu), {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}, {{w / 2, 2}, {w / 2, h - 3}}};
}

Shown infoBarCase()
{
    // No window to sit in: a window of its own at the top of the screen.
    auto *bar = fluent::InfoBar::create(fluent::InfoBarIcon::SUCCESS, QStringLiteral("已完成"),
                                        QStringLiteral("模块已安装"), Qt::Horizontal, false, -1, nullptr);
    const int w = bar->width(), h = bar->height();
    return {std::unique_ptr<QWidget>(bar), {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}, {{w - 3, h / 2}}};
}

Shown messageBoxCase()
{
    // No window to cover: dimming over the whole screen, the panel amid it.
    auto box = std::make_unique<fluent::MessageBox>(QStringLiteral("删除模块"), QStringLiteral("确定删除吗？"));
    box->show();
    waitUntil([&] { return box->widget->geometry().center() == box->rect().center(); }, 2000);
    const QRect panel = box->widget->geometry();
    return {std::move(box),
            {{5, 5}, panel.topLeft() - QPoint(4, 4), {panel.center().x(), panel.bottom() + 6}},
            {panel.topLeft() + QPoint(12, 12), {panel.center().x(), panel.top() + 5}}};
}

Shown splashCase()
{
    auto splash = launcher::SplashScreen::forLogo(QStringLiteral(KORA_LOGO_FILE));
    if (!splash)
        return {};
    splash->show();
    const QImage logo(QStringLiteral(KORA_LOGO_FILE));
    Shown shown{std::move(splash), {}, {}};
    const QList<QPoint> around = {{0, 0},
                                  {logo.width() - 1, 0},
                                  {0, logo.height() - 1},
                                  {logo.width() - 1, logo.height() - 1}};
    for (const QPoint &p : around)
        if (qAlpha(logo.pixel(p)) == 0)
            shown.desktop << p;
    const QPoint middle(logo.width() / 2, logo.height() / 2);
    if (qAlpha(logo.pixel(middle)) == 255)
        shown.content << middle;
    return shown;
}

const WindowCase kWindows[] = {
    {"flyout", flyoutCase},
    {"flyout_with_band", flyoutWithBandCase},
    {"menu", menuCase},
    {"info_bar", infoBarCase},
    {"message_box", messageBoxCase},
    {"splash", splashCase},
};

bool isDesktop(QRgb pixel)
{
    return (pixel & 0xffffff) == (kDesktop.rgb() & 0xffffff);
}

QString colourText(QRgb pixel)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class TranslucentWindowOnX : public ::testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override
    {
        if (!onX())
            GTEST_SKIP() << "needs an X server";
        setDesktopColour(kDesktop);
    }
};

}  // namespace

TEST(CompositingOnX, FollowsTheCompositingManagersSelection)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    EXPECT_FALSE(platform::translucentWindowsComposited()) << "a plain X server";
    {
        CompositingManagerStandIn manager;
        ASSERT_TRUE(manager.owns());
        EXPECT_TRUE(platform::translucentWindowsComposited());
    }
    EXPECT_FALSE(platform::translucentWindowsComposited()) << "once it has ended";
}

TEST_P(TranslucentWindowOnX, ShowsTheDesktopAroundItsOutlineUntilSomethingComposites)
{
    ASSERT_FALSE(platform::translucentWindowsComposited());
    Shown shown = GetParam().show();
    QWidget *w = shown.window.get();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isWindow());
    ASSERT_FALSE(shown.desktop.isEmpty());
    ASSERT_FALSE(shown.content.isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kShowWaitMs));

    // Fades may still run: waits until the picture has settled as it should.
    QImage screen;
    auto at = [&](const QPoint &p) { return screen.pixel(w->mapToGlobal(p)); };
    const QList<QPoint> outline = outlinePixels(w);
    ASSERT_FALSE(outline.isEmpty());
    auto blackOnOutline = [&] { return std::count_if(outline.begin(), outline.end(), [&](QPoint p) { return isBlack(at(p)); }); };
    waitUntil(
        [&] {
            screen = screenPicture();
            return std::all_of(shown.desktop.begin(), shown.desktop.end(), [&](QPoint p) { return isDesktop(at(p)); })
                   && std::none_of(shown.content.begin(), shown.content.end(),
                                   [&](QPoint p) { return isDesktop(at(p)) || isBlack(at(p)); })
                   && blackOnOutline() == 0;
        },
        kShowWaitMs);
    testenv::savePicture(screen, QStringLiteral("translucency"), QString::fromUtf8(GetParam().name));
    for (const QPoint &p : shown.desktop)
        EXPECT_TRUE(isDesktop(at(p))) << "cut away at " << p.x() << "," << p.y() << ": "
                                      << colourText(at(p)).toStdString();
    for (const QPoint &p : shown.content) {
        EXPECT_FALSE(isDesktop(at(p))) << "the window at " << p.x() << "," << p.y();
        EXPECT_FALSE(isBlack(at(p))) << "the window at " << p.x() << "," << p.y();
    }
    EXPECT_EQ(blackOnOutline(), 0) << "of " << outline.size() << " pixels along the outline";

    // Where something composites, the next show keeps the whole window; cut
    // or whole, it stands in the same place.
    QRect whole;
    {
        CompositingManagerStandIn manager;
        ASSERT_TRUE(manager.owns());
        w->hide();
        w->show();
        EXPECT_TRUE(w->mask().isEmpty());
        whole = w->geometry();
    }
    w->hide();
    w->show();
    EXPECT_FALSE(w->mask().isEmpty()) << "cut again once nothing composites";
    EXPECT_EQ(w->geometry(), whole);
}

INSTANTIATE_TEST_SUITE_P(Windows, TranslucentWindowOnX, ::testing::ValuesIn(kWindows),
                         [](const auto &info) { return std::string(info.param.name); });

// The band along the flyout's top edge is cut away with the margins, yet a
// press there still reaches the flyout's own rule.
TEST(FlyoutOnX, APressOnTheCutAwayBandClosesIt)
{
    using namespace testenv::xpointer;
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";

    auto w = openFlyout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kShowWaitMs));
    const QPoint inBand(5, 50);
    ASSERT_FALSE(w->mask().isEmpty());
    ASSERT_FALSE(w->mask().contains(inBand));

    QSignalSpy closed(w.get(), &flyout::Flyout::closed);
    Pointer pointer;
    ASSERT_TRUE(pointer.moveTo(w->mapToGlobal(inBand)));
    testenv::StdoutCapture console;
    ASSERT_TRUE(pointer.press());
    const bool wasClosed = QTest::qWaitFor([&] { return closed.count() == 1; }, kShowWaitMs);
    const QString lines = console.text();
    console.restore();
    EXPECT_TRUE(wasClosed);
    EXPECT_TRUE(lines.contains(QStringLiteral("小于100关闭 鼠标点击位置：50"))) << lines.toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
}
