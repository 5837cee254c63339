/*
 * A scriptable HTTP or HTTPS server for tests, built on httplib through a ServerLoop. Every method
 * and path goes to one handler. That handler records the request, takes the next scripted reply
 * for the method and path if one is queued, and otherwise uses the most recently added matching
 * route. The Reply then decides how the answer goes out: after a delay, cut off halfway, paced one
 * byte at a time, chunked, or whole. One mutex guards the routes, scripts and records. Its
 * condition variable wakes request waiters and cuts delays short on stop().
 */
#include "FakeServer.h"
#include "ServerLoop.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace fakeserver {
namespace {

bool equalsNoCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
              });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes form encoding: '+' becomes a space, and '%' followed by two hex digits becomes that
// byte. Any other '%' is copied unchanged.
std::string decodeComponent(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Returns the first pair with the name, so a name given twice yields its first value.
std::optional<std::string> find(const Pairs &pairs, const std::string &name, bool noCase)
{
    for (const auto &p : pairs)
        if (noCase ? equalsNoCase(p.first, name) : p.first == name)
            return p.second;
    return std::nullopt;
}

struct Route {
    std::string method;
    std::string pattern;
    Handler handler;

    bool matches(const std::string &m, const std::string &path) const
    {
        if (m != method && !(method == "GET" && m == "HEAD"))
            return false;
        if (!pattern.empty() && pattern.back() == '*')
            return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
        return path == pattern;
    }
};

}  // namespace

// Empty segments are skipped, and a part with no '=' gets an empty value. For example, "a=1&&b"
// gives (a, 1) and (b, ""), and an empty text gives no pairs.
Pairs parseForm(const std::string &text)
{
    Pairs pairs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(decodeComponent(part), std::string());
            else
                pairs.emplace_back(decodeComponent(part.substr(0, eq)), decodeComponent(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> RecordedRequest::header(const std::string &name) const { return find(headers, name, true); }
std::optional<std::string> RecordedRequest::formValue(const std::string &name) const { return find(form, name, false); }
std::optional<std::string> RecordedRequest::queryValue(const std::string &name) const { return find(queryParams, name, false); }

std::vector<std::string> RecordedRequest::formNames() const
{
    std::vector<std::string> names;
    for (const auto &p : form)
        names.push_back(p.first);
    return names;
}

Reply Reply::json(std::string body, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::text(std::string body, int status, std::string contentType)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

Reply Reply::bytes(std::string body, std::string contentType)
{
    return text(std::move(body), 200, std::move(contentType));
}

Reply Reply::withStatus(int status)
{
    return text("status " + std::to_string(status), status);
}

Reply Reply::redirect(std::string location, int status)
{
    Reply r = text("", status);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

// Carries 64 bytes so that handle() has half of them, 32, to send before it cuts the connection.
Reply Reply::dropped()
{
    Reply r = text(std::string(64, 'x'));
    r.drop = true;
    return r;
}

struct FakeServer::Impl {
    Options options;
    std::unique_ptr<ServerLoop> loop;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::vector<Route> routes;
    std::map<std::pair<std::string, std::string>, std::vector<Reply>> scripts;
    std::vector<RecordedRequest> recorded;

    // A queued script reply comes before any route, and each reply is used once in order. HEAD
    // takes from the GET queue. The handler is copied under the lock and then run after the lock
    // is released, so a handler can call server methods that take the mutex without blocking
    // itself.
    Reply answer(const RecordedRequest &r)
    {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            const std::string method = r.method == "HEAD" ? "GET" : r.method;
            auto it = scripts.find({method, r.path});
            if (it != scripts.end() && !it->second.empty()) {
                Reply reply = it->second.front();
                it->second.erase(it->second.begin());
                return reply;
            }
            // Searches from the last route added, so a later route() call overrides an earlier
            // route for the same path.
            for (auto route = routes.rbegin(); route != routes.rend(); ++route) {
                if (route->matches(r.method, r.path)) {
                    handler = route->handler;
                    break;
                }
            }
        }
        if (!handler)
            return Reply::text("not found", 404);
        // A handler that throws becomes a 500 answer with its message, so the request still gets a
        // reply.
        try {
            return handler(r);
        } catch (const std::exception &e) {
            return Reply::text(std::string("handler failed: ") + e.what(), 500);
        }
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        // Recorded and announced before the answer is built, so waitForRequests() sees a request
        // even while its reply is delayed or held.
        RecordedRequest r = recordRequest(req);
        {
            std::lock_guard lock(mutex);
            recorded.push_back(r);
        }
        changed.notify_all();
        Reply reply = answer(r);
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            // Waits on the condition variable instead of sleeping, so stop() ends the delay at
            // once.
            changed.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        res.status = reply.status;
        for (const auto &h : reply.headers)
            res.set_header(h.first, h.second);
        if (reply.drop) {
            auto body = std::make_shared<std::string>(std::move(reply.body));
            // Declares the full length but writes only the first half, then returns false. The
            // client therefore gets a body shorter than its Content-Length.
            res.set_content_provider(body->size(), reply.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset == 0)
                                             sink.write(body->data(), body->size() / 2);
                                         return false;  // closes the connection mid-answer
                                     });
            return;
        }
        if (reply.bytePace.count() > 0) {
            auto body = std::make_shared<std::string>(std::move(reply.body));
            res.set_content_provider(body->size(), reply.contentType,
                                     [this, body, pace = reply.bytePace](size_t offset, size_t, httplib::DataSink &sink) {
                                         std::unique_lock lock(mutex);
                                         if (changed.wait_for(lock, pace, [this] { return stopping; }))
                                             return false;
                                         lock.unlock();
                                         return sink.write(body->data() + offset, 1);
                                     });
            return;
        }
        if (reply.chunked) {
            auto body = std::make_shared<std::string>(std::move(reply.body));
            // Writes all remaining bytes in one call, and signals the end on the next call.
            res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink &sink) {
                if (offset < body->size())
                    sink.write(body->data() + offset, body->size() - offset);
                else
                    sink.done();
                return true;
            });
            return;
        }
        // httplib cuts the body to a requested range but leaves the status alone.
        if (!req.ranges.empty() && reply.status == 200)
            res.status = 206;
        // These answers carry no body; bytes written after them would be read
        // as the next answer on a kept-alive connection.
        if (reply.status == 204 || reply.status == 304 || reply.status < 200)
            return;
        // Only reached by replies that are not dropped, paced or chunked.
        res.set_content(reply.body, reply.contentType);
    }
};

FakeServer::FakeServer() : FakeServer(Options{}) {}

FakeServer::FakeServer(Options options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    d->loop = std::make_unique<ServerLoop>(d->options.https, d->options.pki, "fake server");
    httplib::Server &server = d->loop->server();
    // httplib gets a catch-all pattern for every method, so all dispatching happens in handle()
    // against this server's own route table.
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    const std::string all = ".*";
    server.Get(all, handler);
    server.Post(all, handler);
    server.Put(all, handler);
    server.Delete(all, handler);
    server.Patch(all, handler);
    server.Options(all, handler);
}

FakeServer::~FakeServer()
{
    stop();
}

void FakeServer::start(int port)
{
    // Clears stopping again before a restart. Otherwise delays and paces left over from an earlier
    // stop() would end at once.
    if (d->loop->running())
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    d->loop->start(port);
}

void FakeServer::stop()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    // Wakes answers held in a delay or a byte pace so they finish before the loop is stopped.
    d->changed.notify_all();
    d->loop->stop();
}

void FakeServer::wait()
{
    d->loop->wait();
}

int FakeServer::port() const { return d->loop->port(); }
bool FakeServer::isHttps() const { return d->options.https; }

std::string FakeServer::baseUrl() const
{
    // Always the loopback address, with whatever port the loop is bound to.
    return std::string(d->options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(d->loop->port());
}

void FakeServer::route(const std::string &method, const std::string &pattern, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.push_back({method, pattern, std::move(handler)});
}

void FakeServer::script(const std::string &method, const std::string &path, std::vector<Reply> replies)
{
    std::lock_guard lock(d->mutex);
    // Appends to the queue already there, so replies from several calls are used one after
    // another.
    auto &queue = d->scripts[{method, path}];
    for (auto &r : replies)
        queue.push_back(std::move(r));
}

void FakeServer::clearScripts()
{
    std::lock_guard lock(d->mutex);
    d->scripts.clear();
}

std::vector<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

// Matches the method exactly, so HEAD requests are not counted under GET here, although they share
// GET's scripts and routes.
std::vector<RecordedRequest> FakeServer::requests(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(d->mutex);
    std::vector<RecordedRequest> out;
    for (const auto &r : d->recorded)
        if (r.method == method && r.path == path)
            out.push_back(r);
    return out;
}

size_t FakeServer::count(const std::string &method, const std::string &path) const
{
    return requests(method, path).size();
}

void FakeServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
}

// Counts every request recorded since the last clearRequests(), whatever its path. Returns false
// if fewer than n have arrived when the timeout runs out.
bool FakeServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->mutex);
    return d->changed.wait_for(lock, timeout, [&] { return d->recorded.size() >= n; });
}

}  // namespace fakeserver
