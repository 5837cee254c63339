/*
 * Implements the engine's shared HTTP helpers: header lists edited and read without regard to
 * case, clients loaded with a cookie jar and optionally a shared session, random request ids, the
 * start offset of a Content-Range answer, the standard file GET and the text of a failed exchange.
 */
#include "hub/HubHttp.h"

#include "hub/HubConstants.h"

#include <QUuid>

namespace hub {

void setHeader(Headers &headers, const QByteArray &name, const QByteArray &value)
{
    // Only the first header that matches is overwritten, so later duplicates already in the list
    // stay as they are; with no match the header is appended at the end.
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

std::optional<QByteArray> headerValue(const Headers &headers, QByteArrayView name)
{
    for (const auto &h : headers)
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return std::nullopt;
}

std::unique_ptr<kora::http::HttpClient> makeClient(const CookieJar &cookies,
                                                   std::shared_ptr<kora::http::HttpSession> session)
{
    auto client = session ? std::make_unique<kora::http::HttpClient>(std::move(session))
                          : std::make_unique<kora::http::HttpClient>();
    for (const QString &line : cookies)
        client->addCookie(line);
    return client;
}

QByteArray newRequestId()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128);
}

std::optional<qint64> contentRangeStart(const kora::http::Response &head)
{
    const auto value = head.header("Content-Range");
    if (!value)
        return std::nullopt;
    QByteArray text = value->trimmed();
    if (!text.startsWith("bytes "))
        return std::nullopt;
    text = text.mid(6);
    const qsizetype dash = text.indexOf('-');
    if (dash <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 start = text.left(dash).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(start) : std::nullopt;
}

kora::http::Request fileRequest(const QString &url, const Headers &headers)
{
    kora::http::Request request;
    request.url = url;
    request.headers = headers;
    request.followRedirects = true;
    // The receive buffer matches the 1 MiB chunk size, and the same 60-second limit serves both
    // connecting and the low-speed window.
    request.receiveBufferBytes = long(API_FILE_DOWNLOAD_CHUNK_SIZE);
    request.connectTimeout = std::chrono::seconds(API_FILE_DOWNLOAD_TIMEOUT);
    request.lowSpeedTime = std::chrono::seconds(API_FILE_DOWNLOAD_TIMEOUT);
    return request;
}

QString failureText(const kora::http::Response &response)
{
    // An exchange that never completed is described by its transport error; a completed one is
    // described by its status.
    if (!response.completed())
        return QStringLiteral("%1: %2").arg(kora::http::errorName(response.error), response.errorText);
    return QStringLiteral("HTTP status %1").arg(response.status);
}

}  // namespace hub
