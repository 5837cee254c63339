/*
 * Finds the 7zz program and runs it once as a child process, giving it the password on standard
 * input and collecting its standard output and error until it ends or is cancelled. toolPath picks
 * the program, either from the KORA_7ZZ setting or from PATH. run checks the shared cancelled_
 * flag before starting and again after every poll interval while the child runs, so a cancel from
 * another thread takes effect within about kPollMs. The outcome tells apart a tool that never
 * started, a cancelled run, an abnormal end and a normal exit with its code.
 */
#include "kit/archive/ToolRun.h"

#include "kit/core/AppConfig.h"
#include "platform/ChildEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace archive {
namespace {

// How long each waitForFinished call blocks before output is collected and the cancel flag is
// checked again; a cancel waits at most about this long.
constexpr int kPollMs = 50;

}  // namespace

QString ToolRun::toolPath(QString *why)
{
    // A setting that is present but unusable is an error, not a fall back to PATH, so an explicit
    // choice is never quietly replaced by another program.
    const QString configured = kora::AppConfig::value(kora::Setting::SevenZipProgram);
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        if (QDir::isAbsolutePath(configured) && info.isFile() && info.isExecutable())
            return configured;
        if (why)
            *why = QStringLiteral("KORA_7ZZ is not an absolute path to a program");
        return {};
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    if (found.isEmpty() && why)
        *why = QStringLiteral("7zz not found");
    return found;
}

ToolOutcome ToolRun::run(const QStringList &arguments, const QString &password)
{
    ToolOutcome outcome;
    // Once cancel has been called, every later run returns here without starting anything, with
    // started false and cancelled true.
    if (cancelled_.load()) {
        outcome.cancelled = true;
        outcome.errorText = QStringLiteral("cancelled");
        return outcome;
    }
    const QString program = toolPath(&outcome.errorText);
    if (program.isEmpty())
        return outcome;

    QProcess process;
    // LC_ALL=C.UTF-8 gives 7zz one fixed UTF-8 locale for its listing and messages, whatever the
    // user's locale is.
    process.setProcessEnvironment(platform::childEnvironment(
        platform::ChildKind::Outside, {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}}));
    // Its own session: no terminal to ask for the password on.
    process.setChildProcessModifier([] { ::setsid(); });
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadWrite);
    // With -1 the wait has no time limit; a start failure reports Qt's error text and leaves
    // started false and exitCode -1.
    if (!process.waitForStarted(-1)) {
        outcome.errorText = process.errorString();
        return outcome;
    }
    outcome.started = true;
    // The password travels as UTF-8 followed by a newline; the local copy is then overwritten with
    // zero bytes.
    QByteArray answer = password.toUtf8();
    answer.append('\n');
    process.write(answer);
    answer.fill('\0');
    // Closing standard input means any further prompt from 7zz sees end of input instead of
    // blocking.
    process.closeWriteChannel();

    QByteArray errors;
    while (!process.waitForFinished(kPollMs)) {
        outcome.out += process.readAllStandardOutput();
        errors += process.readAllStandardError();
        // waitForFinished also returns false when no process is running, so without this check the
        // loop could keep spinning after the child is gone.
        if (process.state() == QProcess::NotRunning)
            break;
        if (cancelled_.load()) {
            // The child is killed and then waited for without a limit, so it has ended before the
            // outcome is returned.
            process.kill();
            process.waitForFinished(-1);
            outcome.cancelled = true;
            break;
        }
    }
    // Collects whatever arrived after the last poll or during the kill.
    outcome.out += process.readAllStandardOutput();
    errors += process.readAllStandardError();
    outcome.errorText = QString::fromUtf8(errors).trimmed();
    // On a cancel, the tool's own error text is replaced by "cancelled" and exitCode stays -1.
    if (outcome.cancelled) {
        outcome.errorText = QStringLiteral("cancelled");
        return outcome;
    }
    // A crash or kill also leaves exitCode at -1, so a real exit code appears only after a normal
    // exit.
    if (process.exitStatus() != QProcess::NormalExit) {
        outcome.errorText = QStringLiteral("7zz ended abnormally");
        return outcome;
    }
    outcome.exitCode = process.exitCode();
    return outcome;
}

}  // namespace archive
