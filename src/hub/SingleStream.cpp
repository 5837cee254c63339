#include "hub/RangeSink.h"
#include "hub/SingleStream.h"

#include "hub/ConsoleProgress.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/RepoPaths.h"
#include "hub/RetryPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hub {
namespace {

// One attempt; throws TransferError (or a file/job failure) when it fails.
TransferOutcome attempt(kora::http::HttpClient &client, const QString &url, const QString &path,
                        const QString &file_name, qint64 file_size, Headers &headers, const JobProgress &job)
{
    ConsoleProgress bar(QStringLiteral("99-Downloading [%1]").arg(file_name), file_size > 0 ? file_size : 1);
    if (file_size == 0) {
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileSystemError(QStringLiteral("cannot create %1: %2").arg(path, empty.errorString()));
        bar.update(1);
        return TransferOutcome::Completed;
    }

    qint64 have = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    if (have > file_size) {
        // Longer than the listing says: not this file, start again.
        qCWarning(hubLog) << "discarding over-long partial file" << path;
        QFile::remove(path);
        have = 0;
    }
    bar.update(have);
    if (have == file_size)
        return TransferOutcome::Completed;

    job.requireRecord();
    setHeader(headers, "Range", QStringLiteral("bytes=%1-%2").arg(have).arg(file_size - 1).toLatin1());
    RangeSink sink(path, have, file_size);
    kora::http::Request request = fileRequest(url, headers);
    request.onHead = [&](const kora::http::Response &head) {
        if (sink.refuseFailedHead(head))
            return false;
        if (head.status == 206) {
            if (contentRangeStart(head) != sink.written())
                return sink.fail(QStringLiteral("answer starts at another byte than asked for"));
        } else if (sink.written() > 0) {
            // The whole file came instead of the rest: take it from the start.
            return sink.restart();
        }
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        if (chunk.isEmpty())
            return true;
        if (job.hasJob()) {
            job.addReceived(chunk.size());
            if (job.stopFlag())
                return sink.stop();
        }
        if (!sink.append(chunk, QStringLiteral("answer longer than the listed size %1").arg(file_size)))
            return false;
        bar.update(chunk.size());
        return true;
    };

    if (sink.finish(client.send(request)) == TransferOutcome::Stopped)
        return TransferOutcome::Stopped;
    const qint64 onDisk = QFileInfo(path).size();
    if (onDisk != file_size)
        throw TransferError(QStringLiteral("body ended after %1 of %2 bytes").arg(onDisk).arg(file_size));
    return TransferOutcome::Completed;
}

}  // namespace

TransferOutcome http_get_model_file(const QString &url, const QString &local_dir, const QString &file_name,
                                    qint64 file_size, const CookieJar &cookies, const Headers &headers)
{
    Headers requestHeaders = headers;
    setHeader(requestHeaders, "X-Request-ID", newRequestId());
    const QString path = joinUnderRoot(local_dir, file_name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileSystemError(QStringLiteral("cannot create folder for %1").arg(path));
    qCDebug(hubLog).noquote() << QStringLiteral("66-downloading %1 to %2").arg(loggableUrl(url), path);
    RetryPolicy retry(API_FILE_DOWNLOAD_RETRY_TIMES);
    const JobProgress job(file_unit::kora_job_name());
    auto client = makeClient(cookies);

    for (;;) {
        try {
            const TransferOutcome outcome = attempt(*client, url, path, file_name, file_size, requestHeaders, job);
            qCDebug(hubLog).noquote() << QStringLiteral("storing %1 in cache at %2").arg(loggableUrl(url), local_dir);
            return outcome;
        } catch (const RetryError &) {
            throw;
        } catch (const HubError &e) {
            retry.increment(QStringLiteral("GET"), url, e.message());
            retry.sleep();
        }
    }
}

}  // namespace hub
