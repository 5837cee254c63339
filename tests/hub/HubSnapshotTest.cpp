// Snapshot and single-file roads against the fake hub: listings, pages,
// patterns, job progress, stop, failed and hostile entries, login cookies
// and certificates.
#include "HubTestSupport.h"

#include "hub/HubApi.h"
#include "hub/HubErrors.h"
#include "hub/RepoFileDownload.h"
#include "hub/SnapshotDownload.h"

#include "fakeserver/TestPki.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

using namespace hub;
using fakeserver::FakeHub;
using fakeserver::HubFile;

namespace {

// Fixture whose setup adds the model repository acme/tts at v1.0.0: three files of 300, 5000 and
// 120 bytes with seeds 1, 2 and 3, plus an "onnx" entry of type "tree" and size 0, so a full
// snapshot totals 300 + 5000 + 120 = 5420 bytes.
class SnapshotTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        HubFile folder = hubFile("onnx", 0, 0);
        folder.type = "tree";
        hub.addRepo(hubRepo("model", "acme", "tts", "v1.0.0",
                            {hubFile("config.json", 300, 1), folder, hubFile("onnx/model.onnx", 5000, 2),
                             hubFile("README.md", 120, 3)}));
    }

    // The default job name "job" is the one HubTest registers `record` under, so progress and stop
    // reach that record, while an empty name runs the snapshot without any job.
    SnapshotOptions options(const QString &job = QStringLiteral("job")) const
    {
        SnapshotOptions o;
        o.cache_dir = cacheDir();
        o.job_name = job;
        return o;
    }

    // Repositories land under cache_dir as owner/name.
    QString root() const { return cacheDir() + "/acme/tts"; }

    // A dataset of n files of 10 bytes each.
    void addDataset(const std::string &name, int n)
    {
        std::vector<HubFile> files;
        // File fi gets seed i + 1, so data/f249.txt holds body(250, 0, 10).
        for (int i = 0; i < n; ++i)
            files.push_back(hubFile("data/f" + std::to_string(i) + ".txt", 10, uint32_t(i + 1)));
        hub.addRepo(hubRepo("dataset", "owner", name, "v1", files));
    }

    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        // Requests are recorded in order, so this is the sequence of pages asked; a tree request
        // without PageNumber shows as "?" so it still counts.
        for (const auto &r : hub.requestsEndingWith("/repo/tree"))
            pages.push_back(r.queryValue("PageNumber").value_or("?"));
        return pages;
    }
};

}  // namespace

TEST_F(SnapshotTest, ModelSnapshotFetchesEveryFileAndRecordsTheRevision)
{
    EXPECT_EQ(snapshot_download("acme/tts", options()), root());
    EXPECT_EQ(readFile(root() + "/onnx/model.onnx"), body(2, 0, 5000));
    EXPECT_EQ(readFile(root() + "/config.json"), body(1, 0, 300));
    // all_size is the sum of the listed file sizes, 5420, the tree entry adding nothing, and
    // down_size counts received bytes, here all of them.
    EXPECT_EQ(record->all_size.load(), 5420);
    EXPECT_EQ(record->down_size.load(), 5420);

    // One recursive listing at the pinned revision opens the snapshot; its Snapshot header and
    // UUID identifier are what the file requests below must repeat or leave out.
    const auto listing = hub.requestsEndingWith("/repo/files");
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].queryValue("Revision"), "v1.0.0");
    EXPECT_EQ(listing[0].queryValue("Recursive"), "true");
    EXPECT_EQ(listing[0].header("Snapshot"), "True");
    const auto id = listing[0].header("snapshot-identifier");
    ASSERT_TRUE(id);
    EXPECT_FALSE(QUuid::fromString(QString::fromStdString(*id)).isNull());
    const auto files = hub.requestsEndingWith("/repo");
    // Three requests for three files: the tree entry is not fetched.
    ASSERT_EQ(files.size(), 3u);
    for (const auto &r : files) {
        EXPECT_EQ(r.header("snapshot-identifier"), id);
        EXPECT_TRUE(r.header("user-agent").value_or("").find("kora-hub/") == 0);
        // Only the listing carries the Snapshot header; file requests carry just the identifier
        // and the user agent prefix.
        EXPECT_FALSE(r.header("Snapshot"));
    }
    // The version file holds the revision and the CreatedAt value the hub reported.
    const QByteArray version = readFile(root() + "/.kora_repo_version");
    EXPECT_TRUE(version.contains("\"Revision\": \"v1.0.0\"") && version.contains("\"CreatedAt\": 1700000000"));

    // Everything is cached now: the next call only lists, with the cached revision.
    hub.clearRequests();
    // Resetting down_size makes its staying at 0 the proof that no byte was fetched, while
    // all_size is still written from the listing.
    record->down_size = 0;
    snapshot_download("acme/tts", options());
    EXPECT_TRUE(hub.requestsEndingWith("/repo").empty());
    // The revision found in the cache goes out as cached_model_revision on the listing.
    EXPECT_EQ(hub.requestsEndingWith("/repo/files")[0].header("cached_model_revision"), "v1.0.0");
    EXPECT_EQ(record->all_size.load(), 5420);
    EXPECT_EQ(record->down_size.load(), 0);
}

TEST_F(SnapshotTest, CiTestDropsTheSnapshotHeadersAndSendsTheCachedRevisionWithFiles)
{
    // With CI_TEST set, the listing and file requests lose the snapshot headers, and a file
    // request carries cached_model_revision instead.
    qputenv("CI_TEST", "1");
    snapshot_download("acme/tts", options());
    // Removing one cached file makes the second call fetch exactly that file, so there is one file
    // request to inspect.
    QFile::remove(root() + "/README.md");
    hub.clearRequests();
    snapshot_download("acme/tts", options());
    // Unset before the assertions, because a failed ASSERT_EQ returns early and would leave
    // CI_TEST set for later tests.
    qunsetenv("CI_TEST");
    const auto listing = hub.requestsEndingWith("/repo/files");
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_FALSE(listing[0].header("Snapshot"));
    EXPECT_FALSE(listing[0].header("snapshot-identifier"));
    const auto files = hub.requestsEndingWith("/repo");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].header("cached_model_revision"), "v1.0.0");
    EXPECT_FALSE(files[0].header("snapshot-identifier"));
}

TEST_F(SnapshotTest, PatternsSelectWhatIsFetchedButNotTheTotal)
{
    // Each case lists the files expected to be requested, in listing order; an empty ignore
    // pattern excludes nothing, and "onnx/" excludes everything under that folder, while all_size
    // still covers every listed file.
    struct Case {
        PatternParam allow, ignore;
        QStringList fetched;
    } cases[] = {
        {QStringList{"onnx/model.onnx"}, {}, {"onnx/model.onnx"}},
        {{}, QStringList{"*.md"}, {"config.json", "onnx/model.onnx"}},
        {{}, QStringList{""}, {"config.json", "onnx/model.onnx", "README.md"}},
        {{}, QStringList{"onnx/"}, {"config.json", "README.md"}},
    };
    for (const auto &c : cases) {
        // A fresh cache each round, so files cached by an earlier case cannot hide a request.
        QDir(cacheDir()).removeRecursively();
        hub.clearRequests();
        SnapshotOptions o = options();
        o.allow_file_pattern = c.allow;
        o.ignore_file_pattern = c.ignore;
        snapshot_download("acme/tts", o);
        QStringList fetched;
        for (const auto &r : hub.requestsEndingWith("/repo"))
            fetched << QString::fromStdString(r.queryValue("FilePath").value_or(""));
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(record->all_size.load(), 5420);
    }
}

TEST_F(SnapshotTest, JobNameDecidesWhetherProgressAndStopApply)
{
    // Stop already asked for: the total is written, nothing is fetched, no failure.
    record->stop = 1;
    EXPECT_EQ(snapshot_download("acme/tts", options()), root());
    EXPECT_EQ(record->all_size.load(), 5420);
    EXPECT_TRUE(hub.requestsEndingWith("/repo").empty());

    // Without a job name the record is neither written nor consulted.
    record->all_size = 1;
    // stop is still 1 here, so fetching all three files shows that a call without a job name does
    // not read the flag; all_size keeps the 1 set just before.
    EXPECT_EQ(snapshot_download("acme/tts", options(QString())), root());
    EXPECT_EQ(hub.requestsEndingWith("/repo").size(), 3u);
    EXPECT_EQ(record->all_size.load(), 1);
    // After the call, the job name reported by snapshot_unit is empty again.
    EXPECT_EQ(snapshot_unit::kora_job_name(), QString());

    // A job name without record fails before any file is fetched.
    QDir(cacheDir()).removeRecursively();
    hub.clearRequests();
    EXPECT_THROW(snapshot_download("acme/tts", options("no-such-job")), JobLookupError);
    EXPECT_TRUE(hub.requestsEndingWith("/repo").empty());
}

TEST_F(SnapshotTest, StopDuringAFileEndsThePassAndKeepsThePartial)
{
    // a.bin and b.bin are 1 MiB each and c.bin is 10 bytes; the stop is set once 200000 bytes of
    // a.bin have reached the client.
    hub.addRepo(hubRepo("model", "acme", "big", "v1",
                        {hubFile("a.bin", 1 << 20, 1), hubFile("b.bin", 1 << 20, 2), hubFile("c.bin", 10, 3)}));
    hub.setFault("a.bin", hookFault(stopAfterReceived(200000)));
    const QString folder = snapshot_download("acme/big", options());
    // One file request in all: after the stop, neither b.bin nor c.bin is asked for, and the call
    // returns the folder instead of throwing.
    EXPECT_EQ(hub.requestsEndingWith("/repo").size(), 1u);
    EXPECT_FALSE(QFile::exists(folder + "/a.bin"));
    // The unfinished a.bin stays in the repository's folder under ._____temp, ready for a later
    // resume.
    const qint64 partial = QFileInfo(cacheDir() + "/._____temp/acme/big/a.bin").size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 1 << 20);
}

TEST_F(SnapshotTest, FailedAndHostileFilesFailTheSnapshotAfterTheRest)
{
    // A negative size and a size given as text are refused as entries, as are the five paths that
    // climb out, start at the root, or use a backslash or a colon.
    HubFile negative = hubFile("negative.bin", 10, 4);
    negative.rawSize = -5;
    HubFile text = hubFile("text-size.bin", 10, 4);
    text.rawSize = "10";
    hub.addRepo(hubRepo("model", "acme", "bad", "v1",
                        {hubFile("../escape.bin", 10, 1), hubFile("/etc/abs.bin", 10, 1), hubFile("a\\b.bin", 10, 1),
                         hubFile("sub/../../x.bin", 10, 1), hubFile("c:d.bin", 10, 1), negative, text,
                         hubFile("missing.bin", 10, 5), hubFile("good.bin", 10, 6)}));
    // Six 404 answers use up the six attempts a file gets, so missing.bin fails only after its
    // retries.
    hub.setFault("missing.bin", statusFault({404, 404, 404, 404, 404, 404}));
    try {
        snapshot_download("acme/bad", options());
        FAIL() << "a snapshot with failed files is no success";
    } catch (const SnapshotIncompleteError &e) {
        const QString text = e.message();
        for (const char *name : {"../escape.bin", "/etc/abs.bin", "a\\b.bin", "sub/../../x.bin", "c:d.bin",
                                 "negative.bin", "text-size.bin", "missing.bin"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
        EXPECT_FALSE(text.contains("good.bin"));
    }
    EXPECT_EQ(readFile(cacheDir() + "/acme/bad/good.bin"), body(6, 0, 10));
    // No version file: an incomplete snapshot is not recorded as cached.
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/bad/.kora_repo_version"));
    // Only the two sound entries were ever requested; nothing landed outside the cache.
    std::set<std::string> asked;
    for (const auto &r : hub.requestsEndingWith("/repo"))
        asked.insert(r.queryValue("FilePath").value_or(""));
    EXPECT_EQ(asked, (std::set<std::string>{"missing.bin", "good.bin"}));
    QStringList outside;
    // Walks every file in the whole temporary directory, hidden ones too, so a write through any
    // hostile path would show up outside the two allowed folders.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(cacheDir() + "/acme/bad/") && !path.startsWith(cacheDir() + "/._____temp/acme/bad/"))
            outside << path;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(", ").toStdString();
}

TEST_F(SnapshotTest, DatasetIsWalkedPageByPage)
{
    // PageSize is 100, so 250 files take pages 1 to 3 and 100 files take pages 1 and 2; all_size
    // ends as the last page's total, e.g. page 3's 50 files × 10 bytes = 500, and 0 when the last
    // page is empty.
    struct Case {
        std::string name;
        int files;
        std::vector<std::string> pages;
        qint64 lastTotal;
    } cases[] = {{"d250", 250, {"1", "2", "3"}, 500}, {"d100", 100, {"1", "2"}, 0}, {"d0", 0, {"1"}, 0}};
    for (const auto &c : cases) {
        addDataset(c.name, c.files);
        hub.clearRequests();
        SnapshotOptions o = options();
        const QString folder = dataset_snapshot_download(QString::fromStdString("owner/" + c.name), o);
        EXPECT_EQ(pagesAsked(), c.pages) << c.name;
        EXPECT_EQ(record->all_size.load(), c.lastTotal) << c.name;
        EXPECT_EQ(hub.requestsEndingWith("/repo").size(), size_t(c.files));
        const auto tree = hub.requestsEndingWith("/repo/tree");
        EXPECT_EQ(tree[0].queryValue("Revision"), "master");
        EXPECT_EQ(tree[0].queryValue("PageSize"), "100");
        EXPECT_EQ(tree[0].queryValue("Root"), "/");
        // A dataset's version file holds only the quoted revision.
        EXPECT_EQ(readFile(folder + "/.kora_repo_version"), "\"master\"");
    }
    EXPECT_EQ(readFile(cacheDir() + "/owner/d250/data/f249.txt"), body(250, 0, 10));
}

TEST_F(SnapshotTest, RefusedPageOrStopEndsTheDatasetWalk)
{
    addDataset("d250", 250);
    // Page 2 is refused: page 1's files, f0 to f99, are kept, but the walk throws and writes no
    // version file.
    hub.refusePage(2);
    EXPECT_THROW(dataset_snapshot_download("owner/d250", options()), HubRequestError);
    EXPECT_TRUE(QFile::exists(cacheDir() + "/owner/d250/data/f99.txt"));
    EXPECT_FALSE(QFile::exists(cacheDir() + "/owner/d250/.kora_repo_version"));

    hub.clearFaults();
    QDir(cacheDir()).removeRecursively();
    hub.clearRequests();
    // The hook sets stop while f50 is served; no further page is asked, and at most one request
    // beyond f0 to f50 (51 files) may still go out.
    hub.setFault("data/f50.txt", hookFault([this](int64_t) { record->stop = 1; }));
    dataset_snapshot_download("owner/d250", options());
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"});
    EXPECT_LE(hub.requestsEndingWith("/repo").size(), 52u);
}

TEST_F(SnapshotTest, DatasetFileIsFoundAcrossPages)
{
    addDataset("d250", 250);
    // f230 sits on page 3 (files 200 to 249), so all three pages are listed; its seed is 231.
    const QString path = dataset_file_download("owner/d250", "data/f230.txt", [&] {
        RepoFileOptions o;
        o.cache_dir = cacheDir();
        return o;
    }(), "job");
    EXPECT_EQ(path, cacheDir() + "/owner/d250/data/f230.txt");
    EXPECT_EQ(readFile(path), body(231, 0, 10));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
    // For a single file, all_size becomes that file's 10 bytes.
    EXPECT_EQ(record->all_size.load(), 10);
    EXPECT_EQ(hub.requestsEndingWith("/repo")[0].queryValue("FilePath"), "data/f230.txt");

    // Cached: only the listing, and the record stays as it was.
    record->all_size = 77;
    hub.clearRequests();
    RepoFileOptions o;
    o.cache_dir = cacheDir();
    EXPECT_EQ(dataset_file_download("owner/d250", "data/f3.txt", o, "job"), cacheDir() + "/owner/d250/data/f3.txt");
    EXPECT_EQ(dataset_file_download("owner/d250", "data/f3.txt", o, "job"), cacheDir() + "/owner/d250/data/f3.txt");
    // Each of the two calls lists page 1, where f3 sits, but only the first fetches it.
    EXPECT_EQ(pagesAsked().size(), 2u);
    EXPECT_EQ(hub.requestsEndingWith("/repo").size(), 1u);

    // Path lookup is exact: a different case or a folder name is not found, while a leading slash
    // is refused as a parameter.
    EXPECT_THROW(dataset_file_download("owner/d250", "DATA/f3.txt", o, "job"), NotExistError);
    EXPECT_THROW(dataset_file_download("owner/d250", "/data/f3.txt", o, "job"), InvalidParameter);
    EXPECT_THROW(dataset_file_download("owner/d250", "data", o, "job"), NotExistError);
    // The repository type is checked as given; "Model" with a capital is refused.
    EXPECT_THROW(_repo_file_download("owner/d250", "data/f3.txt", "Model", o), InvalidParameter);
    EXPECT_EQ(model_file_download("acme/tts", "README.md", o), cacheDir() + "/acme/tts/README.md");
}

TEST_F(SnapshotTest, LocalFilesOnlyNeedsACache)
{
    SnapshotOptions o = options();
    o.local_files_only = true;
    // With nothing cached yet, local_files_only fails rather than asking the hub.
    EXPECT_THROW(snapshot_download("acme/tts", o), ValueError);
    snapshot_download("acme/tts", options());
    hub.clearRequests();
    // Once the snapshot is cached, the same options return the folder without any request, and an
    // uncached single name fails the same way.
    EXPECT_EQ(snapshot_download("acme/tts", o), root());
    RepoFileOptions f;
    f.cache_dir = cacheDir();
    f.local_files_only = true;
    EXPECT_EQ(model_file_download("acme/tts", "config.json", f), root() + "/config.json");
    EXPECT_THROW(model_file_download("acme/tts", "nope.json", f), ValueError);
    EXPECT_TRUE(hub.requests().empty());
}

TEST_F(SnapshotTest, UnknownRevisionFails)
{
    SnapshotOptions o = options();
    o.revision = "v9";
    // The hub refuses the listing for an unknown revision, which surfaces as HubRequestError.
    EXPECT_THROW(snapshot_download("acme/tts", o), HubRequestError);
}

TEST_F(SnapshotTest, LoginCookiesGoOnlyToTheirHost)
{
    // The hub accepts token-123 and then expects the cookie hub_session=s3cr3t; login returns a
    // derived token and the cookies.
    hub.setLogin("token-123", "hub_session", "s3cr3t", true);
    HubApi api;
    EXPECT_THROW(api.login("wrong"), HubRequestError);
    const auto [token, cookies] = api.login("token-123");
    EXPECT_EQ(token, "repo-token-123");
    ASSERT_FALSE(cookies.isEmpty());

    // Without the cookie the hub refuses; with it the files come.
    EXPECT_THROW(snapshot_download("acme/tts", options()), HubRequestError);

    // One file is redirected to a second server under another host name.
    FakeHub other;
    other.addRepo(hubRepo("model", "acme", "tts", "v1.0.0", {hubFile("config.json", 300, 1)}));
    other.start();
    fakeserver::FileFault redirect;
    redirect.redirectTo = "http://localhost:" + std::to_string(other.port());
    hub.setFault("config.json", redirect);
    SnapshotOptions o = options();
    o.cookies = cookies;
    hub.clearRequests();
    snapshot_download("acme/tts", o);
    EXPECT_EQ(readFile(root() + "/config.json"), body(1, 0, 300));
    // Every request to the main hub carries exactly this cookie, including the one that was
    // redirected; the redirect target gets none.
    for (const auto &r : hub.requests())
        EXPECT_EQ(r.header("Cookie").value_or(""), "hub_session=s3cr3t") << r.target;
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_FALSE(other.requests()[0].header("Cookie"));
}

TEST(HubCertificates, TheHubsCertificateIsChecked)
{
    QTemporaryDir dir;
    const auto pki = fakeserver::makeTestPki(dir.filePath("pki").toStdString());
    // The hub serves with a certificate from a test PKI made in the temporary folder; this test
    // sets up its own hub and endpoint instead of using the fixture.
    FakeHub hub({true, pki});
    hub.addRepo(hubRepo("model", "acme", "tts", "v1.0.0", {hubFile("config.json", 300, 1)}));
    hub.start();
    qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub.baseUrl()));
    SnapshotOptions o;
    o.cache_dir = dir.filePath("cache");

    // Without a CA bundle the hub's certificate is not trusted and the listing fails; with the
    // test CA the snapshot succeeds.
    qunsetenv("KORA_CA_BUNDLE");
    EXPECT_THROW(snapshot_download("acme/tts", o), HubRequestError);
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(pki.caFile));
    snapshot_download("acme/tts", o);
    EXPECT_TRUE(QFile::exists(dir.filePath("cache/acme/tts/config.json")));
    // Both variables are cleared here because no fixture TearDown runs for this test.
    qunsetenv("KORA_CA_BUNDLE");
    qunsetenv("KORA_HUB_ENDPOINT");
}
