// A download card from its turn to its end: the plan answers, the walk over the
// steps, stop, the install of a real password-protected archive, and the
// once-a-second figures.
#include "DownloadsTestSupport.h"

#include "module/common/signals/SignalBus.h"
#include "module/views/pagedown/myDownIng/DownloadThread.h"
#include "support/Dialogs.h"

#include <QSignalSpy>

using namespace downtest;
using Json = nlohmann::ordered_json;
using myDownIng::WidgetItem;

namespace {

// Password of both archives made in SetUp and of the steps that unpack them; it is also searched
// for in captured console output.
const std::string kPassword = "pw-测试-1";

class DownloadCardTest : public DownloadsTest {
protected:
    // Serves three repositories from the fake hub: a plain model with a 200000-byte file and a
    // README, and two 7z archives locked with kPassword.
    void SetUp() override
    {
        DownloadsTest::SetUp();
        hub.addRepo(hubRepo("model", "org", "weights", {hubFile("model.bin", 200000, 1), hubFile("README.md", 30, 3)}));
        const std::string demo = fakeserver::make7z({{"demo", "#!/bin/sh\necho ok\n"}, {"config/a.json", "{}"}},
                                                    kPassword);
        hub.addRepo(hubRepo("model", "org", "demo.app", {fakeserver::HubFile::fixed("demo.7z", demo)}));
        hub.addRepo(hubRepo("model", "org", "torch",
                            {fakeserver::HubFile::fixed("torch.7z",
                                                        fakeserver::make7z({{"tl/version.txt", "1"}}, kPassword))}));
    }

    // A model step; the *.md pattern leaves README.md out, and BtoPath puts the files under the
    // install folder's models directory.
    static Json modelStep()
    {
        return {{"type", "model"}, {"downtype", "model"}, {"id", "org/weights"}, {"filename", ""},
                {"ignore_file_pattern", "*.md"}, {"BtoPath", "models"}, {"tips", "模型"}};
    }
    // An archive step: demo.7z is fetched and, with iszip, unpacked with its password into the
    // install folder.
    static Json appStep()
    {
        return {{"type", "app"}, {"downtype", "model"}, {"id", "org/demo.app"}, {"filename", "demo.7z"},
                {"iszip", true}, {"password", kPassword}, {"tips", "程序"}};
    }
    // A library step; the tests below treat torchpath/tl/tl/version.txt as the marker that the
    // library is in place.
    static Json torchStep()
    {
        return {{"type", "torchlibs"}, {"downtype", "model"}, {"id", "org/torch"}, {"filename", "torch.7z"},
                {"dirname", "tl"}, {"checkname", "version.txt"}, {"iszip", true}, {"password", kPassword},
                {"tips", "依赖"}};
    }

    // The title becomes the card's Title, and info is the list of steps the card walks.
    void setPlan(const Json &steps) { api->setData("get/getdowninfo", {{"title", "计划标题"}, {"info", steps}}); }

    // Makes the card of a queued module and starts it as the queue does.
    std::unique_ptr<WidgetItem> startCard(const QString &name = QStringLiteral("demo"))
    {
        // queue puts the module's record in DownProgress.downList and returns it; the card is made
        // with no parent.
        auto card = std::make_unique<WidgetItem>(nullptr, queue(name));
        card->setObjectName(QStringLiteral("downIng_") + name);
        // This call sends the plan request; before it the card only waits in the queue.
        card->start_down_page();
        return card;
    }

    // DownProgress is shared by every card, so tests with several cases clear these spies between
    // them.
    QSignalSpy doneSpy{&DownProgress, &DownListProgress::down_done};
    QSignalSpy errorSpy{&DownProgress, &DownListProgress::down_error};
};

// The step with key set to value; a discarded value removes the key.
Json with(Json step, const char *key, const Json &value)
{
    // Only a Json made as value_t::discarded tests true here; null stays a value and is stored.
    if (value.is_discarded())
        step.erase(key);
    else
        step[key] = value;
    return step;
}

// True once either signal has come, whichever it was.
bool ended(QSignalSpy &done, QSignalSpy &error)
{
    return !done.isEmpty() || !error.isEmpty();
}

// Each unusable answer must end the card with its own text, one error report, a downend_ name, the
// record gone from the list and the close button shown.
TEST_F(DownloadCardTest, PlanAnswersThatCannotBeUsedEndTheCardOnce)
{
    using fakeserver::Reply;
    const struct {
        const char *what;
        std::vector<Reply> replies;
        const char *shown;
    } cases[] = {
        {"no answer", {Reply::withStatus(500), Reply::withStatus(500)}, "获取软件数据失败，请检查网络是否正常。"},
        {"refused with msg", {Reply::json(R"({"code":1003,"msg":"暂不可下载","data":{}})")}, "暂不可下载"},
        {"refused without msg", {Reply::json(R"({"code":1003,"data":{}})")}, "数据获取失败 请重试"},
        {"data null", {Reply::json(R"({"code":1001,"data":null})")}, "获取下载数据失败，请重试"},
        {"data false", {Reply::json(R"({"code":1001,"data":false})")}, "获取下载数据失败，请重试"},
        {"data empty", {Reply::json(R"({"code":1001,"data":{}})")}, "获取下载数据失败，请重试"},
        {"no steps", {Reply::json(R"({"code":1001,"data":{"title":"x","info":[]}})")}, "获取下载数据失败，请重试"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        doneSpy.clear();
        errorSpy.clear();
        server.script("POST", "/api/get/getdowninfo", c.replies);
        auto card = startCard();
        // Up to 10 s for the card to give up.
        ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 10000));
        EXPECT_EQ(card->CaptionLabel->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(errorSpy.size(), 1);
        EXPECT_TRUE(card->objectName().startsWith(QStringLiteral("downend_")));
        EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("demo")));
        EXPECT_TRUE(card->TransparentToolButton->isVisibleTo(card.get()));
        // The request carried the module's name and button state.
        const auto sent = server.requests("POST", "/api/get/getdowninfo");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().formValue("name"), "demo");
        EXPECT_EQ(sent.back().formValue("btninfotype"), "down");
        // modulevercode is "0" for a record as queue makes it.
        EXPECT_EQ(sent.back().formValue("modulevercode"), "0");
        // So the next case reads only its own request.
        server.clearRequests();
    }
}

TEST_F(DownloadCardTest, StepsRunInOrderAndTheArchiveIsInstalled)
{
    setPlan(Json::array({modelStep(), appStep()}));
    QSignalSpy redDot(&signalBus, &MainSignalBus::RedDotSignal);
    // The console is captured to prove the archive password never reaches it; finding the archive
    // name there shows that the capture worked.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto card = startCard();
    // 60 s for a real download and archive unpack.
    const bool finished = waitUntil([&] { return ended(doneSpy, errorSpy); }, 60000);
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(finished);
    EXPECT_NE(printed.find("demo.7z"), std::string::npos) << "the console was not captured";
    EXPECT_EQ(printed.find(kPassword), std::string::npos) << "the archive password was printed";
    // The status text is printed on failure to show why the card did not finish.
    ASSERT_EQ(doneSpy.size(), 1) << card->CaptionLabel->text().toStdString();
    EXPECT_EQ(errorSpy.size(), 0);
    EXPECT_EQ(doneSpy.first().at(0).value<DownRecordPtr>()->name, QStringLiteral("demo"));
    EXPECT_EQ(card->Title->text(), QStringLiteral("计划标题"));

    const QString install = installFolder(QStringLiteral("demo"));
    EXPECT_EQ(readFile(install + "/demo"), "#!/bin/sh\necho ok\n");
    EXPECT_EQ(readFile(install + "/models/model.bin").size(), 200000) << "model files land below the step's BtoPath";
    // The cache folder beside the install folder is removed after success, unlike after a failure.
    EXPECT_FALSE(QDir(QFileInfo(install).path() + "/cachedowns").exists());

    // Model listing and file before the archive's: strictly in plan order.
    const auto requests = hub.requests();
    // Index of the first hub request whose target contains needle, or -1; hence the check that
    // model.bin was requested at all.
    const auto firstOf = [&](const std::string &needle) {
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].target.find(needle) != std::string::npos)
                return int(i);
        return -1;
    };
    ASSERT_GE(firstOf("model.bin"), 0);
    EXPECT_LT(firstOf("model.bin"), firstOf("demo.7z"));

    // The red dot went on at each step start and off when the map emptied.
    int on = 0;
    // The second argument of RedDotSignal is on or off; two steps give two.
    for (const auto &call : redDot)
        on += call.at(1).toBool() ? 1 : 0;
    EXPECT_EQ(on, 2);
    ASSERT_FALSE(redDot.isEmpty());
    EXPECT_FALSE(redDot.last().at(1).toBool());
    // The status text changes after the done report, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return card->CaptionLabel->text() == QStringLiteral("安装成功"); }));
    EXPECT_EQ(card->ProgressBar->value(), 100);
}

TEST_F(DownloadCardTest, TorchLibraryInPlaceIsSkippedAndAMissingOneIsClearedFirst)
{
    // Marker in place: the step leaves the plan, the count drops, the next step starts under the same number.
    writeFile(KoraGlobals.torchpath + "/tl/tl/version.txt", "1");
    setPlan(Json::array({torchStep(), appStep()}));
    auto card = startCard();
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 60000));
    EXPECT_EQ(doneSpy.size(), 1);
    // Step 1 of 1: the skipped step leaves a total of one in CaptionLabel_7, and the archive step
    // runs as step one in CaptionLabel_5.
    EXPECT_EQ(card->CaptionLabel_7->text(), QStringLiteral("1"));
    EXPECT_EQ(card->CaptionLabel_5->text(), QStringLiteral("1"));
    // The library archive is not requested at all.
    EXPECT_TRUE(hub.fileRequests("torch.7z").empty());

    // Marker missing: the torch folder is emptied before the fetch, then refilled by the install.
    doneSpy.clear();
    QFile::remove(KoraGlobals.torchpath + "/tl/tl/version.txt");
    // A leftover file that must be gone after the install, showing that the folder was emptied.
    writeFile(KoraGlobals.torchpath + "/tl/stale.txt", "old");
    // The library now comes last, after the archive step.
    setPlan(Json::array({appStep(), torchStep()}));
    auto second = startCard(QStringLiteral("demo2"));
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 60000));
    EXPECT_EQ(doneSpy.size(), 1) << second->CaptionLabel->text().toStdString();
    EXPECT_FALSE(QFile::exists(KoraGlobals.torchpath + "/tl/stale.txt"));
    EXPECT_TRUE(QFile::exists(KoraGlobals.torchpath + "/tl/tl/version.txt"));
}

// With every step skipped the plan is empty, yet the card finishes as done, unlike an answer whose
// plan is empty from the start.
TEST_F(DownloadCardTest, APlanOfOnlyLibrariesInPlaceStillInstalls)
{
    writeFile(KoraGlobals.torchpath + "/tl/tl/version.txt", "1");
    setPlan(Json::array({torchStep()}));
    auto card = startCard();
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000));
    EXPECT_EQ(doneSpy.size(), 1);
    EXPECT_EQ(errorSpy.size(), 0);
}

TEST_F(DownloadCardTest, AFailedStepShowsTheCardsOwnTextAndReportsOnce)
{
    fakeserver::FileFault gone;
    // 404 for the file's first twelve requests.
    gone.statuses = std::vector<int>(12, 404);
    hub.setFault("demo.7z", gone);
    setPlan(Json::array({modelStep(), appStep()}));
    auto card = startCard();
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000));
    // The pause leaves time for a second report, so a count of one means exactly one.
    QTest::qWait(200);
    EXPECT_EQ(errorSpy.size(), 1);
    EXPECT_EQ(doneSpy.size(), 0);
    EXPECT_EQ(card->CaptionLabel->text(), QStringLiteral("下载失败了，请重试。"));
    EXPECT_FALSE(QFile::exists(installFolder(QStringLiteral("demo")) + "/demo"));
    EXPECT_TRUE(QDir(card->cacheDir()).exists()) << "what was fetched stays after a failure";
}

TEST_F(DownloadCardTest, AConfirmedStopEndsTheCardAsFailedWithoutInstalling)
{
    // Stop once while another step follows and once in the only step.
    for (const bool lastStep : {false, true}) {
        SCOPED_TRACE(lastStep ? "stop in the last step" : "stop mid-plan");
        doneSpy.clear();
        errorSpy.clear();
        fakeserver::FileFault slow;
        // After 1000 bytes the file stalls for 1.5 s, which keeps the step running while stop is
        // pressed.
        slow.stallAfter = 1000;
        slow.stall = std::chrono::milliseconds(1500);
        // Faults from the previous round are removed before the new one is set.
        hub.clearFaults();
        hub.setFault("model.bin", slow);
        setPlan(lastStep ? Json::array({modelStep()}) : Json::array({modelStep(), appStep()}));
        auto card = startCard();
        ASSERT_TRUE(waitUntil([&] { return card->PushButton->isVisibleTo(card.get()); }));
        // The first click only asks; PrimaryPushButton confirms, then shows a stopping text and is
        // disabled.
        card->PushButton->click();
        EXPECT_TRUE(card->PrimaryPushButton->isVisibleTo(card.get()));
        card->PrimaryPushButton->click();
        EXPECT_EQ(card->PrimaryPushButton->text(), QStringLiteral("正在停止"));
        EXPECT_FALSE(card->PrimaryPushButton->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000));
        QTest::qWait(200);
        EXPECT_EQ(errorSpy.size(), 1);
        EXPECT_EQ(doneSpy.size(), 0);
        EXPECT_EQ(card->CaptionLabel->text(), QStringLiteral("下载失败"));
        EXPECT_FALSE(QFile::exists(installFolder(QStringLiteral("demo")) + "/demo"));
        // The stopped module's record is gone from the list.
        EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("demo")));
    }
}

// The clock and the tick come from CardTiming, so the test moves the time and calls updateProgress
// itself; model.bin is held to keep the worker running meanwhile.
TEST_F(DownloadCardTest, ProgressTickReadsTheRecordOnTheInjectedClock)
{
    double clock = 1000.0;
    myDownIng::CardTiming::current().now = [&] { return clock; };
    myDownIng::CardTiming::current().tick = std::chrono::hours(1);  // the test ticks by hand
    fakeserver::FileFault held;
    // The stall starts at the first byte and lasts 3 s.
    held.stallAfter = 0;
    held.stall = std::chrono::milliseconds(3000);
    hub.setFault("model.bin", held);
    setPlan(Json::array({modelStep()}));
    auto card = startCard();
    ASSERT_TRUE(waitUntil([&] { return card->worker()->isRunning(); }));
    const DownRecordPtr record = DownProgress.downList.find(QStringLiteral("demo"));
    ASSERT_TRUE(record);
    // Waits until the worker has stored a total, before the test writes its own values.
    ASSERT_TRUE(waitUntil([&] { return record->all_size.load() > 1; }));

    // A total of 10 bytes or less counts as none: sizes move, the percentage stays 0.
    record->all_size = 10;
    record->down_size = 0;
    clock += 1;
    card->updateProgress();
    EXPECT_EQ(card->HyperlinkLabel_2->text(), QStringLiteral("0.00%"));

    // The first real total only changes the total; later totals are not taken.
    clock += 1;
    // 4 × 1048576 bytes is shown as 4.00MB, so MB here means 1048576 bytes.
    record->all_size = 4 * 1048576;
    card->updateProgress();
    EXPECT_EQ(card->CaptionLabel_4->text(), QStringLiteral("4.00MB"));
    // This total is ignored: 1 MiB of the first total, 4 MiB, gives 25.00%, not 12.50%.
    record->all_size = 8 * 1048576;
    record->down_size = 1048576;
    clock += 1;
    card->updateProgress();
    EXPECT_EQ(card->HyperlinkLabel_2->text(), QStringLiteral("25.00%"));
    EXPECT_EQ(card->CaptionLabel_2->text(), QStringLiteral("1.00MB"));
    // 1 MiB over two clock seconds gives 0.50 MB/S.
    EXPECT_EQ(card->HyperlinkLabel->text(), QStringLiteral("0.50 MB/S")) << "speed spans both seconds";
    EXPECT_EQ(card->ProgressBar->value(), 25);

    // The same clock reading changes nothing.
    record->down_size = 3 * 1048576;
    // Without a clock step the 3 MiB is not read, so the size shown stays 1.00MB.
    card->updateProgress();
    EXPECT_EQ(card->CaptionLabel_2->text(), QStringLiteral("1.00MB"));

    // The clock lambda refers to a local, so the real clock is put back before the test ends.
    myDownIng::CardTiming::current().now = savedTiming.now;
    card->TwostopDownload();
    // Stops the worker and waits for its thread to end, so none outlives the card.
    ASSERT_TRUE(waitUntil([&] { return !card->worker()->isRunning(); }, 20000));
}

// A missing or null type or tips still installs, while any other wrong kind, or a step that is not
// a record, fails the card; every case leaves its record off the list.
TEST_F(DownloadCardTest, StepFieldsOfTheWrongKindEndTheCardAndTheQueueMovesOn)
{
    const char *failed = "下载失败了，请重试。";
    const struct {
        const char *what;
        Json plan;
        const char *shown;  // nullptr: installed
    } cases[] = {
        {"type null", Json::array({with(modelStep(), "type", nullptr)}), nullptr},
        {"type a number", Json::array({with(modelStep(), "type", 5)}), failed},
        {"type a list", Json::array({with(modelStep(), "type", Json::array({"torchlibs"}))}), failed},
        {"tips null", Json::array({with(modelStep(), "tips", nullptr)}), nullptr},
        {"tips missing", Json::array({with(modelStep(), "tips", Json(Json::value_t::discarded))}), nullptr},
        {"tips a number", Json::array({with(modelStep(), "tips", 3)}), failed},
        {"tips a record", Json::array({with(modelStep(), "tips", {{"a", 1}})}), failed},
        {"dirname a number", Json::array({with(torchStep(), "dirname", 7)}), failed},
        {"step a number", Json::array({5}), failed},
    };
    // Gives each case its own module name, demo1 to demo9.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        doneSpy.clear();
        errorSpy.clear();
        setPlan(c.plan);
        const QString name = QStringLiteral("demo%1").arg(++n);
        auto card = startCard(name);
        ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000)) << card->CaptionLabel->text().toStdString();
        // Leaves time for a late second report.
        QTest::qWait(100);
        EXPECT_EQ(doneSpy.size(), c.shown ? 0 : 1);
        EXPECT_EQ(errorSpy.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(card->CaptionLabel->text(), QString::fromUtf8(c.shown));
        }
        EXPECT_FALSE(DownProgress.downList.contains(name));
    }
}

// The worker's thread ends before its queued report reaches the card: a tick
// in between must neither fail a healthy card nor let the late report drive
// one that has ended.
TEST_F(DownloadCardTest, AReportLandingAfterTheTickEndsTheCardExactlyOnce)
{
    // The test ticks only through the posted call below.
    myDownIng::CardTiming::current().tick = std::chrono::hours(1);  // only the test ticks
    const char *failed = "下载失败了，请重试。";
    const struct {
        const char *what;
        Json plan;
        bool failStep;
        bool endCardFirst;
        const char *shown;  // nullptr: installed
    } cases[] = {
        {"last step", Json::array({modelStep()}), false, false, nullptr},
        {"middle step", Json::array({modelStep(), appStep()}), false, false, nullptr},
        {"failed step", Json::array({modelStep()}), true, false, failed},
        {"card ended meanwhile", Json::array({modelStep()}), false, true, "已结束"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        doneSpy.clear();
        errorSpy.clear();
        hub.clearFaults();
        if (c.failStep) {
            fakeserver::FileFault gone;
            gone.statuses = std::vector<int>(12, 404);
            hub.setFault("model.bin", gone);
        }
        setPlan(c.plan);
        auto card = startCard();
        WidgetItem *seen = card.get();
        // Posted at the step start, so it runs before the step's report.
        const auto hold = QObject::connect(&signalBus, &MainSignalBus::RedDotSignal, seen, [&, seen](const QString &, bool on) {
            if (!on)
                return;
            QMetaObject::invokeMethod(seen, [&, seen] {
                // Blocks the GUI thread until the step's thread has ended, so its report is still
                // queued when the tick or the early end runs.
                seen->worker()->wait();
                // Ending the card first must make the late report change nothing: the card keeps
                // its own text and reports one error.
                if (c.endCardFirst)
                    seen->on_error_complete(QStringLiteral("已结束"));
                else
                    seen->updateProgress();
            }, Qt::QueuedConnection);
        });
        const bool finished = waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000);
        QTest::qWait(200);
        // Disconnected before the next case, since the lambda refers to this case's data.
        QObject::disconnect(hold);
        ASSERT_TRUE(finished);
        EXPECT_EQ(doneSpy.size(), c.shown ? 0 : 1);
        EXPECT_EQ(errorSpy.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(card->CaptionLabel->text(), QString::fromUtf8(c.shown));
        }
        EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("demo")));
    }
}

TEST_F(DownloadCardTest, AStepThatEndsBetweenTwoTicksStillShowsWhatItFetched)
{
    myDownIng::CardTiming::current().tick = std::chrono::hours(1);
    setPlan(Json::array({modelStep()}));
    auto card = startCard();
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000));
    ASSERT_EQ(doneSpy.size(), 1);
    // 200000 / 1048576 is about 0.19, the fetched size read when the step ended, though no tick
    // ran.
    EXPECT_EQ(card->CaptionLabel_2->text(), QStringLiteral("0.19MB"));  // model.bin: 200000 bytes
    EXPECT_NE(card->CaptionLabel_4->text(), QStringLiteral("1.2GB")) << "the step's own total replaces the catalogue's";
}

TEST_F(DownloadCardTest, AFailedInstallEndsTheCardOnlyAfterItsMessageIsClosed)
{
    // The wrong password makes the unpack fail, which opens a message box.
    setPlan(Json::array({with(appStep(), "password", "wrong")}));
    // Records the texts of message boxes that open and runs onOpen while each is open.
    testenv::BoxAnswerer boxes;
    int reportsWhileOpen = -1;
    QString statusWhileOpen;
    auto card = startCard();
    boxes.onOpen = [&](fluent::MessageBox *) {
        // No report may have come while the box is open.
        reportsWhileOpen = int(errorSpy.size() + doneSpy.size());
        statusWhileOpen = card->CaptionLabel->text();
    };
    ASSERT_TRUE(waitUntil([&] { return ended(doneSpy, errorSpy); }, 30000));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("检测模块一致性失败，安装过程可能被阻断，请重新安装。")});
    EXPECT_EQ(reportsWhileOpen, 0);
    // The status has not yet taken the failure text while the box is open.
    EXPECT_NE(statusWhileOpen, QStringLiteral("检测模块一致性失败"));
    EXPECT_EQ(card->CaptionLabel->text(), QStringLiteral("检测模块一致性失败"));
    EXPECT_EQ(errorSpy.size(), 1);
    EXPECT_EQ(doneSpy.size(), 0);
    EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("demo")));
}

// Cancel while waiting in the queue: the card is never started here.
TEST_F(DownloadCardTest, CancelWhileWaitingTakesOnlyItsOwnEntry)
{
    auto card = std::make_unique<WidgetItem>(nullptr, queue(QStringLiteral("demo")));
    card->setObjectName(QStringLiteral("downIng_demo"));
    EXPECT_EQ(card->CaptionLabel->text(), QStringLiteral("队列等待中"));
    EXPECT_TRUE(card->PushButton_2->isVisibleTo(card.get()));
    EXPECT_FALSE(card->TransparentToolButton->isVisibleTo(card.get()));
    card->PushButton_2->click();
    EXPECT_TRUE(card->is_cancel_queue);
    EXPECT_EQ(card->CaptionLabel->text(), QStringLiteral("已取消"));
    EXPECT_TRUE(card->objectName().startsWith(QStringLiteral("downend_")));
    EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("demo")));
    EXPECT_TRUE(errorSpy.isEmpty()) << "the queue reports a cancelled card when its turn comes";

    // Queued again: the old card's late removal leaves the new entry alone.
    const DownRecordPtr again = queue(QStringLiteral("demo"));
    // The old card's removal by name is called again by hand; it must leave the new record, a
    // different object, in place.
    card->del_downlist_name(QStringLiteral("demo"));
    // Compared by pointer, so it must be the very record queued again.
    EXPECT_EQ(DownProgress.downList.find(QStringLiteral("demo")), again);
    // The close button hides the ended card.
    card->TransparentToolButton->click();
    EXPECT_TRUE(card->isHidden());
}

}  // namespace
