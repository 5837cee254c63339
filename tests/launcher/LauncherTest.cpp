// The launcher's run in this process: what it starts and where, the boxes for
// a missing "drivers" or login program, the splash and its place, the time
// limit.
#include "LauncherTestSupport.h"

#include "launcher/Launcher.h"
#include "launcher/SplashScreen.h"
#include "platform/Processes.h"
#include "support/Pictures.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using launchertest::loginRecord;
using launchertest::putDrivers;

namespace {

// The exact text the launcher's error box must carry when it cannot enter drivers. It is compared
// whole, so any change of wording in the launcher fails both the missing-folder case and the case
// where drivers is a file.
const QString kNoDrivers = QStringLiteral("Failed to change directory to drivers, application will now exit.");
// The exact text expected when drivers exists but holds no login program. It is compared character
// for character, like kNoDrivers.
const QString kNoLogin = QStringLiteral("在运行目录中找不到KoraLogin.exe，请检查是否被杀毒误报拦截。");

// Returns the first visible SplashScreen among the top-level widgets, or null. A splash that is
// hidden but not yet deleted does not count.
launcher::SplashScreen *shownSplash()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<launcher::SplashScreen *>(w); splash && splash->isVisible())
            return splash;
    return nullptr;
}

// Calls look every few milliseconds while the launcher runs.
class Watcher {
public:
    // The timer only fires while an event loop runs, so look is called only from inside
    // Launcher::run(). The timer stops when the Watcher goes out of scope.
    explicit Watcher(std::function<void()> look)
    {
        QObject::connect(&timer_, &QTimer::timeout, std::move(look));
        timer_.start(10);
    }

private:
    QTimer timer_;
};

// A copy of what the first box showed, taken inside the watcher, because the box is gone once OK
// is clicked. splashShown records whether a splash was still visible at that moment.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool splashShown = true;
};

// Returns the first visible QMessageBox among the top-level widgets, or null.
QMessageBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

}  // namespace

TEST(Launcher, SaysWhatIsMissingAndStartsNothing)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> layout;
        QString text;
    };
    // In the third case the logo is present, so the splash comes up before the box. The test then
    // checks that the splash is gone by the time the box shows.
    const Case cases[] = {
        {"no drivers folder", [](const QString &) {}, kNoDrivers},
        {"drivers is a file", [](const QString &f) { testenv::writeFile(f + QStringLiteral("/drivers")); }, kNoDrivers},
        // The logo is there, so the splash shows first.
        {"no login program", [](const QString &f) { putDrivers(f, false, true); }, kNoLogin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        c.layout(folder.path());
        std::optional<SeenBox> seen;
        Watcher watcher([&] {
            QMessageBox *box = openBox();
            // Only the first box is recorded and clicked; any later box is left to the time limit.
            if (!box || seen)
                return;
            seen = SeenBox{box->windowTitle(), box->text(), box->icon(), shownSplash() != nullptr};
            // Clicking OK lets run() return at once instead of waiting out the 60 s limit.
            box->button(QMessageBox::Ok)->click();
        });
        // run() gives 0 even when it ends through an error box.
        EXPECT_EQ(launcher::Launcher(folder.path(), 60s).run(), 0);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->title, QStringLiteral("Error"));
        EXPECT_EQ(seen->text, c.text);
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
        EXPECT_FALSE(seen->splashShown);
        // No record beside drivers means no login program was started. In the first two cases
        // drivers is not even a folder.
        EXPECT_FALSE(loginRecord(folder.path() + QStringLiteral("/drivers")));
    }
}

// An empty folder brings up the missing-drivers box. Nobody clicks it, so only the 300 ms limit
// can close it, and no box may remain open after run() returns.
TEST(Launcher, TheTimeLimitEndsAnOpenBox)
{
    QTemporaryDir folder;
    bool boxSeen = false;
    Watcher watcher([&] { boxSeen = boxSeen || openBox(); });
    EXPECT_EQ(launcher::Launcher(folder.path(), 300ms).run(), 0);
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(openBox());
}

TEST(Launcher, StartsTheLoginProgramFromDriversWithItsPid)
{
    QTemporaryDir folder;
    putDrivers(folder.path());
    const QString drivers = folder.path() + QStringLiteral("/drivers");
    QRect splashGeometry;
    Qt::WindowFlags flags;
    bool boxSeen = false;
    Watcher watcher([&] {
        boxSeen = boxSeen || openBox();
        // Geometry and flags are taken only the first time a splash is seen; a null rect marks
        // "not yet".
        if (launcher::SplashScreen *splash = shownSplash(); splash && splashGeometry.isNull()) {
            splashGeometry = splash->geometry();
            flags = splash->windowFlags();
            testenv::savePicture(testenv::drawnOver(splash, Qt::darkGray), QStringLiteral("launcher"),
                                 QStringLiteral("splash-offscreen"));
        }
    });
    EXPECT_EQ(launcher::Launcher(folder.path(), 1500ms).run(), 0);
    EXPECT_FALSE(boxSeen);
    EXPECT_FALSE(shownSplash());

    const QImage logo(launchertest::logoSource());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The splash must be exactly the logo's size, placed where centredOn puts it on the primary
    // screen.
    EXPECT_EQ(splashGeometry, QRect(launcher::SplashScreen::centredOn(screen, logo.size()), logo.size()));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));

    // The login program is a separate process and may write its record after run() has returned,
    // so the test waits up to 20 s.
    ASSERT_TRUE(testenv::waitUntil([&] { return loginRecord(drivers).has_value(); }, 20000));
    // The launcher runs inside this test process, so the pid passed to the login program is this
    // process's own pid.
    EXPECT_EQ(loginRecord(drivers)->arguments, QStringList{QString::number(platform::currentProcessId())});
    // The folder is compared in canonical form because the temporary path may pass through links.
    EXPECT_EQ(loginRecord(drivers)->workingFolder, QDir(drivers).canonicalPath());
}

TEST(Launcher, WithoutALogoNoWindowShowsAndTheLoginStillStarts)
{
    QTemporaryDir folder;
    putDrivers(folder.path(), true, false);
    bool anyWindow = false;
    Watcher watcher([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            anyWindow = anyWindow || w->isVisible();
    });
    EXPECT_EQ(launcher::Launcher(folder.path(), 500ms).run(), 0);
    EXPECT_FALSE(anyWindow);
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return loginRecord(folder.path() + QStringLiteral("/drivers")).has_value(); }, 20000));
}

TEST(SplashScreen, SitsCentredWithTheOddPixelRightAndBelow)
{
    struct Case {
        QRect screen;
        QSize logo;
        QPoint expected;
    };
    // Worked cases: 1920−601 = 1319 gives x 659, leaving 660 on the right. (800−1001)/2 = −100.5
    // is expected as −100, so the 101-pixel overflow falls on the right. (600−601)/2 is expected
    // as 0, so the overflow falls below. On the second screen x is the screen's left edge 1920
    // plus (1280−128)/2 = 576.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {430, 460}, {745, 310}},
        {{0, 0, 1920, 1080}, {601, 80}, {659, 500}},
        {{0, 0, 800, 600}, {1001, 601}, {-100, 0}},
        {{1920, 0, 1280, 1024}, {128, 128}, {1920 + 576, 448}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.logo.width() << " on " << c.screen.width());
        EXPECT_EQ(launcher::SplashScreen::centredOn(c.screen, c.logo), c.expected);
    }
}
