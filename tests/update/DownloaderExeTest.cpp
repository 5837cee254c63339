// The installer download thread against an HTTPS fake server.
#include "fakeserver/FakeServer.h"
#include "module/tools/DownAppUpdateThread.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

using fakeserver::FakeServer;
using fakeserver::RecordedRequest;
using fakeserver::Reply;
using testenv::readFile;
using testenv::waitUntil;
using testenv::writeFile;

namespace {

// Fills the buffer with the letters 'a' to 'w' in a cycle of 23. Because 8192 mod 23 is 4, a chunk
// written at the wrong offset changes the bytes and is caught by comparing the whole file.
QByteArray body(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

// What one run reported, in order.
struct Outcome {
    // Percent values in the order they arrived.
    std::vector<int> progress;
    QStringList ends;  // "finished:<path>" or "down_error"
};

// Connects all three signals to lambdas owned by a local receiver, starts the thread and waits up
// to 20 s for both an end signal and thread exit. Destroying receiver on return disconnects the
// lambdas before the captured out goes away.
Outcome runToEnd(DownloaderExe &downloader)
{
    Outcome out;
    QObject receiver;
    QObject::connect(&downloader, qOverload<const QString &>(&DownloaderExe::finished), &receiver,
                     [&](const QString &path) { out.ends << QStringLiteral("finished:") + path; });
    QObject::connect(&downloader, &DownloaderExe::progress, &receiver, [&](int value) {
        // A progress value that arrives after finished or down_error counts as a failure.
        EXPECT_TRUE(out.ends.isEmpty()) << "progress after the end";
        out.progress.push_back(value);
    });
    QObject::connect(&downloader, &DownloaderExe::down_error, &receiver,
                     [&] { out.ends << QStringLiteral("down_error"); });
    downloader.start();
    // Requiring isFinished as well as an end signal means the worker has fully stopped before the
    // file checks run.
    EXPECT_TRUE(waitUntil([&] { return !out.ends.isEmpty() && downloader.isFinished(); }, 20000));
    QCoreApplication::processEvents();  // anything still queued would be a second end
    return out;
}

class DownloaderExeTest : public ::testing::Test {
protected:
    // Two separate PKIs are built once for the whole suite: the downloader is told to trust
    // "trusted", and "stranger" is used only to show that an unknown CA is rejected.
    static void SetUpTestSuite()
    {
        const std::string base = QDir(testenv::root()).filePath(QStringLiteral("pki-download")).toStdString();
        trusted = fakeserver::makeTestPki(base + "/trusted");
        stranger = fakeserver::makeTestPki(base + "/stranger");
    }
    void SetUp() override
    {
        // The CA bundle variable is set before each downloader is constructed, so the client
        // trusts the fake server's certificate.
        qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(trusted.caFile));
        server = std::make_unique<FakeServer>(FakeServer::Options{.https = true, .pki = trusted});
        server->start();
        // The folders update/temp do not exist yet; the downloader's constructor has to create
        // them.
        savePath = dir.filePath(QStringLiteral("update/temp/KoraSetup.exe"));
    }
    void TearDown() override
    {
        // Unsetting the variable keeps a test's CA choice, such as the stranger bundle, from
        // reaching the next test.
        server->stop();
        qunsetenv("KORA_CA_BUNDLE");
    }
    QString url(const std::string &path) const { return QString::fromStdString(server->url(path)); }
    void serve(const std::string &path, Reply reply)
    {
        // The reply is captured by value, so the route still holds it after the caller's copy is
        // gone.
        server->route("GET", path, [reply](const RecordedRequest &) { return reply; });
    }

    static inline fakeserver::TestPki trusted;
    static inline fakeserver::TestPki stranger;
    // Per test, so each savePath starts in an empty folder.
    QTemporaryDir dir;
    std::unique_ptr<FakeServer> server;
    QString savePath;
};

TEST_F(DownloaderExeTest, WholeFileArrivesInPiecesWithRunningPercentThenFinished)
{
    // 20000 bytes in pieces of at most 8192 give at least three pieces (8192, 8192, 3616).
    const QByteArray bytes = body(20000);
    serve("/download/KoraSetup.exe", Reply::bytes(bytes.toStdString(), "application/octet-stream"));
    // An existing installer at savePath must be replaced by the download.
    writeFile(savePath, "an older installer");
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    const Outcome out = runToEnd(downloader);

    EXPECT_EQ(out.ends, QStringList{QStringLiteral("finished:") + savePath});
    EXPECT_EQ(readFile(savePath), bytes);
    // The body is written to savePath plus ".part" and that file must be gone once the installer
    // is in place.
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
    // Pieces of at most 8192 bytes: at least three, none adding more than 40.96 percent.
    ASSERT_GE(out.progress.size(), 3u);
    // The first piece is at most 8192/20000 = 40.96 percent, which truncates to 40; each later
    // step may round up to 41.
    EXPECT_LE(out.progress.front(), 40);
    for (size_t i = 1; i < out.progress.size(); ++i) {
        EXPECT_GE(out.progress[i], out.progress[i - 1]);
        EXPECT_LE(out.progress[i] - out.progress[i - 1], 41);
    }
    EXPECT_EQ(out.progress.back(), 100);
}

TEST_F(DownloaderExeTest, EmptyInstallerAndRedirectedAddress)
{
    // A zero-length body still finishes and writes an empty file, and no progress is emitted.
    serve("/download/empty.exe", Reply::bytes("", "application/octet-stream"));
    DownloaderExe empty(url("/download/empty.exe"), savePath);
    Outcome out = runToEnd(empty);
    EXPECT_EQ(out.ends, QStringList{QStringLiteral("finished:") + savePath});
    EXPECT_TRUE(out.progress.empty());
    EXPECT_EQ(readFile(savePath), QByteArray());

    // The status that counts is the final one, after redirects on https.
    serve("/moved", Reply::redirect(server->url("/download/real.exe")));
    serve("/download/real.exe", Reply::bytes("MZ-real", "application/octet-stream"));
    DownloaderExe moved(url("/moved"), savePath);
    out = runToEnd(moved);
    EXPECT_EQ(out.ends, QStringList{QStringLiteral("finished:") + savePath});
    EXPECT_EQ(readFile(savePath), QByteArray("MZ-real"));
    // The 7-byte body arrives in one piece, so the only percent reported is 100.
    EXPECT_EQ(out.progress, std::vector<int>{100});
}

TEST_F(DownloaderExeTest, RefusedAnswersTouchNoFile)
{
    // Both answers must be refused before anything is written: a 404 status, and a body sent
    // without a length.
    const struct {
        const char *name;
        Reply reply;
    } cases[] = {
        {"not found", Reply::text("no such installer", 404)},
        {"no length", Reply::bytes(body(5000).toStdString(), "application/octet-stream").withoutLength()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(savePath, "kept");
        serve("/download/x.exe", c.reply);
        DownloaderExe downloader(url("/download/x.exe"), savePath);
        // Captures stdout so the console lines can be checked: the start line with the URL must
        // appear, but not the error prefix that the broken-body test expects.
        testing::internal::CaptureStdout();
        const Outcome out = runToEnd(downloader);
        const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
        EXPECT_TRUE(out.progress.empty());
        // The earlier file, "kept", must survive untouched.
        EXPECT_EQ(readFile(savePath), QByteArray("kept"));
        EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
        EXPECT_TRUE(console.contains(QStringLiteral("开始下载：") + url("/download/x.exe"))) << console.toStdString();
        EXPECT_FALSE(console.contains(QStringLiteral("下载出错："))) << console.toStdString();
    }
}

TEST_F(DownloaderExeTest, BrokenBodyRemovesThePartialFileAndKeepsTheOldInstaller)
{
    Reply broken = Reply::bytes(body(40000).toStdString(), "application/octet-stream");
    // Half of 40000 bytes arrives, so the last percent reported is 20000/40000 = 50.
    broken.drop = true;  // half the body, then the connection closes
    serve("/download/KoraSetup.exe", broken);
    writeFile(savePath, "an older installer");
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    testing::internal::CaptureStdout();
    const Outcome out = runToEnd(downloader);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
    EXPECT_TRUE(console.contains(QStringLiteral("下载出错："))) << console.toStdString();
    // The failed part is deleted and the older installer at savePath is left as it was.
    EXPECT_EQ(readFile(savePath), QByteArray("an older installer"));
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
    ASSERT_FALSE(out.progress.empty());
    EXPECT_EQ(out.progress.back(), 50);  // half the body arrived
}

// Answers that must end the run before, or as soon as, they pass a bound; the
// installer already there stays and no part is left.
TEST_F(DownloaderExeTest, LengthBeyondTheFreeSpaceMoreThanAnnouncedAndATrickleFail)
{
    // The total size of the volume holding the temp folder; volume + 1 bytes cannot fit whatever
    // is free.
    const qint64 volume = QStorageInfo(dir.path()).bytesTotal();
    ASSERT_GT(volume, 0);
    const struct {
        const char *name;
        Reply reply;
        bool writesNothing;
        const char *why;  // in the console's error line
    } cases[] = {
        {"a length no disk holds",
         Reply::bytes(body(5000).toStdString(), "application/octet-stream").announcing(9000000000000000000ULL), true, "bytes free"},
        {"a length beyond the volume",
         Reply::bytes(body(5000).toStdString(), "application/octet-stream").announcing((unsigned long long)volume + 1),
         true, "bytes free"},
        {"more than announced",
         Reply::bytes(body(50000).toStdString(), "application/octet-stream").withoutLength().announcing(1000), false,
         "more than the announced 1000 bytes"},
        {"a trickle",
         Reply::bytes(body(3000).toStdString(), "application/octet-stream").paced(20, std::chrono::milliseconds(100)),
         false, "too slow"},
    };
    // The limits set a speed floor of 1024 bytes within one second, which the paced "trickle"
    // reply is expected to fall under.
    DownloaderExe::Limits limits;
    limits.lowSpeedBytes = 1024;
    limits.lowSpeedTime = std::chrono::seconds(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(savePath, "an older installer");
        serve("/download/x.exe", c.reply);
        DownloaderExe downloader(url("/download/x.exe"), savePath, limits);
        // The size of the part file is sampled at each progress signal, showing how much had been
        // written before the run stopped.
        std::vector<qint64> partSizes;
        QObject watcher;
        QObject::connect(&downloader, &DownloaderExe::progress, &watcher, [&] {
            partSizes.push_back(QFileInfo(savePath + QStringLiteral(".part")).size());
        });
        testing::internal::CaptureStdout();
        const Outcome out = runToEnd(downloader);
        const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
        EXPECT_TRUE(console.contains(QStringLiteral("下载出错："))) << console.toStdString();
        EXPECT_TRUE(console.contains(QString::fromUtf8(c.why))) << console.toStdString();
        EXPECT_EQ(readFile(savePath), QByteArray("an older installer"));
        EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
        if (c.writesNothing) {
            EXPECT_TRUE(out.progress.empty());
        }
        for (qint64 size : partSizes)
            EXPECT_LE(size, 1000 * 1000) << "never far beyond what was announced";
        // Exactly one GET per case shows that a failure is not retried; clearing the requests
        // restarts the count for the next case.
        EXPECT_EQ(server->count("GET", "/download/x.exe"), 1u);
        server->clearRequests();
    }
}

// The digest is checked on the download before it takes the installer's name.
TEST_F(DownloaderExeTest, OnlyADownloadWithTheOfferedDigestBecomesTheInstaller)
{
    const QByteArray bytes = body(30000);
    // Lower-case hex SHA-256 of the body, as produced by toHex.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    serve("/download/KoraSetup.exe", Reply::bytes(bytes.toStdString(), "application/octet-stream"));
    const struct {
        const char *name;
        QString sha256;
        bool finishes;
        size_t requests;
    } cases[] = {
        {"matching digest", digest, true, 1},
        {"matching digest in capitals", digest.toUpper(), true, 1},
        {"another digest", QString(64, u'a'), false, 1},
        {"no digest at all", QStringLiteral("abc"), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(savePath, "an older installer");
        server->clearRequests();
        // The empty braces keep the default Limits, and the digest is the fourth argument.
        DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath, {}, c.sha256);
        const Outcome out = runToEnd(downloader);
        EXPECT_EQ(out.ends, QStringList{c.finishes ? QStringLiteral("finished:") + savePath : QStringLiteral("down_error")});
        EXPECT_EQ(readFile(savePath), c.finishes ? bytes : QByteArray("an older installer"));
        EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
        EXPECT_EQ(server->count("GET", "/download/KoraSetup.exe"), c.requests);
    }
}

// A link planted where the part is written is removed, never followed; the
// installer that lands is a plain file.
TEST_F(DownloaderExeTest, ALinkAtThePartNameIsNeverFollowed)
{
    const QByteArray bytes = body(20000);
    serve("/download/KoraSetup.exe", Reply::bytes(bytes.toStdString(), "application/octet-stream"));
    // A file outside the update folders that must not be overwritten through the link.
    const QString outside = dir.filePath(QStringLiteral("outside/precious.txt"));
    writeFile(outside, "precious");
    QDir().mkpath(QFileInfo(savePath).path());
    // The link is planted at the part name before the run starts, so the downloader's first write
    // would go through it if the link were followed.
    ASSERT_TRUE(QFile::link(outside, savePath + QStringLiteral(".part")));
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    const Outcome out = runToEnd(downloader);

    EXPECT_EQ(out.ends, QStringList{QStringLiteral("finished:") + savePath});
    EXPECT_EQ(readFile(outside), QByteArray("precious"));
    // The installer must be a regular file holding the body, not the link renamed into place.
    EXPECT_FALSE(QFileInfo(savePath).isSymLink());
    EXPECT_EQ(readFile(savePath), bytes);
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
}

// Two requests for one file at once: one download writes it, the other joins
// it, both report its end, and only one of them may act on it.
TEST_F(DownloaderExeTest, TwoRequestsForOneFileMakeOneDownload)
{
    const QByteArray bytes = body(50000);
    std::atomic_bool release{false};
    // The handler holds the answer for up to 2000 × 5 ms = 10 s until release is set, which keeps
    // the first download running while the second one starts.
    server->route("GET", "/download/KoraSetup.exe", [&](const RecordedRequest &) {
        for (int i = 0; i < 2000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Reply::bytes(bytes.toStdString(), "application/octet-stream");
    });
    // Both runs are given the same digest, so the joined result is verified the same way for each.
    const QString sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    DownloaderExe first(url("/download/KoraSetup.exe"), savePath, {}, sha256);
    // The same file under another spelling of its folder.
    DownloaderExe second(url("/download/KoraSetup.exe"),
                         dir.filePath(QStringLiteral("update/./temp/KoraSetup.exe")), {}, sha256);
    QStringList ends;
    std::vector<int> secondProgress;
    QObject receiver;
    for (DownloaderExe *d : {&first, &second}) {
        QObject::connect(d, qOverload<const QString &>(&DownloaderExe::finished), &receiver,
                         [&, d](const QString &) { ends << (d->claimOutcome() ? "claimed" : "joined"); });
        QObject::connect(d, &DownloaderExe::down_error, &receiver, [&] { ends << "down_error"; });
    }
    QObject::connect(&second, &DownloaderExe::progress, &receiver, [&](int v) { secondProgress.push_back(v); });
    first.start();
    // Waiting until the server has seen the first request guarantees the second run starts while a
    // download is already in flight.
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(10)));
    second.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the second run has joined by then
    release = true;
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 2 && first.isFinished() && second.isFinished(); }, 20000));
    // Sorted because the order in which the two end signals arrive is not fixed.
    ends.sort();
    EXPECT_EQ(ends, QStringList({QStringLiteral("claimed"), QStringLiteral("joined")}));
    EXPECT_EQ(server->count("GET", "/download/KoraSetup.exe"), 1u);
    EXPECT_EQ(readFile(savePath), bytes);
    // The joining run, which never made a request of its own, still reports progress and ends at
    // 100.
    ASSERT_FALSE(secondProgress.empty());
    EXPECT_EQ(secondProgress.back(), 100);

    // Once it has ended, a new request downloads again.
    ends.clear();
    // The same object is started again after its thread has finished; a second GET shows that no
    // finished download is reused.
    first.start();
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 1 && first.isFinished(); }, 20000));
    EXPECT_EQ(ends, QStringList{QStringLiteral("claimed")});
    EXPECT_EQ(server->count("GET", "/download/KoraSetup.exe"), 2u);
}

TEST_F(DownloaderExeTest, UntrustedCertificateFails)
{
    serve("/download/KoraSetup.exe", Reply::bytes("MZ", "application/octet-stream"));
    // Overrides the bundle set in SetUp; TearDown unsets it again.
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(stranger.caFile));
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    const Outcome out = runToEnd(downloader);
    EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
    // The TLS handshake fails, so no request reaches the route and neither file is created.
    EXPECT_EQ(server->count("GET", "/download/KoraSetup.exe"), 0u);
    EXPECT_FALSE(testenv::existsAt(savePath));
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
}

TEST_F(DownloaderExeTest, ConstructionMakesTheFoldersOrFails)
{
    const QString deep = dir.filePath(QStringLiteral("a/b/c/setup.exe"));
    // Construction creates the missing folders a/b/c and stores the arguments in the public url
    // and save_path.
    DownloaderExe made(QStringLiteral("https://127.0.0.1/x"), deep);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(made.url, QStringLiteral("https://127.0.0.1/x"));
    EXPECT_EQ(made.save_path, deep);
    DownloaderExe again(QStringLiteral("https://127.0.0.1/x"), deep);  // an existing folder is fine

    // A regular file at "file" makes the folder path "file/sub" impossible, so construction
    // throws.
    writeFile(dir.filePath(QStringLiteral("file")));
    EXPECT_THROW(DownloaderExe(QStringLiteral("https://127.0.0.1/x"), dir.filePath(QStringLiteral("file/sub/setup.exe"))),
                 std::runtime_error);
    // A bare relative name is refused with the same exception.
    EXPECT_THROW(DownloaderExe(QStringLiteral("https://127.0.0.1/x"), QStringLiteral("setup.exe")), std::runtime_error);
}

TEST_F(DownloaderExeTest, DestructionCancelsARunningDownloadAndWaits)
{
    // The answer is held for 60 seconds, far longer than the bound checked on destruction.
    serve("/download/slow.exe", Reply::bytes("MZ", "application/octet-stream").after(std::chrono::seconds(60)));
    auto downloader = std::make_unique<DownloaderExe>(url("/download/slow.exe"), savePath);
    downloader->start();
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(10)));
    QElapsedTimer timer;
    timer.start();
    // Destroying a running downloader has to cancel the request and wait for its thread; returning
    // within 30 s shows it was cancelled rather than waited out, and no installer may be left
    // behind.
    downloader.reset();
    EXPECT_LT(timer.elapsed(), 30000);  // far less than the answer's delay: cancelled, not waited out
    EXPECT_FALSE(testenv::existsAt(savePath));
}

}  // namespace
