#pragma once
// A module name becomes a folder name, a program name and a pipe name, and a
// picture name a file name: each must be exactly one harmless path component.
#include <QString>

namespace kora {

// Not empty, not "." or "..", no "/", "\\", ":", NUL or other control character.
bool isSafePathComponent(const QString &name);

inline bool isSafeModuleName(const QString &name) { return isSafePathComponent(name); }
inline bool isSafeFileName(const QString &name) { return isSafePathComponent(name); }
// A safe file name that is not dots alone ("...").
bool isSafePictureName(const QString &name);

}  // namespace kora
