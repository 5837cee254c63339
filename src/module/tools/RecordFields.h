#pragma once
// The fields of a module record that a step can't do without: a missing one
// throws RecordError, which the step's caller reports, and a field reads as
// text the way the record's writers meant it.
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

// A string as it is, null as empty, anything else as its JSON text.
inline QString text(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

}  // namespace records
