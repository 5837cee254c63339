#pragma once
// The one way this program speaks HTTP. A thin RAII wrapper around a libcurl
// easy handle that makes every request follow the same rules:
//
//   * server certificates are always verified, against the system store and,
//     when the setting CaBundle names a PEM file, the authorities in that
//     file as well; nothing here or anywhere else turns the check off;
//   * no proxy for any host, whatever the environment says;
//   * only http and https, also after a redirect;
//   * a POST never follows a redirect (the token it carries goes nowhere
//     else); a GET follows redirects only when asked, and then only to https,
//     or to http and https when the request itself started on http;
//   * the status of the final answer is returned for every status (4xx/5xx
//     are not transfer errors).
//
// Usage:
//   kora::http::HttpClient client;
//   auto r = client.postForm(url, {{"a", "1"}});             // buffered body
//   kora::http::Request req; req.url = url;
//   req.range = kora::http::ByteRange{1000};                  // "Range: bytes=1000-"
//   req.onData = [&](QByteArrayView b) { return file.write(b) == b.size(); };
//   auto s = client.send(req);                                // streamed GET
//
// One client runs one request at a time and must not be used by two threads
// at once; it keeps its connections and its cookies (libcurl's cookie engine,
// Set-Cookie answers are stored and sent back) from one request to the next,
// so many requests to one host are cheap. Clients that share an HttpSession
// share cookies, DNS answers, TLS sessions and connections, so several
// threads, one client each, can work for one logical session.
#include "kit/http/HttpTypes.h"

#include <QStringList>

#include <memory>

namespace kora::http {

// Cookies, DNS cache, TLS sessions and the connection pool shared by several
// clients, safe to use from several threads (each with its own client).
class HttpSession {
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    // libcurl's CURLSH handle (void* so this header needs no libcurl).
    void *nativeHandle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class HttpClient {
public:
    // A client with its own cookie store and connections.
    HttpClient();
    // A client that shares cookies and connections with the other clients of session.
    explicit HttpClient(std::shared_ptr<HttpSession> session);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Sent with every request before the request's own headers (for example
    // a User-Agent or an X-Request-ID).
    void setDefaultHeaders(const HeaderList &headers);
    const HeaderList &defaultHeaders() const;

    // Runs one request to its end on the calling thread.
    Response send(const Request &request);

    // Shorthands.
    Response get(const QString &url);
    Response postForm(const QString &url, const QList<std::pair<QString, QString>> &pairs);

    // Cookies in Netscape cookie-file lines (what libcurl holds now).
    QStringList cookies() const;
    // Adds one cookie, as a Netscape cookie-file line or a "Set-Cookie:" header line.
    void addCookie(const QString &line);
    void clearCookies();

    // Closes the pooled connections of this client (not of a shared session).
    void resetConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The extra trust store in use: the CaBundle setting's file, or empty.
QString caBundlePath();

}  // namespace kora::http
