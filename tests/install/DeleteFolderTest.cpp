/*
 * Checks the folder-deletion worker thread by running it on throwaway trees under a temporary
 * directory and looking at what it reports and what is left on disk. Most tests first ask the
 * worker's get_total_files for the number of entries, then run a full deletion through the
 * fixture's deleteFolder helper, which records every progress value. Other tests check the
 * refusals: a path on a volume root, a path without the expected folder name, links to outside
 * folders, and a folder swapped out mid-walk. They also cover the process-wide name marks and a
 * run as an unprivileged user that cannot remove everything.
 */
#include "install/ArchiveFixture.h"
#include "module/common/utils/DeleteFolderThread.h"
#include "platform/Volumes.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace installtest;

namespace {

// Each TEST_F gets a fresh fixture, so every test starts with its own empty temporary directory,
// removed afterwards.
class Deletion : public testing::Test {
protected:
    QTemporaryDir tmp;
    // The path contains the folder name the worker looks for; the keyword test shows that a path
    // without it is refused.
    QString module() const { return tmp.filePath(QStringLiteral("KoraAImodules/modules/demo")); }

    // Runs a deletion to its end; the progress values it sent.
    std::vector<int> deleteFolder(DeleteFolderThread &worker, const QString &path)
    {
        // Both spies are connected before start(), so no signal emitted by the thread can be
        // missed.
        QSignalSpy progress(&worker, &DeleteFolderThread::progress_changed);
        QSignalSpy finished(&worker, &QThread::finished);
        worker.set_folder_path(path);
        worker.start();
        // A 60-second cap makes a stuck worker fail the test instead of hanging it; EXPECT lets
        // the checks below still report.
        EXPECT_TRUE(worker.wait(60000));
        std::vector<int> values;
        // The first argument of each progress_changed emission is the reported percentage.
        for (const QList<QVariant> &args : progress)
            values.push_back(args.at(0).toInt());
        // Exactly one finished signal is expected per run, also on the paths where the worker
        // refuses to delete.
        EXPECT_EQ(finished.size(), 1);
        return values;
    }
};

// Values from `from` up to `to` in steps of 2, e.g. evenSteps(2, 8) gives {2, 4, 6, 8}; `to` is
// included only if it has the same parity as `from`.
std::vector<int> evenSteps(int from, int to)
{
    std::vector<int> values;
    for (int v = from; v <= to; v += 2)
        values.push_back(v);
    return values;
}

}  // namespace

// With n entries, each removal i reports the truncated i*100/n. For 3 entries that gives 33, 66,
// 100; for 7 it gives 14, 28, 42, 57 (400/7 = 57.1), 71, 85, 100. An empty folder reports nothing.
// For 1000 entries only every second percent appears.
TEST_F(Deletion, ProgressFollowsTheShareOfEntries)
{
    struct Case {
        int files;
        std::vector<int> reports;
    };
    // The expected 100-entry sequence is the even values 2 to 56, then 59, 61, … 99.
    std::vector<int> hundred = evenSteps(2, 56);
    for (int v : evenSteps(59, 99))
        hundred.push_back(v);
    const Case cases[] = {
        {0, {}},
        {1, {100}},
        {3, {33, 66, 100}},
        {7, {14, 28, 42, 57, 71, 85, 100}},
        {100, hundred},
        {1000, evenSteps(2, 100)},
    };
    for (const Case &c : cases) {
        // Names are zero-padded to four digits (f0007), which keeps all 1000 names distinct.
        for (int i = 0; i < c.files; ++i)
            writeFile(module() + QStringLiteral("/f%1").arg(i, 4, 10, QLatin1Char('0')));
        // Makes the module folder exist for the zero-file case, where writeFile never creates it.
        QDir().mkpath(module());
        DeleteFolderThread worker;
        // The folder holds only files, so the entry count equals the file count.
        EXPECT_EQ(worker.get_total_files(module()), c.files);
        EXPECT_EQ(deleteFolder(worker, module()), c.reports) << c.files << " files";
        EXPECT_FALSE(existsAt(module()));
        EXPECT_TRUE(worker.folder_gone());
    }
}

// The count includes folders: e.txt, a, a/d.txt, a/b and a/b/c.txt make 5 entries.
TEST_F(Deletion, CountsFoldersAndEntriesBelowThem)
{
    writeFile(module() + QStringLiteral("/a/b/c.txt"));
    writeFile(module() + QStringLiteral("/a/d.txt"));
    writeFile(module() + QStringLiteral("/e.txt"));
    DeleteFolderThread worker;
    EXPECT_EQ(worker.get_total_files(module()), 5);
    // A plain file or a missing path counts as 0 entries.
    EXPECT_EQ(worker.get_total_files(module() + QStringLiteral("/e.txt")), 0);
    EXPECT_EQ(worker.get_total_files(tmp.filePath(QStringLiteral("missing"))), 0);
    // Five entries give 20 percent per entry.
    EXPECT_EQ(deleteFolder(worker, module()), std::vector<int>({20, 40, 60, 80, 100}));
    EXPECT_FALSE(existsAt(module()));
    // The same worker runs again for the next uninstall.
    writeFile(module() + QStringLiteral("/again.txt"));
    // The second run removes a single entry and reports just 100, so the count from the first run
    // does not carry over.
    EXPECT_EQ(deleteFolder(worker, module()), std::vector<int>({100}));
    EXPECT_FALSE(existsAt(module()));
}

TEST_F(Deletion, AVolumeRootIsNeverDeleted)
{
    writeFile(module() + QStringLiteral("/keep.txt"));
    // Held in an optional so the fake volume can be ended before the later checks. While it lives,
    // module() counts as a top-level drive.
    std::optional<OneRootVolume> fake(std::in_place, module());
    EXPECT_TRUE(is_top_level_drive(module()));
    DeleteFolderThread worker;
    // Stdout is captured so the test can find the message the worker prints when it skips the
    // path.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(deleteFolder(worker, module()).empty());
    const std::string console = testing::internal::GetCapturedStdout();
    fake.reset();
    EXPECT_NE(console.find("跳过顶级盘符:"), std::string::npos);
    EXPECT_TRUE(existsAt(module() + QStringLiteral("/keep.txt")));
    EXPECT_FALSE(worker.folder_gone());
    EXPECT_FALSE(is_top_level_drive(module()));
    // A path that does not exist is never reported as a top-level drive.
    EXPECT_FALSE(is_top_level_drive(tmp.filePath(QStringLiteral("no/such"))));
}

// This path lacks the folder name that module() has, so the worker prints its refusal, deletes
// nothing and folder_gone stays false.
TEST_F(Deletion, FoldersWithoutTheKeywordAreLeftAlone)
{
    const QString plain = tmp.filePath(QStringLiteral("Documents/work"));
    writeFile(plain + QStringLiteral("/report.doc"));
    writeFile(plain + QStringLiteral("/sub/notes.txt"));
    DeleteFolderThread worker;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(deleteFolder(worker, plain).empty());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("没有包含特定关键词 可能不是模块文件 不删除:"), std::string::npos);
    EXPECT_EQ(treeOf(plain), QStringList({QStringLiteral("report.doc"), QStringLiteral("sub"),
                                          QStringLiteral("sub/notes.txt")}));
    EXPECT_FALSE(worker.folder_gone());
}

TEST_F(Deletion, LinksAreRemovedNotFollowed)
{
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/precious.txt"), "keep");
    writeFile(module() + QStringLiteral("/model.bin"));
    // On Unix QFile::link makes a symbolic link; here it points at a folder outside the module.
    ASSERT_TRUE(QFile::link(outside, module() + QStringLiteral("/linked-folder")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precious.txt"), module() + QStringLiteral("/linked-file")));
    DeleteFolderThread worker;
    // model.bin and the two links make 3 entries; neither link is descended into.
    EXPECT_EQ(worker.get_total_files(module()), 3);
    deleteFolder(worker, module());
    EXPECT_FALSE(existsAt(module()));
    // The link target's content is still "keep", so deleting the link never reached the file
    // behind it.
    EXPECT_EQ(readFile(outside + QStringLiteral("/precious.txt")), QByteArray("keep"));
}

// A folder that is already absent produces no progress and counts as gone.
TEST_F(Deletion, MissingFolderOrNoneSetEndsQuietly)
{
    DeleteFolderThread worker;
    EXPECT_TRUE(deleteFolder(worker, tmp.filePath(QStringLiteral("KoraAImodules/modules/gone"))).empty());
    EXPECT_TRUE(worker.folder_gone());
    // A worker started with no path still finishes once, but does not claim that anything is gone.
    DeleteFolderThread unset;
    QSignalSpy finished(&unset, &QThread::finished);
    unset.start();
    unset.wait();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(unset.folder_gone());
}

// The marks are static and keyed by name: marking "demo" leaves "other" unmarked, and passing
// false clears the mark.
TEST(DeletingModules, MarksAreProcessWide)
{
    EXPECT_FALSE(DeleteFolderThread::isDeleting(QStringLiteral("demo")));
    DeleteFolderThread::markDeleting(QStringLiteral("demo"), true);
    EXPECT_TRUE(DeleteFolderThread::isDeleting(QStringLiteral("demo")));
    EXPECT_FALSE(DeleteFolderThread::isDeleting(QStringLiteral("other")));
    DeleteFolderThread::markDeleting(QStringLiteral("demo"), false);
    EXPECT_FALSE(DeleteFolderThread::isDeleting(QStringLiteral("demo")));
}

TEST(DeletionAsUser, RemainsThatCantBeRemovedReportNotGone)
{
    // The deletion runs under this numeric user and group id, which owns the module tree.
    constexpr uint kUid = 65534;
    // Switching user needs root and the setpriv tool; without them the test is skipped.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run the deletion as another user";
    QTemporaryDir base(QStringLiteral("/tmp/kora-del-XXXXXX"));
    // Others may read and enter the base folder but not write in it, so the other user can reach
    // the module tree.
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther);
    const QString modules = base.filePath(QStringLiteral("KoraAImodules/modules"));
    const QString demo = modules + QStringLiteral("/demo");
    writeFile(demo + QStringLiteral("/mine.txt"));
    writeFile(demo + QStringLiteral("/sub/mine.txt"));
    // Hands the whole module tree to kUid so the probe user owns everything written so far.
    ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(kUid),
                                                          base.filePath(QStringLiteral("KoraAImodules"))}), 0);
    // A folder of another user inside the module: its file can't be removed.
    writeFile(demo + QStringLiteral("/root-owned/held.txt"));
    QProcess process;
    // setpriv sets the real and effective uid and gid and drops supplementary groups, then runs
    // the DELETE_FOLDER_PROBE program on the module folder.
    process.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(kUid), QStringLiteral("--regid=%1").arg(kUid),
                                              QStringLiteral("--clear-groups"), QStringLiteral(DELETE_FOLDER_PROBE), demo});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    // The probe must print "GONE 0" because root-owned/held.txt survives.
    EXPECT_TRUE(out.contains("GONE 0")) << out.toStdString();
    EXPECT_TRUE(existsAt(demo + QStringLiteral("/root-owned/held.txt")));
    EXPECT_FALSE(existsAt(demo + QStringLiteral("/mine.txt")));
    // The entries the user owns are still removed, even though the run as a whole is not complete.
    EXPECT_FALSE(existsAt(demo + QStringLiteral("/sub")));
}

// A sub-folder swapped for a link to an outside folder after the walk has
// listed it: the walk goes on in the folder it opened, never in the target.
TEST_F(Deletion, ASubFolderSwappedForALinkMidWalkLeavesTheTargetAlone)
{
    writeFile(module() + QStringLiteral("/b/c/first.txt"));
    writeFile(module() + QStringLiteral("/b/d/second.txt"));
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/d/precious.txt"), "keep");
    writeFile(outside + QStringLiteral("/c/precious.txt"), "keep");
    const QString moved = tmp.filePath(QStringLiteral("moved-b"));

    DeleteFolderThread worker;
    bool swapped = false;
    // The first report comes after b/c/first.txt, with b listed and d still to come.
    QObject::connect(&worker, &DeleteFolderThread::progress_changed, &worker, [&] {
        // Only the first report swaps; later reports do nothing.
        if (swapped)
            return;
        // Moves b aside to moved-b and puts a link named b in its place, pointing at the outside
        // folder with its own c and d.
        swapped = QDir().rename(module() + QStringLiteral("/b"), moved)
            && QFile::link(outside, module() + QStringLiteral("/b"));
    }, Qt::DirectConnection);
    deleteFolder(worker, module());
    ASSERT_TRUE(swapped);
    // The outside tree is unchanged, so the walk never entered the link.
    EXPECT_EQ(treeOf(outside), QStringList({QStringLiteral("c"), QStringLiteral("c/precious.txt"), QStringLiteral("d"),
                                            QStringLiteral("d/precious.txt")}));
    // The folder that was walked was emptied where it went; the link went with the module folder.
    EXPECT_FALSE(existsAt(moved + QStringLiteral("/d/second.txt")));
    EXPECT_FALSE(existsAt(module()));
}

// The folder above the module's replaced by a link between the question and the start.
TEST_F(Deletion, AModulesFolderThatIsALinkByNowIsNotEntered)
{
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/demo/precious.txt"), "keep");
    QDir().mkpath(tmp.filePath(QStringLiteral("KoraAImodules")));
    // modules is now a link to outside, so module() resolves to outside/demo, which holds
    // precious.txt.
    ASSERT_TRUE(QFile::link(outside, tmp.filePath(QStringLiteral("KoraAImodules/modules"))));
    DeleteFolderThread worker;
    deleteFolder(worker, module());
    EXPECT_EQ(readFile(outside + QStringLiteral("/demo/precious.txt")), QByteArray("keep"));
    // The worker refuses to enter through the link: the file keeps its content and folder_gone
    // stays false.
    EXPECT_FALSE(worker.folder_gone());
}
