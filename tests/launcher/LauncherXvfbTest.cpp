// The built launcher as a real process on a private X server: the splash
// shows the logo centred until the login program ends the launcher by its
// pid, and a missing login program is said in a box that ends the launcher
// with code 0 when closed.
#include "LauncherTestSupport.h"

#include "support/Pictures.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using launchertest::loginRecord;

namespace {

// Grabs the whole primary screen (window 0) as ARGB32, the same format the logo is converted to,
// so pixels compare directly.
QImage screenPicture()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of the logo's opaque pixels that the screen shows unchanged at at.
double opaqueMatch(const QImage &screen, const QImage &logo, const QPoint &at)
{
    // Only fully opaque logo pixels are counted, because partly transparent ones blend with
    // whatever lies beneath the splash.
    int opaque = 0, same = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb want = logo.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            const QRgb got = screen.pixel(at + QPoint(x, y));
            // Each channel may differ by up to 2. For example, a logo pixel (100,50,10) still
            // matches a screen pixel (101,48,12).
            same += qAbs(qRed(got) - qRed(want)) <= 2 && qAbs(qGreen(got) - qGreen(want)) <= 2
                && qAbs(qBlue(got) - qBlue(want)) <= 2;
        }
    // A logo with no opaque pixels scores 0, so it can never pass the 0.99 threshold.
    return opaque ? double(same) / opaque : 0;
}

// Runs xdotool for at most 15 s and returns its trimmed standard output. A search that finds
// nothing therefore gives an empty string.
QString xdotool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    tool.waitForFinished(15000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

class LauncherOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        // The built launcher is copied into the temporary folder so that drivers, made beside it
        // by each test, is where it looks.
        launchertest::copyProgram(QStringLiteral(LAUNCHER_PROGRAM), folder.filePath(QStringLiteral("KoraLauncher")));
    }
    void TearDown() override
    {
        // Kills a launcher left running by a failed test so it does not outlive the test.
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished();
        }
    }

    // Started from another working folder, as a desktop entry or a link may.
    void start(const QString &endsLauncher = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("FAKE_LOGIN_ENDS_LAUNCHER"), endsLauncher);
        launcher.setProcessEnvironment(env);
        // The working folder is deliberately not the launcher's folder, so the launcher must find
        // drivers from its own location.
        launcher.setWorkingDirectory(testenv::root());
        launcher.start(folder.filePath(QStringLiteral("KoraLauncher")), {});
        ASSERT_TRUE(launcher.waitForStarted());
    }

    QString drivers() const { return folder.filePath(QStringLiteral("drivers")); }

    QTemporaryDir folder;
    QProcess launcher;
};

}  // namespace

TEST_F(LauncherOnX, SplashShowsTheLogoUntilTheLoginProgramEndsTheLauncher)
{
    launchertest::putDrivers(folder.path());
    const QString go = folder.filePath(QStringLiteral("end-the-launcher-now"));
    start(go);

    ASSERT_TRUE(testenv::waitUntil([&] { return loginRecord(drivers()).has_value(); }, 30000));
    EXPECT_EQ(loginRecord(drivers())->arguments, QStringList{QString::number(launcher.processId())});
    EXPECT_EQ(loginRecord(drivers())->workingFolder, QDir(drivers()).canonicalPath());

    const QImage logo = QImage(launchertest::logoSource()).convertToFormat(QImage::Format_ARGB32);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division places the logo as centredOn does on a screen of non-negative size. For
    // example, with a 1920-wide screen and a 601-wide logo, x is 659.
    const QPoint at((screen.width() - logo.width()) / 2, (screen.height() - logo.height()) / 2);
    QImage shot;
    EXPECT_TRUE(testenv::waitUntil([&] {
        shot = screenPicture();
        return opaqueMatch(shot, logo, at) > 0.99;
    }, 30000)) << "the logo is not at the centre of the screen";
    testenv::savePicture(shot, QStringLiteral("launcher"), QStringLiteral("splash"));

    testenv::writeFile(go);
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launchertest::killResult(drivers()), QStringLiteral("killed"));
    // The launcher is ended by a signal, which QProcess reports as a crash.
    EXPECT_EQ(launcher.exitStatus(), QProcess::CrashExit);
}

TEST_F(LauncherOnX, AMissingLoginProgramIsSaidInABoxAndClosingItEndsTheLauncher)
{
    launchertest::putDrivers(folder.path(), false, true);
    start();

    QString box;
    ASSERT_TRUE(testenv::waitUntil([&] {
        // Looks only for visible windows of the launcher's own pid whose title is exactly "Error".
        box = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                       QString::number(launcher.processId()), QStringLiteral("--name"), QStringLiteral("^Error$")});
        return !box.isEmpty();
    }, 30000));
    // If several windows match, the first id is used.
    box = box.split(u'\n').first();
    // A predicate that is never true turns waitUntil into a 300 ms pause.
    testenv::waitUntil([] { return false; }, 300);  // let the box paint
    testenv::savePicture(screenPicture(), QStringLiteral("launcher"), QStringLiteral("no-login-box"));

    // The box must have focus before Return reaches it. Return presses its OK button, which ends
    // the launcher normally with code 0.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    // No record means no login program was started.
    EXPECT_FALSE(loginRecord(drivers()));
}
