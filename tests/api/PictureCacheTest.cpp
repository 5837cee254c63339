/*
 * Tests DownloadImagesThread, a background worker that fetches a JSON list of named pictures into
 * a cache folder, against a local fake HTTP server. Each test empties the cache, hands the worker
 * an array of {imgname, imgurl} entries, starts it and waits for it to finish. It then checks the
 * requests the server recorded, the files left in the cache, the (name, path) pairs announced
 * through DetailBus's image_downed signal, and captured stdout. A success is announced with the
 * cached path, and a picture whose two attempts both fail is announced with an empty path.
 */
#include "ApiTestSupport.h"

#include "kit/core/PathJoin.h"
#include "module/common/signals/DetailBus.h"
#include "module/tools/DownloadImagesThread.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;
using apitest::waitUntil;
using fakeserver::RecordedRequest;
using fakeserver::Reply;
using Json = nlohmann::ordered_json;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default route answers with "PNG:" plus the path after the 6 characters of "/pics/",
        // so /pics/new.png yields "PNG:new.png", the body later compared with the cached file;
        // routes a test adds for one name take over from this wildcard.
        server.route("GET", "/pics/*", [](const RecordedRequest &r) {
            return Reply::bytes("PNG:" + r.path.substr(6), "image/png");
        });
        server.start();
        // The cache is the folder a default-constructed worker reports, so the tests look at the
        // same place every worker instance writes to.
        cache = DownloadImagesThread().download_path();
        // Wiping and recreating the folder keeps files from earlier tests out of the cacheFiles()
        // comparisons.
        QDir(cache).removeRecursively();
        QDir().mkpath(cache);
        // The receiver object scopes the connection to the fixture; tests wait for announcements
        // with waitUntil instead of reading announced as soon as a pass ends.
        QObject::connect(&DetailBus, &DetailSignal::image_downed, &receiver,
                         [this](const QString &name, const QString &path) { announced.emplace_back(name, path); });
    }

    Json entry(const std::string &name, const std::string &url) const { return {{"imgname", name}, {"imgurl", url}}; }
    std::string pic(const std::string &name) const { return server.url("/pics/" + name); }
    QString cached(const QString &name) const { return kora::joinPath(cache, name); }
    // Hidden files are listed too, so a leftover partial download would break the comparisons;
    // sorting by name keeps the expected lists order-stable.
    QStringList cacheFiles() const { return QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name); }
    // Returns false if the pass does not finish within waitUntil's default limit, which callers
    // turn into a failed assertion.
    bool runPass(DownloadImagesThread &worker, const Json &list)
    {
        worker.set_down_imhlist(list);
        worker.start();
        return waitUntil([&] { return worker.isFinished(); });
    }

    fakeserver::FakeServer server;
    QString cache;
    QObject receiver;
    std::vector<std::pair<QString, QString>> announced;
};

TEST_F(PictureCacheTest, PassFetchesOnlyWhatIsMissingAndValid)
{
    // An empty file is enough for the worker to treat the picture as cached.
    QFile old(cached(QStringLiteral("old.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    server.route("GET", "/pics/gone.png", [](const RecordedRequest &) { return Reply::withStatus(404); });

    DownloadImagesThread worker;
    const Json list = Json::array({
        entry("old.png", pic("old.png")),         // cached: no request, no announcement
        entry("new.png", pic("new.png")),
        entry("new.png", pic("new.png")),         // same name again: cached by now
        entry("gone.png", pic("gone.png")),       // 404 twice
        entry("nourl.png", ""),
        {{"imgname", "null.png"}, {"imgurl", nullptr}},
        entry("../evil.png", pic("evil.png")),
        entry("a\\b.png", pic("b.png")),
        entry("c:d.png", pic("d.png")),
        entry("..", pic("dots.png")),
        entry("", pic("empty.png")),
        entry("ftp.png", "ftp://127.0.0.1/ftp.png"),
        entry("file.png", "file:///etc/hostname"),
    });
    // Stdout is captured to check the retry and failure lines the worker prints.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runPass(worker, list));
    QCoreApplication::processEvents();
    const std::string out = testing::internal::GetCapturedStdout();

    const auto requests = server.requests();
    // Three requests: new.png once, then gone.png for its first attempt and its single retry.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/pics/new.png");
    // Only the first attempt carries the browser-style User-Agent; the retry, checked below, goes
    // out without it.
    EXPECT_TRUE(requests[0].header("User-Agent").value_or("").find("Chrome/89.0.4389.82") != std::string::npos);
    EXPECT_EQ(requests[1].path, "/pics/gone.png");
    EXPECT_EQ(requests[2].path, "/pics/gone.png");
    EXPECT_FALSE(requests[2].header("User-Agent").value_or("").find("Chrome/89") != std::string::npos);

    // The rejected entries announce nothing, so exactly two pairs arrive: new.png with its cached
    // path and gone.png with an empty one.
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[0], std::make_pair(QStringLiteral("new.png"), cached(QStringLiteral("new.png"))));
    EXPECT_EQ(announced[1], std::make_pair(QStringLiteral("gone.png"), QString()));
    EXPECT_EQ(cacheFiles(), QStringList({QStringLiteral("new.png"), QStringLiteral("old.png")}));
    QFile got(cached(QStringLiteral("new.png")));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("PNG:new.png"));
    // The "../evil.png" entry must not have written a file next to the cache folder.
    EXPECT_FALSE(QFile::exists(QDir(cache).filePath(QStringLiteral("../evil.png"))));
    EXPECT_NE(out.find("下载失败，重试一次gone.png："), std::string::npos) << out;
    EXPECT_NE(out.find("重试失败gone.png ："), std::string::npos) << out;
    EXPECT_NE(out.find("图片全部下载完成"), std::string::npos);

    // A failed picture is tried again by the next pass; the cached ones are not.
    server.clearRequests();
    announced.clear();
    ASSERT_TRUE(runPass(worker, list));
    // Two requests are gone.png's attempt and retry: failures leave no file, while new.png and
    // old.png are now cached.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(PictureCacheTest, BrokenDownloadsLeaveNoFile)
{
    // Both attempts on cut.png lose the connection, so it is announced with an empty path and
    // leaves no file.
    server.script("GET", "/pics/cut.png", {Reply::dropped(), Reply::dropped()});
    // The first reply comes 1500 ms after the 1000 ms timeout; the retry gets the second,
    // immediate reply.
    server.script("GET", "/pics/slow.png", {Reply::bytes("late", "image/png").after(2500ms), Reply::bytes("second", "image/png")});
    DownloadImagesThread worker;
    worker.setTimeout(1000ms);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runPass(worker, Json::array({entry("cut.png", pic("cut.png")), entry("slow.png", pic("slow.png"))})));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[0], std::make_pair(QStringLiteral("cut.png"), QString()));
    // The first attempt timed out, the second one arrived.
    EXPECT_EQ(announced[1], std::make_pair(QStringLiteral("slow.png"), cached(QStringLiteral("slow.png"))));
    // Neither the dropped connections nor the timed-out attempt leave a partial file, hidden or
    // not.
    EXPECT_EQ(cacheFiles(), QStringList({QStringLiteral("slow.png")}));
    size_t retries = 0;
    // Counting every occurrence checks that a timeout triggers exactly one retry, like any other
    // failure.
    for (size_t p = out.find("下载失败，重试一次slow.png"); p != std::string::npos; p = out.find("下载失败，重试一次slow.png", p + 1))
        ++retries;
    EXPECT_EQ(retries, 1u);
}

TEST_F(PictureCacheTest, RedirectsAreFollowedOnlyToWebAddresses)
{
    // The redirect target's body "PNG:real.png" is stored under the requested name moved.png.
    server.route("GET", "/pics/moved.png", [&](const RecordedRequest &) { return Reply::redirect(pic("real.png")); });
    // A redirect to a file: URL is not followed, so away.png fails and is announced with an empty
    // path.
    server.route("GET", "/pics/away.png", [&](const RecordedRequest &) { return Reply::redirect("file:///etc/hostname"); });
    DownloadImagesThread worker;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runPass(worker, Json::array({entry("moved.png", pic("moved.png")), entry("away.png", pic("away.png"))})));
    // The output is captured only to keep the worker's log lines out of the test output.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[0], std::make_pair(QStringLiteral("moved.png"), cached(QStringLiteral("moved.png"))));
    EXPECT_EQ(announced[1], std::make_pair(QStringLiteral("away.png"), QString()));
    QFile got(cached(QStringLiteral("moved.png")));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("PNG:real.png"));
    EXPECT_EQ(cacheFiles(), QStringList({QStringLiteral("moved.png")}));
}

TEST_F(PictureCacheTest, ListHandedOverDuringAPassIsFetchedAfterIt)
{
    // The 600 ms delay keeps the first pass running while the second list is handed over.
    server.script("GET", "/pics/first.png", {Reply::bytes("1", "image/png").after(600ms)});
    DownloadImagesThread worker;
    worker.set_down_imhlist(Json::array({entry("first.png", pic("first.png"))}));
    worker.start();
    // Waiting for the first request ensures the pass is under way before the list is replaced.
    ASSERT_TRUE(server.waitForRequests(1, 2000ms));
    worker.set_down_imhlist(Json::array({entry("second.png", pic("second.png"))}));
    // The second list must still be fetched once the first pass ends, in that order.
    worker.start();  // does nothing while the pass runs
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[0].first, QStringLiteral("first.png"));
    EXPECT_EQ(announced[1].first, QStringLiteral("second.png"));
    EXPECT_TRUE(QFile::exists(cached(QStringLiteral("second.png"))));
}

TEST_F(PictureCacheTest, TheGuiThreadNeverWaitsForAPassAndNoListIsFetchedTwice)
{
    server.script("GET", "/pics/slow.png", {Reply::bytes("s", "image/png").after(1500ms)});
    // Four 404 replies are scripted, but only two may be used if the list is fetched just once.
    server.script("GET", "/pics/third.png", {Reply::withStatus(404), Reply::withStatus(404), Reply::withStatus(404),
                                             Reply::withStatus(404)});
    DownloadImagesThread worker;
    // A first pass ends; its "finished" is still queued for the GUI thread.
    worker.set_down_imhlist(Json::array({entry("first.png", pic("first.png"))}));
    worker.start();
    // Waiting on the thread itself leaves its finished notification still queued for the GUI
    // thread.
    ASSERT_TRUE(worker.wait(5000));
    // The usual "set list, then start" begins the next pass ...
    worker.set_down_imhlist(Json::array({entry("slow.png", pic("slow.png"))}));
    worker.start();
    // Two requests so far: first.png from the earlier pass and slow.png from this one.
    ASSERT_TRUE(server.waitForRequests(2, 2000ms));
    // ... and a list handed over during it waits for its end.
    worker.set_down_imhlist(Json::array({entry("third.png", pic("third.png"))}));
    worker.start();

    // Delivering the queued events, including the old finished notification, must return within
    // 500 ms while the slow pass is still running.
    const auto before = std::chrono::steady_clock::now();
    QCoreApplication::processEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms) << "the GUI thread waited for the pass";
    EXPECT_TRUE(worker.isRunning());

    ASSERT_TRUE(waitUntil([&] { return announced.size() == 3 && worker.isFinished(); }, 10000));
    // A predicate that is never true just lets 300 ms pass, so a late extra announcement would
    // show up.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[2], std::make_pair(QStringLiteral("third.png"), QString()));
    // Two requests are one attempt and one retry; fetching the third list twice would have made
    // four.
    EXPECT_EQ(server.count("GET", "/pics/third.png"), 2u) << "the list was fetched once";
}

TEST_F(PictureCacheTest, DestroyingTheWorkerStopsItsPass)
{
    // The 8-second reply keeps the first download in flight while the worker is destroyed.
    server.script("GET", "/pics/hang.png", {Reply::bytes("x", "image/png").after(8000ms)});
    const auto started = std::chrono::steady_clock::now();
    {
        DownloadImagesThread worker;
        worker.set_down_imhlist(Json::array({entry("hang.png", pic("hang.png")), entry("after.png", pic("after.png"))}));
        worker.start();
        ASSERT_TRUE(server.waitForRequests(1, 2000ms));
    }
    // Destruction must end well before the 8-second reply, so it stops the transfer rather than
    // waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4000ms);
    EXPECT_FALSE(QFile::exists(cached(QStringLiteral("hang.png"))));
    // The remaining entries of the stopped pass are never requested.
    EXPECT_EQ(server.count("GET", "/pics/after.png"), 0u);
}

}  // namespace
