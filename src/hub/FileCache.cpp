/*
 * Keeps one repository's finished files below a root folder and tracks which Path is present at
 * which Revision. Loading folds the index log into an in-memory map, compacting it when it holds
 * superseded lines; put_file moves a finished temporary file into place and appends records, while
 * exists and the get_file lookups answer from the map plus a check that the file is on disk. The
 * snapshot's revision lives in a separate record written by rename.
 */
#include "hub/FileCache.h"

#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RepoPaths.h"
#include "kit/core/JsonParse.h"
#include "kit/core/PathJoin.h"
#include "kit/core/PyJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace hub {
namespace {

const QString kIndexName = QStringLiteral(".kora_file_index");
const QString kVersionName = QStringLiteral(".kora_repo_version");

std::optional<nlohmann::ordered_json> readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    auto value = kora::parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!value)
        qCWarning(hubLog) << "unreadable cache record, ignored:" << path;
    return value;
}

// Written beside and renamed into place: a reader sees the old or the new
// record, never half of one. No sync to disk per file: a snapshot of many
// small files would spend most of its time waiting for the disk.
void writeTextFile(const QString &path, const std::string &text)
{
    const QString temp = path + QStringLiteral(".new");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(temp, file.errorString()));
    file.close();
    std::error_code error;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse.
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error)
        throw FileSystemError(QStringLiteral("cannot replace %1: %2").arg(path, QString::fromStdString(error.message())));
}

QString textField(const Entry &entry, const char *key)
{
    // Throws HubError, not InvalidParameter, for an entry that isn't an object or lacks a text
    // value under key.
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string())
        throw HubError(QStringLiteral("listing entry without a text %1").arg(QLatin1String(key)));
    return QString::fromStdString(entry[key].get<std::string>());
}

// The index's record of a file: its Path at its Revision.
Entry indexRecord(const QString &path, const QString &revision)
{
    return Entry{{"Path", path.toStdString()}, {"Revision", revision.toStdString()}};
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw FileSystemError(QStringLiteral("cannot create folder %1").arg(path));
}

}  // namespace

ModelFileSystemCache::ModelFileSystemCache(const QString &root) : root_(QDir::cleanPath(root))
{
    load();
}

ModelFileSystemCache::ModelFileSystemCache(const QString &cacheDir, const QString &owner, const QString &name)
    : root_(QDir::cleanPath(kora::joinPath(cacheDir, owner, name)))
{
    load();
}

bool ModelFileSystemCache::isReservedName(const QString &firstSegment)
{
    // Prefix match, so the .new files written beside the index and the version record are reserved
    // too.
    return firstSegment.startsWith(kIndexName) || firstSegment.startsWith(kVersionName) ||
           firstSegment == TEMPORARY_FOLDER_NAME;
}

QString ModelFileSystemCache::indexPath() const
{
    return kora::joinPath(root_, kIndexName);
}

void ModelFileSystemCache::load()
{
    // The root is created first, so a new cache starts with an empty map and no index file.
    makeFolder(root_);
    index_.clear();
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();

    int lines = 0;
    // A record without a text Path is ignored; a Removed record drops the Path, otherwise a text
    // Revision sets it, later lines overriding earlier ones.
    auto take = [this](const nlohmann::ordered_json &record) {
        if (!record.is_object() || !record.contains("Path") || !record["Path"].is_string())
            return;
        const QString path = QString::fromStdString(record["Path"].get<std::string>());
        if (record.contains("Removed"))
            index_.remove(path);
        else if (record.contains("Revision") && record["Revision"].is_string())
            index_.insert(path, QString::fromStdString(record["Revision"].get<std::string>()));
    };
    const QByteArray trimmed = bytes.trimmed();
    bool oldForm = false;
    if (trimmed.startsWith('[')) {
        // The earlier form: one JSON list rewritten whole after every file.
        oldForm = true;
        if (const auto value = kora::parseJson(std::string_view(trimmed.constData(), size_t(trimmed.size())));
            value && value->is_array())
            for (const auto &record : *value)
                take(record);
    } else {
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            // Lines are counted before parsing, so a cut-short line also counts as waste and
            // triggers compaction.
            ++lines;
            // A line cut short by a crash is passed over.
            if (const auto record = kora::parseJson(std::string_view(line.constData(), size_t(line.size()))))
                take(*record);
        }
    }
    // More non-empty lines than live paths means replaced, removed or broken lines: A at r1,
    // Removed A, A at r2 give three lines for one path, so the index is rewritten as one line.
    if (oldForm || lines > index_.size())
        compact();
}

void ModelFileSystemCache::append(const nlohmann::ordered_json &record)
{
    // One compact JSON record per line, appended and flushed; the count and bytes feed
    // indexWrites.
    const std::string line = kora::pyJsonDump(record) + '\n';
    QFile file(indexPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write(line.data(), qint64(line.size())) != qint64(line.size()) || !file.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(indexPath(), file.errorString()));
    ++writes_.count;
    writes_.bytes += qint64(line.size());
}

// The live records alone, written beside and renamed into place.
void ModelFileSystemCache::compact()
{
    std::string text;
    for (auto it = index_.cbegin(); it != index_.cend(); ++it) {
        text += kora::pyJsonDump(indexRecord(it.key(), it.value()));
        text += '\n';
    }
    writeTextFile(indexPath(), text);
    ++writes_.count;
    writes_.bytes += qint64(text.size());
}

// Only the first segment is checked against reserved names; turning the rest into a path under the
// root is left to joinUnderRoot.
QString ModelFileSystemCache::pathOf(const QString &repoPath) const
{
    const QString first = repoPath.section(u'/', 0, 0);
    if (isReservedName(first))
        throw InvalidParameter(QStringLiteral("file path not allowed: %1").arg(repoPath));
    return joinUnderRoot(root_, repoPath);
}

QList<Entry> ModelFileSystemCache::cached_files() const
{
    QList<Entry> records;
    for (auto it = index_.cbegin(); it != index_.cend(); ++it)
        records.append(indexRecord(it.key(), it.value()));
    return records;
}

QString ModelFileSystemCache::cached_model_revision() const
{
    // The record is either a bare revision text or an object with a text Revision; anything else,
    // or no record, gives empty.
    const auto value = readJsonFile(kora::joinPath(root_, kVersionName));
    if (!value)
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    if (value->is_object() && value->contains("Revision") && (*value)["Revision"].is_string())
        return QString::fromStdString((*value)["Revision"].get<std::string>());
    return {};
}

void ModelFileSystemCache::save_model_version(const nlohmann::ordered_json &revisionDetail)
{
    writeTextFile(kora::joinPath(root_, kVersionName), kora::pyJsonDump(revisionDetail));
}

bool ModelFileSystemCache::exists(const Entry &entry) const
{
    const QString path = textField(entry, "Path");
    const QString revision = textField(entry, "Revision");
    const auto it = index_.constFind(path);
    // A matching index line alone isn't enough: the Path must also be safe and the file present on
    // disk.
    if (it == index_.cend() || *it != revision || !isSafeRepoPath(path))
        return false;
    return QFileInfo(pathOf(path)).isFile();
}

std::optional<QString> ModelFileSystemCache::get_file_by_path(const QString &path) const
{
    // Looks up by Path only, whatever revision is indexed.
    if (!index_.contains(path) || !isSafeRepoPath(path))
        return std::nullopt;
    const QString full = pathOf(path);
    if (!QFileInfo(full).isFile())
        return std::nullopt;
    return full;
}

std::optional<QString> ModelFileSystemCache::get_file_by_info(const Entry &entry) const
{
    if (!exists(entry))
        return std::nullopt;
    return pathOf(textField(entry, "Path"));
}

QString ModelFileSystemCache::put_file(const Entry &entry, const QString &tempFile)
{
    const QString path = textField(entry, "Path");
    const QString revision = textField(entry, "Revision");
    const QString target = pathOf(path);
    // The old record goes before the old file does.
    if (index_.remove(path) > 0)
        append(Entry{{"Path", path.toStdString()}, {"Removed", true}});
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw FileSystemError(QStringLiteral("cannot replace %1").arg(target));
    makeFolder(QFileInfo(target).absolutePath());
    // QFile::rename won't overwrite, which is why the old file is removed first.
    if (!QFile::rename(tempFile, target))
        throw FileSystemError(QStringLiteral("cannot move %1 to %2").arg(tempFile, target));
    // Indexed only after the file is in place; a stop between the move and the append leaves an
    // unindexed file that exists will not report.
    index_.insert(path, revision);
    append(indexRecord(path, revision));
    return target;
}

}  // namespace hub
