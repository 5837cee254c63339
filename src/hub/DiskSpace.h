#pragma once
// Room on the volume that receives a download, asked before any request so
// a listed size that can't fit fails at once instead of after gigabytes.
#include <QString>

namespace hub {

// Throws FileSystemError when the volume holding path (or its nearest
// existing folder) has fewer than `bytes` bytes free for this user. A volume
// that can't be measured is not refused.
void requireFreeSpace(const QString &path, qint64 bytes);

}  // namespace hub
