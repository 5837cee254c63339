#pragma once
// The last common step of every repository file download: fetch by the road
// the size chooses, check the SHA-256 digest, store in the file cache.
#include "hub/FileCache.h"
#include "hub/HubHttp.h"

#include <QString>

namespace hub {

// Compares the file's digest (actual, computed while the file arrived or
// from the file) with expected; on a mismatch deletes the file, logs and
// throws FileIntegrityError.
void file_integrity_validation(const QString &file, const QString &expected, const QString &actual);

// Fetches the listed file into temporary_cache_dir, verifies and stores it.
// Returns its path in the cache, or an empty text when the job's stop flag
// ended the transfer (the partial data then stays for a later resume and
// nothing is verified or stored). Sets the file fetch's job name first.
QString download_file(const QString &url, const Entry &file_meta, const QString &temporary_cache_dir,
                      ModelFileSystemCache &cache, const Headers &headers, const CookieJar &cookies,
                      const QString &job_name = {});

// A listing entry's Path and Size after the checks every road makes: Path a
// safe relative path, Size a whole number >= 0. InvalidParameter otherwise.
QString entryPath(const Entry &entry);
qint64 entrySize(const Entry &entry);

}  // namespace hub
