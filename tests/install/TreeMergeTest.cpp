/*
 * Checks downmove::mergeTree, which moves a source tree into a destination. Files replace
 * same-named files, and a file and a folder with the same name replace each other. At the top
 * level and one level down, folders present in both are merged, so files only in the destination
 * stay, while deeper folders are replaced whole. With the update flag a top-level config folder is
 * never taken from the source. Moves are renames, so inodes and relative symlinks survive, and a
 * missing source creates no destination.
 */
#include "install/ArchiveFixture.h"
#include "module/views/pagedown/myDownIng/downMove/TreeMerge.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installtest;

namespace {

// Each test gets src and dst below its own temporary folder; put writes every listed file with the
// same content.
class Merge : public testing::Test {
protected:
    QTemporaryDir tmp;
    QString src() const { return tmp.filePath(QStringLiteral("src")); }
    QString dst() const { return tmp.filePath(QStringLiteral("dst")); }
    void put(const QString &root, const QStringList &files, const QByteArray &content)
    {
        for (const QString &file : files)
            writeFile(root + u'/' + file, content);
    }
};

}  // namespace

TEST_F(Merge, UpdateKeepsTheTopConfigAndReplacesDeeperOnes)
{
    struct Case {
        const char *name;
        bool update;
        bool installHasConfig;
        QStringList tree;
    };
    const QStringList common{QStringLiteral("_internal"), QStringLiteral("_internal/config"),
                             QStringLiteral("_internal/config/new.ini")};
    // Update with a config installed keeps the installed config/user.ini and takes no
    // config/default.ini. Update with no config installed still takes no config from the source.
    // Without update both config files end up merged.
    const Case cases[] = {
        {"update", true, true,
         common + QStringList{QStringLiteral("config"), QStringLiteral("config/user.ini")}},
        {"update, no config installed", true, false, common},
        {"no update", false, true,
         common + QStringList{QStringLiteral("config"), QStringLiteral("config/default.ini"),
                              QStringLiteral("config/user.ini")}},
    };
    // Both trees are removed and rebuilt for each case so one case's moves cannot affect the next.
    for (const Case &c : cases) {
        QDir(src()).removeRecursively();
        QDir(dst()).removeRecursively();
        put(src(), {QStringLiteral("config/default.ini"), QStringLiteral("_internal/config/new.ini")}, "new");
        put(dst(), {QStringLiteral("_internal/config/old.ini")}, "old");
        if (c.installHasConfig)
            put(dst(), {QStringLiteral("config/user.ini")}, "mine");
        downmove::mergeTree(src(), dst(), c.update);
        QStringList expected = c.tree;
        expected.sort();
        // On failure the actual tree is printed beside the case name.
        EXPECT_EQ(treeOf(dst()), expected) << c.name << ": " << treeOf(dst()).join(u' ').toStdString();
        if (c.installHasConfig) {
            EXPECT_EQ(readFile(dst() + QStringLiteral("/config/user.ini")), QByteArray("mine")) << c.name;
        }
    }
}

TEST_F(Merge, FolderInBothKeepsTargetFilesButReplacesSubFoldersWhole)
{
    put(src(), {QStringLiteral("_internal/a.dll"), QStringLiteral("_internal/torch/new.py"), QStringLiteral("top.txt")}, "new");
    put(dst(), {QStringLiteral("_internal/a.dll"), QStringLiteral("_internal/only-here.dll"),
                QStringLiteral("_internal/torch/old.py"), QStringLiteral("top.txt"), QStringLiteral("kept.txt")},
        "old");
    // The top level and _internal are merged, so kept.txt and only-here.dll stay, while top.txt
    // and a.dll take the new content. _internal/torch is replaced whole, so old.py is gone.
    downmove::mergeTree(src(), dst(), false);
    EXPECT_EQ(treeOf(dst()),
              QStringList({QStringLiteral("_internal"), QStringLiteral("_internal/a.dll"),
                           QStringLiteral("_internal/only-here.dll"), QStringLiteral("_internal/torch"),
                           QStringLiteral("_internal/torch/new.py"), QStringLiteral("kept.txt"),
                           QStringLiteral("top.txt")}));
    EXPECT_EQ(readFile(dst() + QStringLiteral("/_internal/a.dll")), QByteArray("new"));
    EXPECT_EQ(readFile(dst() + QStringLiteral("/top.txt")), QByteArray("new"));
    EXPECT_EQ(readFile(dst() + QStringLiteral("/_internal/only-here.dll")), QByteArray("old"));
}

TEST_F(Merge, FilesAndFoldersReplaceEachOther)
{
    // Each name is a file on one side and a folder on the other, one of them two levels down; the
    // source kind always wins.
    put(src(), {QStringLiteral("was-folder"), QStringLiteral("was-file/inner.txt"), QStringLiteral("lib/x/was-folder")}, "new");
    put(dst(), {QStringLiteral("was-folder/deep.txt"), QStringLiteral("was-file"), QStringLiteral("lib/x/was-folder/deep")}, "old");
    downmove::mergeTree(src(), dst(), false);
    EXPECT_EQ(readFile(dst() + QStringLiteral("/was-folder")), QByteArray("new"));
    EXPECT_EQ(readFile(dst() + QStringLiteral("/was-file/inner.txt")), QByteArray("new"));
    EXPECT_EQ(readFile(dst() + QStringLiteral("/lib/x/was-folder")), QByteArray("new"));
}

TEST_F(Merge, MissingOrEmptySourceMovesNothing)
{
    // A missing source is a no-op, and an empty source still creates the destination folder, left
    // empty.
    downmove::mergeTree(src(), dst(), false);
    EXPECT_FALSE(existsAt(dst()));
    QDir().mkpath(src());
    downmove::mergeTree(src(), dst(), false);
    EXPECT_TRUE(QFileInfo(dst()).isDir());
    EXPECT_TRUE(treeOf(dst()).isEmpty());
}

TEST_F(Merge, MovesAreRenamesThatKeepLinks)
{
    put(src(), {QStringLiteral("big/weights.bin")}, QByteArray(4096, 'w'));
    // The link is relative, so after the move it must point at the moved weights.bin in dst.
    ASSERT_EQ(::symlink("weights.bin", (src() + QStringLiteral("/big/alias")).toLocal8Bit().constData()), 0);
    // Returns the inode from stat; the same inode before and after shows the file was renamed
    // within the temporary folder's file system, not copied.
    const auto inodeOf = [](const QString &path) {
        struct stat st {};
        ::stat(path.toLocal8Bit().constData(), &st);
        return st.st_ino;
    };
    const auto before = inodeOf(src() + QStringLiteral("/big/weights.bin"));
    downmove::mergeTree(src(), dst(), false);
    EXPECT_EQ(inodeOf(dst() + QStringLiteral("/big/weights.bin")), before);
    EXPECT_EQ(QFile::symLinkTarget(dst() + QStringLiteral("/big/alias")), dst() + QStringLiteral("/big/weights.bin"));
}
