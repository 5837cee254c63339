/*
 * Runs one snapshot listing pass in two sweeps over the same listing. The first sweep checks every
 * entry's type and size and sums the sizes into the job's total before any transfer starts, so a
 * malformed listing fails the whole pass up front. The second sweep tests for a stop request,
 * applies the prepared allow and ignore patterns, skips files already in the cache and fetches the
 * rest. Failures in that sweep are collected per file rather than ending the pass.
 */
#include "hub/FileListDownload.h"

#include "hub/FileFetch.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/RepoPaths.h"

#include <limits>

namespace hub {
namespace {

// Folder test of the size pass: an entry without Type fails the listing.
bool isFolder(const ListingEntry &entry)
{
    // Non-objects count as untyped too, so this sweep rejects them before the second sweep calls
    // isFolder on the entry directly.
    if (!entry.isObject() || !entry.hasType())
        throw HubError(QStringLiteral("listing entry without a type"));
    return entry.isFolder();
}

}  // namespace

FileListResult _download_file_lists(const Listing &repo_files, ModelFileSystemCache &cache,
                                    const QString &temporary_cache_dir, const QString &repo_id, HubApi &api,
                                    const QString &name, const QString &group_or_owner, const Headers &headers,
                                    const QString &repo_type, const QString &revision, const CookieJar &cookies,
                                    const FilePatternParams &patterns)
{
    const PreparedPatterns prepared(patterns);

    qint64 allSize = 0;
    qint64 fileCount = 0;
    for (qsizetype i = 0; i < repo_files.size(); ++i) {
        const ListingEntry &entry = repo_files.at(i);
        if (isFolder(entry))
            continue;
        if (!entry.hasSize())
            throw HubError(QStringLiteral("listing entry without a size: %1").arg(repo_files.describe(i)));
        // A bad size is that file's failure (below), not the listing's; a
        // total that no longer fits is a bad listing.
        if (entry.sizeValid() && __builtin_add_overflow(allSize, entry.size(), &allSize))
            throw HubError(QStringLiteral("bad listing: the files' total size is beyond %1 bytes")
                               .arg(std::numeric_limits<qint64>::max()));
        // Files with an invalid size are still counted even though they add nothing to the total;
        // for example, sizes 10, 20 and one invalid size give total 30 and count 3.
        ++fileCount;
    }
    const JobProgress job(snapshot_unit::kora_job_name());
    job.setTotal(allSize);
    consoleLine(QStringLiteral("============total_size=========:%1 文件数量：%2").arg(allSize).arg(fileCount));

    FileListResult result;
    for (qsizetype i = 0; i < repo_files.size(); ++i) {
        if (job.stopRequested()) {
            consoleLine(QStringLiteral("停止"));
            result.stopped = true;
            return result;
        }
        const ListingEntry &listed = repo_files.at(i);
        if (listed.isFolder())
            continue;
        // Hands the pattern test a text only when the listing stores that field as text; any other
        // kind becomes nothing, which skips rejects only if a list needing that field is set.
        auto text = [](ListingEntry::Field field, std::string_view value) -> std::optional<QString> {
            if (field != ListingEntry::Field::Text)
                return std::nullopt;
            return QString::fromUtf8(value.data(), qsizetype(value.size()));
        };
        // When the pattern test throws because a needed Path or Name is not text, the warning is
        // logged and the file is not skipped, so it still goes on to the cache test and the fetch.
        try {
            if (prepared.skips(text(listed.pathField(), repo_files.path(i)),
                               text(listed.nameField(), repo_files.name(i))))
                continue;
        } catch (const HubError &e) {
            qCWarning(hubLog).noquote() << QStringLiteral("The file pattern is invalid : %1").arg(e.message());
        }
        const Entry entry = repo_files.entry(i);
        try {
            const QString path = entryPath(entry);
            // The size is read only for its checks; anything it throws lands in the catch below
            // and marks this file as failed.
            entrySize(entry);
            if (cache.exists(entry)) {
                const QString fileName = entry.contains("Name") && entry["Name"].is_string()
                                             ? QString::fromStdString(entry["Name"].get<std::string>())
                                             : path;
                qCDebug(hubLog).noquote()
                    << QStringLiteral("File %1 already in cache, skip downloading!").arg(fileName.section(u'/', -1));
                continue;
            }
            // Models use the repository's file address; any other repo_type goes through the
            // dataset address, which needs name and group_or_owner.
            const QString url = repo_type == REPO_TYPE_MODEL
                                    ? get_file_download_url(repo_id, path, revision)
                                    : api.get_dataset_file_url(path, name, group_or_owner, revision);
            download_file(url, entry, temporary_cache_dir, cache, headers, cookies, job.name());
        } catch (const std::exception &e) {
            consoleLine(QStringLiteral("fffffffff什么错误::%1").arg(QString::fromUtf8(e.what())));
            result.failed.append(repo_files.describe(i));
        }
    }
    // A stop during the last file ends its transfer without a later test.
    result.stopped = job.stopFlag();
    return result;
}

}  // namespace hub
