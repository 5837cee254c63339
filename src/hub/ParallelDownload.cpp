#include "hub/RangeSink.h"
#include "hub/ParallelDownload.h"

#include "hub/DownloadSettings.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RepoPaths.h"
#include "hub/RetryPolicy.h"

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
    const QString path = partFileName(part.targetPath, part.first, part.last);
    const qint64 length = part.last - part.first + 1;
    qint64 have = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    if (have > length) {
        qCWarning(hubLog) << "discarding over-long part file" << path;
        QFile::remove(path);
        have = 0;
    }
    part.bar->update(have);
    if (have == length)
        return TransferOutcome::Completed;

    part.job->requireRecord();
    const qint64 from = part.first + have;
    setHeader(headers, "Range", QStringLiteral("bytes=%1-%2").arg(from).arg(part.last).toLatin1());
    RangeSink sink(path, have, length);
    kora::http::Request request = fileRequest(part.url, headers);
    request.onHead = [&](const kora::http::Response &head) {
        if (sink.refuseFailedHead(head))
            return false;
        // A part only takes the range it asked for, never a whole file.
        if (head.status != 206 || contentRangeStart(head) != from)
            return sink.fail(QStringLiteral("range not served (HTTP status %1)").arg(head.status));
        return true;
    };
    request.onData = [&](QByteArrayView chunk) {
        if (chunk.isEmpty())
            return true;
        if (!sink.append(chunk, QStringLiteral("part answer longer than %1 bytes").arg(length)))
            return false;
        if (part.job->hasJob()) {
            part.job->addReceived(chunk.size());
            if (part.job->stopFlag())
                return sink.stop();
        }
        part.bar->update(chunk.size());
        return true;
    };

    if (sink.finish(client.send(request)) == TransferOutcome::Stopped)
        return TransferOutcome::Stopped;
    if (sink.written() != length)
        throw TransferError(
            QStringLiteral("part body ended after %1 of %2 bytes").arg(sink.written()).arg(length));
    return TransferOutcome::Completed;
}

void appendFile(QFile &target, const QString &source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(source, in.errorString()));
    constexpr qint64 block = 4 * 1024 * 1024;
    QByteArray buffer(block, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), block);
        if (n < 0)
            throw FileSystemError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        if (target.write(buffer.constData(), n) != n)
            throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(target.fileName(), target.errorString()));
    }
}

// Joins the part files in order into the target and deletes them. The first
// part file becomes the target itself, which saves copying it.
void joinParts(const QString &targetPath, const QList<PartRange> &parts)
{
    if (QFileInfo::exists(targetPath) && !QFile::remove(targetPath))
        throw FileSystemError(QStringLiteral("cannot replace %1").arg(targetPath));
    if (parts.isEmpty()) {
        QFile empty(targetPath);
        if (!empty.open(QIODevice::WriteOnly))
            throw FileSystemError(QStringLiteral("cannot create %1: %2").arg(targetPath, empty.errorString()));
        return;
    }
    const QString first = partFileName(targetPath, parts[0].first, parts[0].last);
    if (!QFile::rename(first, targetPath))
        throw FileSystemError(QStringLiteral("cannot move %1 to %2").arg(first, targetPath));
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(targetPath, target.errorString()));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString source = partFileName(targetPath, parts[i].first, parts[i].last);
        appendFile(target, source);
        QFile::remove(source);
    }
    if (!target.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString()));
}

}  // namespace

QList<PartRange> cutParts(qint64 fileSize, qint64 partSize)
{
    QList<PartRange> parts;
    const qint64 full = fileSize / partSize;
    for (qint64 i = 0; i < full; ++i)
        parts.append({i * partSize, (i + 1) * partSize - 1});
    if (full * partSize < fileSize)
        parts.append({full * partSize, fileSize - 1});
    return parts;
}

QString partFileName(const QString &targetPath, qint64 first, qint64 last)
{
    return QStringLiteral("%1_%2_%3").arg(targetPath, QString::number(first), QString::number(last));
}

TransferOutcome download_part_with_retry(const PartDescriptor &part)
{
    Headers headers = part.headers;
    setHeader(headers, "X-Request-ID", newRequestId());
    RetryPolicy retry(API_FILE_DOWNLOAD_RETRY_TIMES);
    auto client = makeClient(part.cookies);
    for (;;) {
        try {
            return partAttempt(*client, part, headers);
        } catch (const RetryError &) {
            throw;
        } catch (const HubError &e) {
            retry.increment(QStringLiteral("GET"), part.url, e.message());
            qCWarning(hubLog).noquote()
                << QStringLiteral("Downloading: %1 failed, reason: %2 will retry").arg(part.targetPath, e.message());
            retry.sleep();
        }
    }
}

TransferOutcome parallel_download(const QString &url, const QString &local_dir, const QString &file_name,
                                  const CookieJar &cookies, const Headers &headers, qint64 file_size)
{
    const DownloadSettings settings = downloadSettings();
    auto bar = std::make_shared<ConsoleProgress>(QStringLiteral("55-Downloading [%1]").arg(file_name), file_size);
    const QString targetPath = joinUnderRoot(local_dir, file_name);
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()))
        throw FileSystemError(QStringLiteral("cannot create folder for %1").arg(targetPath));

    const QList<PartRange> parts = cutParts(file_size, settings.partSize);
    auto job = std::make_shared<const JobProgress>(file_unit::kora_job_name());
    std::vector<PartDescriptor> descriptors;
    for (const PartRange &range : parts)
        descriptors.push_back({targetPath, bar, range.first, range.last, url, file_name, cookies, headers, job});

    // Parts start in order; after a failure or a stop no further part begins.
    std::atomic<qsizetype> next{0};
    std::atomic<bool> halt{false};
    std::vector<std::exception_ptr> failures(descriptors.size());
    std::vector<TransferOutcome> outcomes(descriptors.size(), TransferOutcome::Completed);
    auto work = [&] {
        for (;;) {
            if (halt.load())
                return;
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
    const int threadCount = std::min<int>(partThreadCount(settings), int(descriptors.size()));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back(QThread::create(work));
        threads.back()->setObjectName(QStringLiteral("download_%1").arg(t));
        threads.back()->start();
    }
    for (auto &thread : threads)
        thread->wait();

    for (const auto &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (TransferOutcome outcome : outcomes)
        if (outcome == TransferOutcome::Stopped)
            return TransferOutcome::Stopped;
    if (halt.load())  // a part stopped before it was counted
        return TransferOutcome::Stopped;
    bar->close();
    joinParts(targetPath, parts);
    return TransferOutcome::Completed;
}

}  // namespace hub
