#pragma once
// Starting and ending processes. Programs are always started by absolute path
// with an argument list, never through a shell, and only our own programs may
// be ended by id. What a started program inherits is ChildEnvironment's call.
#include "platform/ChildEnvironment.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <utility>

namespace platform {

// The four programs that ship together, by their names on this system.
const QStringList &ownProgramNames();

// "KoraLogin.exe" -> "KoraLogin": the Windows suffix is not part of a name here.
QString nativeProgramName(const QString &name);

struct KillResult {
    bool killed = false;
    QString message;  // why it was refused or failed; empty when killed
};

// Forced end of one process, allowed only for a pid above 1 that is not this
// process, belongs to this user and runs one of ownProgramNames(). Killed
// only once the process has really ended, waited for up to waitLimit.
KillResult killOwnProgram(qint64 pid, std::chrono::milliseconds waitLimit = std::chrono::seconds(5));

struct StartResult {
    bool started = false;
    qint64 pid = 0;
    QString error;
};

// Starts program (an absolute path) detached, in workingFolder when given,
// with the environment of its kind.
StartResult startProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder = {}, ChildKind kind = ChildKind::Outside);

struct RunResult {
    bool started = false;
    bool crashed = false;  // ended by a signal
    int exitCode = 0;      // the exit code, or the signal's number when crashed
    QString error;         // why it could not be started
};

// Starts program (an absolute path) in workingFolder with the environment of
// its kind plus extraEnvironment and waits, without a time-out, until it has
// ended. The child shares our standard streams, never a pipe: should this
// process be ended while it waits, a pipe would break under the child (SIGPIPE).
RunResult runProgramAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder,
                            const EnvironmentPairs &extraEnvironment = {}, ChildKind kind = ChildKind::Outside);

qint64 currentProcessId();

// Absolute path of the running program's executable and its folder.
QString currentProgramPath();
QString currentProgramFolder();

}  // namespace platform
