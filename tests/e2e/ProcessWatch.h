#pragma once
// Watches every process of the machine while the run lasts, from a thread of
// its own: notes the command lines of the programs below the watched folders
// and whether any command line at all held one of the secrets.
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace e2e {

struct ProcessSeen {
    qint64 pid = 0;
    QString program;  // the executable's path
    QStringList arguments;  // argv, the program's own name first
};

class ProcessWatch {
public:
    ProcessWatch(QStringList folders, QList<QByteArray> secrets);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch &) = delete;
    ProcessWatch &operator=(const ProcessWatch &) = delete;

    // The processes seen so far whose executable lies below one of the folders.
    QList<ProcessSeen> seen() const;
    // The executables whose command line held a secret (never the line itself).
    QStringList leaks() const;

    // Whether the process has ended (a zombie has).
    static bool hasEnded(qint64 pid);

private:
    void scan();

    const QStringList folders_;
    const QList<QByteArray> secrets_;
    mutable QMutex mutex_;
    QList<ProcessSeen> seen_;
    QStringList leaks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace e2e
