#include "module/app/Sweeper/UninstallFoldersThread.h"

#include "kit/core/Console.h"
#include "module/app/Sweeper/FolderSizeCalculator.h"
#include "module/app/Sweeper/FolderWalk.h"
#include "module/tools/StaticFileManager.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using kora::consoleLine;

namespace sweeper {
namespace {

const QString kNotModules = QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:");

bool hasModuleKeyword(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(QStringLiteral("koraaimodules")) || lower.contains(QStringLiteral("modules"));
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

void UninstallFoldersThread::deleteFolder(const QString &folder)
{
    if (is_top_level_drive(folder)) {
        consoleLine(QStringLiteral("跳过顶级盘符:") + folder);
        return;
    }
    // The list holds no links; one put there since is not followed.
    if (QFileInfo(folder).isSymLink()) {
        consoleLine(kNotModules + folder);
        return;
    }
    walkBottomUp(folder, [&](const FolderListing &listing) {
        if (!hasModuleKeyword(listing.path)) {
            consoleLine(kNotModules + listing.path);
            return;
        }
        for (const QFileInfo &file : listing.files) {
            const QString path = QDir::cleanPath(listing.path + u'/' + file.fileName());
            StaticFileManager::delete_file(path);
            countOne(path);
        }
        for (const QFileInfo &sub : listing.folders) {
            const QString path = QDir::cleanPath(listing.path + u'/' + sub.fileName());
            StaticFileManager::delete_dir(path);
            countOne(path);
        }
    });
    if (hasModuleKeyword(folder))
        StaticFileManager::delete_dir(folder);
}

void UninstallFoldersThread::run()
{
    files_deleted = 0;
    last_progress = 0;
    for (const QString &folder : folders_dict)
        deleteFolder(folder);
    emit progress_changed(100, QStringLiteral("delete torch libs .."));
    StaticFileManager::delete_dir(datapath);
    emit finished();
}

}  // namespace sweeper

#include "moc_UninstallFoldersThread.cpp"
