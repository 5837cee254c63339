#pragma once
// How the detail page reads the server's loosely typed values.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace pagedetail {

// A text as the server sent it; a number in its JSON form; anything else empty.
QString textOf(const nlohmann::ordered_json &value);
// A field of a map as text; empty when the map lacks it.
QString fieldText(const nlohmann::ordered_json &map, const char *key);
// A number, or a text that is as a whole one decimal number (sign, fraction
// and exponent allowed, blanks around it); true and false read as 1 and 0.
std::optional<double> requirementNumber(const nlohmann::ordered_json &value);

}  // namespace pagedetail
