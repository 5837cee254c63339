/*
 * Tests archive::SevenZip extraction and the listing checks against real 7z archives that the
 * fixture helpers build with 7zz inside a per-test temporary folder. Most tests build archives
 * from a small source tree, unpack them through the fixture's unpack, and then inspect the result
 * flag, the error text and what landed on disk. The failure tests also check that nothing is
 * written outside the target or before a refusal. ToolWrapper points KORA_7ZZ at a shell script
 * that records or stalls the tool's run; it has to exist before extract is called and lasts until
 * the test ends.
 */
#include "install/ArchiveFixture.h"
#include "kit/archive/ArchiveListing.h"
#include "kit/archive/SevenZip.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using namespace installtest;

namespace {

// Each test gets its own QTemporaryDir, so archives and output folders never collide between
// tests, and at() resolves a relative name inside it.
class Archives : public testing::Test {
protected:
    QTemporaryDir tmp;
    QString at(const QString &relative) const { return tmp.filePath(relative); }

    // A source folder with a text file, a binary file and a sub-folder.
    QString makeSource()
    {
        // UTF-8 text, so a wrong decoding of names or contents shows up as a byte mismatch in the
        // checks.
        writeFile(at(QStringLiteral("src/readme.txt")), "hello 你好");
        // 70000 bytes of one repeated value; the tests check only the size after unpacking.
        writeFile(at(QStringLiteral("src/bin/model.bin")), QByteArray(70000, '\x5a'));
        return at(QStringLiteral("src"));
    }

    // Builds a new SevenZip for every call, so no state such as an earlier cancel carries over
    // from one case to the next.
    archive::ExtractResult unpack(const QString &archivePath, const QString &password, const QString &target)
    {
        archive::SevenZip zip;
        return zip.extract(archivePath, password, target);
    }
};

}  // namespace

TEST_F(Archives, UnpacksEncryptedAndPlainArchives)
{
    const QString src = makeSource();
    struct Case {
        const char *name;
        QString password;
        QStringList extra;
    };
    // Covers encrypted headers, content-only encryption, a non-ASCII password and no password at
    // all; an empty QString means makeArchive adds no -p switch.
    const Case cases[] = {
        {"header-encrypted", QStringLiteral("s3cret pass"), {QStringLiteral("-mhe=on")}},
        {"content-only", QStringLiteral("s3cret"), {}},
        {"chinese password", QStringLiteral("密码测试"), {QStringLiteral("-mhe=on")}},
        {"unencrypted", QString(), {}},
    };
    for (const Case &c : cases) {
        // The case name becomes the file name, so "chinese password" gives an archive name
        // containing a space.
        const QString archivePath = at(QStringLiteral("%1.7z").arg(QString::fromUtf8(c.name)));
        makeArchive(archivePath, src, {QStringLiteral("readme.txt"), QStringLiteral("bin")}, c.password, c.extra);
        const QString target = at(QStringLiteral("out-%1").arg(QString::fromUtf8(c.name)));
        const auto result = unpack(archivePath, c.password, target);
        EXPECT_TRUE(result.ok) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(readFile(target + QStringLiteral("/readme.txt")), QByteArray("hello 你好")) << c.name;
        EXPECT_EQ(readFile(target + QStringLiteral("/bin/model.bin")).size(), 70000) << c.name;
    }
}

TEST_F(Archives, FailsOnWrongPasswordsAndBrokenArchives)
{
    const QString src = makeSource();
    const QString headerEncrypted = at(QStringLiteral("he.7z"));
    const QString contentOnly = at(QStringLiteral("co.7z"));
    makeArchive(headerEncrypted, src, {QStringLiteral("readme.txt")}, QStringLiteral("right"), {QStringLiteral("-mhe=on")});
    makeArchive(contentOnly, src, {QStringLiteral("readme.txt"), QStringLiteral("bin")}, QStringLiteral("right"));
    QFile full(contentOnly);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    // Keeps the first half of the content-only archive's bytes, so the tool finds the signature
    // but runs out of data.
    writeFile(at(QStringLiteral("truncated.7z")), full.readAll().left(full.size() / 2));
    writeFile(at(QStringLiteral("notes.7z")), "not an archive at all");
    // A real zip under a .7z name; it is expected to fail because the extract forces the 7z type,
    // which the recorded -t7z argument shows in a later test.
    sevenZip(src, {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bso0"), at(QStringLiteral("zip.7z")),
                   QStringLiteral("readme.txt")});

    struct Case {
        const char *name;
        QString archive;
        QString password;
    };
    const Case cases[] = {
        {"wrong password, header-encrypted", headerEncrypted, QStringLiteral("wrong")},
        {"wrong password, content-only", contentOnly, QStringLiteral("wrong")},
        {"empty password", headerEncrypted, QString()},
        {"empty password, content-only", contentOnly, QString()},
        {"password with a line break", contentOnly, QStringLiteral("right\nright")},
        {"password with NUL", contentOnly, QStringLiteral("right") + QChar(u'\0')},
        {"truncated", at(QStringLiteral("truncated.7z")), QStringLiteral("right")},
        {"not an archive", at(QStringLiteral("notes.7z")), QString()},
        {"a zip named 7z", at(QStringLiteral("zip.7z")), QString()},
        {"missing", at(QStringLiteral("missing.7z")), QString()},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const auto result = unpack(c.archive, c.password, at(QStringLiteral("out")));
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        // A password prompt would block until the timeout, so this limit catches a tool left
        // waiting on input.
        EXPECT_LT(timer.elapsed(), 30000) << c.name << " must not wait for input";
        if (!c.password.isEmpty()) {
            // The error text must not echo the password that was tried.
            EXPECT_FALSE(result.error.contains(c.password)) << c.name;
        }
    }
    // None of the ten failing runs may have left readme.txt in the shared output folder.
    EXPECT_FALSE(existsAt(at(QStringLiteral("out/readme.txt"))));
}

TEST_F(Archives, RefusesEntriesThatLeaveTheTargetAndWritesNothing)
{
    // Entries are made relative to a working folder two levels down, so that
    // "../" and absolute names point at places the test can watch.
    const QString work = at(QStringLiteral("a/b"));
    // The working folder is a/b, so the decoy a/escaped.txt sits one level above it.
    writeFile(work + QStringLiteral("/inside.txt"), "in");
    QDir().mkpath(work + QStringLiteral("/sub"));
    writeFile(at(QStringLiteral("a/escaped.txt")), "escaped");
    // An absolute link to the decoy outside the working folder.
    ASSERT_EQ(::symlink(at(QStringLiteral("a/escaped.txt")).toLocal8Bit().constData(),
                        (work + QStringLiteral("/abslink")).toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("../escaped.txt", (work + QStringLiteral("/uplink")).toLocal8Bit().constData()), 0);
    // This target stays inside in the end, yet it holds a ".." component, which the link check
    // refuses.
    ASSERT_EQ(::symlink("sub/../inside.txt", (work + QStringLiteral("/loopback")).toLocal8Bit().constData()), 0);
    // A named pipe, which the listing reports as neither file, folder nor link.
    ASSERT_EQ(::mkfifo((work + QStringLiteral("/pipe")).toLocal8Bit().constData(), 0644), 0);
    writeFile(work + QStringLiteral("/gone/file.txt"), "x");

    const QStringList spf{QStringLiteral("-spf")};
    const QStringList snl{QStringLiteral("-snl")};
    // -spf stores the names as given, so "../escaped.txt" keeps its leading "..".
    makeArchive(at(QStringLiteral("dotdot.7z")), work, {QStringLiteral("inside.txt"), QStringLiteral("../escaped.txt")}, {}, spf);
    makeArchive(at(QStringLiteral("absolute.7z")), work, {at(QStringLiteral("a/escaped.txt"))}, {}, spf);
    makeArchive(at(QStringLiteral("abslink.7z")), work, {QStringLiteral("inside.txt"), QStringLiteral("abslink")}, QStringLiteral("pw"), snl);
    // With -mhe=on the link names are encrypted as well, so this case needs the password even to
    // be listed.
    makeArchive(at(QStringLiteral("uplink.7z")), work, {QStringLiteral("uplink")}, QStringLiteral("pw"), QStringList{QStringLiteral("-snl"), QStringLiteral("-mhe=on")});
    makeArchive(at(QStringLiteral("loopback.7z")), work, {QStringLiteral("inside.txt"), QStringLiteral("loopback")}, {}, snl);
    makeArchive(at(QStringLiteral("fifo.7z")), work, {QStringLiteral("inside.txt"), QStringLiteral("pipe")});
    // An anti-item: the difference of an archive holding gone/ against a folder without it.
    makeArchive(at(QStringLiteral("base.7z")), work, {QStringLiteral("gone")});
    // With gone/ deleted, the update below records its absence as an anti-item in anti.7z.
    QDir(work + QStringLiteral("/gone")).removeRecursively();
    sevenZip(work, {QStringLiteral("u"), at(QStringLiteral("base.7z")), QStringLiteral("-u-"),
                    QStringLiteral("-up0q3x2z0!") + at(QStringLiteral("anti.7z")), QStringLiteral("-bso0"),
                    QStringLiteral("-r")});

    // The password "pw" goes to every archive, although only abslink and uplink were made with
    // one.
    const char *names[] = {"dotdot", "absolute", "abslink", "uplink", "loopback", "fifo", "anti"};
    for (const char *name : names) {
        const QString outer = at(QStringLiteral("x-%1").arg(QString::fromUtf8(name)));
        const QString target = outer + QStringLiteral("/deep/target");
        // A file is placed where the anti-item points, so a run that deleted it would change the
        // tree checked below.
        writeFile(target + QStringLiteral("/gone/file.txt"), "keep me");
        const auto result = unpack(at(QStringLiteral("%1.7z").arg(QString::fromUtf8(name))), QStringLiteral("pw"), target);
        EXPECT_FALSE(result.ok) << name;
        // treeOf returns sorted relative paths, so exactly these four mean nothing was added or
        // removed anywhere under outer.
        EXPECT_EQ(treeOf(outer), QStringList({QStringLiteral("deep"), QStringLiteral("deep/target"),
                                              QStringLiteral("deep/target/gone"),
                                              QStringLiteral("deep/target/gone/file.txt")}))
            << name << ": " << treeOf(outer).join(u' ').toStdString();
    }
    // The decoy outside every target must still hold its original bytes.
    EXPECT_EQ(readFile(at(QStringLiteral("a/escaped.txt"))), QByteArray("escaped"));
}

TEST_F(Archives, UnpacksLinksThatStayInside)
{
    const QString src = makeSource();
    // Relative links: readme-link points at a sibling, and the second link gets a name made of
    // switch-like characters.
    ASSERT_EQ(::symlink("readme.txt", (src + QStringLiteral("/readme-link")).toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("model.bin", (src + QStringLiteral("/bin/-x!*")).toLocal8Bit().constData()), 0);
    makeArchive(at(QStringLiteral("links.7z")), src,
                {QStringLiteral("readme.txt"), QStringLiteral("readme-link"), QStringLiteral("bin")},
                QStringLiteral("pw"), {QStringLiteral("-snl"), QStringLiteral("-mhe=on")});
    const auto result = unpack(at(QStringLiteral("links.7z")), QStringLiteral("pw"), at(QStringLiteral("out")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(QFileInfo(at(QStringLiteral("out/readme-link"))).symLinkTarget(), at(QStringLiteral("out/readme.txt")));
    // The name "-x!*" looks like a 7zz exclude switch; the link can only come out if that name is
    // never read as an option.
    EXPECT_EQ(QFile::symLinkTarget(at(QStringLiteral("out/bin/-x!*"))), at(QStringLiteral("out/bin/model.bin")));
}

TEST_F(Archives, ListingCheckReadsKindsAndNames)
{
    // The block before the "----------" line describes the archive itself and must not become an
    // entry, which leaves six entries from the seven blocks.
    const QString listing = QStringLiteral(
        "Path = archive.7z\nType = 7z\n\n----------\n"
        "Path = dir\nAttributes = D drwxr-xr-x\n\n"
        "Path = dir/file\nSize = 5\nAttributes = A -rw-r--r--\n\n"
        "Path = win\nAttributes = D\n\n"
        "Path = link\nSize = 7\nAttributes = A lrwxrwxrwx\n\n"
        "Path = dev\nAttributes = A crw-r--r--\n\n"
        "Path = gone\nAnti = +\n");
    const auto entries = archive::parseListing(listing);
    ASSERT_EQ(entries.size(), 6);
    using Kind = archive::ListedEntry::Kind;
    EXPECT_EQ(entries[0].kind, Kind::Folder);
    EXPECT_EQ(entries[1].kind, Kind::File);
    EXPECT_EQ(entries[1].size, 5);
    // "win" has "D" but no mode string, and it still counts as a folder.
    EXPECT_EQ(entries[2].kind, Kind::Folder);
    EXPECT_EQ(entries[3].kind, Kind::Link);
    // A mode starting with 'c' is a character device, which maps to Other.
    EXPECT_EQ(entries[4].kind, Kind::Other);
    EXPECT_TRUE(entries[5].anti);

    struct PathCase {
        const char *path;
        bool safe;
    };
    // "..a/b.." counts as safe, so only a whole ".." component is refused; backslashes count as
    // separators, and drive-letter prefixes with or without a slash are refused.
    const PathCase paths[] = {
        {"a/b.txt", true}, {"..a/b..", true}, {"../x", false}, {"a/../../x", false}, {"a\\..\\x", false},
        {"/etc/x", false}, {"\\x", false}, {"C:x", false}, {"c:\\x", false}, {"", false},
    };
    for (const PathCase &c : paths)
        EXPECT_EQ(archive::unsafePathReason(QString::fromUtf8(c.path)).isEmpty(), c.safe) << c.path;
    // For link targets, "sub/../file" is refused even though it resolves inside the folder, while
    // a leading "./" is accepted.
    const PathCase targets[] = {
        {"file", true}, {"sub/file", true}, {"./file", true}, {"../x", false}, {"sub/../file", false},
        {"/etc/passwd", false}, {"C:\\x", false}, {"", false},
    };
    for (const PathCase &c : targets)
        EXPECT_EQ(archive::unsafeLinkTargetReason(QString::fromUtf8(c.path)).isEmpty(), c.safe) << c.path;

    // A link stored twice would read both targets as one.
    QList<archive::ListedEntry> twice(2);
    twice[0].path = twice[1].path = QStringLiteral("l");
    twice[0].kind = Kind::Link;
    // The second entry keeps its default kind, yet a path that is repeated after a link is enough
    // to refuse the listing.
    EXPECT_FALSE(archive::unsafeListingReason(twice).isEmpty());
}

namespace {

// Puts a shell script in place of 7zz for the lifetime of the object.
class ToolWrapper {
public:
    // The script is readable, writable and runnable by the owner only.
    ToolWrapper(const QString &path, const QByteArray &body) : path_(path)
    {
        writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KORA_7ZZ", path.toLocal8Bit());
    }
    // Only the variable is cleared; the script file is removed together with the temporary folder.
    ~ToolWrapper() { qunsetenv("KORA_7ZZ"); }

private:
    QString path_;
};

}  // namespace

TEST_F(Archives, PasswordAndOurSettingsStayOutOfTheTool)
{
    const QString src = makeSource();
    const QString password = QStringLiteral("Pa55-不可见");
    makeArchive(at(QStringLiteral("p.7z")), src, {QStringLiteral("readme.txt")}, password, {QStringLiteral("-mhe=on")});
    const QString record = at(QStringLiteral("record.txt"));
    const QString real = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    // Set in this process so the record can show whether the tool's environment inherits KORA_
    // variables.
    qputenv("KORA_DEV_TOKEN", "dev-token");
    // The script appends each argument on its own line, then the full environment, then TERMINAL
    // if stdin is a terminal, and finally execs the real 7zz with the same arguments.
    ToolWrapper wrapper(at(QStringLiteral("tool/7zz")),
                        QStringLiteral("printf '%s\\n' \"$@\" >> '%1'\nenv >> '%1'\n"
                                       "[ -t 0 ] && echo TERMINAL >> '%1'\nexec '%2' \"$@\"\n")
                            .arg(record, real)
                            .toUtf8());
    const auto good = unpack(at(QStringLiteral("p.7z")), password, at(QStringLiteral("out")));
    EXPECT_TRUE(good.ok) << good.error.toStdString();
    // A second run with a wrong password makes sure the failure path records the same clean
    // arguments and environment.
    const auto bad = unpack(at(QStringLiteral("p.7z")), password + QStringLiteral("x"), at(QStringLiteral("out2")));
    EXPECT_FALSE(bad.ok);
    const QByteArray recorded = readFile(record);
    EXPECT_TRUE(recorded.contains("LC_ALL=C.UTF-8"));
    // The env output puts each variable at the start of a line, so "\nKORA_" matches any KORA_
    // variable the tool received.
    EXPECT_FALSE(recorded.contains("\nKORA_")) << "none of our settings reaches the tool: " << recorded.constData();
    EXPECT_TRUE(recorded.contains("-t7z"));
    EXPECT_FALSE(recorded.contains("TERMINAL"));
    EXPECT_FALSE(recorded.contains(password.toUtf8()));
    // The password is in neither the argument list nor the environment, not even its ASCII prefix.
    EXPECT_FALSE(recorded.contains("Pa55"));
    EXPECT_FALSE(bad.error.contains(QStringLiteral("Pa55")));
    qunsetenv("KORA_DEV_TOKEN");
}

TEST_F(Archives, CancelEndsTheRunningTool)
{
    writeFile(at(QStringLiteral("any.7z")), "x");
    const QString pidFile = at(QStringLiteral("pid"));
    ToolWrapper wrapper(at(QStringLiteral("tool/7zz")),
                        QStringLiteral("echo $$ > '%1.tmp'; mv '%1.tmp' '%1'; exec sleep 60\n").arg(pidFile).toUtf8());
    archive::SevenZip zip;
    // Starts as success, so the later check proves that extract itself reported the failure.
    archive::ExtractResult result{true, {}};
    QElapsedTimer timer;
    timer.start();
    std::thread worker([&] { result = zip.extract(at(QStringLiteral("any.7z")), QString(), at(QStringLiteral("out"))); });
    while (!QFileInfo::exists(pidFile) && timer.elapsed() < 20000)
        QThread::msleep(10);
    const pid_t pid = readFile(pidFile).trimmed().toInt();
    // Called from the test thread while extract blocks on the tool in the worker thread.
    zip.cancel();
    worker.join();
    EXPECT_FALSE(result.ok);
    EXPECT_LT(timer.elapsed(), 20000);
    ASSERT_GT(pid, 0);
    // Signal 0 only checks whether the process exists; a nonzero return means the tool is gone.
    EXPECT_NE(::kill(pid, 0), 0) << "the tool still runs";
    // A cancelled reader refuses later work at once.
    EXPECT_FALSE(zip.extract(at(QStringLiteral("any.7z")), QString(), at(QStringLiteral("out"))).ok);
}

// A listing whose sizes add up to more than the target's volume holds is
// refused before 7zz unpacks anything: a bomb would fill the disk first.
TEST_F(Archives, RefusesAnArchiveLargerThanTheFreeSpaceBeforeUnpacking)
{
    const QString src = makeSource();
    // The real archive is small; only the altered listing makes it look huge.
    makeArchive(at(QStringLiteral("big.7z")), src, {QStringLiteral("readme.txt"), QStringLiteral("bin")}, QString(), {});
    const QString record = at(QStringLiteral("record.txt"));
    const QString real = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    // The real listing, every file said to hold a petabyte.
    ToolWrapper wrapper(at(QStringLiteral("tool/7zz")),
                        QStringLiteral("echo \"$1\" >> '%1'\n"
                                       "if [ \"$1\" = l ]; then '%2' \"$@\" | sed 's/^Size = [1-9].*/Size = 1000000000000000/'; "
                                       "exit 0; fi\nexec '%2' \"$@\"\n")
                            .arg(record, real)
                            .toUtf8());
    // The target and its parent do not exist yet, so the free-space check has to work without
    // creating them.
    const auto result = unpack(at(QStringLiteral("big.7z")), QString(), at(QStringLiteral("out/deeper")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("free"))) << result.error.toStdString();
    // The record holds only the first argument of each run, so a single "l" shows that no
    // extraction was started.
    EXPECT_EQ(readFile(record).trimmed(), QByteArray("l")) << "nothing but the listing ran";
    // A refusal leaves no folder behind, not even the parent of the target.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("out"))));
}
