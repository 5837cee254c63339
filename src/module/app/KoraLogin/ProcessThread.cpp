/*
 * Runs the main program on the worker thread and blocks there until it exits, then reports once
 * through start_finished. The destructor waits for a run in progress.
 */
#include "module/app/KoraLogin/ProcessThread.h"

#include "kit/core/SessionToken.h"
#include "platform/Processes.h"

ProcessThread::~ProcessThread()
{
    wait();
}

void ProcessThread::set_params(const QString &path, qint64 launcherpid, const QString &token)
{
    exepath_ = path;
    usertoken_ = token;
    LauncherPid_ = launcherpid;
}

void ProcessThread::run()
{
    // The launcher's id and this program's own id are the first two arguments. The token goes in
    // the session-token variable, empty when unset.
    const qint64 own = platform::currentProcessId();
    // The third position only marks a complete command line for the main program.
    const QStringList arguments = {QString::number(LauncherPid_), QString::number(own), QStringLiteral("-")};
    const platform::RunResult result = platform::runProgramAndWait(
        exepath_, arguments, platform::currentProgramFolder(),
        {{QString::fromLatin1(kora::kSessionTokenVariable), usertoken_.value_or(QString())}},
        platform::ChildKind::OwnProgram);
    if (!result.started) {
        emit start_finished(false, result.error);
        return;
    }
    // A crash negates the code: a crash by signal 11 is reported as "-11".
    emit start_finished(true, QString::number(result.crashed ? -result.exitCode : result.exitCode));
}

#include "moc_ProcessThread.cpp"
