#include "ServerLoop.h"

#include <chrono>
#include <stdexcept>

namespace fakeserver {

RecordedRequest recordRequest(const httplib::Request &req)
{
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    r.path = req.path;
    // The query is the text after the first '?' of the raw target, e.g. "/a?x=1&y=2" gives
    // "x=1&y=2"; without a '?' both query fields stay empty.
    const size_t q = req.target.find('?');
    if (q != std::string::npos) {
        r.query = req.target.substr(q + 1);
        r.queryParams = parseForm(r.query);
    }
    for (const auto &h : req.headers)
        r.headers.emplace_back(h.first, h.second);
    r.body = req.body;
    const auto type = r.header("Content-Type");
    // rfind at position 0 is a prefix test, so "application/x-www-form-urlencoded; charset=UTF-8"
    // also parses as a form.
    if (type && type->rfind("application/x-www-form-urlencoded", 0) == 0)
        r.form = parseForm(req.body);
    r.remoteAddr = req.remote_addr;
    return r;
}

ServerLoop::ServerLoop(bool https, const TestPki &pki, std::string who) : who_(std::move(who))
{
    if (https)
        server_ = std::make_unique<httplib::SSLServer>(pki.certFile.c_str(), pki.keyFile.c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    if (!server_->is_valid())
        throw std::runtime_error(who_ + ": invalid setup (certificate or key)");
    server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
    server_->set_keep_alive_timeout(2);
}

int ServerLoop::start(int port)
{
    // A second start keeps the first port, even when another port is asked for.
    if (thread_.joinable())
        return port_;
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error(who_ + ": no free port on 127.0.0.1");
    } else {
        if (!server_->bind_to_port("127.0.0.1", port))
            throw std::runtime_error(who_ + ": cannot bind 127.0.0.1:" + std::to_string(port));
        port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket listens already; wait until the loop accepts as well.
    for (int i = 0; i < 200 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return port_;
}

void ServerLoop::stop()
{
    if (thread_.joinable()) {
        // stop has to come first: listen_after_bind only returns once the server is stopped, so
        // join alone would block.
        server_->stop();
        thread_.join();
    }
}

void ServerLoop::wait()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace fakeserver
