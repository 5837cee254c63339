#pragma once
// One run of the 7zz program: started by absolute path with an argument list
// (no shell), in its own session, with a C.UTF-8 locale and none of our
// settings. A password goes to its standard input, never into its arguments
// or environment.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace archive {

struct ToolOutcome {
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
    QByteArray out;
    QString errorText;  // the tool's error output, or why it didn't run
};

class ToolRun {
public:
    // The 7zz program: the setting KORA_7ZZ when set (absolute and
    // executable), else 7zz from PATH; empty with *why set when there is none.
    static QString toolPath(QString *why);

    // Runs the tool to its end (or until cancel) on the calling thread.
    // An empty password is sent as a bare newline: closing standard input
    // unanswered makes 7zz fail.
    ToolOutcome run(const QStringList &arguments, const QString &password);

    // From any thread: ends the running tool and every later run at once.
    void cancel() { cancelled_.store(true); }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace archive
