/*
 * Validates repository ids and listing paths and builds the cache layout and file address from
 * them. model_id_to_group_owner_name is the one place an id is split and checked, so
 * repo_storage_folder and create_temporary_directory_and_cache refuse a bad id before any folder
 * exists.
 */
#include "hub/RepoPaths.h"

#include "hub/HubConfig.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "kit/core/TextCodec.h"

#include <QDir>

namespace hub {

bool isSafeRepoPath(const QString &path)
{
    // An empty path or one led by "/" is refused before its pieces go through the shared component
    // check.
    if (path.isEmpty() || path.startsWith(u'/'))
        return false;
    const QStringList segments = path.split(u'/');
    for (const QString &segment : segments)
        if (!kora::isSafePathComponent(segment))
            return false;
    return true;
}

void requireSafeRepoPath(const QString &path, const QString &what)
{
    if (!isSafeRepoPath(path))
        throw InvalidParameter(QStringLiteral("unsafe %1: %2").arg(what, path));
}

QString joinUnderRoot(const QString &root, const QString &repoPath)
{
    requireSafeRepoPath(repoPath, QStringLiteral("file path"));
    const QString base = QDir::cleanPath(root);
    // cleanPath folds any "." or ".." left in the joined text, and the prefix test on base plus
    // "/" keeps the result strictly below root; root "/cache/" and "a/b" give "/cache/a/b".
    const QString joined = QDir::cleanPath(base + u'/' + repoPath);
    if (!joined.startsWith(base + u'/'))
        throw InvalidParameter(QStringLiteral("file path leaves its folder: %1").arg(repoPath));
    return joined;
}

std::pair<QString, QString> model_id_to_group_owner_name(const QString &modelId)
{
    QString owner = DEFAULT_GROUP;
    QString name = modelId;
    const QStringList pieces = modelId.split(u'/');
    // "org/bert" gives ("org", "bert"), "bert" gives the default group and "bert", and "a/b/c" is
    // refused.
    if (pieces.size() > 2)
        throw InvalidParameter(QStringLiteral("invalid repository id: %1").arg(modelId));
    if (pieces.size() == 2) {
        owner = pieces[0];
        name = pieces[1];
    }
    if (!kora::isSafePathComponent(owner) || !kora::isSafePathComponent(name))
        throw InvalidParameter(QStringLiteral("invalid repository id: %1").arg(modelId));
    return {owner, name};
}

QString repo_storage_folder(const QString &cacheDir, const QString &repoId)
{
    const auto [owner, name] = model_id_to_group_owner_name(repoId);
    QString folderName = name;
    // So "org/my.model" is stored in cacheDir/org/my___model.
    folderName.replace(u'.', QStringLiteral("___"));
    return QDir::cleanPath(kora::joinPath(cacheDir, owner, folderName));
}

QString quotePlus(const QString &text)
{
    return kora::formQuote(text);
}

QString get_file_download_url(const QString &model_id, const QString &file_path, const QString &revision)
{
    // Only revision and file path are encoded here; model_id goes in as given.
    return QStringLiteral("%1/api/v1/models/%2/repo?Revision=%3&FilePath=%4")
        .arg(get_endpoint(), model_id, quotePlus(revision), quotePlus(file_path));
}

TemporaryFolderAndCache create_temporary_directory_and_cache(const QString &model_id, const QString &local_dir,
                                                             const QString &cache_dir, const QString &repo_type)
{
    const QString defaultRoot = repo_type == REPO_TYPE_DATASET ? get_dataset_cache_root() : get_model_cache_root();
    // The id is split, and so validated, even when local_dir is used and owner and name are not
    // needed.
    const auto [owner, name] = model_id_to_group_owner_name(model_id);

    QString temporaryFolder;
    std::optional<ModelFileSystemCache> cache;
    // With local_dir the cache is that folder and the temporary folder sits inside it; otherwise
    // both live under root, the temporary one by owner and name.
    if (!local_dir.isEmpty()) {
        temporaryFolder = kora::joinPath(local_dir, TEMPORARY_FOLDER_NAME);
        cache.emplace(local_dir);
    } else {
        const QString root = cache_dir.isEmpty() ? defaultRoot : cache_dir;
        temporaryFolder = kora::joinPath(root, QStringList{TEMPORARY_FOLDER_NAME, owner, name});
        cache.emplace(repo_storage_folder(root, model_id));
    }
    if (!QDir().mkpath(temporaryFolder))
        throw FileSystemError(QStringLiteral("cannot create folder %1").arg(temporaryFolder));
    return {QDir::cleanPath(temporaryFolder), std::move(*cache)};
}

}  // namespace hub
