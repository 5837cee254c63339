#pragma once
// File and folder operations that write what they did to the console.
// delete_file and delete_dir never fail their caller; add_file, move and
// open_file throw FileOperationError for the failures named below.
#include "platform/FolderTree.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class FileOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StaticFileManager {
public:
    StaticFileManager() = delete;

    // Whether a file or folder exists at the path.
    static bool check_file(const QString &file_path);
    // Deletes one file (a link itself, never its target); true when deleted.
    static bool delete_file(const QString &file_path);
    // Makes an empty file, creating its folder first. Throws when the folder
    // can't be created; other failures are only printed.
    static void add_file(const QString &file_path);
    // A file (or a link to one) goes through delete_file. A folder is deleted
    // with everything in it, depth first: links inside are removed themselves,
    // entries that vanish meanwhile are skipped, and a folder inside the tree
    // that blocks the deletion by its permissions is given owner access and
    // the step tried once more. True when nothing is left at the path (also
    // when nothing was there). A link to a folder, an empty or relative path,
    // or the root folder are refused (false).
    static bool delete_dir(const QString &file_path);
    // The same for the entry name of an open folder, never following a link
    // on the way: file_path only names it on the console.
    static bool delete_file_in(const platform::FolderHandle &folder, const QByteArray &name, const QString &file_path);
    static bool delete_dir_in(const platform::FolderHandle &folder, const QByteArray &name, const QString &file_path);
    // Whether a path may hold module files: it names "koraaimodules" or
    // "modules" (any case).
    static bool is_module_path(const QString &path);
    // Deletes everything below an open folder, bottom-up through open folder
    // handles. The entries of a folder whose path fails is_module_path stay
    // (said on the console). onEntry gets the path of each entry handled.
    static void delete_module_entries_below(const platform::FolderHandle &folder, const QString &path,
                                            const std::function<void(const QString &)> &onEntry);
    // Moves (or with isCope copies) one file; false when the source is not an
    // existing file. Throws for every later failure.
    static bool move(const QString &src_path, const QString &dest_path, bool isCope = false);
    // Shows the file selected in the file manager; throws when none can be started.
    static void open_file(const QString &file_path);
};
