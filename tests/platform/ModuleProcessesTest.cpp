/*
 * Checks two things about module processes. First, a module's pipe path lies in an owner-only
 * pipes folder under the runtime folder, and a name that is not a plain name gets no path. Second,
 * ending a process tree signals every process in the group that a QProcess leads, and only while
 * that process has not been collected.
 */
#include "platform/DataFolders.h"
#include "platform/ModuleProcesses.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(ModulePipePath, PrivateFolderAndPlainNamesOnly)
{
    const QString path = platform::modulePipePath(QStringLiteral("视频抠图"));
    EXPECT_EQ(path, platform::runtimeFolder() + QStringLiteral("/pipes/视频抠图"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so the folder mode must be
    // exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(S_IRWXU));
    for (const char *bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_TRUE(platform::modulePipePath(QString::fromUtf8(bad)).isEmpty()) << bad;
}

TEST(EndProcessTree, EndsTheGroupWhileOurProcessRunsAndNothingAfterwards)
{
    QProcess shell;
    // This is called before start, so the shell leads a new group; the sleep child joins it, which
    // makes its group id the shell's pid.
    platform::leadOwnProcessGroup(shell);
    // A group of two: the shell and a sleeping child it started.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30 & echo $!; wait")});
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(shell.waitForReadyRead(5000));
    const qint64 child = shell.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(child, 1);
    EXPECT_EQ(::getpgid(static_cast<pid_t>(child)), static_cast<pid_t>(shell.processId()));

    EXPECT_TRUE(platform::endProcessTree(shell));
    ASSERT_TRUE(shell.waitForFinished(5000));
    // The shell is killed by a signal rather than exiting, so Qt reports a crash.
    EXPECT_EQ(shell.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        // The child counts as ended once its /proc entry is gone or its state field, which follows
        // the command name's closing parenthesis, reads Z.
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    }, 3000));
    // The shell has been collected by waitForFinished, so it now returns false.
    EXPECT_FALSE(platform::endProcessTree(shell));  // collected: nothing is signalled any more
}
