// File transfers against the fake hub: single stream and parallel parts,
// resume, retries, stop, digest check and the partial-file rules.
#include "HubTestSupport.h"

#include "hub/FileFetch.h"
#include "hub/HubApi.h"
#include "hub/HubErrors.h"
#include "hub/ParallelDownload.h"
#include "hub/PlainDownload.h"
#include "hub/RepoPaths.h"

#include <QDir>
#include <QFileInfo>

#include <set>

using namespace hub;
using fakeserver::FakeHub;
using fakeserver::FileFault;
using fakeserver::HubFile;
using fakeserver::HubRepo;

namespace {

constexpr int64_t kSmall = 10000;
constexpr int64_t kLarge = 1 << 20;

class TransferTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        hub.addRepo(hubRepo("model", "acme", "tts", "v1.0.0",
                            {hubFile("small.bin", kSmall, 7), hubFile("large/weights.bin", kLarge, 11),
                             hubFile("empty.txt", 0, 3), hubFile("nodigest.bin", 3000, 5, HubFile::Digest::Absent),
                             hubFile("wrongdigest.bin", 3000, 5, HubFile::Digest::Wrong)}));
        auto [temp, cache] = create_temporary_directory_and_cache("acme/tts", {}, cacheDir(), "model");
        tempDir = temp;
        fileCache.emplace(std::move(cache));
    }

    Entry entryOf(const std::string &path)
    {
        for (const Entry &e : HubApi().get_model_files("acme/tts", "v1.0.0", true, {}))
            if (e["Path"] == path)
                return e;
        ADD_FAILURE() << "no listing entry " << path;
        return {};
    }

    // download_file of one listed file for the job "job".
    QString fetch(const std::string &path, const Entry &overrideEntry = {})
    {
        const Entry e = overrideEntry.is_null() ? entryOf(path) : overrideEntry;
        const QString url = get_file_download_url("acme/tts", QString::fromStdString(path), "v1.0.0");
        hub.clearRequests();
        return download_file(url, e, tempDir, *fileCache, {}, {}, QStringLiteral("job"));
    }

    QString tempPath(const QString &path) const { return tempDir + u'/' + path; }

    void useParallelRoad(int parallels, qint64 partSize)
    {
        downloadSettings().parallelThresholdMb = 0;
        downloadSettings().parallels = parallels;
        downloadSettings().partSize = partSize;
    }

    QString tempDir;
    std::optional<ModelFileSystemCache> fileCache;
};

}  // namespace

TEST_F(TransferTest, WholeFileIsStoredInTheCacheWithProgress)
{
    const QString stored = fetch("small.bin");
    EXPECT_EQ(stored, cacheDir() + "/acme/tts/small.bin");
    EXPECT_EQ(readFile(stored), body(7, 0, kSmall));
    EXPECT_FALSE(QFile::exists(tempPath("small.bin")));
    EXPECT_EQ(record->down_size.load(), kSmall);
    ASSERT_EQ(hub.fileRequests("small.bin").size(), 1u);
    EXPECT_EQ(hub.fileRequests("small.bin")[0].header("Range"), "bytes=0-9999");
}

TEST_F(TransferTest, InterruptedTransferResumesAtTheRightByte)
{
    hub.setFault("small.bin", dropFault(3000, 1));
    const QString stored = fetch("small.bin");
    EXPECT_EQ(readFile(stored), body(7, 0, kSmall));
    const auto requests = hub.fileRequests("small.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Range"), "bytes=0-9999");
    EXPECT_EQ(requests[1].header("Range"), "bytes=3000-9999");
    EXPECT_EQ(recordedWaits(), std::vector<int>{0});
    // Both attempts of one call carry the same request id, 32 hex digits.
    const auto id = requests[0].header("X-Request-ID");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(requests[1].header("X-Request-ID"), id);
    QFile::remove(stored);
    fetch("small.bin");
    EXPECT_NE(hub.fileRequests("small.bin")[0].header("X-Request-ID"), id);
}

TEST_F(TransferTest, APartialOfAnotherRevisionOrSizeIsNotContinued)
{
    // First call: stopped mid-way leaves a partial of revision v1.0.0.
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    const qint64 partial = QFileInfo(tempPath("large/weights.bin")).size();
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, kLarge);
    record->stop = 0;
    hub.clearFaults();

    // The same file at another revision does not continue that partial.
    Entry other = entryOf("large/weights.bin");
    other["Revision"] = "v2.0.0";
    hub.addRepo(hubRepo("model", "acme", "tts", "v2.0.0", {hubFile("large/weights.bin", kLarge, 11)}));
    const QString url = get_file_download_url("acme/tts", "large/weights.bin", "v2.0.0");
    hub.clearRequests();
    const QString stored = download_file(url, other, tempDir, *fileCache, {}, {}, "job");
    ASSERT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    EXPECT_EQ(hub.fileRequests("large/weights.bin")[0].header("Range"), "bytes=0-1048575");
    EXPECT_EQ(readFile(stored), body(11, 0, kLarge));

    // Nor is a partial continued when the listing gives the file another size.
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    EXPECT_TRUE(download_file(url, other, tempDir, *fileCache, {}, {}, "job").isEmpty());
    ASSERT_GT(QFileInfo(tempPath("large/weights.bin")).size(), 0);
    record->stop = 0;
    hub.clearFaults();
    const int64_t shorter = kLarge - 1000;
    hub.addRepo(hubRepo("model", "acme", "tts", "v2.0.0", {hubFile("large/weights.bin", shorter, 11)}));
    Entry resized = other;
    resized["Size"] = shorter;
    resized["Sha256"] = FakeHub::sha256(11, shorter);
    hub.clearRequests();
    const QString again = download_file(url, resized, tempDir, *fileCache, {}, {}, "job");
    ASSERT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    EXPECT_EQ(hub.fileRequests("large/weights.bin")[0].header("Range"), "bytes=0-" + std::to_string(shorter - 1));
    EXPECT_EQ(readFile(again), body(11, 0, shorter));
}

TEST_F(TransferTest, EmptyAndAlreadyCompleteFilesNeedNoRequest)
{
    const QString stored = fetch("empty.txt");
    EXPECT_TRUE(QFileInfo(stored).isFile());
    EXPECT_EQ(QFileInfo(stored).size(), 0);
    EXPECT_TRUE(hub.fileRequests("empty.txt").empty());

    // A complete file in the temporary folder from an earlier stopped call.
    fetch("nodigest.bin");
    hub.setFault("nodigest.bin", statusFault({500}));
    QFile::rename(cacheDir() + "/acme/tts/nodigest.bin", tempPath("nodigest.bin"));
    // Record the partial as this revision's so it is continued.
    writeFile(tempPath("nodigest.bin") + ".partial-of", "{\"Revision\": \"v1.0.0\", \"Size\": 3000}");
    const QString again = fetch("nodigest.bin");
    EXPECT_TRUE(hub.fileRequests("nodigest.bin").empty());
    EXPECT_EQ(readFile(again), body(5, 0, 3000));
    EXPECT_EQ(record->down_size.load(), 3000);  // only the first fetch counted
}

TEST_F(TransferTest, NotFoundSixTimesEndsInTheRetryFailure)
{
    hub.setFault("small.bin", statusFault({404, 404, 404, 404, 404, 404, 404}));
    try {
        fetch("small.bin");
        FAIL() << "six failures must end the download";
    } catch (const RetryError &e) {
        EXPECT_TRUE(e.url().contains("FilePath=small.bin"));
        EXPECT_TRUE(e.lastFailure().contains("404"));
    }
    EXPECT_EQ(hub.fileRequests("small.bin").size(), 6u);
    EXPECT_EQ(recordedWaits(), (std::vector<int>{0, 2, 4, 8, 16}));
    EXPECT_EQ(QFileInfo(tempPath("small.bin")).size(), 0);  // error bodies are never written
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/small.bin"));
}

TEST_F(TransferTest, IgnoredRangeRestartsTheSingleStreamFromZero)
{
    FileFault fault = dropFault(2500, 1);
    fault.ignoreRange = true;
    hub.setFault("small.bin", fault);
    const QString stored = fetch("small.bin");
    EXPECT_EQ(readFile(stored), body(7, 0, kSmall));  // not 2500 bytes twice
    EXPECT_EQ(hub.fileRequests("small.bin").size(), 2u);
}

TEST_F(TransferTest, ShortOrMissingLengthBodiesAreNotAFinishedFile)
{
    FileFault shorter, chunked;
    shorter.bodyLength = 6000;  // the server's file is shorter than listed
    chunked.noContentLength = true;  // no length announced, but complete: fine
    struct Case {
        FileFault fault;
        bool completes;
    } cases[] = {{shorter, false}, {chunked, true}, {dropFault(100, 6), false}};
    for (auto &c : cases) {
        hub.setFault("small.bin", c.fault);
        QFile::remove(tempPath("small.bin"));
        QFile::remove(cacheDir() + "/acme/tts/small.bin");
        waits.clear();
        if (c.completes) {
            EXPECT_EQ(readFile(fetch("small.bin")), body(7, 0, kSmall));
        } else {
            EXPECT_THROW(fetch("small.bin"), RetryError);
            EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/small.bin"));
        }
    }
}

TEST_F(TransferTest, StopAtTheStartWritesNothing)
{
    record->stop = 1;
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    EXPECT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    EXPECT_GT(record->down_size.load(), 0);             // the chunk that was read counts
    EXPECT_EQ(QFileInfo(tempPath("large/weights.bin")).size(), 0);  // but is not written
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/large/weights.bin"));
}

TEST_F(TransferTest, StopMidwayKeepsThePartialForALaterResume)
{
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(300000)));
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    const qint64 partial = QFileInfo(tempPath("large/weights.bin")).size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, kLarge);
    // The chunk that met the stop counts as received but is not written.
    EXPECT_GT(record->down_size.load(), partial);
    EXPECT_LE(record->down_size.load() - partial, API_FILE_DOWNLOAD_CHUNK_SIZE);
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/large/weights.bin"));

    hub.clearFaults();
    record->stop = 0;
    const QString stored = fetch("large/weights.bin");
    ASSERT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    EXPECT_EQ(hub.fileRequests("large/weights.bin")[0].header("Range"),
              "bytes=" + std::to_string(partial) + "-" + std::to_string(kLarge - 1));
    EXPECT_EQ(readFile(stored), body(11, 0, kLarge));
}

TEST_F(TransferTest, DigestMismatchDeletesAndAbsenceStores)
{
    EXPECT_THROW(fetch("wrongdigest.bin"), FileIntegrityError);
    EXPECT_FALSE(QFile::exists(tempPath("wrongdigest.bin")));
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/wrongdigest.bin"));

    EXPECT_EQ(readFile(fetch("nodigest.bin")), body(5, 0, 3000));

    Entry emptyDigest = entryOf("small.bin");
    emptyDigest["Sha256"] = "";
    EXPECT_THROW(fetch("small.bin", emptyDigest), FileIntegrityError);
}

TEST_F(TransferTest, ParallelPartsRunFourAtATimeOrAsTheSettingSays)
{
    for (int parallels : {4, 8, 2}) {
        useParallelRoad(parallels, 128 * 1024);  // 8 parts of the 1 MiB file
        hub.setFault("large/weights.bin", stallFault(0, std::chrono::milliseconds(300)));
        QFile::remove(cacheDir() + "/acme/tts/large/weights.bin");
        record->down_size = 0;
        const QString stored = fetch("large/weights.bin");
        EXPECT_EQ(readFile(stored), body(11, 0, kLarge));
        EXPECT_EQ(record->down_size.load(), kLarge);  // no addition lost
        EXPECT_EQ(hub.peakConcurrentDownloads(), std::min(parallels, 4)) << parallels;
        std::set<std::string> ranges;
        for (const auto &r : hub.fileRequests("large/weights.bin"))
            ranges.insert(r.header("Range").value_or(""));
        EXPECT_EQ(ranges.size(), 8u);
        EXPECT_TRUE(ranges.count("bytes=917504-1048575"));
        EXPECT_TRUE(QDir(tempDir + "/large").entryList(QDir::Files).filter("weights.bin_").isEmpty());
    }
}

TEST_F(TransferTest, PartsResumeFromTheirFilesAndCompletePartsAreNotFetched)
{
    useParallelRoad(4, 512 * 1024);  // parts 0-524287 and 524288-1048575
    // An earlier call left both part files for this revision.
    fetch("large/weights.bin");
    QFile::remove(cacheDir() + "/acme/tts/large/weights.bin");
    const QString target = tempPath("large/weights.bin");
    writeFile(target + ".partial-of", "{\"Revision\": \"v1.0.0\", \"Size\": 1048576}");
    writeFile(partFileName(target, 0, 524287), body(11, 0, 524288));
    writeFile(partFileName(target, 524288, 1048575), body(11, 524288, 1000));
    const QString stored = fetch("large/weights.bin");
    EXPECT_EQ(readFile(stored), body(11, 0, kLarge));
    const auto requests = hub.fileRequests("large/weights.bin");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Range"), "bytes=525288-1048575");
}

TEST_F(TransferTest, PartsRefuseAWholeBodyAndAStopKeepsThePartFiles)
{
    useParallelRoad(4, 256 * 1024);
    FileFault wholeBody;
    wholeBody.ignoreRange = true;
    hub.setFault("large/weights.bin", wholeBody);
    EXPECT_THROW(fetch("large/weights.bin"), RetryError);
    // The first part fails its sixth attempt; no part file holds a whole body.
    for (const QString &name : QDir(tempDir + "/large").entryList({"weights.bin_*"}, QDir::Files))
        EXPECT_EQ(QFileInfo(tempDir + "/large/" + name).size(), 0) << name.toStdString();

    waits.clear();
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    const qint64 before = record->down_size.load();
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    EXPECT_FALSE(QFile::exists(tempPath("large/weights.bin")));  // nothing joined
    const QStringList partFiles = QDir(tempDir + "/large").entryList({"weights.bin_*"}, QDir::Files);
    EXPECT_FALSE(partFiles.isEmpty());
    // Parts write a chunk before they look at the stop: every byte counted is in a part file.
    qint64 inParts = 0;
    for (const QString &name : partFiles)
        inParts += QFileInfo(tempDir + "/large/" + name).size();
    EXPECT_EQ(record->down_size.load() - before, inParts);

    hub.clearFaults();
    record->stop = 0;
    EXPECT_EQ(readFile(fetch("large/weights.bin")), body(11, 0, kLarge));
}

TEST_F(TransferTest, PlainDownloadChecksTheAnnouncedLength)
{
    const QString url = get_file_download_url("acme/tts", "small.bin", "v1.0.0");
    const QString folder = dir.path() + "/plain";
    QDir().mkpath(folder);
    const QString target = folder + "/out.bin";
    auto leftovers = [&] { return QDir(folder).entryList({"tmp-download-*"}, QDir::Files); };

    writeFile(target, "old content");
    http_get_file(url, folder, "out.bin", {});
    EXPECT_EQ(readFile(target), body(7, 0, kSmall));
    EXPECT_TRUE(leftovers().isEmpty());

    // An interrupted answer is resumed; the resumed answer's length covers the rest.
    hub.setFault("small.bin", dropFault(3000, 1));
    hub.clearRequests();
    http_get_file(url, folder, "out.bin", {});
    EXPECT_EQ(readFile(target), body(7, 0, kSmall));
    ASSERT_EQ(hub.fileRequests("small.bin").size(), 2u);
    EXPECT_EQ(hub.fileRequests("small.bin")[0].header("Range"), "bytes=0-");
    EXPECT_EQ(hub.fileRequests("small.bin")[1].header("Range"), "bytes=3000-");

    FileFault chunked;
    chunked.noContentLength = true;
    hub.setFault("small.bin", chunked);
    QFile::remove(target);
    EXPECT_THROW(http_get_file(url, folder, "out.bin", {}), FileDownloadError);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(leftovers().isEmpty());

    hub.setFault("small.bin", statusFault({404, 404, 404, 404, 404, 404}));
    waits.clear();
    EXPECT_THROW(http_get_file(url, folder, "out.bin", {}), RetryError);
    EXPECT_EQ(recordedWaits(), (std::vector<int>{0, 2, 4, 8, 16}));
    ASSERT_EQ(leftovers().size(), 1);  // the empty temporary file stays
    EXPECT_EQ(QFileInfo(folder + "/" + leftovers()[0]).size(), 0);
}
