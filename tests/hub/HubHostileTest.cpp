// A hostile hub: answers nested beyond any sense, sizes whose total wraps,
// pages that never end, a folder where a file goes, and a hub address that
// is no web address. Every road ends with a clean error, and no error text
// carries the hub's address.
#include "HubTestSupport.h"

#include "hub/HubErrors.h"
#include "hub/RepoFileDownload.h"
#include "hub/SnapshotDownload.h"

#include <QDir>

using namespace hub;
using fakeserver::RecordedRequest;

namespace {

// Returns depth '[' followed by depth ']'; for example nested(2) is "[[]]". The tests use 50000 to
// exceed any sensible parse depth.
std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// data is pasted in raw, not quoted, so it can be any JSON text, including a malformed or deeply
// nested one.
std::string envelope(const std::string &data)
{
    return R"({"Code": 200, "Message": "", "Data": )" + data + "}";
}

// path and size are pasted in unquoted form where needed, so size can be a number too large for
// the reader. Name always repeats Path.
std::string entry(const std::string &path, const std::string &size, const std::string &type = "blob")
{
    return R"({"Type": ")" + type + R"(", "Path": ")" + path + R"(", "Name": ")" + path + R"(", "Size": )" + size +
           R"(, "Revision": "v1.0.0"})";
}

// Joins the entries with ", " and wraps them as the Files list of a Code 200 answer.
std::string files(const std::vector<std::string> &entries)
{
    std::string list;
    for (const auto &e : entries)
        list += (list.empty() ? "" : ", ") + e;
    return envelope(R"({"Files": [)" + list + "]}");
}

// A full page of folders, the same whatever page is asked for.
std::string samePage(const RecordedRequest &)
{
    std::vector<std::string> entries;
    // Builds 100 tree entries, a full page. The page ignores the request, so paging never reaches
    // an end.
    for (int i = 0; i < 100; ++i)
        entries.push_back(entry("folder" + std::to_string(i), "0", "tree"));
    return files(entries);
}

enum class Road { ModelSnapshot, DatasetSnapshot, DatasetFile };

// Registers a model repo acme/tts at v1.0.0 with two files and a dataset owner/ds at v1 with one
// file.
class HostileHubTest : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        hub.addRepo(hubRepo("model", "acme", "tts", "v1.0.0",
                            {hubFile("config.json", 300, 1), hubFile("README.md", 120, 3)}));
        hub.addRepo(hubRepo("dataset", "owner", "ds", "v1", {hubFile("data/a.txt", 10, 4)}));
    }

    // Runs one download road and drops its result, so a HubError thrown by the road reaches the
    // caller. The single-file road asks for data/wanted.bin, which the dataset does not hold.
    void run(Road road)
    {
        SnapshotOptions snapshot;
        snapshot.cache_dir = cacheDir();
        snapshot.job_name = QStringLiteral("job");
        switch (road) {
        case Road::ModelSnapshot:
            snapshot_download(QStringLiteral("acme/tts"), snapshot);
            break;
        case Road::DatasetSnapshot:
            dataset_snapshot_download(QStringLiteral("owner/ds"), snapshot);
            break;
        case Road::DatasetFile: {
            RepoFileOptions o;
            o.cache_dir = cacheDir();
            dataset_file_download(QStringLiteral("owner/ds"), QStringLiteral("data/wanted.bin"), o, QStringLiteral("job"));
            break;
        }
        }
    }
};

}  // namespace

TEST_F(HostileHubTest, HostileAnswersEndInCleanErrors)
{
    const std::string deep = nested(50000);
    const std::string big = "9000000000000000000";
    struct Case {
        const char *what;
        Road road;
        std::function<void()> arrange;
        const char *errorHas;  // a piece of the error text
        // size_t(-1) here means the number of file requests is not checked for that case.
        size_t downloads;      // file requests made
        size_t treePages;      // dataset pages asked for (dataset roads)
    };
    const std::vector<Case> cases = {
        {"listing entry nested 50000 deep", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/repo/files", [&](const RecordedRequest &) {
                 return files({entry("config.json", "300"), deep});
             });
         },
         "not JSON", 0, 0},
        {"deep value under a key never read", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/repo/files", [&](const RecordedRequest &) {
                 return R"({"Code": 200, "Unread": )" + deep + R"(, "Data": {"Files": []}})";
             });
         },
         "not JSON", 0, 0},
        {"CreatedAt nested 50000 deep", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/revisions", [&](const RecordedRequest &) {
                 return envelope(R"({"Revision": "v1.0.0", "CreatedAt": )" + deep + "}");
             });
         },
         "not JSON", 0, 0},
        {"Path nested 50000 deep", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/repo/files", [&](const RecordedRequest &) {
                 return files({R"({"Type": "blob", "Path": )" + deep + R"(, "Size": 1, "Revision": "v1.0.0"})"});
             });
         },
         "not JSON", 0, 0},
        {"dataset page nested 50000 deep", Road::DatasetFile,
         [&] {
             hub.overrideAnswer("/repo/tree", [&](const RecordedRequest &) { return envelope(deep); });
         },
         "not JSON", 0, 1},
        {"shallow nesting only fails its own entry", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/repo/files", [&](const RecordedRequest &) {
                 return files({R"({"Type": "blob", "Path": [["x"]], "Size": 1, "Revision": "v1.0.0"})",
                               entry("config.json", "300")});
             });
         },
         "listing entry 1", 1, 0},
        {"two files of 9e18 bytes wrap the total", Road::ModelSnapshot,
         [&] {
             hub.overrideAnswer("/repo/files", [&](const RecordedRequest &) {
                 return files({entry("config.json", big), entry("README.md", big)});
             });
         },
         "bad listing", 0, 0},
        {"every page the same, single file", Road::DatasetFile,
         [this] { hub.overrideAnswer("/repo/tree", samePage); }, "page 2", 0, 2},
        {"every page the same, snapshot", Road::DatasetSnapshot,
         [this] { hub.overrideAnswer("/repo/tree", samePage); }, "page 2", 0, 2},
        {"refused page", Road::DatasetSnapshot, [this] { hub.refusePage(1); },
         "GET /api/v1/datasets/owner/ds/repo/tree?", 0, 1},
        {"a folder where a file goes", Road::ModelSnapshot,
         [this] { QDir().mkpath(cacheDir() + "/._____temp/acme/tts/config.json"); }, "config.json",
         size_t(-1), 0},
        {"hub address without scheme", Road::ModelSnapshot,
         [] { qputenv("KORA_HUB_ENDPOINT", "get"); }, "KORA_HUB_ENDPOINT", 0, 0},
        {"hub address of another scheme", Road::DatasetFile,
         [&] { qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString("file://" + hub.baseUrl().substr(7))); },
         "KORA_HUB_ENDPOINT", 0, 0},
    };
    // Host and port of the hub, which no error text may contain.
    const std::string address = hub.baseUrl().substr(std::string("http://").size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Faults, recorded requests, the cache folder and the endpoint are reset before each case,
        // so no case sees another's state.
        hub.clearFaults();
        hub.clearRequests();
        QDir(cacheDir()).removeRecursively();
        qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub.baseUrl()));
        c.arrange();
        std::string error;
        try {
            run(c.road);
            // Reached only when the road returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const HubError &e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        EXPECT_EQ(error.find(address), std::string::npos) << error;
        EXPECT_EQ(error.find("127.0.0.1"), std::string::npos) << error;
        if (c.downloads != size_t(-1)) {
            EXPECT_EQ(hub.requestsEndingWith("/repo").size(), c.downloads);
        }
        EXPECT_EQ(hub.requestsEndingWith("/repo/tree").size(), c.treePages);
    }
    // The last cases change the endpoint, so it is restored for the tests that follow.
    qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub.baseUrl()));
}

TEST_F(HostileHubTest, StopEndsTheSingleFileWalkBeforeTheNextPage)
{
    // Endless full pages, each different, never holding the file; the stop
    // comes while page 3 is served.
    hub.overrideAnswer("/repo/tree", [this](const RecordedRequest &r) {
        const std::string page = r.queryValue("PageNumber").value_or("0");
        // The stop flag is raised from inside the page 3 answer, so it is seen after that page
        // arrives and before page 4 is asked for.
        if (page == "3")
            record->stop = 1;
        std::vector<std::string> entries;
        for (int i = 0; i < 100; ++i)
            entries.push_back(entry("p" + page + "/f" + std::to_string(i), "1"));
        return files(entries);
    });
    RepoFileOptions o;
    o.cache_dir = cacheDir();
    // A stopped walk returns an empty string instead of throwing. Exactly three pages were asked
    // for, and no file was downloaded.
    EXPECT_EQ(dataset_file_download("owner/ds", "data/wanted.bin", o, "job"), QString());
    EXPECT_EQ(hub.requestsEndingWith("/repo/tree").size(), 3u);
    EXPECT_TRUE(hub.requestsEndingWith("/repo").empty());
}
