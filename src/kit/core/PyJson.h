#pragma once
// JSON text in the one form the server side and the module programs read and
// compare: ", " and ": " separators, everything outside printable ASCII as
// lower-case \uXXXX escapes, "/" unescaped, floats in their shortest round-trip form.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <string>

namespace kora {

// std::length_error for a value nested deeper than kJsonMaxDepth.
std::string pyJsonDump(const nlohmann::ordered_json &value);
std::string pyJsonDump(const nlohmann::json &value);
QString pyJsonText(const nlohmann::ordered_json &value);

// A string literal alone, quotes included.
std::string pyJsonString(const std::string &utf8);
// A float as that form writes it (1.0, 0.0001, 1e-05, 1e+16, NaN, Infinity).
std::string pyJsonFloat(double value);

}  // namespace kora
