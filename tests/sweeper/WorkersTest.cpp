// The remover's size count and deletion on real folders: what counts as an
// entry and a byte, the whole percentages reported, and what is never touched.
#include "SweeperTestSupport.h"

#include "platform/OneRootVolume.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

using namespace sweepertest;
using sweeper::FolderSizeCalculator;
using testenv::existsAt;
using testenv::writeFile;

namespace {

// Deletion treats folders under the keyword folder differently from others, so module folders in
// these tests are always placed at this name.
QString modulesIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("KoraAImodules/modules"));
}

}  // namespace

// countOf gives (entries, whole GiB). Entries count everything below each listed folder but not
// the folder itself, so nested/a/b/c gives 3. "sized" holds one, sub and sub/two, which is 3
// entries and about 1.99 GiB, truncated to 1. "small" has 1 GiB - 1 bytes, which gives 0. Sparse
// files show that bytes follow file size, not disk blocks.
TEST(FolderCount, EntriesAtEveryDepthAndWholeGibibytes)
{
    QTemporaryDir dir;
    const QString nested = dir.filePath(QStringLiteral("nested"));
    QDir().mkpath(nested + QStringLiteral("/a/b/c"));
    const QString sized = dir.filePath(QStringLiteral("sized"));
    sparseFile(sized + QStringLiteral("/one"), kGiB);
    sparseFile(sized + QStringLiteral("/sub/two"), kGiB - 1024 * 1024 * 10);  // 1.99 GiB in all
    const QString small = dir.filePath(QStringLiteral("small"));
    sparseFile(small + QStringLiteral("/under"), kGiB - 1);

    struct Case {
        const char *name;
        QStringList paths;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {"nothing listed", {}, {0, 0}},
        {"missing folders", {dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("gone2"))}, {0, 0}},
        {"three nested empty folders", {nested}, {3, 0}},
        {"1.99 GiB is 1", {sized}, {3, 1}},
        {"just under 1 GiB is 0", {small}, {1, 0}},
        {"a folder given twice counts twice", {nested, nested}, {6, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countOf(c.paths), c.expected);
    }
}

// Both links count as entries beside "real", giving 3. Only the 5 bytes of "real" count: neither
// the 3 GiB target nor the two files behind the folder link are reached.
TEST(FolderCount, LinksCountOnceAndAreNotFollowed)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    sparseFile(outside + QStringLiteral("/big"), 3 * kGiB);
    writeFile(outside + QStringLiteral("/folder/a"));
    writeFile(outside + QStringLiteral("/folder/b"));
    const QString modules = modulesIn(dir);
    writeFile(modules + QStringLiteral("/real"), "12345");
    QFile::link(outside + QStringLiteral("/big"), modules + QStringLiteral("/file-link"));
    QFile::link(outside + QStringLiteral("/folder"), modules + QStringLiteral("/folder-link"));

    const sweeper::FolderDetails details = FolderSizeCalculator::get_folder_details(modules);
    EXPECT_EQ(details.entries, 3);
    EXPECT_EQ(details.bytes, 5);
}

// A folder that cannot be read still counts as an entry, but nothing inside it does. Root ignores
// permissions, so as root the count runs in the COUNT_PROBE program as user 65534 through setpriv,
// which prints "entries bytes".
TEST(FolderCount, AFolderThatCantBeListedIsPassedOver)
{
    // Permissions don't hold for root: count as another user then.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "root without setpriv: permissions can't be tested";
    // The directory sits under /tmp and is opened to others so that user 65534 can reach the
    // modules folder inside it.
    QTemporaryDir dir(QStringLiteral("/tmp/kora-count-XXXXXX"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    const QString top = dir.filePath(QStringLiteral("modules"));
    writeFile(top + QStringLiteral("/open/file"), "1234");
    writeFile(top + QStringLiteral("/locked/x"), "hidden");
    writeFile(top + QStringLiteral("/locked/y"), "hidden");
    QFile::setPermissions(top + QStringLiteral("/open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(top + QStringLiteral("/open/file"), QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(top, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                   | QFile::ExeOther);
    // As root the folder stays owner-only, which still locks out user 65534. For an ordinary user
    // it gets no permissions at all, so listing it fails.
    QFile::setPermissions(top + QStringLiteral("/locked"), asRoot ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                  : QFileDevice::Permissions());

    QString counted;
    if (asRoot) {
        QProcess probe;
        probe.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                QStringLiteral("--clear-groups"), QStringLiteral(COUNT_PROBE), top});
        ASSERT_TRUE(probe.waitForFinished(60000));
        counted = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    } else {
        const sweeper::FolderDetails details = FolderSizeCalculator::get_folder_details(top);
        counted = QStringLiteral("%1 %2").arg(details.entries).arg(details.bytes);
        // Owner permissions come back so the temporary directory can delete the locked folder and
        // its files afterwards.
        QFile::setPermissions(top + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // open, locked and open/file; nothing inside locked.
    EXPECT_EQ(counted, QStringLiteral("3 4"));
}

// Each deleted entry reports its whole percent of the total, but only when that value is new. With
// 3 entries this gives 1/3 → 33, 2/3 → 66, 3/3 → 100. With 100 entries the expected list lacks 29
// and 58, and with 1000 entries every value from 1 to 100 appears once.
TEST(FolderDeletion, ReportsEachNewWholePercentOnce)
{
    struct Case {
        int files;  // in one module folder: files + 1 entries
        std::vector<int> expected;
    };
    std::vector<int> hundred, ninetyEight;
    for (int p = 1; p <= 100; ++p) {
        hundred.push_back(p);
        if (p != 29 && p != 58)
            ninetyEight.push_back(p);
    }
    const Case cases[] = {{2, {33, 66, 100}}, {99, ninetyEight}, {999, hundred}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files + 1);
        QTemporaryDir dir;
        const QString modules = modulesIn(dir);
        moduleWithFiles(modules, c.files);
        const auto [total, gib] = countOf({modules});
        ASSERT_EQ(total, c.files + 1);
        const DeletionRun run = deleteFolders({modules}, total);
        std::vector<int> expected = c.expected;
        // After the entries' own reports, a closing report of 100 with a fixed text always
        // follows.
        expected.push_back(100);
        EXPECT_EQ(percents(run), expected);
        EXPECT_EQ(run.reports.back().path, QStringLiteral("delete torch libs .."));
        EXPECT_EQ(run.finished, 1);
        EXPECT_FALSE(existsAt(modules));
        // Only the modules folder goes; the keyword folder above it remains.
        EXPECT_TRUE(existsAt(dir.filePath(QStringLiteral("KoraAImodules"))));
    }
}

// Percent values are capped at 100 and repeats are skipped. With 4 entries and a total of 2, the
// run gives 1/2 → 50 and 2/2 → 100, and entries 3 and 4 add nothing new. A total of 0 with 3
// entries yields one 100 before the closing one.
TEST(FolderDeletion, PercentsStayWholeAndAtMostHundredWhenTheCountIsOff)
{
    struct Case {
        const char *name;
        int entries;
        int total;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nothing counted", 3, 0, {100, 100}},
        {"twice the count", 4, 2, {50, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString modules = modulesIn(dir);
        moduleWithFiles(modules, c.entries - 1);
        const DeletionRun run = deleteFolders({modules}, c.total);
        EXPECT_EQ(percents(run), c.expected);
        EXPECT_EQ(run.finished, 1);
        EXPECT_FALSE(existsAt(modules));
    }
}

// Reports carry the full path just removed, with children before their folder: demo/only, then
// demo, then the closing report, three in all.
TEST(FolderDeletion, ReportsTheDeletedPathUnderItsFolder)
{
    QTemporaryDir dir;
    const QString modules = modulesIn(dir);
    writeFile(modules + QStringLiteral("/demo/only"));
    const DeletionRun run = deleteFolders({modules}, 2);
    ASSERT_EQ(run.reports.size(), 3u);
    EXPECT_EQ(run.reports[0].path, modules + QStringLiteral("/demo/only"));
    EXPECT_EQ(run.reports[1].path, modules + QStringLiteral("/demo"));
}

// A read-only file inside a folder without write permission is still removed. Links are removed as
// links, so the files they point to keep their contents.
TEST(FolderDeletion, RemovesReadOnlyEntriesAndOnlyLinksNotTheirTargets)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/kept.txt"), "mine");
    writeFile(outside + QStringLiteral("/folder/kept.txt"), "mine");
    const QString modules = modulesIn(dir);
    writeFile(modules + QStringLiteral("/demo/locked/readonly.txt"));
    QFile::setPermissions(modules + QStringLiteral("/demo/locked/readonly.txt"), QFile::ReadOwner);
    QFile::setPermissions(modules + QStringLiteral("/demo/locked"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::link(outside + QStringLiteral("/kept.txt"), modules + QStringLiteral("/demo/file-link"));
    QFile::link(outside + QStringLiteral("/folder"), modules + QStringLiteral("/demo/folder-link"));

    const auto [total, gib] = countOf({modules});
    const DeletionRun run = deleteFolders({modules}, total);
    EXPECT_EQ(run.finished, 1);
    EXPECT_FALSE(existsAt(modules));
    EXPECT_EQ(testenv::readFile(outside + QStringLiteral("/kept.txt")), "mine");
    EXPECT_EQ(testenv::readFile(outside + QStringLiteral("/folder/kept.txt")), "mine");
}

// An empty folder and a missing one produce no entry reports, only the closing 100, yet the empty
// folder is still removed.
TEST(FolderDeletion, AnEmptyModuleFolderGoesWithoutAReport)
{
    QTemporaryDir dir;
    const QString modules = modulesIn(dir);
    QDir().mkpath(modules);
    const DeletionRun run = deleteFolders({modules, dir.filePath(QStringLiteral("missing/modules"))}, 0);
    EXPECT_EQ(percents(run), std::vector<int>{100});
    EXPECT_FALSE(existsAt(modules));
}

// OneRootVolume makes "volume" count as a volume root. Listed with or without a trailing slash,
// nothing under it is deleted even though it holds a keyword path.
TEST(FolderDeletion, NeverTouchesAVolumeRootOrAFolderWithoutTheKeyword)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("volume"));
    writeFile(root + QStringLiteral("/KoraAImodules/modules/demo/file"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFile(data + QStringLiteral("/mine.txt"));
    writeFile(data + QStringLiteral("/modules/demo/file"));
    const QString modules = modulesIn(dir);
    writeFile(modules + QStringLiteral("/demo/file"));

    platformtest::OneRootVolume volume(root);
    const DeletionRun run = deleteFolders({root, root + QStringLiteral("/"), data, modules}, 10);
    EXPECT_EQ(run.finished, 1);
    EXPECT_TRUE(existsAt(root + QStringLiteral("/KoraAImodules/modules/demo/file")));
    // Below "modules" of the folder without the keyword: emptied, itself kept.
    EXPECT_TRUE(existsAt(data + QStringLiteral("/mine.txt")));
    EXPECT_TRUE(existsAt(data + QStringLiteral("/modules")));
    EXPECT_FALSE(existsAt(data + QStringLiteral("/modules/demo")));
    EXPECT_FALSE(existsAt(modules));
}

// Even with no folders listed, the run ends by removing the data folder under APPDATA, leaving
// APPDATA itself in place and reporting only the closing 100.
TEST(FolderDeletion, EndsWithTheUserDataFolder)
{
    const QString data = qEnvironmentVariable("APPDATA") + QStringLiteral("/KoraAI");
    writeFile(data + QStringLiteral("/cache/images/a.png"));
    const DeletionRun run = deleteFolders({}, 0);
    EXPECT_EQ(percents(run), std::vector<int>{100});
    EXPECT_EQ(run.finished, 1);
    EXPECT_FALSE(existsAt(data));
    EXPECT_TRUE(existsAt(qEnvironmentVariable("APPDATA")));
}

// is_top_level_drive accepts "/" and "//", and a volume root followed by up to two slashes. Three
// slashes, a sub-folder or a missing path are rejected.
TEST(DriveRoot, IsAVolumeRootWithAtMostTwoSlashesBehind)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("volume"));
    QDir().mkpath(root + QStringLiteral("/sub"));
    platformtest::OneRootVolume volume(root);
    struct Case {
        QString path;
        bool root;
    };
    const Case cases[] = {
        {QStringLiteral("/"), true},
        {QStringLiteral("//"), true},
        {root, true},
        {root + QStringLiteral("/"), true},
        {root + QStringLiteral("//"), true},
        {root + QStringLiteral("///"), false},
        {root + QStringLiteral("/sub"), false},
        {dir.filePath(QStringLiteral("missing")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(sweeper::is_top_level_drive(c.path), c.root);
    }
}

// Folders swapped for links to an outside folder while the deletion runs:
// a folder already listed whose sub-folders are still to come, or the base
// above the listed folder.
TEST(FolderDeletion, FoldersSwappedForLinksMidWalkLeaveTheirTargetsAlone)
{
    struct Case {
        const char *name;
        QString swapped;  // below the "KoraAImodules" folder
        QString linkTo;   // below the outside folder
    };
    const Case cases[] = {
        {"a listed sub-folder", QStringLiteral("modules/demo"), QStringLiteral("demo")},
        {"the base folder", QString(), QString()},
    };
    // These files sit where the deletion would land if it followed a swapped link. For the
    // sub-folder case that is outside/demo/sub; for the base case it is outside/modules/... for
    // both demo/sub and zzz.
    const QStringList precious{QStringLiteral("demo/sub/precious"), QStringLiteral("modules/demo/sub/precious"),
                               QStringLiteral("modules/zzz/precious")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("KoraAImodules"));
        const QString modules = base + QStringLiteral("/modules");
        writeFile(modules + QStringLiteral("/demo/aaa/first"));
        writeFile(modules + QStringLiteral("/demo/sub/second"));
        writeFile(modules + QStringLiteral("/zzz/third"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        for (const QString &name : precious)
            writeFile(outside + u'/' + name, "keep");

        const auto [total, gib] = countOf({modules});
        bool swapped = false;
        // The first report comes after demo/aaa/first, with demo listed and demo/sub still to come.
        const DeletionRun run = deleteFolders({modules}, total, [&](const Report &) {
            if (swapped)
                return;
            // The folder is moved aside and a link is made in its place. swapped becomes true only
            // if both steps succeed, so the swap happens at most once.
            const QString target = c.swapped.isEmpty() ? base : base + u'/' + c.swapped;
            swapped = QDir().rename(target, dir.filePath(QStringLiteral("moved")))
                && QFile::link(c.linkTo.isEmpty() ? outside : outside + u'/' + c.linkTo, target);
        });
        // This fails the case if the swap never took place, since the check below would otherwise
        // pass without the link ever existing.
        ASSERT_TRUE(swapped);
        EXPECT_EQ(run.finished, 1);
        for (const QString &name : precious)
            EXPECT_EQ(testenv::readFile(outside + u'/' + name), "keep") << name.toStdString();
    }
}
