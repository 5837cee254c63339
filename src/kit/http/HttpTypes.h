#pragma once
// Requests and responses of the HTTP layer (see HttpClient.h for the rules
// every request follows).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kora::http {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// Cancels one or more requests from any thread. Copies share one flag; a
// request that sees the flag set stops within about a second (at once when
// data is flowing) and ends with Error::Cancelled.
class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<std::atomic_bool>(false)) {}
    void cancel() const { flag_->store(true); }
    bool isCancelled() const { return flag_->load(); }

private:
    std::shared_ptr<std::atomic_bool> flag_;
};

enum class Method { Get, Head, Post };

// A byte range "from-to" (both inclusive); to < 0 means up to the end.
struct ByteRange {
    qint64 from = 0;
    qint64 to = -1;
};

struct Request;
struct Response;

// Receives the body in pieces as it arrives; returning false aborts the
// transfer (the response then carries Error::Aborted).
using WriteCallback = std::function<bool(QByteArrayView chunk)>;
// Called once with the final response's status and headers before its first
// body byte reaches the write callback; returning false aborts the transfer.
using HeadCallback = std::function<bool(const Response &head)>;

struct Request {
    Method method = Method::Get;
    QString url;
    // Sent in this order after the client's default headers; a header of the
    // same name here replaces the default one.
    HeaderList headers;

    // Body of a POST and its type. Use setForm() for a form post.
    QByteArray body;
    QByteArray contentType;

    std::optional<ByteRange> range;

    // Time to make the connection (TLS handshake included).
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    // The transfer fails when fewer than lowSpeedLimit bytes per second arrive
    // for lowSpeedTime; that is the "wait for data" time-out. Whole seconds, 0 = off.
    std::chrono::seconds lowSpeedTime{60};
    long lowSpeedLimit = 1;
    // The transfer fails when no byte moves in either direction for this
    // long (checked about once a second); 0 = off.
    std::chrono::milliseconds idleTimeout{0};
    // Bound on the whole exchange; 0 = none.
    std::chrono::milliseconds totalTimeout{0};

    // Largest piece of body handed to the write callback at once (libcurl's
    // receive buffer, up to 10 MiB); 0 = libcurl's default. Large downloads
    // run with fewer callbacks and system calls with a bigger buffer.
    long receiveBufferBytes = 0;

    // GETs only (a POST never follows a redirect). Redirects stay on https,
    // or on http and https when the request started on http.
    bool followRedirects = false;
    long maxRedirects = 10;

    // A buffered body (no write callback) larger than this fails with
    // Error::TooLarge; 0 = no limit.
    qint64 maxBodyBytes = 0;

    // Streamed GET: when set, the body goes here and Response::body stays empty.
    WriteCallback onData;
    HeadCallback onHead;

    std::optional<CancelToken> cancel;
    // Asked about once a second while the transfer runs, also while no data
    // moves; true aborts it as a callback returning false does
    // (Error::Aborted). Runs on the sending thread.
    std::function<bool()> stopWhen;

    // A form post of pairs in the order given (application/x-www-form-urlencoded).
    void setForm(const QList<std::pair<QString, QString>> &pairs);
};

enum class Error {
    None,
    BadUrl,         // malformed URL or a scheme other than http/https (also after a redirect)
    Connect,        // name lookup or connection failed
    Timeout,        // connect time-out, low-speed time-out or total time-out
    Tls,            // certificate not trusted, host name mismatch, handshake failure
    Transfer,       // connection dropped, truncated or malformed answer
    TooManyRedirects,
    TooLarge,       // maxBodyBytes exceeded
    Aborted,        // a callback asked to stop
    Cancelled,      // the request's CancelToken was set
    Other,
};

struct Response {
    Error error = Error::None;
    QString errorText;       // libcurl's description; empty when error is None
    long status = 0;         // HTTP status of the final answer; 0 when none arrived
    HeaderList headers;      // headers of the final answer, in order received
    QByteArray body;         // buffered body (empty for a streamed request)
    qint64 bodyBytes = 0;    // body bytes received (also when streamed)
    QString effectiveUrl;    // the URL of the final answer, after redirects
    int redirectCount = 0;

    // The exchange itself worked (status may still be anything).
    bool completed() const { return error == Error::None; }
    // Completed with a 2xx status.
    bool ok() const { return completed() && status >= 200 && status < 300; }
    // First header of that name (case-insensitive), or nothing.
    std::optional<QByteArray> header(QByteArrayView name) const;
    // Charset parameter of Content-Type (lower case), or empty.
    QByteArray charset() const;
};

QString errorName(Error error);

}  // namespace kora::http
