#pragma once
// Starts the main program and waits on a thread of its own until it ends.
// The token travels only in the child's environment, never on its command line.
#include <QString>
#include <QThread>

#include <optional>

class ProcessThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;
    ~ProcessThread() override;

    // Before start: the main program, the launcher's process id and the token.
    void set_params(const QString &path, qint64 launcherpid, const QString &token);

signals:
    // Once per run: (true, the exit code in decimal; a crash by signal N
    // gives -N) or (false, why the program could not be started).
    void start_finished(bool ok, const QString &code);

protected:
    void run() override;

private:
    QString exepath_;
    std::optional<QString> usertoken_;
    qint64 LauncherPid_ = 0;
};
