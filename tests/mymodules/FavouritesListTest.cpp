/*
 * Tests the favourites list on PageTest's page. Each addItems fill reuses the cards already
 * created by position, creates only missing ones, hides any surplus and switches to an empty
 * picture when nothing is shown. Every fill, including an empty one, appends one report to
 * page->is_done_list. A card's removal button hides the card, announces the removal on upDataBus
 * and on the card itself, shows a toast and posts a del request to the fake server. When the
 * server refuses that request, the page loads its list again and shows the card again.
 */
#include "PageTestSupport.h"

#include "module/common/signals/UpDataBus.h"

#include <QSignalSpy>

using namespace pagetest;
using actionstest::DialogScript;

namespace {

// Turns names into a JSON array of card records, keeping their order.
Json records(std::initializer_list<const char *> names)
{
    Json list = Json::array();
    for (const char *n : names)
        list.push_back(cardRecord(n));
    return list;
}

}  // namespace

TEST_F(PageTest, FillsReuseCardsByNameAndHideTheSurplus)
{
    // The count before the fills is kept because the fixture may already have filled the list.
    const int reportsBefore = page->is_done_list.size();
    page->myFav->addItems(records({"a", "b", "c"}));
    QList<myFav::pageItem *> first = cards();
    ASSERT_EQ(first.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first[i]->objectName(), QStringLiteral("myFav_list_widget_%1").arg(i));
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("标题 a"), QStringLiteral("标题 b"), QStringLiteral("标题 c")}));
    EXPECT_FALSE(page->myFav->end_text->isHidden());
    EXPECT_FALSE(emptyView());

    page->myFav->addItems(records({"d", "e"}));
    // The second fill of two reuses the first two cards and hides the third instead of deleting
    // it.
    EXPECT_EQ(cards(), first);
    EXPECT_TRUE(first[2]->isHidden());
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("标题 d"), QStringLiteral("标题 e")}));

    page->myFav->addItems(records({"f", "g", "h", "i"}));
    const QList<myFav::pageItem *> now = cards();
    ASSERT_EQ(now.size(), 4);
    // A fill of four reuses the three existing cards and adds one, so three fills give three
    // reports.
    EXPECT_EQ(now.mid(0, 3), first);
    EXPECT_EQ(shownTitles().size(), 4);
    EXPECT_EQ(page->is_done_list.size() - reportsBefore, 3);  // one report per fill
}

TEST_F(PageTest, EmptyFillShowsTheEmptyPictureAndStillReports)
{
    page->myFav->addItems(records({"a"}));
    // Both an empty array and a JSON null count as an empty fill.
    for (const Json &empty : {Json::array(), Json(nullptr)}) {
        const int before = page->is_done_list.size();
        page->myFav->addItems(empty);
        EXPECT_TRUE(emptyView());
        EXPECT_TRUE(page->myFav->SmoothScrollArea->isHidden());
        EXPECT_FALSE(page->myFav->empty_icon->pixmap().isNull());
        EXPECT_EQ(page->is_done_list.size(), before + 1);
        // Empty fills hide the cards but never delete them.
        EXPECT_EQ(cards().size(), 1);  // the cards stay
    }
    page->myFav->addItems(records({"b"}));
    EXPECT_FALSE(emptyView());
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("标题 b")});
}

TEST_F(PageTest, RemovingTheLastShownCardBringsTheEmptyView)
{
    // After a fill of one.
    page->myFav->addItems(records({"a"}));
    cards()[0]->ciButton_2->click();
    EXPECT_TRUE(emptyView());

    // After a fill of three, then of one: the hidden surplus counts no more.
    page->myFav->addItems(records({"a", "b", "c"}));
    page->myFav->addItems(records({"d"}));
    EXPECT_FALSE(emptyView());
    cards()[0]->ciButton_2->click();
    EXPECT_TRUE(emptyView());

    // Two shown, one removed: the list stays.
    page->myFav->addItems(records({"e", "f"}));
    cards()[1]->ciButton_2->click();
    EXPECT_FALSE(emptyView());
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("标题 e")});
    page->myFav->del_favwidget(QStringLiteral("no-such-card"));
    EXPECT_FALSE(emptyView());
}

TEST_F(PageTest, CardButtonFollowsTheState)
{
    // Only the update state uses the primary button. Every other state shows the secondary button
    // with its own text.
    const struct {
        const char *type;
        bool primary;
        const char *text;
    } cases[] = {
        {"update", true, "更新版本"}, {"start", false, "启动"}, {"down", false, "下载"},
        {"yugao", false, "预告"},     {"ondown", false, "不可下载"},
    };
    // A standalone card is enough here, because update_content alone sets the buttons.
    myFav::pageItem card;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        card.update_content(makeModuleRecord(cardRecord("m", c.type)), 0);
        EXPECT_EQ(card.zhuButton->isHidden(), !c.primary);
        EXPECT_EQ(card.ciButton->isHidden(), c.primary);
        const QPushButton *shown = c.primary ? static_cast<QPushButton *>(card.zhuButton) : card.ciButton;
        EXPECT_EQ(shown->text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(shown->icon().isNull());
        EXPECT_EQ(shown->iconSize(), QSize(14, 14));
        EXPECT_FALSE(card.ciButton_2->isHidden());
        EXPECT_EQ(card.ciButton_2->text(), QStringLiteral("取消收藏"));
        EXPECT_FALSE(card.ciButton_2->icon().isNull());
    }
}

TEST_F(PageTest, ActionButtonRunsTheModuleActionOnce)
{
    page->myFav->addItems(Json::array({cardRecord("m", "yugao")}));
    DialogScript script(&window);
    QString moduleId;
    // The dialog script captures the module id passed to the notice, which proves that the yugao
    // action ran once for this card.
    script.notice(&moduleId);
    cards()[0]->ciButton->click();
    finish(script);
    EXPECT_EQ(moduleId, QStringLiteral("id-m"));
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(PageTest, RemovalAnnouncesTwiceThenReportsAndAlwaysSendsDel)
{
    // The del request is sent whatever the isfav flag of the record says.
    for (const bool isfav : {true, false}) {
        SCOPED_TRACE(isfav);
        server.clearRequests();
        testenv::deleteBars(&window);
        Json list = Json::array({cardRecord("PaintPal", "start", isfav)});
        // The id is set by hand so that the posted moduleId can be matched against it.
        list[0]["id"] = "101";
        page->myFav->addItems(list);
        myFav::pageItem *card = cards()[0];
        QStringList log;
        auto a = QObject::connect(&upDataBus, &UpDataSignalBus::del_fav, [&](const QString &n) { log << "del_fav:" + n; });
        auto b = QObject::connect(card, &myFav::pageItem::del_fav_click, [&](const QString &n) { log << "click:" + n; });
        QSignalSpy added(&upDataBus, &UpDataSignalBus::add_fav);
        card->ciButton_2->click();
        QObject::disconnect(a);
        QObject::disconnect(b);
        // Both announcements on upDataBus come before the card's own click signal, which carries
        // the card's object name and not the module name.
        EXPECT_EQ(log, (QStringList{QStringLiteral("del_fav:PaintPal"), QStringLiteral("del_fav:PaintPal"),
                                    QStringLiteral("click:myFav_list_widget_0")}));
        EXPECT_TRUE(card->isHidden());
        EXPECT_EQ(added.size(), 0);
        EXPECT_EQ(toasts(), QStringList{QStringLiteral("已取消收藏")});
        ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/set/addfav") == 1; }));
        const auto sent = server.requests("POST", "/api/set/addfav")[0];
        EXPECT_EQ(sent.formValue("types"), "del");
        EXPECT_EQ(sent.formValue("moduleId"), "101");
    }
}

TEST_F(PageTest, RefusedRemovalBringsTheFavouriteBackWithTheNextLoad)
{
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    // The fake server answers the next removal with error code 1003.
    server.script("POST", "/api/set/addfav", {fakeserver::Reply::json(
                                                  fakeserver::FakeWebApi::envelope(Json::object(), 1003, "失败").dump())});
    cards()[0]->ciButton_2->click();
    EXPECT_TRUE(cards()[0]->isHidden());
    // The error notice, then the page asks again and shows the card.
    ASSERT_TRUE(apitest::waitUntil([&] { return listRequests() == 2; }, 8000));
    ASSERT_TRUE(apitest::waitUntil([&] { return !cards()[0]->isHidden(); }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("收藏操作失败，请重试")));
}
