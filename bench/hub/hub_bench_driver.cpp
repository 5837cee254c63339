// Runs one download of the hub engine for the benchmark script:
//   hub_bench_driver single   URL OUT_DIR FILE_NAME SIZE   one stream
//   hub_bench_driver parallel URL OUT_DIR FILE_NAME SIZE   parts of 160 MiB, four threads
//   hub_bench_driver snapshot REPO_ID CACHE_DIR            a whole model (endpoint from KORA_HUB_ENDPOINT)
//   hub_bench_driver listing  REPO_ID CACHE_DIR            the model's listing read and passed over
//                                                          (revision "v1", a pattern that selects nothing)
// Exit status 0 on success; the script checks the files and measures time.
#include "hub/DownloadSettings.h"
#include "hub/FileListDownload.h"
#include "hub/HubApi.h"
#include "hub/RepoPaths.h"
#include "hub/HubErrors.h"
#include "hub/ParallelDownload.h"
#include "hub/SingleStream.h"
#include "hub/SnapshotDownload.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kora.hub.debug=false"));
    const QStringList args = app.arguments();
    try {
        if (args.size() == 6 && (args[1] == "single" || args[1] == "parallel")) {
            const qint64 size = args[5].toLongLong();
            hub::downloadSettings().parallels = 4;
            const auto outcome = args[1] == "single"
                                     ? hub::http_get_model_file(args[2], args[3], args[4], size, {}, {})
                                     : hub::parallel_download(args[2], args[3], args[4], {}, {}, size);
            return outcome == hub::TransferOutcome::Completed ? 0 : 3;
        }
        if (args.size() == 4 && args[1] == "listing") {
            hub::HubApi api;
            const auto files = api.get_model_files(args[2], QStringLiteral("v1"), true, {});
            auto [temporary, cache] = hub::create_temporary_directory_and_cache(args[2], {}, args[3], "model");
            hub::FilePatternParams patterns;
            patterns.allow_file_pattern = QStringList{QStringLiteral("no-such-file")};
            hub::_download_file_lists(files, cache, temporary, args[2], api, {}, {}, {}, QStringLiteral("model"),
                                      QStringLiteral("v1"), {}, patterns);
            return 0;
        }
        if (args.size() == 4 && args[1] == "snapshot") {
            hub::SnapshotOptions options;
            options.cache_dir = args[3];
            hub::snapshot_download(args[2], options);
            return 0;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "download failed: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: %s single|parallel URL OUT_DIR FILE_NAME SIZE | snapshot|listing REPO_ID CACHE_DIR\n", argv[0]);
    return 1;
}
