#pragma once
// One repository file as a single resumable HTTP stream into the temporary folder.
#include "hub/HubHttp.h"

#include <QString>

namespace kora {
class Sha256;
}

namespace hub {

// Fetches url into local_dir/file_name, continuing from the bytes already
// there, with up to six attempts. Reports received bytes into the current
// file-fetch job and ends early (Stopped, partial file kept) on its stop flag.
// Completed means the file holds exactly file_size bytes; digest, when given,
// then holds the SHA-256 of the whole file, resumed prefix included. Only
// failed transfers are tried again: throws RetryError when the attempts are
// used up, InvalidParameter for a hostile file_name, FileSystemError at once
// for a local failure (folder, file, too little free space).
TransferOutcome http_get_model_file(const QString &url, const QString &local_dir, const QString &file_name,
                                    qint64 file_size, const CookieJar &cookies, const Headers &headers = {},
                                    kora::Sha256 *digest = nullptr);

}  // namespace hub
