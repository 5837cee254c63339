/*
 * Holds the process-wide download settings, read once from the environment, the road choice they
 * make for each file, and a swappable sleeper that retry waits call through under a lock.
 */
#include "hub/DownloadSettings.h"

#include "hub/HubConstants.h"
#include "hub/HubLog.h"

#include <QByteArray>

#include <algorithm>
#include <mutex>
#include <thread>

namespace hub {
namespace {

template <typename T>
void readInteger(const char *name, T &target)
{
    if (!qEnvironmentVariableIsSet(name))
        return;
    bool ok = false;
    // An unset variable keeps the default; a set one that doesn't parse as a whole number keeps it
    // and warns.
    const qlonglong value = qgetenv(name).trimmed().toLongLong(&ok);
    if (ok)
        target = T(value);
    else
        qCWarning(hubLog) << name << "is not a whole number; keeping" << target;
}

std::mutex &sleeperLock()
{
    static std::mutex lock;
    return lock;
}

Sleeper &currentSleeper()
{
    static Sleeper sleeper = [](std::chrono::seconds d) { std::this_thread::sleep_for(d); };
    return sleeper;
}

}  // namespace

DownloadSettings DownloadSettings::fromEnvironment()
{
    DownloadSettings s;
    readInteger("MODELSCOPE_PARALLEL_DOWNLOAD_THRESHOLD_MB", s.parallelThresholdMb);
    readInteger("MODELSCOPE_DOWNLOAD_PARALLELS", s.parallels);
    return s;
}

DownloadSettings &downloadSettings()
{
    static DownloadSettings settings = DownloadSettings::fromEnvironment();
    return settings;
}

bool useParallelRoad(qint64 fileSize, const DownloadSettings &settings)
{
    // The threshold is in decimal megabytes: with 500, a file of 500000000 bytes stays single and
    // one of 500000001 goes parallel.
    return settings.parallelThresholdMb * 1000 * 1000 < fileSize && settings.parallels > 1;
}

int partThreadCount(const DownloadSettings &settings)
{
    return std::clamp(settings.parallels, 1, MAX_PARALLEL_PARTS);
}

Sleeper setSleeper(Sleeper sleeper)
{
    std::lock_guard guard(sleeperLock());
    Sleeper old = std::move(currentSleeper());
    currentSleeper() = std::move(sleeper);
    return old;
}

void sleepFor(std::chrono::seconds duration)
{
    // The sleeper is copied under the lock and run outside it, so a long wait doesn't hold
    // setSleeper off; an empty sleeper waits not at all.
    Sleeper sleeper;
    {
        std::lock_guard guard(sleeperLock());
        sleeper = currentSleeper();
    }
    if (sleeper)
        sleeper(duration);
}

}  // namespace hub
