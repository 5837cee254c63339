/*
 * Linux probe that finds the disk behind "/" through sysfs. stat gives the device's major:minor,
 * the matching /sys/dev/block entry is resolved and walked up to the whole disk through partitions
 * and dm or md slaves. The serial is read from the udev database first and then from sysfs files.
 * The platform text comes from uname plus the glibc version.
 */
#include "module/tools/DeviceProbe.h"

#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gnu/libc-version.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>

namespace {

QString readTrimmed(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The udev record of a block device: "E:ID_SERIAL_SHORT=..." lines.
QString udevSerial(const QString &majMin)
{
    QFile f(QStringLiteral("/run/udev/data/b") + majMin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString serial;
    QString shortSerial;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The offsets 18 and 12 are the lengths of the two prefixes. The prefixes can't be
        // confused, because "_SHORT" differs from "=" right after "SERIAL".
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            shortSerial = QString::fromUtf8(line.mid(18)).trimmed();
        else if (line.startsWith("E:ID_SERIAL="))
            serial = QString::fromUtf8(line.mid(12)).trimmed();
    }
    // When the record has both, the short serial wins.
    return shortSerial.isEmpty() ? serial : shortSerial;
}

// sysfs folder of the whole disk behind a block device folder: a partition's
// parent, and through device-mapper or md layers their first member.
QString wholeDisk(QString blockFolder, int depth = 0)
{
    // The depth cap ends the walk if slave links form a cycle or a very deep stack.
    if (depth > 8)
        return {};
    // A partition folder holds a "partition" file and sits inside its disk's folder, so
    // .../sda/sda2 becomes .../sda.
    if (QFileInfo::exists(blockFolder + QStringLiteral("/partition")))
        blockFolder = QFileInfo(blockFolder).absolutePath();
    const QStringList slaves = QDir(blockFolder + QStringLiteral("/slaves")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!slaves.isEmpty())
        return wholeDisk(QFileInfo(blockFolder + QStringLiteral("/slaves/") + slaves.first()).canonicalFilePath(), depth + 1);
    return blockFolder;
}

class LinuxDeviceProbe : public DeviceProbe {
public:
    QString hostName() const override { return QSysInfo::machineHostName(); }

    std::optional<quint64> systemVolumeTotal() const override
    {
        const auto total = platform::volumes().totalBytes(platform::systemVolumeRoot());
        // A negative total is treated as unmeasurable.
        if (!total || *total < 0)
            return std::nullopt;
        return quint64(*total);
    }

    std::optional<QString> systemDiskSerial() const override
    {
        struct stat st {};
        if (::stat("/", &st) != 0)
            return std::nullopt;
        // For example "259:2", the same form that sysfs uses for device links.
        const QString majMin = QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
        const QString link = QStringLiteral("/sys/dev/block/") + majMin;
        if (!QFileInfo::exists(link))
            return QString();  // a root without a block device (container, network root): no disk
        const QString disk = wholeDisk(QFileInfo(link).canonicalFilePath());
        if (disk.isEmpty())
            return std::nullopt;
        // The disk's "dev" file holds its own major:minor, such as "8:0", which names its udev
        // record /run/udev/data/b8:0.
        const QString diskMajMin = readTrimmed(disk + QStringLiteral("/dev"));
        QString serial = diskMajMin.isEmpty() ? QString() : udevSerial(diskMajMin);
        if (serial.isEmpty())
            serial = readTrimmed(disk + QStringLiteral("/device/serial"));
        if (serial.isEmpty())
            serial = readTrimmed(disk + QStringLiteral("/serial"));
        // Empty when no source gives a serial. That still counts as success, unlike the nullopt
        // failures above.
        return serial.trimmed();
    }

    QString platformText() const override
    {
        struct utsname u {};
        if (::uname(&u) != 0)
            return QSysInfo::kernelType();
        return QStringLiteral("%1-%2-%3-with-glibc%4")
            .arg(QString::fromUtf8(u.sysname), QString::fromUtf8(u.release), QString::fromUtf8(u.machine),
                 QString::fromLatin1(gnu_get_libc_version()));
    }
};

}  // namespace

const DeviceProbe &systemDeviceProbe()
{
    // A function-local static is built once, in a thread-safe way, and lives until exit, so the
    // reference that probe() hands out stays valid.
    static const LinuxDeviceProbe probe;
    return probe;
}
