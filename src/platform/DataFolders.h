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

// dir, made owner-only when missing (its parents as usual), but only when it
// is a real folder of this user: in a shared folder another user could have
// made it (or a link by its name) first. Its mode is then set to owner-only.
// Empty otherwise.
QString privateFolder(const QString &dir);

}  // namespace platform
