/*
 * Answers volume questions from QStorageInfo, or from a provider a test installs through an atomic
 * pointer that volumes() reads on each call. SystemVolumes lists the volume holding "/" first,
 * then the other ready, writable mounts in sorted path order, skipping pseudo file systems and
 * repeated devices, and maps each through driveRootOf. volumeOf walks up to the nearest existing
 * ancestor, resolves its links and asks the provider which volume holds it. systemVolumeRoot,
 * volumeOf and isVolumeRoot go through volumes(), so a fake list changes them; driveRootOf,
 * volumeRootOf and systemDriveRoot always read the real mounts.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

// Kernel views that hold no user data; tmpfs is a volume a user may pick.
bool isKernelFileSystem(const QByteArray &type)
{
    // A path on one of these types has no volume in volumeHolding; tmpfs, ramfs and squashfs are
    // absent here, unlike the list below, so a path on them still has one.
    static const QSet<QByteArray> kernel = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore", "debugfs", "tracefs",
        "configfs", "fusectl", "mqueue", "hugetlbfs", "bpf", "autofs", "binfmt_misc", "nsfs", "efivarfs", "rpc_pipefs",
    };
    return kernel.contains(type);
}

bool isPseudoFileSystem(const QByteArray &type)
{
    // Mounts of these types stay out of the drive roots unless they hold the home folder; every
    // kernel type above is also listed here.
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2",
        "securityfs", "pstore", "debugfs", "tracefs", "configfs", "fusectl", "mqueue",
        "hugetlbfs", "bpf", "autofs", "binfmt_misc", "nsfs", "efivarfs", "rpc_pipefs",
        "squashfs", "fuse.portal", "fuse.gvfsd-fuse", "overlay.ro",
    };
    return pseudo.contains(type);
}

// Root of the volume that holds "/".
QString rootVolumePath()
{
    return QStorageInfo::root().rootPath();
}

// Whether root is path itself or one of its ancestors.
bool rootPrefixes(const QString &root, const QString &path)
{
    // "/" prefixes every absolute path; for any other root the trailing-slash test keeps "/mnt/d"
    // from matching "/mnt/data".
    if (root == QStringLiteral("/"))
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

class SystemVolumes final : public VolumeProvider {
public:
    QStringList roots() const override
    {
        const QString system = rootVolumePath();
        const QString homeVolume = volumeRootOf(QDir::homePath());
        QStringList others;
        QSet<QByteArray> devices;
        // Seeding the set with the system device keeps bind mounts of the root device out of the
        // other volumes.
        devices.insert(QStorageInfo(system).device());
        for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
            const QString root = info.rootPath();
            if (root == system || !info.isValid() || !info.isReady() || info.isReadOnly())
                continue;
            // A pseudo mount such as tmpfs still counts when it holds the home folder, so the home
            // drive root is not lost.
            if (isPseudoFileSystem(info.fileSystemType()) && root != homeVolume)
                continue;
            // Containers bind single files and sub-folders of one device; a
            // volume counts once, under its first (shortest) mount point.
            if (!QFileInfo(root).isDir() || devices.contains(info.device()))
                continue;
            devices.insert(info.device());
            others << root;
        }
        // The sort gives path order among the other volumes: "/media/x" comes before "/mnt/y"; the
        // system volume is put in front afterwards whatever its path.
        std::sort(others.begin(), others.end());
        QStringList drives;
        // driveRootOf maps the home volume to the home folder and drops volumes the user can't
        // write to, so the list can be shorter than the volumes found, even empty.
        for (const QString &volume : QStringList{system} + others)
            if (const QString drive = driveRootOf(volume); !drive.isEmpty())
                drives << drive;
        return drives;
    }

    std::optional<qint64> freeBytes(const QString &root) const override
    {
        QStorageInfo info(root);
        if (!info.isValid() || !info.isReady())
            return std::nullopt;
        const qint64 bytes = info.bytesAvailable();
        // A negative count from QStorageInfo is read as a volume that can't be measured.
        return bytes < 0 ? std::nullopt : std::optional<qint64>(bytes);
    }

    std::optional<qint64> totalBytes(const QString &root) const override
    {
        QStorageInfo info(root);
        if (!info.isValid() || !info.isReady())
            return std::nullopt;
        const qint64 bytes = info.bytesTotal();
        return bytes < 0 ? std::nullopt : std::optional<qint64>(bytes);
    }

    QString volumeHolding(const QString &realPath) const override
    {
        const QStorageInfo info(realPath);
        // Invalid, unready and kernel-view mounts give no volume, so a path under /proc has none.
        if (!info.isValid() || !info.isReady() || isKernelFileSystem(info.fileSystemType()))
            return {};
        return info.rootPath();
    }

    QString systemVolume() const override { return rootVolumePath(); }
};

const SystemVolumes &systemVolumes()
{
    static const SystemVolumes instance;
    return instance;
}

// Not owned: a test's provider must outlive its installation, and storing nullptr puts the real
// one back.
std::atomic<const VolumeProvider *> g_override{nullptr};

}  // namespace

const VolumeProvider &volumes()
{
    const VolumeProvider *p = g_override.load();
    return p ? *p : systemVolumes();
}

void setVolumeProvider(const VolumeProvider *provider)
{
    g_override.store(provider);
}

QString VolumeProvider::volumeHolding(const QString &realPath) const
{
    // Roots are compared in canonical form so a listed root reached through a link still matches
    // the resolved path; the longest match wins, so with roots /t/d and /t/d/x the path /t/d/x/y
    // gives /t/d/x. The root is returned as listed, not canonical.
    QString best;
    qsizetype bestLength = -1;
    for (const QString &root : roots()) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        const QString cleanRoot = canonical.isEmpty() ? QDir::cleanPath(root) : canonical;
        if (rootPrefixes(cleanRoot, realPath) && cleanRoot.size() > bestLength) {
            best = root;
            bestLength = cleanRoot.size();
        }
    }
    return best;
}

QString VolumeProvider::systemVolume() const
{
    const QStringList all = roots();
    return all.isEmpty() ? QString() : all.front();
}

QString systemVolumeRoot()
{
    return volumes().systemVolume();
}

QString volumeOf(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    // The nearest ancestor that exists, with its links resolved.
    QString probe = QDir::cleanPath(path);
    QString real;
    while (true) {
        const QFileInfo info(probe);
        if (info.exists()) {
            real = info.canonicalFilePath();
            break;
        }
        // Stopping at "/" keeps a path with no existing ancestor from looping.
        if (probe == QStringLiteral("/"))
            return {};
        // Drops the last component: "/a/b/c" becomes "/a/b".
        probe = QFileInfo(probe).path();
    }
    // canonicalFilePath gives an empty string when resolution fails.
    if (real.isEmpty())
        return {};
    return volumes().volumeHolding(real);
}

bool isVolumeRoot(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString real = info.canonicalFilePath();
    if (real == QStringLiteral("/"))
        return true;
    for (const QString &root : volumes().roots()) {
        const QString listed = QFileInfo(root).canonicalFilePath();
        // A listed root that doesn't exist has an empty canonical path and is skipped.
        if (!listed.isEmpty() && listed == real)
            return true;
    }
    const QStorageInfo storage(real);
    // Otherwise real counts only when it is itself a mount point, as with "/mnt/usb" but not
    // "/mnt/usb/photos".
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == real;
}

QString driveRootOf(const QString &volumeRoot)
{
    const QString home = QDir::homePath();
    // An empty volumeRoot is turned away first, since a failed lookup of the home folder's volume
    // is also empty and would otherwise map to home.
    if (!volumeRoot.isEmpty() && volumeRootOf(home) == volumeRoot)
        return home;
    const QFileInfo root(volumeRoot);
    // Another volume is a drive root only when its mount point is a folder this user may write in.
    return root.isDir() && root.isWritable() ? volumeRoot : QString();
}

QString systemDriveRoot()
{
    return driveRootOf(rootVolumePath());
}

QString volumeRootOf(const QString &path)
{
    QStorageInfo info(path);
    // An invalid storage lookup gives an empty string rather than a stale root.
    return info.isValid() ? info.rootPath() : QString();
}

}  // namespace platform
