#pragma once
// A large repository file in parts of 160 MiB, fetched by up to four part
// threads at once, each part resumable from its own part file, then joined.
#include "hub/ConsoleProgress.h"
#include "hub/HubConstants.h"
#include "hub/HubHttp.h"
#include "hub/JobProgress.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace kora {
class Sha256;
}

namespace hub {

struct PartRange {
    qint64 first = 0;
    qint64 last = 0;  // inclusive
    bool operator==(const PartRange &) const = default;
};

// Full parts of partSize and one shorter last part for what remains.
QList<PartRange> cutParts(qint64 fileSize, qint64 partSize = PART_SIZE);

// Everything one part thread needs.
struct PartDescriptor {
    QString targetPath;
    std::shared_ptr<ConsoleProgress> bar;
    qint64 first = 0;
    qint64 last = 0;
    QString url;
    QString fileName;
    CookieJar cookies;
    Headers headers;
    std::shared_ptr<const JobProgress> job;
    // Learns the part file's length at each attempt's start and after each write.
    std::function<void(qint64)> onWritten;
};

// Name of a part's file beside the target: target_first_last.
QString partFileName(const QString &targetPath, qint64 first, qint64 last);

// Fetches one part into its part file (six attempts at most). Stopped when
// the job's stop flag ended it. Throws RetryError when the attempts are used up.
TransferOutcome download_part_with_retry(const PartDescriptor &part);

// Fetches url into local_dir/file_name in parts and joins them. On a stop the
// part files stay for a later call, which resumes each part; nothing is joined.
// digest, when given, holds the whole file's SHA-256 after a completed call,
// hashed in file order while the parts arrive (empty when that could not
// be done). Throws the first failed part's RetryError (parts not begun are
// not run), InvalidParameter, or FileSystemError at once for a local failure,
// among them a file larger than the volume's free space.
TransferOutcome parallel_download(const QString &url, const QString &local_dir, const QString &file_name,
                                  const CookieJar &cookies, const Headers &headers, qint64 file_size,
                                  kora::Sha256 *digest = nullptr);

}  // namespace hub
