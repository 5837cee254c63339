#pragma once
// Repository ids, file paths from the hub, file addresses and the on-disk
// layout of a repository's temporary folder and file cache.
#include "hub/FileCache.h"

#include <QString>

#include <utility>

namespace hub {

// A path from a listing: relative, "/"-separated, every segment a harmless
// name (no empty, "." or ".." segment, no "\\", ":" or NUL).
bool isSafeRepoPath(const QString &path);
// Throws InvalidParameter naming `what` when the path is not safe.
void requireSafeRepoPath(const QString &path, const QString &what);
// root joined with a safe repository path; throws InvalidParameter when the
// path is unsafe or the result would leave root.
QString joinUnderRoot(const QString &root, const QString &repoPath);

// Owner and name of an id: around its "/", or the default group and the whole
// id. Both must be harmless names and the id may hold at most one "/"
// (InvalidParameter otherwise).
std::pair<QString, QString> model_id_to_group_owner_name(const QString &modelId);

// The folder below cacheDir that holds a repository's files: the owner's
// folder, in it the repository name with every "." written "___". The
// engine stores there, and the download queue and install read from there.
// Throws InvalidParameter for an id that model_id_to_group_owner_name refuses.
QString repo_storage_folder(const QString &cacheDir, const QString &repoId);

// Plus form of percent-encoding: letters, digits and "-._~" stay, a blank
// becomes "+", every other UTF-8 byte "%XX".
QString quotePlus(const QString &text);

// {endpoint}/api/v1/models/{model_id}/repo?Revision={revision}&FilePath={file_path}
QString get_file_download_url(const QString &model_id, const QString &file_path, const QString &revision);

struct TemporaryFolderAndCache {
    QString temporaryFolder;
    ModelFileSystemCache cache;
};

// Creates (when missing) and returns the temporary folder and the file cache
// of a repository. repo_type is "model" or "dataset".
TemporaryFolderAndCache create_temporary_directory_and_cache(const QString &model_id, const QString &local_dir,
                                                             const QString &cache_dir,
                                                             const QString &repo_type = QStringLiteral("model"));

}  // namespace hub
