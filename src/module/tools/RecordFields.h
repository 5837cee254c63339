#pragma once
// The fields of a module record that a step can't do without: a missing one
// throws RecordError, which the step's caller reports. Every text of a server
// record is read through text(), textAt() or stringAt(), which never throw.
#include "module/tools/DataJsonFormat.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <string>
#include <utility>

namespace records {

inline const nlohmann::ordered_json &field(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key))
        throw RecordError(std::string("module record has no ") + key);
    return object[key];
}

inline nlohmann::ordered_json &field(nlohmann::ordered_json &object, const char *key)
{
    field(std::as_const(object), key);
    return object[key];
}

// A string as it is, a number or truth value as its JSON text, anything else
// (null, a list, a map) as empty.
inline QString text(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return {};
}

// A field of a map read as text(); empty when the map lacks it or is no map.
inline QString textAt(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found == object.end() ? QString() : text(*found);
}

// A field that only a text can fill (an address, a file name): anything
// else, false and 0 included, reads as empty rather than as its JSON text.
inline QString stringAt(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace records
