/*
 * Refuses a download that can't fit, measuring the nearest existing ancestor of the path because
 * the target folder may not exist yet: for /a/b/c with only /a present, the volume of /a is asked.
 */
#include "hub/DiskSpace.h"

#include "hub/HubErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace hub {

void requireFreeSpace(const QString &path, qint64 bytes)
{
    if (bytes <= 0)
        return;
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at.setFile(at.absolutePath());
    QStorageInfo volume(at.isDir() ? at.absoluteFilePath() : at.absolutePath());
    if (!volume.isValid())
        return;
    const qint64 free = volume.bytesAvailable();
    // A negative free count means unknown and is not refused.
    if (free >= 0 && bytes > free)
        throw FileSystemError(QStringLiteral("not enough free space for %1: %2 bytes needed, %3 bytes free")
                                  .arg(path, QString::number(bytes), QString::number(free)));
}

}  // namespace hub
