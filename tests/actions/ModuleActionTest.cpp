/*
 * Drives the module button action through OpenBtnButton::clickButton and checks what it leads to:
 * a notice, a folder picker, a queued download, a start signal, a stop request or an error report.
 * Each test builds a record with demoRecord and sets the shared state the action reads: running
 * processes, queued downloads, the RegModulespath and RegInstalled stores, and free space per
 * volume. It then scripts the expected dialogs with DialogScript, and click finishes that script
 * and fails on any dialog left unscripted. Results are read from signal spies,
 * DownProgress.downList, the stores, the toasts on the window and the errors list filled by the
 * unexpected-error handler.
 */
#include "ActionsTestSupport.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/DeleteFolderThread.h"
#include "module/common/utils/btn_button.h"

#include <QSignalSpy>

using namespace actionstest;
using Json = nlohmann::ordered_json;

namespace {

// Builds a downloadable, not yet installed record with id "7", name "demo" and size "8GB".
// btnChanges only touches keys inside btninfo, never the top-level keys.
ModuleRecord demoRecord(const Json &btnChanges = Json::object())
{
    Json r = {{"id", "7"}, {"name", "demo"}, {"imgurl", ""},
              {"btninfo",
               {{"name", "demo"}, {"title", "演示模块"}, {"size", "8GB"}, {"yugao", false}, {"ondown", true},
                {"isdown", false}, {"type", "down"}, {"isupdate", false}}}};
    // Each key in btnChanges overwrites or adds that btninfo field. For example, {{"isdown",
    // true}, {"type", "start"}} turns the default record into an installed module ready to start.
    for (const auto &[key, value] : btnChanges.items())
        r["btninfo"][key] = value;
    return makeModuleRecord(r);
}

QString installPath(const ModuleRecord &r)
{
    // Only meaningful once the action has written install_path. nlohmann's get<std::string> throws
    // if the value there is not a string.
    return QString::fromStdString((*r)["btninfo"]["install_path"].get<std::string>());
}

// Fixture that records every unexpected-error report and spies on the signals the action emits.
// runner1 and runner2 give runProcessList entries a non-null object, so that a name counts as
// running.
class ModuleAction : public ActionsTest {
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // Reports are stored as "type:message", the form MissingFieldOrSizeGoesToTheErrorHandler
        // compares against.
        setUnexpectedErrorHandler([this](const QString &type, const QString &message) {
            errors << type + u':' + message;
        });
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so that no later report reaches the errors list of a
        // destroyed fixture.
        setUnexpectedErrorHandler({});
        ActionsTest::TearDown();
    }

    // Runs a click with the dialogs answered by script; expects no other dialog.
    void click(const ModuleRecord &r, DialogScript &script)
    {
        OpenBtnButton::clickButton(r);
        finish(script);
        // On failure, prints the texts of the unscripted dialogs joined with '|'.
        EXPECT_EQ(script.unexpected, 0) << script.unexpectedTexts.join(u'|').toStdString();
    }

    QStringList errors;
    // Records each page-jump request. After queuing, its arguments are ["JumpDownIng", module
    // name].
    QSignalSpy jumps{&signalBus, &MainSignalBus::mainSignal};
    QSignalSpy starts{&signalBus, &MainSignalBus::startModuleApp};
    // Emitted when a running module is stopped. Its first argument is the module name.
    QSignalSpy stops{&RunExeList, &RunExeProcessList::runProcessSignal};
    QObject runner1, runner2;
};

}  // namespace

// Each case overlays btninfo flags on the default record and expects exactly one outcome. The
// notice wins whenever yugao is true or ondown is false, even if the module could be downloaded.
// Installed modules go by type: "update" queues (one jump), "start" emits startModuleApp, and
// "down" does nothing.
TEST_F(ModuleAction, ButtonStateDecidesTheAction)
{
    enum Outcome { Notice, Picker, Queued, Start, Nothing };
    const struct {
        const char *what;
        Json btn;
        Outcome outcome;
    } cases[] = {
        {"announced, even when downloadable", {{"yugao", true}, {"ondown", true}}, Notice},
        {"not downloadable", {{"yugao", false}, {"ondown", false}}, Notice},
        {"not installed", {{"isdown", false}}, Picker},
        {"update", {{"isdown", true}, {"type", "update"}, {"isupdate", true}}, Queued},
        {"start", {{"isdown", true}, {"type", "start"}}, Start},
        {"installed in state down", {{"isdown", true}, {"type", "down"}}, Nothing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The spies and the global state live for the whole fixture, so both are reset each case.
        // Otherwise a jump from the "update" case would still be counted in the "start" case.
        resetState();
        jumps.clear();
        starts.clear();
        DialogScript script(&window);
        QString moduleId;
        bool picked = false;
        if (c.outcome == Notice)
            script.notice(&moduleId);
        if (c.outcome == Picker)
            script.picker([&](folderselector::FolderSelector *p) {
                picked = true;
                // Closing the picker with PushButton_2 queues nothing, as the zero jump count
                // expected for this case shows.
                p->PushButton_2->click();
            });
        click(demoRecord(c.btn), script);
        EXPECT_EQ(moduleId, c.outcome == Notice ? QStringLiteral("7") : QString());
        EXPECT_EQ(picked, c.outcome == Picker);
        EXPECT_EQ(jumps.size(), c.outcome == Queued ? 1 : 0);
        EXPECT_EQ(starts.size(), c.outcome == Start ? 1 : 0);
    }
    // Checked once after the loop, so an error from any case fails the test.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ModuleAction, FirstDownloadProposesTheRoomiestVolumeAndQueuesIntoTheChosenFolder)
{
    // Gives volume d more free space than the defaults, which makes it the proposed volume.
    volumes.free[volume("d")] = 300 * GB;
    const ModuleRecord r = demoRecord();
    const QString chosen = volume("e") + QStringLiteral("/ai");
    QString proposal;
    DialogScript script(&window);
    script.picker([&](folderselector::FolderSelector *p) {
        proposal = p->LineEdit->text();
        p->LineEdit->setText(chosen);
        p->PrimaryPushButton->click();
    });
    click(r, script);

    // The proposal is the roomiest volume plus the fixed base folder name.
    EXPECT_EQ(proposal, volume("d") + QStringLiteral("/KoraAImodules"));
    // The base folder name is appended to the chosen folder as well: e/ai becomes e/ai/<base>, and
    // the install folder is <base>/modules/demo.
    const QString base = chosen + QStringLiteral("/KoraAImodules");
    EXPECT_EQ(RegModulespath.getValue(QStringLiteral("demo")).toString(), base);
    EXPECT_TRUE(QFileInfo(base).isDir());
    const DownRecordPtr entry = DownProgress.downList.find(QStringLiteral("demo"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->downstatus, DownRecord::Queued);
    EXPECT_EQ(entry->name, QStringLiteral("demo"));
    EXPECT_EQ(entry->btninfo["install_path"], (base + QStringLiteral("/modules/demo")).toStdString());
    EXPECT_EQ(installPath(r), base + QStringLiteral("/modules/demo"));  // the caller's record sees it
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0], (QVariantList{QStringLiteral("JumpDownIng"), QStringLiteral("demo")}));
}

// Escape closes the picker after the proposal has already been written into the record. With the
// default free space that proposal is on the system volume. Nothing is stored or queued.
TEST_F(ModuleAction, CancelledPickerLeavesOnlyTheProposal)
{
    const ModuleRecord r = demoRecord();
    DialogScript script(&window);
    script.picker([](folderselector::FolderSelector *p) { QTest::keyClick(p, Qt::Key_Escape); });
    click(r, script);
    EXPECT_EQ(installPath(r), volume("sys") + QStringLiteral("/KoraAImodules"));
    EXPECT_FALSE(RegModulespath.getValue(QStringLiteral("demo")).isValid());
    EXPECT_TRUE(DownProgress.downList.isEmpty());
    EXPECT_EQ(jumps.size(), 0);
}

// A module that is already queued only gets a toast, and the text depends on its status. A module
// that is not queued but carries a not_down_message shows that text in a message box. The last
// case shows that an existing queue entry takes precedence over the message.
TEST_F(ModuleAction, QueuedOrRefusedModulesOnlyTellWhy)
{
    const struct {
        int queuedStatus;  // -1: not queued
        const char *message;
        const char *toast;
        const char *box;
    } cases[] = {
        {0, "", "任务已存在，等待队列下载", nullptr},
        {1, "", "任务已存在，正在下载", nullptr},
        {-1, "今日下载名额已满", nullptr, "今日下载名额已满"},
        {0, "今日下载名额已满", "任务已存在，等待队列下载", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queuedStatus);
        resetState();
        // Removes the info bars left by earlier cases, so that toasts() only returns this case's.
        testenv::deleteBars(&window);
        DownRecordPtr queued;
        if (c.queuedStatus == 0)
            queued = makeQueueEntry(QStringLiteral("demo"), Json::object());
        else if (c.queuedStatus == 1)
            queued = std::make_shared<DownRecord>(DownRecord::Downloading);
        if (queued)
            DownProgress.downList.insert(QStringLiteral("demo"), queued);
        DialogScript script(&window);
        QString boxText;
        // The box is declined and only its text is captured. Without a box entry, the dialog would
        // count as unexpected.
        if (c.box)
            script.box(false, &boxText);
        click(demoRecord({{"not_down_message", c.message}}), script);
        EXPECT_EQ(boxText, c.box ? QString::fromUtf8(c.box) : QString());
        EXPECT_EQ(toasts(), c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList());
        // The same pointer as before, or nullptr: the click neither replaces nor adds an entry.
        EXPECT_EQ(DownProgress.downList.find(QStringLiteral("demo")), queued);
        EXPECT_EQ(jumps.size(), 0);
    }
}

TEST_F(ModuleAction, ModuleBeingUninstalledIsNotQueued)
{
    RunExeList.runProcessList[QStringLiteral("demo")] = &runner1;
    // Marks the module as being deleted while it is also running. The deletion check must come
    // before the stop question, since stops stays at zero.
    DeleteFolderThread::markDeleting(QStringLiteral("demo"), true);
    DialogScript script(&window);
    click(demoRecord(), script);
    // Cleared right after the click so later tests do not see the mark. The EXPECTs below do not
    // abort, so this line always runs.
    DeleteFolderThread::markDeleting(QStringLiteral("demo"), false);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("该模块正在卸载，请稍后再试！")});
    EXPECT_EQ(window.findChildren<fluent::InfoBar *>().front()->iconKind(), fluent::InfoBarIcon::WARNING);
    EXPECT_EQ(stops.size(), 0);
    EXPECT_TRUE(DownProgress.downList.isEmpty());
}

TEST_F(ModuleAction, RecordedInstallOffersAReinstallIntoTheBaseFolderWithoutPicker)
{
    // A recorded install makes the action offer a reinstall instead of the picker. No picker is
    // scripted, so a picker would count as unexpected.
    RegInstalled.setValue(QStringLiteral("demo"), 3);
    // The first pass declines and the second accepts. Both must show the same box.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        DialogScript script(&window);
        QString text, yesText;
        script.box(accept, &text, &yesText);
        click(demoRecord(), script);
        EXPECT_EQ(text, QStringLiteral("该模块已安装过了，是否重新安装？"));
        EXPECT_EQ(yesText, QStringLiteral("重新安装"));
    }
    // Accepted: the default base is stored, so the module is found again later.
    const QString base = volume("sys") + QStringLiteral("/KoraAImodules");
    EXPECT_EQ(RegModulespath.getValue(QStringLiteral("demo")).toString(), base);
    const DownRecordPtr entry = DownProgress.downList.find(QStringLiteral("demo"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->btninfo["install_path"], (base + QStringLiteral("/modules/demo")).toStdString());
    // Only the accepted pass queued anything, so there is one jump in total.
    EXPECT_EQ(jumps.size(), 1);
}

TEST_F(ModuleAction, UpdateQueuesIntoTheStoredFolderAndStoresNothing)
{
    RegInstalled.setValue(QStringLiteral("demo"), 3);
    // The stored base ends with '/'. The install folder is still joined without a double slash,
    // and the stored value is left exactly as it was.
    RegModulespath.setValue(QStringLiteral("demo"), QStringLiteral("/x/KoraAImodules/"));
    DialogScript script(&window);
    click(demoRecord({{"isdown", true}, {"type", "update"}, {"isupdate", true}}), script);
    const DownRecordPtr entry = DownProgress.downList.find(QStringLiteral("demo"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->btninfo["install_path"], "/x/KoraAImodules/modules/demo");
    EXPECT_EQ(RegModulespath.getValue(QStringLiteral("demo")).toString(), QStringLiteral("/x/KoraAImodules/"));
}

// The module is running, so every click asks first. Declining emits no stop. Accepting emits the
// stop and then continues to the picker, and cancelling that picker does not undo the stop.
TEST_F(ModuleAction, RunningModuleIsStoppedOnlyWhenTheUserAgrees)
{
    RunExeList.runProcessList[QStringLiteral("demo")] = &runner1;
    {
        DialogScript script(&window);
        QString text, yesText;
        script.box(false, &text, &yesText);
        click(demoRecord(), script);
        EXPECT_EQ(text, QStringLiteral("该模块正在运行中，是否现在停止并继续？"));
        EXPECT_EQ(yesText, QStringLiteral("停止并继续"));
        EXPECT_EQ(stops.size(), 0);
    }
    {
        DialogScript script(&window);
        script.box(true);
        script.picker([](folderselector::FolderSelector *p) { p->PushButton_2->click(); });
        click(demoRecord(), script);
        ASSERT_EQ(stops.size(), 1);
        EXPECT_EQ(stops[0][0].toString(), QStringLiteral("demo"));
    }
    // Running and queued: only the notice, nothing is stopped.
    DownProgress.downList.insert(QStringLiteral("demo"), makeQueueEntry(QStringLiteral("demo"), Json::object()));
    DialogScript script(&window);
    click(demoRecord(), script);
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(toasts().last(), QStringLiteral("任务已存在，等待队列下载"));
}

// add_down_pageitem writes the normalized base/modules/name back into btninfo. For example,
// "/x//y/./<base>" becomes "/x/y/<base>/modules/demo". A name of ".." or one containing '/' is
// refused: nothing is queued and no jump is emitted.
TEST_F(ModuleAction, InstallFolderIsTheCleanJoinOfBaseModulesAndName)
{
    const struct {
        const char *base;
        const char *name;
        const char *expected;  // nullptr: not queued
    } cases[] = {
        {"/x/KoraAImodules/", "demo", "/x/KoraAImodules/modules/demo"},
        {"/x//y/./KoraAImodules", "demo", "/x/y/KoraAImodules/modules/demo"},
        {"/x/a/../KoraAImodules", "demo", "/x/KoraAImodules/modules/demo"},
        {"/x/KoraAImodules", "..", nullptr},
        {"/x/KoraAImodules", "a/b", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        resetState();
        jumps.clear();
        Json btninfo = {{"name", c.name}, {"install_path", c.base}};
        OpenBtnButton::add_down_pageitem(btninfo);
        if (!c.expected) {
            EXPECT_TRUE(DownProgress.downList.isEmpty());
            EXPECT_EQ(jumps.size(), 0);
            continue;
        }
        EXPECT_EQ(btninfo["install_path"], c.expected);
        ASSERT_TRUE(DownProgress.downList.contains(QString::fromUtf8(c.name)));
        EXPECT_EQ(jumps.size(), 1);
    }
}

// With one other module running, the start needs no question. With two, a box names the count;
// declining emits nothing and accepting emits one start.
TEST_F(ModuleAction, StartAsksOnlyWhenTwoOrMoreModulesRun)
{
    const ModuleRecord r = demoRecord({{"isdown", true}, {"type", "start"}});
    RunExeList.runProcessList[QStringLiteral("a")] = &runner1;
    {
        DialogScript script(&window);
        click(r, script);
        ASSERT_EQ(starts.size(), 1);
        // The start signal carries the record's JSON as it was clicked.
        EXPECT_EQ(starts[0][0].value<Json>(), *r);
    }
    RunExeList.runProcessList[QStringLiteral("b")] = &runner2;
    for (const bool accept : {false, true}) {
        starts.clear();
        DialogScript script(&window);
        QString text, yesText;
        script.box(accept, &text, &yesText);
        click(r, script);
        EXPECT_EQ(text, QStringLiteral("您当前已运行2个模块，由于AI推理需要大量显存支持。\n"
                                       "同时开启过多模块可能会导致显存不足导致推理失败。是否继续启动该模块？"));
        EXPECT_EQ(yesText, QStringLiteral("继续启动"));
        EXPECT_EQ(starts.size(), accept ? 1 : 0);
    }
}

// A detail page that reloads, or a card that is refilled, replaces its record
// while the picker or the start question is open: the operation goes on with
// the record the user clicked.
TEST_F(ModuleAction, CallerReplacingItsRecordDuringADialogChangesNothing)
{
    // An installed, startable second record that replaces the held one while a dialog is open.
    const Json other = {{"id", "8"}, {"name", "other"}, {"imgurl", ""},
                        {"btninfo", {{"name", "other"}, {"title", "别的模块"}, {"size", "1GB"}, {"yugao", false},
                                     {"ondown", true}, {"isdown", true}, {"type", "start"}, {"isupdate", false}}}};
    {
        SCOPED_TRACE("picker");
        ModuleRecord held = demoRecord();
        DialogScript script(&window);
        script.picker([&](folderselector::FolderSelector *p) {
            held = makeModuleRecord(other);
            p->LineEdit->setText(volume("e"));
            p->PrimaryPushButton->click();
        });
        click(held, script);
        const DownRecordPtr entry = DownProgress.downList.find(QStringLiteral("demo"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->btninfo["install_path"], (volume("e") + QStringLiteral("/KoraAImodules/modules/demo")).toStdString());
        EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("other")));
        // The replacement record has no install_path, so the action wrote the path only into the
        // record that was clicked.
        EXPECT_EQ((*held)["btninfo"].count("install_path"), 0u);
    }
    {
        SCOPED_TRACE("start question");
        RunExeList.runProcessList[QStringLiteral("a")] = &runner1;
        RunExeList.runProcessList[QStringLiteral("b")] = &runner2;
        ModuleRecord held = demoRecord({{"isdown", true}, {"type", "start"}});
        // Copied before the click, because held is reassigned inside the dialog.
        const Json clicked = *held;
        DialogScript script(&window);
        // A custom step that returns false while no MessageBox is open, so the script keeps
        // waiting. Once the box is open, it swaps the held record and then accepts.
        script.add([&](QWidget *scope) {
            auto *box = testenv::takeOpenDialog<fluent::MessageBox>(scope);
            if (!box)
                return false;
            held = makeModuleRecord(other);
            testenv::answer(box, true);
            return true;
        });
        click(held, script);
        ASSERT_EQ(starts.size(), 1);
        EXPECT_EQ(starts[0][0].value<Json>(), clicked);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Both clicks run before finish. The errors go to the handler and not to dialogs, so unexpected
// stays at zero. A size of "500MB" is refused even though the record is otherwise valid.
TEST_F(ModuleAction, MissingFieldOrSizeGoesToTheErrorHandler)
{
    DialogScript script(&window);
    Json noBtn = {{"id", "7"}, {"name", "demo"}};
    OpenBtnButton::clickButton(makeModuleRecord(noBtn));
    OpenBtnButton::clickButton(demoRecord({{"size", "500MB"}}));
    finish(script);
    EXPECT_EQ(script.unexpected, 0);
    ASSERT_EQ(errors.size(), 2);
    // The handler gets the readable type name, as the error box shows it.
    EXPECT_EQ(errors[0], QStringLiteral("RecordError:module record has no btninfo"));
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral("Invalid size format"))) << errors[1].toStdString();
    EXPECT_TRUE(DownProgress.downList.isEmpty());
}
