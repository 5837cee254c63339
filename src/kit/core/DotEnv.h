#pragma once
#include <QString>

namespace kora {

// Loads KEY=VALUE lines of a ".env" file into the environment. Variables that
// are already set win. Returns the number of variables set; a missing file is 0.
int loadDotEnv(const QString &file);

// The ".env" beside the running program (never the working folder's).
int loadDotEnvBesideProgram();

}  // namespace kora
