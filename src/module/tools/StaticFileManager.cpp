/*
 * Performs file and folder operations through POSIX calls and Qt and reports each result on the
 * console. delete_file unlinks by path. delete_dir checks the path, sends files and links to files
 * to delete_file, and otherwise opens the parent folder and passes the last name to removeTreeIn.
 * The *_in variants do the same relative to an open folder handle, and delete_module_entries_below
 * uses them on each listing from a bottom-up walk. move and its copy mode go through copyFile,
 * which rejects copying a file onto itself, copies in 64 KiB blocks and copies the mode bits.
 */
#include "module/tools/StaticFileManager.h"

#include "kit/core/Console.h"
#include "platform/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kora::consoleLine;

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The folder part of a path: everything before its last separator, trailing
// separators dropped unless only separators remain.
QString folderPart(const QString &path)
{
    // "a/b/c.txt" gives "a/b", "a//b" gives "a", "/x" gives "/" because a lone separator is kept,
    // and "c.txt" gives empty.
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return {};
    QString head = path.left(cut + 1);
    while (head.size() > 1 && head.endsWith(u'/'))
        head.chop(1);
    return head;
}

// Says on the console why a file could not be deleted.
void reportFileError(int err)
{
    // On Linux, unlink on a folder fails with EISDIR, which is reported here with the permission
    // message.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        consoleLine(QStringLiteral("文件不存在，无法删除。"));
        break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
        consoleLine(QStringLiteral("权限不足，无法删除文件。"));
        break;
    default:
        consoleLine(QStringLiteral("删除文件时发生错误：") + systemText(err));
        break;
    }
}

// Removes the entry name of holder with everything in it; true when nothing
// is left there.
template <class Refuse>
bool removeTreeIn(const platform::FolderHandle &holder, const QByteArray &name, const QString &path, Refuse refuse)
{
    // The result depends on whether the entry is gone afterwards, not on the reported error. A
    // reported error with the entry gone still counts as success, and no error with the entry
    // still present is reported as ENOTEMPTY.
    const std::optional<platform::RemoveError> error = platform::removeEntryTree(holder, name, path);
    struct stat st {};
    // Only ENOENT means gone; any other fstatat failure falls through to the refusal.
    if (::fstatat(holder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true;
    const platform::RemoveError why = error.value_or(platform::RemoveError{ENOTEMPTY, path});
    return refuse(systemText(why.error) + QStringLiteral(": '") + why.path + u'\'');
}

}  // namespace

bool StaticFileManager::check_file(const QString &file_path)
{
    return !file_path.isEmpty() && QFileInfo::exists(file_path);
}

bool StaticFileManager::delete_file(const QString &file_path)
{
    const QByteArray native = QFile::encodeName(file_path);
    // An empty path never reaches unlink and is reported as a missing file. unlink removes a link
    // itself, never its target.
    if (!file_path.isEmpty() && ::unlink(native.constData()) == 0) {
        consoleLine(QStringLiteral("文件已删除：") + file_path);
        return true;
    }
    reportFileError(file_path.isEmpty() ? ENOENT : errno);
    return false;
}

void StaticFileManager::add_file(const QString &file_path)
{
    const QString folder = folderPart(file_path);
    if (!folder.isEmpty() && !QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw FileOperationError("cannot create folder " + folder.toStdString());
        consoleLine(QStringLiteral("创建了目录：") + folder);
    }
    QFile file(file_path);
    // An existing file at the path is emptied, not kept.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        consoleLine(QStringLiteral("创建文件时发生错误：") + file.errorString());
        return;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        consoleLine(QStringLiteral("创建文件时发生错误：") + file.errorString());
        return;
    }
    consoleLine(QStringLiteral("文件已创建：") + file_path);
}

bool StaticFileManager::delete_dir(const QString &file_path)
{
    auto refuse = [&](const QString &why) {
        consoleLine(QStringLiteral("删除文件夹失败【") + file_path + QStringLiteral("】Error: ") + why);
        return false;
    };
    // An empty path would mean the working folder to the system.
    if (file_path.isEmpty() || !QDir::isAbsolutePath(file_path))
        return refuse(QStringLiteral("路径为空或不是绝对路径"));
    // cleanPath resolves ".." and repeated separators, so "/a/.." becomes "/" and is refused on
    // the next line.
    const QString path = QDir::cleanPath(file_path);
    if (path == QStringLiteral("/"))
        return refuse(QStringLiteral("不能删除根目录"));

    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat looks at a link itself; a path that is already missing counts as deleted.
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? true : refuse(systemText(errno));
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        // stat follows the link. Only a link whose target is a folder is refused; dangling links
        // and links to files are unlinked.
        if (::stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode))
            return refuse(QStringLiteral("不能删除指向文件夹的链接"));
        return delete_file(file_path);
    }
    if (!S_ISDIR(st.st_mode))
        return delete_file(file_path);

    // The path is absolute, cleaned and not "/", so it has a separator. "/tmp/x" splits into
    // "/tmp" and "x", and "/x" into "/" and "x".
    const qsizetype cut = path.lastIndexOf(u'/');
    const QString parent = cut == 0 ? QStringLiteral("/") : path.left(cut);
    // The parent is opened only as a path handle, and the rest of the deletion is resolved against
    // it rather than by full path.
    const platform::FolderHandle parentFd(::open(QFile::encodeName(parent).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A parent that is missing means the entry is missing too, which counts as success.
    if (!parentFd.isOpen())
        return errno == ENOENT ? true : refuse(systemText(errno));
    return removeTreeIn(parentFd, QFile::encodeName(path.mid(cut + 1)), path, refuse);
}

bool StaticFileManager::delete_file_in(const platform::FolderHandle &folder, const QByteArray &name,
                                       const QString &file_path)
{
    if (platform::removeFileEntry(folder, name)) {
        consoleLine(QStringLiteral("文件已删除：") + file_path);
        return true;
    }
    reportFileError(errno);
    return false;
}

bool StaticFileManager::delete_dir_in(const platform::FolderHandle &folder, const QByteArray &name,
                                      const QString &file_path)
{
    auto refuse = [&](const QString &why) {
        consoleLine(QStringLiteral("删除文件夹失败【") + file_path + QStringLiteral("】Error: ") + why);
        return false;
    };
    // The name must be a single real component. Empty, "." or ".." names and names with a
    // separator are refused with the same message delete_dir uses.
    if (!folder.isOpen() || name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return refuse(QStringLiteral("路径为空或不是绝对路径"));
    struct stat st {};
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? true : refuse(systemText(errno));
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        // Flags 0 makes fstatat follow the link to check whether its target is a folder.
        if (::fstatat(folder.fd(), name.constData(), &target, 0) == 0 && S_ISDIR(target.st_mode))
            return refuse(QStringLiteral("不能删除指向文件夹的链接"));
        return delete_file_in(folder, name, file_path);
    }
    if (!S_ISDIR(st.st_mode))
        return delete_file_in(folder, name, file_path);
    return removeTreeIn(folder, name, file_path, refuse);
}

bool StaticFileManager::is_module_path(const QString &path)
{
    // Any path containing "modules" in any case passes, for example "/data/MyModules/x".
    const QString lower = path.toLower();
    return lower.contains(QStringLiteral("koraaimodules")) || lower.contains(QStringLiteral("modules"));
}

void StaticFileManager::delete_module_entries_below(const platform::FolderHandle &folder, const QString &path,
                                                    const std::function<void(const QString &)> &onEntry)
{
    platform::walkBottomUp(folder, path, [&](const platform::FolderListing &listing) {
        if (!is_module_path(listing.path)) {
            consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + listing.path);
            return;
        }
        // Files go first, then subfolders. onEntry is called for each entry whether or not its
        // deletion succeeded.
        for (const platform::FolderEntry &file : listing.files) {
            const QString entry = QDir::cleanPath(listing.path + u'/' + QFile::decodeName(file.name));
            delete_file_in(*listing.handle, file.name, entry);
            onEntry(entry);
        }
        for (const platform::FolderEntry &sub : listing.folders) {
            const QString entry = QDir::cleanPath(listing.path + u'/' + QFile::decodeName(sub.name));
            delete_dir_in(*listing.handle, sub.name, entry);
            onEntry(entry);
        }
    });
}

namespace {

// Content and permissions (and with keepTimes, the times) of src into target,
// replacing an existing target file's content.
void copyFile(const QString &src, const QString &target, bool keepTimes)
{
    // Opening the target would empty the source when both are one file.
    struct stat srcStat {}, targetStat {};
    // Equal device and inode numbers mean one file. If the target does not exist yet, stat fails
    // and the check is skipped.
    if (::stat(QFile::encodeName(src).constData(), &srcStat) == 0
        && ::stat(QFile::encodeName(target).constData(), &targetStat) == 0 && srcStat.st_dev == targetStat.st_dev
        && srcStat.st_ino == targetStat.st_ino)
        throw FileOperationError("source and destination are the same file: " + target.toStdString());
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        throw FileOperationError(in.errorString().toStdString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileOperationError(out.errorString().toStdString());
    // The 64 KiB buffer is on the stack.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw FileOperationError(in.errorString().toStdString());
        if (n == 0)
            break;
        // A short write throws, so a partly copied target is left behind with the exception.
        if (out.write(buffer, n) != n)
            throw FileOperationError(out.errorString().toStdString());
    }
    if (!out.flush())
        throw FileOperationError(out.errorString().toStdString());
    out.close();
    // The mode bits themselves: Qt's permission flags would fold in the
    // current user's rights.
    struct stat st {};
    const QByteArray nativeTarget = QFile::encodeName(target);
    // The source is examined again for its mode. The mask 07777 keeps permission, setuid, setgid
    // and sticky bits and drops the file-type bits.
    if (::stat(QFile::encodeName(src).constData(), &st) != 0 || ::chmod(nativeTarget.constData(), st.st_mode & 07777) != 0)
        throw FileOperationError("cannot copy the permissions to " + target.toStdString());
    if (keepTimes) {
        // With keepTimes, the source's access and modification times go to the target.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, nativeTarget.constData(), times, 0);
    }
}

}  // namespace

bool StaticFileManager::move(const QString &src_path, const QString &dest_path, bool isCope)
{
    // isFile follows links, so a link to a regular file is accepted as source.
    if (!QFileInfo(src_path).isFile()) {
        consoleLine(QStringLiteral("源文件 ") + src_path + QStringLiteral(" 不存在。"));
        return false;
    }
    const QString folder = folderPart(dest_path);
    if (!folder.isEmpty() && !QFileInfo::exists(folder)) {
        consoleLine(QStringLiteral("目标目录 ") + folder + QStringLiteral(" 不存在，正在创建。"));
        if (!QDir().mkpath(folder))
            throw FileOperationError("cannot create folder " + folder.toStdString());
    }
    const QFileInfo dest(dest_path);
    // An existing folder as destination receives the source's file name: "/a/f.txt" moved to
    // folder "/b" becomes "/b/f.txt".
    const QString target = dest.isDir() ? dest_path + u'/' + QFileInfo(src_path).fileName() : dest_path;
    // In copy mode an existing target file is overwritten.
    if (isCope) {
        copyFile(src_path, target, false);
    } else {
        // Moving into a folder refuses an existing entry of that name; a plain file destination is
        // replaced by rename.
        if (dest.isDir() && QFileInfo(target).exists())
            throw FileOperationError("destination path already exists: " + target.toStdString());
        if (::rename(QFile::encodeName(src_path).constData(), QFile::encodeName(target).constData()) != 0) {
            // EXDEV means source and target are on different file systems; copying with times and
            // then unlinking the source takes the place of rename.
            if (errno != EXDEV)
                throw FileOperationError(std::strerror(errno));
            copyFile(src_path, target, true);
            if (::unlink(QFile::encodeName(src_path).constData()) != 0)
                throw FileOperationError(std::strerror(errno));
        }
    }
    // The message names dest_path, not the folder-joined target.
    consoleLine(QStringLiteral("文件已从 ") + src_path + QStringLiteral(" 移动到 ") + dest_path + QStringLiteral("。"));
    return true;
}

void StaticFileManager::open_file(const QString &file_path)
{
    if (file_path.isEmpty())
        return;
    const QString path = QDir::cleanPath(file_path);
    QString error;
    if (!platform::showInFileManager(path, &error))
        throw FileOperationError(error.toStdString());
}
