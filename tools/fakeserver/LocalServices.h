#pragma once
// The fake vendor services of a local run, as kora-fakeserver serves them and
// the end-to-end test starts them: the web API with the demo catalogue and a
// client update on offer, the login service whose QR codes count as scanned
// after a few polls, and the model hub with the demo modules' downloads. With
// a folder for a test authority every service speaks HTTPS.
//
//   LocalServices services({.signature = ..., .pkiFolder = "...", .moduleProgram = "..."});
//   services.start();
//   // client: services.api.baseUrl(), services.login.baseUrl(), services.hub.baseUrl(), services.pki.caFile
#include "DemoDownloads.h"
#include "FakeHub.h"
#include "FakeLoginService.h"
#include "FakeServer.h"
#include "FakeWebApi.h"
#include "TestPki.h"

#include <string>

namespace fakeserver {

class LocalServices {
public:
    struct Options {
        WebApiOptions signature;
        std::string pkiFolder;         // a fresh test authority goes there; empty: plain HTTP
        std::string moduleProgram;     // the file each demo module installs as its program
        std::string installerProgram;  // the offered update's installer; empty: none to fetch
    };

    // Throws std::runtime_error when a file can't be read or made.
    explicit LocalServices(const Options &options);
    ~LocalServices();
    LocalServices(const LocalServices &) = delete;
    LocalServices &operator=(const LocalServices &) = delete;

    // Serves the web API and the login service on port (0: a free one) and
    // the hub on a free port, all on 127.0.0.1, with the update on offer.
    void start(int port = 0);
    void stop();

    const TestPki pki;  // empty without HTTPS
    FakeServer server;
    FakeWebApi api;
    FakeLoginService login;
    FakeHub hub;
    DemoDownloads downloads;
};

}  // namespace fakeserver
