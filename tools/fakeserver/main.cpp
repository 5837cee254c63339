// Serves the fake vendor services on 127.0.0.1 for local runs:
//   kora-fakeserver [--port N] [--https FOLDER] [--module-program FILE] [--installer-program FILE]
// With --https a fresh test CA and server certificate go into FOLDER; point
// KORA_CA_BUNDLE at FOLDER/ca.pem. The signature constants are read from
// KORA_SIGN_PREFIX, KORA_SIGN_OFFSET and KORA_SIGN_SUFFIX. A fake model hub
// serves the demo modules' downloads; --module-program names the file each
// demo module installs as its program. The login service answers below
// "/wechat/" on the web API's server. A client update is on offer (found
// through "关于" -> "检查更新"); --installer-program names the file served as
// its installer.
#include "DemoDownloads.h"
#include "FakeHub.h"
#include "FakeLoginService.h"
#include "FakeServer.h"
#include "FakeWebApi.h"
#include "TestPki.h"

#include <openssl/rand.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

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
    std::string moduleProgram;
    std::string installerProgram;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--https" && i + 1 < argc) {
            pkiFolder = argv[++i];
        } else if (arg == "--module-program" && i + 1 < argc) {
            moduleProgram = argv[++i];
        } else if (arg == "--installer-program" && i + 1 < argc) {
            installerProgram = argv[++i];
        } else {
            std::cerr << "usage: kora-fakeserver [--port N] [--https FOLDER] [--module-program FILE]"
                         " [--installer-program FILE]\n";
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
        if (!installerProgram.empty()) {
            std::ifstream file(installerProgram, std::ios::binary);
            if (!file)
                throw std::runtime_error("cannot read " + installerProgram);
            api.setInstaller(std::string(std::istreambuf_iterator<char>(file), {}));
        }
        // The QR codes of the fake login service are "scanned" by themselves
        // after a few polls.
        fakeserver::FakeLoginService login(server);
        // The demo archives' password is made afresh for every run.
        unsigned char random[12];
        RAND_bytes(random, sizeof random);
        fakeserver::DemoDownloads downloads;
        for (unsigned char byte : random)
            downloads.password += "0123456789abcdef"[byte & 15];
        downloads.programPath = moduleProgram;
        std::vector<std::string> moduleNames;
        for (const auto &m : api.modules())
            moduleNames.push_back(m["btninfo"]["name"].get<std::string>());
        fakeserver::FakeHub hub;
        // The catalogue's sizes are what the demo plans really fetch.
        for (const auto &[name, bytes] : downloads.addRepos(hub, moduleNames))
            api.setModuleSize(name, fakeserver::DemoDownloads::sizeText(bytes));
        api.setPlanProvider([&downloads](const std::string &name, const std::string &title, const std::string &type) {
            return downloads.plan(name, title, type);
        });
        server.start(port);
        hub.start();
        // An update the user finds through the About menu (its addresses need
        // the port), so "关于" and its update check carry their badge; it opens
        // nothing by itself (tests keep the shared start-up data unflagged).
        fakeserver::FakeWebApi::Json startup = api.startupData();
        startup["appUpdate"]["show"] = true;
        startup["appUpdate"]["red"] = true;
        startup["appUpdate"]["alert"] = false;
        api.setData("get/getdata", startup);
        std::cout << "web API: " << api.baseUrl() << "\n";
        std::cout << "login service: " << login.baseUrl() << "\n";
        std::cout << "model hub: " << hub.baseUrl() << "\n";
        if (serverOptions.https)
            std::cout << "CA bundle: " << serverOptions.pki.caFile << "\n";
        std::cout.flush();
        int received = 0;
        sigwait(&stopSignals, &received);
        hub.stop();
        server.stop();
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
