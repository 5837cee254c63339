#include "hub/FileCache.h"

#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RepoPaths.h"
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
    auto value = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (value.is_discarded()) {
        qCWarning(hubLog) << "unreadable cache record, ignored:" << path;
        return std::nullopt;
    }
    return value;
}

// Written beside and renamed into place: a reader sees the old or the new
// record, never half of one. No sync to disk per file: a snapshot of many
// small files would spend most of its time waiting for the disk.
void writeJsonFile(const QString &path, const nlohmann::ordered_json &value)
{
    const QString temp = path + QStringLiteral(".new");
    QFile file(temp);
    const std::string text = kora::pyJsonDump(value);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(temp, file.errorString()));
    file.close();
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error)
        throw FileSystemError(QStringLiteral("cannot replace %1: %2").arg(path, QString::fromStdString(error.message())));
}

QString textField(const Entry &entry, const char *key)
{
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string())
        throw HubError(QStringLiteral("listing entry without a text %1").arg(QLatin1String(key)));
    return QString::fromStdString(entry[key].get<std::string>());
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
    return firstSegment.startsWith(kIndexName) || firstSegment.startsWith(kVersionName) ||
           firstSegment == TEMPORARY_FOLDER_NAME;
}

void ModelFileSystemCache::load()
{
    makeFolder(root_);
    index_.clear();
    const auto value = readJsonFile(kora::joinPath(root_, kIndexName));
    if (!value || !value->is_array())
        return;
    for (const auto &record : *value)
        if (record.is_object() && record.contains("Path") && record["Path"].is_string() &&
            record.contains("Revision") && record["Revision"].is_string())
            index_.append(record);
}

void ModelFileSystemCache::saveIndex() const
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto &record : index_)
        array.push_back(record);
    writeJsonFile(kora::joinPath(root_, kIndexName), array);
}

QString ModelFileSystemCache::pathOf(const QString &repoPath) const
{
    const QString first = repoPath.section(u'/', 0, 0);
    if (isReservedName(first))
        throw InvalidParameter(QStringLiteral("file path not allowed: %1").arg(repoPath));
    return joinUnderRoot(root_, repoPath);
}

qsizetype ModelFileSystemCache::indexOf(const QString &path) const
{
    const std::string key = path.toStdString();
    for (qsizetype i = 0; i < index_.size(); ++i)
        if (index_[i]["Path"].get<std::string>() == key)
            return i;
    return -1;
}

QList<Entry> ModelFileSystemCache::cached_files() const
{
    return index_;
}

QString ModelFileSystemCache::cached_model_revision() const
{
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
    writeJsonFile(kora::joinPath(root_, kVersionName), revisionDetail);
}

bool ModelFileSystemCache::exists(const Entry &entry) const
{
    const QString path = textField(entry, "Path");
    const std::string revision = textField(entry, "Revision").toStdString();
    const qsizetype i = indexOf(path);
    if (i < 0 || index_[i]["Revision"].get<std::string>() != revision || !isSafeRepoPath(path))
        return false;
    return QFileInfo(pathOf(path)).isFile();
}

std::optional<QString> ModelFileSystemCache::get_file_by_path(const QString &path) const
{
    if (indexOf(path) < 0 || !isSafeRepoPath(path))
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
    const qsizetype old = indexOf(path);
    if (old >= 0) {
        index_.removeAt(old);
        saveIndex();
    }
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw FileSystemError(QStringLiteral("cannot replace %1").arg(target));
    makeFolder(QFileInfo(target).absolutePath());
    if (!QFile::rename(tempFile, target))
        throw FileSystemError(QStringLiteral("cannot move %1 to %2").arg(tempFile, target));
    index_.append(Entry{{"Path", path.toStdString()}, {"Revision", revision.toStdString()}});
    saveIndex();
    return target;
}

}  // namespace hub
