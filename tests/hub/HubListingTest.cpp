// Listing answers read as compact records, and the file cache's index log.
#include "hub/FileCache.h"
#include "hub/HubErrors.h"
#include "hub/Listing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace hub;
using Json = nlohmann::ordered_json;

// Each case gives a body and what parseListingAnswer must report. Only Data.Files at the top
// counts: a Files key under another key is ignored, a null Files counts as present and empty, a
// Code given as text counts as no code, and input too deep or cut short counts as not JSON.
TEST(ListingAnswer, EnvelopeAndFilesAsTheHubSendsThem)
{
    struct Case {
        const char *what, *body;
        bool json, hasCode, hasFiles;
        long long code;
        const char *message;
        int entries;
    } cases[] = {
        {"plain", R"({"Code": 200, "Message": "ok", "Data": {"Files": [{"Type": "blob"}, {"Type": "tree"}]}})", true, true, true, 200, "ok", 2},
        {"keys in any order", R"({"Data": {"Other": [1, {"Files": 3}], "Files": []}, "Message": "m", "Code": 200})", true, true, true, 200, "m", 0},
        {"files null", R"({"Code": 200, "Data": {"Files": null}})", true, true, true, 200, "", 0},
        {"files missing", R"({"Code": 200, "Data": {}})", true, true, false, 200, "", 0},
        {"files a number", R"({"Code": 200, "Data": {"Files": 3}})", true, true, false, 200, "", 0},
        {"data a list", R"({"Code": 200, "Data": [{"Files": []}]})", true, true, false, 200, "", 0},
        {"code as text", R"({"Code": "200", "Data": {"Files": []}})", true, false, true, 0, "", 0},
        {"refused", R"({"Code": 403, "Message": "no", "Data": null})", true, true, false, 403, "no", 0},
        {"a list, not an answer", R"([{"Code": 200}])", false, false, false, 0, "", 0},
        {"cut short", R"({"Code": 200, "Data": {"Files": [)", false, false, false, 0, "", 0},
        {"too deep", R"({"Code": 200, "Data": {"Files": [)" "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]" "]}})",
         false, false, false, 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ListingAnswer a = parseListingAnswer(QByteArray(c.body));
        EXPECT_EQ(a.json, c.json);
        EXPECT_EQ(a.hasCode, c.hasCode);
        // code and files are compared only when the answer has them, since their values are
        // unchecked otherwise.
        if (c.hasCode) {
            EXPECT_EQ(a.code, c.code);
        }
        EXPECT_EQ(a.hasFiles, c.hasFiles);
        EXPECT_EQ(a.message, QString::fromUtf8(c.message));
        if (c.hasFiles) {
            EXPECT_EQ(a.files.size(), c.entries);
        }
    }
}

TEST(ListingAnswer, EntriesKeepWhatEachRoadChecks)
{
    const std::string digest(64, 'a');
    // The entries cover a full one, a folder, a size over 2^53, wrong types in every field, sizes
    // given as text, as the unsigned maximum and as a fraction, and a non-object entry.
    const Json files = Json::array({
        {{"Type", "blob"}, {"Path", "a/b.bin"}, {"Name", "b.bin"}, {"Size", 12}, {"Revision", "r1"}, {"Sha256", digest},
         {"Extra", {{"deep", {1, 2, 3}}}}},
        {{"Type", "tree"}, {"Path", "a"}, {"Name", "a"}, {"Size", 0}, {"Revision", "r1"}},
        {{"Type", "blob"}, {"Path", "c.bin"}, {"Name", "other"}, {"Size", 9000000000000000000ULL}, {"Revision", "r2"},
         {"Sha256", "ABC"}},
        {{"Type", 5}, {"Path", {"x"}}, {"Name", nullptr}, {"Size", -5}, {"Revision", 7}, {"Sha256", {1}}},
        {{"Path", "d.bin"}, {"Size", "10"}},
        {{"Path", "e.bin"}, {"Size", 18446744073709551615ULL}},
        {{"Path", "f.bin"}, {"Size", 1.5}},
        "not a map",
    });
    const Json answer = {{"Code", 200}, {"Data", {{"Files", files}}}};
    const ListingAnswer a = parseListingAnswer(QByteArray::fromStdString(answer.dump()));
    ASSERT_EQ(a.files.size(), 8);
    // Only Type, Path, Name, Size, Revision and Sha256 are kept, so Extra is dropped. Fields of
    // the wrong type become null, except Type, which reads as "blob". Sizes keep their JSON form
    // whatever it is, and a non-object entry becomes an empty array.
    const Json expected = Json::array({
        {{"Type", "blob"}, {"Path", "a/b.bin"}, {"Name", "b.bin"}, {"Size", 12}, {"Revision", "r1"}, {"Sha256", digest}},
        {{"Type", "tree"}, {"Path", "a"}, {"Name", "a"}, {"Size", 0}, {"Revision", "r1"}},
        {{"Type", "blob"}, {"Path", "c.bin"}, {"Name", "other"}, {"Size", 9000000000000000000LL}, {"Revision", "r2"},
         {"Sha256", "ABC"}},
        {{"Type", "blob"}, {"Path", nullptr}, {"Name", nullptr}, {"Size", -5}, {"Revision", nullptr}, {"Sha256", nullptr}},
        {{"Path", "d.bin"}, {"Size", "10"}},
        {{"Path", "e.bin"}, {"Size", 18446744073709551615ULL}},
        {{"Path", "f.bin"}, {"Size", 1.5}},
        Json::array(),
    });
    for (qsizetype i = 0; i < a.files.size(); ++i)
        EXPECT_EQ(a.files.entry(i), expected[size_t(i)]) << i;
    EXPECT_TRUE(a.files.at(1).isFolder());
    // sizeValid accepts 9e18 but not -5 or the unsigned maximum, which does not fit a signed
    // 64-bit size.
    EXPECT_TRUE(a.files.at(2).sizeValid());
    EXPECT_FALSE(a.files.at(3).sizeValid());
    EXPECT_FALSE(a.files.at(5).sizeValid());
    EXPECT_FALSE(a.files.at(7).isObject());
    // An entry without a usable Path is described by its 1-based position, so index 3 is "listing
    // entry 4".
    EXPECT_EQ(a.files.describe(3), QStringLiteral("listing entry 4"));
    EXPECT_EQ(a.files.describe(2), QStringLiteral("c.bin"));
}

TEST(FileCacheIndex, EachStoredFileCostsOneLineAndReadingCompacts)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath("incoming.bin");
    // Writes an empty temporary file and hands it to put_file, so each call stores one file and
    // appends to the index.
    auto store = [&](ModelFileSystemCache &cache, const std::string &path, const std::string &revision) {
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        cache.put_file(Entry{{"Path", path}, {"Revision", revision}}, temp);
    };
    const QString root = dir.filePath("c/acme/m");
    const int n = 2000;
    {
        ModelFileSystemCache cache(dir.filePath("c"), "acme", "m");
        for (int i = 0; i < n; ++i)
            store(cache, "d/f" + std::to_string(i), "r1");
        // One short line per file, never the whole index again.
        EXPECT_EQ(cache.indexWrites().count, n);
        // With 2000 files, this holds the average line under 48 bytes, so no write repeats the
        // whole index.
        EXPECT_LT(cache.indexWrites().bytes, qint64(n) * 48);
        // A replaced file: its old line is dropped first, then the new one follows.
        store(cache, "d/f5", "r2");
        EXPECT_EQ(cache.indexWrites().count, n + 2);
    }
    // Reading folds the log and writes it back compacted, once.
    ModelFileSystemCache again(root);
    EXPECT_EQ(again.indexWrites().count, 1);
    EXPECT_EQ(again.cached_files().size(), n);
    EXPECT_TRUE(again.exists(Entry{{"Path", "d/f5"}, {"Revision", "r2"}}));
    EXPECT_FALSE(again.exists(Entry{{"Path", "d/f6"}, {"Revision", "r2"}}));
    EXPECT_TRUE(again.exists(Entry{{"Path", "d/f6"}, {"Revision", "r1"}}));
    // An index that is already compact is read without any write.
    EXPECT_EQ(ModelFileSystemCache(root).indexWrites().count, 0);

    // A line cut short by a crash loses that record only.
    {
        QFile index(root + "/.kora_file_index");
        ASSERT_TRUE(index.open(QIODevice::Append));
        // Appends a half-written record with no line end, as a crash would leave it.
        index.write("{\"Path\": \"d/late\", \"Revi");
    }
    ModelFileSystemCache afterCrash(root);
    EXPECT_EQ(afterCrash.cached_files().size(), n);
    EXPECT_EQ(afterCrash.indexWrites().count, 1);

    // The earlier form, one JSON list, is read and rewritten as lines.
    {
        QFile index(root + "/.kora_file_index");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Replaces the index with a single JSON list. The next open writes nothing, which shows
        // the list was already rewritten as lines.
        index.write(R"([{"Path": "d/f1", "Revision": "r1"}, {"Path": "d/f2", "Revision": "r1"}])");
    }
    ModelFileSystemCache oldForm(root);
    EXPECT_EQ(oldForm.cached_files().size(), 2);
    EXPECT_TRUE(oldForm.exists(Entry{{"Path", "d/f2"}, {"Revision", "r1"}}));
    EXPECT_EQ(ModelFileSystemCache(root).indexWrites().count, 0);
}
