#pragma once
// The downloads tests: a fake web API and a fake hub on 127.0.0.1, the shared
// library and torch folders and the module's base folder in a temporary
// folder, short card delays and a clock the test can step.
#include "api/ApiTestSupport.h"
#include "fakeserver/DemoDownloads.h"
#include "fakeserver/FakeHub.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "hub/DownloadSettings.h"
#include "hub/HubFixtures.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/views/pagedown/myDownIng/WidgetItem.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace downtest {

using apitest::waitUntil;

using testenv::readFile;
using testenv::writeFile;

class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed probe answers device questions for the whole test and is removed again in
        // TearDown.
        getDeviceInfo::setProbe(&probe);
        // The fake API is built over the server before the server starts.
        api = std::make_unique<fakeserver::FakeWebApi>(server, apitest::testSigning());
        server.start();
        hub.start();
        // Both the normal and the dev API base point at the same fake, so whichever one the code
        // picks reaches it.
        qputenv("KORA_API_BASE_URL", QByteArray::fromStdString(api->baseUrl()));
        qputenv("KORA_API_DEV_BASE_URL", QByteArray::fromStdString(api->baseUrl()));
        qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub.baseUrl()));
        // The engine's retry waits pass at once.
        oldSleeper = hub::setSleeper([](std::chrono::seconds) {});
        // The global library and torch paths point into the temporary folder, and mkpath creates
        // their parents too.
        KoraGlobals.libspath = dir.filePath(QStringLiteral("library/Libs"));
        KoraGlobals.torchpath = dir.filePath(QStringLiteral("library/torchlibs"));
        QDir().mkpath(KoraGlobals.libspath);
        QDir().mkpath(KoraGlobals.torchpath);
        myDownIng::CardTiming &timing = myDownIng::CardTiming::current();
        // CardTiming::current() is shared by every test, so it is copied before being shortened
        // and restored in TearDown.
        savedTiming = timing;
        timing.startDelay = std::chrono::milliseconds(10);
        timing.tick = std::chrono::milliseconds(50);
        timing.installTick = std::chrono::milliseconds(50);
        timing.endTipsDelay = std::chrono::milliseconds(10);
    }

    void TearDown() override
    {
        myDownIng::CardTiming::current() = savedTiming;
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
        // The servers stop in the reverse order of their start, after the download list is empty.
        hub.stop();
        server.stop();
        getDeviceInfo::setProbe(nullptr);
        hub::setSleeper(oldSleeper);
    }

    // The install folder of a module below the temporary base folder.
    QString installFolder(const QString &name) const
    {
        // For example, the name "waiting" gives <temporary
        // folder>/base/KoraAImodules/modules/waiting.
        return dir.filePath(QStringLiteral("base/KoraAImodules/modules/") + name);
    }

    // Queues a module as the action button does.
    DownRecordPtr queue(const QString &name, const QString &type = QStringLiteral("down"))
    {
        // The entry's title is "标题 " followed by the name, its size reads "1.2GB", its vercode is
        // 7 and its type defaults to "down". Its install_path is the module's installFolder, so
        // nothing is written outside the temporary folder.
        nlohmann::ordered_json btninfo = {{"name", name.toStdString()},      {"title", "标题 " + name.toStdString()},
                                          {"size", "1.2GB"},                 {"vercode", 7},
                                          {"type", type.toStdString()},      {"modelvercode", 0},
                                          {"install_path", installFolder(name).toStdString()}};
        DownRecordPtr entry = makeQueueEntry(name, btninfo);
        // The entry is registered under its name so the page and cards can find it, and it is
        // returned for building a card.
        DownProgress.downList.insert(name, entry);
        return entry;
    }

    apitest::FixedProbe probe;
    // It holds every folder the fixture makes and goes away with the fixture.
    QTemporaryDir dir;
    fakeserver::FakeServer server;
    std::unique_ptr<fakeserver::FakeWebApi> api;
    fakeserver::FakeHub hub;
    myDownIng::CardTiming savedTiming;
    hub::Sleeper oldSleeper;
};

}  // namespace downtest
