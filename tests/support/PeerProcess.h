#pragma once
// A stand-in peer program running under a name of ours while it is in scope:
// killed and waited for when it goes.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testenv {

class PeerProcess
{
public:
    PeerProcess(const QString &program, const QStringList &arguments)
    {
        process_.start(program, arguments);
        process_.waitForStarted();
    }
    ~PeerProcess()
    {
        process_.kill();
        process_.waitForFinished();
    }
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    qint64 pid() const { return process_.processId(); }
    bool running() { return !process_.waitForFinished(50) && process_.state() == QProcess::Running; }
    // Waits up to ms for the peer to end.
    bool endsWithin(int ms) { return process_.waitForFinished(ms) || process_.state() == QProcess::NotRunning; }

private:
    QProcess process_;
};

}  // namespace testenv
