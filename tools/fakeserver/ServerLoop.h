#pragma once
// What the fake services share about running a server: an HTTP or HTTPS
// server on 127.0.0.1 whose accept loop runs on a thread of its own.
#include "FakeServer.h"
#include "TestPki.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace fakeserver {

// What the services record of one request; form posts also as ordered pairs.
RecordedRequest recordRequest(const httplib::Request &req);

class ServerLoop {
public:
    // A server with the test certificate when https; `who` names it in errors.
    ServerLoop(bool https, const TestPki &pki, std::string who);
    ~ServerLoop() { stop(); }

    httplib::Server &server() { return *server_; }

    // Binds 127.0.0.1:port (0: any free port), starts accepting and returns
    // the port. Does nothing but return the port when it runs already.
    int start(int port = 0);
    // Stops accepting and joins the loop.
    void stop();
    // Blocks until the loop ends (for the stand-alone program).
    void wait();
    bool running() const { return thread_.joinable(); }
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string who_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace fakeserver
