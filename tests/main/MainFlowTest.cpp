// KoraMain's window against the fake web API and the fake model hub, driven
// the way a user drives it: from the catalogue to the detail page, a
// favourite across pages, a download through the picker to a running module,
// and a quit in the middle of a download.
#include "module/common/globals/ProcessEnd.h"
#include "MainWindowSupport.h"
#include "actions/ActionsTestSupport.h"
#include "fakeserver/DemoDownloads.h"
#include "fakeserver/FakeHub.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "forms/FormTestSupport.h"
#include "hub/DownloadSettings.h"
#include "kit/fluent/RoundMenu.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/ProcessExample.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/floatingtip/FloatingToolTip.h"
#include "module/common/widgets/listitem/listItem.h"
#include "module/common/widgets/pageitem/pageCommonWidget.h"
#include "module/main/mainWidget.h"
#include "module/views/pagedetail/pageDetail.h"
#include "module/views/pagedown/myDown/myDown.h"
#include "module/views/pagedown/myDownIng/Widget.h"
#include "module/views/pagedown/myDownIng/WidgetItem.h"
#include "module/views/pagedown/pageDown.h"
#include "module/views/pagelist/pageList.h"
#include "module/views/pagemodule/myModule.h"
#include "module/views/pagerun/pageRunMain.h"
#include "platform/ModuleProcesses.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using Json = nlohmann::ordered_json;
using actionstest::DialogScript;
using apitest::waitUntil;
using maintest::clickRow;
using testenv::readFile;

namespace {

constexpr qint64 GB = actionstest::GB;

class MainFlowTest : public ::testing::Test {
protected:
    // One set of services for the program: the error upload keeps the client
    // (and so the address) it made first.
    static void SetUpTestSuite()
    {
        server = new fakeserver::FakeServer;
        api = new fakeserver::FakeWebApi(
            *server, fakeserver::WebApiOptions{testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix});
        hub = new fakeserver::FakeHub;
        downloads = new fakeserver::DemoDownloads{"demo-archive-pw", TEST_MODULE_PROGRAM};
        std::vector<std::string> names;
        for (const auto &m : api->modules())
            names.push_back(m["btninfo"]["name"].get<std::string>());
        downloads->addRepos(*hub, names);
        api->setPlanProvider([](const std::string &name, const std::string &title, const std::string &type) {
            return downloads->plan(name, title, type);
        });
        server->start();
        hub->start();
        qputenv("KORA_API_DEV_BASE_URL", QByteArray::fromStdString(api->baseUrl()));
        qputenv("KORA_HUB_ENDPOINT", QByteArray::fromStdString(hub->baseUrl()));
    }
    static void TearDownTestSuite()
    {
        hub->stop();
        server->stop();
        delete downloads;
        delete hub;
        delete api;
        delete server;
    }

    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        // Two volumes over temporary folders; the roomier one takes modules.
        for (const auto &[name, free] : {std::pair{QStringLiteral("sys"), 20 * GB}, {QStringLiteral("data"), 200 * GB}}) {
            const QString root = tree.filePath(name);
            QDir().mkpath(root);
            volumes.list << root;
            volumes.free[root] = free;
        }
        platform::setVolumeProvider(&volumes);
        oldSleeper = hub::setSleeper([](std::chrono::seconds) {});
        myDownIng::CardTiming &timing = myDownIng::CardTiming::current();
        savedTiming = timing;
        timing.startDelay = timing.tick = timing.installTick = timing.endTipsDelay = std::chrono::milliseconds(50);
        pagedown::PageTiming::current().render = std::chrono::milliseconds(30);
        pagedown::PageTiming::current().reloadAfterInstall = std::chrono::milliseconds(30);

        RegWindowSettings.clearSettings();
        RegInstalled.clearSettings();
        RegModulespath.clearSettings();
        KoraGlobals.drivesList.clear();
        KoraGlobals.app_is_exe = false;
        KoraGlobals.token = QStringLiteral("dev-token-0000");
        RunExeList.runProcessList.clear();
        RunExeList.runDataList = Json::object();
        hub->clearFaults();
    }

    void TearDown() override
    {
        ProcessExample::endAllNow(3000);
        window.reset();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
        RunExeList.runProcessList.clear();
        RunExeList.runDataList = Json::object();
        myDownIng::CardTiming::current() = savedTiming;
        pagedown::PageTiming::current() = {};
        hub::setSleeper(oldSleeper);
        platform::setVolumeProvider(nullptr);
        KoraGlobals.app_self = nullptr;
    }

    // Builds and shows the window as the entry does; false when it ended the process.
    bool build()
    {
        window = std::make_unique<mainWindow>();
        window->setModuleStopWait(3000);
        window->init_app_widget();
        window->initMainWindow();
        window->resize(1400, 900);
        window->show();
        return !exitCode.has_value() && QTest::qWaitForWindowExposed(window.get());
    }

    // The home card of a module once the catalogue shows it, or null.
    listItem *homeCard(const QString &name)
    {
        listItem *found = nullptr;
        waitUntil([&] {
            const auto &records = window->page_list_widget->pagelist;
            for (int i = 0; i < int(records.size()); ++i) {
                listItem *card = window->page_list_widget->cardAt(i);
                if (card && card->isVisible() && (*records[size_t(i)])["name"] == name.toStdString())
                    found = card;
            }
            return found != nullptr;
        });
        return found;
    }

    // The visible row card titled so below a page, or null.
    static pageCommonWidget *rowCard(QWidget *page, const QString &title)
    {
        for (auto *card : page->findChildren<pageCommonWidget *>())
            if (card->isVisible() && card->Title->text() == title)
                return card;
        return nullptr;
    }

    // Clicks a module's download button on the home page and takes the
    // picker's proposal.
    void downloadFromHome(const QString &name, QString *proposal = nullptr)
    {
        listItem *card = homeCard(name);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->DownButton->isVisible());
        DialogScript script(window.get());
        script.picker([proposal](folderselector::FolderSelector *picker) {
            if (proposal)
                *proposal = picker->LineEdit->text();
            picker->PrimaryPushButton->click();
        });
        card->DownButton->click();
        ASSERT_TRUE(waitUntil([&] { return script.done(); }, 10000));
        EXPECT_EQ(script.unexpected, 0) << script.unexpectedTexts.join(u'|').toStdString();
    }

    static inline fakeserver::FakeServer *server = nullptr;
    static inline fakeserver::FakeWebApi *api = nullptr;
    static inline fakeserver::FakeHub *hub = nullptr;
    static inline fakeserver::DemoDownloads *downloads = nullptr;

    QTemporaryDir tree;
    actionstest::FakeVolumes volumes;
    myDownIng::CardTiming savedTiming;
    hub::Sleeper oldSleeper;
    std::unique_ptr<mainWindow> window;
    std::optional<int> exitCode;
    kora::ScopedProcessEnd processEnd{[this](int code) { exitCode = code; }};
};

TEST_F(MainFlowTest, HomePageShowsTheDemoCatalogueAndACardOpensItsDetail)
{
    ASSERT_TRUE(build());
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_list_widget);
    listItem *card = homeCard(QStringLiteral("VoiceClone"));
    ASSERT_NE(card, nullptr);
    EXPECT_GE(window->page_list_widget->pagelist.size(), 12u);
    EXPECT_EQ(card->SubtitleLabel->text(), QStringLiteral("声临其境 声音克隆"));
    // The cover arrives from the server and is written back for the page.
    ASSERT_TRUE(waitUntil([&] { return (*card->item_data)["imgurl"].is_string(); }));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString((*card->item_data)["imgurl"].get<std::string>())));

    QTest::mousePress(card->SubtitleLabel, Qt::LeftButton, {}, card->SubtitleLabel->rect().center());
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_detail_widget);
    EXPECT_EQ(window->page_detail_widget->name.value_or(QString()), QStringLiteral("VoiceClone"));
    EXPECT_TRUE(window->nav_home->isSelected);
}

TEST_F(MainFlowTest, FavouriteFromTheHomePageAndItsRemovalOnMyModules)
{
    ASSERT_TRUE(build());
    listItem *card = homeCard(QStringLiteral("FaceFix"));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ((*card->item_data)["isfav"], false);
    const size_t favRequests = server->count("POST", "/api/set/addfav");

    card->TransparentToolButton->click();
    EXPECT_TRUE(formtest::iconDrawnIn(card->TransparentToolButton, QColor(KoraGlobals.app_color_red)));
    ASSERT_TRUE(waitUntil([&] { return server->count("POST", "/api/set/addfav") == favRequests + 1; }));
    EXPECT_EQ(server->requests("POST", "/api/set/addfav").back().formValue("types"), "add");

    // "我的模块" lists it next to the demo's own favourites.
    clickRow(window->nav_modele);
    pageCommonWidget *favourite = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (favourite = rowCard(window->page_module_widget, QStringLiteral("焕颜 老照片修复"))); }));
    EXPECT_NE(rowCard(window->page_module_widget, QStringLiteral("画境 AI 绘画")), nullptr);

    // "取消收藏" there greys the heart on the home card.
    ASSERT_EQ(favourite->ciButton_2->text(), QStringLiteral("取消收藏"));
    favourite->ciButton_2->click();
    EXPECT_FALSE(favourite->isVisible());
    EXPECT_EQ((*card->item_data)["isfav"], false);
    EXPECT_TRUE(formtest::iconDrawnIn(card->TransparentToolButton, QColor("#666666")));
    ASSERT_TRUE(waitUntil([&] { return server->count("POST", "/api/set/addfav") == favRequests + 2; }));
    EXPECT_EQ(server->requests("POST", "/api/set/addfav").back().formValue("types"), "del");
}

// The whole road of a module: download button, picker, plan and hub, the
// password-protected archive installed, then started from its card and
// stopped on the running page.
TEST_F(MainFlowTest, DownloadInstallStartAndStopADemoModule)
{
    ASSERT_TRUE(build());
    const QString name = QStringLiteral("Upscaler");
    QString proposal;
    downloadFromHome(name, &proposal);
    const QString base = volumes.list[1] + QStringLiteral("/KoraAImodules");
    EXPECT_EQ(proposal, base);
    EXPECT_EQ(window->stackedWidget->currentWidget(), window->page_down_widget);
    EXPECT_EQ(window->page_down_widget->stackedWidget->currentWidget(),
              static_cast<QWidget *>(window->page_down_widget->myDownIng));

    // The card runs the plan and installs; the version is recorded.
    myDownIng::WidgetItem *downCard = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        downCard = window->page_down_widget->myDownIng->findChild<myDownIng::WidgetItem *>();
        return downCard && downCard->CaptionLabel->text() == QStringLiteral("安装成功");
    }, 60000)) << (downCard ? downCard->CaptionLabel->text().toStdString() : "no card");
    const QString install = base + QStringLiteral("/modules/") + name;
    EXPECT_TRUE(QFileInfo(install + u'/' + name).isExecutable());
    EXPECT_EQ(readFile(install + QStringLiteral("/config/settings.json")), "{\"demo\": true}\n");
    EXPECT_EQ(QFileInfo(install + QStringLiteral("/models/weights.bin")).size(), 3 * 1024 * 1024);
    EXPECT_EQ(RegInstalled.getValue(name).toInt(), 6);
    EXPECT_EQ(RegModulespath.getValue(name).toString(), base);

    // "我下载的" lists it.
    window->page_down_widget->Pivot->item(QStringLiteral("myDown"))->click();
    ASSERT_TRUE(waitUntil([&] { return rowCard(window->page_down_widget->myDown, QStringLiteral("超清 图片放大")); }));

    // Back home the card offers the start; the module runs and is listed.
    clickRow(window->nav_home);
    listItem *card = homeCard(name);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return (*card->item_data)["btninfo"]["type"] == "start"; }, 5000));
    fluent::PushButton *start = card->BuyButton->isVisible() ? static_cast<fluent::PushButton *>(card->BuyButton)
                                                             : card->DownButton;
    EXPECT_EQ(start->text(), QStringLiteral("启动"));
    start->click();
    EXPECT_EQ(window->_FloatingToolTip->loadtitle, QStringLiteral("超清 图片放大"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(install + QStringLiteral("/started.json")); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return window->_FloatingToolTip->loadtitle.isEmpty(); }, 10000));
    EXPECT_TRUE(RunExeList.runProcessList.contains(name));

    clickRow(window->nav_run);
    pageCommonWidget *running = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (running = rowCard(window->page_run_widget, QStringLiteral("超清 图片放大"))); }));
    DialogScript script(window.get());
    QString question;
    script.box(true, &question);
    running->zhuButton->click();
    ASSERT_TRUE(waitUntil([&] { return script.done(); }));
    EXPECT_EQ(question, QStringLiteral("确定要停止运行吗？"));

    // The module is told to exit over its pipe and goes; nothing is left running.
    ASSERT_TRUE(waitUntil([&] { return RunExeList.runProcessList.isEmpty(); }, 10000));
    EXPECT_TRUE(readFile(install + QStringLiteral("/messages.jsonl")).contains("\"EXIT\""));
    EXPECT_EQ(script.unexpected, 0) << script.unexpectedTexts.join(u'|').toStdString();
}

// Quit while a file is still coming: the transfer is stopped and the
// window closes normally, without leaving a worker to the process end.
TEST_F(MainFlowTest, QuitDuringADownloadStopsItWithinTheBound)
{
    fakeserver::FileFault slow;
    slow.stallAfter = 512 * 1024;
    slow.stall = std::chrono::milliseconds(5000);
    hub->setFault("weights.bin", slow);
    ASSERT_TRUE(build());
    downloadFromHome(QStringLiteral("MusicGen"));
    ASSERT_TRUE(waitUntil([&] { return !hub->fileRequests("weights.bin").empty(); }, 20000));
    QTest::qWait(300);  // the answer is now held in its stall

    DialogScript script(window.get());
    QString question;
    script.box(true, &question);
    window->tray_menu_out->trigger();
    EXPECT_EQ(question, QStringLiteral("还有未完成的下载任务，退出则中断下载。确定要退出吗？"));
    EXPECT_FALSE(exitCode.has_value()) << "a worker outlived the bounded wait";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RegInstalled.getValue(QStringLiteral("MusicGen")).isValid());
}

}  // namespace
