#pragma once
// The per-user channel through which a second start asks the running main
// window to come to the front. One fixed command, "restore"; anything else
// is ignored. The socket lives in the owner-only runtime folder.
#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

class RestoreServer : public QObject
{
    Q_OBJECT
public:
    explicit RestoreServer(QObject *parent = nullptr);
    ~RestoreServer() override;

    // Starts listening; a stale socket of an ended instance is replaced.
    bool listen();
    QString errorString() const;

    static QString socketPath();
    static const QByteArray &command();

signals:
    void restoreRequested();

private:
    void onNewConnection();

    QLocalServer *server_;
};

struct RestoreSendResult {
    bool sent = false;
    QString error;
};

// Connects, writes "restore" and leaves; never waits for the window to react.
RestoreSendResult sendRestore(int connectTimeoutMs = 1000);

}  // namespace platform
