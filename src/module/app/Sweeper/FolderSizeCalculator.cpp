/*
 * Totals the entries and file bytes under a list of folders on a worker thread and emits a single
 * result. That result is the entry count and the size in whole gibibytes, each capped at int's
 * maximum. Folders that do not exist are skipped, and a folder that can't be opened adds nothing.
 */
#include "module/app/Sweeper/FolderSizeCalculator.h"

#include "kit/core/Console.h"
#include "platform/FolderTree.h"
#include "platform/Volumes.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace sweeper {

bool is_top_level_drive(const QString &path)
{
    QString text = path;
    for (int i = 0; i < 2 && text.size() > 1 && text.endsWith(u'/'); ++i)
        text.chop(1);
    if (text.size() > 1 && text.endsWith(u'/'))
        return false;
    return platform::isVolumeRoot(text);
}

FolderSizeCalculator::FolderSizeCalculator(QStringList paths) : QThread(nullptr), paths(std::move(paths)) {}

FolderSizeCalculator::~FolderSizeCalculator()
{
    wait();
}

FolderDetails FolderSizeCalculator::get_folder_details(const QString &folder_path)
{
    FolderDetails details;
    const platform::OpenedFolder top = platform::openFolder(folder_path);
    if (!top.folder.isOpen())
        return details;
    // The same walk as the deletion's, so that it ends at exactly this total.
    platform::walkTopDown(top.folder, folder_path, [&](const platform::FolderListing &listing) {
        // Each listing adds its files and sub-folders, so every folder is counted in its parent's
        // listing and the top folder itself is not counted.
        details.entries += qint64(listing.files.size() + listing.folders.size());
        for (const platform::FolderEntry &file : listing.files)
            details.bytes += file.size;  // 0 for a link
    });
    return details;
}

void FolderSizeCalculator::run()
{
    qint64 total_files = 0;
    qint64 total_size = 0;
    for (const QString &folder : paths) {
        kora::consoleLine(QStringLiteral("计算文件大小：") + folder);
        if (!QFileInfo::exists(folder))
            continue;
        const FolderDetails details = get_folder_details(folder);
        total_files += details.entries;
        total_size += details.bytes;
    }
    // Bytes are floored to whole GiB: 1.9 GiB reports 1, and anything under 1 GiB reports 0.
    constexpr qint64 kGiB = qint64(1) << 30;
    // A value above int's maximum is capped at it instead of wrapping.
    const auto clampToInt = [](qint64 v) { return int(std::min<qint64>(v, std::numeric_limits<int>::max())); };
    emit result_ready(clampToInt(total_files), clampToInt(total_size / kGiB));
}

}  // namespace sweeper

#include "moc_FolderSizeCalculator.cpp"
