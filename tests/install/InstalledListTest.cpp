// The installed modules list and its card: fills, the uninstall with its
// refusals, completion and partial failure, and pictures of both.
#include "install/ArchiveFixture.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/DeleteFolderThread.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/utils/btn_button.h"
#include "module/views/pagedown/myDown/myDown.h"
#include "module/views/pagedown/myDown/myDownItem.h"
#include "platform/Volumes.h"
#include "support/Dialogs.h"
#include "support/InfoBars.h"
#include "support/Pictures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace installtest;
using Json = nlohmann::ordered_json;

namespace {

// The downloads page as the list sees it: a parent with the slot it calls by name.
class FakePage : public QWidget
{
    Q_OBJECT
public:
    // One name per call to widget_addItems_done, so a test can count the list's fills and see
    // which widget reported.
    QStringList reports;
    // Q_INVOKABLE makes the slot reachable by name through the meta-object system, which is how
    // the list reaches its parent.
    Q_INVOKABLE void widget_addItems_done(const QString &name) { reports << name; }
};

// Builds one installed-module entry. A type of "update" switches the button title and icon to the
// update pair; any other type gives the start pair. The vercode of 12 matches the version
// installModule registers.
Json record(const std::string &name, const std::string &type = "start")
{
    return {{"name", name},
            {"id", 3},
            {"tags", {"图像"}},
            {"btninfo",
             {{"name", name},
              {"title", "模块 " + name},
              {"desc", "一个已安装的模块"},
              {"size", "8.2GB"},
              {"type", type},
              {"btntitle", type == "update" ? "更新" : "启动"},
              {"icon", type == "update" ? "UPDATE" : "PLAY"},
              {"yugao", false},
              {"ondown", true},
              {"isdown", true},
              {"vercode", 12}}}};
}

// Names run prefix plus index, so records(3) gives m0, m1 and m2, and records(2, "n") gives n0 and
// n1.
Json records(int count, const std::string &prefix = "m")
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(record(prefix + std::to_string(i)));
    return list;
}

class InstalledList : public testing::Test
{
protected:
    FakePage page;
    QTemporaryDir tmp;

    // The page is shown and set as KoraGlobals.app_self so that cards parented to it can show
    // dialogs and notification bars. The registry settings, running processes and download list
    // are global, so each one is emptied here to keep one test's state out of the next.
    void SetUp() override
    {
        page.resize(1000, 700);
        page.show();
        KoraGlobals.app_self = &page;
        RegInstalled.clearSettings();
        RegModulespath.clearSettings();
        RunExeList.runProcessList.clear();
        for (const QString &name : DownProgress.downList.names())
            DownProgress.downList.remove(name);
    }
    // Clears the global page pointer and puts the theme back to light, since the Pictures test
    // switches themes.
    void TearDown() override
    {
        KoraGlobals.app_self = nullptr;
        fluent::setTheme(fluent::Theme::LIGHT);
    }

    // Texts of the notification bars shown so far.
    QStringList toasts() const { return testenv::barTexts(&page); }

    // A module installed below the temporary folder, with files to delete.
    QString installModule(const QString &name)
    {
        // Lays out base/modules/name with a program file and _internal/lib.so, then records the
        // base in RegModulespath and version 12 in RegInstalled; the uninstall tests depend on
        // both entries being present.
        const QString base = tmp.filePath(QStringLiteral("KoraAImodules"));
        const QString folder = base + QStringLiteral("/modules/") + name;
        writeFile(folder + QStringLiteral("/") + name, "program");
        writeFile(folder + QStringLiteral("/_internal/lib.so"), "lib");
        RegModulespath.setValue(name, base);
        RegInstalled.setValue(name, 12);
        return folder;
    }

    static myDown::pageItem *card(myDown::Widget &list, int i)
    {
        // Cards are found by their object name "myDown_list_widget_<index>", the same name the
        // list keeps in widget_refs and later sends in unModel.
        return list.widget_scroll->findChild<myDown::pageItem *>(QStringLiteral("myDown_list_widget_%1").arg(i));
    }
};

}  // namespace

TEST_F(InstalledList, FillsReuseCardsByPosition)
{
    myDown::Widget list(&page);
    EXPECT_EQ(list.objectName(), QStringLiteral("myDown"));
    list.addItems(records(3));
    ASSERT_EQ(list.widget_scroll->layout()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(card(list, i), nullptr);
        EXPECT_EQ(list.widget_scroll->layout()->itemAt(i)->widget(), card(list, i));
        EXPECT_EQ(card(list, i)->Title->text(), QStringLiteral("模块 m%1").arg(i));
        EXPECT_FALSE(card(list, i)->isHidden());
    }
    // widget_refs is keyed by card object name and holds only the cards now in use.
    EXPECT_EQ(list.widget_refs.keys(), QStringList({QStringLiteral("myDown_list_widget_0"),
                                                    QStringLiteral("myDown_list_widget_1"),
                                                    QStringLiteral("myDown_list_widget_2")}));
    // One fill yields one report, naming the list by its object name "myDown".
    EXPECT_EQ(page.reports, QStringList{QStringLiteral("myDown")});

    myDown::pageItem *first = card(list, 0);
    // A shorter fill keeps all three cards in the layout: card 0 is the same object with a new
    // title, and card 2 is hidden and taken out of widget_refs.
    list.addItems(records(2, "n"));
    EXPECT_EQ(list.widget_scroll->layout()->count(), 3);
    EXPECT_EQ(card(list, 0), first);
    EXPECT_EQ(card(list, 0)->Title->text(), QStringLiteral("模块 n0"));
    EXPECT_TRUE(card(list, 2)->isHidden());
    EXPECT_FALSE(list.widget_refs.contains(QStringLiteral("myDown_list_widget_2"))) << "hidden cards leave the books";

    // A longer fill grows the layout to five, and the card hidden before comes back showing m2.
    list.addItems(records(5));
    EXPECT_EQ(list.widget_scroll->layout()->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(card(list, i)->isHidden()) << i;
    EXPECT_EQ(card(list, 2)->Title->text(), QStringLiteral("模块 m2"));

    // An empty fill swaps the scroll area and end text for the empty placeholder with its icon,
    // while the cards keep their last content.
    list.addItems(Json::array());
    EXPECT_FALSE(list.widget_empty->isHidden());
    EXPECT_TRUE(list.SmoothScrollArea->isHidden());
    EXPECT_TRUE(list.end_text->isHidden());
    EXPECT_FALSE(list.empty_icon->pixmap().isNull());
    EXPECT_EQ(card(list, 4)->Title->text(), QStringLiteral("模块 m4")) << "an empty fill leaves the cards alone";

    list.addItems(records(1));
    EXPECT_TRUE(list.widget_empty->isHidden());
    EXPECT_FALSE(list.SmoothScrollArea->isHidden());
    EXPECT_FALSE(list.end_text->isHidden());
    // Five fills give five reports; the empty fill reports too.
    EXPECT_EQ(page.reports.size(), 5);
}

TEST_F(InstalledList, DroppingTheLastVisibleCardShowsTheEmptyPicture)
{
    myDown::Widget list(&page);
    list.addItems(records(3));
    // With card 1 hidden and dropped, cards 0 and 2 still show, so the placeholder stays hidden.
    card(list, 1)->hide();
    list.del_favwidget(QStringLiteral("myDown_list_widget_1"));
    EXPECT_TRUE(list.widget_empty->isHidden());
    // A name that is not a card changes nothing, leaving two entries in widget_refs.
    list.del_favwidget(QStringLiteral("not_a_card"));
    EXPECT_EQ(list.widget_refs.size(), 2);

    // After a shorter fill only the visible card is on the books.
    list.addItems(records(1));
    // After a one-record fill only card 0 is in use, so dropping it leaves nothing visible and the
    // empty picture replaces the scroll area.
    card(list, 0)->hide();
    list.del_favwidget(QStringLiteral("myDown_list_widget_0"));
    EXPECT_FALSE(list.widget_empty->isHidden());
    EXPECT_TRUE(list.SmoothScrollArea->isHidden());
}

TEST_F(InstalledList, CardShowsOneActionButtonAndUninstall)
{
    myDown::pageItem item;
    // An "update" record shows only zhuButton, with a 14 by 14 icon; a "start" record shows only
    // ciButton. The uninstall button ciButton_2 shows either way.
    item.update_content(makeModuleRecord(record("a", "update")), 0);
    EXPECT_FALSE(item.zhuButton->isHidden());
    EXPECT_TRUE(item.ciButton->isHidden());
    EXPECT_EQ(item.zhuButton->text(), QStringLiteral("更新"));
    EXPECT_EQ(item.zhuButton->iconSize(), QSize(14, 14));
    item.update_content(makeModuleRecord(record("a", "start")), 0);
    EXPECT_TRUE(item.zhuButton->isHidden());
    EXPECT_FALSE(item.ciButton->isHidden());
    EXPECT_EQ(item.ciButton->text(), QStringLiteral("启动"));
    EXPECT_FALSE(item.ciButton->icon().isNull());
    EXPECT_EQ(item.ciButton_2->text(), QStringLiteral("卸载"));
    EXPECT_TRUE(item.ciButton_2->isEnabled());
    EXPECT_FALSE(item.ciButton_2->isHidden());
    // A refill naming no known icon keeps no icon of the record before.
    Json unknownIcon = record("a", "start");
    // An icon name the card does not know must clear the icon set by the previous record rather
    // than keep it.
    unknownIcon["btninfo"]["icon"] = "NO_SUCH_ICON";
    item.update_content(makeModuleRecord(unknownIcon), 0);
    EXPECT_TRUE(item.ciButton->icon().isNull());

    // update_progress rewrites the uninstall button text with the percentage, e.g. 37 gives the
    // "37%" form.
    item.update_progress(37);
    EXPECT_EQ(item.ciButton_2->text(), QStringLiteral("正在卸载：37%"));
}

TEST_F(InstalledList, ActionButtonHandsTheRecordToTheModuleAction)
{
    myDown::pageItem item(&page);
    const ModuleRecord shown = makeModuleRecord(record("runme", "start"));
    item.update_content(shown, 0);
    QSignalSpy started(&signalBus, &MainSignalBus::startModuleApp);
    // Clicking the action button emits startModuleApp on the signal bus with the shown record,
    // checked here by its name field.
    item.ciButton->click();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0).at(0).value<Json>()["name"], "runme");
}

TEST_F(InstalledList, UninstallRefusalsAndDecline)
{
    const QString folder = installModule(QStringLiteral("busy"));
    myDown::pageItem item(&page);
    item.setObjectName(QStringLiteral("myDown_list_widget_0"));
    item.update_content(makeModuleRecord(record("busy")), 0);
    QSignalSpy unModel(&upDataBus, &UpDataSignalBus::unModel);

    // Any object registered under the module name in runProcessList counts as a running module;
    // the uninstall then only shows a notification bar.
    QObject runner;
    RunExeList.runProcessList.insert(QStringLiteral("busy"), &runner);
    {
        // BoxAnswerer answers any question box and records its text, so an empty list proves no
        // question was asked.
        testenv::BoxAnswerer answer(&page, true);
        item.ciButton_2->click();
        // The short wait lets a queued dialog appear, if any, before the check.
        QTest::qWait(30);
        EXPECT_TRUE(answer.texts().isEmpty()) << "no question for a running module";
    }
    EXPECT_TRUE(toasts().contains(QStringLiteral("该模块正在运行，请先停止！")));
    RunExeList.runProcessList.clear();

    // An entry in the download list blocks the uninstall with a different notification.
    DownProgress.downList.insert(QStringLiteral("busy"), makeProgressRecord());
    item.ciButton_2->click();
    EXPECT_TRUE(toasts().contains(QStringLiteral("该模块正在下载或安装，请稍后再卸载！")));
    DownProgress.downList.remove(QStringLiteral("busy"));

    // Declining the question, whose text carries the title and size, leaves the card, files,
    // registry and deleting mark untouched and sends no unModel.
    testenv::BoxAnswerer no(&page, false);
    item.ciButton_2->click();
    EXPECT_EQ(no.texts(), QStringList{QStringLiteral("确定要卸载 [模块 busy] 吗？该模块推理模型约8.2GB")});
    EXPECT_FALSE(item.ciButton->isHidden());
    EXPECT_TRUE(item.ciButton_2->isEnabled());
    EXPECT_EQ(item.ciButton_2->text(), QStringLiteral("卸载"));
    EXPECT_TRUE(existsAt(folder));
    EXPECT_TRUE(unModel.isEmpty());
    EXPECT_FALSE(DeleteFolderThread::isDeleting(QStringLiteral("busy")));

    // The other way round: a module being deleted is not queued.
    DeleteFolderThread::markDeleting(QStringLiteral("busy"), true);
    // While the module is marked as deleting, _open_down refuses to queue it, shows a notification
    // and adds nothing to the download list; the mark is cleared at once so no later test sees it.
    OpenBtnButton::_open_down(makeModuleRecord(record("busy", "update")));
    DeleteFolderThread::markDeleting(QStringLiteral("busy"), false);
    EXPECT_TRUE(toasts().contains(QStringLiteral("该模块正在卸载，请稍后再试！")));
    EXPECT_FALSE(DownProgress.downList.contains(QStringLiteral("busy")));
}

TEST_F(InstalledList, UninstallDeletesForgetsAndAnnounces)
{
    const QString folder = installModule(QStringLiteral("gone"));
    myDown::Widget list(&page);
    list.addItems(Json::array({record("gone")}));
    myDown::pageItem *item = card(list, 0);
    QSignalSpy unModel(&upDataBus, &UpDataSignalBus::unModel);
    testenv::BoxAnswerer yes(&page, true);
    // Accepting disables the uninstall button, hides the action button and marks the module as
    // deleting before the deletion finishes.
    item->ciButton_2->click();
    EXPECT_FALSE(item->ciButton_2->isEnabled());
    EXPECT_TRUE(item->ciButton->isHidden());
    EXPECT_TRUE(DeleteFolderThread::isDeleting(QStringLiteral("gone")));
    // The deletion runs on a thread, so the test waits up to twenty seconds for unModel, which
    // carries the card's object name.
    ASSERT_TRUE(unModel.wait(20000));
    EXPECT_EQ(unModel.at(0).at(0).toString(), QStringLiteral("myDown_list_widget_0"));
    EXPECT_FALSE(existsAt(folder));
    // Only the installed entry is removed; the module path entry stays in RegModulespath.
    EXPECT_FALSE(RegInstalled.get_all_settings().contains(QStringLiteral("gone")));
    EXPECT_TRUE(RegModulespath.get_all_settings().contains(QStringLiteral("gone")));
    EXPECT_TRUE(item->isHidden());
    EXPECT_EQ(item->ciButton_2->text(), QStringLiteral("正在卸载：100%"));
    EXPECT_FALSE(DeleteFolderThread::isDeleting(QStringLiteral("gone")));
    // Dropping the only card by the name unModel carried leaves nothing visible, so the
    // placeholder shows.
    list.del_favwidget(unModel.at(0).at(0).toString());
    EXPECT_FALSE(list.widget_empty->isHidden());

    // Given a record again, the card is back at rest.
    list.addItems(Json::array({record("other")}));
    // A new fill brings the hidden card back with the uninstall button enabled and its plain text
    // restored.
    EXPECT_FALSE(item->isHidden());
    EXPECT_TRUE(item->ciButton_2->isEnabled());
    EXPECT_EQ(item->ciButton_2->text(), QStringLiteral("卸载"));
}

TEST_F(InstalledList, WithoutAFolderTheModuleCountsAsUninstalled)
{
    RegInstalled.setValue(QStringLiteral("nofolder"), 3);
    myDown::pageItem item(&page);
    item.setObjectName(QStringLiteral("myDown_list_widget_4"));
    item.update_content(makeModuleRecord(record("nofolder")), 4);
    QSignalSpy unModel(&upDataBus, &UpDataSignalBus::unModel);
    testenv::BoxAnswerer yes(&page, true);
    // With no folder on disk the uninstall completes at once: unModel is already sent when click
    // returns, with the name of card 4, and the installed entry is gone.
    item.ciButton_2->click();
    EXPECT_TRUE(toasts().contains(QStringLiteral("已卸载")));
    ASSERT_EQ(unModel.size(), 1);
    EXPECT_EQ(unModel.at(0).at(0).toString(), QStringLiteral("myDown_list_widget_4"));
    EXPECT_FALSE(RegInstalled.get_all_settings().contains(QStringLiteral("nofolder")));
    EXPECT_TRUE(item.isHidden());
}

TEST_F(InstalledList, PartialUninstallKeepsTheModule)
{
    const QString folder = installModule(QStringLiteral("stuck"));
    // A volume root is never deleted: the folder stays as it was.
    std::optional<OneRootVolume> fake(std::in_place, folder);
    myDown::pageItem item(&page);
    item.update_content(makeModuleRecord(record("stuck")), 0);
    item.show();
    // No unModel comes on failure, so the test waits for the deletion thread's finished signal
    // instead.
    QSignalSpy finished(item.delete_thread.get(), &QThread::finished);
    QSignalSpy unModel(&upDataBus, &UpDataSignalBus::unModel);
    testenv::BoxAnswerer yes(&page, true);
    item.ciButton_2->click();
    ASSERT_TRUE(finished.wait(20000));
    // The short wait lets the queued handling of the thread's result run before the card is
    // checked.
    QTest::qWait(20);
    fake.reset();
    // A partial deletion keeps everything: no unModel, the installed entry and the program file
    // stay, and the card returns to rest with a notification asking to retry.
    EXPECT_TRUE(unModel.isEmpty());
    EXPECT_TRUE(RegInstalled.get_all_settings().contains(QStringLiteral("stuck")));
    EXPECT_TRUE(existsAt(folder + QStringLiteral("/stuck")));
    EXPECT_FALSE(item.isHidden());
    EXPECT_FALSE(item.ciButton->isHidden());
    EXPECT_TRUE(item.ciButton_2->isEnabled());
    EXPECT_EQ(item.ciButton_2->text(), QStringLiteral("卸载"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("卸载未完成，部分文件未能删除，请重试。")));
}

TEST_F(InstalledList, AFillDuringAnUninstallWaitsForIt)
{
    installModule(QStringLiteral("first"));
    myDown::Widget list(&page);
    list.addItems(Json::array({record("first"), record("second")}));
    myDown::pageItem *item = card(list, 0);
    QSignalSpy unModel(&upDataBus, &UpDataSignalBus::unModel);
    testenv::BoxAnswerer yes(&page, true);
    item->ciButton_2->click();
    // The deletion's end arrives through the event loop, so this fill comes first.
    list.addItems(Json::array({record("second"), record("third")}));
    EXPECT_EQ(page.reports.size(), 2) << "the list reports at once";
    EXPECT_EQ(item->Title->text(), QStringLiteral("模块 first")) << "held while the uninstall runs";
    EXPECT_FALSE(item->ciButton_2->isEnabled());
    ASSERT_TRUE(unModel.wait(20000));
    EXPECT_FALSE(RegInstalled.get_all_settings().contains(QStringLiteral("first")));
    EXPECT_EQ(item->Title->text(), QStringLiteral("模块 second")) << "the held fill applied afterwards";
    EXPECT_FALSE(item->isHidden());
    // The card now shows another module, so dropping it by name must not bring up the empty
    // picture.
    list.del_favwidget(unModel.at(0).at(0).toString());
    EXPECT_TRUE(list.widget_empty->isHidden()) << "the card shows another module, so it stays on the books";
}

// Saves the widget drawn over the theme's page colour, as the window shows it.
void savePicture(QWidget *widget, const QString &name)
{
    // The two page colours match what the window paints under each theme, so the saved pictures
    // look as on screen.
    const QColor window = fluent::isDarkTheme() ? QColor(39, 39, 39) : QColor(249, 249, 249);
    testenv::savePicture(testenv::drawnOver(widget, window), QStringLiteral("install"), name);
}

TEST_F(InstalledList, Pictures)
{
    const QString folder = installModule(QStringLiteral("pic"));
    // Each theme gets three pictures: the filled list, a card mid-uninstall and the empty list.
    for (const fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        const QString suffix = theme == fluent::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
        myDown::Widget list(&page);
        list.resize(900, 600);
        list.show();
        list.addItems(Json::array({record("pic"), record("upd", "update")}));
        QTest::qWait(30);
        savePicture(&list, QStringLiteral("installed_list_") + suffix);
        myDown::pageItem *item = card(list, 0);
        // The uninstalling look is set by hand, with 37% text, a disabled button and a hidden
        // action button, so nothing is deleted; the folder check at the end confirms this.
        item->update_progress(37);
        item->ciButton_2->setEnabled(false);
        item->ciButton->hide();
        QTest::qWait(30);
        savePicture(item, QStringLiteral("installed_card_uninstalling_") + suffix);
        // The check assures the longest uninstall text still fits its button width.
        EXPECT_GT(item->ciButton_2->width(), item->ciButton_2->fontMetrics().horizontalAdvance(item->ciButton_2->text()))
            << "the progress text fits its button";
        list.addItems(Json::array());
        QTest::qWait(30);
        savePicture(&list, QStringLiteral("installed_list_empty_") + suffix);
    }
    EXPECT_TRUE(existsAt(folder));
}

#include "InstalledListTest.moc"
