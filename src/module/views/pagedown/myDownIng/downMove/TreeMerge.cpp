/*
 * Implements the tree merge with POSIX calls. typeOf uses lstat, so a link is classed as itself
 * and never as what it points to. moveEntry tries rename first and falls back to copyAcrossVolumes
 * only on EXDEV. mergeTree walks the source's top level and hands folders present on both sides to
 * mergeOneLevel. removeExisting clears each target name before a move, because rename can't
 * replace a non-empty folder. System-call failures become FileOperationError carrying the strerror
 * text.
 */
#include "module/views/pagedown/myDownIng/downMove/TreeMerge.h"

#include "module/tools/StaticFileManager.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace downmove {
namespace {

// Missing stands for any lstat failure, not only a path that doesn't exist.
enum class EntryType { Missing, Folder, Other };

EntryType typeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryType::Missing;
    return S_ISDIR(st.st_mode) ? EntryType::Folder : EntryType::Other;
}

[[noreturn]] void fail(const QString &what, int err)
{
    throw FileOperationError((what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err))).toStdString());
}

QStringList namesIn(const QString &folder)
{
    QDir dir(folder);
    // Hidden and System are included so dot-files move too; the result is sorted by name, which
    // fixes the processing order.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void makeFolder(const QString &path)
{
    // An existing folder returns early; a file or link at path makes mkpath fail, which throws.
    if (typeOf(path) == EntryType::Folder)
        return;
    if (!QDir().mkpath(path))
        throw FileOperationError(("cannot create folder " + path).toStdString());
}

// Clears the way for a move: a link or file is deleted itself, a folder with
// its contents. A failure is only printed; the move then fails.
void removeExisting(const QString &path)
{
    switch (typeOf(path)) {
    case EntryType::Missing:
        return;
    case EntryType::Folder:
        StaticFileManager::delete_dir(path);
        return;
    case EntryType::Other:
        StaticFileManager::delete_file(path);
        return;
    }
}

void copyAcrossVolumes(const QString &source, const QString &target)
{
    struct stat st {};
    const QByteArray nativeSource = QFile::encodeName(source);
    if (::lstat(nativeSource.constData(), &st) != 0)
        fail(QStringLiteral("cannot read ") + source, errno);
    if (S_ISLNK(st.st_mode)) {
        // For a link, st_size is the length of its target, and the extra byte leaves room in the
        // buffer; readlink writes no terminator, hence the resize to n.
        std::string buffer(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(nativeSource.constData(), buffer.data(), buffer.size());
        if (n < 0)
            fail(QStringLiteral("cannot read link ") + source, errno);
        buffer.resize(static_cast<size_t>(n));
        if (::symlink(buffer.c_str(), QFile::encodeName(target).constData()) != 0)
            fail(QStringLiteral("cannot create link ") + target, errno);
        if (::unlink(nativeSource.constData()) != 0)
            fail(QStringLiteral("cannot remove ") + source, errno);
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        // Plain files and other non-folders are handed to StaticFileManager::move.
        StaticFileManager::move(source, target);
        return;
    }
    // The folder is recreated with the source's permission bits and then filled entry by entry,
    // recursively; rmdir removes the emptied source and fails if anything is left in it.
    if (::mkdir(QFile::encodeName(target).constData(), st.st_mode & 07777) != 0)
        fail(QStringLiteral("cannot create folder ") + target, errno);
    for (const QString &name : namesIn(source))
        copyAcrossVolumes(source + u'/' + name, target + u'/' + name);
    if (::rmdir(nativeSource.constData()) != 0)
        fail(QStringLiteral("cannot remove ") + source, errno);
}

// Files of `from` replace theirs in `to`; sub-folders replace theirs whole.
void mergeOneLevel(const QString &from, const QString &to)
{
    makeFolder(to);
    for (const QString &name : namesIn(from)) {
        const QString target = to + u'/' + name;
        // Cleared first because moveEntry requires a free target.
        removeExisting(target);
        moveEntry(from + u'/' + name, target);
    }
}

}  // namespace

void moveEntry(const QString &source, const QString &target)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return;
    const int err = errno;
    if (err != EXDEV)
        fail(QStringLiteral("cannot move %1 to %2").arg(source, target), err);
    // Across volumes the copy can't overwrite anything, so an occupied target is reported as
    // EEXIST before copying starts.
    if (typeOf(target) != EntryType::Missing)
        fail(QStringLiteral("cannot move %1 to %2").arg(source, target), EEXIST);
    copyAcrossVolumes(source, target);
}

void mergeTree(const QString &source, const QString &target, bool keepTargetConfig)
{
    // A source that is missing or not a folder leaves the target untouched and is not an error.
    if (typeOf(source) != EntryType::Folder)
        return;
    makeFolder(target);
    for (const QString &name : namesIn(source)) {
        const QString from = source + u'/' + name;
        const QString to = target + u'/' + name;
        const EntryType sourceType = typeOf(from);
        // The config exception holds only at the top level; inside mergeOneLevel a nested "config"
        // is moved like any other entry.
        if (sourceType == EntryType::Folder && keepTargetConfig && name == QStringLiteral("config"))
            continue;
        // Two folders of the same name are merged rather than replaced, so files the module added
        // to an existing folder survive unless the source has the same names.
        if (sourceType == EntryType::Folder && typeOf(to) == EntryType::Folder) {
            mergeOneLevel(from, to);
            continue;
        }
        removeExisting(to);
        moveEntry(from, to);
    }
}

}  // namespace downmove
