// The page "运行中", its list and its cards, filled from the running-modules map.
#include "ModuleTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/signals/UpDataBus.h"
#include "module/views/pagerun/myRun/myRunMain.h"
#include "module/views/pagerun/myRun/pageItem.h"
#include "module/views/pagerun/pageRunMain.h"
#include "support/Pictures.h"

#include <QSignalSpy>

using testenv::BoxAnswerer;
using Json = nlohmann::ordered_json;

namespace {

// Builds the smallest record a card needs, with a name, an id, tags and button info derived from
// the name.
Json runRecord(const std::string &name)
{
    return {{"name", name},
            {"id", 9},
            {"tags", {"运行", "AI"}},
            {"btninfo", {{"name", name}, {"title", "模块 " + name}, {"desc", name + " 的简介"}}}};
}

// Replaces the whole running map, so any entry left by an earlier step is dropped.
void setRunning(std::initializer_list<const char *> names)
{
    RunExeList.runDataList = Json::object();
    for (const char *name : names)
        RunExeList.runDataList[name] = runRecord(name);
}

// Cards that stand in the list's layout, top to bottom.
QList<myRun::pageItem *> placedCards(myRun::Widget *list)
{
    // Only items still in the layout are counted, so a card that has been hidden and taken out
    // does not appear here. A layout item that is not a card yields a null entry.
    QList<myRun::pageItem *> cards;
    for (int i = 0; i < list->verticalLayout->count(); ++i)
        cards << qobject_cast<myRun::pageItem *>(list->verticalLayout->itemAt(i)->widget());
    return cards;
}

struct RunPageTest : ::testing::Test {
    void SetUp() override
    {
        // The map is emptied before the page is built so that the first render starts with no
        // modules.
        RunExeList.runDataList = Json::object();
        // A 300 ms render delay opens a window in which a module can end between a reload and its
        // render. The reload test uses that window.
        pagerun::Widget::setRenderDelay(300);
        window.resize(1080, 700);
        page = new pagerun::Widget(&window);
        page->resize(1080, 700);
        window.show();
        // The tests rely on isVisible checks, which stay false until the window has actually been
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list = page->myRun;
    }
    void TearDown() override { RunExeList.runDataList = Json::object(); }

    bool waitRendered()
    {
        // The page counts as rendered once it has loaded its data and the loading picture is gone.
        return QTest::qWaitFor([&] { return page->is_load_page_data && !page->widget_loading->isVisible(); }, 2000);
    }

    QWidget window;
    pagerun::Widget *page = nullptr;
    myRun::Widget *list = nullptr;
};

}  // namespace

TEST_F(RunPageTest, NewPageShowsTheLoadingPictureAndOneSelectedTab)
{
    EXPECT_EQ(page->objectName(), QStringLiteral("pageRunMain"));
    EXPECT_TRUE(page->widget_loading->isVisible());
    EXPECT_FALSE(page->widget_content->isVisible());
    EXPECT_FALSE(page->ToolButton_reload->isVisible());
    EXPECT_TRUE(page->PushButton->isHidden());
    ASSERT_EQ(page->Pivot->items().size(), 1);
    EXPECT_EQ(page->Pivot->currentRouteKey(), QStringLiteral("myRun"));
    EXPECT_EQ(page->Pivot->items()[0]->text(), QStringLiteral("正在运行"));
    EXPECT_EQ(page->Pivot->itemFontSize(), 14);
    EXPECT_EQ(list->objectName(), QStringLiteral("myRun"));
}

TEST_F(RunPageTest, ListKeepsTheMapOrderReusesCardsAndShowsTheEmptyState)
{
    setRunning({"A", "B"});
    list->addItems(&RunExeList.runDataList);
    auto cards = placedCards(list);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->objectName(), QStringLiteral("myRun_list_widget_A"));
    EXPECT_EQ(cards[0]->item_index, 0);
    EXPECT_EQ(cards[1]->name, QStringLiteral("B"));
    EXPECT_EQ(cards[1]->item_index, 1);
    myRun::pageItem *cardA = cards[0];

    // A second fill from the same map finds both cards by name and creates no new ones.
    list->addItems(&RunExeList.runDataList);  // no new cards
    EXPECT_EQ(list->widget_scroll->findChildren<myRun::pageItem *>().size(), 2);

    // A ends, then runs again while B runs: B above A, the same card for A.
    RunExeList.runDataList.erase("A");
    // The card is hidden and taken out of the layout but keeps its parent, so it can be reused
    // later. The empty view stays hidden because B still runs.
    list->del_favwidget(QStringLiteral("A"));
    EXPECT_TRUE(cardA->isHidden());
    EXPECT_EQ(cardA->parentWidget(), list->widget_scroll);
    EXPECT_EQ(placedCards(list).size(), 1);
    EXPECT_FALSE(list->widget_empty->isVisible());
    RunExeList.runDataList["A"] = runRecord("A");
    // The refill places A after B, in map order, reusing A's old card and updating its index to 1.
    list->addItems(&RunExeList.runDataList);
    cards = placedCards(list);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->name, QStringLiteral("B"));
    EXPECT_EQ(cards[1], cardA);
    EXPECT_EQ(cardA->item_index, 1);

    list->del_favwidget(QStringLiteral("A"));
    list->del_favwidget(QStringLiteral("B"));
    EXPECT_TRUE(list->widget_empty->isVisible());
    EXPECT_FALSE(list->SmoothScrollArea->isVisible());
    EXPECT_FALSE(list->empty_icon->pixmap().isNull());
    // Removing an unknown name changes nothing, and the empty view stays shown.
    list->del_favwidget(QStringLiteral("nobody"));  // nothing to take out, still empty
    EXPECT_TRUE(list->widget_empty->isVisible());
}

TEST_F(RunPageTest, FirstNavigationFillsOnceAndUpRunsBeforeTheFirstViewCounts)
{
    // A ready signal before the first view must not break the page's first fill.
    upDataBus.upRuns();  // a module became ready before anyone looked
    ASSERT_TRUE(waitRendered());
    EXPECT_TRUE(list->widget_empty->isVisible());
    EXPECT_TRUE(page->ToolButton_reload->isVisible());

    setRunning({"A"});
    // The page has already rendered, so this call does nothing and A does not appear even after
    // the render delay.
    page->load_page_data();  // already rendered: nothing happens
    QTest::qWait(400);
    EXPECT_TRUE(placedCards(list).isEmpty());

    // upRuns refills the list without showing the loading picture again.
    emit upDataBus.upRuns();  // keeps the page current, without the loading picture
    EXPECT_FALSE(page->widget_loading->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return placedCards(list).size() == 1; }, 2000));
    EXPECT_FALSE(page->widget_loading->isVisible());
}

TEST_F(RunPageTest, ReloadsRenderTheLiveMapAndEndedModulesLeaveAtOnce)
{
    setRunning({"A", "B"});
    page->load_page_data();
    ASSERT_TRUE(waitRendered());
    EXPECT_EQ(placedCards(list).size(), 2);

    // An ended module's card leaves at once without waiting for a render.
    emit RunExeList.unRunItem(QStringLiteral("A"));
    EXPECT_EQ(placedCards(list).size(), 1);

    // The reload button shows the loading picture at once.
    page->ToolButton_reload->click();
    EXPECT_TRUE(page->widget_loading->isVisible());
    // Two overlapping reloads: the list still shows what runs after both.
    QTest::qWait(100);
    emit upDataBus.upRuns();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->widget_loading->isVisible(); }, 2000));
    QTest::qWait(400);
    EXPECT_EQ(placedCards(list).size(), 2);
    EXPECT_FALSE(list->widget_empty->isVisible());

    // A module that ends within the 300 ms: the render finds it gone.
    page->ToolButton_reload->click();
    RunExeList.runDataList = Json::object();
    emit RunExeList.unRunItem(QStringLiteral("A"));
    emit RunExeList.unRunItem(QStringLiteral("B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->widget_loading->isVisible(); }, 2000));
    EXPECT_TRUE(list->widget_empty->isVisible());
}

TEST_F(RunPageTest, StopButtonAsksThenRequestsTheStopOnceAndARefillResetsIt)
{
    setRunning({"A"});
    list->addItems(&RunExeList.runDataList);
    myRun::pageItem *card = placedCards(list).value(0);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->zhuButton->isVisible());
    EXPECT_EQ(card->zhuButton->text(), QStringLiteral("停止运行"));
    EXPECT_TRUE(card->ciButton->isHidden());
    EXPECT_TRUE(card->ciButton_2->isHidden());

    QSignalSpy stops(&RunExeList, &RunExeProcessList::runProcessSignal);
    {
        // "取消" leaves everything as it is.
        BoxAnswerer cancel(nullptr, false);
        card->zhuButton->click();
        EXPECT_EQ(cancel.texts(), QStringList{QStringLiteral("确定要停止运行吗？")});
    }
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_EQ(card->zhuButton->text(), QStringLiteral("停止运行"));

    BoxAnswerer yes;
    card->zhuButton->click();
    ASSERT_EQ(yes.seen.size(), 1);
    EXPECT_EQ(yes.seen[0].text, QStringLiteral("确定要停止运行吗？"));
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(stops[0][0].toString(), QStringLiteral("A"));
    EXPECT_EQ(card->zhuButton->text(), QStringLiteral("正在停止"));

    // A refill resets a card's button from its stopping state back to its normal text.
    list->addItems(&RunExeList.runDataList);
    EXPECT_EQ(card->zhuButton->text(), QStringLiteral("停止运行"));
}

TEST_F(RunPageTest, PicturesOfTwoCardsAndTheEmptyPageInBothThemes)
{
    for (fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        const QString suffix = theme == fluent::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
        window.setStyleSheet(theme == fluent::Theme::DARK ? QStringLiteral("background: #202020;")
                                                          : QStringLiteral("background: #f3f3f3;"));
        setRunning({"StableDiffusion", "VoiceClone"});
        // The data is reloaded directly so that the cards are drawn in each theme in turn.
        page->_get_reload_data();
        ASSERT_TRUE(waitRendered());
        // A second pass is rendered already: wait for the cards themselves.
        ASSERT_TRUE(QTest::qWaitFor([&] { return placedCards(list).size() == 2 && list->SmoothScrollArea->isVisible(); },
                                    2000));
        QTest::qWait(50);
        testenv::savePicture(window.grab().toImage(), QStringLiteral("modules"),
                             QStringLiteral("running-page-two-cards-") + suffix);
        RunExeList.runDataList = Json::object();
        emit RunExeList.unRunItem(QStringLiteral("StableDiffusion"));
        emit RunExeList.unRunItem(QStringLiteral("VoiceClone"));
        QTest::qWait(50);
        testenv::savePicture(window.grab().toImage(), QStringLiteral("modules"),
                             QStringLiteral("running-page-empty-") + suffix);
    }
    // The light theme is restored so that tests running later do not inherit the dark one.
    fluent::setTheme(fluent::Theme::LIGHT);
}
