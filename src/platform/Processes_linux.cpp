/*
 * Starts programs and ends our own ones, reading process facts from /proc. killOwnProgram pins the
 * target with a pidfd first, then checks that it runs, belongs to this user and runs one of the
 * listed programs, signals through the pidfd and waits for the pidfd to turn readable.
 * startProgram starts detached with its standard input on the null device; runProgramAndWait
 * blocks until the child ends. executableOf serves both the name check and the path of the running
 * program.
 */
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

QString executableOf(qint64 pid)
{
    // The /proc link can't be read for a process of another user or one that is gone; the result
    // is then empty.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    static const QString deleted = QStringLiteral(" (deleted)");
    // The kernel appends " (deleted)" when the executable file was removed or replaced; chopping
    // it keeps the name comparable.
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

}  // namespace

const QStringList &ownProgramNames()
{
    // Built once on first call and shared by every caller.
    static const QStringList names = {QStringLiteral("KoraLauncher"), QStringLiteral("KoraLogin"),
                                      QStringLiteral("KoraMain"), QStringLiteral("Sweeper")};
    return names;
}

QString nativeProgramName(const QString &name)
{
    // Case-insensitive: "Tool.EXE" becomes "Tool"; other names pass unchanged.
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

KillResult killOwnProgram(qint64 pid, std::chrono::milliseconds waitLimit)
{
    if (pid <= 1)
        return {false, QStringLiteral("pid %1 is not a process we may end").arg(pid)};
    if (pid == currentProcessId())
        return {false, QStringLiteral("pid %1 is this process").arg(pid)};

    // The handle pins the process: should it end and its pid be reused while
    // we look at it, the signal below goes nowhere instead of to the newcomer.
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    // pidfd_open fails when no process has that pid, so nothing is signalled.
    if (handle < 0)
        return {false, QStringLiteral("no process with pid %1").arg(pid)};
    // Closes the pidfd on every return below.
    const struct HandleCloser {
        int fd;
        ~HandleCloser() { ::close(fd); }
    } closer{handle};

    struct stat st {};
    const QByteArray procDir = QStringLiteral("/proc/%1").arg(pid).toLocal8Bit();
    if (::stat(procDir.constData(), &st) != 0)
        return {false, QStringLiteral("no process with pid %1").arg(pid)};
    // The owner of the /proc entry is compared with our real user id.
    if (st.st_uid != ::getuid())
        return {false, QStringLiteral("pid %1 belongs to another user").arg(pid)};

    const QString exe = executableOf(pid);
    if (exe.isEmpty() || !ownProgramNames().contains(QFileInfo(exe).fileName()))
        return {false, QStringLiteral("pid %1 is not one of our programs").arg(pid)};

    // Sent through the pidfd, the signal reaches only the process pinned above.
    if (::syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0) != 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    // The signal is only sent; the process is gone once its handle turns readable.
    pollfd ended{handle, POLLIN, 0};
    int ready = 0;
    // An interrupted poll is retried with the full limit again, so the total wait can exceed
    // waitLimit.
    do {
        ready = ::poll(&ended, 1, int(waitLimit.count()));
    } while (ready < 0 && errno == EINTR);
    // Zero means the limit passed and a negative value a poll error; either way the end is not
    // confirmed.
    if (ready <= 0)
        return {false, QStringLiteral("pid %1 did not end within %2 ms").arg(pid).arg(waitLimit.count())};
    return {true, {}};
}

StartResult startProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder, ChildKind kind)
{
    StartResult result;
    if (!QDir::isAbsolutePath(program)) {
        result.error = QStringLiteral("not an absolute program path: %1").arg(program);
        return result;
    }
    if (!QFileInfo(program).isExecutable()) {
        result.error = QStringLiteral("no program at %1").arg(program);
        return result;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // A detached child gets no input from our terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(childEnvironment(kind));
    qint64 pid = 0;
    // startDetached fills pid with the new process's id.
    if (!process.startDetached(&pid)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

RunResult runProgramAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                            const EnvironmentPairs &extraEnvironment, ChildKind kind)
{
    RunResult result;
    if (!QDir::isAbsolutePath(program)) {
        result.error = QStringLiteral("not an absolute program path: %1").arg(program);
        return result;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessEnvironment(childEnvironment(kind, extraEnvironment));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    // -1 means no time limit, matching the wait below.
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

qint64 currentProcessId()
{
    return static_cast<qint64>(::getpid());
}

QString currentProgramPath()
{
    return executableOf(currentProcessId());
}

QString currentProgramFolder()
{
    return QFileInfo(currentProgramPath()).absolutePath();
}

}  // namespace platform
