#pragma once
#include <QString>

namespace kora {

// A "/"-separated path in its plain form: repeated "/" collapse into one, "."
// parts go, ".." removes the part before it (never climbing above "/" of an
// absolute path), and a trailing "/" goes except on "/" itself. "\" is an
// ordinary character and letter case stays. An empty path stays empty; a
// relative one that resolves to nothing becomes ".".
QString cleanFolderPath(const QString &path);

}  // namespace kora
