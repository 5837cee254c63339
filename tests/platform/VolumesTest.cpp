/*
 * Checks the volume list and the lookups built on it. The real list puts the system drive root
 * first and can be measured. A provider set with setVolumeProvider replaces the list until it is
 * cleared with nullptr. isVolumeRoot accepts mount roots, links to them, and listed folders. Drive
 * roots are writable folders, one per volume. volumeOf finds the longest listed root above the
 * nearest existing folder.
 */
#include "platform/FakeVolumes.h"
#include "platform/OneRootVolume.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStorageInfo>

#include <gtest/gtest.h>

namespace {

// The provider reports one fixed root with 42 free bytes and an unknown total, so any real answer
// would show.
class OneVolume final : public platform::VolumeProvider {
public:
    QStringList roots() const override { return {QStringLiteral("/fake")}; }
    std::optional<qint64> freeBytes(const QString &) const override { return 42; }
    std::optional<qint64> totalBytes(const QString &) const override { return std::nullopt; }
};

}  // namespace

TEST(Volumes, SystemVolumeComesFirstAndCanBeMeasured)
{
    const platform::VolumeProvider &real = platform::volumes();
    const QStringList roots = real.roots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.front(), platform::systemDriveRoot());
    // "C:" is the volume that holds "/", whichever drive root comes first.
    EXPECT_EQ(platform::systemVolumeRoot(), QStorageInfo::root().rootPath());
    // removeDuplicates returns how many entries it dropped, so 0 means no root is listed twice. It
    // runs on a copy so roots stays unchanged.
    EXPECT_EQ(QStringList(roots).removeDuplicates(), 0);
    const std::optional<qint64> free = real.freeBytes(roots.front());
    const std::optional<qint64> total = real.totalBytes(roots.front());
    ASSERT_TRUE(free.has_value());
    ASSERT_TRUE(total.has_value());
    EXPECT_LE(*free, *total);
    EXPECT_EQ(platform::volumeRootOf(QDir::tempPath()), QStorageInfo(QDir::tempPath()).rootPath());
}

TEST(Volumes, AFakeListReplacesTheRealOneUntilRemoved)
{
    OneVolume fake;
    platform::setVolumeProvider(&fake);
    EXPECT_EQ(platform::volumes().roots(), QStringList{QStringLiteral("/fake")});
    EXPECT_EQ(platform::volumes().freeBytes(QStringLiteral("/fake")), 42);
    EXPECT_FALSE(platform::volumes().totalBytes(QStringLiteral("/fake")).has_value());
    // Passing nullptr brings back the real list, whose first root is again the system drive root.
    platform::setVolumeProvider(nullptr);
    EXPECT_EQ(platform::volumes().roots().front(), platform::systemDriveRoot());
}

TEST(Volumes, AVolumeThatIsGoneCantBeMeasured)
{
    const platform::VolumeProvider &real = platform::volumes();
    EXPECT_FALSE(real.freeBytes(QStringLiteral("/no/such/mount/point")).has_value());
}

TEST(Volumes, VolumeRootsAreRootMountPointsAndListedRoots)
{
    EXPECT_TRUE(platform::isVolumeRoot(QStringLiteral("/")));
    // The doubled slash is still recognised as the root mount point.
    EXPECT_TRUE(platform::isVolumeRoot(QStringLiteral("//")));
    EXPECT_TRUE(platform::isVolumeRoot(QStorageInfo(QDir::tempPath()).rootPath()));
    EXPECT_FALSE(platform::isVolumeRoot(QString()));
    EXPECT_FALSE(platform::isVolumeRoot(QStringLiteral("/no/such/mount/point")));

    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("drive"));
    QDir().mkpath(folder);
    QFile::link(QStringLiteral("/"), tmp.filePath(QStringLiteral("to-root")));
    EXPECT_FALSE(platform::isVolumeRoot(folder));
    // The link to / resolves to a volume root, while the plain folder is not a root.
    EXPECT_TRUE(platform::isVolumeRoot(tmp.filePath(QStringLiteral("to-root")))) << "links are resolved";

    // OneRootVolume sets itself as the provider while it lives, so the folder becomes a root, with
    // or without a trailing slash.
    const platformtest::OneRootVolume listed(folder);
    EXPECT_TRUE(platform::isVolumeRoot(folder));
    EXPECT_TRUE(platform::isVolumeRoot(folder + QStringLiteral("/")));
}

TEST(Volumes, DriveRootsAreFoldersTheUserCanCreateFoldersIn)
{
    // The home folder stands for its volume, so a one-disk machine never
    // proposes "/" (which only root may write to) for new folders.
    const QString home = QDir::homePath();
    const QStringList roots = platform::volumes().roots();
    // The home folder is listed, and driveRootOf maps its volume root back to home.
    EXPECT_TRUE(roots.contains(home)) << roots.join(", ").toStdString();
    EXPECT_EQ(platform::driveRootOf(platform::volumeRootOf(home)), home);
    for (const QString &root : roots) {
        EXPECT_TRUE(QFileInfo(root).isWritable()) << root.toStdString();
        if (root != home) {
            // Each other listed root sits on a different volume from home, so each volume is
            // proposed once.
            EXPECT_NE(platform::volumeRootOf(root), platform::volumeRootOf(home)) << root.toStdString();
        }
    }
    // When home lives on the volume of /, home stands for the system drive.
    if (platform::volumeRootOf(home) == QStorageInfo::root().rootPath()) {
        EXPECT_EQ(platform::systemDriveRoot(), home);
    }
    // A path on no known volume has no drive root and yields an empty string.
    EXPECT_EQ(platform::driveRootOf(QStringLiteral("/no/such/mount/point")), QString());
}

TEST(Volumes, VolumeOfIsTheLongestRootAboveTheNearestExistingFolder)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // Canonical paths keep a linked temporary folder from spoiling the prefix match against the
    // listed roots.
    const QString top = QFileInfo(tree.path()).canonicalFilePath();
    QDir().mkpath(top + QStringLiteral("/a/b"));
    QDir().mkpath(top + QStringLiteral("/ab"));
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/a/b"), top + QStringLiteral("/link")));
    platformtest::FakeVolumes fake;
    // The two roots are nested, so the longer one must win for paths under a/b.
    fake.list = {top + QStringLiteral("/a"), top + QStringLiteral("/a/b")};
    platform::setVolumeProvider(&fake);
    // With a fake list, the system volume is its first root.
    EXPECT_EQ(platform::systemVolumeRoot(), top + QStringLiteral("/a"));
    const struct {
        QString path;
        QString root;
    } cases[] = {
        {top + QStringLiteral("/a/b/not/yet"), top + QStringLiteral("/a/b")},
        {top + QStringLiteral("/a/x"), top + QStringLiteral("/a")},
        {top + QStringLiteral("/a"), top + QStringLiteral("/a")},
        {top + QStringLiteral("/ab/x"), QString()},           // a name that only starts like a root
        {top + QStringLiteral("/link/new"), top + QStringLiteral("/a/b")},  // links are followed
        {top + QStringLiteral("/a/b/../x"), top + QStringLiteral("/a")},
        {QStringLiteral("relative/a"), QString()},
        {QStringLiteral("/"), QString()},
    };
    // "/a/b/not/yet" walks up to the existing a/b. "/ab/x" only shares characters with a root, so
    // it gets none. "/a/b/../x" is normalised to /a/x.
    for (const auto &c : cases)
        EXPECT_EQ(platform::volumeOf(c.path), c.root) << c.path.toStdString();
    fake.list = {};
    // An empty list has no system volume, so the result is an empty string.
    EXPECT_EQ(platform::systemVolumeRoot(), QString());
    platform::setVolumeProvider(nullptr);
    // Real volumes: any mounted local volume holds its paths, listed as a
    // drive root or not.
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    EXPECT_EQ(platform::volumeOf(home + QStringLiteral("/no/such/folder")), QStorageInfo(home).rootPath());
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    EXPECT_EQ(platform::volumeOf(temp + QStringLiteral("/not/yet")), QStorageInfo(temp).rootPath());
    EXPECT_EQ(platform::volumeOf(QStringLiteral("/")), QStorageInfo::root().rootPath());
    // /proc is a kernel view rather than a volume, so it gets an empty string.
    EXPECT_EQ(platform::volumeOf(QStringLiteral("/proc/self")), QString()) << "a kernel view is no volume";
}
