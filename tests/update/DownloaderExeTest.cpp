// The installer download thread against an HTTPS fake server.
#include "fakeserver/FakeServer.h"
#include "module/tools/DownAppUpdateThread.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using fakeserver::FakeServer;
using fakeserver::RecordedRequest;
using fakeserver::Reply;
using testenv::readFile;
using testenv::waitUntil;
using testenv::writeFile;

namespace {

QByteArray body(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

// What one run reported, in order.
struct Outcome {
    std::vector<int> progress;
    QStringList ends;  // "finished:<path>" or "down_error"
};

Outcome runToEnd(DownloaderExe &downloader)
{
    Outcome out;
    QObject receiver;
    QObject::connect(&downloader, qOverload<const QString &>(&DownloaderExe::finished), &receiver,
                     [&](const QString &path) { out.ends << QStringLiteral("finished:") + path; });
    QObject::connect(&downloader, &DownloaderExe::progress, &receiver, [&](int value) {
        EXPECT_TRUE(out.ends.isEmpty()) << "progress after the end";
        out.progress.push_back(value);
    });
    QObject::connect(&downloader, &DownloaderExe::down_error, &receiver,
                     [&] { out.ends << QStringLiteral("down_error"); });
    downloader.start();
    EXPECT_TRUE(waitUntil([&] { return !out.ends.isEmpty() && downloader.isFinished(); }, 20000));
    QCoreApplication::processEvents();  // anything still queued would be a second end
    return out;
}

class DownloaderExeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string base = QDir(testenv::root()).filePath(QStringLiteral("pki-download")).toStdString();
        trusted = fakeserver::makeTestPki(base + "/trusted");
        stranger = fakeserver::makeTestPki(base + "/stranger");
    }
    void SetUp() override
    {
        qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(trusted.caFile));
        server = std::make_unique<FakeServer>(FakeServer::Options{.https = true, .pki = trusted});
        server->start();
        savePath = dir.filePath(QStringLiteral("update/temp/KoraSetup.exe"));
    }
    void TearDown() override
    {
        server->stop();
        qunsetenv("KORA_CA_BUNDLE");
    }
    QString url(const std::string &path) const { return QString::fromStdString(server->url(path)); }
    void serve(const std::string &path, Reply reply)
    {
        server->route("GET", path, [reply](const RecordedRequest &) { return reply; });
    }

    static inline fakeserver::TestPki trusted;
    static inline fakeserver::TestPki stranger;
    QTemporaryDir dir;
    std::unique_ptr<FakeServer> server;
    QString savePath;
};

TEST_F(DownloaderExeTest, WholeFileArrivesInPiecesWithRunningPercentThenFinished)
{
    const QByteArray bytes = body(20000);
    serve("/download/KoraSetup.exe", Reply::bytes(bytes.toStdString(), "application/octet-stream"));
    writeFile(savePath, "an older installer");
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    const Outcome out = runToEnd(downloader);

    EXPECT_EQ(out.ends, QStringList{QStringLiteral("finished:") + savePath});
    EXPECT_EQ(readFile(savePath), bytes);
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
    // Pieces of at most 8192 bytes: at least three, none adding more than 40.96 percent.
    ASSERT_GE(out.progress.size(), 3u);
    EXPECT_LE(out.progress.front(), 40);
    for (size_t i = 1; i < out.progress.size(); ++i) {
        EXPECT_GE(out.progress[i], out.progress[i - 1]);
        EXPECT_LE(out.progress[i] - out.progress[i - 1], 41);
    }
    EXPECT_EQ(out.progress.back(), 100);
}

TEST_F(DownloaderExeTest, EmptyInstallerAndRedirectedAddress)
{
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
    EXPECT_EQ(out.progress, std::vector<int>{100});
}

TEST_F(DownloaderExeTest, RefusedAnswersTouchNoFile)
{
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
        testing::internal::CaptureStdout();
        const Outcome out = runToEnd(downloader);
        const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
        EXPECT_TRUE(out.progress.empty());
        EXPECT_EQ(readFile(savePath), QByteArray("kept"));
        EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
        EXPECT_TRUE(console.contains(QStringLiteral("开始下载：") + url("/download/x.exe"))) << console.toStdString();
        EXPECT_FALSE(console.contains(QStringLiteral("下载出错："))) << console.toStdString();
    }
}

TEST_F(DownloaderExeTest, BrokenBodyLeavesThePartialFileAndTheOldInstaller)
{
    Reply broken = Reply::bytes(body(40000).toStdString(), "application/octet-stream");
    broken.drop = true;  // half the body, then the connection closes
    serve("/download/KoraSetup.exe", broken);
    writeFile(savePath, "an older installer");
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    testing::internal::CaptureStdout();
    const Outcome out = runToEnd(downloader);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
    EXPECT_TRUE(console.contains(QStringLiteral("下载出错："))) << console.toStdString();
    EXPECT_EQ(readFile(savePath), QByteArray("an older installer"));
    const QByteArray part = readFile(savePath + QStringLiteral(".part"));
    EXPECT_EQ(part, body(40000).left(part.size()));
    ASSERT_FALSE(out.progress.empty());
    EXPECT_EQ(out.progress.back(), int(100 * part.size() / 40000));
}

TEST_F(DownloaderExeTest, UntrustedCertificateFails)
{
    serve("/download/KoraSetup.exe", Reply::bytes("MZ", "application/octet-stream"));
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(stranger.caFile));
    DownloaderExe downloader(url("/download/KoraSetup.exe"), savePath);
    const Outcome out = runToEnd(downloader);
    EXPECT_EQ(out.ends, QStringList{QStringLiteral("down_error")});
    EXPECT_EQ(server->count("GET", "/download/KoraSetup.exe"), 0u);
    EXPECT_FALSE(testenv::existsAt(savePath));
    EXPECT_FALSE(testenv::existsAt(savePath + QStringLiteral(".part")));
}

TEST_F(DownloaderExeTest, ConstructionMakesTheFoldersOrFails)
{
    const QString deep = dir.filePath(QStringLiteral("a/b/c/setup.exe"));
    DownloaderExe made(QStringLiteral("https://127.0.0.1/x"), deep);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(made.url, QStringLiteral("https://127.0.0.1/x"));
    EXPECT_EQ(made.save_path, deep);
    DownloaderExe again(QStringLiteral("https://127.0.0.1/x"), deep);  // an existing folder is fine

    writeFile(dir.filePath(QStringLiteral("file")));
    EXPECT_THROW(DownloaderExe(QStringLiteral("https://127.0.0.1/x"), dir.filePath(QStringLiteral("file/sub/setup.exe"))),
                 std::runtime_error);
    EXPECT_THROW(DownloaderExe(QStringLiteral("https://127.0.0.1/x"), QStringLiteral("setup.exe")), std::runtime_error);
}

TEST_F(DownloaderExeTest, DestructionCancelsARunningDownloadAndWaits)
{
    serve("/download/slow.exe", Reply::bytes("MZ", "application/octet-stream").after(std::chrono::seconds(60)));
    auto downloader = std::make_unique<DownloaderExe>(url("/download/slow.exe"), savePath);
    downloader->start();
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(10)));
    QElapsedTimer timer;
    timer.start();
    downloader.reset();
    EXPECT_LT(timer.elapsed(), 30000);  // far less than the answer's delay: cancelled, not waited out
    EXPECT_FALSE(testenv::existsAt(savePath));
}

}  // namespace
