#pragma once
// Local volumes in place of drive roots. The volume that holds "/" plays the
// system drive "C:"; the others follow in path order. A drive root is a
// folder this user can create folders in: the home folder for the volume that
// holds it, the mount point for any other volume the user can write to.
// Volumes the user can't write to are left out of the drive roots, but a path
// on any mounted local volume still has a volume (volumeOf).
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class VolumeProvider {
public:
    virtual ~VolumeProvider() = default;
    // Drive roots of the mounted local volumes that can take data: the
    // system volume's first.
    virtual QStringList roots() const = 0;
    // Bytes available to this user; nothing when the volume can't be measured.
    virtual std::optional<qint64> freeBytes(const QString &root) const = 0;
    // Size of the whole volume; nothing when it can't be measured.
    virtual std::optional<qint64> totalBytes(const QString &root) const = 0;
    // The volume that holds an existing path (links resolved), or empty when
    // none does. By default the longest listed root above it: what a fake list
    // of folders needs.
    virtual QString volumeHolding(const QString &realPath) const;
    // The volume that plays the system drive; by default the first root.
    virtual QString systemVolume() const;
};

// The provider in use: the real one unless a test put another in place.
const VolumeProvider &volumes();
// Tests hand in a fake list; nullptr restores the real provider.
void setVolumeProvider(const VolumeProvider *provider);

// The volume that plays the system drive ("C:" on Windows): the one that
// holds "/". A fake list decides which of its roots that is.
QString systemVolumeRoot();

// The drive root of a volume (given by its mount point): the home folder,
// the mount point itself, or empty when the user can't write there.
QString driveRootOf(const QString &volumeRoot);
// The drive root of the system volume ("C:\\" on Windows); may be empty.
QString systemDriveRoot();
// The volume that holds the real path of path's nearest existing ancestor
// (path must be absolute and need not exist): the mount point of a mounted
// local volume, or with a fake list its longest root above it; empty when
// there is none, or for a relative path.
QString volumeOf(const QString &path);

// The root of the volume that holds path, or empty when none does.
QString volumeRootOf(const QString &path);

// Whether path (links resolved) is the root of a volume, as a drive root is
// on Windows: "/", any mount point, or a root the volume provider lists.
// False for a path that doesn't exist.
bool isVolumeRoot(const QString &path);

}  // namespace platform
