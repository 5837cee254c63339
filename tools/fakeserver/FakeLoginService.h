#pragma once
// The login service as the fake services play it, on the web API's server:
// form POSTs below "/wechat/", answered with the envelope {code, msg, data},
// and the QR pictures below "/qr/".
//
//   FakeServer server;
//   FakeLoginService login(server);
//   server.start();
//   // client login-service base URL: login.baseUrl()
//
// Defaults: get_login_qr gives a new QR code (code 1001, data {ticket, scene,
// loginurl}); its picture is a generated PNG; check_login_qr stays pending
// for the first polls of a code (3 unless changed), then hands out the user
// token; get_update offers nothing (show 0). A test scripts faults with
// server.script(...) on these paths or replaces a path's handler with
// server.route(...).
#include "FakeServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace fakeserver {

class FakeLoginService {
public:
    using Json = nlohmann::ordered_json;

    explicit FakeLoginService(FakeServer &server);

    // The client's login-service base URL: the server's address, no path.
    std::string baseUrl() const;

    // Polls of each QR code answered as pending before the scan.
    void setPendingPolls(int polls);
    // The token handed out once a code is scanned.
    void setUserToken(std::string token);
    std::string userToken() const;
    // The data answered on get_update.
    void setUpdate(Json data);
    // get_update answers after this pause, as a distant service would.
    void setUpdateDelay(std::chrono::milliseconds delay);

    // Address of the picture of a ticket's QR code.
    std::string pictureUrl(const std::string &ticket) const;
    // PNG bytes of a QR-like picture that depends on the ticket.
    static std::string qrPicture(const std::string &ticket);

private:
    Reply newCode();
    Reply poll(const RecordedRequest &request);

    FakeServer &server_;
    mutable std::mutex mutex_;
    int pendingPolls_ = 3;
    std::string userToken_ = "fake-user-token-0123456789";
    Json update_ = Json{{"show", 0}};
    std::chrono::milliseconds updateDelay_{0};
    int codes_ = 0;
    std::map<std::string, int> polls_;  // ticket -> polls answered so far
};

}  // namespace fakeserver
