/*
 * Judges JSON values as true or false and reads members of JSON objects. isTruthy decides by type,
 * truthOf adds a missing-member and non-object guard on top of it, and textAt reads a member
 * strictly.
 */
#include "kit/core/JsonTruth.h"

#include <nlohmann/json.hpp>

namespace kora {

bool isTruthy(const nlohmann::ordered_json &value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        return false;
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
        // Every number is compared as a double, so 0, 0u and 0.0 are all false.
        return value.get<double>() != 0.0;
    case nlohmann::ordered_json::value_t::string:
        return !value.get_ref<const std::string &>().empty();
    case nlohmann::ordered_json::value_t::array:
    case nlohmann::ordered_json::value_t::object:
        return !value.empty();
    // The remaining types, discarded and binary, count as true.
    default:
        return true;
    }
}

bool truthOf(const nlohmann::ordered_json &object, const char *key)
{
    // A value that is not an object gives false instead of throwing.
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && isTruthy(*it);
}

QString textAt(const nlohmann::ordered_json &object, const char *key)
{
    // at throws when the member is missing, and get<std::string> throws when the member is not a
    // string.
    return QString::fromStdString(object.at(key).get<std::string>());
}

}  // namespace kora
