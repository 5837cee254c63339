#pragma once
// The one argument a module program gets: the JSON text of its start
// information, encrypted with the key the module programs share.
#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace modulestart {

// Seconds since the Unix epoch from the system clock, with the fraction.
double unixTimeNow();

// The 17 values in their fixed order, read from the start request's record,
// the globals and the start-up data at this moment. A value the record or the
// start-up data lacks throws (nlohmann::json::exception): nothing is made up.
nlohmann::ordered_json moduleStartInfo(const nlohmann::ordered_json &record, double t);

// The JSON text in the module programs' form, encrypted.
QString moduleStartArgument(const nlohmann::ordered_json &info);

}  // namespace modulestart
