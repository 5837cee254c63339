#pragma once
// A main window built in the test process as the entry builds it, against
// the fake web API (development run), its immediate process ends caught.
#include "module/common/globals/ProcessEnd.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/RegSetting.h"
#include "module/main/mainWidget.h"
#include "support/Dialogs.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace maintest {

// A click on a row of the window's navigation.
inline void clickRow(QWidget *row)
{
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
}

class MainWindowTest : public ::testing::Test
{
protected:
    using Json = nlohmann::ordered_json;

    // One server for the whole program: the error upload keeps the client
    // (and so the address) it made first.
    static void SetUpTestSuite()
    {
        serverInstance = new fakeserver::FakeServer;
        apiInstance = new fakeserver::FakeWebApi(
            *serverInstance, fakeserver::WebApiOptions{testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix});
        serverInstance->start();
        qputenv("KORA_API_DEV_BASE_URL", QByteArray::fromStdString(apiInstance->baseUrl()));
    }
    static void TearDownTestSuite()
    {
        serverInstance->stop();
        delete apiInstance;
        delete serverInstance;
    }

    void SetUp() override
    {
        api->setData("get/getdata", api->startupData());
        RegWindowSettings.clearSettings();
        KoraGlobals.app_is_exe = false;
        KoraGlobals.token = QStringLiteral("dev-token-0000");
        KoraGlobals.launcherPID = 0;
        KoraGlobals.loginPID = 0;
        RunExeList.runProcessList.clear();
        RunExeList.runDataList = Json::object();
    }
    void TearDown() override
    {
        window.reset();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
    }

    // Builds the window; false when the start-up ended the process.
    bool build(std::optional<Json> startupData = std::nullopt)
    {
        if (startupData)
            api->setData("get/getdata", *startupData);
        window = std::make_unique<mainWindow>();
        window->setModuleStopWait(500);
        window->init_app_widget();
        window->initMainWindow();
        return !exitCode.has_value();
    }

    static inline fakeserver::FakeServer *serverInstance = nullptr;
    static inline fakeserver::FakeWebApi *apiInstance = nullptr;
    fakeserver::FakeServer &server = *serverInstance;
    fakeserver::FakeWebApi *api = apiInstance;
    std::unique_ptr<mainWindow> window;
    std::optional<int> exitCode;
    kora::ScopedProcessEnd processEnd{[this](int code) { exitCode = code; }};
    testenv::DialogScript dialogs{nullptr, testenv::DialogScript::Others::Leave};
};

}  // namespace maintest
