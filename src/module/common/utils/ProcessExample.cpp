/*
 * Runs one module's program as a child QProcess and ties that run to the shared running lists.
 * start_process builds the start argument and launches the program. Its standard output is
 * searched for markers that open the pipe client, ask for a restart or show an exit message, and
 * its error output for download and shard-loading progress. A stop either sends "EXIT" through the
 * pipe and forces an end after killDelayMs, or forces the end of the process tree straight away.
 * Every way of ending leads to stop_finished, which runs once, may start the module again and
 * schedules deletion. Busy holds that deletion back while an operation is still on the stack.
 */
#include "module/common/utils/ProcessExample.h"

#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "kit/core/SessionToken.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/ModuleOutput.h"
#include "module/common/utils/ModuleStartInfo.h"
#include "kit/core/Console.h"
#include "module/tools/Messages.h"
#include "module/tools/RunLogger.h"
#include "platform/ChildEnvironment.h"
#include "platform/ModuleProcesses.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QTimer>

using kora::consoleLine;

namespace {

// These are file-scope values shared by every runner. The first delays how long a stop request
// waits before it acts; the second is the gap between the gentle "EXIT" message and the forced
// end. Both are in milliseconds, and setDelays changes them for all runners at once.
int stopDelayMs = 200;
int killDelayMs = 2000;

// Turns a QProcess error into the text shown to the user. The return after the switch covers a
// value that is not one of the listed enumerators.
QString processErrorText(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart: return QStringLiteral("模块不存在，请检查是否拦截或删除");
    case QProcess::Crashed: return QStringLiteral("进程奔溃");
    case QProcess::Timedout: return QStringLiteral("启动模块超时");
    case QProcess::WriteError: return QStringLiteral("发出写入错误");
    case QProcess::ReadError: return QStringLiteral("发生读取错误");
    case QProcess::UnknownError: return QStringLiteral("发生未知错误");
    }
    return QStringLiteral("发生无法识别的错误");
}

}  // namespace

// A scope counter on the runner: it raises busy_ when built and lowers it when destroyed, and at
// zero it calls deleteLater if deletion was asked for meanwhile. Example: start_process holds one
// Busy, and a message box inside it reaches stop_finished. scheduleDeletion then sees busy_ == 1
// and only marks deletion as pending. When start_process returns, busy_ drops to 0 and deleteLater
// is queued.
class ProcessExample::Busy {
public:
    explicit Busy(ProcessExample *runner) : runner_(runner) { ++runner_->busy_; }
    ~Busy()
    {
        if (--runner_->busy_ == 0 && runner_->deletionPending_)
            runner_->deleteLater();
    }
    // A copy would lower the counter twice for a single raise.
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    ProcessExample *runner_;
};

void ProcessExample::setDelays(int stopDelay, int killDelay)
{
    stopDelayMs = stopDelay;
    killDelayMs = killDelay;
}

// The process signals are wired before any start, so no output or error can be missed. Stop
// signals go out to every runner, and onSignal_Stop filters them by name.
ProcessExample::ProcessExample(const nlohmann::ordered_json &item, QObject *parent)
    : QObject(parent), _item(item)
{
    btninfo = _item.value("btninfo", nlohmann::ordered_json::object());
    name = QString::fromStdString(btninfo.value("name", std::string()));
    moduleId = _item.value("id", nlohmann::ordered_json());

    connect(&RunExeList, &RunExeProcessList::runProcessSignal, this, &ProcessExample::onSignal_Stop);
    connect(&RunExeList, &RunExeProcessList::stopAllProcess, this, &ProcessExample::onSignal_Stop_all);
    connect(&signalBus, &MainSignalBus::krThemeSignal, this, &ProcessExample::set_module_thtmeName);

    process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, &ProcessExample::handle_stdout);
    connect(process, &QProcess::readyReadStandardError, this, &ProcessExample::handle_stderr);
    connect(process, &QProcess::finished, this, &ProcessExample::process_finished);
    connect(process, &QProcess::errorOccurred, this, &ProcessExample::on_error_occurred);
    // Told by the event loop rather than waited for, so a start never holds the window.
    connect(process, &QProcess::started, this, [this] {
        processPid = process->processId();
        consoleLine(QStringLiteral("启动成功 PID：") + QString::number(*processPid));
    });

    // The pipe client is created idle; followStdout gives it the module name and starts it only
    // once the ready marker arrives.
    pipe_listener = std::make_unique<ModulesPipeClient>();
}

ProcessExample::~ProcessExample()
{
    // Stopping the pipe client first keeps its retry timer from firing while the runner is torn
    // down.
    pipe_listener->stop();
    // A runner deleted with its program still running takes the program along.
    if (process->state() != QProcess::NotRunning) {
        // Disconnecting first keeps finished and errorOccurred from reaching the slots of a
        // half-destroyed runner, so stop_finished never runs from here. The wait afterwards is at
        // most one second.
        process->disconnect(this);
        platform::endProcessTree(*process);
        process->waitForFinished(1000);
    }
}

void ProcessExample::start_process()
{
    // An ended runner is only waiting to be deleted and is never started again.
    if (ended_)
        return;
    Busy busy(this);
    QString argument;
    try {
        // If this throws, argument stays empty and the runner ends through stop_finished, which
        // also removes it from the running lists.
        argument = modulestart::moduleStartArgument(modulestart::moduleStartInfo(_item, modulestart::unixTimeNow()));
    } catch (const std::exception &e) {
        // A value the record or the start-up data lacks: the main window's error handler reports it.
        reportUnexpectedError(e);
        stop_finished();
        return;
    }
    // The argument carries the login token: the console names the module only.
    consoleLine(QStringLiteral("info_message::") + name);

    const QString installPath = QString::fromStdString(btninfo.value("install_path", std::string()));
    // Only a name that passes isSafeModuleName is joined to the install folder, so the empty-path
    // check below covers both an unsafe name and a missing file.
    const QString program = kora::isSafeModuleName(name) ? kora::joinPath(installPath, name) : QString();
    if (program.isEmpty() || !QFileInfo::exists(program)) {
        stop_finished();
        Messages.showMessage(QStringLiteral("模块程序不存在，请检查是否被拦截或重新下载。"));
        return;
    }
    // The working folder is the install folder, and standard input comes from the null device so
    // the module never waits for input. start is asynchronous: the started handler records the
    // PID, and a start failure arrives later as errorOccurred.
    process->setWorkingDirectory(installPath);
    process->setProcessEnvironment(platform::childEnvironment(platform::ChildKind::Module));
    process->setStandardInputFile(QProcess::nullDevice());
    platform::leadOwnProcessGroup(*process);
    process->start(program, {argument});
}

// forcedEnd_ is set only by forceEnd, so a crash the runner did not ask for is still reported.
void ProcessExample::on_error_occurred(QProcess::ProcessError error)
{
    // A forced end we asked for is how a stop ends, not a crash.
    if (error == QProcess::Crashed && forcedEnd_)
        return;
    // showMessage can run a nested event loop; Busy keeps the runner from being deleted until
    // stop_finished has returned here.
    Busy busy(this);
    const QString text = processErrorText(error);
    consoleLine(QStringLiteral("Error: ") + text);
    runLogger.set_logs(QStringLiteral("on_error_occurred:\n") + text);
    Messages.showMessage(text, QStringLiteral("启动失败"));
    stop_finished();
}

// If an error has already ended the runner, the stop_finished call here returns at once.
void ProcessExample::process_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    consoleLine(QStringLiteral("已停止运行 %1, Exit status %2")
                    .arg(exitCode)
                    .arg(exitStatus == QProcess::NormalExit ? QStringLiteral("NormalExit")
                                                             : QStringLiteral("CrashExit")));
    pipe_listener->stop();
    stop_finished();
}

// Runs once per runner because of ended_. The unRunItem and loading signals are always emitted. If
// Restart is set, startModuleApp is emitted with the same record before this runner is deleted. A
// process that is still running, as after a reported error, is forced to end.
void ProcessExample::stop_finished()
{
    if (ended_)
        return;
    ended_ = true;
    auto &lists = RunExeList;
    const auto entry = lists.runProcessList.constFind(name);
    // The entries are removed only when the name maps to nothing, to a deleted object or to this
    // runner. A newer runner registered under the same name, such as the restarted one, keeps its
    // entries.
    const bool ours = entry == lists.runProcessList.cend() || entry->isNull() || entry->data() == this;
    if (ours) {
        lists.runProcessList.remove(name);
        lists.runDataList.erase(name.toStdString());
    }
    emit lists.unRunItem(name);
    emit lists.clsoeLoadingSignal(name);
    if (Restart)
        emit signalBus.startModuleApp(_item);
    if (process->state() != QProcess::NotRunning)
        forceEnd();
    pipe_listener->stop();
    scheduleDeletion();
}

// With nothing on the stack, deletion is queued now; otherwise the last Busy destructor queues it.
void ProcessExample::scheduleDeletion()
{
    deletionPending_ = true;
    if (busy_ == 0)
        deleteLater();
}

// The timer has this runner as its context, so it never fires on a runner that has already been
// deleted.
void ProcessExample::onSignal_Stop(const QString &stopName)
{
    if (stopName != name)
        return;
    // A module the user stopped is not started again.
    noRestart();
    QTimer::singleShot(stopDelayMs, this, &ProcessExample::stop_process);
}

void ProcessExample::noRestart()
{
    stopRequested_ = true;
    Restart = false;
}

// Stop-all skips the "EXIT" message and goes to the forced end after stopDelayMs.
void ProcessExample::onSignal_Stop_all()
{
    noRestart();
    QTimer::singleShot(stopDelayMs, this, &ProcessExample::kill_processPid);
}

// The forced end is scheduled whether or not the module obeys "EXIT". If the program has exited by
// then, forceEnd finds it NotRunning and does nothing.
void ProcessExample::stop_process()
{
    send_message(QStringLiteral("EXIT"));
    QTimer::singleShot(killDelayMs, this, &ProcessExample::kill_processPid);
}

void ProcessExample::kill_processPid()
{
    pipe_listener->stop();
    forceEnd();
}

// forcedEnd_ is set before ending the tree, so the Crashed error this causes is ignored by
// on_error_occurred.
void ProcessExample::forceEnd()
{
    if (process->state() == QProcess::NotRunning)
        return;
    forcedEnd_ = true;
    platform::endProcessTree(*process);
}

// First every registered runner is told to end, so all process trees end together; only then does
// the waiting start. QPointer skips a runner deleted in between.
void ProcessExample::endAllNow(int waitMs)
{
    QList<QPointer<ProcessExample>> runners;
    for (const QPointer<QObject> &entry : std::as_const(RunExeList.runProcessList))
        if (auto *runner = qobject_cast<ProcessExample *>(entry.data())) {
            runner->noRestart();
            runner->kill_processPid();
            runners << runner;
        }
    // All waits share one deadline. With waitMs 3000, a first runner that takes 2500 ms leaves the
    // next one 500 ms. qMax keeps every wait at least 1 ms, never the -1 that waitForFinished
    // reads as no limit.
    const QDeadlineTimer deadline(waitMs);
    for (const QPointer<ProcessExample> &runner : std::as_const(runners))
        if (runner && runner->process->state() != QProcess::NotRunning)
            runner->process->waitForFinished(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
}

void ProcessExample::set_module_thtmeName(const QString &themeName)
{
    send_message(QStringLiteral("theme"), themeName);
}

void ProcessExample::send_message(const QString &messageName, const std::optional<QString> &value)
{
    pipe_listener->send_message(messageName, value);
}

// Each chunk is logged with its stream's label. A chunk that fails to decode is still returned for
// standard output, so its markers can be found, but not for error output.
std::optional<QString> ProcessExample::readOutput(const QByteArray &bytes, bool standardOutput)
{
    if (bytes.isEmpty()) {
        consoleLine(QStringLiteral("No data received."));
        return std::nullopt;
    }
    const moduleoutput::ChunkText chunk = moduleoutput::readChunk(bytes);
    if (!chunk.decoded) {
        consoleLine((standardOutput ? QStringLiteral("Stdout解码错误：") : QStringLiteral("Stderr 解码错误：")) + chunk.error);
        // Standard output keeps its ASCII markers; error output is dropped.
        return standardOutput ? std::optional<QString>(chunk.text) : std::nullopt;
    }
    consoleLine((standardOutput ? QStringLiteral("Stdout: ") : QStringLiteral("Stderr: ")) + chunk.text);
    return chunk.text;
}

// Busy is taken only once there is text to act on, because followStdout can stop the module and
// show a message.
void ProcessExample::handle_stdout()
{
    const std::optional<QString> text = readOutput(process->readAllStandardOutput(), true);
    if (!text || text->isEmpty())
        return;
    Busy busy(this);
    followStdout(*text);
}

void ProcessExample::followStdout(const QString &text)
{
    // The pipe name is set before start, since the client connects under that name. The loading
    // indicator is closed here, when the module reports it is ready, not when the process starts.
    if (text.contains(moduleoutput::kReadyMarker)) {
        pipe_listener->pipe_name = name;
        pipe_listener->start();
        emit RunExeList.clsoeLoadingSignal(name);
        emit upDataBus.upRuns();
    }
    // Once a stop has been asked for, a restart marker no longer sets Restart.
    if (text.contains(moduleoutput::kRestartMarker) && !stopRequested_)
        Restart = true;
    if (text.contains(moduleoutput::kExitMarker))
        show_error_module_message(text);
}

// The module is told to stop before the message is shown, so the forced-end timer is already
// running while the box is open.
void ProcessExample::show_error_module_message(const QString &text)
{
    stop_process();
    const std::optional<QString> message = moduleoutput::exitModuleMessage(text);
    if (!message) {
        consoleLine(QStringLiteral("没有找到匹配项"));
        return;
    }
    Messages.showMessage(*message);
}

// Every non-empty error chunk goes to the run log. "ISDOWN" is sent at most once per runner,
// guarded by the flag. A checkpoint line that yields a percentage is sent to the module as the
// "Loadingshards" value.
void ProcessExample::handle_stderr()
{
    const std::optional<QString> chunk = readOutput(process->readAllStandardError(), false);
    if (!chunk || chunk->isEmpty())
        return;
    const QString &text = *chunk;
    runLogger.set_logs(QStringLiteral("handle_stderr:\n") + text);
    if (!idsown__check_download_status && moduleoutput::check_download_status(text)) {
        idsown__check_download_status = true;
        send_message(QStringLiteral("ISDOWN"));
    }
    if (text.contains(moduleoutput::kCheckpointText))
        if (const auto percent = moduleoutput::check_checkpoint_shards_status(text))
            send_message(QStringLiteral("Loadingshards"), *percent);
}

#include "moc_ProcessExample.cpp"
