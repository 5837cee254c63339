#pragma once
// The download step record (one element of a download plan's "info") and the
// path rule for its path values. The server writes Windows paths, so "\\"
// counts as a separator; a value that is absolute, names a drive or holds a
// ".." segment is refused. Used by the download queue and the install.
#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>

namespace downstep {

using StepRecord = nlohmann::ordered_json;

// A step that can't be handled: a required key missing, a path value that
// breaks the rule, a repository id that names no repository folder.
class StepError : public std::runtime_error {
public:
    explicit StepError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

inline constexpr const char *kTypeLibs = "libs";
inline constexpr const char *kTypeTorchLibs = "torchlibs";
inline constexpr const char *kTypeUpdate = "updown";

// The keys whose values are joined below a folder.
inline constexpr const char *kPathKeys[] = {"id", "filename", "libname", "dirname", "checkname", "BtoPath"};

// A text value read tolerantly: a missing key or null gives empty text.
// StepError when the value is there but no text.
QString text(const StepRecord &step, const char *key);
// A text value that must be there: StepError naming the key when it's missing.
QString requiredText(const StepRecord &step, const char *key);
// Any true value counts (true, a non-zero number, a non-empty text or list).
bool isTrue(const StepRecord &step, const char *key);

// Why a path value breaks the rule, or empty when it keeps it.
QString pathRuleViolation(const QString &value);
// base joined with value, normalised; an empty value or "." gives base.
// StepError when the value breaks the rule or base is not absolute.
QString joinBelow(const QString &base, const QString &value);
// As joinBelow, but the value must name something strictly below base: for
// folders that are cleared and for file names.
QString joinStrictlyBelow(const QString &base, const QString &value);

// The folder that holds a fetched repository below the download folder: the
// engine's repository folder of the id (owner/name, "." written "___").
QString stepFolder(const QString &downloadFolder, const QString &id);

// The first of the step's path values (kPathKeys) that breaks the rule, as a
// message; empty when all keep it. Keys that are missing are not looked at.
QString stepPathViolation(const StepRecord &step);

}  // namespace downstep
