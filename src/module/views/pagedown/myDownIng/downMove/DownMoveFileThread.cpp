/*
 * Installs a fetched plan on its own thread. run first checks that the install and download
 * folders have the expected layout, makes an extraction folder inside the download folder, and
 * walks the plan's steps, extracting archives or merging step folders into that folder. It then
 * merges the result into the install folder. Every exception is caught in run, and
 * movefinished(bool) is emitted once at its end. set_data must come before start; cancel may be
 * called from another thread and acts through an atomic flag checked between steps and by
 * cancelling the running extraction.
 */
#include "module/views/pagedown/myDownIng/downMove/DownMoveFileThread.h"

#include "kit/core/SafeName.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/StaticFileManager.h"
#include "module/views/pagedown/myDownIng/downMove/DownStep.h"
#include "module/views/pagedown/myDownIng/downMove/TreeMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

using kora::consoleLine;

namespace {

const QString kModulesFolder = QStringLiteral("modules");
const QString kCacheFolder = QStringLiteral("cachedowns");

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

bool existsAt(const QString &path)
{
    const QFileInfo info(path);
    // exists() is false for a dangling symlink, so isSymLink counts it as taken too.
    return info.exists() || info.isSymLink();
}

void renameOrThrow(const QString &from, const QString &to)
{
    // A failed rename becomes an exception that carries the system's errno text.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileOperationError(
            QStringLiteral("cannot move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)))
                .toStdString());
}

// A free name beside the install folder for the old install while the new
// one is merged: "." + name + ".replaced-" + seconds.
QString asideFolderFor(const QString &installFolder)
{
    // For example, "/x/modules/foo" at second 1000 gives "/x/modules/.foo.replaced-1000", then
    // "-1", "-2" and so on while those names are taken.
    const QString base = parentOf(installFolder) + QStringLiteral("/.") + nameOf(installFolder) +
                         QStringLiteral(".replaced-") + QString::number(QDateTime::currentSecsSinceEpoch());
    QString candidate = base;
    for (int n = 1; existsAt(candidate); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

}  // namespace

DownMoveFileThread::DownMoveFileThread(QObject *parent) : QThread(parent) {}

DownMoveFileThread::~DownMoveFileThread()
{
    // Cancels first so that a running extraction ends and wait can return.
    cancel();
    wait();
}

void DownMoveFileThread::set_data(const nlohmann::ordered_json &downlist, const QString &file_dir,
                                  const QString &cache_dir)
{
    this->downlist = downlist;
    this->file_dir = file_dir;
    this->cache_dir = cache_dir;
}

void DownMoveFileThread::cancel()
{
    cancelled_.store(true);
    // The flag stops the step walk; cancelling the extractor ends an archive already being
    // unpacked.
    sevenZip_.cancel();
}

void DownMoveFileThread::throwIfCancelled() const
{
    if (cancelled_.load())
        throw FileOperationError("install cancelled");
}

QString DownMoveFileThread::folderGuardViolation() const
{
    // Relative paths are refused before any cleaning or parent checks.
    if (!QDir::isAbsolutePath(file_dir) || !QDir::isAbsolutePath(cache_dir))
        return QStringLiteral("install and download folders must be absolute");
    const QString install = QDir::cleanPath(file_dir);
    const QString download = QDir::cleanPath(cache_dir);
    const QString modules = parentOf(install);
    const QString moduleName = nameOf(install);
    // The install must be a direct child of a folder named "modules", with a safe name other than
    // "cachedowns".
    if (nameOf(modules) != kModulesFolder || !kora::isSafeModuleName(moduleName) || moduleName == kCacheFolder)
        return QStringLiteral("not a module's install folder: ") + file_dir;
    static const QRegularExpression downName(QStringLiteral("^down_[0-9]+$"));
    const QString cacheRoot = parentOf(download);
    // The download folder must be ".../modules/cachedowns/down_<digits>", which is the path the
    // card builds.
    if (!downName.match(nameOf(download)).hasMatch() || nameOf(cacheRoot) != kCacheFolder ||
        parentOf(cacheRoot) != modules)
        return QStringLiteral("not a download folder beside the install folder: ") + cache_dir;
    return {};
}

bool DownMoveFileThread::start_zip_file(const nlohmann::ordered_json &it, const QString &extract_to_path)
{
    const QString id = downstep::requiredText(it, "id");
    const QString filename = downstep::requiredText(it, "filename");
    const QString type = downstep::requiredText(it, "type");

    QString archivePath = downstep::joinStrictlyBelow(downstep::stepFolder(cache_dir, id), filename);
    QString target = extract_to_path;
    // Library archives are read from libspath/libname instead of the step's download folder.
    if (type == QLatin1String(downstep::kTypeLibs)) {
        const QString libFolder = downstep::joinStrictlyBelow(KoraGlobals.libspath, downstep::requiredText(it, "libname"));
        archivePath = downstep::joinStrictlyBelow(libFolder, filename);
    }
    if (type == QLatin1String(downstep::kTypeTorchLibs)) {
        target = downstep::joinStrictlyBelow(KoraGlobals.torchpath, downstep::requiredText(it, "dirname"));
        // Torch libraries unpack into their own folder under torchpath, which is cleared first.
        StaticFileManager::delete_dir(target);
    }

    QString password;
    // A missing password fails only this extraction with false; a missing id, filename or type
    // throws up to run.
    try {
        password = downstep::requiredText(it, "password");
    } catch (const downstep::StepError &error) {
        consoleLine(QStringLiteral("解压失败：") + QString::fromStdString(error.what()));
        return false;
    }
    consoleLine(QStringLiteral("解压文件：") + archivePath + QStringLiteral(" 到 ") + target);
    const archive::ExtractResult result = sevenZip_.extract(archivePath, password, target);
    if (!result.ok) {
        consoleLine(QStringLiteral("解压失败：") + result.error);
        return false;
    }
    consoleLine(QStringLiteral("解压完成：") + target);
    return true;
}

void DownMoveFileThread::start_move(const QString &AtoPath, const QString &BtoPath)
{
    // is_update is passed to the merge.
    downmove::mergeTree(AtoPath, BtoPath, is_update);
}

bool DownMoveFileThread::handleSteps(const QString &extractTo)
{
    // A plan that is not a list throws, so run reports failure.
    if (!downlist.is_array())
        throw downstep::StepError(QStringLiteral("the plan is not a list of steps"));
    for (const auto &step : downlist) {
        throwIfCancelled();
        // One step with an unsafe path stops the whole plan.
        if (const QString why = downstep::stepPathViolation(step); !why.isEmpty()) {
            consoleLine(QStringLiteral("下载步骤路径不安全：") + why);
            return false;
        }
        // Once set, is_update holds for the later steps and for installFrom.
        if (downstep::text(step, "type") == QLatin1String(downstep::kTypeUpdate))
            is_update = true;
        if (downstep::isTrue(step, "iszip")) {
            if (!start_zip_file(step, extractTo)) {
                consoleLine(QStringLiteral("解压文件失败"));
                return false;
            }
            continue;
        }
        // A step that is not an archive has its download folder merged into extractTo/BtoPath.
        const QString source = downstep::stepFolder(cache_dir, downstep::requiredText(step, "id"));
        const QString target = downstep::joinBelow(extractTo, downstep::requiredText(step, "BtoPath"));
        start_move(source, target);
    }
    return true;
}

void DownMoveFileThread::installFrom(const QString &extractTo)
{
    const QString install = QDir::cleanPath(file_dir);
    // An update merges into the existing install in place, with no old copy set aside.
    if (is_update) {
        start_move(extractTo, install);
        return;
    }
    // The old install is set aside, not deleted, until the new one is in place.
    const bool hadInstall = existsAt(install);
    const QString aside = hadInstall ? asideFolderFor(install) : QString();
    if (hadInstall)
        renameOrThrow(install, aside);
    try {
        throwIfCancelled();
        start_move(extractTo, install);
    } catch (...) {
        // On any failure the partial new install is removed and the old one renamed back, then the
        // error is rethrown so run reports failure.
        StaticFileManager::delete_dir(install);
        if (hadInstall) {
            try {
                renameOrThrow(aside, install);
            } catch (const std::exception &error) {
                consoleLine(QStringLiteral("恢复原安装失败：") + QString::fromStdString(error.what()));
            }
        }
        throw;
    }
    // Only after the new install is in place is the old copy deleted.
    if (hadInstall)
        StaticFileManager::delete_dir(aside);
}

void DownMoveFileThread::run()
{
    bool ok = false;
    try {
        if (const QString why = folderGuardViolation(); !why.isEmpty()) {
            consoleLine(QStringLiteral("安装失败：") + why);
        } else {
            // The extraction folder sits inside the download folder, named "cache" plus the
            // current seconds.
            const QString extractTo = QDir::cleanPath(cache_dir) + QStringLiteral("/cache") +
                                      QString::number(QDateTime::currentSecsSinceEpoch());
            if (!QDir().mkpath(extractTo))
                throw FileOperationError(("cannot create folder " + extractTo).toStdString());
            if (handleSteps(extractTo)) {
                throwIfCancelled();
                installFrom(extractTo);
                // Removes the whole cachedowns folder, the download folder's parent, and not just
                // this card's folder.
                StaticFileManager::delete_dir(parentOf(QDir::cleanPath(cache_dir)));
                ok = true;
            }
        }
    } catch (const std::exception &error) {
        consoleLine(QStringLiteral("安装失败：") + QString::fromStdString(error.what()));
    } catch (...) {
        consoleLine(QStringLiteral("安装失败：未知错误"));
    }
    // Emitted exactly once per run, true only when every step and the install succeeded.
    emit movefinished(ok);
}

#include "moc_DownMoveFileThread.cpp"
