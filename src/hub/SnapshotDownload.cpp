/*
 * Fetches every selected file of a model or dataset repository into its cache and records the
 * revision. Both public entry points name the job process-wide and share _snapshot_download, which
 * makes the folders, then either answers from the cache alone or lists the repository and passes
 * each listing to _download_file_lists. Failed files are gathered across all listings and reported
 * together at the end; a stop skips that report.
 */
#include "hub/SnapshotDownload.h"

#include "hub/FileListDownload.h"
#include "hub/HubApi.h"
#include "hub/HubConfig.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/RepoPaths.h"

#include <QUuid>

namespace hub {
namespace {

QString enterJob(const QString &jobName)
{
    // The name is stored for the whole process, where the download code reads it; the console line
    // marks which job's output follows.
    snapshot_unit::set_kora_job_name(jobName);
    consoleLine(QStringLiteral("\n\n kora_job_name::%1 \n").arg(jobName));
    return jobName;
}

FilePatternParams patternsOf(const SnapshotOptions &o)
{
    return {o.ignore_file_pattern, o.allow_file_pattern, o.allow_patterns, o.ignore_patterns};
}

}  // namespace

QString snapshot_download(const QString &model_id, const SnapshotOptions &options)
{
    enterJob(options.job_name);
    return _snapshot_download(model_id, REPO_TYPE_MODEL, options);
}

QString dataset_snapshot_download(const QString &dataset_id, const SnapshotOptions &options)
{
    enterJob(options.job_name);
    return _snapshot_download(dataset_id, REPO_TYPE_DATASET, options);
}

QString _snapshot_download(const QString &repo_id, const QString &repo_type, const SnapshotOptions &options)
{
    auto [temporaryFolder, cache] =
        create_temporary_directory_and_cache(repo_id, options.local_dir, options.cache_dir, repo_type);

    // Offline mode accepts any cached file: it neither lists the hub nor checks that the cache
    // matches the asked revision, and only warns.
    if (options.local_files_only) {
        if (cache.cached_files().isEmpty())
            throw ValueError(QStringLiteral(
                "Cannot find the requested files in the cached path and outgoing traffic has been disabled. To "
                "enable look-ups and downloads online, set 'local_files_only' to False."));
        qCWarning(hubLog).noquote()
            << QStringLiteral("We can not confirm the cached file is for revision: %1").arg(options.revision);
        return cache.get_root_location();
    }

    // Under CI_TEST the snapshot-identifier and Snapshot headers are left out, and the cached
    // revision also goes on every file request.
    const bool ciTest = qEnvironmentVariableIsSet("CI_TEST");
    Headers headers;
    setHeader(headers, "user-agent", get_user_agent(options.user_agent).toUtf8());
    if (!ciTest)
        setHeader(headers, "snapshot-identifier", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));

    HubApi api;
    // Cookies given in the options win; otherwise the hub's own are used.
    const CookieJar cookies = options.cookies.isEmpty() ? api.get_cookies() : options.cookies;
    const FilePatternParams patterns = patternsOf(options);
    QStringList failed;
    nlohmann::ordered_json revisionDetail;
    bool stopped = false;

    if (repo_type == REPO_TYPE_MODEL) {
        revisionDetail = api.get_valid_revision_detail(repo_id, options.revision, cookies);
        const QString revision = QString::fromStdString(revisionDetail["Revision"].get<std::string>());
        const QString cachedRevision = cache.cached_model_revision();
        Headers listingHeaders = headers;
        if (!ciTest)
            setHeader(listingHeaders, "Snapshot", "True");
        if (!cachedRevision.isEmpty()) {
            setHeader(listingHeaders, "cached_model_revision", cachedRevision.toUtf8());
            if (ciTest)
                setHeader(headers, "cached_model_revision", cachedRevision.toUtf8());
        }
        const Listing files = api.get_model_files(repo_id, revision, true, cookies, listingHeaders);
        const FileListResult result = _download_file_lists(files, cache, temporaryFolder, repo_id, api, {}, {},
                                                           headers, repo_type, revision, cookies, patterns);
        failed = result.failed;
        stopped = result.stopped;
    } else {
        const auto [owner, name] = model_id_to_group_owner_name(repo_id);
        // Dataset revisions are not resolved with the hub; the saved version record is just this
        // revision text.
        const QString revision = options.revision.isEmpty() ? DEFAULT_DATASET_REVISION : options.revision;
        revisionDetail = revision.toStdString();
        std::optional<Listing> previous;
        // Pages are fetched from 1 until one holds fewer than DATASET_PAGE_SIZE entries, so a
        // repository that fills its last page exactly costs one more request for a short or empty
        // page. Each page is checked against the one before.
        for (int page = 1;; ++page) {
            Listing files = api.list_repo_tree(name, owner, revision, QStringLiteral("/"), true, page,
                                               DATASET_PAGE_SIZE, cookies);
            requireNewPage(files, previous, page);
            const FileListResult result = _download_file_lists(files, cache, temporaryFolder, repo_id, api, name,
                                                               owner, headers, repo_type, revision, cookies, patterns);
            // Failures of every page are gathered, so one bad file doesn't stop the later pages.
            failed += result.failed;
            // A stopped walk asks for no further page.
            if (result.stopped) {
                stopped = true;
                break;
            }
            if (files.size() < DATASET_PAGE_SIZE)
                break;
            previous = std::move(files);
        }
    }

    // Throws only after every listing has been tried; a stopped run returns normally even with
    // failures.
    if (!failed.isEmpty() && !stopped)
        throw SnapshotIncompleteError(QStringLiteral("%1 file(s) of %2 could not be downloaded: %3")
                                          .arg(failed.size())
                                          .arg(repo_id, failed.join(QStringLiteral(", "))));
    // Runs for a stopped run too, so the revision record is written while files may still be
    // missing.
    cache.save_model_version(revisionDetail);
    return cache.get_root_location();
}

}  // namespace hub
