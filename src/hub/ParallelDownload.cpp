/*
 * Downloads a file of known size as byte ranges, each into its own part file, on a small pool of
 * threads, and then joins the parts into the target. parallel_download checks free space, cuts the
 * parts and optionally links each part's written length to a PartDigest. Threads then claim parts
 * in index order through a shared counter, and the first failure or stop raises a halt flag so
 * that no further part begins. The files are joined and the digest finished only when every part
 * completed; otherwise the part files stay on disk, and a later call resumes each part from the
 * size of its file.
 */
#include "hub/RangeSink.h"
#include "hub/ParallelDownload.h"

#include "hub/DiskSpace.h"
#include "hub/DownloadSettings.h"
#include "hub/FileJoin.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/PartDigest.h"
#include "hub/RepoPaths.h"
#include "hub/RetryPolicy.h"
#include "kit/core/Sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

namespace hub {
namespace {

// One attempt of one part; throws when it fails.
TransferOutcome partAttempt(kora::http::HttpClient &client, const PartDescriptor &part, Headers &headers)
{
    // The part file's name encodes its range, and its current size is where this attempt resumes.
    // Example: first 0, last 999 and 400 bytes on disk ask for "bytes=400-999".
    const QString path = partFileName(part.targetPath, part.first, part.last);
    const qint64 length = part.last - part.first + 1;
    qint64 have = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    if (have > length) {
        // A file longer than its range cannot be a prefix of it, so the part starts over.
        qCWarning(hubLog) << "discarding over-long part file" << path;
        QFile::remove(path);
        have = 0;
    }
    // Bytes already on disk are reported to the digest hook and the bar before any request, so
    // resumed data counts toward progress.
    if (part.onWritten)
        part.onWritten(have);
    part.bar->update(have);
    // A finished part costs neither a request nor a record check.
    if (have == length)
        return TransferOutcome::Completed;

    part.job->requireRecord();
    const qint64 from = part.first + have;
    setHeader(headers, "Range", QStringLiteral("bytes=%1-%2").arg(from).arg(part.last).toLatin1());
    RangeSink sink(path, have, length, nullptr, part.onWritten);
    kora::http::Request request = fileRequest(part.url, headers);
    request.onHead = [&](const kora::http::Response &head) {
        if (sink.refuseFailedHead(head))
            return false;
        // A part only takes the range it asked for, never a whole file.
        if (head.status != 206 || contentRangeStart(head) != from)
            return sink.fail(QStringLiteral("range not served (HTTP status %1)").arg(head.status));
        return true;
    };
    // A stop also ends a part whose server has gone quiet.
    request.stopWhen = [&] {
        if (!part.job->stopFlag())
            return false;
        sink.stop();
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        // Empty chunks are skipped. Received bytes go to the job only when there is a job, and the
        // stop flag is checked after each chunk.
        if (chunk.isEmpty())
            return true;
        if (!sink.append(chunk))
            return false;
        if (part.job->hasJob()) {
            part.job->addReceived(chunk.size());
            if (part.job->stopFlag())
                return sink.stop();
        }
        // The bar advances only after the sink has taken the chunk.
        part.bar->update(chunk.size());
        return true;
    };

    if (sink.finish(client.send(request)) == TransferOutcome::Stopped)
        return TransferOutcome::Stopped;
    // A body that ends early fails this attempt; the next attempt resumes from whatever the file
    // holds by then.
    if (sink.written() != length)
        throw TransferError(
            QStringLiteral("part body ended after %1 of %2 bytes").arg(sink.written()).arg(length));
    return TransferOutcome::Completed;
}

// Joins the part files in order into the target and deletes them. The first
// part file becomes the target itself, which saves copying it.
void joinParts(const QString &targetPath, const QList<PartRange> &parts)
{
    // The old target is removed first because QFile::rename does not overwrite an existing file.
    if (QFileInfo::exists(targetPath) && !QFile::remove(targetPath))
        throw FileSystemError(QStringLiteral("cannot replace %1").arg(targetPath));
    // A zero-byte file has no parts, so an empty target is created instead.
    if (parts.isEmpty()) {
        QFile empty(targetPath);
        if (!empty.open(QIODevice::WriteOnly))
            throw FileSystemError(QStringLiteral("cannot create %1: %2").arg(targetPath, empty.errorString()));
        return;
    }
    const QString first = partFileName(targetPath, parts[0].first, parts[0].last);
    if (!QFile::rename(first, targetPath))
        throw FileSystemError(QStringLiteral("cannot move %1 to %2").arg(first, targetPath));
    // The remaining parts are appended in index order and then deleted; a failed delete is not
    // reported.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString source = partFileName(targetPath, parts[i].first, parts[i].last);
        appendFileContent(targetPath, source);
        QFile::remove(source);
    }
}

// Bytes already in part files of this file from an earlier call.
qint64 bytesInPartFiles(const QString &targetPath, qint64 fileSize, qint64 partSize)
{
    const QFileInfo target(targetPath);
    const QString prefix = target.fileName() + u'_';
    qint64 total = 0;
    for (const QFileInfo &file : target.absoluteDir().entryInfoList({prefix + u'*'}, QDir::Files)) {
        // A name counts only when its two offsets are a range that cutParts would make with this
        // part size. Example: with size 250 and part size 100, "_0_99", "_100_199" and "_200_249"
        // count but "_200_299" does not. A 120-byte "_0_99" counts as 100 bytes.
        const QStringList offsets = file.fileName().mid(prefix.size()).split(u'_');
        bool firstOk = false, lastOk = false;
        const qint64 first = offsets.value(0).toLongLong(&firstOk);
        const qint64 last = offsets.value(1).toLongLong(&lastOk);
        if (offsets.size() != 2 || !firstOk || !lastOk || first < 0 || first >= fileSize || first % partSize != 0 ||
            last != first + std::min(partSize, fileSize - first) - 1)
            continue;
        total += std::min(file.size(), last - first + 1);
    }
    return total;
}

}  // namespace

QList<PartRange> cutParts(qint64 fileSize, qint64 partSize)
{
    if (partSize <= 0)
        throw InvalidParameter(QStringLiteral("part size must be positive"));
    QList<PartRange> parts;
    // Example: size 250 with part size 100 gives [0,99], [100,199] and [200,249]; size 200 gives
    // two parts and no tail; size 0 gives no parts.
    const qint64 full = fileSize / partSize;
    for (qint64 i = 0; i < full; ++i)
        parts.append({i * partSize, (i + 1) * partSize - 1});
    if (full * partSize < fileSize)
        parts.append({full * partSize, fileSize - 1});
    return parts;
}

QString partFileName(const QString &targetPath, qint64 first, qint64 last)
{
    // Example: "/d/f.bin" with range 100-199 becomes "/d/f.bin_100_199", which is the form
    // bytesInPartFiles parses back.
    return QStringLiteral("%1_%2_%3").arg(targetPath, QString::number(first), QString::number(last));
}

TransferOutcome download_part_with_retry(const PartDescriptor &part)
{
    // Each part works on its own copy of the headers, since partAttempt rewrites Range in it. It
    // also gets a fresh X-Request-ID, its own client and its own budget of
    // API_FILE_DOWNLOAD_RETRY_TIMES attempts.
    Headers headers = part.headers;
    setHeader(headers, "X-Request-ID", newRequestId());
    RetryPolicy retry(API_FILE_DOWNLOAD_RETRY_TIMES);
    auto client = makeClient(part.cookies);
    return retryTransfer(
        retry, part.url, [&] { return partAttempt(*client, part, headers); },
        [&](const QString &failure) {
            qCWarning(hubLog).noquote()
                << QStringLiteral("Downloading: %1 failed, reason: %2 will retry").arg(part.targetPath, failure);
        });
}

TransferOutcome parallel_download(const QString &url, const QString &local_dir, const QString &file_name,
                                  const CookieJar &cookies, const Headers &headers, qint64 file_size,
                                  kora::Sha256 *digest)
{
    // The settings are read once, so every part and the thread count use the same part size.
    const DownloadSettings settings = downloadSettings();
    if (file_size < 0 || settings.partSize <= 0)
        throw InvalidParameter(QStringLiteral("bad file or part size for %1").arg(file_name));
    // One bar is shared by all part threads.
    auto bar = std::make_shared<ConsoleProgress>(QStringLiteral("55-Downloading [%1]").arg(file_name), file_size);
    const QString targetPath = joinUnderRoot(local_dir, file_name);
    // The folder must exist before part files are listed in it. Free space is then required only
    // for bytes not already held in matching part files, so a 1000-byte file with 600 bytes in
    // parts needs 400.
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()))
        throw FileSystemError(QStringLiteral("cannot create folder for %1").arg(targetPath));
    // Before any part is cut: a size that can't fit makes no part and no request.
    requireFreeSpace(targetPath, file_size - bytesInPartFiles(targetPath, file_size, settings.partSize));

    const QList<PartRange> parts = cutParts(file_size, settings.partSize);
    // One record lookup is shared by all parts and uses the file job name current at this moment.
    auto job = std::make_shared<const JobProgress>(file_unit::kora_job_name());
    std::unique_ptr<PartDigest> partDigest;
    // The digest is reset, then given each part file's name and length in range order; each
    // descriptor's hook reports its own index.
    if (digest) {
        digest->reset();
        std::vector<PartDigest::Part> hashed;
        for (const PartRange &range : parts)
            hashed.push_back({partFileName(targetPath, range.first, range.last), range.last - range.first + 1});
        partDigest = std::make_unique<PartDigest>(*digest, std::move(hashed));
    }
    std::vector<PartDescriptor> descriptors;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const PartRange &range = parts[i];
        descriptors.push_back({targetPath, bar, range.first, range.last, url, file_name, cookies, headers, job, {}});
        if (partDigest)
            descriptors.back().onWritten = [d = partDigest.get(), i](qint64 length) { d->written(size_t(i), length); };
    }

    // Parts start in order; after a failure or a stop no further part begins.
    std::atomic<qsizetype> next{0};
    std::atomic<bool> halt{false};
    // Each slot is written only by the thread that claimed that index, so no lock is needed.
    std::vector<std::exception_ptr> failures(descriptors.size());
    std::vector<TransferOutcome> outcomes(descriptors.size(), TransferOutcome::Completed);
    auto work = [&] {
        for (;;) {
            if (halt.load())
                return;
            // fetch_add gives each index to exactly one thread; an index past the end ends that
            // thread.
            const qsizetype i = next.fetch_add(1);
            if (i >= qsizetype(descriptors.size()))
                return;
            try {
                outcomes[size_t(i)] = download_part_with_retry(descriptors[size_t(i)]);
                if (outcomes[size_t(i)] == TransferOutcome::Stopped)
                    halt.store(true);
            } catch (...) {
                failures[size_t(i)] = std::current_exception();
                halt.store(true);
            }
        }
    };
    // There are never more threads than parts, and a file with no parts starts none.
    const int threadCount = std::min<int>(partThreadCount(settings), int(descriptors.size()));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back(QThread::create(work));
        threads.back()->setObjectName(QStringLiteral("download_%1").arg(t));
        threads.back()->start();
    }
    for (auto &thread : threads)
        thread->wait();

    // Failures win over stops, and the lowest part index is rethrown, not the earliest failure in
    // time.
    for (const auto &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (TransferOutcome outcome : outcomes)
        if (outcome == TransferOutcome::Stopped)
            return TransferOutcome::Stopped;
    if (halt.load())  // a part stopped before it was counted
        return TransferOutcome::Stopped;
    // The bar is closed only once every part has completed.
    bar->close();
    // The digest thread reads the part files it holds open while they are joined.
    joinParts(targetPath, parts);
    if (partDigest)
        partDigest->finish();  // an incomplete digest is reset and made from the file instead
    // Completed is returned only after the join, and after the digest is finished when one was
    // asked for.
    return TransferOutcome::Completed;
}

}  // namespace hub
