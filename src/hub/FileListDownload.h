#pragma once
// One listing pass of a snapshot: the job's total, the stop test before each
// file, the patterns, the cache test and the fetch of each selected file.
#include "hub/FileCache.h"
#include "hub/FilePatterns.h"
#include "hub/HubApi.h"
#include "hub/HubHttp.h"
#include "hub/Listing.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hub {

struct FileListResult {
    bool stopped = false;
    // Paths (or descriptions) of the files that could not be fetched.
    QStringList failed;
};

// A file that fails (transfer, digest, bad entry) is written to the console
// and listed in the result; the pass goes on with the next one. Entries
// without Type, files without Size and a total beyond the signed 64-bit range
// fail the whole pass before anything is fetched, as does a job name without
// record at a stop test.
FileListResult _download_file_lists(const Listing &repo_files, ModelFileSystemCache &cache,
                                    const QString &temporary_cache_dir, const QString &repo_id, HubApi &api,
                                    const QString &name, const QString &group_or_owner, const Headers &headers,
                                    const QString &repo_type, const QString &revision, const CookieJar &cookies,
                                    const FilePatternParams &patterns);

}  // namespace hub
