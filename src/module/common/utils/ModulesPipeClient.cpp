/*
 * Connects write-only to a module's local pipe and sends it named messages. start begins an
 * attempt. A failed attempt arms a single-shot timer that tries again while the client is running.
 * A successful candidate socket becomes the live pipe, replacing any earlier one. stop cancels
 * retries and any pending candidate but leaves the live pipe alone. Each message is one JSON
 * object, percent-encoded and written in a single call.
 */
#include "module/common/utils/ModulesPipeClient.h"

#include "kit/core/PyJson.h"
#include "kit/core/TextCodec.h"
#include "kit/core/Console.h"
#include "platform/ModuleProcesses.h"

#include <QLocalSocket>

#include <nlohmann/json.hpp>

namespace {
// Held at file scope, so setRetryInterval changes the delay for every client in the process.
int retryIntervalMs = 1000;
}

ModulesPipeClient::ModulesPipeClient(QObject *parent) : QObject(parent)
{
    // Single-shot: each failure arms exactly one new attempt.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &ModulesPipeClient::attempt);
}

ModulesPipeClient::~ModulesPipeClient() = default;

void ModulesPipeClient::setRetryInterval(int ms)
{
    retryIntervalMs = ms;
}

bool ModulesPipeClient::isConnected() const
{
    return pipe_ && pipe_->state() == QLocalSocket::ConnectedState;
}

void ModulesPipeClient::start()
{
    // Ignored after stop and while an attempt cycle is already under way, so two candidates never
    // race.
    if (!running_ || connecting_)
        return;
    connecting_ = true;
    attempt();
}

void ModulesPipeClient::stop()
{
    running_ = false;
    connecting_ = false;
    retry_.stop();
    if (candidate_) {
        // Disconnected first so the abort's own signals cannot reach the lambdas. The socket is
        // then freed through the event loop rather than at once.
        candidate_->disconnect(this);
        candidate_->abort();
        candidate_.release()->deleteLater();
    }
}

void ModulesPipeClient::attempt()
{
    if (!running_) {
        connecting_ = false;
        return;
    }
    // A missing pipe name is looked up as an empty name. An empty path counts as a failed attempt
    // and is retried.
    const QString path = platform::modulePipePath(pipe_name.value_or(QString()));
    if (path.isEmpty()) {
        attemptFailed(QStringLiteral("no pipe path for this name"));
        return;
    }
    candidate_ = std::make_unique<QLocalSocket>();
    QLocalSocket *socket = candidate_.get();
    connect(socket, &QLocalSocket::connected, this, [this, socket] {
        // Signals from a socket that is no longer the candidate are ignored.
        if (candidate_.get() != socket)
            return;
        // Cut before the socket becomes the pipe, so its later errors are not taken for a failed
        // connection attempt.
        socket->disconnect(this);
        if (pipe_)
            pipe_.release()->deleteLater();  // the new connection replaces the old one
        pipe_ = std::move(candidate_);
        connecting_ = false;
        kora::consoleLine(QStringLiteral("通信管道链接成功"));
        emit connected();
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket] {
        if (candidate_.get() != socket)
            return;
        const QString error = socket->errorString();
        socket->disconnect(this);
        // The failed socket is dropped before the retry is scheduled, so the next attempt starts
        // with no candidate.
        candidate_.release()->deleteLater();
        attemptFailed(error);
    });
    socket->connectToServer(path, QIODevice::WriteOnly);
}

void ModulesPipeClient::attemptFailed(const QString &error)
{
    kora::consoleLine(QStringLiteral("链接管道错误：") + error);
    // After stop, no retry is scheduled and the cycle ends.
    if (running_)
        retry_.start(retryIntervalMs);
    else
        connecting_ = false;
}

QByteArray ModulesPipeClient::wireMessage(const QString &name, const std::optional<QString> &value)
{
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message["name"] = name.toStdString();
    // A missing value becomes JSON null. For example, name "stop" with no value gives {"name":
    // "stop", "value": null} before encoding.
    message["value"] = value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
    // Percent-encoded with "/" left as it is.
    return kora::percentEncodeBytes(QByteArray::fromStdString(kora::pyJsonDump(message)), "/");
}

void ModulesPipeClient::send_message(const QString &name, const std::optional<QString> &value)
{
    const QByteArray bytes = wireMessage(name, value);
    // When the pipe is not connected, the message is logged and dropped. Nothing is queued for
    // later.
    if (!pipe_ || pipe_->state() != QLocalSocket::ConnectedState) {
        kora::consoleLine(QStringLiteral("发送管道信息失败：") +
                          (pipe_ ? pipe_->errorString() : QStringLiteral("管道未连接")));
        return;
    }
    // One write per message: the write calls are the only boundaries the module sees.
    if (pipe_->write(bytes) != bytes.size() || !pipe_->flush())
        kora::consoleLine(QStringLiteral("发送管道信息失败：") + pipe_->errorString());
}

#include "moc_ModulesPipeClient.cpp"
