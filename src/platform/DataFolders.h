#pragma once
// Where the per-user and per-machine data live. Windows names them by the
// "APPDATA" and "PROGRAMDATA" variables; other systems fall back to their own
// conventional folders when the variable is not an absolute path.
#include <QString>

namespace platform {

// Per-user data folder ("APPDATA").
QString appDataFolder();
// Per-machine data folder ("PROGRAMDATA").
QString programDataFolder();
// Per-user runtime folder for lock files and local sockets; created owner-only.
// Empty when no folder of our own could be had there.
QString runtimeFolder();

}  // namespace platform
