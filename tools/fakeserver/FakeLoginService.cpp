/*
 * Serves the login endpoints on a shared FakeServer through routes registered in the constructor.
 * get_login_qr issues a numbered ticket, check_login_qr counts the polls of that ticket and hands
 * out the user token once the pending polls are used up, and get_update returns the configured
 * data. Paths below "/qr/" serve a PNG generated from the ticket. Handlers run on server threads
 * while tests call the setters, so every piece of mutable state is read and written under mutex_.
 */
#include "FakeLoginService.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

namespace fakeserver {
namespace {

using Json = FakeLoginService::Json;

// Wraps data in the {code, msg, data} envelope; 1001 is the success code that every answer here
// uses except an unknown ticket.
Reply answer(const Json &data, int code = 1001, const std::string &msg = "ok")
{
    return Reply::json(Json{{"code", code}, {"msg", msg}, {"data", data}}.dump());
}

}  // namespace

FakeLoginService::FakeLoginService(FakeServer &server) : server_(server)
{
    server_.route("POST", "/wechat/get_login_qr", [this](const RecordedRequest &) { return newCode(); });
    server_.route("POST", "/wechat/check_login_qr", [this](const RecordedRequest &r) { return poll(r); });
    server_.route("POST", "/wechat/get_update", [this](const RecordedRequest &) {
        std::lock_guard lock(mutex_);
        return answer(update_).after(updateDelay_);
    });
    // A prefix route, so any path below "/qr/" matches, including tickets that newCode never
    // issued.
    server_.route("GET", "/qr/*", [](const RecordedRequest &r) {
        // Drops the four characters of "/qr/". ".png" is stripped only when something comes before
        // it, so "/qr/fake-ticket-2.png" gives "fake-ticket-2".
        std::string ticket = r.path.substr(4);
        const std::string suffix = ".png";
        if (ticket.size() > suffix.size() && ticket.compare(ticket.size() - suffix.size(), suffix.size(), suffix) == 0)
            ticket.resize(ticket.size() - suffix.size());
        return Reply::bytes(qrPicture(ticket), "image/png");
    });
}

std::string FakeLoginService::baseUrl() const
{
    return server_.baseUrl();
}

void FakeLoginService::setPendingPolls(int polls)
{
    std::lock_guard lock(mutex_);
    pendingPolls_ = polls;
}

void FakeLoginService::setUserToken(std::string token)
{
    std::lock_guard lock(mutex_);
    userToken_ = std::move(token);
}

std::string FakeLoginService::userToken() const
{
    std::lock_guard lock(mutex_);
    return userToken_;
}

void FakeLoginService::setUpdate(Json data)
{
    std::lock_guard lock(mutex_);
    update_ = std::move(data);
}

void FakeLoginService::setUpdateDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    updateDelay_ = delay;
}

std::string FakeLoginService::pictureUrl(const std::string &ticket) const
{
    return server_.url("/qr/" + ticket + ".png");
}

Reply FakeLoginService::newCode()
{
    std::lock_guard lock(mutex_);
    // Tickets are numbered from 1, so the first is "fake-ticket-1" with scene 100001.
    const int n = ++codes_;
    const std::string ticket = "fake-ticket-" + std::to_string(n);
    polls_[ticket] = 0;
    return answer(Json{{"ticket", ticket}, {"scene", 100000 + n}, {"loginurl", pictureUrl(ticket)}});
}

Reply FakeLoginService::poll(const RecordedRequest &request)
{
    std::lock_guard lock(mutex_);
    // A missing ticket field looks up "", which never matches an issued ticket. Tickets are never
    // removed, so each issued code stays valid.
    const auto it = polls_.find(request.formValue("ticket").value_or(""));
    if (it == polls_.end())
        return answer(Json::object(), 1004, "二维码已失效，请刷新");
    // The counter goes up on every poll, including the final one. With pendingPolls_ 3, polls 1 to
    // 3 wait and poll 4 and every later one return the token. A new setPendingPolls value also
    // applies to tickets already issued.
    if (++it->second <= pendingPolls_)
        return answer(Json{{"status", "waiting"}}, 1001, "等待扫码");
    return answer(Json{{"usertoken", userToken_}}, 1001, "登录成功");
}

std::string FakeLoginService::qrPicture(const std::string &ticket)
{
    // 25 x 25 modules of 6 pixels: three finder squares and a pattern from
    // the ticket's digest, so that every code looks different.
    constexpr int modules = 25, unit = 6, margin = 0;
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(ticket), QCryptographicHash::Sha256);
    QImage image(modules * unit + 2 * margin, modules * unit + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    auto finder = [&](int mx, int my) {
        return mx >= 0 && my >= 0 && mx < 7 && my < 7
               && (mx == 0 || my == 0 || mx == 6 || my == 6 || (mx >= 2 && mx <= 4 && my >= 2 && my <= 4));
    };
    auto inCorner = [](int v) { return v < 8 || v >= modules - 8; };
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            bool dark = false;
            if (inCorner(x) && inCorner(y) && !(x >= modules - 8 && y >= modules - 8)) {
                // Covers the top-left, top-right and bottom-left corners. Subtracting 18 maps
                // columns 17 to 24 onto -1 to 6, so column 17 falls outside finder() and stays
                // white as a separator.
                dark = finder(x < 8 ? x : x - (modules - 7), y < 8 ? y : y - (modules - 7));
            } else {
                // SHA-256 gives 256 bits and the grid has 625 cells, so the bit index wraps
                // around. Each cell's bit is then flipped where (7x + 3y) mod 5 is 0.
                const int bit = (y * modules + x) % (digest.size() * 8);
                dark = (static_cast<unsigned char>(digest[bit / 8]) >> (bit % 8)) & 1;
                dark = dark != (((x * 7 + y * 3) % 5) == 0);
            }
            if (dark)
                painter.drawRect(margin + x * unit, margin + y * unit, unit, unit);
        }
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

}  // namespace fakeserver
