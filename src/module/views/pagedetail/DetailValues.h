#pragma once
// How the detail page reads the server's loosely typed values.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace pagedetail {

// A number, or a text that is as a whole one decimal number (sign, fraction
// and exponent allowed, blanks around it); true and false read as 1 and 0.
std::optional<double> requirementNumber(const nlohmann::ordered_json &value);

}  // namespace pagedetail
