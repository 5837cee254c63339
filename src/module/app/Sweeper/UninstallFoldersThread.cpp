#include "module/app/Sweeper/UninstallFoldersThread.h"

#include "kit/core/Console.h"
#include "module/app/Sweeper/FolderSizeCalculator.h"
#include "module/tools/StaticFileManager.h"
#include "platform/DataFolders.h"
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>

using kora::consoleLine;

namespace sweeper {
namespace {

// A listed folder is "…/KoraAImodules/modules": neither of the two may be a
// link at the time it is opened.
constexpr int kUnfollowedTail = 2;

QString entryPath(const QString &folder, const QByteArray &name)
{
    return QDir::cleanPath(folder + u'/' + QFile::decodeName(name));
}

}  // namespace

UninstallFoldersThread::UninstallFoldersThread(QStringList folders_dict, int total_files)
    : QThread(nullptr),
      folders_dict(std::move(folders_dict)),
      total_files(total_files),
      datapath(QDir::cleanPath(platform::appDataFolder() + QStringLiteral("/KoraAI")))
{
}

UninstallFoldersThread::~UninstallFoldersThread()
{
    wait();
}

int UninstallFoldersThread::percentOf(int deleted, int total)
{
    if (total <= 0)
        return 100;  // entries that came after a count of nothing
    return std::min(100, int(double(deleted) / double(total) * 100));
}

void UninstallFoldersThread::countOne(const QString &path)
{
    ++files_deleted;
    const int progress = percentOf(files_deleted, total_files);
    if (progress > last_progress + up_yuzhi) {
        emit progress_changed(progress, path);
        last_progress = progress;
    }
}

std::vector<LeftFolder> UninstallFoldersThread::leftovers() const
{
    QMutexLocker locker(&leftoversLock_);
    return leftovers_;
}

void UninstallFoldersThread::noteLeftover(const QString &folder)
{
    const platform::OpenedFolder at = platform::openFolder(folder, kUnfollowedTail);
    if (!at.folder.isOpen() && at.error == ENOENT)
        return;
    std::vector<LeftFolder> left;
    const std::optional<platform::FolderListing> listing =
        at.folder.isOpen() ? platform::listFolder(at.folder, folder) : std::nullopt;
    if (listing) {
        // Each module folder that stayed on its own, so the user sees which modules.
        for (const platform::FolderEntry &sub : listing->folders) {
            const platform::FolderHandle module = platform::openSubFolder(at.folder, sub.name);
            left.push_back({entryPath(folder, sub.name), module.isOpen() ? platform::countFilesBelow(module) : -1});
        }
        if (!listing->files.empty() || left.empty())
            left.push_back({folder, qint64(listing->files.size())});
    } else {
        // A folder that can't be opened (a link in its way, no access) stays with what it holds.
        left.push_back({folder, -1});
    }
    QMutexLocker locker(&leftoversLock_);
    leftovers_.insert(leftovers_.end(), left.begin(), left.end());
}

void UninstallFoldersThread::deleteFolder(const QString &folder)
{
    if (is_top_level_drive(folder)) {
        consoleLine(QStringLiteral("跳过顶级盘符:") + folder);
        return;
    }
    // Opened once, refusing links; everything below is reached through the
    // handle, so a folder swapped for a link meanwhile sends nothing elsewhere.
    const platform::OpenedFolder top = platform::openFolder(folder, kUnfollowedTail);
    if (!top.folder.isOpen() && top.error != ENOENT && top.error != EACCES) {
        consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + folder);
        noteLeftover(folder);
        return;
    }
    if (top.folder.isOpen())
        StaticFileManager::delete_module_entries_below(top.folder, QDir::cleanPath(folder),
                                                       [this](const QString &path) { countOne(path); });
    if (!StaticFileManager::is_module_path(folder))
        return;  // left on purpose
    if (top.holder.isOpen())
        StaticFileManager::delete_dir_in(top.holder, top.name, folder);
    noteLeftover(folder);
}

void UninstallFoldersThread::run()
{
    files_deleted = 0;
    last_progress = 0;
    {
        QMutexLocker locker(&leftoversLock_);
        leftovers_.clear();
    }
    for (const QString &folder : folders_dict)
        deleteFolder(folder);
    emit progress_changed(100, QStringLiteral("delete torch libs .."));
    StaticFileManager::delete_dir(datapath);
    emit finished();
}

}  // namespace sweeper

#include "moc_UninstallFoldersThread.cpp"
