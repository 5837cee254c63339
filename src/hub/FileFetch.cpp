/*
 * Carries one listed file from the network into the cache. download_file validates the entry's
 * Path and Size, keeps or discards partial data depending on a note of the revision and size it
 * was for, fetches by the single or parallel road while hashing, checks the digest against the
 * listing, then hands the file to the cache and drops the note. A stopped transfer returns empty
 * and leaves partial data and note for a resume.
 */
#include "hub/FileFetch.h"

#include "hub/DownloadSettings.h"
#include "hub/HubConstants.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/JobProgress.h"
#include "hub/ParallelDownload.h"
#include "hub/RepoPaths.h"
#include "kit/core/Sha256.h"
#include "hub/SingleStream.h"
#include "kit/core/PyJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <optional>

namespace hub {
namespace {

// Beside a partial download lies a note of the revision and size it belongs
// to, so a later call never continues a partial of another version.
QString partialNotePath(const QString &tempPath)
{
    return tempPath + QStringLiteral(".partial-of");
}

nlohmann::ordered_json partialNote(const Entry &entry, qint64 size)
{
    // An entry without a text Revision notes an empty one, so such partials match only each other
    // at the same size.
    const std::string revision = entry.contains("Revision") && entry["Revision"].is_string()
                                     ? entry["Revision"].get<std::string>()
                                     : std::string();
    return {{"Revision", revision}, {"Size", size}};
}

void removePartials(const QString &tempPath)
{
    QFile::remove(tempPath);
    const QFileInfo info(tempPath);
    const QString prefix = info.fileName() + u'_';
    const QDir folder = info.absoluteDir();
    // Besides the file itself, removes files named after it plus two underscore-separated whole
    // numbers: for model.bin, model.bin_0_1023 goes but model.bin_old stays.
    for (const QString &name : folder.entryList({prefix + u'*'}, QDir::Files)) {
        const QStringList offsets = name.mid(prefix.size()).split(u'_');
        bool a = false, b = false;
        if (offsets.size() == 2 && (offsets[0].toLongLong(&a), a) && (offsets[1].toLongLong(&b), b))
            QFile::remove(folder.filePath(name));
    }
}

// Discards partial data of another revision or size, then notes this one.
void preparePartial(const QString &tempPath, const Entry &entry, qint64 size)
{
    const QString notePath = partialNotePath(tempPath);
    const nlohmann::ordered_json wanted = partialNote(entry, size);
    bool same = false;
    QFile note(notePath);
    if (note.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = note.readAll();
        // Parsed without exceptions: a broken note counts as different and clears the partials.
        const auto seen = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
        same = !seen.is_discarded() && seen == wanted;
        note.close();
    }
    // Same revision and size: the partial data stays so the transfer can resume.
    if (same)
        return;
    removePartials(tempPath);
    if (!QDir().mkpath(QFileInfo(tempPath).absolutePath()))
        throw FileSystemError(QStringLiteral("cannot create folder for %1").arg(tempPath));
    QFile out(notePath);
    const std::string text = kora::pyJsonDump(wanted);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(text.data(), qint64(text.size())) != qint64(text.size()))
        throw FileSystemError(QStringLiteral("cannot write %1").arg(notePath));
}

}  // namespace

QString entryPath(const Entry &entry)
{
    if (!entry.is_object() || !entry.contains("Path") || !entry["Path"].is_string())
        throw InvalidParameter(QStringLiteral("listing entry without a path"));
    const QString path = QString::fromStdString(entry["Path"].get<std::string>());
    requireSafeRepoPath(path, QStringLiteral("file path"));
    if (ModelFileSystemCache::isReservedName(path.section(u'/', 0, 0)))
        throw InvalidParameter(QStringLiteral("file path not allowed: %1").arg(path));
    return path;
}

qint64 entrySize(const Entry &entry)
{
    if (!entry.is_object() || !entry.contains("Size"))
        throw InvalidParameter(QStringLiteral("listing entry without a size"));
    const auto &size = entry["Size"];
    // Beyond the signed range a size would wrap to a negative one.
    if (size.is_number_unsigned() && size.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(size.get<quint64>());
    // Negative values such as -1 fall through to the throw below.
    if (size.is_number_integer() && size.get<qint64>() >= 0)
        return size.get<qint64>();
    throw InvalidParameter(QStringLiteral("listing entry with a bad size: %1")
                               .arg(QString::fromStdString(size.dump())));
}

void file_integrity_validation(const QString &file, const QString &expected, const QString &actual)
{
    // Hex digits mean the same in either case.
    if (!expected.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0)
        return;
    QFile::remove(file);
    const QString message = QStringLiteral("File %1 integrity check failed, expected sha256 signature is %2, actual is "
                                           "%3, the download may be incomplete, please try again.")
                                .arg(file, expected, actual);
    qCCritical(hubLog).noquote() << message;
    throw FileIntegrityError(message);
}

QString download_file(const QString &url, const Entry &file_meta, const QString &temporary_cache_dir,
                      ModelFileSystemCache &cache, const Headers &headers, const CookieJar &cookies,
                      const QString &job_name)
{
    file_unit::set_kora_job_name(job_name);
    const QString path = entryPath(file_meta);
    const qint64 size = entrySize(file_meta);
    const QString tempPath = joinUnderRoot(temporary_cache_dir, path);
    preparePartial(tempPath, file_meta, size);

    // The digest is computed while the file arrives; a listing without one computes nothing.
    std::optional<kora::Sha256> digest;
    // Only the key's presence decides; a listed value that isn't text becomes an empty expected
    // digest and so fails the check.
    if (file_meta.contains(FILE_HASH))
        digest.emplace();
    kora::Sha256 *running = digest ? &*digest : nullptr;
    const TransferOutcome outcome =
        useParallelRoad(size, downloadSettings())
            ? parallel_download(url, temporary_cache_dir, path, cookies, headers, size, running)
            : http_get_model_file(url, temporary_cache_dir, path, size, cookies, headers, running);
    // Stopped: no check and no store, and the note stays so the next call keeps the partials.
    if (outcome == TransferOutcome::Stopped)
        return {};

    if (digest) {
        const auto &listed = file_meta[FILE_HASH];
        // A digest that could not follow the whole file is made from the file.
        const QString actual = digest->length() == size ? digest->hex() : kora::sha256OfFile(tempPath);
        file_integrity_validation(tempPath, listed.is_string() ? QString::fromStdString(listed.get<std::string>())
                                                               : QString(),
                                  actual);
    }
    const QString stored = cache.put_file(file_meta, tempPath);
    // The note goes only after the store succeeded; a throw from verification or put_file leaves
    // it in place.
    QFile::remove(partialNotePath(tempPath));
    return stored;
}

}  // namespace hub
