#include "hub/RangeSink.h"

#include "hub/HubErrors.h"

namespace hub {

RangeSink::RangeSink(const QString &path, qint64 have, qint64 limit)
    : path_(path), file_(path), written_(have), limit_(limit)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(path, file_.errorString()));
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
    if (!file_.resize(0))
        return fail(QStringLiteral("cannot empty %1").arg(path_));
    file_.seek(0);
    written_ = 0;
    return true;
}

bool RangeSink::append(QByteArrayView chunk, const QString &tooLongText)
{
    if (written_ + chunk.size() > limit_) {
        tooLong_ = true;
        return fail(tooLongText);
    }
    if (file_.write(chunk.data(), chunk.size()) != chunk.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(path_, file_.errorString()));
    written_ += chunk.size();
    return true;
}

TransferOutcome RangeSink::finish(const kora::http::Response &response)
{
    file_.close();
    if (stopped_)
        return TransferOutcome::Stopped;
    if (tooLong_)
        QFile::remove(path_);
    if (!failure_.isEmpty())
        throw TransferError(failure_);
    if (!response.completed() || isHttpFailure(response.status))
        throw TransferError(failureText(response));
    return TransferOutcome::Completed;
}

}  // namespace hub
