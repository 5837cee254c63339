/*
 * Runs one download step per start. run calls fetchStep, turns a false result or any exception
 * into a failure message, and emits downfinished once. fetchStep checks the step's paths; for a
 * "libs" step it resolves the target folder under the global libs path and returns early when the
 * file is already there. It logs in when a token is given, then fetches a model snapshot, or a
 * dataset file or snapshot, into cache_dir. A libs step then moves the fetched file into place.
 * set_downItem must come before each start.
 */
#include "module/views/pagedown/myDownIng/DownloadThread.h"

#include "hub/HubApi.h"
#include "hub/RepoFileDownload.h"
#include "hub/SnapshotDownload.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/StaticFileManager.h"
#include "module/views/pagedown/myDownIng/downMove/DownStep.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace myDownIng {

namespace {

const QString kMoveFailed = QStringLiteral("移动文件失败，文件不存在或被占用。");

// The step's ignore patterns: a text or a list of texts; anything else is none.
hub::PatternParam ignorePatterns(const nlohmann::ordered_json &step)
{
    const auto it = step.find("ignore_file_pattern");
    if (it == step.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QStringList{QString::fromStdString(it->get<std::string>())};
    if (it->is_array()) {
        QStringList patterns;
        // For example, "*.bin" gives one pattern, and ["a",1,"b"] gives a and b; the non-string
        // entry is skipped.
        for (const auto &p : *it)
            if (p.is_string())
                patterns << QString::fromStdString(p.get<std::string>());
        return patterns;
    }
    return std::nullopt;
}

}  // namespace

DownloadThread::DownloadThread(const QString &cacheDir, const QString &name, QObject *parent)
    : QThread(parent), cache_dir(cacheDir), _name(name)
{
}

DownloadThread::~DownloadThread()
{
    // The engine only stops through the record's flag; wait for the step to end.
    if (auto record = DownProgress.downList.find(_name); record && isRunning())
        record->stop.store(1);
    // quit then wait joins the thread; wait returns at once when the thread never started.
    quit();
    wait();
}

DownRecordPtr DownloadThread::set_downItem(const nlohmann::ordered_json &item)
{
    // The record is filed under the module name, which is where the destructor finds it to set its
    // stop flag.
    DownRecordPtr record = makeProgressRecord();
    DownProgress.downList.insert(_name, record);
    downitem = item;
    return record;
}

void DownloadThread::stop()
{
    // Atomic because run reads it on the worker thread. It only stops runs that have not begun; a
    // step already running goes on.
    _stop_requested = true;
    quit();
}

void DownloadThread::run()
{
    // A stopped worker returns without emitting downfinished.
    if (_stop_requested)
        return;
    bool status = true;
    QString message = QStringLiteral("done");
    try {
        if (!fetchStep()) {
            status = false;
            message = kMoveFailed;
        }
    } catch (const std::exception &error) {
        status = false;
        // The exception text becomes the message, for example a StepError's violation text.
        message = QString::fromUtf8(error.what());
    } catch (...) {
        status = false;
        message = QStringLiteral("未知错误");
    }
    emit downfinished(status, message);
}

bool DownloadThread::fetchStep()
{
    is_type = downstep::text(downitem, "type");
    const QString downtype = downstep::requiredText(downitem, "downtype");
    const QString filename = downstep::requiredText(downitem, "filename");
    // A non-empty violation text aborts the step before anything is fetched or deleted.
    if (const QString violation = downstep::stepPathViolation(downitem); !violation.isEmpty())
        throw downstep::StepError(violation);
    const bool isLibs = is_type == QLatin1String(downstep::kTypeLibs);
    if (isLibs) {
        // A "libs" step must name its own folder; an earlier step's folder is never reused.
        const QString libname = downstep::text(downitem, "libname");
        if (libname.isEmpty())
            throw downstep::StepError(QStringLiteral("libs 步骤缺少 libname"));
        // joinStrictlyBelow keeps the library folder under KoraGlobals.libspath.
        libspath = downstep::joinStrictlyBelow(KoraGlobals.libspath, libname);
        if (QFileInfo::exists(downstep::joinStrictlyBelow(*libspath, filename)))
            return true;  // already in place: no login, no fetch, no move
        // A folder without the file is wiped, so the move lands in an empty place.
        StaticFileManager::delete_dir(*libspath);
    }

    const QString token = downstep::text(downitem, "islogin");
    // Only the cookies half of login's pair is kept; no token means no login and no cookies.
    cookies = token.isEmpty() ? QStringList() : hub::HubApi().login(token).second;

    // An empty filename means no allow pattern, so a model snapshot takes every file that is not
    // ignored, and a dataset takes the snapshot path.
    const hub::PatternParam allow = filename.isEmpty() ? hub::PatternParam() : QStringList{filename};
    const hub::PatternParam ignore = ignorePatterns(downitem);
    // A downtype other than "model" or "dates" fetches nothing, and such a step still succeeds
    // unless it is libs.
    if (downtype == QLatin1String("model")) {
        hub::SnapshotOptions options;
        options.cookies = cookies;
        options.cache_dir = cache_dir;
        options.allow_file_pattern = allow;
        options.ignore_file_pattern = ignore;
        options.job_name = _name;
        hub::snapshot_download(downstep::requiredText(downitem, "id"), options);
    }
    if (downtype == QLatin1String("dates")) {
        const QString id = downstep::requiredText(downitem, "id");
        // With a filename, only that one dataset file is fetched, and the ignore patterns are not
        // used.
        if (allow) {
            hub::RepoFileOptions options;
            options.cache_dir = cache_dir;
            options.cookies = cookies;
            hub::dataset_file_download(id, filename, options, _name);
        } else {
            hub::SnapshotOptions options;
            options.cookies = cookies;
            options.cache_dir = cache_dir;
            options.ignore_file_pattern = ignore;
            options.job_name = _name;
            hub::dataset_snapshot_download(id, options);
        }
    }
    // Only libs steps move a file; every other fetched step reports success.
    return isLibs ? moveLibrary(filename) : true;
}

bool DownloadThread::moveLibrary(const QString &filename) const
{
    try {
        // The fetched file is looked up in the step's folder under cache_dir, a folder chosen by
        // the step's id.
        const QString source = downstep::joinStrictlyBelow(
            downstep::stepFolder(cache_dir, downstep::requiredText(downitem, "id")), filename);
        const QString target = downstep::joinStrictlyBelow(*libspath, filename);
        // Creates the target's parent folders first; for example, sub/x.so makes libspath/sub.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        return StaticFileManager::move(source, target);
    } catch (const std::exception &) {
        // Path errors here become false, so run reports the move-failed text instead of the
        // exception's.
        return false;
    }
}

}  // namespace myDownIng

#include "moc_DownloadThread.cpp"
