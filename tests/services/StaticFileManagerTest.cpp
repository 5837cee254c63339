/*
 * Exercises StaticFileManager's static file operations (delete_file, delete_dir, add_file, move
 * and open_file) on real files in temporary folders. Results are judged by return values, by
 * FileOperationError being thrown, and by fragments of the lines printed to standard output, which
 * printed() captures. FileOps gives each test a fresh QTemporaryDir. Unprivileged instead runs
 * deletions in a separate probe program, under setpriv as another uid when the tests run as root,
 * so that permission bits really restrict it. The deletion tests also require that symbolic links
 * are removed as links while their targets are left intact.
 */
#include "module/tools/StaticFileManager.h"
#include "support/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testenv::existsAt;
using testenv::readFile;
using testenv::writeFile;

// Runs f and returns what it printed.
template <typename F>
std::string printed(F &&f)
{
    // These are googletest's internal capture calls and must come in pairs. Everything f prints
    // between them is returned.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

class FileOps : public testing::Test {
protected:
    // Each test gets its own folder, which QTemporaryDir removes with its contents when the
    // fixture is destroyed.
    QTemporaryDir tmp;
    QString at(const QString &relative) const { return tmp.filePath(relative); }
};

}  // namespace

TEST_F(FileOps, DeleteFileAnswersAndSaysWhy)
{
    writeFile(at(QStringLiteral("plain.txt")));
    QDir().mkpath(at(QStringLiteral("folder")));
    struct Case {
        QString path;
        bool deleted;
        const char *line;
    };
    // Each case gives a path, whether delete_file must report success, and a fragment of the line
    // it must print.
    const Case cases[] = {
        {at(QStringLiteral("plain.txt")), true, "文件已删除："},
        {at(QStringLiteral("missing.txt")), false, "文件不存在，无法删除。"},
        {at(QStringLiteral("no/such/folder.txt")), false, "文件不存在，无法删除。"},
        {at(QStringLiteral("folder")), false, "权限不足，无法删除文件。"},
    };
    for (const Case &c : cases) {
        // The result starts opposite to the expected value, so a lambda that never assigns it
        // fails the check.
        bool result = !c.deleted;
        const std::string out = printed([&] { result = StaticFileManager::delete_file(c.path); });
        EXPECT_EQ(result, c.deleted) << c.path.toStdString();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("folder"))).isDir());
}

TEST_F(FileOps, DeleteDirRemovesTreesWithLinksButNeverTheirTargets)
{
    const QString outside = at(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.txt"));
    writeFile(at(QStringLiteral("target.txt")));

    const QString tree = at(QStringLiteral("tree"));
    // The tree mixes nested and hidden files, a read-only file, a link to a folder outside the
    // tree, a link to a file, and a link to nothing. All of it must go.
    writeFile(tree + QStringLiteral("/a.txt"));
    writeFile(tree + QStringLiteral("/sub/deeper/b.txt"));
    writeFile(tree + QStringLiteral("/sub/.hidden"));
    writeFile(tree + QStringLiteral("/readonly/ro.txt"));
    QFile::setPermissions(tree + QStringLiteral("/readonly/ro.txt"), QFile::ReadOwner);
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/sub/link-to-folder")));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("target.txt")), tree + QStringLiteral("/link-to-file")));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("nowhere")), tree + QStringLiteral("/broken-link")));

    EXPECT_TRUE(StaticFileManager::delete_dir(tree));
    EXPECT_FALSE(existsAt(tree));
    EXPECT_EQ(readFile(outside + QStringLiteral("/keep.txt")), "data");
    EXPECT_EQ(readFile(at(QStringLiteral("target.txt"))), "data");
}

TEST_F(FileOps, DeleteDirAtALinkRootOrABadPath)
{
    const QString folder = at(QStringLiteral("real"));
    writeFile(folder + QStringLiteral("/inside.txt"));
    writeFile(at(QStringLiteral("file.txt")));
    ASSERT_TRUE(QFile::link(folder, at(QStringLiteral("folder-link"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("file.txt")), at(QStringLiteral("file-link"))));

    // A link to a folder is refused and nothing behind it is touched.
    std::string out = printed([&] { EXPECT_FALSE(StaticFileManager::delete_dir(at(QStringLiteral("folder-link")))); });
    // Refusing a link to a folder prints the failure line and returns false.
    EXPECT_NE(out.find("删除文件夹失败【"), std::string::npos);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("folder-link"))).isSymLink());
    EXPECT_EQ(readFile(folder + QStringLiteral("/inside.txt")), "data");

    // A link to a file is deleted as a file: the link goes, the file stays.
    EXPECT_TRUE(StaticFileManager::delete_dir(at(QStringLiteral("file-link"))));
    EXPECT_FALSE(existsAt(at(QStringLiteral("file-link"))));
    EXPECT_EQ(readFile(at(QStringLiteral("file.txt"))), "data");

    // Nothing there: yes, and nothing printed.
    out = printed([&] { EXPECT_TRUE(StaticFileManager::delete_dir(at(QStringLiteral("never/was")))); });
    // A path that does not exist counts as already deleted and prints nothing.
    EXPECT_EQ(out, "");

    // An empty path would be the working folder, a relative one lies below it, "/" is everything.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    EXPECT_FALSE(StaticFileManager::delete_dir(QString()));
    EXPECT_FALSE(StaticFileManager::delete_dir(QStringLiteral("inside.txt")));
    EXPECT_FALSE(StaticFileManager::delete_dir(QStringLiteral(".")));
    // The working folder is restored before "/" is tried, so later tests run from where they
    // started.
    QDir::setCurrent(saved);
    EXPECT_FALSE(StaticFileManager::delete_dir(QStringLiteral("/")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/inside.txt")), "data");

    // A file given directly goes through the file deletion.
    EXPECT_TRUE(StaticFileManager::delete_dir(at(QStringLiteral("file.txt"))));
    EXPECT_FALSE(existsAt(at(QStringLiteral("file.txt"))));
}

TEST_F(FileOps, OverlappingDeletionsSkipVanishedEntries)
{
    // Each round builds 20 folders d0..d19, each holding e with 10 files, which is 200 files in 40
    // folders. Two threads then delete the tree at once. Both must return true, so entries the
    // other thread removed first must be skipped rather than counted as failures.
    for (int round = 0; round < 5; ++round) {
        const QString tree = at(QStringLiteral("race%1").arg(round));
        for (int d = 0; d < 20; ++d)
            for (int f = 0; f < 10; ++f)
                writeFile(tree + QStringLiteral("/d%1/e/f%2").arg(d).arg(f));
        bool first = false;
        bool second = false;
        // The capture only keeps the console quiet. It redirects the process's stdout, so it
        // covers both threads, and its text is thrown away.
        testing::internal::CaptureStdout();
        std::thread other([&] { second = StaticFileManager::delete_dir(tree); });
        first = StaticFileManager::delete_dir(tree);
        other.join();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(first) << round;
        EXPECT_TRUE(second) << round;
        EXPECT_FALSE(existsAt(tree));
    }
}

TEST_F(FileOps, AddFileMakesAnEmptyFileAndItsFolders)
{
    writeFile(at(QStringLiteral("full.txt")), "content");
    // An existing file is emptied to size 0, not kept.
    StaticFileManager::add_file(at(QStringLiteral("full.txt")));
    EXPECT_EQ(QFileInfo(at(QStringLiteral("full.txt"))).size(), 0);

    const QString nested = at(QStringLiteral("x/y/new.txt"));
    // The missing folders x and y are created first, and both the folder and the file creation are
    // printed.
    const std::string out = printed([&] { StaticFileManager::add_file(nested); });
    EXPECT_TRUE(QFileInfo(nested).isFile());
    EXPECT_EQ(QFileInfo(nested).size(), 0);
    EXPECT_NE(out.find("创建了目录："), std::string::npos);
    EXPECT_NE(out.find("文件已创建："), std::string::npos);

    // A folder in the way of the file: reported, not thrown.
    QDir().mkpath(at(QStringLiteral("isdir")));
    // A folder standing where the file should go is only reported in the output. A file standing
    // where a folder should go makes add_file throw, as the next check shows.
    EXPECT_NE(printed([&] { StaticFileManager::add_file(at(QStringLiteral("isdir"))); }).find("创建文件时发生错误："),
              std::string::npos);
    // A file in the way of the folder: thrown.
    EXPECT_THROW(StaticFileManager::add_file(at(QStringLiteral("full.txt/sub/inner.txt"))), FileOperationError);
}

TEST_F(FileOps, MoveAndCopy)
{
    QDir().mkpath(at(QStringLiteral("srcdir")));
    // Moving a folder and moving a missing source both fail before any destination folder is made,
    // so "made" must not exist afterwards.
    EXPECT_FALSE(StaticFileManager::move(at(QStringLiteral("srcdir")), at(QStringLiteral("made/x"))));
    EXPECT_FALSE(StaticFileManager::move(at(QStringLiteral("missing")), at(QStringLiteral("made/x"))));
    EXPECT_FALSE(existsAt(at(QStringLiteral("made"))));

    // Copy onto an existing file: overwritten, source kept, mode copied.
    writeFile(at(QStringLiteral("a.txt")), "new");
    QFile::setPermissions(at(QStringLiteral("a.txt")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(at(QStringLiteral("b.txt")), "old content");
    // A true third argument copies: b.txt is overwritten, a.txt stays, and the owner-execute bit
    // is carried over.
    EXPECT_TRUE(StaticFileManager::move(at(QStringLiteral("a.txt")), at(QStringLiteral("b.txt")), true));
    EXPECT_EQ(readFile(at(QStringLiteral("b.txt"))), "new");
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("b.txt"))).permissions() & QFile::ExeOwner);
    EXPECT_EQ(readFile(at(QStringLiteral("a.txt"))), "new");

    // Move onto an existing file: replaced, source gone.
    writeFile(at(QStringLiteral("c.txt")), "moved");
    // Without the flag the file is moved: b.txt is replaced and c.txt is gone.
    EXPECT_TRUE(StaticFileManager::move(at(QStringLiteral("c.txt")), at(QStringLiteral("b.txt"))));
    EXPECT_EQ(readFile(at(QStringLiteral("b.txt"))), "moved");
    EXPECT_FALSE(existsAt(at(QStringLiteral("c.txt"))));

    // Into a folder that does not exist yet, then into an existing folder.
    const std::string out = printed([&] {
        // The missing parent folders new/dir are created, and both that and the move are printed.
        EXPECT_TRUE(StaticFileManager::move(at(QStringLiteral("b.txt")), at(QStringLiteral("new/dir/b.txt"))));
    });
    EXPECT_NE(out.find("目标目录 "), std::string::npos);
    EXPECT_NE(out.find("文件已从 "), std::string::npos);
    EXPECT_EQ(readFile(at(QStringLiteral("new/dir/b.txt"))), "moved");
    // A folder as destination means into it, under the source's own name.
    EXPECT_TRUE(StaticFileManager::move(at(QStringLiteral("a.txt")), at(QStringLiteral("new/dir")), true));
    EXPECT_EQ(readFile(at(QStringLiteral("new/dir/a.txt"))), "new");

    // A move into a folder that already holds that name fails to the caller.
    EXPECT_THROW(StaticFileManager::move(at(QStringLiteral("a.txt")), at(QStringLiteral("new/dir"))), FileOperationError);
    EXPECT_EQ(readFile(at(QStringLiteral("a.txt"))), "new");

    // A copy onto the source itself, by its name or into its own folder, fails and leaves it whole.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("a.txt")), at(QStringLiteral("a-link"))));
    // The same path, the source's own folder (which names the source again) and a link to the
    // source must all throw when used as a copy destination. a.txt must still read "new"
    // afterwards.
    for (const QString &dest : {at(QStringLiteral("a.txt")), tmp.path(), at(QStringLiteral("a-link"))})
        EXPECT_THROW(StaticFileManager::move(at(QStringLiteral("a.txt")), dest, true), FileOperationError)
            << dest.toStdString();
    EXPECT_EQ(readFile(at(QStringLiteral("a.txt"))), "new");
}

TEST_F(FileOps, MoveToAnotherVolumeKeepsContentModeAndTimes)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/kora-move-XXXXXX"));
    struct stat here {}, there {};
    // The move only crosses volumes if /dev/shm is usable and lies on a different device (st_dev)
    // from the temporary folder. Otherwise the test is skipped.
    if (!other.isValid() || ::stat(QFile::encodeName(tmp.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second volume to move to";

    const QString src = at(QStringLiteral("far.bin"));
    writeFile(src, QByteArray(200000, 'x'));
    // Read and execute without write, so the test can check that this exact mode arrives on the
    // other volume.
    QFile::setPermissions(src, QFile::ReadOwner | QFile::ExeOwner);
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The modification time is set back 3 days through a read-only open. The block closes the
        // file before the move.
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QString dest = other.filePath(QStringLiteral("far.bin"));
    EXPECT_TRUE(StaticFileManager::move(src, dest));
    EXPECT_FALSE(existsAt(src));
    EXPECT_EQ(readFile(dest), QByteArray(200000, 'x'));
    EXPECT_EQ(QFileInfo(dest).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::ExeOwner);
    // The times are compared in whole seconds, so finer precision lost between file systems does
    // not matter.
    EXPECT_EQ(QFileInfo(dest).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

namespace {

// Runs the probe as an unprivileged user: as root through setpriv (the tree
// must then belong to that user), else as ourselves.
class Unprivileged : public testing::Test {
protected:
    // The uid and gid the probe runs as when the tests run as root.
    static constexpr uint kUid = 65534;

    void SetUp() override
    {
        asRoot = ::geteuid() == 0;
        // Without setpriv, root would run the probe as root and ignore every permission bit, so
        // the test is skipped.
        if (asRoot && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "root without setpriv: permission bits can't be tested";
        // The folder must be reachable by the other user.
        base = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kora-perm-XXXXXX"));
        ASSERT_TRUE(base->isValid());
        // Mode 0755 lets the probe's user reach the base folder.
        QFile::setPermissions(base->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        handOver(base->path());  // the tree's own folder must be writable by that user
    }

    void TearDown() override
    {
        if (base) {
            // Tests leave folders without read, write or search rights. Restoring u+rwx
            // recursively lets QTemporaryDir remove the tree. base is null when SetUp skipped
            // before creating it.
            QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), base->path()});
        }
    }

    // Makes the tree the probe's user's own, as it would be for a real user.
    void handOver(const QString &path)
    {
        if (asRoot) {
            // Ownership is changed only as root. Otherwise the tree already belongs to the user
            // running the probe.
            ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(kUid), path}), 0);
        }
    }

    std::pair<bool, std::string> probe(const QString &operation, const QString &path)
    {
        QString program = QStringLiteral(FILE_OPS_PROBE);
        QStringList args{operation, path};
        if (asRoot) {
            // As root, setpriv sets the real and effective uid and gid to kUid and drops the
            // supplementary groups before it starts the probe with the original arguments.
            args = QStringList{QStringLiteral("--reuid=%1").arg(kUid), QStringLiteral("--regid=%1").arg(kUid),
                               QStringLiteral("--clear-groups"), program} + args;
            program = QStringLiteral("setpriv");
        }
        QProcess process;
        process.start(program, args);
        // The wait's result is not checked. A run that times out or fails prints no "RESULT 1", so
        // it counts as not deleted. The full output is returned for the failure message.
        process.waitForFinished(60000);
        const std::string out = process.readAllStandardOutput().toStdString();
        return {out.find("RESULT 1") != std::string::npos, out};
    }

    QString at(const QString &relative) const { return base->filePath(relative); }

    bool asRoot = false;
    std::unique_ptr<QTemporaryDir> base;
};

}  // namespace

TEST_F(Unprivileged, ProtectedFoldersInsideTheTreeAreOpenedAndDeleted)
{
    const QString tree = at(QStringLiteral("tree"));
    // The tree holds a folder without write (readonly, whose inner folder is also r-x), one with
    // no rights (unlisted), one without search (unsearchable), a read-only file, and a tree root
    // that is itself r-x.
    writeFile(tree + QStringLiteral("/readonly/f1"));
    writeFile(tree + QStringLiteral("/readonly/inner/f2"));
    writeFile(tree + QStringLiteral("/unlisted/f3"));
    writeFile(tree + QStringLiteral("/unsearchable/f4"));
    writeFile(tree + QStringLiteral("/ro-file"));
    // The tree is handed to the probe's user before the modes are set. Every restrictive mode
    // below is therefore one its owner can lift, and the deletion must succeed despite them.
    handOver(tree);
    const auto rx = QFile::ReadOwner | QFile::ExeOwner;
    QFile::setPermissions(tree + QStringLiteral("/ro-file"), QFile::ReadOwner);
    QFile::setPermissions(tree + QStringLiteral("/readonly/inner"), rx);
    QFile::setPermissions(tree + QStringLiteral("/readonly"), rx);
    QFile::setPermissions(tree + QStringLiteral("/unlisted"), QFileDevice::Permissions());
    QFile::setPermissions(tree + QStringLiteral("/unsearchable"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(tree, rx);

    const auto [deleted, out] = probe(QStringLiteral("delete_dir"), tree);
    EXPECT_TRUE(deleted) << out;
    EXPECT_FALSE(existsAt(tree));
}

TEST_F(Unprivileged, AFolderThatCantBeOpenedUpStopsTheDeletion)
{
    const QString tree = at(QStringLiteral("tree"));
    writeFile(tree + QStringLiteral("/mine.txt"));
    writeFile(tree + QStringLiteral("/foreign/theirs.txt"));
    handOver(tree);
    if (asRoot) {
        // The inner folder belongs to root, which the probe's user can't change.
        ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("0"), tree + QStringLiteral("/foreign")}), 0);
        QFile::setPermissions(tree + QStringLiteral("/foreign"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                 | QFile::ReadOther | QFile::ExeOther);
    } else {
        GTEST_SKIP() << "needs a folder of another user inside the tree";
    }

    const auto [deleted, out] = probe(QStringLiteral("delete_dir"), tree);
    EXPECT_FALSE(deleted);
    // The failure line names the tree between the brackets, followed by "Error: ", and the file
    // inside the foreign folder must survive.
    EXPECT_NE(out.find("删除文件夹失败【" + tree.toStdString() + "】Error: "), std::string::npos) << out;
    EXPECT_TRUE(existsAt(tree + QStringLiteral("/foreign/theirs.txt")));

    // The file deletion alone is refused inside that folder.
    const auto [fileDeleted, fileOut] = probe(QStringLiteral("delete_file"), tree + QStringLiteral("/foreign/theirs.txt"));
    EXPECT_FALSE(fileDeleted);
    EXPECT_NE(fileOut.find("权限不足，无法删除文件。"), std::string::npos) << fileOut;
}

TEST_F(FileOps, OpenFileShowsTheFolderThroughTheDesktopOpener)
{
    // No session bus here, so the opener on PATH is the one asked; it writes down its arguments.
    const QByteArray savedPath = qgetenv("PATH");
    // The bus address points at a socket that does not exist, so no session bus is reachable and
    // open_file must fall back to the opener on PATH.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + at(QStringLiteral("no-bus"))));
    const QString bin = at(QStringLiteral("bin"));
    const QString calls = at(QStringLiteral("calls.txt"));
    // The fake xdg-open appends each argument it gets, in brackets, as one line to calls.txt.
    writeFile(bin + QStringLiteral("/xdg-open"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '" + QFile::encodeName(calls) + "'\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);

    // An empty path must start nothing, so calls.txt is never created.
    StaticFileManager::open_file(QString());
    EXPECT_FALSE(existsAt(calls)) << "an empty path starts nothing";

    const QString file = at(QStringLiteral("my folder/a b.txt"));
    writeFile(file);
    StaticFileManager::open_file(file);
    // Opening a file passes its containing folder as one argument, spaces and all.
    EXPECT_EQ(readFile(calls), "[" + QFile::encodeName(at(QStringLiteral("my folder"))) + "]\n");

    // Neither a file-manager service nor an opener: the caller hears of it.
    qputenv("PATH", QFile::encodeName(at(QStringLiteral("empty"))));
    EXPECT_THROW(StaticFileManager::open_file(file), FileOperationError);
    qputenv("PATH", savedPath);
}
