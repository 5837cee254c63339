#pragma once
// Flags of server records are read by truth: false, null, 0, an empty text,
// an empty list and an empty object are false, everything else is true.
#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace kora {

bool isTruthy(const nlohmann::ordered_json &value);
// The member's truth; false when the object lacks it.
bool truthOf(const nlohmann::ordered_json &object, const char *key);
// A text member read strictly: throws when the member is missing or no text.
QString textAt(const nlohmann::ordered_json &object, const char *key);

}  // namespace kora
