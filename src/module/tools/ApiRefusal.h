#pragma once
// The web API turns a request down with code 1003 and a message for the user.
#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace webapi {

// For a refusal, the text to show: its message, or a standard text when it
// brings none; nothing for any other answer.
std::optional<QString> refusalText(const nlohmann::ordered_json &envelope);

}  // namespace webapi
