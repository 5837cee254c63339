#pragma once
// The vendor's web API as the fake services play it: every call is a signed
// form POST below "/api/", answered with the envelope {code, msg, data}; a
// small demo catalogue with pictures served below "/images/" and the terms,
// privacy and user-group pages below "/pages/".
//
//   FakeServer server;
//   FakeWebApi api(server, {.signPrefix = ..., .signOffset = ..., .signSuffix = ...});
//   server.start();
//   // client base URL: api.baseUrl()  (".../api/")
//
// The offered client installer is served at "/download/<exename>" of the
// start-up data's update offer, with its SHA-256 in the offer.
//
// A test changes an answer with setData(path, data) or replaces a path's
// handler with server.route("POST", "/api/<path>", ...), or scripts faults
// with server.script(...). A call whose signature does not check out gets
// code 1003 and the text "签名错误".
#include "FakeServer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace fakeserver {

struct WebApiOptions {
    std::string signPrefix;
    long long signOffset = 0;
    std::string signSuffix;
};

class FakeWebApi {
public:
    using Json = nlohmann::ordered_json;

    FakeWebApi(FakeServer &server, WebApiOptions options);

    // The client's API base URL: the server's address and "/api/".
    std::string baseUrl() const;
    // Address of a demo picture.
    std::string pictureUrl(const std::string &name) const;

    // The signature the server expects for t.
    std::string signFor(long long t) const;
    // Whether a recorded call carries a t and a matching sign.
    bool signatureOk(const RecordedRequest &request) const;

    // The answer envelope of a successful call.
    static Json envelope(const Json &data, int code = 1001, const std::string &msg = "ok");

    // Replaces the data answered on path ("get/getdata", ...).
    void setData(const std::string &path, Json data);
    Json data(const std::string &path) const;

    // The complete start-up record answered on get/getdata.
    Json startupData() const;

    // The installer's bytes (a small placeholder unless set) and their SHA-256.
    void setInstaller(std::string bytes);
    std::string installer() const;
    std::string installerSha256() const;

    // The demo catalogue: module records in list order.
    Json modules() const;
    // Sets the size text of the named module's button record.
    void setModuleSize(const std::string &name, const std::string &size);
    // PNG bytes of a demo picture (a coloured tile that depends on the name).
    static std::string pictureBytes(const std::string &name);

    // The UTF-8 text in GBK (the encoding of the demo's privacy page).
    static std::string gbkBytes(const std::string &utf8);

    // Names of the pictures the demo serves.
    std::vector<std::string> pictureNames() const;

    // Answers get/getdowninfo (module name, title, btninfotype) -> data; without
    // one, or when it gives null, the call is refused with code 1003.
    using PlanProvider = std::function<Json(const std::string &, const std::string &, const std::string &)>;
    void setPlanProvider(PlanProvider provider);

private:
    Reply handle(const std::string &path, const RecordedRequest &request);
    Json listFor(const std::string &sort) const;
    // False for an unknown module id.
    bool toggleFavourite(const std::string &moduleId, bool add);

    FakeServer &server_;
    WebApiOptions options_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> fixed_;   // answers replaced by a test
    Json modules_;
    PlanProvider planProvider_;
    std::string installer_ = "demo installer";
};

}  // namespace fakeserver
