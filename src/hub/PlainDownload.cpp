/*
 * Fetches one file into a temporary file in the target folder and then renames it over the target.
 * Each attempt under retryTransfer asks with a Range header for the bytes from the temporary
 * file's current position, so a failed attempt is resumed where it stopped, while a full answer
 * instead of a partial one empties the file first. Before the rename, the bytes received by the
 * last attempt are compared with the Content-Length that attempt announced.
 */
#include "hub/PlainDownload.h"

#include "hub/ConsoleProgress.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RetryPolicy.h"
#include "kit/core/PathJoin.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace hub {

void http_get_file(const QString &url, const QString &local_dir, const QString &file_name, const CookieJar &cookies,
                   const Headers &headers)
{
    Headers requestHeaders = headers;
    // One request ID is set for all attempts of this call, since every attempt builds its request
    // from requestHeaders.
    setHeader(requestHeaders, "X-Request-ID", newRequestId());
    QTemporaryFile temp(kora::joinPath(local_dir, QStringLiteral("tmp-download-XXXXXX")));
    // The file stays on disk after temp is closed so that rename can move it; on a length mismatch
    // it is removed explicitly.
    temp.setAutoRemove(false);
    if (!temp.open())
        throw FileSystemError(QStringLiteral("cannot create a temporary file in %1: %2").arg(local_dir, temp.errorString()));
    const QString tempPath = temp.fileName();
    qCDebug(hubLog).noquote() << QStringLiteral("77-downloading %1 to %2").arg(loggableUrl(url), tempPath);
    RetryPolicy retry(API_FILE_DOWNLOAD_RETRY_TIMES);
    auto client = makeClient(cookies);

    std::optional<qint64> announced;
    qint64 attemptStart = 0;
    retryTransfer(
        retry, url,
        [&] {
            QString failure;
            QString localFailure;
            // temp.pos() is where the previous attempt stopped writing; the first attempt starts
            // at 0 and asks for bytes=0-.
            const qint64 from = temp.pos();
            // attemptStart marks the first byte this attempt's answer covers; the final check
            // counts only bytes from there on.
            attemptStart = from;
            std::unique_ptr<ConsoleProgress> bar;
            kora::http::Request request = fileRequest(url, requestHeaders);
            setHeader(request.headers, "Range", QStringLiteral("bytes=%1-").arg(from).toLatin1());
            request.onHead = [&](const kora::http::Response &head) {
                if (isHttpFailure(head.status)) {
                    failure = QStringLiteral("HTTP status %1").arg(head.status);
                    return false;
                }
                // Cleared for each answer, so a last attempt without Content-Length fails the
                // check even if an earlier attempt announced one.
                announced.reset();
                if (const auto length = head.header("Content-Length")) {
                    bool ok = false;
                    const qint64 n = length->trimmed().toLongLong(&ok);
                    if (ok)
                        announced = n;
                }
                // Example: 4000 bytes kept and a 200 answer carrying the whole file: the 4000
                // bytes are dropped and attemptStart becomes 0, so the whole body is checked
                // against the announced length; a 206 keeps them and appends.
                if (head.status != 206 && temp.pos() > 0) {
                    // The whole file came again: start it over.
                    if (!temp.resize(0) || !temp.seek(0)) {
                        localFailure = QStringLiteral("cannot empty %1: %2").arg(tempPath, temp.errorString());
                        return false;
                    }
                    attemptStart = 0;
                }
                bar = std::make_unique<ConsoleProgress>(QStringLiteral("88-Downloading [%1]").arg(file_name),
                                                        announced.value_or(0));
                // The bar starts at the bytes already kept and then counts each chunk as it
                // arrives.
                bar->update(temp.pos());
                return true;
            };
            request.onData = [&](QByteArrayView chunk) {
                if (bar)
                    bar->update(chunk.size());
                if (temp.write(chunk.data(), chunk.size()) != chunk.size()) {
                    localFailure = QStringLiteral("cannot write %1: %2").arg(tempPath, temp.errorString());
                    return false;
                }
                return true;
            };
            const kora::http::Response response = client->send(request);
            // A local failure is not the transfer's: trying again can't help.
            if (!localFailure.isEmpty())
                throw FileSystemError(localFailure);
            if (failure.isEmpty() && !response.completed())
                failure = failureText(response);
            if (!failure.isEmpty())
                throw TransferError(failure);
        },
        [](const QString &) {});
    // Flushed before the size is read from the path, so the on-disk length includes every written
    // chunk.
    if (!temp.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(tempPath, temp.errorString()));
    temp.close();
    qCDebug(hubLog).noquote() << QStringLiteral("storing %1 in cache at %2").arg(loggableUrl(url), local_dir);

    // Example: resumed at 4000 bytes, a 206 announces 6000 and the file ends at 10000: received is
    // 6000 and matches.
    const qint64 onDisk = QFileInfo(tempPath).size();
    const qint64 received = onDisk - attemptStart;
    if (!announced || *announced != received) {
        QFile::remove(tempPath);
        const QString message = QStringLiteral("File %1 download incomplete, content_length: %2 but the                     "
                                               "file downloaded length: %3, please download again")
                                    .arg(file_name, announced ? QString::number(*announced) : QStringLiteral("None"),
                                         QString::number(onDisk));
        qCCritical(hubLog).noquote() << message;
        throw FileDownloadError(message);
    }
    const QString target = kora::joinPath(local_dir, file_name);
    // The old target is removed first because QFile::rename does not overwrite an existing file.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw FileSystemError(QStringLiteral("cannot replace %1").arg(target));
    if (!QFile::rename(tempPath, target))
        throw FileSystemError(QStringLiteral("cannot move %1 to %2").arg(tempPath, target));
}

}  // namespace hub
