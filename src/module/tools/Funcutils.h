#pragma once
// Drive and process utilities of the main program. A drive is a mounted
// local volume the user can write to; its root is the home folder for the
// volume holding it, else its mount point. The volume holding "/" plays the
// system drive.
#include <QString>

#include <optional>

class toolFuncutils {
public:
    // The volume root with the most free bytes (the earlier root on a tie),
    // or nothing when none has a free byte. Fills KoraGlobals.drivesList on
    // first use; volumes that can't be measured are passed over.
    static std::optional<QString> get_largest_drive();
    // path climbed level folders up; a root stays a root.
    static QString get_parent_directory(const QString &path, int level = 1);
    // The module's folder under the base folder stored for it: nothing for an
    // empty or unsafe name or no stored folder; the stored empty text as is.
    static std::optional<QString> get_install_path(const QString &name);
    // Forced end of one of our own programs by id; 0 does nothing. True when
    // it was ended; a refusal or failure is printed and answered false.
    static bool on_kill_pid(qint64 pid);
};

toolFuncutils &toolFuncutilsInstance();
extern toolFuncutils &funcutils;
