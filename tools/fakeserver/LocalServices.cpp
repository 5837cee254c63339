#include "LocalServices.h"

#include <openssl/rand.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fakeserver {
namespace {

TestPki pkiIn(const std::string &folder)
{
    return folder.empty() ? TestPki{} : makeTestPki(folder);
}

}  // namespace

LocalServices::LocalServices(const Options &options)
    : pki(pkiIn(options.pkiFolder)),
      server(FakeServer::Options{!options.pkiFolder.empty(), pki}),
      api(server, options.signature),
      login(server),
      hub(FakeHub::Options{!options.pkiFolder.empty(), pki})
{
    if (!options.installerProgram.empty()) {
        std::ifstream file(options.installerProgram, std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot read " + options.installerProgram);
        api.setInstaller(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // The demo archives' password is made afresh for every run.
    unsigned char random[12];
    RAND_bytes(random, sizeof random);
    for (unsigned char byte : random)
        downloads.password += "0123456789abcdef"[byte & 15];
    downloads.programPath = options.moduleProgram;
    std::vector<std::string> moduleNames;
    for (const auto &m : api.modules())
        moduleNames.push_back(m["btninfo"]["name"].get<std::string>());
    // The catalogue's sizes are what the demo plans really fetch.
    for (const auto &[name, bytes] : downloads.addRepos(hub, moduleNames))
        api.setModuleSize(name, DemoDownloads::sizeText(bytes));
    api.setPlanProvider([this](const std::string &name, const std::string &title, const std::string &type) {
        return downloads.plan(name, title, type);
    });
}

LocalServices::~LocalServices()
{
    stop();
}

void LocalServices::start(int port)
{
    server.start(port);
    hub.start();
    // An update the user finds through the About menu (its addresses need
    // the port), so "关于" and its update check carry their badge; it opens
    // nothing by itself (tests keep the shared start-up data unflagged).
    FakeWebApi::Json startup = api.startupData();
    startup["appUpdate"]["show"] = true;
    startup["appUpdate"]["red"] = true;
    startup["appUpdate"]["alert"] = false;
    api.setData("get/getdata", startup);
}

void LocalServices::stop()
{
    hub.stop();
    server.stop();
}

}  // namespace fakeserver
