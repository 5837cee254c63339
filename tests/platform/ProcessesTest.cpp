#include "platform/Processes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A long sleep started under the given program path.
std::unique_ptr<QProcess> sleeper(const QString &program)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, {QStringLiteral("60")});
    if (!process->waitForStarted())
        return nullptr;
    return process;
}

}  // namespace

TEST(Processes, OnlyOurOwnProgramsCanBeKilled)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("KoraMain"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ours));
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lookalike = dir.filePath(QStringLiteral("KoraMain.bak"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), lookalike));
    QFile::setPermissions(lookalike, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    auto own = sleeper(ours);
    auto other = sleeper(QStringLiteral("/bin/sleep"));
    auto similar = sleeper(lookalike);
    ASSERT_TRUE(own && other && similar);

    for (QProcess *survivor : {other.get(), similar.get()}) {
        const platform::KillResult refused = platform::killOwnProgram(survivor->processId());
        EXPECT_FALSE(refused.killed);
        EXPECT_FALSE(refused.message.isEmpty());
        EXPECT_FALSE(survivor->waitForFinished(200)) << "a program of another name survives";
    }

    const platform::KillResult killed = platform::killOwnProgram(own->processId());
    EXPECT_TRUE(killed.killed) << killed.message.toStdString();
    EXPECT_TRUE(own->waitForFinished(10000));
    EXPECT_EQ(own->exitStatus(), QProcess::CrashExit);

    other->kill();
    similar->kill();
    other->waitForFinished();
    similar->waitForFinished();
}

TEST(Processes, ImpossibleTargetsAreRefused)
{
    const qint64 refusedPids[] = {0, 1, -1, platform::currentProcessId(), 0x7ffffff0};
    for (qint64 pid : refusedPids) {
        const platform::KillResult result = platform::killOwnProgram(pid);
        EXPECT_FALSE(result.killed) << pid;
        EXPECT_FALSE(result.message.isEmpty()) << pid;
    }
}

TEST(Processes, NamesAndStarting)
{
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("KoraLogin.exe")), QStringLiteral("KoraLogin"));
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("KoraMain.EXE")), QStringLiteral("KoraMain"));
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("Sweeper")), QStringLiteral("Sweeper"));
    EXPECT_EQ(platform::ownProgramNames().size(), 4);
    EXPECT_EQ(QFileInfo(platform::currentProgramPath()).fileName(), QStringLiteral("platform_tests"));

    EXPECT_FALSE(platform::startProgram(QStringLiteral("sleep"), {}).started) << "a bare name is not searched";
    EXPECT_FALSE(platform::startProgram(QStringLiteral("/no/such/program"), {}).started);

    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("made by child"));
    const platform::StartResult started =
        platform::startProgram(QStringLiteral("/usr/bin/touch"), {QStringLiteral("made by child")}, dir.path());
    ASSERT_TRUE(started.started) << started.error.toStdString();
    EXPECT_GT(started.pid, 1);
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker)) << "argument passed as one, in the working folder given";
}

TEST(Processes, OurProgramRunByAnotherUserIsRefused)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to start a process as another user";
    QTemporaryDir dir(QStringLiteral("/tmp/kora-proc-XXXXXX"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    const QString ours = dir.filePath(QStringLiteral("KoraMain"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ours));
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    QProcess foreign;
    foreign.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                              QStringLiteral("--clear-groups"), ours, QStringLiteral("60")});
    ASSERT_TRUE(foreign.waitForStarted());
    // setpriv replaces itself with the program; wait until it has.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(foreign.processId());
    for (int i = 0; i < 200 && QFile::symLinkTarget(exe) != ours; ++i)
        QThread::msleep(10);
    ASSERT_EQ(QFile::symLinkTarget(exe), ours);

    const platform::KillResult result = platform::killOwnProgram(foreign.processId());
    EXPECT_FALSE(result.killed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("another user"))) << result.message.toStdString();
    EXPECT_FALSE(foreign.waitForFinished(200));
    foreign.kill();
    foreign.waitForFinished();
}
