// The step worker against the fake hub: what each kind of step fetches, where
// it lands, and that a bad step fails before anything is deleted or fetched.
#include "DownloadsTestSupport.h"

#include "module/views/pagedown/myDownIng/DownloadThread.h"

#include <QSignalSpy>

using namespace downtest;
using Json = nlohmann::ordered_json;

namespace {

// Each test gets a cache folder named down_1 under the temporary directory and three repos on the
// fake hub. One is a model repo with three files, one is a dataset repo whose name contains a dot,
// and one is a model repo holding the single archive that the libs steps ask for.
class DownloadWorkerTest : public DownloadsTest {
protected:
    void SetUp() override
    {
        DownloadsTest::SetUp();
        cache = dir.filePath(QStringLiteral("base/KoraAImodules/modules/cachedowns/down_1"));
        hub.addRepo(hubRepo("model", "org", "weights",
                            {hubFile("model.bin", 300000, 1), hubFile("config.json", 40, 2),
                             hubFile("README.md", 30, 3)}));
        hub.addRepo(hubRepo("dataset", "org", "voices.v2",
                            {hubFile("clips/a.wav", 5000, 4), hubFile("clips/b.wav", 6000, 5)}));
        hub.addRepo(hubRepo("model", "org", "libs", {hubFile("libdemo.7z", 777, 6)}));
    }

    // Runs one step to its end; the report, or nothing when none came.
    std::optional<std::pair<bool, QString>> runStep(const Json &step, bool stopFirst = false)
    {
        // The worker is named "demo" and writes under the cache folder. The spy is attached before
        // start() so that the one report is not missed.
        myDownIng::DownloadThread worker(cache, QStringLiteral("demo"));
        QSignalSpy spy(&worker, &myDownIng::DownloadThread::downfinished);
        worker.set_downItem(step);
        // Calling stop() before start() is the case where the worker must end without any report.
        if (stopFirst)
            worker.stop();
        worker.start();
        // wait() blocks until the worker thread has finished. processEvents() then handles
        // anything the worker posted, so the spy is complete when it is read.
        worker.wait();
        QCoreApplication::processEvents();
        if (spy.isEmpty())
            return std::nullopt;
        // A step that reports at all reports exactly once.
        EXPECT_EQ(spy.size(), 1);
        return std::make_pair(spy.first().at(0).toBool(), spy.first().at(1).toString());
    }

    QString cache;
};

TEST_F(DownloadWorkerTest, EachKindOfStepFetchesWhatItNames)
{
    // An empty filename fetches the whole repo. The "*.md" pattern keeps README.md out while
    // model.bin and config.json land under cache/org/weights.
    const auto model = runStep({{"type", "model"}, {"downtype", "model"}, {"id", "org/weights"}, {"filename", ""},
                                {"ignore_file_pattern", Json::array({"*.md"})}, {"tips", "t"}});
    ASSERT_TRUE(model);
    EXPECT_EQ(*model, std::make_pair(true, QStringLiteral("done")));
    EXPECT_EQ(readFile(cache + "/org/weights/model.bin").size(), 300000);
    EXPECT_TRUE(QFile::exists(cache + "/org/weights/config.json"));
    EXPECT_FALSE(QFile::exists(cache + "/org/weights/README.md"));

    // A dataset file: only that file, ignore patterns unused; "." in the name is stored as "___".
    hub.clearRequests();
    // The "*.wav" pattern would exclude a.wav, yet a.wav arrives, so a named file ignores the
    // pattern. Its sibling b.wav is not fetched. The repo name "voices.v2" becomes the folder
    // "voices___v2".
    const auto file = runStep({{"type", "data"}, {"downtype", "dates"}, {"id", "org/voices.v2"},
                               {"filename", "clips/a.wav"}, {"ignore_file_pattern", "*.wav"}});
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->first) << file->second.toStdString();
    EXPECT_EQ(readFile(cache + "/org/voices___v2/clips/a.wav").size(), 5000);
    EXPECT_FALSE(QFile::exists(cache + "/org/voices___v2/clips/b.wav"));

    // The same dataset with an empty filename fetches the snapshot, which now includes b.wav.
    const auto snapshot =
        runStep({{"type", "data"}, {"downtype", "dates"}, {"id", "org/voices.v2"}, {"filename", ""}});
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->first);
    EXPECT_EQ(readFile(cache + "/org/voices___v2/clips/b.wav").size(), 6000);

    // Another source fetches nothing and still reports done.
    hub.clearRequests();
    // An "app" step with downtype "url" sends nothing to the hub and still reports success.
    const auto other = runStep({{"type", "app"}, {"downtype", "url"}, {"id", "org/weights"}, {"filename", "x"}});
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, std::make_pair(true, QStringLiteral("done")));
    EXPECT_TRUE(hub.requests().empty());
}

TEST_F(DownloadWorkerTest, SharedLibraryIsFetchedOnlyWhenMissing)
{
    // For a libs step, libname picks the folder under KoraGlobals.libspath that receives the named
    // file.
    const Json step = {{"type", "libs"},         {"downtype", "model"}, {"id", "org/libs"},
                       {"filename", "libdemo.7z"}, {"libname", "demo"}, {"tips", "t"}};
    const QString folder = KoraGlobals.libspath + QStringLiteral("/demo");

    // Present: no request at all, the folder untouched.
    writeFile(folder + "/libdemo.7z", "kept");
    writeFile(folder + "/other.txt", "other");
    // When the file is already present, the step succeeds with no hub request and leaves the other
    // files in the folder alone.
    EXPECT_EQ(runStep(step), std::make_pair(true, QStringLiteral("done")));
    EXPECT_TRUE(hub.requests().empty());
    EXPECT_EQ(readFile(folder + "/other.txt"), "other");

    // Missing: the folder is wiped, the file fetched and moved into it.
    QFile::remove(folder + "/libdemo.7z");
    // When the file is missing, the folder is cleared, so other.txt disappears. The archive is
    // fetched and then moved, so no copy stays under cache/org/libs.
    EXPECT_EQ(runStep(step), std::make_pair(true, QStringLiteral("done")));
    // The expected bytes are rebuilt from the same id 6 and size 777 that hubFile was given for
    // libdemo.7z.
    EXPECT_EQ(readFile(folder + "/libdemo.7z"), QByteArray::fromStdString(fakeserver::FakeHub::content(6, 0, 777)));
    EXPECT_FALSE(QFile::exists(folder + "/other.txt"));
    EXPECT_FALSE(QFile::exists(cache + "/org/libs/libdemo.7z"));
}

TEST_F(DownloadWorkerTest, LoginTokenIsUsedButNeverPrinted)
{
    // The hub only serves logged-in requests with this token, which the step carries in "islogin".
    // The file must arrive, and the captured stdout must not contain the token.
    hub.setLogin("hub-secret-token", "hub_session", "cookie-value", true);
    testing::internal::CaptureStdout();
    const auto report = runStep({{"type", "model"}, {"downtype", "model"}, {"id", "org/weights"},
                                 {"filename", "config.json"}, {"islogin", "hub-secret-token"}});
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->first) << report->second.toStdString();
    EXPECT_TRUE(QFile::exists(cache + "/org/weights/config.json"));
    EXPECT_EQ(out.find("hub-secret-token"), std::string::npos);
}

TEST_F(DownloadWorkerTest, BadStepsFailBeforeAnythingIsDeletedOrFetched)
{
    const QString folder = KoraGlobals.libspath + QStringLiteral("/demo");
    writeFile(folder + "/keep.txt", "keep");
    const Json base = {{"type", "libs"}, {"downtype", "model"}, {"id", "org/libs"}, {"filename", "libdemo.7z"},
                       {"libname", "demo"}};
    // Each case changes one key of the base step. The cases are an absolute path, a drive prefix,
    // a backslash path with "..", an id of "..", and an empty, "." or escaping libname. A null
    // value means the key is removed instead, as done for filename and downtype.
    const struct {
        const char *key;
        Json value;
    } cases[] = {
        {"filename", "/etc/passwd"}, {"filename", "C:x"},  {"filename", "a\\..\\b"}, {"id", ".."},
        {"libname", ""},             {"libname", "."},    {"libname", "../Libs"},   {"filename", nullptr},
        {"downtype", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.dump());
        // Each case starts from a fresh copy of base, so only one key differs from a valid step.
        Json step = base;
        if (c.value.is_null())
            step.erase(c.key);
        else
            step[c.key] = c.value;
        hub.clearRequests();
        // Every bad step must report failure with no hub request, and keep.txt must still hold its
        // content, so validation happens before the folder is cleared.
        const auto report = runStep(step);
        ASSERT_TRUE(report);
        EXPECT_FALSE(report->first);
        EXPECT_TRUE(hub.requests().empty());
        EXPECT_EQ(readFile(folder + "/keep.txt"), "keep");
    }
}

TEST_F(DownloadWorkerTest, FailedFileFailsTheStepAndAStoppedWorkerNeverReports)
{
    fakeserver::FileFault gone;
    // Eight 404 answers in a row for config.json make the step report failure.
    gone.statuses = {404, 404, 404, 404, 404, 404, 404, 404};
    hub.setFault("config.json", gone);
    const auto failed = runStep({{"type", "model"}, {"downtype", "model"}, {"id", "org/weights"},
                                 {"filename", "config.json"}});
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->first);

    hub.clearFaults();
    // Even with the faults cleared, a worker stopped before start returns no report. runStep gives
    // nullopt, which EXPECT_FALSE accepts.
    EXPECT_FALSE(runStep({{"type", "model"}, {"downtype", "model"}, {"id", "org/weights"}, {"filename", ""}},
                         /*stopFirst=*/true));
}

TEST_F(DownloadWorkerTest, EveryStepStartsAFreshProgressRecord)
{
    myDownIng::DownloadThread worker(cache, QStringLiteral("demo"));
    // Each set_downItem call returns a new record and registers it in DownProgress.downList under
    // "demo", replacing the previous one. The 99 written into the first record does not carry
    // over: the second starts with all_size 1, down_size 0 and the Downloading status.
    const DownRecordPtr first = worker.set_downItem({{"type", "x"}});
    first->down_size = 99;
    const DownRecordPtr second = worker.set_downItem({{"type", "x"}});
    EXPECT_NE(first, second);
    EXPECT_EQ(DownProgress.downList.find(QStringLiteral("demo")), second);
    EXPECT_EQ(second->all_size.load(), 1);
    EXPECT_EQ(second->down_size.load(), 0);
    EXPECT_EQ(second->downstatus, DownRecord::Downloading);
}

}  // namespace
