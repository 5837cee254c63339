/*
 * Removes the runtime folder's leftovers only when no program uses them. It lists the runtime
 * folder and its pipes folder. collect checks that no socket takes a connection and that every
 * lock file can be flocked. Locks taken are held in HeldLock until the end, so no program takes a
 * guard between the check and the unlink. Only when both folders pass are the collected entries
 * unlinked; then the pipes folder and the runtime folder are removed, which succeeds only for a
 * folder left empty.
 */
#include "platform/RuntimeFiles.h"

#include "platform/DataFolders.h"
#include "platform/FolderTree.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A lock file held by us until it is removed, so no program takes it meanwhile.
class HeldLock {
public:
    // Takes ownership of fd; closing it drops any flock held through it.
    explicit HeldLock(int fd) : fd_(fd) {}
    // Move-only, so the vector can grow without closing a descriptor twice.
    HeldLock(HeldLock &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    HeldLock &operator=(HeldLock &&) = delete;
    ~HeldLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_;
};

struct Leftover {
    // Points at a FolderHandle owned by the caller, which must stay open until the unlink.
    const FolderHandle *folder;
    QByteArray name;
};

bool isLockFile(const QByteArray &name)
{
    // Matches the "mutex-<digest>.lock" names NamedMutex::lockFilePath gives.
    return name.startsWith("mutex-") && name.endsWith(".lock");
}

// Whether a program listens on the socket (anything but a refused or
// missing peer counts as one).
bool socketAnswers(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the name plus its terminating NUL; a longer path counts as
    // answering, so nothing is removed.
    if (size_t(native.size()) >= sizeof address.sun_path)
        return true;  // can't be asked
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // Non-blocking: a listener with a full backlog makes connect fail with an error other than
    // refusal, which counts as answering.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int err = errno;
    ::close(fd);
    // Only refusal (no listener) or a missing file counts as idle; every other outcome counts as a
    // program running.
    return result == 0 || (err != ECONNREFUSED && err != ENOENT);
}

// Sorts the entries of one folder into what may go; false when a program runs.
bool collect(const FolderListing &listing, std::vector<HeldLock> &locks, std::vector<Leftover> &leftovers)
{
    for (const FolderEntry &entry : listing.files) {
        struct stat st {};
        // An entry gone since the listing is skipped.
        if (::fstatat(listing.handle->fd(), entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISSOCK(st.st_mode)) {
            if (socketAnswers(listing.path + u'/' + QFile::decodeName(entry.name)))
                return false;
        } else if (S_ISREG(st.st_mode) && isLockFile(entry.name)) {
            const int fd = ::openat(listing.handle->fd(), entry.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            // Stored before the flock, so the descriptor is closed even when the lock is refused.
            locks.emplace_back(fd);
            // A running NamedMutex holder keeps its flock, so this fails while that program runs.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                return false;
        } else {
            continue;  // not ours to remove
        }
        // Only sockets and lock files reach here; anything else stays.
        leftovers.push_back({listing.handle, entry.name});
    }
    return true;
}

}  // namespace

bool removeRuntimeFilesWhenIdle()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return false;
    // runtime.holder, the runtime folder's parent, is kept open to remove the runtime folder
    // itself at the end.
    const OpenedFolder runtime = openFolder(folder);
    if (!runtime.folder.isOpen())
        return false;
    const std::optional<FolderListing> top = listFolder(runtime.folder, folder);
    if (!top)
        return false;
    const QByteArray pipesName("pipes");
    const FolderHandle pipes = openSubFolder(runtime.folder, pipesName);
    std::optional<FolderListing> pipeListing;
    // A missing pipes folder is fine, but one that can't be listed stops everything.
    if (pipes.isOpen() && !(pipeListing = listFolder(pipes, folder + QStringLiteral("/pipes"))))
        return false;

    std::vector<HeldLock> locks;
    std::vector<Leftover> leftovers;
    // Both folders are checked in full before anything is removed.
    if (!collect(*top, locks, leftovers) || (pipeListing && !collect(*pipeListing, locks, leftovers)))
        return false;
    // Failed unlinks are ignored.
    for (const Leftover &leftover : leftovers)
        ::unlinkat(leftover.folder->fd(), leftover.name.constData(), 0);
    // Each goes only when it ended empty.
    if (pipes.isOpen())
        ::unlinkat(runtime.folder.fd(), pipesName.constData(), AT_REMOVEDIR);
    ::unlinkat(runtime.holder.fd(), runtime.name.constData(), AT_REMOVEDIR);
    // True once the removals were attempted, even if some of them failed.
    return true;
}

}  // namespace platform
