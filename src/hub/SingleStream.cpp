/*
 * Downloads one file over HTTP, resuming from whatever part of it is already on disk.
 * http_get_model_file prepares headers, the target path, job reporting and one CountedBytes shared
 * by all attempts, then hands attempt to retryTransfer. Each attempt measures the partial file,
 * asks for the missing range and lets RangeSink write and check the answer while its callbacks
 * report progress and watch the stop flag.
 */
#include "hub/RangeSink.h"
#include "hub/SingleStream.h"

#include "hub/ConsoleProgress.h"
#include "hub/DiskSpace.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/RepoPaths.h"
#include "hub/RetryPolicy.h"
#include "kit/core/Sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hub {
namespace {

// Byte ranges of the file already counted into the job within one call, so
// a body that starts again from byte 0 counts nothing twice.
class CountedBytes {
public:
    // Marks [from, to) and returns how many of those bytes are new.
    qint64 add(qint64 from, qint64 to)
    {
        // Touching spans merge too, since only b < from or a > to keeps a span apart. Spans
        // [0,100) and [200,300) with add(50,250): 200 bytes minus 50 and 50 already counted
        // returns 100 and leaves one span [0,300).
        qint64 fresh = to - from;
        QList<std::pair<qint64, qint64>> merged;
        for (const auto &[a, b] : spans_) {
            if (b < from || a > to) {
                merged.append({a, b});
                continue;
            }
            fresh -= std::max<qint64>(0, std::min(b, to) - std::max(a, from));
            from = std::min(a, from);
            to = std::max(b, to);
        }
        merged.append({from, to});
        spans_ = std::move(merged);
        return fresh;
    }

private:
    QList<std::pair<qint64, qint64>> spans_;  // disjoint, [first, end)
};

// One attempt; throws TransferError (or a file/job failure) when it fails.
TransferOutcome attempt(kora::http::HttpClient &client, const QString &url, const QString &path,
                        const QString &file_name, qint64 file_size, Headers &headers, const JobProgress &job,
                        CountedBytes &counted, kora::Sha256 *digest)
{
    ConsoleProgress bar(QStringLiteral("99-Downloading [%1]").arg(file_name), file_size > 0 ? file_size : 1);
    // An empty file needs no request: it is created or truncated here, with a bar total of 1 so
    // completion can show.
    if (file_size == 0) {
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileSystemError(QStringLiteral("cannot create %1: %2").arg(path, empty.errorString()));
        bar.update(1);
        if (digest)
            digest->reset();
        return TransferOutcome::Completed;
    }

    qint64 have = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    if (have > file_size) {
        // Longer than the listing says: not this file, start again.
        qCWarning(hubLog) << "discarding over-long partial file" << path;
        QFile::remove(path);
        have = 0;
    }
    // After a resume or a discarded file the digest no longer matches the bytes on disk, so it is
    // rebuilt from the file's first have bytes.
    if (digest && digest->length() != have) {
        // The digest covers the file from its first byte, resumed prefix included.
        digest->reset();
        digest->updateFromFile(path, have);
    }
    bar.update(have);
    if (have == file_size)
        return TransferOutcome::Completed;

    // Record, free space and range are needed only when bytes remain: have 100 of 1000 asks for
    // "bytes=100-999" and checks room for 900 bytes.
    job.requireRecord();
    requireFreeSpace(path, file_size - have);
    setHeader(headers, "Range", QStringLiteral("bytes=%1-%2").arg(have).arg(file_size - 1).toLatin1());
    RangeSink sink(path, have, file_size, digest);
    kora::http::Request request = fileRequest(url, headers);
    request.onHead = [&](const kora::http::Response &head) {
        if (sink.refuseFailedHead(head))
            return false;
        // A 206 answer must start at exactly the byte the sink holds; any other accepted status is
        // a full body, fine from byte 0 but otherwise making the sink begin again.
        if (head.status == 206) {
            if (contentRangeStart(head) != sink.written())
                return sink.fail(QStringLiteral("answer starts at another byte than asked for"));
        } else if (sink.written() > 0) {
            // The whole file came instead of the rest: take it from the start.
            return sink.restart();
        }
        return true;
    };
    // A stop also ends a transfer whose server has gone quiet.
    request.stopWhen = [&] {
        if (!job.stopFlag())
            return false;
        sink.stop();
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        if (chunk.isEmpty())
            return true;
        if (job.hasJob()) {
            const qint64 at = sink.written();
            // Counted from the sink's current offset before writing, so a restart that resends
            // bytes 0 to 500 adds nothing already counted.
            job.addReceived(counted.add(at, at + chunk.size()));
            if (job.stopFlag())
                return sink.stop();
        }
        if (!sink.append(chunk))
            return false;
        bar.update(chunk.size());
        return true;
    };

    if (sink.finish(client.send(request)) == TransferOutcome::Stopped)
        return TransferOutcome::Stopped;
    const qint64 onDisk = QFileInfo(path).size();
    // A short body throws TransferError, so retryTransfer tries again and the next attempt resumes
    // from the new file length.
    if (onDisk != file_size)
        throw TransferError(QStringLiteral("body ended after %1 of %2 bytes").arg(onDisk).arg(file_size));
    return TransferOutcome::Completed;
}

}  // namespace

TransferOutcome http_get_model_file(const QString &url, const QString &local_dir, const QString &file_name,
                                    qint64 file_size, const CookieJar &cookies, const Headers &headers,
                                    kora::Sha256 *digest)
{
    Headers requestHeaders = headers;
    // Set once outside the retry loop, so every attempt carries the same request id.
    setHeader(requestHeaders, "X-Request-ID", newRequestId());
    // Throws InvalidParameter for an unsafe file_name before any folder is created.
    const QString path = joinUnderRoot(local_dir, file_name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileSystemError(QStringLiteral("cannot create folder for %1").arg(path));
    qCDebug(hubLog).noquote() << QStringLiteral("66-downloading %1 to %2").arg(loggableUrl(url), path);
    RetryPolicy retry(API_FILE_DOWNLOAD_RETRY_TIMES);
    const JobProgress job(file_unit::kora_job_name());
    auto client = makeClient(cookies);
    // Shared by all attempts, so a retried range is not reported to the job twice.
    CountedBytes counted;

    const TransferOutcome outcome = retryTransfer(
        retry, url,
        [&] { return attempt(*client, url, path, file_name, file_size, requestHeaders, job, counted, digest); },
        [](const QString &) {});
    if (outcome == TransferOutcome::Completed)
        qCDebug(hubLog).noquote() << QStringLiteral("storing %1 in cache at %2").arg(loggableUrl(url), local_dir);
    return outcome;
}

}  // namespace hub
