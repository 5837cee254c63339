#pragma once
// Shared pieces of the engine's HTTP use: cookie jars, header maps, request
// ids and the outcome of a transfer.
#include "kit/http/HttpClient.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace hub {

// Login cookies as libcurl keeps them (Netscape cookie-file lines, each
// bound to its domain); empty means no cookies.
using CookieJar = QStringList;
using Headers = kora::http::HeaderList;

// Sets name to value, replacing a header of that name (case-insensitive).
void setHeader(Headers &headers, const QByteArray &name, const QByteArray &value);
std::optional<QByteArray> headerValue(const Headers &headers, QByteArrayView name);

// A client that holds the jar's cookies, optionally sharing a session.
std::unique_ptr<kora::http::HttpClient> makeClient(const CookieJar &cookies,
                                                   std::shared_ptr<kora::http::HttpSession> session = {});

// 32 lower-case hex digits of a random version-4 UUID.
QByteArray newRequestId();

// First byte offset of a "Content-Range: bytes a-b/n" answer, or nothing.
std::optional<qint64> contentRangeStart(const kora::http::Response &head);

// A transfer loop ends with the bytes in place, or early on the job's stop flag.
enum class TransferOutcome { Completed, Stopped };

// A GET of a file's bytes: the engine's chunk size and time-outs, redirects followed.
kora::http::Request fileRequest(const QString &url, const Headers &headers);

// An answer status that fails the transfer.
inline bool isHttpFailure(int status) { return status >= 400 && status <= 599; }

// Text of a failed exchange for retry messages.
QString failureText(const kora::http::Response &response);


}  // namespace hub
