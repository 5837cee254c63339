#pragma once
// A file from a plain URL into a folder, resumed within the call and checked
// against the length the server announced. Knows no download job.
#include "hub/HubHttp.h"

#include <QString>

namespace hub {

// Throws RetryError after six failed attempts, FileDownloadError when the
// received length differs from the announced one (or none was announced),
// FileSystemError when the file cannot be written or moved.
void http_get_file(const QString &url, const QString &local_dir, const QString &file_name, const CookieJar &cookies,
                   const Headers &headers = {});

}  // namespace hub
