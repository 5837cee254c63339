#pragma once
// The runner of one started module: starts the module's program with its
// encrypted start information, follows its markers and progress, talks to it
// through its pipe, stops it gently or by force, and once the program has
// ended takes the module out of the running lists and deletes itself.
// Everything runs on the GUI thread.
#include "module/common/utils/ModulesPipeClient.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

class ProcessExample : public QObject {
    Q_OBJECT
public:
    explicit ProcessExample(const nlohmann::ordered_json &item, QObject *parent = nullptr);
    ~ProcessExample() override;

    // Ends every registered module's process group at once and waits for the
    // processes, at most waitMs in all. For quit, restart and logout, whose
    // event loop ends before the runners' timers would fire.
    static void endAllNow(int waitMs = 3000);

    // Test hooks: the gentle-stop and forced-end delays.
    static void setDelays(int stopDelayMs, int killDelayMs);

    nlohmann::ordered_json _item;
    nlohmann::ordered_json btninfo;
    QString name;
    nlohmann::ordered_json moduleId;
    std::optional<qint64> processPid;
    bool Restart = false;
    bool idsown__check_download_status = false;
    QProcess *process = nullptr;  // child of the runner
    std::unique_ptr<ModulesPipeClient> pipe_listener;

    bool hasEnded() const { return ended_; }

public slots:
    void start_process();
    void on_error_occurred(QProcess::ProcessError error);
    void process_finished(int exitCode, QProcess::ExitStatus exitStatus);
    void stop_finished();
    void onSignal_Stop(const QString &stopName);
    void onSignal_Stop_all();
    void stop_process();
    void kill_processPid();
    void set_module_thtmeName(const QString &themeName);
    void send_message(const QString &messageName, const std::optional<QString> &value = std::nullopt);
    void handle_stdout();
    void handle_stderr();

private:
    // Holds the runner's deletion back while one of its operations, with the
    // nested event loop of a message box, is still on the stack.
    class Busy;
    void scheduleDeletion();
    // A stop the user or the quit asked for: no restart from here on.
    void noRestart();
    void forceEnd();
    void show_error_module_message(const QString &text);
    // The chunk's text, after the console line; nothing for an empty read.
    std::optional<QString> readOutput(const QByteArray &bytes, bool standardOutput);
    void followStdout(const QString &text);

    int busy_ = 0;
    bool deletionPending_ = false;
    bool ended_ = false;
    bool forcedEnd_ = false;
    bool stopRequested_ = false;  // a restart marker read after this no longer counts
};
