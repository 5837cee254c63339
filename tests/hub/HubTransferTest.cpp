// File transfers against the fake hub: single stream and parallel parts,
// resume, retries, stop, digest check and the partial-file rules.
#include "HubTestSupport.h"

#include "hub/FileFetch.h"
#include "hub/HubApi.h"
#include "hub/HubErrors.h"
#include "hub/FileJoin.h"
#include "hub/ParallelDownload.h"
#include "hub/PartDigest.h"
#include "hub/PlainDownload.h"
#include "hub/RepoPaths.h"
#include "kit/core/Sha256.h"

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
// kBig = 3 × 1048576 + 12345 = 3158073 bytes.
constexpr int64_t kBig = 3 * kLarge + 12345;  // whole chunks and a rest

// Fixture with acme/tts at v1.0.0 holding one file per case: small, large, empty, digest absent,
// wrong or in upper case, and three MiB plus a rest; setup also makes the temporary folder and
// file cache that download_file writes through.
class TransferTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        hub.addRepo(hubRepo("model", "acme", "tts", "v1.0.0",
                            {hubFile("small.bin", kSmall, 7), hubFile("large/weights.bin", kLarge, 11),
                             hubFile("empty.txt", 0, 3), hubFile("nodigest.bin", 3000, 5, HubFile::Digest::Absent),
                             hubFile("wrongdigest.bin", 3000, 5, HubFile::Digest::Wrong),
                             hubFile("upperdigest.bin", 3000, 6, HubFile::Digest::UpperCase),
                             hubFile("big.bin", kBig, 13)}));
        auto [temp, cache] = create_temporary_directory_and_cache("acme/tts", {}, cacheDir(), "model");
        tempDir = temp;
        // The cache exists only after create_temporary_directory_and_cache, hence the optional
        // filled here.
        fileCache.emplace(std::move(cache));
    }

    Entry entryOf(const std::string &path)
    {
        // Lists recursively at v1.0.0 on each call, so an entry reflects the hub's current files.
        for (const Entry &e : HubApi().get_model_files("acme/tts", "v1.0.0", true, {}))
            if (e["Path"] == path)
                return e;
        ADD_FAILURE() << "no listing entry " << path;
        // A missing path records a failure and returns a null Entry, which fetch would then treat
        // as no override.
        return {};
    }

    // download_file of one listed file for the job "job".
    QString fetch(const std::string &path, const Entry &overrideEntry = {})
    {
        // A null override means the listed entry; tests pass an altered entry to change size,
        // digest or revision.
        const Entry e = overrideEntry.is_null() ? entryOf(path) : overrideEntry;
        const QString url = get_file_download_url("acme/tts", QString::fromStdString(path), "v1.0.0");
        // Requests are cleared after the listing, so fileRequests sees only this transfer.
        hub.clearRequests();
        return download_file(url, e, tempDir, *fileCache, {}, {}, QStringLiteral("job"));
    }

    QString tempPath(const QString &path) const { return tempDir + u'/' + path; }

    void useParallelRoad(int parallels, qint64 partSize)
    {
        // A threshold of 0 sends every file down the parallel road; TearDown restores the saved
        // settings.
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
    // The Range end is inclusive: 10000 bytes are bytes=0-9999.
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
    // The retry after a dropped connection waits 0 s.
    EXPECT_EQ(recordedWaits(), std::vector<int>{0});
    // Both attempts of one call carry the same request id, 32 hex digits.
    const auto id = requests[0].header("X-Request-ID");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(requests[1].header("X-Request-ID"), id);
    QFile::remove(stored);
    fetch("small.bin");
    // A new call draws a new request id.
    EXPECT_NE(hub.fileRequests("small.bin")[0].header("X-Request-ID"), id);
}

TEST_F(TransferTest, APartialOfAnotherRevisionOrSizeIsNotContinued)
{
    // First call: stopped mid-way leaves a partial of revision v1.0.0.
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    // fetch returns an empty path when the stop ends the transfer.
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    const qint64 partial = QFileInfo(tempPath("large/weights.bin")).size();
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, kLarge);
    // Stop and faults must be cleared before the next call, or it would stop again at once.
    record->stop = 0;
    hub.clearFaults();

    // The same file at another revision does not continue that partial.
    Entry other = entryOf("large/weights.bin");
    // Same path and size at v2.0.0: only the revision differs from the partial's note.
    other["Revision"] = "v2.0.0";
    hub.addRepo(hubRepo("model", "acme", "tts", "v2.0.0", {hubFile("large/weights.bin", kLarge, 11)}));
    const QString url = get_file_download_url("acme/tts", "large/weights.bin", "v2.0.0");
    hub.clearRequests();
    const QString stored = download_file(url, other, tempDir, *fileCache, {}, {}, "job");
    ASSERT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    // Starting at byte 0 shows the v1.0.0 partial was not continued.
    EXPECT_EQ(hub.fileRequests("large/weights.bin")[0].header("Range"), "bytes=0-1048575");
    EXPECT_EQ(readFile(stored), body(11, 0, kLarge));

    // Nor is a partial continued when the listing gives the file another size.
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    EXPECT_TRUE(download_file(url, other, tempDir, *fileCache, {}, {}, "job").isEmpty());
    ASSERT_GT(QFileInfo(tempPath("large/weights.bin")).size(), 0);
    record->stop = 0;
    hub.clearFaults();
    // shorter = 1048576 − 1000 = 1047576, so the fresh request is bytes=0-1047575.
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
    // An empty file is created without a request.
    EXPECT_TRUE(hub.fileRequests("empty.txt").empty());

    // A complete file in the temporary folder from an earlier stopped call.
    fetch("nodigest.bin");
    hub.setFault("nodigest.bin", statusFault({500}));
    // Moving the stored file back makes a complete partial; the 500 fault would fail any request,
    // so success proves none was made.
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
    // Seven 404s are queued but only six requests arrive: six attempts, then RetryError.
    hub.setFault("small.bin", statusFault({404, 404, 404, 404, 404, 404, 404}));
    try {
        fetch("small.bin");
        FAIL() << "six failures must end the download";
    } catch (const RetryError &e) {
        EXPECT_TRUE(e.url().contains("FilePath=small.bin"));
        EXPECT_TRUE(e.lastFailure().contains("404"));
    }
    EXPECT_EQ(hub.fileRequests("small.bin").size(), 6u);
    // Five waits between six attempts, doubling after a first 0 s.
    EXPECT_EQ(recordedWaits(), (std::vector<int>{0, 2, 4, 8, 16}));
    EXPECT_EQ(QFileInfo(tempPath("small.bin")).size(), 0);  // error bodies are never written
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/small.bin"));
}

TEST_F(TransferTest, IgnoredRangeRestartsTheSingleStreamFromZero)
{
    FileFault fault = dropFault(2500, 1);
    // The server answers the resume with the whole body from byte 0.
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
    // A body shorter than listed, or six drops after 100 bytes, end in RetryError without a cached
    // file; a complete body without Content-Length succeeds.
    struct Case {
        FileFault fault;
        bool completes;
    } cases[] = {{shorter, false}, {chunked, true}, {dropFault(100, 6), false}};
    for (auto &c : cases) {
        hub.setFault("small.bin", c.fault);
        QFile::remove(tempPath("small.bin"));
        QFile::remove(cacheDir() + "/acme/tts/small.bin");
        // Each case starts with no recorded waits.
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
    // The stop is seen before the first byte or with it; none is written.
    EXPECT_LE(hub.fileRequests("large/weights.bin").size(), 1u);
    EXPECT_EQ(QFileInfo(tempPath("large/weights.bin")).size(), 0);
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/large/weights.bin"));
}

TEST_F(TransferTest, StopMidwayKeepsThePartialForALaterResume)
{
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(300000)));
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    const qint64 partial = QFileInfo(tempPath("large/weights.bin")).size();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, kLarge);
    // At most the chunk that met the stop counts as received without being written.
    EXPECT_GE(record->down_size.load(), partial);
    EXPECT_LE(record->down_size.load() - partial, API_FILE_DOWNLOAD_CHUNK_SIZE);
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/large/weights.bin"));

    hub.clearFaults();
    record->stop = 0;
    const QString stored = fetch("large/weights.bin");
    ASSERT_EQ(hub.fileRequests("large/weights.bin").size(), 1u);
    // The resume asks for exactly partial through the last byte, 1048575.
    EXPECT_EQ(hub.fileRequests("large/weights.bin")[0].header("Range"),
              "bytes=" + std::to_string(partial) + "-" + std::to_string(kLarge - 1));
    EXPECT_EQ(readFile(stored), body(11, 0, kLarge));
}

TEST_F(TransferTest, StopEndsATransferWhileTheServerIsQuiet)
{
    // The server pauses 4 s after 300000 bytes; the stopper sets stop once those are counted, or
    // after 10 s at most.
    constexpr int64_t beforePause = 300000;
    fakeserver::FileFault quiet;
    quiet.stallAfter = beforePause;
    quiet.stall = std::chrono::milliseconds(4000);
    hub.setFault("large/weights.bin", quiet);
    std::thread stopper([&] {
        // Once all that came before the pause has arrived, only the pause is left.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (record->down_size.load() < beforePause && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        record->stop = 1;
    });
    // An empty result means the stop took effect during the pause, not after the body finished.
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty()) << "the transfer ran on to its end";
    stopper.join();
    const qint64 partial = QFileInfo(tempPath("large/weights.bin")).size();
    EXPECT_GE(partial, beforePause);
    EXPECT_LT(partial, kLarge);
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/large/weights.bin"));
}

TEST_F(TransferTest, DigestMismatchDeletesAndAbsenceStores)
{
    EXPECT_THROW(fetch("wrongdigest.bin"), FileIntegrityError);
    EXPECT_FALSE(QFile::exists(tempPath("wrongdigest.bin")));
    EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/wrongdigest.bin"));

    EXPECT_EQ(readFile(fetch("nodigest.bin")), body(5, 0, 3000));

    Entry emptyDigest = entryOf("small.bin");
    emptyDigest["Sha256"] = "";
    // An empty digest in the entry counts as a mismatch, not as absent.
    EXPECT_THROW(fetch("small.bin", emptyDigest), FileIntegrityError);

    // Hex digits in upper case, as the hub lists them and as a record holds them.
    EXPECT_EQ(readFile(fetch("upperdigest.bin")), body(6, 0, 3000));
    Entry upper = entryOf("small.bin");
    // The listed digest turned to upper case must still match.
    upper["Sha256"] = QString::fromStdString(upper["Sha256"].get<std::string>()).toUpper().toStdString();
    EXPECT_NO_THROW(fetch("small.bin", upper));
}

TEST_F(TransferTest, ParallelPartsRunFourAtATimeOrAsTheSettingSays)
{
    for (int parallels : {4, 8, 2}) {
        // 1048576 / 131072 = 8 parts; the last is bytes=917504-1048575.
        useParallelRoad(parallels, 128 * 1024);  // 8 parts of the 1 MiB file
        // A 300 ms stall at the start of each answer keeps the parts open together, so the peak
        // shows the limit: 4 stays 4, 8 is capped at 4, 2 stays 2.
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
        // No weights.bin_ part file survives the join.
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
    // Part 0 is complete with 524288 bytes and part 1 has 1000, so only part 1 is fetched, from
    // 524288 + 1000 = 525288.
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
    // Each part asks for a range and gets the whole body; the parts refuse it and retry until they
    // give up.
    EXPECT_THROW(fetch("large/weights.bin"), RetryError);
    // The first part fails its sixth attempt; no part file holds a whole body.
    for (const QString &name : QDir(tempDir + "/large").entryList({"weights.bin_*"}, QDir::Files))
        EXPECT_EQ(QFileInfo(tempDir + "/large/" + name).size(), 0) << name.toStdString();

    waits.clear();
    hub.setFault("large/weights.bin", hookFault(stopAfterReceived(100000)));
    const qint64 before = record->down_size.load();
    EXPECT_TRUE(fetch("large/weights.bin").isEmpty());
    // After a stop the parts are not joined into the target.
    EXPECT_FALSE(QFile::exists(tempPath("large/weights.bin")));  // nothing joined
    const QStringList partFiles = QDir(tempDir + "/large").entryList({"weights.bin_*"}, QDir::Files);
    EXPECT_FALSE(partFiles.isEmpty());
    // Parts write a chunk before they look at the stop: every byte counted is in a part file.
    qint64 inParts = 0;
    for (const QString &name : partFiles)
        inParts += QFileInfo(tempDir + "/large/" + name).size();
    // down_size grew by exactly the bytes now held in part files.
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
    // An existing target is replaced; the download goes through a tmp-download-* file that is gone
    // afterwards.
    http_get_file(url, folder, "out.bin", {});
    EXPECT_EQ(readFile(target), body(7, 0, kSmall));
    EXPECT_TRUE(leftovers().isEmpty());

    // An interrupted answer is resumed; the resumed answer's length covers the rest.
    hub.setFault("small.bin", dropFault(3000, 1));
    hub.clearRequests();
    http_get_file(url, folder, "out.bin", {});
    EXPECT_EQ(readFile(target), body(7, 0, kSmall));
    ASSERT_EQ(hub.fileRequests("small.bin").size(), 2u);
    // This road asks open-ended ranges: bytes=0- and, after 3000 bytes, bytes=3000-.
    EXPECT_EQ(hub.fileRequests("small.bin")[0].header("Range"), "bytes=0-");
    EXPECT_EQ(hub.fileRequests("small.bin")[1].header("Range"), "bytes=3000-");

    FileFault chunked;
    chunked.noContentLength = true;
    hub.setFault("small.bin", chunked);
    QFile::remove(target);
    // Here a body without an announced length fails, unlike on the cached road, leaving neither
    // target nor temporary file.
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

TEST_F(TransferTest, AStopMidChunkKeepsEveryReceivedByteAndTheResumeIsVerified)
{
    // Received bytes are written in whole chunks; a stop between two chunk
    // boundaries still leaves every kept byte on disk, so the partial's
    // length is its bytes and the resume asks for exactly the rest.
    const qint64 stopAt = kLarge + kLarge / 2;
    hub.setFault("big.bin", hookFault(stopAfterReceived(stopAt)));
    EXPECT_TRUE(fetch("big.bin").isEmpty());
    const qint64 partial = QFileInfo(tempPath("big.bin")).size();
    EXPECT_GT(partial, kLarge + kLarge / 4);
    EXPECT_LT(partial, 2 * kLarge);
    // The kept bytes are exactly the file's prefix.
    EXPECT_EQ(readFile(tempPath("big.bin")), body(13, 0, partial));
    EXPECT_LE(record->down_size.load() - partial, API_FILE_DOWNLOAD_CHUNK_SIZE);

    hub.clearFaults();
    record->stop = 0;
    const QString stored = fetch("big.bin");  // listed with its digest
    ASSERT_EQ(hub.fileRequests("big.bin").size(), 1u);
    // The resume runs to kBig − 1 = 3158072, and no request spans the whole file.
    EXPECT_EQ(hub.fileRequests("big.bin")[0].header("Range"),
              "bytes=" + std::to_string(partial) + "-" + std::to_string(kBig - 1));
    EXPECT_EQ(readFile(stored), body(13, 0, kBig));
}

TEST_F(TransferTest, AResumedFileIsVerifiedFromItsFirstByte)
{
    // The digest is computed while the rest arrives and must cover the prefix
    // that was on disk: a sound prefix passes, a damaged one is caught.
    const QString partialNote = "{\"Revision\": \"v1.0.0\", \"Size\": " + QString::number(kBig) + "}";
    // prefix = 1048576 + 777 = 1049353 bytes; the damaged cases flip byte 100 with XOR 0x55.
    const qint64 prefix = kLarge + 777;
    struct Case {
        const char *name;
        bool damaged;
        bool parallel;
    } cases[] = {{"sound prefix, one stream", false, false},
                 {"damaged prefix, one stream", true, false},
                 {"sound part files", false, true},
                 {"damaged part file", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cacheDir() + "/acme/tts/big.bin");
        QByteArray old = body(13, 0, prefix);
        if (c.damaged)
            old[100] = char(old[100] ^ 0x55);
        if (c.parallel) {
            // Part size kLarge gives parts starting at 0, 1048576, 2097152 and 3145728; part 0 is
            // written complete and part 2 holds its first 5000 bytes, so both kept pieces enter
            // the digest.
            useParallelRoad(4, kLarge);
            writeFile(partFileName(tempPath("big.bin"), 0, kLarge - 1), old.left(kLarge));
            writeFile(partFileName(tempPath("big.bin"), 2 * kLarge, 3 * kLarge - 1), body(13, 2 * kLarge, 5000));
        } else {
            // The saved settings make this case take the single stream whatever an earlier round
            // set.
            downloadSettings() = savedSettings;
            writeFile(tempPath("big.bin"), old);
        }
        writeFile(tempPath("big.bin") + ".partial-of", partialNote.toUtf8());
        if (c.damaged) {
            EXPECT_THROW(fetch("big.bin"), FileIntegrityError);
            EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/big.bin"));
            // A failed check removes the temporary file as well.
            EXPECT_FALSE(QFile::exists(tempPath("big.bin")));
        } else {
            EXPECT_EQ(readFile(fetch("big.bin")), body(13, 0, kBig));
        }
        // Only the missing bytes were asked for.
        for (const auto &request : hub.fileRequests("big.bin"))
            EXPECT_NE(request.header("Range").value_or(""), "bytes=0-" + std::to_string(kBig - 1));
    }
}

TEST_F(TransferTest, PartsThatEndOutOfOrderAreHashedInFileOrder)
{
    // The first part is held back until the others are done.
    useParallelRoad(4, 256 * 1024);
    std::atomic<int> laterPartsDone{0};
    FileFault holdFirst = hookFault([&](int64_t at) {
        // Parts are 256 KiB; a send reaching 524288, 786432 or 1048576 ends part 1, 2 or 3.
        if (at == 512 * 1024 || at == 768 * 1024 || at == kLarge)
            ++laterPartsDone;
        // Sends of part 0 wait up to about one second for those three, so part 0 finishes last.
        if (at < 256 * 1024)
            for (int i = 0; i < 500 && laterPartsDone.load() < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    hub.setFault("large/weights.bin", holdFirst);
    // The file still verifies, so hashing followed file order, not finishing order.
    EXPECT_EQ(readFile(fetch("large/weights.bin")), body(11, 0, kLarge));
    EXPECT_GE(laterPartsDone.load(), 3);
}

TEST_F(TransferTest, ThePartDigestFollowsPartsInFileOrderWhateverOrderTheyArriveIn)
{
    const QString base = dir.path() + "/parts";
    QDir().mkpath(base);
    // Three parts, 300000 + 300000 + 1234 = 601234 bytes.
    const std::vector<PartDigest::Part> parts = {
        {base + "/p0", 300000}, {base + "/p1", 300000}, {base + "/p2", 1234}};
    const QByteArray whole = body(21, 0, 601234);
    kora::Sha256 digest;
    {
        PartDigest follower(digest, parts);
        // Written back to front, the first part in two goes.
        writeFile(parts[2].path, whole.mid(600000));
        // written takes the part index and how many bytes that part now holds, a running total:
        // part 0 goes from 100000 to 300000.
        follower.written(2, 1234);
        writeFile(parts[1].path, whole.mid(300000, 300000));
        follower.written(1, 300000);
        writeFile(parts[0].path, whole.left(100000));
        follower.written(0, 100000);
        {
            QFile more(parts[0].path);
            ASSERT_TRUE(more.open(QIODevice::Append));
            more.write(whole.mid(100000, 200000));
        }
        follower.written(0, 300000);
        // finish succeeds once each part has reported its full length, and the digest then covers
        // all 601234 bytes.
        EXPECT_TRUE(follower.finish());
    }
    EXPECT_EQ(digest.length(), whole.size());
    EXPECT_EQ(digest.hex().toStdString(), FakeHub::sha256(21, 601234));

    // A part that never completes leaves no digest that could pass for the file's.
    kora::Sha256 partial;
    PartDigest follower(partial, parts);
    follower.written(0, 300000);
    follower.written(1, 1000);
    // Part 1 reported only 1000 of 300000 bytes, so finish fails, and not even part 0, complete at
    // 300000, was fed into the digest.
    EXPECT_FALSE(follower.finish());
    EXPECT_EQ(partial.length(), 0);
}

TEST_F(TransferTest, AWrongDigestIsCaughtOnBothRoads)
{
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "single stream");
        // Parts of 1000 bytes split the 3000-byte file into three.
        if (parallel)
            useParallelRoad(4, 1000);
        EXPECT_THROW(fetch("wrongdigest.bin"), FileIntegrityError);
        EXPECT_FALSE(QFile::exists(tempPath("wrongdigest.bin")));
        // Neither the target nor any part file is left after the failed check.
        EXPECT_TRUE(QDir(tempDir).entryList({"wrongdigest.bin_*"}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/wrongdigest.bin"));
    }
}

TEST_F(TransferTest, TheJoinIsByteExactWithAndWithoutTheKernelCopy)
{
    for (bool kernel : {true, false}) {
        SCOPED_TRACE(kernel ? "kernel copy" : "read and write");
        setKernelCopyAllowed(kernel);
        // ceil(1048576 / 200001) = 6 parts: five of 200001 bytes and a last one of 48571.
        useParallelRoad(4, 200001);  // six parts, the last one short
        QFile::remove(cacheDir() + "/acme/tts/large/weights.bin");
        const QString stored = fetch("large/weights.bin");
        // Restored before the expectations, so later code runs with kernel copy allowed.
        setKernelCopyAllowed(true);
        EXPECT_EQ(readFile(stored), body(11, 0, kLarge));
        EXPECT_EQ(hub.fileRequests("large/weights.bin").size(), 6u);
        EXPECT_TRUE(QDir(tempDir + "/large").entryList({"weights.bin_*"}, QDir::Files).isEmpty());
    }
    // Appending to a file that holds bytes already, and an empty source.
    const QString target = dir.path() + "/joined";
    writeFile(target, "head-");
    writeFile(dir.path() + "/empty", {});
    writeFile(dir.path() + "/tail", body(3, 0, 70000));
    setKernelCopyAllowed(false);
    // Appending an empty source leaves the target unchanged; the tail then goes after "head-".
    appendFileContent(target, dir.path() + "/empty");
    appendFileContent(target, dir.path() + "/tail");
    setKernelCopyAllowed(true);
    EXPECT_EQ(readFile(target), "head-" + body(3, 0, 70000));
    // A missing source is a FileSystemError.
    EXPECT_THROW(appendFileContent(target, dir.path() + "/missing"), FileSystemError);
}

TEST_F(TransferTest, AFileLargerThanTheFreeSpaceFailsBeforeAnyRequest)
{
    Entry huge = entryOf("small.bin");
    // 9000000000000000000 fits in int64 but exceeds any free space; with the digest removed, the
    // size is the only obstacle.
    huge["Size"] = 9000000000000000000LL;
    huge.erase("Sha256");
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "single stream");
        if (parallel)
            useParallelRoad(4, 1);  // one-byte parts: cutting them would never end
        try {
            fetch("small.bin", huge);
            FAIL() << "a file beyond the free space must fail";
        } catch (const FileSystemError &e) {
            EXPECT_TRUE(e.message().contains("free space")) << e.message().toStdString();
        }
        // The space check comes before any request, retry wait or part file.
        EXPECT_TRUE(hub.fileRequests("small.bin").empty());
        EXPECT_TRUE(recordedWaits().empty());
        EXPECT_EQ(QDir(tempDir).entryList({"small.bin_*"}, QDir::Files).size(), 0);
        EXPECT_EQ(QFileInfo(tempPath("small.bin")).size(), 0);
    }
}

TEST_F(TransferTest, LocalFileErrorsFailAtOnceWithoutRetries)
{
    // The note makes the client continue whatever sits at the temporary path rather than start
    // anew.
    const QString note = "{\"Revision\": \"v1.0.0\", \"Size\": 10000}";
    struct Case {
        const char *name;
        bool parallel;
        std::function<void()> arrange;
        size_t requests;
    } cases[] = {
        {"a folder where the file goes", false, [&] { QDir().mkpath(tempPath("small.bin")); }, 0},
        {"folders where the part files go", true,
         [&] {
             QDir().mkpath(partFileName(tempPath("small.bin"), 0, 4999));
             QDir().mkpath(partFileName(tempPath("small.bin"), 5000, 9999));
         },
         0},
        // Writes fail with "no space left": the request went out, nothing is repeated.
        {"a full disk", false, [&] { QFile::link("/dev/full", tempPath("small.bin")); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh temporary folder per case, since each case puts something different at the
        // file's path.
        QDir(tempDir).removeRecursively();
        QDir().mkpath(tempDir);
        waits.clear();
        // 5000-byte parts split the 10000-byte file into 0 to 4999 and 5000 to 9999, the two paths
        // blocked by folders.
        if (c.parallel)
            useParallelRoad(4, 5000);
        else
            downloadSettings() = savedSettings;
        c.arrange();
        writeFile(tempPath("small.bin") + ".partial-of", note.toUtf8());
        EXPECT_THROW(fetch("small.bin"), FileSystemError);
        EXPECT_EQ(hub.fileRequests("small.bin").size(), c.requests);
        // Local failures are not retried: no wait was recorded.
        EXPECT_TRUE(recordedWaits().empty());
        EXPECT_FALSE(QFile::exists(cacheDir() + "/acme/tts/small.bin"));
    }
}

TEST_F(TransferTest, ARestartFromTheFirstByteCountsNoByteTwice)
{
    // Each answer ignores Range and breaks off: every attempt starts over.
    FileFault fault = dropFault(2500, 2);
    fault.ignoreRange = true;
    hub.setFault("small.bin", fault);
    EXPECT_EQ(readFile(fetch("small.bin")), body(7, 0, kSmall));
    // Two broken answers and a complete third: three requests.
    EXPECT_EQ(hub.fileRequests("small.bin").size(), 3u);
    // down_size ends at 10000, not 10000 + 2 × 2500: bytes resent from byte 0 are not counted
    // again.
    EXPECT_EQ(record->down_size.load(), kSmall);

    // Bytes kept from an earlier call and sent again count once in this call.
    QFile::remove(cacheDir() + "/acme/tts/small.bin");
    // 4000 bytes on disk from an earlier call, noted as this revision's.
    writeFile(tempPath("small.bin"), body(7, 0, 4000));
    writeFile(tempPath("small.bin") + ".partial-of", "{\"Revision\": \"v1.0.0\", \"Size\": 10000}");
    hub.setFault("small.bin", fault);
    record->down_size = 0;
    EXPECT_EQ(readFile(fetch("small.bin")), body(7, 0, kSmall));
    // The total is 10000 despite the kept 4000 bytes and the restarts from byte 0.
    EXPECT_EQ(record->down_size.load(), kSmall);
}
