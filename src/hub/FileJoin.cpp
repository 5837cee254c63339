/*
 * Appends one file's bytes to the end of another, first through the kernel's copy_file_range and
 * then by plain positioned reads and writes for whatever remains. Both paths move the same two
 * offsets, so the fallback resumes exactly where the kernel copy stopped; setKernelCopyAllowed off
 * sends everything through the fallback.
 */
#include "hub/FileJoin.h"

#include "hub/HubErrors.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hub {
namespace {

std::atomic<bool> kernelCopyAllowed{true};

// Owns a descriptor and closes it on scope exit, so any throw releases both files; release hands
// it back for a close whose result is checked.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw FileSystemError(QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), path,
                                                                 QString::fromLocal8Bit(std::strerror(error))));
}

void copyByReadWrite(int in, loff_t &inOffset, int out, loff_t &outOffset, loff_t end, const QString &source,
                     const QString &target)
{
    constexpr size_t block = 1024 * 1024;
    std::unique_ptr<char[]> buffer(new char[block]);
    while (inOffset < end) {
        // Reads at most one 1 MiB block and never past end, the source size taken at open.
        const ssize_t n = ::pread(in, buffer.get(), std::min<loff_t>(block, end - inOffset), inOffset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("read", source, errno);
        // Zero before end means the source shrank since it was measured.
        if (n == 0)
            throw FileSystemError(QStringLiteral("cannot read %1: it became shorter").arg(source));
        // pwrite may write less than asked, so the rest of the block is retried at the advanced
        // offset.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(out, buffer.get() + done, size_t(n - done), outOffset);
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                fail("write", target, errno);
            done += w;
            outOffset += w;
        }
        inOffset += n;
    }
}

}  // namespace

void setKernelCopyAllowed(bool allowed)
{
    kernelCopyAllowed.store(allowed);
}

void appendFileContent(const QString &target, const QString &source)
{
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    Fd in(::open(sourceName.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail("open", source, errno);
    // Not O_APPEND: the kernel copy refuses a target opened for appending.
    Fd out(::open(targetName.constData(), O_WRONLY | O_CLOEXEC));
    if (out.get() < 0)
        fail("open", target, errno);
    struct stat inStat {}, outStat {};
    if (::fstat(in.get(), &inStat) != 0)
        fail("read", source, errno);
    if (::fstat(out.get(), &outStat) != 0)
        fail("read", target, errno);
    loff_t inOffset = 0;
    // Writing starts at the target's current size: a 100-byte target and a 50-byte source put the
    // source at bytes 100 through 149.
    loff_t outOffset = outStat.st_size;
    const loff_t end = inStat.st_size;

    if (kernelCopyAllowed.load()) {
        while (inOffset < end) {
            const ssize_t n = ::copy_file_range(in.get(), &inOffset, out.get(), &outOffset, size_t(end - inOffset), 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Refused (another file system, an old kernel) or failed: the
            // plain copy goes on from where the kernel stopped and reports a
            // real failure itself.
            if (n <= 0)
                break;
        }
    }
    copyByReadWrite(in.get(), inOffset, out.get(), outOffset, end, source, target);
    // Closed explicitly so a failure reported at close, such as a delayed write error, throws
    // instead of being lost in the destructor.
    if (::close(out.release()) != 0)
        fail("write", target, errno);
}

}  // namespace hub
