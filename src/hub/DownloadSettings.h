#pragma once
// The two environment settings of the download engine and the choice of road
// they make for a file, plus the sleeper that retry waits go through.
#include <QtGlobal>

#include <chrono>
#include <functional>

namespace hub {

struct DownloadSettings {
    // MODELSCOPE_PARALLEL_DOWNLOAD_THRESHOLD_MB: decimal megabytes.
    qint64 parallelThresholdMb = 500;
    // MODELSCOPE_DOWNLOAD_PARALLELS
    int parallels = 4;
    // Length of a part on the parallel road; fixed, only tests make it smaller.
    qint64 partSize = 160LL * 1024 * 1024;

    // Reads both variables; a value that is not a whole number keeps the
    // default (with a warning).
    static DownloadSettings fromEnvironment();
};

// The process's settings, read from the environment on first use. Tests may
// change them (before a download starts, never during one).
DownloadSettings &downloadSettings();

// Files strictly above the threshold go in parallel parts, when more than one
// part thread is allowed.
bool useParallelRoad(qint64 fileSize, const DownloadSettings &settings);

// Part threads of a parallel download: the setting, at most four.
int partThreadCount(const DownloadSettings &settings);

// Retry waits block the calling thread through this; tests swap it so they
// don't wait for real. Returns the previous sleeper.
using Sleeper = std::function<void(std::chrono::seconds)>;
Sleeper setSleeper(Sleeper sleeper);
void sleepFor(std::chrono::seconds duration);

}  // namespace hub
