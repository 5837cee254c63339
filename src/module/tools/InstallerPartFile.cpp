/*
 * Writes a download to "<name>.part" in a folder held open by a descriptor, then renames the part
 * onto the target. Every file step uses the *at calls on that descriptor, so each one acts on the
 * folder opened at construction. The steps run in order: create, any number of writes, then
 * commit. discard, or the destructor, removes a part that was created but not committed, and each
 * failing step records its reason with the system's error text.
 */
#include "module/tools/InstallerPartFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace installer {
namespace {

QByteArray partNameOf(const QString &name)
{
    return QFile::encodeName(name + QStringLiteral(".part"));
}

bool writeAllTo(int fd, const char *data, qsizetype size)
{
    // write may accept fewer bytes than asked; the loop resumes where it stopped and retries a
    // call interrupted by a signal (EINTR).
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

PartFile::PartFile(const QString &folder, const QString &name) : folder_(folder), name_(name)
{
    folderFd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        fail(QStringLiteral("cannot open the folder %1").arg(folder), errno);
}

PartFile::~PartFile()
{
    discard();
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

QString PartFile::partPath() const
{
    return folder_ + u'/' + name_ + QStringLiteral(".part");
}

QString PartFile::targetPath() const
{
    return folder_ + u'/' + name_;
}

std::optional<qint64> PartFile::freeBytes() const
{
    struct statvfs info {};
    if (folderFd_ < 0 || ::fstatvfs(folderFd_, &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; the product is
    // capped at qint64's maximum.
    const unsigned long long bytes = (unsigned long long)info.f_bavail * info.f_frsize;
    return bytes > (unsigned long long)std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max()
                                                                           : qint64(bytes);
}

bool PartFile::create()
{
    if (folderFd_ < 0)
        return false;
    const QByteArray part = partNameOf(name_);
    // unlinkat removes a link itself, never what it points to.
    if (::unlinkat(folderFd_, part.constData(), 0) != 0 && errno != ENOENT)
        return fail(QStringLiteral("cannot remove %1").arg(partPath()), errno);
    // O_EXCL with O_NOFOLLOW fails if anything, a link included, appeared under the name after the
    // removal; mode 0600 gives access to the owner only.
    fd_ = ::openat(folderFd_, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return fail(QStringLiteral("cannot create %1").arg(partPath()), errno);
    created_ = true;
    return true;
}

bool PartFile::write(QByteArrayView bytes)
{
    if (fd_ < 0)
        return fail(QStringLiteral("%1 is not open").arg(partPath()), EBADF);
    if (!writeAllTo(fd_, bytes.data(), bytes.size()))
        return fail(QStringLiteral("cannot write %1").arg(partPath()), errno);
    return true;
}

bool PartFile::commit()
{
    if (fd_ < 0)
        return fail(QStringLiteral("%1 is not open").arg(partPath()), EBADF);
    struct stat written {};
    // fsync runs before the rename so the data is on disk before the target name points to it; the
    // fstat result identifies the written file for the check below.
    if (::fsync(fd_) != 0 || ::fstat(fd_, &written) != 0)
        return fail(QStringLiteral("cannot write %1").arg(partPath()), errno);
    const int fd = fd_;
    // Cleared before close, so a failed close is not attempted again by discard.
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("cannot write %1").arg(partPath()), errno);
    const QByteArray part = partNameOf(name_);
    struct stat named {};
    if (::fstatat(folderFd_, part.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(QStringLiteral("cannot find %1").arg(partPath()), errno);
    // A different device or inode means the name now holds another file, which is then neither
    // renamed nor removed.
    if (named.st_dev != written.st_dev || named.st_ino != written.st_ino) {
        created_ = false;  // not ours to remove
        return fail(QStringLiteral("%1 was replaced while it was written").arg(partPath()), EEXIST);
    }
    // The same folder descriptor on both sides keeps the rename within one folder, where POSIX
    // rename replaces an existing target in a single step.
    if (::renameat(folderFd_, part.constData(), folderFd_, QFile::encodeName(name_).constData()) != 0)
        return fail(QStringLiteral("cannot rename %1").arg(partPath()), errno);
    created_ = false;
    return true;
}

void PartFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Only a part this object created is removed; after a commit, or when commit found the part
    // replaced, created_ is already false.
    if (created_ && folderFd_ >= 0)
        ::unlinkat(folderFd_, partNameOf(name_).constData(), 0);
    created_ = false;
}

bool PartFile::fail(const QString &what, int err)
{
    error_ = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

}  // namespace installer
