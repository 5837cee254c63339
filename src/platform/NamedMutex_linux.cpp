#include "platform/NamedMutex.h"

#include "platform/DataFolders.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {
namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// "MAJ:MIN:INODE" as /proc/locks writes it (device numbers in hex).
QByteArray procLocksKey(const struct stat &st)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return QByteArray(buffer);
}

}  // namespace

QString NamedMutex::lockFilePath(const QString &name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    // The name holds characters no file name should carry; its digest does not.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/mutex-") + QString::fromLatin1(digest.left(32)) + QStringLiteral(".lock");
}

NamedMutex::NamedMutex(const QString &name)
{
    const QString path = lockFilePath(name);
    if (path.isEmpty()) {
        error_ = QStringLiteral("no private runtime folder");
        return;
    }
    const QByteArray native = QFile::encodeName(path);
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
        error_ = systemError();
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    if (errno == EWOULDBLOCK)
        alreadyExists_ = true;
    else
        error_ = systemError();
    ::close(fd_);
    fd_ = -1;
}

NamedMutex::~NamedMutex()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the last descriptor drops the lock
}

bool NamedMutex::isHeld(const QString &name)
{
    const QString path = lockFilePath(name);
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // The kernel's lock table names every flock by device and inode; reading
    // it takes no lock, so a test can never make a starting holder fail.
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray key = procLocksKey(st);
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF"
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == key)
            return true;
    }
    return false;
}

}  // namespace platform
