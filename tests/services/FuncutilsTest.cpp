/*
 * Tests toolFuncutils helpers. They pick the volume with most free space through a swappable
 * volume provider, climb parent directories, build module install paths from stored settings, and
 * end processes by pid. LargestDrive installs a FakeVolumes provider and clears the cached
 * KoraGlobals.drivesList around each test, because get_largest_drive fills that list once and
 * reuses it. InstallPath writes to and clears the RegModulespath store. KillPid starts real
 * processes and reads /proc, so it needs Linux and /bin/sleep.
 */
#include "module/common/globals/koraglobals.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Funcutils.h"
#include "platform/FakeVolumes.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class LargestDrive : public testing::Test {
protected:
    void SetUp() override
    {
        // The drive list is cached globally; clearing it makes get_largest_drive ask the fake
        // provider instead of reusing another test's list.
        KoraGlobals.drivesList.clear();
        platform::setVolumeProvider(&fake);
    }
    void TearDown() override
    {
        // The provider is global too; resetting it to nullptr keeps the fake, destroyed with the
        // fixture, from being called later.
        platform::setVolumeProvider(nullptr);
        KoraGlobals.drivesList.clear();
    }
    // fake.list gives the mounted roots, fake.free the free bytes per root (nullopt for
    // unmeasurable), and fake.measured counts queries.
    platformtest::FakeVolumes fake;
    const QString system = platform::systemDriveRoot();
};

}  // namespace

TEST_F(LargestDrive, PicksTheRootWithMostFreeBytes)
{
    struct Case {
        const char *what;
        QStringList roots;
        QList<std::optional<qint64>> free;
        std::optional<int> expected;  // index into roots
    };
    const QString sys = system;
    const QString d = QStringLiteral("/media/d");
    const QString e = QStringLiteral("/media/e");
    // In "other more free", free bytes 100, 300 and 200 give index 1, /media/d; a tie keeps the
    // earlier root, unmeasurable roots are skipped, and a lone volume with 0 free bytes is not
    // answered.
    const Case cases[] = {
        {"system more free", {sys, d}, {500, 100}, 0},
        {"tie keeps the earlier", {sys, d}, {100, 100}, 0},
        {"other more free", {sys, d, e}, {100, 300, 200}, 1},
        {"only other volume", {d}, {1}, 0},
        {"only other volume, full", {d}, {0}, std::nullopt},
        {"unmeasurable skipped", {sys, d, e}, {std::nullopt, std::nullopt, 5}, 2},
        {"nothing measurable", {sys, d}, {std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const Case &c : cases) {
        // Cleared per case, or the list from the first case would be reused, as the next test
        // shows.
        KoraGlobals.drivesList.clear();
        fake.list = c.roots;
        fake.free.clear();
        for (int i = 0; i < c.roots.size(); ++i)
            fake.free[c.roots[i]] = c.free[i];
        const std::optional<QString> answer = toolFuncutils::get_largest_drive();
        if (c.expected)
            EXPECT_EQ(answer, c.roots[*c.expected]) << c.what;
        else
            EXPECT_FALSE(answer.has_value()) << c.what;
        // Whatever is chosen, the cache holds every root in provider order, measurable or not.
        EXPECT_EQ(KoraGlobals.drivesList, c.roots) << c.what;
    }
}

TEST_F(LargestDrive, OnlySystemVolumeIsAnsweredUnmeasuredAndTheListIsKept)
{
    fake.list = {system};
    // With the system root as the only volume, the answer comes without any free-space query, so
    // measured stays 0.
    EXPECT_EQ(funcutils.get_largest_drive(), system);
    EXPECT_EQ(fake.measured, 0);

    // A volume mounted after the first call is never considered.
    fake.list = {system, QStringLiteral("/media/usb")};
    fake.free[QStringLiteral("/media/usb")] = 1000;
    // The list cached by the first call still holds only the system root, so /media/usb with 1000
    // free bytes is never looked at.
    EXPECT_EQ(funcutils.get_largest_drive(), system);
    EXPECT_EQ(KoraGlobals.drivesList, QStringList{system});
}

TEST(ParentDirectory, ClimbsLevelsAndKeepsRoots)
{
    struct Case {
        const char *path;
        int level;
        const char *expected;
    };
    // Each level removes one trailing component, and a trailing separator counts as one, so
    // "C:\a\b\" at level 1 gives "C:\a\b" and "/a//b//" gives "/a//b" with the inner doubled slash
    // kept. Levels of 0 or less return the path unchanged, "C:\" and "/" stay as they are at any
    // level, and a bare file name gives an empty string.
    const Case cases[] = {
        {"C:\\a\\b\\c.txt", 2, "C:\\a"},
        {"C:\\a\\b\\", 1, "C:\\a\\b"},
        {"C:\\", 3, "C:\\"},
        {"c.txt", 1, ""},
        {"/a/b/c", 0, "/a/b/c"},
        {"/a/b/c", -1, "/a/b/c"},
        {"/a/b/c", 1, "/a/b"},
        {"/a//b//", 1, "/a//b"},
        {"/a", 1, "/"},
        {"/", 2, "/"},
        {"//server/share/x", 1, "//server/share"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolFuncutils::get_parent_directory(QString::fromUtf8(c.path), c.level), QString::fromUtf8(c.expected))
            << c.path << " level " << c.level;
}

TEST(InstallPath, FromTheStoredBaseFolder)
{
    // Cleared first so values stored by other tests don't change the answers.
    RegModulespath.clearSettings();
    RegModulespath.setValue(QStringLiteral("abc"), QStringLiteral("/data/KoraAImodules"));
    RegModulespath.setValue(QStringLiteral("rooted"), QStringLiteral("/"));
    RegModulespath.setValue(QStringLiteral("blank"), QString());
    RegModulespath.setValue(QStringLiteral(".."), QStringLiteral("/data/KoraAImodules"));

    // The path is the base folder plus "/modules/" plus the name; a base of "/" gives
    // "/modules/rooted" with no doubled slash.
    EXPECT_EQ(funcutils.get_install_path(QStringLiteral("abc")), QStringLiteral("/data/KoraAImodules/modules/abc"));
    EXPECT_EQ(funcutils.get_install_path(QStringLiteral("rooted")), QStringLiteral("/modules/rooted"));
    // A stored empty base gives an empty but present value, unlike a name with no stored entry,
    // which gives nullopt.
    EXPECT_EQ(funcutils.get_install_path(QStringLiteral("blank")), QString());
    EXPECT_TRUE(funcutils.get_install_path(QStringLiteral("blank")).has_value());
    EXPECT_FALSE(funcutils.get_install_path(QStringLiteral("unknown")).has_value());
    EXPECT_FALSE(funcutils.get_install_path(QString()).has_value());
    // A name that is not one plain folder name builds no path, even when stored.
    for (const char *unsafe : {"..", ".", "a/b", "a\\b", "c:x", "bad\nname"})
        EXPECT_FALSE(funcutils.get_install_path(QString::fromUtf8(unsafe)).has_value()) << unsafe;
    // Cleared again so these entries don't leak into later tests; failing EXPECTs above don't skip
    // it.
    RegModulespath.clearSettings();
}

TEST(KillPid, EndsOurProgramsOnlyAndSaysSo)
{
    QTemporaryDir dir;
    // A copy of sleep under the name KoraMain counts as one of our programs, while /bin/sleep
    // itself does not.
    const QString ours = dir.filePath(QStringLiteral("KoraMain"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ours));
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess own;
    own.start(ours, {QStringLiteral("60")});
    ASSERT_TRUE(own.waitForStarted());
    QProcess foreign;
    foreign.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(foreign.waitForStarted());

    const qint64 ownPid = own.processId();
    // Stdout is captured across the three calls so their messages can be checked afterwards.
    testing::internal::CaptureStdout();
    const bool killedOwn = funcutils.on_kill_pid(own.processId());
    // Reported only once it has ended: no longer running, at most a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(ownPid));
    const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    const qsizetype close = state.lastIndexOf(')');
    const char ownState = close > 0 && close + 2 < state.size() ? state[close + 2] : 'X';
    const bool killedForeign = funcutils.on_kill_pid(foreign.processId());
    const bool zero = funcutils.on_kill_pid(0);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(killedOwn);
    // QProcess has not reaped the child yet, so 'Z' is expected, while 'X' covers a process
    // already gone.
    EXPECT_TRUE(ownState == 'Z' || ownState == 'X') << ownState;
    EXPECT_TRUE(own.waitForFinished(10000));
    EXPECT_FALSE(killedForeign);
    EXPECT_FALSE(zero);
    EXPECT_EQ(foreign.state(), QProcess::Running);
    // The success message names the own pid; the failure message is matched without a pid, and no
    // message may mention PID 0, since 0 is refused silently.
    EXPECT_NE(out.find("成功关闭进程 PID " + std::to_string(ownPid)), std::string::npos) << out;
    EXPECT_NE(out.find("关闭进程失败 PID "), std::string::npos) << out;
    EXPECT_EQ(out.find("PID 0"), std::string::npos) << "0 does nothing";
    // The foreign sleep is still running and is ended here so it doesn't outlive the test.
    foreign.kill();
    foreign.waitForFinished();
}
