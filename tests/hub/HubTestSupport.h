/*
 * Shared groundwork for the hub tests. For each test, HubTest starts a FakeHub and sets
 * KORA_HUB_ENDPOINT to it. It swaps the retry sleeper for one that appends each requested wait to
 * `waits`, saves the download settings, and registers a fresh progress record under the job name
 * "job". TearDown undoes each of these steps, so a sleeper or settings changed through
 * downloadSettings() do not outlive the test. The free functions each fill one kind of FileFault
 * for FakeHub::setFault, and stopAfterReceived turns the record's stop flag into a server hook
 * that fires partway through a transfer.
 */
#pragma once
// A fake hub on 127.0.0.1 as the engine's endpoint, retry waits recorded
// instead of slept, a temporary cache folder and the job's progress record.
#include "HubFixtures.h"
#include "fakeserver/FakeHub.h"
#include "hub/DownloadSettings.h"
#include "hub/JobProgress.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Only statuses is filled; tests queue as many entries as failed answers they want, e.g. six 404s
// to use up six attempts.
inline fakeserver::FileFault statusFault(std::vector<int> statuses)
{
    fakeserver::FileFault f;
    f.statuses = std::move(statuses);
    return f;
}

// The connection breaks after `after` bytes, `count` times; dropFault(3000, 1) makes the second
// request resume at byte 3000.
inline fakeserver::FileFault dropFault(int64_t after, int count)
{
    fakeserver::FileFault f;
    f.dropAfter = after;
    f.dropCount = count;
    return f;
}

inline fakeserver::FileFault stallFault(int64_t after, std::chrono::milliseconds stall)
{
    fakeserver::FileFault f;
    f.stallAfter = after;
    f.stall = stall;
    return f;
}

inline fakeserver::FileFault hookFault(std::function<void(int64_t)> onSent)
{
    fakeserver::FileFault f;
    f.onSent = std::move(onSent);
    return f;
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.start();
        qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub.baseUrl()));
        savedSettings = hub::downloadSettings();
        // The sleeper records seconds instead of waiting, so back-offs such as 0, 2, 4, 8, 16 can
        // be asserted without slowing the test; recordedWaits reads under the same lock.
        oldSleeper = hub::setSleeper([this](std::chrono::seconds s) {
            std::lock_guard lock(waitLock);
            waits.push_back(int(s.count()));
        });
        record = makeProgressRecord();
        // Registered under "job", the name options() and fetch pass, so the code under test finds
        // this record; TearDown removes it again.
        DownProgress.downList.insert(QStringLiteral("job"), record);
    }

    void TearDown() override
    {
        DownProgress.downList.remove(QStringLiteral("job"));
        hub::setSleeper(oldSleeper);
        hub::downloadSettings() = savedSettings;
        hub.stop();
        qunsetenv("KORA_HUB_ENDPOINT");
    }

    std::vector<int> recordedWaits()
    {
        std::lock_guard lock(waitLock);
        return waits;
    }

    QString cacheDir() const { return dir.path() + QStringLiteral("/cache"); }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // An absent or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // On failure ASSERT_TRUE only returns from this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray body(uint32_t seed, int64_t offset, int64_t length)
    {
        return QByteArray::fromStdString(fakeserver::FakeHub::content(seed, offset, length));
    }

    // A server hook that sets the job's stop flag, once, when `bytes` of the
    // file have gone out and the client has received them (the server waits
    // for that), so the stop lands mid-way.
    std::function<void(int64_t)> stopAfterReceived(qint64 bytes)
    {
        auto rec = record;
        auto fired = std::make_shared<std::atomic<bool>>(false);
        // down_size at the moment the hook is made; the hook waits until the client has counted
        // `at` bytes beyond it.
        const qint64 base = rec->down_size.load();
        return [rec, bytes, fired, base](int64_t at) {
            // Fires once: later sends at or beyond `bytes` return at once through the exchange.
            if (at < bytes || fired->exchange(true))
                return;
            // Waits at most 500 × 2 ms, about one second, then sets stop even if the client has
            // not caught up.
            for (int i = 0; i < 500 && rec->down_size.load() < base + at; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            rec->stop = 1;
        };
    }

    fakeserver::FakeHub hub;
    QTemporaryDir dir;
    DownRecordPtr record;
    hub::DownloadSettings savedSettings;
    hub::Sleeper oldSleeper;
    std::mutex waitLock;
    std::vector<int> waits;
};
