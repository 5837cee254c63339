/*
 * Resolves one file of a model or dataset repository to a local path. It checks the repo type and
 * the path, then returns a cached copy when offline or when the listing's entry is already cached,
 * and otherwise finds the file's listing entry and hands its download URL to download_file. Models
 * are listed in one call at a checked revision; datasets are listed page by page until the file
 * appears or a short page ends the list, with the job's stop flag checked before each page. On the
 * dataset path the job's total is set to the file's size.
 */
#include "hub/RepoFileDownload.h"

#include "hub/FileFetch.h"
#include "hub/HubApi.h"
#include "hub/HubConfig.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/RepoPaths.h"

#include <optional>

namespace hub {
namespace {

// NotFound means keep looking, Found fills `found`, and Cached fills `cachedPath` with the cache's
// copy.
enum class Scan { NotFound, Found, Cached };

// Looks for file_path among the page's files (folders never match).
Scan scan(const Listing &files, const QString &file_path, const ModelFileSystemCache &cache,
          std::optional<Entry> &found, QString &cachedPath)
{
    const std::string wanted = file_path.toStdString();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ListingEntry &listed = files.at(i);
        if (!listed.isObject() || listed.isFolder())
            continue;
        // Only entries whose path field is text are compared; any other kind is skipped.
        if (listed.pathField() != ListingEntry::Field::Text || files.path(i) != wanted)
            continue;
        const Entry entry = files.entry(i);
        // A match the cache already holds ends the scan with its cached path, so nothing is
        // fetched.
        if (cache.exists(entry)) {
            qCDebug(hubLog).noquote() << QStringLiteral("File %1 already in cache, skip downloading!")
                                             .arg(QString::fromStdString(entry.value("Name", std::string())));
            cachedPath = *cache.get_file_by_info(entry);
            return Scan::Cached;
        }
        found = entry;
        return Scan::Found;
    }
    return Scan::NotFound;
}

}  // namespace

QString dataset_file_download(const QString &dataset_id, const QString &file_path, const RepoFileOptions &options,
                              const QString &job_name)
{
    file_unit::set_kora_job_name(job_name);
    consoleLine(QStringLiteral("\n kora_job_name::%1 \n %2 \n").arg(job_name, downListText()));
    return _repo_file_download(dataset_id, file_path, REPO_TYPE_DATASET, options);
}

QString model_file_download(const QString &model_id, const QString &file_path, const RepoFileOptions &options)
{
    return _repo_file_download(model_id, file_path, REPO_TYPE_MODEL, options);
}

QString _repo_file_download(const QString &repo_id, const QString &file_path, const QString &repo_type_in,
                            const RepoFileOptions &options)
{
    // An empty type means a model.
    const QString repo_type = repo_type_in.isEmpty() ? REPO_TYPE_MODEL : repo_type_in;
    if (repo_type != REPO_TYPE_MODEL && repo_type != REPO_TYPE_DATASET)
        throw InvalidParameter(QStringLiteral("Invalid repo type: %1, only support: ['model', 'dataset']").arg(repo_type));
    // Checked before any directory or cache is created for the repository.
    requireSafeRepoPath(file_path, QStringLiteral("file path"));

    auto [temporaryFolder, cache] =
        create_temporary_directory_and_cache(repo_id, options.local_dir, options.cache_dir, repo_type);

    // Offline, the cache is asked by path alone with no revision check, as the warning says.
    if (options.local_files_only) {
        if (const auto cached = cache.get_file_by_path(file_path)) {
            qCWarning(hubLog) << "File exists in local cache, but we're not sure it's up to date";
            return *cached;
        }
        throw ValueError(QStringLiteral(
            "Cannot find the requested files in the cached path and outgoing traffic has been disabled. To enable "
            "look-ups and downloads online, set 'local_files_only' to False."));
    }

    HubApi api;
    Headers headers;
    setHeader(headers, "user-agent", get_user_agent(options.user_agent).toUtf8());
    // Cookies given in the options are used instead of the API's own.
    const CookieJar cookies = options.cookies.isEmpty() ? api.get_cookies() : options.cookies;

    std::optional<Entry> found;
    QString cachedPath;
    QString revision = options.revision;
    QString owner, name;
    if (repo_type == REPO_TYPE_MODEL) {
        revision = api.get_valid_revision(repo_id, revision, cookies);
        const Listing files = api.get_model_files(repo_id, revision, true, cookies);
        if (scan(files, file_path, cache, found, cachedPath) == Scan::Cached)
            return cachedPath;
    } else {
        std::tie(owner, name) = model_id_to_group_owner_name(repo_id);
        if (revision.isEmpty())
            revision = DEFAULT_DATASET_REVISION;
        const JobProgress job(file_unit::kora_job_name());
        std::optional<Listing> previous;
        for (int page = 1;; ++page) {
            // A stop ends the walk as it ends a transfer: quietly, nothing stored.
            if (job.stopFlag())
                return {};
            Listing files =
                api.list_repo_tree(name, owner, revision, QStringLiteral("/"), true, page, DATASET_PAGE_SIZE, cookies);
            requireNewPage(files, previous, page);
            const Scan result = scan(files, file_path, cache, found, cachedPath);
            if (result == Scan::Cached)
                return cachedPath;
            // Example with a page size of 100: a full page of 100 entries without the file leads
            // to page 2; a page of 37 is the last, and if the file is missing there too the call
            // ends in NotExistError.
            if (result == Scan::Found || files.size() < DATASET_PAGE_SIZE)
                break;
            // Only the latest page is kept, for requireNewPage to compare with the next one.
            previous = std::move(files);
        }
    }
    if (!found)
        throw NotExistError(QStringLiteral("The file path: %1 not exist in: %2").arg(file_path, repo_id));

    // The listing's own values are checked before anything is fetched.
    entryPath(*found);
    const qint64 size = entrySize(*found);
    QString url;
    if (repo_type == REPO_TYPE_MODEL) {
        url = get_file_download_url(repo_id, file_path, revision);
    } else {
        url = api.get_dataset_file_url(file_path, name, owner, revision);
        const JobProgress job(file_unit::kora_job_name());
        // The job's total is this one file's size, set before the transfer reports any progress.
        job.setTotal(size);
        consoleLine(QStringLiteral("打印单文件总大小：DownProgress::%1 file_to_download_meta:%2").arg(downListText(), QString::number(size)));
    }
    // For datasets the job name is the one set on entry; for models it is whatever name is
    // current.
    return download_file(url, *found, temporaryFolder, cache, headers, cookies, file_unit::kora_job_name());
}

}  // namespace hub
