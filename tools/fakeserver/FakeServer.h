#pragma once
// A small HTTP/HTTPS server on 127.0.0.1 that stands in for the vendor's
// services in tests and local runs. It records every request, answers from
// registered routes, and lets a test script the next answers of a path
// (status, body, delay, a dropped connection, a redirect).
//
//   fakeserver::FakeServer server;                     // or {.https = true, .pki = pki}
//   server.route("GET", "/images/*", handler);        // "*" at the end: prefix
//   server.script("POST", "/api/get/getlist", {Reply::status(500), Reply::status(500)});
//   server.start();                                    // free port, own thread
//   ... client talks to server.baseUrl() ...
//   auto seen = server.requests("POST", "/api/get/getlist");
//
// Scripted answers come first, one per request, in order; once a path's
// script is used up its route answers again; a path without route answers 404.
#include "TestPki.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fakeserver {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;      // without the query
    std::string query;     // raw text after "?", empty when none
    std::string target;    // path and query as sent
    Pairs headers;         // names as sent
    std::string body;      // raw body bytes
    Pairs form;            // body read as an url-encoded form, in order (empty for other bodies)
    Pairs queryParams;     // query read the same way
    std::string remoteAddr;

    // First header of that name (case-insensitive), or nothing.
    std::optional<std::string> header(const std::string &name) const;
    // First form value of that name, or nothing.
    std::optional<std::string> formValue(const std::string &name) const;
    std::optional<std::string> queryValue(const std::string &name) const;
    // Form names in body order.
    std::vector<std::string> formNames() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    Pairs headers;
    // Wait this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay{0};
    // Send the status line, the headers and half the body, then close the
    // connection: the client sees a broken answer.
    bool drop = false;
    // Send the body in chunked transfer, without a Content-Length.
    bool chunked = false;
    // The Content-Length to announce whatever the body's size: with a body
    // shorter than that, the connection closes after the body; with chunked,
    // the header is sent beside the chunked body (which the client must then
    // not trust).
    std::optional<unsigned long long> announcedLength;
    // Send the body in pieces of this many bytes, one every paceInterval
    // (cut short when the server stops); 0 sends it at once.
    size_t paceBytes = 0;
    std::chrono::milliseconds paceInterval{0};

    static Reply json(std::string body, int status = 200);
    static Reply text(std::string body, int status = 200, std::string contentType = "text/plain; charset=utf-8");
    static Reply bytes(std::string body, std::string contentType);
    static Reply withStatus(int status);
    static Reply redirect(std::string location, int status = 302);
    static Reply dropped();
    Reply &after(std::chrono::milliseconds wait) { delay = wait; return *this; }
    Reply &withoutLength() { chunked = true; return *this; }
    Reply &announcing(unsigned long long length) { announcedLength = length; return *this; }
    Reply &paced(size_t bytes, std::chrono::milliseconds interval)
    {
        paceBytes = bytes;
        paceInterval = interval;
        return *this;
    }
    // One byte at a time, this long apart, with the full Content-Length.
    Reply &trickled(std::chrono::milliseconds pace) { return paced(1, pace); }
};

using Handler = std::function<Reply(const RecordedRequest &)>;

class FakeServer {
public:
    struct Options {
        bool https = false;
        TestPki pki;  // required when https
    };

    FakeServer();
    explicit FakeServer(Options options);
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    // Binds a free port on 127.0.0.1 (or port, when not 0) and serves on a
    // thread of its own. Throws std::runtime_error when it cannot bind.
    void start(int port = 0);
    // Stops serving and waits for the server thread; delayed answers are cut short.
    void stop();
    // Blocks until stop() (for the stand-alone program).
    void wait();

    int port() const;
    bool isHttps() const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT", no trailing slash.
    std::string baseUrl() const;
    std::string url(const std::string &path) const { return baseUrl() + path; }

    // method "GET", "POST", ... ("GET" also serves HEAD); pattern an exact
    // path, or a prefix when it ends in "*". Later routes win over earlier ones.
    void route(const std::string &method, const std::string &pattern, Handler handler);
    // The next requests to exactly this path get these answers, in order.
    void script(const std::string &method, const std::string &path, std::vector<Reply> replies);
    void clearScripts();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string &method, const std::string &path) const;
    size_t count(const std::string &method, const std::string &path) const;
    void clearRequests();
    // Waits until at least n requests were recorded in all; false on time-out.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Pairs of an url-encoded text ("a=1&b=%20"), "+" read as a blank.
Pairs parseForm(const std::string &text);

}  // namespace fakeserver
