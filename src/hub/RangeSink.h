#pragma once
// The file a ranged transfer appends to, and what the transfer's callbacks
// learn while it runs; finish() judges how the transfer ended.
#include "hub/HubHttp.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace hub {

class RangeSink {
public:
    // Opens path for appending; it holds `have` bytes of at most `limit`.
    // FileSystemError when it can't be opened.
    RangeSink(const QString &path, qint64 have, qint64 limit);

    qint64 written() const { return written_; }

    // Notes a failed answer status; true when the head must be refused.
    bool refuseFailedHead(const kora::http::Response &head);
    // Notes why the transfer ends; returns false for the callback to return.
    bool fail(const QString &why);
    bool stop();
    // Empties the file to take a whole body from its start.
    bool restart();
    // Appends a chunk; false (failure noted) when it would pass the limit,
    // whose text is tooLongText, or can't be written.
    bool append(QByteArrayView chunk, const QString &tooLongText);

    // Closes the file. Stopped when a stop ended the transfer; otherwise a
    // TransferError for the callbacks' failure (an over-long answer also
    // removes the file) or a failed exchange, and Completed when none of
    // these happened. The caller still checks the length.
    TransferOutcome finish(const kora::http::Response &response);

private:
    QString path_;
    QFile file_;
    qint64 written_;
    qint64 limit_;
    QString failure_;
    bool stopped_ = false;
    bool tooLong_ = false;
};

}  // namespace hub
