/*
 * Appends a ranged answer to a part file through a buffer of the engine's chunk size, counting
 * received bytes in written_ against the limit and bytes actually written in onDisk_. Each write
 * feeds the optional digest and reports onDisk_ to the hook, so a follower sees only bytes that
 * are on disk. The callbacks just note a failure, a stop or an over-long answer and return false;
 * finish() turns those notes into an outcome in a fixed order: local failure, then stop, then
 * over-long answer, then callback failure, then failed exchange.
 */
#include "hub/RangeSink.h"

#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "kit/core/Sha256.h"

#include <cstring>

namespace hub {

// onDisk_ starts equal to written_ because the `have` bytes are already in the file.
RangeSink::RangeSink(const QString &path, qint64 have, qint64 limit, kora::Sha256 *digest, WrittenHook onWritten)
    : path_(path), file_(path), written_(have), limit_(limit), digest_(digest), onWritten_(std::move(onWritten)),
      gathered_(new char[API_FILE_DOWNLOAD_CHUNK_SIZE]), onDisk_(have)
{
    // Append mode places new bytes after the bytes kept from an earlier attempt.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(path, file_.errorString()));
}

RangeSink::~RangeSink()
{
    // Only reached without finish() when the exchange itself threw.
    if (file_.isOpen() && !tooLong_)
        flushGathered();
}

bool RangeSink::refuseFailedHead(const kora::http::Response &head)
{
    if (!isHttpFailure(head.status))
        return false;
    fail(QStringLiteral("HTTP status %1").arg(head.status));
    return true;
}

bool RangeSink::fail(const QString &why)
{
    failure_ = why;
    return false;
}

bool RangeSink::stop()
{
    stopped_ = true;
    return false;
}

bool RangeSink::restart()
{
    // Gathered bytes belong to the body being replaced, so they are dropped unwritten.
    gatheredBytes_ = 0;
    if (!file_.resize(0)) {
        localFailure_ = QStringLiteral("cannot empty %1: %2").arg(path_, file_.errorString());
        return false;
    }
    written_ = 0;
    onDisk_ = 0;
    if (digest_)
        digest_->reset();
    // A hook that follows growth learns that the file was emptied.
    if (onWritten_)
        onWritten_(0);
    return true;
}

bool RangeSink::writeOut(QByteArrayView bytes)
{
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        localFailure_ = QStringLiteral("cannot write %1: %2").arg(path_, file_.errorString());
        return false;
    }
    onDisk_ += bytes.size();
    if (digest_)
        digest_->update(bytes);
    if (onWritten_)
        onWritten_(onDisk_);
    return true;
}

bool RangeSink::flushGathered()
{
    if (gatheredBytes_ == 0)
        return true;
    const qint64 n = gatheredBytes_;
    // The count is cleared before writing, so a failed write is not tried again by finish() or the
    // destructor.
    gatheredBytes_ = 0;
    return writeOut(QByteArrayView(gathered_.get(), n));
}

bool RangeSink::append(QByteArrayView chunk)
{
    // Example: limit 100, 90 received and a 20-byte chunk: 110 passes the limit, tooLong_ is set
    // and nothing of the chunk is kept.
    if (written_ + chunk.size() > limit_) {
        tooLong_ = true;
        return false;
    }
    written_ += chunk.size();
    constexpr qint64 whole = API_FILE_DOWNLOAD_CHUNK_SIZE;
    while (!chunk.isEmpty()) {
        if (gatheredBytes_ == 0 && chunk.size() >= whole) {
            // A whole chunk already in one piece goes out without a copy.
            if (!writeOut(chunk.first(whole)))
                return false;
            chunk = chunk.sliced(whole);
            continue;
        }
        // Example with a 4-byte chunk size: 3 gathered and a 6-byte chunk: 1 byte fills the
        // buffer, which is flushed, the next pass writes 4 bytes directly, and 1 byte is left
        // gathered.
        const qint64 take = std::min<qint64>(whole - gatheredBytes_, chunk.size());
        std::memcpy(gathered_.get() + gatheredBytes_, chunk.data(), size_t(take));
        gatheredBytes_ += take;
        chunk = chunk.sliced(take);
        if (gatheredBytes_ == whole && !flushGathered())
            return false;
    }
    return true;
}

TransferOutcome RangeSink::finish(const kora::http::Response &response)
{
    // An over-long answer is not this file: nothing of it is kept.
    if (!tooLong_)
        flushGathered();
    file_.close();
    if (!localFailure_.isEmpty())
        throw FileSystemError(localFailure_);
    if (stopped_)
        return TransferOutcome::Stopped;
    if (tooLong_) {
        QFile::remove(path_);
        throw TransferError(QStringLiteral("answer longer than %1 bytes").arg(limit_));
    }
    if (!failure_.isEmpty())
        throw TransferError(failure_);
    if (!response.completed() || isHttpFailure(response.status))
        throw TransferError(failureText(response));
    return TransferOutcome::Completed;
}

}  // namespace hub
