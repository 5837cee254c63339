#include "module/tools/DownAppUpdateThread.h"

#include "kit/core/Console.h"
#include "kit/http/HttpClient.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace {

// The announced length: a decimal whole number, optionally signed, with
// blanks around it.
std::optional<qint64> wholeNumber(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

int percentOf(qint64 received, qint64 total)
{
    return int(std::trunc(double(100 * received) / double(total)));
}

}  // namespace

DownloaderExe::DownloaderExe(const QString &url, const QString &save_path, Limits limits)
    : url(url), save_path(save_path), limits(limits)
{
    const qsizetype slash = save_path.lastIndexOf(u'/');
    if (slash < 0)
        throw std::runtime_error("the installer path has no folder: " + save_path.toStdString());
    const QString folder = slash == 0 ? QStringLiteral("/") : save_path.left(slash);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the folder " + folder.toStdString());
}

DownloaderExe::~DownloaderExe()
{
    cancel_.cancel();
    wait();
}

void DownloaderExe::run()
{
    const QString partPath = save_path + QStringLiteral(".part");
    QFile file(partPath);
    qint64 total = 0;
    qint64 received = 0;
    bool refused = false;  // status or length unusable: no error line
    QString failure;       // why the run failed on our side

    kora::http::Request request;
    request.url = url;
    request.followRedirects = true;
    request.connectTimeout = limits.connect;
    request.lowSpeedTime = std::chrono::seconds(0);
    request.idleTimeout = limits.silence;
    request.receiveBufferBytes = kPieceBytes;
    request.cancel = cancel_;
    request.onHead = [&](const kora::http::Response &head) {
        kora::consoleLine(QStringLiteral("开始下载：") + url);
        if (head.status != 200) {
            refused = true;
            return false;
        }
        const std::optional<QByteArray> length = head.header("content-length");
        kora::consoleLine(QStringLiteral("开始下载==total_length：")
                          + (length ? QString::fromLatin1(*length) : QStringLiteral("None")));
        if (!length) {
            refused = true;
            return false;
        }
        const std::optional<qint64> value = wholeNumber(*length);
        if (!value || *value < 0) {
            failure = QStringLiteral("not a length: ") + QString::fromLatin1(*length);
            return false;
        }
        total = *value;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failure = QStringLiteral("cannot open %1: %2").arg(partPath, file.errorString());
            return false;
        }
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        while (!chunk.isEmpty()) {
            const QByteArrayView piece = chunk.first(std::min(chunk.size(), kPieceBytes));
            chunk = chunk.sliced(piece.size());
            if (total == 0) {
                failure = QStringLiteral("body bytes after an announced length of 0");
                return false;
            }
            if (file.write(piece.data(), piece.size()) != piece.size()) {
                failure = QStringLiteral("cannot write %1: %2").arg(partPath, file.errorString());
                return false;
            }
            received += piece.size();
            emit progress(percentOf(received, total));
        }
        return true;
    };

    kora::http::HttpClient client;
    const kora::http::Response response = client.send(request);
    if (refused) {
        emit down_error();
        return;
    }
    if (failure.isEmpty() && !response.completed())
        failure = response.errorText;
    if (failure.isEmpty() && file.isOpen()) {
        if (!file.flush())
            failure = QStringLiteral("cannot write %1: %2").arg(partPath, file.errorString());
        file.close();
    }
    if (failure.isEmpty()) {
        // rename() replaces an earlier file at save_path in one step.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(partPath).toStdString(), QFile::encodeName(save_path).toStdString(),
                                error);
        if (error)
            failure = QStringLiteral("cannot rename %1: %2").arg(partPath, QString::fromStdString(error.message()));
    }
    if (!failure.isEmpty()) {
        file.close();
        kora::consoleLine(QStringLiteral("下载出错：") + failure);
        emit down_error();
        return;
    }
    emit finished(save_path);
}

#include "moc_DownAppUpdateThread.cpp"
