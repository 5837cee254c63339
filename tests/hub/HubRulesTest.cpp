// Rules of the download engine that need no server: addresses, folder layout,
// path checks, part cutting, road choice, retry waits, patterns and the cache.
#include "hub/DownloadSettings.h"
#include "hub/FileCache.h"
#include "hub/FileFetch.h"
#include "hub/FilePatterns.h"
#include "hub/HubErrors.h"
#include "hub/JobProgress.h"
#include "hub/ParallelDownload.h"
#include "hub/RepoPaths.h"
#include "hub/RetryPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace hub;

namespace {

struct EndpointScope {
    // Sets the hub endpoint for the scope. The destructor unsets the variable instead of restoring
    // an earlier value.
    explicit EndpointScope(const char *value) { qputenv("KORA_HUB_ENDPOINT", value); }
    ~EndpointScope() { qunsetenv("KORA_HUB_ENDPOINT"); }
};

Entry entry(const std::string &path, const std::string &name = {})
{
    // With no '/', rfind returns npos, and npos + 1 wraps to 0, so Name is the whole path;
    // "a/b.bin" gives "b.bin".
    return Entry{{"Type", "blob"}, {"Path", path}, {"Name", name.empty() ? path.substr(path.rfind('/') + 1) : name},
                 {"Size", 1}, {"Revision", "r1"}};
}

}  // namespace

TEST(DownloadUrl, EncodesPathAndRevisionButNeverTheId)
{
    const EndpointScope endpoint("https://hub.example/");
    struct Case {
        QString id, path, revision, expected;
    } cases[] = {
        {"acme/tts", "onnx/model final.bin", "release-2.0",
         "https://hub.example/api/v1/models/acme/tts/repo?Revision=release-2.0&FilePath=onnx%2Fmodel+final.bin"},
        {"acme/tts", "a+b&c#d.txt", "", "https://hub.example/api/v1/models/acme/tts/repo?Revision=&FilePath=a%2Bb%26c%23d.txt"},
        {"acme/text.base", "模型.bin", "v1", "https://hub.example/api/v1/models/acme/text.base/repo?Revision=v1&FilePath=%E6%A8%A1%E5%9E%8B.bin"},
        {"acme/x", "~a_b-c.d", "main/x", "https://hub.example/api/v1/models/acme/x/repo?Revision=main%2Fx&FilePath=~a_b-c.d"},
    };
    // The path is encoded with '/' as %2F and space as '+', and the revision is encoded too
    // ("main/x" becomes main%2Fx). The id goes in as written, and ~ _ - . stay unencoded.
    for (const auto &c : cases)
        EXPECT_EQ(get_file_download_url(c.id, c.path, c.revision), c.expected) << c.path.toStdString();
}

TEST(DownloadUrl, LogsAndErrorsLeaveTheEndpointOut)
{
    const QString url = QStringLiteral("https://hub.example.test:8443/api/v1/models/o/n/repo?Revision=v1&FilePath=a%2Fb.bin");
    // The scheme, host and port are cut off, leaving path and query. Text that is not a URL comes
    // back unchanged.
    EXPECT_EQ(hub::loggableUrl(url), QStringLiteral("/api/v1/models/o/n/repo?Revision=v1&FilePath=a%2Fb.bin"));
    EXPECT_EQ(hub::loggableUrl(QStringLiteral("not a url")), QStringLiteral("not a url"));
    const hub::RetryError error(url, QStringLiteral("HTTP status 404"));
    // The error text leaves the host out, while url() still gives the full address.
    EXPECT_FALSE(QString::fromStdString(error.what()).contains(QStringLiteral("hub.example.test")));
    EXPECT_EQ(error.url(), url);
}

TEST(DownloadLayout, FoldersByArguments)
{
    QTemporaryDir dir;
    const QString c = dir.path();
    struct Case {
        QString id, localDir, cacheDir, type, temp, root;
    } cases[] = {
        {"acme/text.base", "", c, "model", c + "/._____temp/acme/text.base", c + "/acme/text___base"},
        {"owner/data.2024.zh", "", c, "dataset", c + "/._____temp/owner/data.2024.zh", c + "/owner/data___2024___zh"},
        {"single.name", "", c, "model", c + "/._____temp/default/single.name", c + "/default/single___name"},
        {"acme/tts", c + "/mine", c + "/unused", "model", c + "/mine/._____temp", c + "/mine"},
    };
    // In the cache root, dots in the id become "___"; the temporary folder keeps them. An id
    // without an owner goes under "default". A local folder replaces both, and the cache folder
    // given with it is never created.
    for (const auto &t : cases) {
        const auto [temp, cache] = create_temporary_directory_and_cache(t.id, t.localDir, t.cacheDir, t.type);
        EXPECT_EQ(temp, t.temp) << t.id.toStdString();
        EXPECT_EQ(cache.get_root_location(), t.root) << t.id.toStdString();
        EXPECT_TRUE(QDir(temp).exists());
        EXPECT_TRUE(QDir(t.root).exists());
    }
    EXPECT_FALSE(QDir(c + "/unused").exists());
    // A second call reuses what is there.
    QFile marker(c + "/._____temp/acme/text.base/left.bin");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The second call keeps files already in the temporary folder.
    create_temporary_directory_and_cache("acme/text.base", "", c, "model");
    EXPECT_TRUE(QFile::exists(marker.fileName()));
}

TEST(DownloadLayout, DefaultRootsDependOnType)
{
    // With no cache folder given, models go under a folder ending in /hub and datasets under one
    // ending in /datasets.
    const auto model = create_temporary_directory_and_cache("acme/m", "", "", "model");
    const auto dataset = create_temporary_directory_and_cache("acme/m", "", "", "dataset");
    EXPECT_TRUE(model.cache.get_root_location().endsWith("/hub/acme/m"));
    EXPECT_TRUE(dataset.cache.get_root_location().endsWith("/datasets/acme/m"));
}

TEST(RepoPathChecks, HostileNamesAndPathsAreRefused)
{
    // Names that merely contain dots pass. Segments that are exactly "." or "..", empty segments,
    // a leading or trailing '/', backslashes, a colon and NUL are refused.
    for (const QString path : {"a.bin", "sub/dir/a.bin", ".hidden", "a..b", "..."})
        EXPECT_TRUE(isSafeRepoPath(path)) << path.toStdString();
    const QStringList bad = {"", "/etc/passwd", "../x", "a/../../x", "a//b", "./a", "a/.", "a\\b", "c:x", QString("a") + QChar(0), "a/"};
    for (const QString &path : bad)
        EXPECT_FALSE(isSafeRepoPath(path)) << path.toStdString();
    // A model id must be exactly owner/name, with neither part "..".
    for (const QString id : {"../x", "a/..", "a/b/c", "a\\b/c", "/x", "a/"})
        EXPECT_THROW(model_id_to_group_owner_name(id), InvalidParameter) << id.toStdString();
    EXPECT_EQ(model_id_to_group_owner_name("acme/tts"), std::make_pair(QString("acme"), QString("tts")));
    // The joined path is "/tmp/root2/x", which starts with the text "/tmp/root" yet lies outside
    // that folder, and it is still refused.
    EXPECT_THROW(joinUnderRoot("/tmp/root", "../root2/x"), InvalidParameter);

    for (const Entry &bad : {Entry{{"Path", "../x"}}, Entry{{"Path", 5}}, Entry{{"Name", "x"}}})
        EXPECT_THROW(entryPath(bad), InvalidParameter);
    // A size must be a non-negative integer that fits a signed 64-bit value. A missing size, text,
    // a fraction and the unsigned maximum are all refused.
    for (const Entry &bad : {Entry{{"Size", -1}}, Entry{{"Size", "12"}}, Entry{{"Size", 1.5}}, Entry{{"Path", "x"}},
                           Entry{{"Size", 18446744073709551615ULL}}})
        EXPECT_THROW(entrySize(bad), InvalidParameter);
    EXPECT_EQ(entrySize(Entry{{"Size", 0}}), 0);
}

TEST(Parts, CutAtThePartSize)
{
    const qint64 p = PART_SIZE;
    EXPECT_EQ(p, 167772160);
    // Ranges are inclusive, with each end at start + PART_SIZE - 1. One byte past two parts makes
    // a third part {2p, 2p} of length 1.
    EXPECT_EQ(cutParts(2 * p), (QList<PartRange>{{0, p - 1}, {p, 2 * p - 1}}));
    EXPECT_EQ(cutParts(2 * p + 1), (QList<PartRange>{{0, p - 1}, {p, 2 * p - 1}, {2 * p, 2 * p}}));
    EXPECT_EQ(cutParts(p - 10), (QList<PartRange>{{0, p - 11}}));
    // The part file name is the target name with _start_end appended.
    EXPECT_EQ(partFileName("/t/model.bin", 0, p - 1), "/t/model.bin_0_167772159");
}

TEST(Road, ThresholdAndParallelSettings)
{
    struct Case {
        qint64 thresholdMb;
        int parallels;
        qint64 size;
        bool parallel;
    } cases[] = {
        {500, 4, 500000000, false}, {500, 4, 500000001, true}, {500, 1, 900000000, false},
        {500, 0, 900000000, false}, {0, 2, 1, true},           {0, 2, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(useParallelRoad(c.size, {c.thresholdMb, c.parallels}), c.parallel) << c.size << " " << c.parallels;
    // The part thread count is capped at 4: 8 gives 4 and 2 stays 2.
    EXPECT_EQ(partThreadCount({500, 8}), 4);
    EXPECT_EQ(partThreadCount({500, 2}), 2);
}

TEST(Road, SettingsFromEnvironment)
{
    struct Case {
        const char *threshold, *parallels;
        qint64 thresholdMb;
        int parallelCount;
    } cases[] = {{nullptr, nullptr, 500, 4}, {"0", "8", 0, 8}, {" 20 ", "2", 20, 2}, {"lots", "x", 500, 4}};
    for (const auto &c : cases) {
        c.threshold ? qputenv("MODELSCOPE_PARALLEL_DOWNLOAD_THRESHOLD_MB", c.threshold)
                    : qunsetenv("MODELSCOPE_PARALLEL_DOWNLOAD_THRESHOLD_MB");
        c.parallels ? qputenv("MODELSCOPE_DOWNLOAD_PARALLELS", c.parallels) : qunsetenv("MODELSCOPE_DOWNLOAD_PARALLELS");
        const DownloadSettings s = DownloadSettings::fromEnvironment();
        EXPECT_EQ(s.parallelThresholdMb, c.thresholdMb);
        EXPECT_EQ(s.parallels, c.parallelCount);
    }
    qunsetenv("MODELSCOPE_PARALLEL_DOWNLOAD_THRESHOLD_MB");
    qunsetenv("MODELSCOPE_DOWNLOAD_PARALLELS");
}

TEST(Retry, WaitsDoubleAndTheSixthFailureEndsIt)
{
    std::vector<int> waits;
    // setSleeper replaces the real sleep with a recorder and returns the previous function, which
    // is restored at the end.
    const Sleeper old = setSleeper([&](std::chrono::seconds s) { waits.push_back(int(s.count())); });
    RetryPolicy retry(5);
    for (int i = 0; i < 5; ++i) {
        retry.increment("GET", "http://x/f", "boom");
        retry.sleep();
    }
    // The first wait is 0, and each later wait doubles from 2.
    EXPECT_EQ(waits, (std::vector<int>{0, 2, 4, 8, 16}));
    try {
        // The policy allows 5 retries, so the sixth failure throws, carrying the URL and the last
        // failure text.
        retry.increment("GET", "http://x/f", "last failure");
        FAIL() << "the sixth failure must end the retries";
    } catch (const RetryError &e) {
        EXPECT_EQ(e.url(), "http://x/f");
        EXPECT_EQ(e.lastFailure(), "last failure");
    }
    RetryPolicy longer(20);
    for (int i = 0; i < 10; ++i)
        longer.increment("GET", "u", "f");
    // Doubling alone would reach 512 after ten failures, so the wait is capped at 120.
    EXPECT_EQ(longer.backoffSeconds(), 120);
    setSleeper(old);
}

TEST(Patterns, NormalisingAndRegexChecks)
{
    EXPECT_FALSE(_normalize_patterns(std::nullopt));
    // Only a trailing '/' changes, gaining '*'; other texts, including an empty one, are kept as
    // they are.
    EXPECT_EQ(*_normalize_patterns(QStringList{"docs/", "a\\", "", "x"}), (QStringList{"docs/*", "a\\", "", "x"}));
    EXPECT_FALSE(_is_valid_regex("*.bin"));
    EXPECT_FALSE(_is_valid_regex("+x"));
    EXPECT_TRUE(_is_valid_regex("README"));
    EXPECT_TRUE(_is_valid_regex(""));
    EXPECT_TRUE(_is_valid_regex("a{2,3}[bc](d|e)^$\\."));
    EXPECT_EQ(*_get_valid_regex_pattern(QStringList{"*.bin", "docs/*", "?x"}), QStringList{"docs/*"});
}

TEST(Patterns, WildcardMatchesTheWholePathTheWindowsWay)
{
    struct Case {
        QString path, pattern;
        bool match;
    } cases[] = {
        {"model.safetensors", "model.safetensors", true}, {"sub/model.safetensors", "model.safetensors", false},
        {"configs/a.json", "*.json", true},               {"CONFIG.JSON", "*.json", true},
        {"models/x/y.bin", "models\\*", true},            {"a.bin", "?.bin", true},
        {"ab.bin", "?.bin", false},                       {"b.txt", "[abc].txt", true},
        {"d.txt", "[!abc].txt", true},                    {"a.txt", "[!abc].txt", false},
        {"[a.txt", "[a.txt", true},                       {"q.txt", "[a-z].txt", true},
        {".env", ".*", true},                             {"x.env", ".*", false},
        {"", "", true},                                   {"a", "", false},
    };
    // Matching covers the whole path and ignores case. '*' crosses '/', a backslash in the pattern
    // matches '/', an unclosed '[' is a literal, and an empty pattern matches only an empty path.
    for (const auto &c : cases)
        EXPECT_EQ(wildcardMatch(c.path, c.pattern), c.match) << c.path.toStdString() << " ~ " << c.pattern.toStdString();
}

TEST(Patterns, SelectionTable)
{
    const QList<Entry> files = {entry("config.json"), entry("a.json"),        entry("config.txt"), entry("README.md"),
                                entry("readme.md"),   entry("docs/guide.md"), entry("models/x/w.bin"),
                                entry("w.BIN"),       entry("mydocs.txt")};
    // Returns, in list order, the paths that the prepared patterns do not skip. In these cases the
    // first and fourth fields ignore, and the second and third allow.
    auto kept = [&](const FilePatternParams &params) {
        const PreparedPatterns prepared(params);
        QStringList out;
        for (const Entry &e : files)
            if (!prepared.skips(e))
                out << QString::fromStdString(e["Path"].get<std::string>());
        return out;
    };
    const QStringList all = kept({});
    EXPECT_EQ(all.size(), files.size());
    EXPECT_EQ(kept({{}, {}, QStringList{}, QStringList{}}), all);
    // "*.bin" is no valid regex, so only wildcard matching applies, and it removes both w.bin and
    // w.BIN.
    EXPECT_EQ(kept({QStringList{"*.bin"}, {}, {}, {}}),
              (QStringList{"config.json", "a.json", "config.txt", "README.md", "readme.md", "docs/guide.md", "mydocs.txt"}));
    // As a regular expression "README" also skips names that contain it, in that case only.
    EXPECT_FALSE(kept({QStringList{"README"}, {}, {}, {}}).contains("README.md"));
    EXPECT_TRUE(kept({QStringList{"README"}, {}, {}, {}}).contains("readme.md"));
    // "docs/" -> "docs/*": everything below docs, and as a regex every name containing "docs".
    EXPECT_EQ(kept({QStringList{"docs/"}, {}, {}, {}}).size(), files.size() - 2);
    EXPECT_FALSE(kept({QStringList{"docs"}, {}, {}, {}}).contains("mydocs.txt"));
    // As a regex ".*" matches every name, so nothing is kept.
    EXPECT_TRUE(kept({QStringList{".*"}, {}, {}, {}}).isEmpty());
    // An empty ignore text ignores nothing; an empty allow text allows nothing.
    EXPECT_EQ(kept({QStringList{""}, {}, {}, QStringList{""}}), all);
    EXPECT_TRUE(kept({{}, QStringList{""}, {}, {}}).isEmpty());
    // Both allow lists must match: only config.json fits both "config*" and "*.json".
    EXPECT_EQ(kept({{}, QStringList{"config*"}, QStringList{"*.json"}, {}}), QStringList{"config.json"});
    EXPECT_EQ(kept({{}, {}, QStringList{"models/"}, {}}), QStringList{"models/x/w.bin"});
    // An ignore pattern wins over an allow pattern: config.json matches both and is dropped.
    EXPECT_EQ(kept({{}, {}, QStringList{"*.json"}, QStringList{"config.json"}}), QStringList{"a.json"});
    // One text and a list of that text are the same.
    EXPECT_EQ(kept({{}, {}, {}, QStringList{"*.md"}}).size(), files.size() - 3);
}

TEST(Patterns, EntryWithoutNameFailsTheRegexTestOnly)
{
    const PreparedPatterns prepared({QStringList{"README"}, {}, {}, {}});
    // The regex test reads Name, and an entry without one throws.
    EXPECT_THROW(prepared.skips(Entry{{"Path", "x.txt"}}), HubError);
    const PreparedPatterns wildcardsOnly({{}, {}, QStringList{"*.txt"}, {}});
    // Wildcards need only Path, so the same entry passes.
    EXPECT_FALSE(wildcardsOnly.skips(Entry{{"Path", "x.txt"}}));
}

TEST(FileCache, StoresIndexesAndReplaces)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath("incoming.bin");
    auto write = [&](const QByteArray &bytes) {
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    ModelFileSystemCache cache(dir.filePath("c"), "acme", "m");
    EXPECT_TRUE(cache.cached_files().isEmpty());
    const Entry e = entry("sub/w.bin");
    EXPECT_FALSE(cache.exists(e));
    write("one");
    // put_file moves the temporary file into place at root/sub/w.bin, so temp no longer exists
    // afterwards.
    const QString stored = cache.put_file(e, temp);
    EXPECT_EQ(stored, dir.filePath("c/acme/m/sub/w.bin"));
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(cache.exists(e));

    Entry newer = e;
    newer["Revision"] = "r2";
    EXPECT_FALSE(cache.exists(newer));
    write("two");
    // Same path, new revision: the stored file is replaced and the old revision's record goes
    // away, as the checks on again show.
    cache.put_file(newer, temp);

    // A new cache object on the same folder reads the index back.
    ModelFileSystemCache again(dir.filePath("c"), "acme", "m");
    EXPECT_TRUE(again.exists(newer));
    EXPECT_FALSE(again.exists(e));
    EXPECT_EQ(again.cached_files().size(), 1);
    EXPECT_EQ(again.get_file_by_path("sub/w.bin"), stored);
    QFile f(stored);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "two");

    // An entry without a Revision throws.
    EXPECT_THROW(again.exists(Entry{{"Path", "x"}}), HubError);
    again.save_model_version({{"Revision", "r2"}, {"CreatedAt", 1}});
    EXPECT_EQ(ModelFileSystemCache(dir.filePath("c"), "acme", "m").cached_model_revision(), "r2");
    write("x");
    // A file may not be stored under the index's own name.
    EXPECT_THROW(again.put_file(entry(".kora_file_index"), temp), InvalidParameter);
}

TEST(JobProgress, ConcurrentAdditionsAreNotLost)
{
    DownProgress.downList.insert("job-count", makeProgressRecord());
    const JobProgress job("job-count");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
                job.addReceived(3);
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(DownProgress.downList.find("job-count")->down_size.load(), 8 * 20000 * 3);
    // An unknown job name throws JobLookupError, while an empty name answers false without
    // failing.
    EXPECT_THROW(JobProgress("no-such-job").stopRequested(), JobLookupError);
    EXPECT_FALSE(JobProgress("").stopRequested());
    DownProgress.downList.remove("job-count");
}
