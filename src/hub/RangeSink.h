#pragma once
// The file a ranged transfer appends to, and what the transfer's callbacks
// learn while it runs; finish() judges how the transfer ended.
//
// Received bytes are gathered and written in whole chunks of the engine's
// chunk size; every end of an attempt (stop, failure, completion) writes what
// is gathered, so the file's length is always the number of bytes received
// and kept, as the resume rule needs.
#include "hub/HubHttp.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

namespace kora {
class Sha256;
}

namespace hub {

class RangeSink {
public:
    // Learns the file's length after each write.
    using WrittenHook = std::function<void(qint64 fileLength)>;

    // Opens path for appending; it holds `have` bytes of at most `limit`.
    // digest, when given, is fed every byte written here. FileSystemError
    // when the file can't be opened.
    RangeSink(const QString &path, qint64 have, qint64 limit, kora::Sha256 *digest = nullptr, WrittenHook onWritten = {});
    ~RangeSink();
    RangeSink(const RangeSink &) = delete;
    RangeSink &operator=(const RangeSink &) = delete;

    // Bytes of the file received so far, gathered ones included.
    qint64 written() const { return written_; }

    // Notes a failed answer status; true when the head must be refused.
    bool refuseFailedHead(const kora::http::Response &head);
    // Notes why the transfer ends; returns false for the callback to return.
    bool fail(const QString &why);
    bool stop();
    // Empties the file (and the digest) to take a whole body from its start.
    bool restart();
    // Takes a chunk; false (failure noted) when it would pass the limit or
    // can't be written.
    bool append(QByteArrayView chunk);

    // Writes what is gathered and closes the file. A local write failure is a
    // FileSystemError. Then Stopped when a stop ended the transfer; otherwise
    // a TransferError for the callbacks' failure (an over-long answer also
    // removes the file) or a failed exchange, and Completed when none of
    // these happened. The caller still checks the length.
    TransferOutcome finish(const kora::http::Response &response);

private:
    bool writeOut(QByteArrayView bytes);
    bool flushGathered();

    QString path_;
    QFile file_;
    qint64 written_;
    qint64 limit_;
    kora::Sha256 *digest_;
    WrittenHook onWritten_;
    std::unique_ptr<char[]> gathered_;
    qint64 gatheredBytes_ = 0;
    qint64 onDisk_;
    QString failure_;
    QString localFailure_;
    bool stopped_ = false;
    bool tooLong_ = false;
};

}  // namespace hub
