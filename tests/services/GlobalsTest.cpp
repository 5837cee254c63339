/*
 * Tests the process-wide singletons shared between the GUI and worker threads: the DownProgress
 * download list, the KoraGlobals and RunExeList registries, and the signal buses. The download
 * list maps module names to shared DownRecordPtr records. Workers look records up and update them
 * while the GUI thread inserts, replaces and removes entries, and a replaced record stays valid
 * for whoever still holds it. In-thread emits run receivers in connection order before emit
 * returns, while emits from another thread are queued to the receiver's thread. Tests remove what
 * they add to the shared lists.
 */
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/DetailBus.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST(DownList, FourWorkersAddWhileTheGuiThreadReplacesOtherEntries)
{
    DownListMap &list = DownProgress.downList;
    // A fresh progress record starts with all_size 1, down_size 0, stop 0 and status Downloading.
    const DownRecordPtr job = makeProgressRecord();
    EXPECT_EQ(job->all_size, 1);
    EXPECT_EQ(job->down_size, 0);
    EXPECT_EQ(job->stop, 0);
    EXPECT_EQ(job->downstatus, DownRecord::Downloading);
    list.insert(QStringLiteral("job"), job);

    constexpr int kWorkers = 4;
    constexpr int kChunks = 20000;
    // Workers spin on go so all four start together, giving the most overlap with the GUI-thread
    // loop.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kChunks; ++i) {
                // Each chunk looks its record up again, as engine threads do.
                if (DownRecordPtr record = list.find(QStringLiteral("job")))
                    record->down_size += 3;
            }
        });
    }
    go = true;
    // Meanwhile the GUI thread cycles seven other names, putting a progress record and then a
    // queue entry under each and removing every third, while "job" must stay present throughout.
    for (int i = 0; i < 5000; ++i) {
        const QString other = QStringLiteral("other%1").arg(i % 7);
        list.insert(other, makeProgressRecord());
        list.insert(other, makeQueueEntry(other, {{"vercode", i}}));
        if (i % 3 == 0)
            list.remove(other);
        EXPECT_TRUE(list.contains(QStringLiteral("job")));
    }
    for (std::thread &t : workers)
        t.join();
    // 4 workers × 20000 chunks × 3 = 240000; an exact total means no increment was lost between
    // threads.
    EXPECT_EQ(job->down_size, qint64(kWorkers) * kChunks * 3);

    // Empties the shared list for later tests.
    for (const QString &name : list.names())
        list.remove(name);
    EXPECT_TRUE(list.isEmpty());
}

TEST(DownList, AWorkerKeepsItsRecordAfterTheQueueReplacesIt)
{
    DownListMap &list = DownProgress.downList;
    // insertIfAbsent returns false for a name already present and keeps the first entry.
    ASSERT_TRUE(list.insertIfAbsent(QStringLiteral("m"), makeQueueEntry(QStringLiteral("m"), {{"name", "m"}})));
    EXPECT_FALSE(list.insertIfAbsent(QStringLiteral("m"), makeQueueEntry(QStringLiteral("m"), {})))
        << "a module is queued once";
    EXPECT_EQ(list.find(QStringLiteral("m"))->downstatus, DownRecord::Queued);
    EXPECT_EQ(list.find(QStringLiteral("m"))->btninfo["name"], "m");

    // insert replaces unconditionally; the record held below stays alive through its shared
    // pointer after the next insert replaces it in the list.
    list.insert(QStringLiteral("m"), makeProgressRecord());
    DownRecordPtr held = list.find(QStringLiteral("m"));
    list.insert(QStringLiteral("m"), makeProgressRecord());  // next step
    held->down_size += 10;
    held->stop = 1;
    // Writes to the held record don't reach the replacement, which still has down_size 0 and stop
    // 0.
    EXPECT_EQ(list.find(QStringLiteral("m"))->down_size, 0);
    EXPECT_EQ(list.find(QStringLiteral("m"))->stop, 0);
    // take removes and returns the record, so a second take finds nothing and returns nullptr.
    EXPECT_EQ(list.take(QStringLiteral("m"))->downstatus, DownRecord::Downloading);
    EXPECT_EQ(list.take(QStringLiteral("m")), nullptr);
    EXPECT_EQ(held->down_size, 10);
}

TEST(DownList, DoneCarriesTheQueueEntry)
{
    // The spies record each emission's arguments; down_done carries the queue entry as a
    // DownRecordPtr inside a QVariant, down_error only the name.
    QSignalSpy done(&DownProgress, &DownListProgress::down_done);
    QSignalSpy error(&DownProgress, &DownListProgress::down_error);
    const DownRecordPtr entry = makeQueueEntry(QStringLiteral("m"), {{"name", "m"}, {"vercode", 15}});
    emit DownProgress.down_done(entry);
    emit DownProgress.down_error(QStringLiteral("m"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<DownRecordPtr>()->btninfo["vercode"], 15);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).toString(), QStringLiteral("m"));
}

TEST(KoraGlobals, DefaultsAndTheLockedFields)
{
    // A separate ToolGlobals checks the defaults without touching the shared KoraGlobals, which
    // must be the object koraGlobals() returns.
    ToolGlobals fresh;
    EXPECT_EQ(fresh.theme(), QStringLiteral("LIGHT"));
    EXPECT_EQ(fresh.version, QStringLiteral("1.0"));
    EXPECT_EQ(fresh.vercode, 10);
    EXPECT_EQ(fresh.app_color, QStringLiteral("#8959f4"));
    EXPECT_EQ(fresh.app_color_red, QStringLiteral("#ec3a4e"));
    EXPECT_TRUE(fresh.app_data.is_object());
    EXPECT_FALSE(fresh.isShenhe);
    EXPECT_EQ(&KoraGlobals, &koraGlobals());

    // No stored theme at start is no value, not the default.
    fresh.setTheme(std::nullopt);
    EXPECT_FALSE(fresh.theme().has_value());

    // Request threads write the device id while the GUI thread switches themes.
    std::vector<std::thread> requests;
    // Four threads set their device id 2000 times each and read the theme while the main thread
    // flips the theme; every read must be a whole id, never a torn value.
    for (int t = 0; t < 4; ++t)
        requests.emplace_back([&fresh, t] {
            for (int i = 0; i < 2000; ++i) {
                fresh.setDeviceId(QStringLiteral("device-%1").arg(t));
                EXPECT_TRUE(fresh.deviceId().startsWith(QStringLiteral("device-")));
                (void)fresh.theme();
            }
        });
    // The last iteration, i = 1999, is odd, so the final theme is DARK.
    for (int i = 0; i < 2000; ++i)
        fresh.setTheme(i % 2 ? QStringLiteral("DARK") : QStringLiteral("LIGHT"));
    for (std::thread &t : requests)
        t.join();
    EXPECT_EQ(fresh.theme(), QStringLiteral("DARK"));
}

TEST(KoraGlobals, MainWindowReferenceDoesNotOutliveTheWindow)
{
    auto window = std::make_unique<QObject>();
    // app_self acts as a guarded pointer: once the window is destroyed, both it and appSelfAs read
    // null.
    KoraGlobals.app_self = window.get();
    EXPECT_EQ(KoraGlobals.appSelfAs<QObject>(), window.get());
    window.reset();
    EXPECT_EQ(KoraGlobals.app_self, nullptr);
    EXPECT_EQ(KoraGlobals.appSelfAs<QObject>(), nullptr);
}

TEST(RunExeList, RunnersAreHeldWithoutOwningThem)
{
    auto runner = std::make_unique<QObject>();
    // runProcessList doesn't own the runner: destroying the runner leaves the entry in place, and
    // its value then reads null.
    RunExeList.runProcessList.insert(QStringLiteral("m"), runner.get());
    RunExeList.runDataList["m"] = {{"name", "m"}};
    EXPECT_TRUE(RunExeList.runProcessList.contains(QStringLiteral("m")));
    runner.reset();
    EXPECT_EQ(RunExeList.runProcessList.value(QStringLiteral("m")), nullptr);
    // Both entries are removed so the shared lists are empty again for other tests.
    RunExeList.runProcessList.remove(QStringLiteral("m"));
    RunExeList.runDataList.erase("m");
    EXPECT_TRUE(RunExeList.runDataList.empty());

    QSignalSpy stop(&RunExeList, &RunExeProcessList::runProcessSignal);
    QSignalSpy all(&RunExeList, &RunExeProcessList::stopAllProcess);
    emit RunExeList.runProcessSignal(QStringLiteral("m"));
    emit RunExeList.stopAllProcess();
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(all.count(), 1);
}

TEST(Buses, DirectSignalsRunEveryReceiverInOrderBeforeEmitReturns)
{
    QObject receiver;
    QStringList seen;
    // Both lambdas are direct connections in this thread, so they run in connection order and seen
    // is filled before emit returns.
    QObject::connect(&signalBus, &MainSignalBus::mainSignal, &receiver,
                     [&](const QString &command, const QString &value) { seen << command + u'=' + value; });
    QObject::connect(&signalBus, &MainSignalBus::mainSignal, &receiver, [&](const QString &, const QString &) { seen << QStringLiteral("second"); });
    nlohmann::ordered_json started;
    QObject::connect(&signalBus, &MainSignalBus::startModuleApp, &receiver,
                     [&](const nlohmann::ordered_json &record) { started = record; });

    emit signalBus.mainSignal(QStringLiteral("set_resize"), QString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("set_resize="), QStringLiteral("second")}));

    nlohmann::ordered_json record = {{"name", "m"}, {"moduleId", 3}};
    // Changing record after the emit doesn't reach started, which holds the record as it was when
    // sent.
    emit signalBus.startModuleApp(record);
    record["name"] = "changed";
    EXPECT_EQ(started["name"], "m") << "the receiver sees the record as it was sent";

    QSignalSpy dots(&signalBus, &MainSignalBus::RedDotSignal);
    QSignalSpy width(&signalBus, &MainSignalBus::widthSignal);
    QSignalSpy web(&signalBus, &MainSignalBus::showWebUrl);
    emit signalBus.RedDotSignal(QStringLiteral("nav_down"), true);
    emit signalBus.widthSignal(1280);
    emit signalBus.showWebUrl(QStringLiteral("https://example.invalid/terms"), QStringLiteral("使用协议"));
    ASSERT_EQ(dots.count(), 1);
    EXPECT_TRUE(dots.at(0).at(1).toBool());
    EXPECT_EQ(width.at(0).at(0).toInt(), 1280);
    EXPECT_EQ(web.at(0).at(1).toString(), QStringLiteral("使用协议"));

    // Receivers destroyed get nothing more.
    {
        // The lambda captures hits; destroying card at the end of the block ends its connection,
        // so the emit after the block must not reach the vanished counter.
        QObject card;
        int hits = 0;
        QObject::connect(&upDataBus, &UpDataSignalBus::del_fav, &card, [&](const QString &) { ++hits; });
        emit upDataBus.del_fav(QStringLiteral("m"));
        EXPECT_EQ(hits, 1);
    }
    emit upDataBus.del_fav(QStringLiteral("m"));
}

TEST(Buses, PicturesArriveQueuedOnTheGuiThread)
{
    QObject card;
    QThread *deliveredOn = nullptr;
    QString path;
    // card lives on the test thread, so an emit from another thread is queued to it rather than
    // run on the emitting thread.
    QObject::connect(&DetailBus, &DetailSignal::image_downed, &card, [&](const QString &name, const QString &file) {
        deliveredOn = QThread::currentThread();
        path = name + u'=' + file;
    });
    std::thread worker([] { emit DetailBus.image_downed(QStringLiteral("cover.png"), QStringLiteral("/cache/cover.png")); });
    worker.join();
    // After join the slot still hasn't run: it waits in the test thread's event queue until
    // processEvents.
    EXPECT_EQ(deliveredOn, nullptr) << "not delivered on the worker";
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(path, QStringLiteral("cover.png=/cache/cover.png"));
}
