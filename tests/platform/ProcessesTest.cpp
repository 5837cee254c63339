/*
 * Checks the process helpers. killOwnProgram kills only running copies of our own program names
 * that belong to our user, and it refuses impossible pids with a message. startProgram and
 * runProgramAndWait take only full paths, pass each argument as one, and run in the working folder
 * given. runProgramAndWait reports exit codes, crashes and failed starts. Children get our KORA_
 * settings according to their ChildKind. The tests build their child programs from /bin/sleep
 * copies and small shell scripts in temporary folders.
 */
#include "platform/Processes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

// A long sleep started under the given program path.
std::unique_ptr<QProcess> sleeper(const QString &program)
{
    // The argument keeps sleep running for 60 seconds. A failed start yields null, so the caller
    // can assert on all three processes at once.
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
    // This copy of sleep carries one of our own program names, so killOwnProgram should accept it.
    const QString ours = dir.filePath(QStringLiteral("KoraMain"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ours));
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The lookalike adds a suffix to the same name, which checks that only an exact name matches.
    const QString lookalike = dir.filePath(QStringLiteral("KoraMain.bak"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), lookalike));
    QFile::setPermissions(lookalike, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    auto own = sleeper(ours);
    auto other = sleeper(QStringLiteral("/bin/sleep"));
    auto similar = sleeper(lookalike);
    ASSERT_TRUE(own && other && similar);

    // Both /bin/sleep and the lookalike must be refused with a message and still be running 200 ms
    // later.
    for (QProcess *survivor : {other.get(), similar.get()}) {
        const platform::KillResult refused = platform::killOwnProgram(survivor->processId());
        EXPECT_FALSE(refused.killed);
        EXPECT_FALSE(refused.message.isEmpty());
        // waitForFinished returning false within 200 ms means the process is still alive.
        EXPECT_FALSE(survivor->waitForFinished(200)) << "a program of another name survives";
    }

    const platform::KillResult killed = platform::killOwnProgram(own->processId());
    EXPECT_TRUE(killed.killed) << killed.message.toStdString();
    EXPECT_TRUE(own->waitForFinished(10000));
    // The process is ended by a signal, so Qt reports a crash rather than an exit code.
    EXPECT_EQ(own->exitStatus(), QProcess::CrashExit);

    // The survivors are ended here so that no sleeper outlives the test.
    other->kill();
    similar->kill();
    other->waitForFinished();
    similar->waitForFinished();
}

TEST(Processes, ImpossibleTargetsAreRefused)
{
    // For kill(2), 0 means our own group and -1 means every process we may signal, and 1 is init.
    // The list also holds our own pid and a pid far beyond any running one. Each must be refused
    // with a message.
    const qint64 refusedPids[] = {0, 1, -1, platform::currentProcessId(), 0x7ffffff0};
    for (qint64 pid : refusedPids) {
        const platform::KillResult result = platform::killOwnProgram(pid);
        EXPECT_FALSE(result.killed) << pid;
        EXPECT_FALSE(result.message.isEmpty()) << pid;
    }
}

TEST(Processes, NamesAndStarting)
{
    // A trailing .exe is removed whatever its case, and a name without it is kept as it is.
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("KoraLogin.exe")), QStringLiteral("KoraLogin"));
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("KoraMain.EXE")), QStringLiteral("KoraMain"));
    EXPECT_EQ(platform::nativeProgramName(QStringLiteral("Sweeper")), QStringLiteral("Sweeper"));
    EXPECT_EQ(platform::ownProgramNames().size(), 4);
    // The running program is this test binary.
    EXPECT_EQ(QFileInfo(platform::currentProgramPath()).fileName(), QStringLiteral("platform_tests"));

    // Even though /bin/sleep exists, a bare name fails because the PATH is not searched.
    EXPECT_FALSE(platform::startProgram(QStringLiteral("sleep"), {}).started) << "a bare name is not searched";
    EXPECT_FALSE(platform::startProgram(QStringLiteral("/no/such/program"), {}).started);

    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("made by child"));
    // touch gets a relative name containing a space. The file appears in dir only if the working
    // folder is applied and the name arrives as one argument.
    const platform::StartResult started =
        platform::startProgram(QStringLiteral("/usr/bin/touch"), {QStringLiteral("made by child")}, dir.path());
    ASSERT_TRUE(started.started) << started.error.toStdString();
    EXPECT_GT(started.pid, 1);
    // The start does not wait for the child, so the loop polls for up to 100 × 20 ms = 2 s.
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker)) << "argument passed as one, in the working folder given";
}

TEST(Processes, OurProgramRunByAnotherUserIsRefused)
{
    // The test skips unless it runs as root with setpriv available.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to start a process as another user";
    // Group and others get read and execute on the folder, so uid 65534 can reach the copy inside
    // it.
    QTemporaryDir dir(QStringLiteral("/tmp/kora-proc-XXXXXX"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    const QString ours = dir.filePath(QStringLiteral("KoraMain"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ours));
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    QProcess foreign;
    // setpriv switches the real and effective uid and gid to 65534, drops the supplementary
    // groups, then runs our copy.
    foreign.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                              QStringLiteral("--clear-groups"), ours, QStringLiteral("60")});
    ASSERT_TRUE(foreign.waitForStarted());
    // setpriv replaces itself with the program; wait until it has.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(foreign.processId());
    // The loop polls up to 200 × 10 ms = 2 s until /proc/pid/exe points at our copy.
    for (int i = 0; i < 200 && QFile::symLinkTarget(exe) != ours; ++i)
        QThread::msleep(10);
    ASSERT_EQ(QFile::symLinkTarget(exe), ours);

    const platform::KillResult result = platform::killOwnProgram(foreign.processId());
    EXPECT_FALSE(result.killed);
    // The name matches, yet the process is refused because another user owns it, and it keeps
    // running.
    EXPECT_TRUE(result.message.contains(QStringLiteral("another user"))) << result.message.toStdString();
    EXPECT_FALSE(foreign.waitForFinished(200));
    // Running as root lets the test end the foreign process itself.
    foreign.kill();
    foreign.waitForFinished();
}

// A waited-for start: the exit code, a crash by its signal, and the reasons a
// start fails; the child runs in the folder given, with the extra variables,
// on our own standard output rather than a pipe.
TEST(Processes, RunAndWait)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("child"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With "crash" the script sends SIGSEGV to itself and never reaches exit 7. With "report"
        // it writes its working folder, the extra variable, its second argument and the target of
        // its fd 1 to ./report, then exits 7. Any other argument just exits 7.
        file.write("#!/bin/sh\n"
                   "case \"$1\" in\n"
                   "  crash) kill -SEGV $$ ;;\n"
                   "  report) out=$(readlink /proc/$$/fd/1)\n"
                   "          { pwd; echo \"$KORA_RUN_VALUE\"; echo \"$2\"; echo \"$out\"; } > report ;;\n"
                   "esac\n"
                   "exit 7\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The file is empty and has no execute bit, so starting it must fail.
    const QString plain = dir.filePath(QStringLiteral("not-a-program"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        bool started;
        bool crashed;
        // For a crash, exitCode holds the signal number, as the crash case expects SIGSEGV.
        int exitCode;
    } cases[] = {
        {"exit code", script, {}, true, false, 7},
        {"crash", script, {QStringLiteral("crash")}, true, true, SIGSEGV},
        {"missing", dir.filePath(QStringLiteral("missing")), {}, false, false, 0},
        {"not executable", plain, {}, false, false, 0},
        {"bare name", QStringLiteral("sh"), {}, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::RunResult run = platform::runProgramAndWait(c.program, c.arguments, dir.path());
        EXPECT_EQ(run.started, c.started);
        // The error text is empty exactly when the start succeeded.
        EXPECT_EQ(run.error.isEmpty(), c.started) << run.error.toStdString();
        // crashed and exitCode are checked only for runs that started.
        if (c.started) {
            EXPECT_EQ(run.crashed, c.crashed);
            EXPECT_EQ(run.exitCode, c.exitCode);
        }
    }

    const platform::RunResult run = platform::runProgramAndWait(
        script, {QStringLiteral("report"), QStringLiteral("one argument")}, dir.path(),
        {{QStringLiteral("KORA_RUN_VALUE"), QStringLiteral("given")}});
    ASSERT_TRUE(run.started) << run.error.toStdString();
    EXPECT_EQ(run.exitCode, 7);
    QFile report(dir.filePath(QStringLiteral("report")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The trailing newline leaves an empty fifth item after the split, so at least 4 lines are
    // required.
    const QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0].toStdString(), dir.path().toStdString());
    EXPECT_EQ(lines[1].toStdString(), "given");
    EXPECT_EQ(lines[2].toStdString(), "one argument");
    // readlink writes no terminating null, so the zeroed buffer read with size minus 1 always ends
    // in one.
    char ours[256] = {};
    ASSERT_GT(::readlink("/proc/self/fd/1", ours, sizeof ours - 1), 0);
    // The child's fd 1 resolving to the same target as ours shows that it writes to our standard
    // output and not to a pipe.
    EXPECT_EQ(lines[3].toStdString(), std::string(ours)) << "our own standard output";
    // The extra pair reaches only the child; our own environment stays unchanged.
    EXPECT_FALSE(qEnvironmentVariableIsSet("KORA_RUN_VALUE")) << "only the child's environment";
}

// What a started program inherits of our settings (KORA_*), by its kind: our
// own programs keep them but the session token, which only a value given for
// the child carries; a module keeps the text key alone; any other program,
// and any program started without a kind, gets none.
TEST(Processes, ChildrenInheritOurSettingsByKind)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("child"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes the sorted names of its KORA_ variables to a .part file, then renames
        // it, so a reader never sees a half-written list.
        file.write("#!/bin/sh\n"
                   "env | sed -n 's/^\\(KORA_[A-Za-z0-9_]*\\)=.*/\\1/p' | sort > \"$1.part\"\n"
                   "mv \"$1.part\" \"$1\"\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QList<std::pair<const char *, const char *>> ours = {
        {"KORA_AES_KEY", "0123456789abcdef"}, {"KORA_SIGN_PREFIX", "p"},      {"KORA_DEV_TOKEN", "dev"},
        {"KORA_API_BASE_URL", "https://api.example/api/"},                  {"KORA_SESSION_TOKEN", "session"},
    };
    // Earlier values, or their absence, are saved so the loop at the end can put our environment
    // back.
    QList<std::optional<QByteArray>> before;
    for (const auto &[name, value] : ours) {
        before.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    // seen polls for up to 250 × 20 ms = 5 s. A missing record returns a marker entry, so
    // comparisons fail visibly instead of matching an empty list.
    const auto seen = [&](const QString &record) {
        for (int i = 0; i < 250 && !QFileInfo::exists(record); ++i)
            QThread::msleep(20);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList{QStringLiteral("<no record>")};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    };
    const auto hasAll = [](const QStringList &names, const QStringList &wanted) {
        for (const QString &name : wanted)
            if (!names.contains(name))
                return false;
        return true;
    };

    // startProgram given no kind must pass on no KORA_ name at all.
    const QStringList outside = seen([&] {
        const QString record = dir.filePath(QStringLiteral("detached"));
        EXPECT_TRUE(platform::startProgram(script, {record}, dir.path()).started);
        return record;
    }());
    EXPECT_EQ(outside, QStringList()) << outside.join(u' ').toStdString();

    const struct {
        const char *name;
        platform::ChildKind kind;
        platform::EnvironmentPairs extra;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"outside", platform::ChildKind::Outside, {}, {},
         {QStringLiteral("KORA_AES_KEY"), QStringLiteral("KORA_SIGN_PREFIX")}},
        {"module", platform::ChildKind::Module, {}, {QStringLiteral("KORA_AES_KEY")},
         {QStringLiteral("KORA_SIGN_PREFIX"), QStringLiteral("KORA_DEV_TOKEN"), QStringLiteral("KORA_API_BASE_URL")}},
        {"own program", platform::ChildKind::OwnProgram, {},
         {QStringLiteral("KORA_AES_KEY"), QStringLiteral("KORA_SIGN_PREFIX"), QStringLiteral("KORA_API_BASE_URL")},
         {QStringLiteral("KORA_SESSION_TOKEN")}},
        {"own program with the token", platform::ChildKind::OwnProgram,
         {{QStringLiteral("KORA_SESSION_TOKEN"), QStringLiteral("given")}}, {QStringLiteral("KORA_SESSION_TOKEN")}, {}},
    };
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString record = dir.filePath(QStringLiteral("run-%1").arg(++run));
        // Each run waits for the script and writes its record to a file of its own, numbered from
        // 1.
        const platform::RunResult result = platform::runProgramAndWait(script, {record}, dir.path(), c.extra, c.kind);
        ASSERT_TRUE(result.started) << result.error.toStdString();
        const QStringList names = seen(record);
        EXPECT_TRUE(hasAll(names, c.present)) << names.join(u' ').toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
        // A module must get the key variable alone, which also drops any other KORA_ name our
        // environment happens to hold.
        if (c.kind == platform::ChildKind::Module) {
            EXPECT_EQ(names, QStringList{QStringLiteral("KORA_AES_KEY")});
        }
        if (c.kind == platform::ChildKind::Outside) {
            EXPECT_TRUE(names.isEmpty()) << names.join(u' ').toStdString();
        }
    }
    // Restoring in the same order as the saved list puts each variable back or removes it.
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (before[i])
            qputenv(ours[i].first, *before[i]);
        else
            qunsetenv(ours[i].first);
    }
}
