/*
 * Opens, lists, walks and removes folder trees through directory descriptors, resolving each step
 * relative to an already open parent, with links not followed below a chosen prefix. openFolder
 * opens the prefix following links, steps down the rest with O_PATH handles, and opens the last
 * component for listing while keeping its parent as holder. listFolder reads and sorts a folder's
 * names and sorts them into folders and files. walkTopDown and walkBottomUp recurse through
 * openSubFolder and hand each listing to a visitor, before or after its sub-folders. TreeRemover
 * deletes depth first, grants owner rights where a step is refused, and keeps only the first
 * error.
 */
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// O_NOFOLLOW makes a link fail with ELOOP and O_DIRECTORY makes a non-folder fail with ENOTDIR;
// removeFolder relies on exactly these errno values to unlink such an entry instead.
constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A handle that only names a folder (no listing): works where the folder
// may be searched but not read.
int openPathOnly(int at, const char *name, bool follow)
{
    // With follow false, O_NOFOLLOW is added, so a link in name's place comes back as the link
    // itself and is rejected by the check below.
    const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat st {};
    // With O_PATH a link is opened itself rather than refused.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        // Both a failed fstat and a non-folder report ELOOP, the same error a refused link gives
        // under kListFlags.
        errno = ELOOP;
        return -1;
    }
    return fd;
}

// Appends every name except "." and ".." and returns false with errno from the failing step. It
// works on a duplicate because closedir closes the descriptor fdopendir took, while the caller's
// fd must stay open.
bool readNames(int fd, std::vector<std::string> &names)
{
    const int copy = ::dup(fd);
    if (copy < 0)
        return false;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        const int err = errno;
        ::close(copy);
        errno = err;
        return false;
    }
    // readdir returns null both at the end and on error; only an errno still zero afterwards tells
    // the end apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *n = entry->d_name;
        if (std::strcmp(n, ".") != 0 && std::strcmp(n, "..") != 0)
            names.emplace_back(n);
        errno = 0;
    }
    // errno is saved across closedir so the caller sees the reading error, not a closing one.
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err == 0;
}

// Gives the owner full rights on an open folder (also one opened O_PATH).
bool grantSelf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Keeps the existing permission and special bits and adds read, write and search for the
    // owner: 0500 becomes 0700, 0000 becomes 0700.
    const mode_t mode = (st.st_mode & 07777) | S_IRWXU;
    if (::fchmod(fd, mode) == 0)
        return true;
    // When fchmod refuses the descriptor, as it can for one opened O_PATH, the same open folder is
    // changed through its /proc/self/fd name.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::chmod(proc.c_str(), mode) == 0;
}

// The sub-folder name of parentFd given owner rights, provided it is a folder and no link.
bool grantFolder(int parentFd, const std::string &name)
{
    // Opened without following, so a link standing in the name's place gets no rights; the handle
    // closes on return.
    const FolderHandle handle(openPathOnly(parentFd, name.c_str(), false));
    return handle.isOpen() && grantSelf(handle.fd());
}

QString below(const QString &path, const QByteArray &name)
{
    // An empty path gives "/name"; the resulting paths serve for listings and error reports.
    return path + u'/' + QFile::decodeName(name);
}

// Deletes a tree below an open folder, every step relative to the folder it is in.
class TreeRemover {
public:
    // Only the first failure is kept; once set, every loop below stops and leaves the rest in
    // place.
    std::optional<RemoveError> error;

    // grantParent says whether parentFd may be given owner rights to retry a refused removal; it
    // is true for every folder inside the tree and the caller's choice for the top.
    void removeFolder(int parentFd, const std::string &name, const QString &path, bool grantParent)
    {
        int fd = ::openat(parentFd, name.c_str(), kListFlags);
        // A folder that refuses to be opened for listing gets owner rights once, then the open is
        // tried again.
        if (fd < 0 && (errno == EACCES || errno == EPERM) && grantFolder(parentFd, name))
            fd = ::openat(parentFd, name.c_str(), kListFlags);
        if (fd < 0) {
            const int err = errno;
            if (err == ENOENT)
                return;  // gone meanwhile
            if (err == ENOTDIR || err == ELOOP) {
                removeEntry(parentFd, name, path, grantParent);  // no folder (or a link): remove it itself
                return;
            }
            fail(err, path);
            return;
        }
        const FolderHandle folder(fd);
        std::vector<std::string> names;
        // All names are read before anything is removed, so unlinking entries cannot disturb the
        // reading.
        if (!readNames(folder.fd(), names)) {
            fail(errno, path);
            return;
        }
        for (const std::string &entry : names) {
            const QString entryPath = below(path, QByteArray::fromStdString(entry));
            struct stat st {};
            // AT_SYMLINK_NOFOLLOW makes a link to a folder look like a non-folder, so it is
            // unlinked, never entered.
            int looked = ::fstatat(folder.fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW);
            // Listed but not searchable: open it up once and look again.
            if (looked != 0 && (errno == EACCES || errno == EPERM) && grantSelf(folder.fd()))
                looked = ::fstatat(folder.fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW);
            if (looked != 0) {
                if (errno == ENOENT)
                    continue;
                fail(errno, entryPath);
                return;
            }
            if (S_ISDIR(st.st_mode))
                removeFolder(folder.fd(), entry, entryPath, true);
            else
                removeEntry(folder.fd(), entry, entryPath, true);
            if (error)
                return;
        }
        // The folder goes only after its content; ENOENT counts as done, since someone else
        // removed it.
        if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT)
            return;
        // A parent without write rights refuses with EACCES or EPERM; it is opened up once and the
        // removal tried again.
        if ((errno == EACCES || errno == EPERM) && grantParent && grantSelf(parentFd)
            && (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT))
            return;
        fail(errno, path);
    }

private:
    void fail(int err, const QString &path)
    {
        if (!error)
            error = RemoveError{err, path};
    }

    void removeEntry(int parentFd, const std::string &name, const QString &path, bool grantParent)
    {
        if (::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT)
            return;
        // The folder holding it is write-protected: open it up once and retry.
        if ((errno == EACCES || errno == EPERM) && grantParent && grantSelf(parentFd)
            && (::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT))
            return;
        fail(errno, path);
    }
};

}  // namespace

// The fd already held is closed before taking the other's, and the source is left at -1 so only
// one handle ever closes it.
FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// unfollowed is how many trailing components are opened without following links, clamped to
// 1..component count. For "/home/u/data/run" with 2: the prefix "/home/u" is followed, "data" is
// opened O_PATH without following, and "run" is opened for listing.
OpenedFolder openFolder(const QString &path, int unfollowed)
{
    OpenedFolder opened;
    if (!QDir::isAbsolutePath(path)) {
        opened.error = EINVAL;
        return opened;
    }
    // cleanPath resolves "." and ".." in the text before the split, so no ".." reaches openat.
    const QStringList parts = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        opened.error = EINVAL;  // the root has nothing above it
        return opened;
    }
    const qsizetype guarded = std::clamp<qsizetype>(unfollowed, 1, parts.size());
    const QString prefix = u'/' + parts.first(parts.size() - guarded).join(u'/');
    FolderHandle current(openPathOnly(AT_FDCWD, QFile::encodeName(prefix).constData(), true));
    // Runs from the first guarded component up to the one before the last; with unfollowed 1 it
    // does not run at all.
    for (qsizetype i = parts.size() - guarded; current.isOpen() && i < parts.size() - 1; ++i)
        current = FolderHandle(openPathOnly(current.fd(), QFile::encodeName(parts.at(i)).constData(), false));
    if (!current.isOpen()) {
        // errno here is the one the failing openPathOnly left.
        opened.error = errno;
        return opened;
    }
    opened.name = QFile::encodeName(parts.last());
    opened.folder = openSubFolder(current, opened.name);
    opened.error = opened.folder.isOpen() ? 0 : errno;
    // The parent stays open even when the last open failed, so a caller can remove the folder
    // itself by name through holder.
    opened.holder = std::move(current);
    return opened;
}

FolderHandle openSubFolder(const FolderHandle &parent, const QByteArray &name)
{
    // The name must be one path component, so openat cannot travel through other folders.
    if (!parent.isOpen() || name.isEmpty() || name.contains('/')) {
        errno = EINVAL;
        return FolderHandle();
    }
    return FolderHandle(::openat(parent.fd(), name.constData(), kListFlags));
}

// Names are sorted by byte value. Entries gone since the listing are dropped; one that can't be
// looked at has mode 0 and so lands among files with no size. listing.handle points at folder, so
// the listing must not outlive it.
std::optional<FolderListing> listFolder(const FolderHandle &folder, const QString &path)
{
    std::vector<std::string> names;
    if (!folder.isOpen() || !readNames(folder.fd(), names))
        return std::nullopt;
    std::sort(names.begin(), names.end());
    FolderListing listing;
    listing.path = path;
    listing.handle = &folder;
    for (const std::string &name : names) {
        struct stat st {};
        if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;  // gone since it was listed
            st.st_mode = 0;  // can't be looked at: an entry that is not entered
        }
        FolderEntry entry;
        entry.name = QByteArray::fromStdString(name);
        // Only regular files carry a size; links, sockets and other entries are listed as files
        // without one.
        if (S_ISREG(st.st_mode))
            entry.size = qint64(st.st_size);
        (S_ISDIR(st.st_mode) ? listing.folders : listing.files).push_back(std::move(entry));
    }
    return listing;
}

// Parent before sub-folders. A folder that can't be listed, and its whole subtree, is skipped
// silently, as is a sub-folder that can't be opened (a link, say). Each level keeps one descriptor
// open, so open descriptors grow with depth.
void walkTopDown(const FolderHandle &top, const QString &topPath, const FolderVisit &visit)
{
    const std::optional<FolderListing> listing = listFolder(top, topPath);
    if (!listing)
        return;
    visit(*listing);
    for (const FolderEntry &entry : listing->folders) {
        const FolderHandle sub = openSubFolder(top, entry.name);
        if (sub.isOpen())
            walkTopDown(sub, below(topPath, entry.name), visit);
    }
}

// Sub-folders are visited before their parent, so a visitor sees the inner levels first.
void walkBottomUp(const FolderHandle &top, const QString &topPath, const FolderVisit &visit)
{
    const std::optional<FolderListing> listing = listFolder(top, topPath);
    if (!listing)
        return;
    for (const FolderEntry &entry : listing->folders) {
        const FolderHandle sub = openSubFolder(top, entry.name);
        if (sub.isOpen())
            walkBottomUp(sub, below(topPath, entry.name), visit);
    }
    visit(*listing);
}

qint64 countFilesBelow(const FolderHandle &top)
{
    qint64 files = 0;
    // Counts every non-folder entry, links and sockets included; no paths are needed, so the top
    // path is empty.
    walkTopDown(top, QString(), [&](const FolderListing &listing) { files += qint64(listing.files.size()); });
    return files;
}

std::optional<RemoveError> removeEntryTree(const FolderHandle &folder, const QByteArray &name, const QString &path,
                                           bool grantHolder)
{
    // "." and ".." and names with a slash would reach outside folder, so they are refused before
    // anything is touched.
    if (!folder.isOpen() || name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return RemoveError{EINVAL, path};
    TreeRemover remover;
    remover.removeFolder(folder.fd(), name.toStdString(), path, grantHolder);
    // Empty when the whole tree is gone.
    return remover.error;
}

bool removeFileEntry(const FolderHandle &folder, const QByteArray &name)
{
    if (!folder.isOpen() || name.isEmpty() || name.contains('/')) {
        errno = EINVAL;
        return false;
    }
    // Removes only a non-folder entry; on failure errno is whatever unlinkat left.
    return ::unlinkat(folder.fd(), name.constData(), 0) == 0;
}

}  // namespace platform
