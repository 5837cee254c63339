// Serves the fake vendor services on 127.0.0.1 for local runs:
//   kora-fakeserver [--port N] [--https FOLDER]
// With --https a fresh test CA and server certificate go into FOLDER; point
// KORA_CA_BUNDLE at FOLDER/ca.pem. The signature constants are read from
// KORA_SIGN_PREFIX, KORA_SIGN_OFFSET and KORA_SIGN_SUFFIX.
#include "FakeServer.h"
#include "FakeWebApi.h"
#include "TestPki.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <iostream>
#include <string>

namespace {

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

int main(int argc, char **argv)
{
    int port = 8765;
    std::string pkiFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--https" && i + 1 < argc) {
            pkiFolder = argv[++i];
        } else {
            std::cerr << "usage: kora-fakeserver [--port N] [--https FOLDER]\n";
            return 2;
        }
    }
    fakeserver::WebApiOptions options;
    options.signPrefix = env("KORA_SIGN_PREFIX");
    options.signSuffix = env("KORA_SIGN_SUFFIX");
    options.signOffset = std::atoll(env("KORA_SIGN_OFFSET").c_str());
    if (options.signPrefix.empty() || options.signSuffix.empty() || env("KORA_SIGN_OFFSET").empty()) {
        std::cerr << "set KORA_SIGN_PREFIX, KORA_SIGN_OFFSET and KORA_SIGN_SUFFIX first\n";
        return 2;
    }
    // Ctrl-C and SIGTERM are taken by sigwait below, not by a handler: the
    // server threads made from here on inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        fakeserver::FakeServer::Options serverOptions;
        if (!pkiFolder.empty()) {
            serverOptions.https = true;
            serverOptions.pki = fakeserver::makeTestPki(pkiFolder);
        }
        fakeserver::FakeServer server(serverOptions);
        fakeserver::FakeWebApi api(server, options);
        server.start(port);
        std::cout << "web API: " << api.baseUrl() << "\n";
        if (serverOptions.https)
            std::cout << "CA bundle: " << serverOptions.pki.caFile << "\n";
        std::cout.flush();
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
