/*
 * Deletes one module folder on a worker thread. The folder is opened once through handles that
 * refuse links at its last two levels. The entries beneath it are removed through that handle, and
 * then the folder itself is removed from its parent handle. run counts the entries first so each
 * deletion callback can report a percentage. It records in folderGone_ whether the name is gone,
 * and that value can be read once the thread has finished. A process-wide set of module names lets
 * install and uninstall see an ongoing deletion.
 */
#include "module/common/utils/DeleteFolderThread.h"

#include "kit/core/Console.h"
#include "module/tools/StaticFileManager.h"
#include "platform/FolderTree.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

#include <algorithm>
#include <exception>

using kora::consoleLine;

namespace {

// Progress is reported on a 0 to 100 scale.
constexpr int kScale = 100;
// The folder is "<base>/modules/<name>": the last two are ours, never links.
constexpr int kUnfollowedTail = 2;

// A dangling link reports exists() as false but isSymLink() as true, so a path left as a broken
// link still counts as present.
bool existsAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Shared by every thread object. Callers mark a name before starting a thread and unmark it
// afterwards.
QMutex g_deletingLock;
QSet<QString> g_deleting;

}  // namespace

bool is_top_level_drive(const QString &path)
{
    return platform::isVolumeRoot(path);
}

DeleteFolderThread::DeleteFolderThread() : QThread(nullptr) {}

DeleteFolderThread::~DeleteFolderThread()
{
    // Blocks the destroying thread until run returns, however long the deletion takes.
    wait();
}

void DeleteFolderThread::set_folder_path(const QString &folder_path)
{
    this->folder_path = folder_path;
}

bool DeleteFolderThread::isDeleting(const QString &moduleName)
{
    QMutexLocker locker(&g_deletingLock);
    return g_deleting.contains(moduleName);
}

void DeleteFolderThread::markDeleting(const QString &moduleName, bool deleting)
{
    QMutexLocker locker(&g_deletingLock);
    if (deleting)
        g_deleting.insert(moduleName);
    else
        g_deleting.remove(moduleName);
}

int DeleteFolderThread::get_total_files(const QString &path) const
{
    // An empty path or a folder that cannot be opened counts as 0. countOne then reports nothing.
    if (path.isEmpty())
        return 0;
    const platform::OpenedFolder top = platform::openFolder(path, kUnfollowedTail);
    if (!top.folder.isOpen())
        return 0;
    qint64 total = 0;
    platform::walkTopDown(top.folder, path, [&](const platform::FolderListing &listing) {
        total += qint64(listing.files.size() + listing.folders.size());
    });
    // The 64-bit sum is clamped so a huge tree cannot wrap the int.
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

void DeleteFolderThread::countOne()
{
    ++files_deleted_;
    if (total_files_ <= 0)
        return;  // the tree grew after a count of nothing: no share to tell
    // For example, with 200 entries counted, the 7th deletion gives 3.5, truncated to 3. If more
    // entries are deleted than were counted, the result is capped at 100.
    const int progress = std::min(kScale, int(double(files_deleted_) / double(total_files_) * kScale));
    // A value is emitted only when it is at least 2 above the last one emitted. From 0, a progress
    // of 1 stays silent and 2 is sent, which thins the signal traffic.
    if (progress > last_progress_ + 1) {
        last_progress_ = progress;
        emit progress_changed(progress);
    }
}

void DeleteFolderThread::run()
{
    // Reset first so an early return or an exception leaves folder_gone() false for this run.
    folderGone_.store(false);
    try {
        if (!folder_path) {
            consoleLine(QStringLiteral("删除文件夹失败：未指定文件夹"));
            return;
        }
        // The total is counted before anything is deleted, so the percentages refer to the
        // starting tree.
        total_files_ = get_total_files(*folder_path);
        files_deleted_ = 0;
        last_progress_ = 0;
        // The list holds only the one path, so the loop runs once.
        folders_dict = QStringList{*folder_path};
        bool gone = false;
        for (const QString &folder : std::as_const(folders_dict)) {
            // Nothing at all is done for a volume root, neither its entries nor the folder.
            if (is_top_level_drive(folder)) {
                consoleLine(QStringLiteral("跳过顶级盘符:") + folder);
                continue;
            }
            // Opened once, "modules" and the module's folder refused as links;
            // everything below is reached through the handle.
            const platform::OpenedFolder top = platform::openFolder(folder, kUnfollowedTail);
            if (top.folder.isOpen())
                StaticFileManager::delete_module_entries_below(top.folder, QDir::cleanPath(folder),
                                                               [this](const QString &) { countOne(); });
            // If the path fails this test, the folder itself is kept and gone stays false.
            if (!StaticFileManager::is_module_path(folder)) {
                consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + folder);
                continue;
            }
            if (top.holder.isOpen()) {
                StaticFileManager::delete_dir_in(top.holder, top.name, folder);
                struct stat st {};
                // Checks the name inside the still-open parent without following links. Only
                // ENOENT counts as gone. Any other failure, such as a permission error, leaves
                // gone false.
                gone = ::fstatat(top.holder.fd(), top.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
            } else {
                // If the parent could not be opened, the plain path test decides instead.
                gone = !existsAt(folder);
            }
        }
        // Stored only once the loop has completed, so a thrown error leaves the earlier false in
        // place.
        folderGone_.store(gone);
    } catch (const std::exception &error) {
        consoleLine(QStringLiteral("删除文件夹失败：") + QString::fromStdString(error.what()));
    }
}

#include "moc_DeleteFolderThread.cpp"
