// Serves the fake vendor services on 127.0.0.1 for local runs:
//   kora-fakeserver [--port N] [--https FOLDER] [--module-program FILE] [--installer-program FILE]
//                   [--update-delay MS]
// With --https a fresh test CA and server certificates go into FOLDER and
// every service speaks HTTPS; point KORA_CA_BUNDLE at FOLDER/ca.pem. The
// signature constants are read from KORA_SIGN_PREFIX, KORA_SIGN_OFFSET and
// KORA_SIGN_SUFFIX. A fake model hub serves the demo modules' downloads;
// --module-program names the file each demo module installs as its program.
// The login service answers below "/wechat/" on the web API's server; its QR
// codes count as scanned after three polls, and --update-delay makes its
// update answer wait (the launcher's splash stays that long). A client update
// is on offer (found through "关于" -> "检查更新"); --installer-program names
// the file served as its installer.
#include "LocalServices.h"

#include <chrono>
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
    int updateDelayMs = 0;
    fakeserver::LocalServices::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--https" && i + 1 < argc) {
            options.pkiFolder = argv[++i];
        } else if (arg == "--module-program" && i + 1 < argc) {
            options.moduleProgram = argv[++i];
        } else if (arg == "--installer-program" && i + 1 < argc) {
            options.installerProgram = argv[++i];
        } else if (arg == "--update-delay" && i + 1 < argc) {
            updateDelayMs = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: kora-fakeserver [--port N] [--https FOLDER] [--module-program FILE]"
                         " [--installer-program FILE] [--update-delay MS]\n";
            return 2;
        }
    }
    options.signature.signPrefix = env("KORA_SIGN_PREFIX");
    options.signature.signSuffix = env("KORA_SIGN_SUFFIX");
    options.signature.signOffset = std::atoll(env("KORA_SIGN_OFFSET").c_str());
    if (options.signature.signPrefix.empty() || options.signature.signSuffix.empty()
        || env("KORA_SIGN_OFFSET").empty()) {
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
        fakeserver::LocalServices services(options);
        services.login.setUpdateDelay(std::chrono::milliseconds(updateDelayMs));
        services.start(port);
        std::cout << "web API: " << services.api.baseUrl() << "\n";
        std::cout << "login service: " << services.login.baseUrl() << "\n";
        std::cout << "model hub: " << services.hub.baseUrl() << "\n";
        if (!options.pkiFolder.empty())
            std::cout << "CA bundle: " << services.pki.caFile << "\n";
        std::cout.flush();
        int received = 0;
        sigwait(&stopSignals, &received);
        services.stop();
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
