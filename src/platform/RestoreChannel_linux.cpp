/*
 * Keeps the restore channel on a local socket in the runtime folder. RestoreServer listens with
 * user-only access, reads one newline-ended line per connection and emits restoreRequested only
 * when it equals command(). Each connection ends after one line, on disconnect, or after two
 * seconds. sendRestore is the client side.
 */
#include "platform/RestoreChannel.h"

#include "platform/DataFolders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

// More than this many bytes buffered before a line is complete aborts the connection.
constexpr int kMaxCommandBytes = 64;

}  // namespace

RestoreServer::RestoreServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this))
{
    // The socket file is made accessible to its owning user only.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &RestoreServer::onNewConnection);
}

RestoreServer::~RestoreServer() = default;

QString RestoreServer::socketPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/main-restore.sock");
}

const QByteArray &RestoreServer::command()
{
    static const QByteArray restore("restore");
    return restore;
}

bool RestoreServer::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    // Only the holder of the single-instance guard gets here, so a socket
    // file left behind belongs to an instance that has ended.
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

QString RestoreServer::errorString() const
{
    return server_->errorString();
}

void RestoreServer::onNewConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        // The socket frees itself once it disconnects, which the handler below triggers after one
        // line.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxCommandBytes) {
                socket->abort();
                return;
            }
            // While connected, it waits for a whole line; once the peer has gone, whatever arrived
            // is read as the line.
            if (!socket->canReadLine() && socket->state() == QLocalSocket::ConnectedState)
                return;
            const QByteArray line = socket->readLine().trimmed();
            // One command per connection; the line is read before disconnecting.
            socket->disconnectFromServer();
            if (line == command())
                emit restoreRequested();
        });
        // A peer that sends nothing is dropped.
        QPointer<QLocalSocket> guard(socket);
        // The timer is bound to this server, and the QPointer keeps it from touching a socket
        // already deleted.
        QTimer::singleShot(2000, this, [guard] {
            if (guard)
                guard->abort();
        });
    }
}

RestoreSendResult sendRestore(int connectTimeoutMs)
{
    const QString path = RestoreServer::socketPath();
    if (path.isEmpty())
        return {false, QStringLiteral("no private runtime folder")};
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(connectTimeoutMs))
        return {false, socket.errorString()};
    // The newline lets the server's canReadLine see a complete line.
    socket.write(RestoreServer::command() + '\n');
    // Waits until the bytes are out, so disconnecting does not drop them.
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return {false, socket.errorString()};
    socket.disconnectFromServer();
    return {true, {}};
}

}  // namespace platform

#include "moc_RestoreChannel.cpp"
