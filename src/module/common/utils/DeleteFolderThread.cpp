#include "module/common/utils/DeleteFolderThread.h"

#include "kit/core/Console.h"
#include "module/tools/StaticFileManager.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <exception>

using kora::consoleLine;

namespace {

constexpr int kScale = 100;

bool passesKeywordTest(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(QStringLiteral("koraaimodules")) || lower.contains(QStringLiteral("modules"));
}

struct Listing {
    QStringList files;    // files and links, links to folders too: never entered
    QStringList folders;  // real folders
};

// The names in folder as they are now; an unreadable folder lists nothing.
Listing listFolder(const QString &folder)
{
    Listing listing;
    const QDir dir(folder);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            listing.folders << entry.fileName();
        else
            listing.files << entry.fileName();
    }
    return listing;
}

bool existsAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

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
    const QFileInfo top(path);
    if (path.isEmpty() || !top.isDir() || top.isSymLink())
        return 0;
    int total = 0;
    QStringList pending{path};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
        const Listing listing = listFolder(folder);
        total += int(listing.files.size() + listing.folders.size());
        for (const QString &name : listing.folders)
            pending << folder + u'/' + name;
    }
    return total;
}

void DeleteFolderThread::countOne()
{
    ++files_deleted_;
    if (total_files_ <= 0)
        return;  // the tree grew after a count of nothing: no share to tell
    const int progress = std::min(kScale, int(double(files_deleted_) / double(total_files_) * kScale));
    if (progress > last_progress_ + 1) {
        last_progress_ = progress;
        emit progress_changed(progress);
    }
}

// Bottom-up: a folder's names are read first, its sub-folders handled, then
// its own entries.
void DeleteFolderThread::deleteBelow(const QString &folder)
{
    const Listing listing = listFolder(folder);
    for (const QString &name : listing.folders)
        deleteBelow(folder + u'/' + name);
    if (!passesKeywordTest(folder)) {
        consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + folder);
        return;
    }
    for (const QString &name : listing.files) {
        StaticFileManager::delete_file(folder + u'/' + name);
        countOne();
    }
    for (const QString &name : listing.folders) {
        StaticFileManager::delete_dir(folder + u'/' + name);
        countOne();
    }
}

void DeleteFolderThread::run()
{
    folderGone_.store(false);
    try {
        if (!folder_path) {
            consoleLine(QStringLiteral("删除文件夹失败：未指定文件夹"));
            return;
        }
        total_files_ = get_total_files(*folder_path);
        files_deleted_ = 0;
        last_progress_ = 0;
        folders_dict = QStringList{*folder_path};
        for (const QString &folder : std::as_const(folders_dict)) {
            if (is_top_level_drive(folder)) {
                consoleLine(QStringLiteral("跳过顶级盘符:") + folder);
                continue;
            }
            const QFileInfo top(folder);
            if (top.isDir() && !top.isSymLink())
                deleteBelow(folder);
            if (!passesKeywordTest(folder)) {
                consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + folder);
                continue;
            }
            StaticFileManager::delete_dir(folder);
        }
        folderGone_.store(!existsAt(*folder_path));
    } catch (const std::exception &error) {
        consoleLine(QStringLiteral("删除文件夹失败：") + QString::fromStdString(error.what()));
    }
}

#include "moc_DeleteFolderThread.cpp"
