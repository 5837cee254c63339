#pragma once
// What every exchange with the login service shares: its headers, the form
// fields as the service reads them, the token field and the time limits.
#include "kit/core/TextCodec.h"
#include "kit/http/HttpTypes.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <optional>

namespace kora::login {

// A stalled service must not hold the program (and its single-instance guard)
// for good; none of these is a speed goal.
struct LoginTimeouts {
    std::chrono::milliseconds connect{std::chrono::seconds(10)};
    // No byte moving in either direction.
    std::chrono::milliseconds noData{std::chrono::seconds(20)};
    // The whole update question, asked before the window shows.
    std::chrono::milliseconds updateTotal{std::chrono::seconds(15)};
    // One QR request or one poll, whatever pace the answer comes at.
    std::chrono::milliseconds requestTotal{std::chrono::seconds(15)};
    // The QR picture, both attempts together: it is fetched while the
    // window waits.
    std::chrono::milliseconds pictureTotal{std::chrono::seconds(15)};
    // A QR picture or an answer of the service is a few KiB.
    qint64 maxBodyBytes = 4 * 1024 * 1024;
};

// Seconds since 1970-01-01 UTC, with the fraction.
double unixSeconds();
// A time as the service reads it: the shortest decimal that reads back as
// the same double, always with a point ("1765850000.25", "1765850000.0").
QString timeText(double seconds);

// Content-Type and the User-Agent carrying the time the set was made.
http::HeaderList serviceHeaders(double seconds);

// One JSON value as a form field: texts unchanged, numbers in decimal,
// booleans "true"/"false", lists and objects as compact JSON; nothing for null.
std::optional<QString> formFieldText(const nlohmann::ordered_json &value);
// The members of an object as form fields, in order (null members left out).
FormPairs formFieldsOf(const nlohmann::ordered_json &object);
// Puts the token in place of an earlier "token" field, or at the end;
// without a token the field goes.
void putToken(FormPairs &fields, const std::optional<QString> &token);

struct ServiceReply {
    std::optional<QString> answer;  // status 200 and a body that is not empty
    bool transportError = false;    // no answer arrived at all
    QString error;                  // why there is no answer
};

// One form POST to the service. total bounds the whole exchange (0: none).
ServiceReply postForm(const QString &url, const FormPairs &fields, const http::HeaderList &headers,
                      const LoginTimeouts &timeouts, std::chrono::milliseconds total = {});

// A plain GET of a picture: its body whatever the status, or why none came.
struct PictureReply {
    QByteArray bytes;
    QString error;  // set when the request failed in transport
};
// total bounds the exchange (0: timeouts.pictureTotal).
PictureReply getPicture(const QString &url, const LoginTimeouts &timeouts, std::chrono::milliseconds total = {});

}  // namespace kora::login
