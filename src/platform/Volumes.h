#pragma once
// Local volumes in place of drive roots. The volume that holds the system's
// root plays the system drive; the others follow in path order. A drive root
// is a folder this user can create folders in: the home folder for the volume
// that holds it, the mount point for any other volume the user can write to.
// Volumes the user can't write to are left out.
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
};

// The provider in use: the real one unless a test put another in place.
const VolumeProvider &volumes();
// Tests hand in a fake list; nullptr restores the real provider.
void setVolumeProvider(const VolumeProvider *provider);

// The provider's first root: the volume that plays the system drive ("C:"
// on Windows). A fake list decides which of its roots that is.
QString systemVolumeRoot();

// The drive root of a volume (given by its mount point): the home folder,
// the mount point itself, or empty when the user can't write there.
QString driveRootOf(const QString &volumeRoot);
// The drive root of the system volume ("C:\\" on Windows); may be empty.
QString systemDriveRoot();
// The provider's longest root that prefixes the real path of path's nearest
// existing ancestor (path must be absolute and need not exist); empty when
// none does, or for a relative path.
QString volumeOf(const QString &path);

// The root of the volume that holds path, or empty when none does.
QString volumeRootOf(const QString &path);

// Whether path (links resolved) is the root of a volume, as a drive root is
// on Windows: "/", any mount point, or a root the volume provider lists.
// False for a path that doesn't exist.
bool isVolumeRoot(const QString &path);

}  // namespace platform
