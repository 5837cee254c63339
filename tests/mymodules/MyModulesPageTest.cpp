/*
 * Drives the my-modules page from the PageTest fixture against the fake web API. The tests check
 * when the page asks for its favourites list, how long it shows the loading view, and which cards
 * it draws from each answer. Requests are counted on the POST getmymodule route, and per-test
 * answers are scripted with favAnswer. Several tests change the static render delay, which every
 * page instance shares, and set it back to 300 ms at their end. The last test saves light and dark
 * pictures of the page, once with cards and once with an empty list.
 */
#include "PageTestSupport.h"

#include "kit/fluent/Theme.h"
#include "module/common/signals/UpDataBus.h"
#include "module/tools/HttpAjax.h"
#include "widgets/WidgetTestSupport.h"

using namespace pagetest;
using actionstest::DialogScript;
using fakeserver::FakeWebApi;
using fakeserver::Reply;

namespace {

// Builds a getmymodule answer whose myFav array holds one favourite record per name, with id,
// picture names and btninfo derived from that name. For names {"X1"}, the card title becomes "标题
// X1". A null msg removes the msg key from the envelope rather than sending an empty string. The
// refused-answer test relies on this to make the page fall back to its own text.
std::string favAnswer(const std::vector<std::string> &names, int code = 1001, const char *msg = "ok")
{
    Json list = Json::array();
    for (const auto &n : names)
        list.push_back({{"id", "id-" + n}, {"name", n}, {"imgname", n + ".png"}, {"descimgname", n + "_d.png"},
                        {"isfav", true}, {"tags", Json::array({"标签"})},
                        {"btninfo", {{"name", n}, {"title", "标题 " + n}, {"desc", "说明"}, {"vercode", 1},
                                     {"isupdate", false}, {"yugao", false}, {"ondown", true}, {"isdown", false},
                                     {"size", "1GB"}}}});
    Json e = FakeWebApi::envelope({{"myFav", list}}, code, msg ? msg : "");
    // Only the null case reaches here, because an empty msg is still sent as an empty string.
    if (!msg)
        e.erase("msg");
    return e.dump();
}

// The page is transparent: its picture is drawn over the window colour of the theme.
void savePagePicture(QWidget *page, const QString &name, bool dark)
{
    const QColor window = dark ? QColor(39, 39, 39) : QColor(249, 249, 249);
    testenv::savePicture(testenv::drawnOver(page, window), QStringLiteral("widgets"), name);
}

}  // namespace

// Constructing and showing the page sends nothing. The 200 ms wait gives any queued timer a chance
// to fire before the request count is checked.
TEST_F(PageTest, ConstructionShowsLoadingAndSendsNothing)
{
    EXPECT_EQ(page->objectName(), QStringLiteral("pageModuleMain"));
    EXPECT_TRUE(loading());
    EXPECT_TRUE(page->widget_content->isHidden());
    EXPECT_TRUE(page->ToolButton_reload->isHidden());
    EXPECT_TRUE(page->PushButton->isHidden());
    EXPECT_EQ(page->stackedWidget->currentWidget(), page->myFav);
    EXPECT_EQ(page->myFav->objectName(), QStringLiteral("myFav"));
    EXPECT_EQ(page->Pivot->currentRouteKey(), QStringLiteral("myFav"));
    EXPECT_FALSE(page->is_load_page_data);
    QTest::qWait(200);
    EXPECT_EQ(listRequests(), 0u);
}

TEST_F(PageTest, FirstShowLoadsOnceAndDrawsAfterTheAnswer)
{
    // The first visit sends exactly one list request.
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return listRequests() == 1; }));
    // No parameters of its own: the same form names as a bare request.
    HttpAjax bare;
    // A bare post with no parameters to a different route serves as a reference. Matching form
    // field names shows that the list request carries only what HttpAjax puts in every post.
    bare.post(QStringLiteral("get/getdata"));
    const auto sent = server.requests("POST", "/api/get/getmymodule");
    const auto reference = server.requests("POST", "/api/get/getdata");
    ASSERT_EQ(reference.size(), 1u);
    EXPECT_EQ(sent[0].formNames(), reference[0].formNames());

    // The default fake server answer holds two modules, drawn in answer order.
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("画境 AI 绘画"), QStringLiteral("声临其境 声音克隆")}));
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
    EXPECT_TRUE(page->is_load_page_data);

    // Once a drawn answer has set is_load_page_data, further visits do nothing: two more calls and
    // a 300 ms wait leave the count at one.
    page->load_page_data();
    page->load_page_data();
    QTest::qWait(300);
    EXPECT_EQ(listRequests(), 1u);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PageTest, AnswerIsDrawnOnlyAfterThePause)
{
    // A longer pause separates the answer's arrival, seen as resdata holding a myFav array, from
    // its drawing. In between, the test can observe kept data with no cards and the loading view
    // still up.
    pagemodule::Widget::renderDelayMs = 800;
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return page->resdata.contains("myFav") && page->resdata["myFav"].is_array(); }));
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_TRUE(loading());
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    EXPECT_EQ(cards().size(), 2);
    pagemodule::Widget::renderDelayMs = 300;
}

TEST_F(PageTest, BusSignalsReloadLaterWithoutTheLoadingPicture)
{
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    // Three of these four bus signals each cause a reload about half a second later, without
    // showing the loading view. del_fav causes none, so the count goes from 1 to 4 and then stays
    // there.
    emit upDataBus.uplist();
    emit upDataBus.unModel(QStringLiteral("whatever"));
    emit upDataBus.add_fav();
    emit upDataBus.del_fav(QStringLiteral("PaintPal"));
    QTest::qWait(100);
    EXPECT_EQ(listRequests(), 1u);  // not yet: half a second later
    EXPECT_FALSE(loading());
    ASSERT_TRUE(apitest::waitUntil([&] { return listRequests() == 4; }));
    QTest::qWait(700);
    EXPECT_EQ(listRequests(), 4u);  // del_fav reloads nothing
    EXPECT_FALSE(loading());
}

TEST_F(PageTest, BusSignalBeforeTheFirstVisitFillsTheList)
{
    // A bus signal before any visit loads and draws the list, and that counts as the first load:
    // the later visit sends no second request.
    emit upDataBus.add_fav();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    EXPECT_EQ(cards().size(), 2);
    page->load_page_data();
    QTest::qWait(200);
    EXPECT_EQ(listRequests(), 1u);
}

TEST_F(PageTest, ReloadButtonShowsLoadingAndAsksAtOnce)
{
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    // The answer is held back 300 ms so the loading view can be observed while it is pending. The
    // request itself must arrive within 250 ms, which shows that the reload button asks at once
    // rather than after the bus delay.
    server.script("POST", "/api/get/getmymodule", {Reply::json(favAnswer({"X1"})).after(std::chrono::milliseconds(300))});
    page->ToolButton_reload->click();
    EXPECT_TRUE(loading());
    EXPECT_TRUE(page->ToolButton_reload->isHidden());
    ASSERT_TRUE(apitest::waitUntil([&] { return listRequests() == 2; }, 250));
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("标题 X1")});
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
}

TEST_F(PageTest, RefusedAnswerShowsItsMessageAndStillDraws)
{
    // Both cases send code 1003. The first has a server message that is shown as is. The second
    // has no msg key, so the page's default text appears. In both cases the records are still
    // drawn after the box.
    const struct {
        const char *msg;
        const char *shown;
    } cases[] = {{"会员已过期", "会员已过期"}, {nullptr, "数据获取失败 请重试"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        server.script("POST", "/api/get/getmymodule", {Reply::json(favAnswer({"R1", "R2"}, 1003, c.msg))});
        // The scripted box is accepted, and the message the page shows is captured into text.
        DialogScript script(&window);
        QString text;
        script.box(true, &text);
        page->get_reload_data();
        finish(script);
        EXPECT_EQ(text, QString::fromUtf8(c.shown));
        ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
        EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("标题 R1"), QStringLiteral("标题 R2")}));
    }
}

TEST_F(PageTest, FailedRequestTellsTheUserAndTheHandlerAndEndsLoading)
{
    // The site address read from the environment must end the message given to the
    // unexpected-error handler, after the same text the user sees.
    qputenv("KORA_WEBSITE_URL", "https://www.koraai.example/");
    // Two dropped connections are scripted, so the list request fails as a network error.
    server.script("POST", "/api/get/getmymodule", {Reply::dropped(), Reply::dropped()});
    DialogScript script(&window);
    QString text;
    script.box(true, &text);
    page->load_page_data();
    finish(script);
    ASSERT_TRUE(apitest::waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(text, QStringLiteral("获取软件数据失败，请检查网络是否正常。"));
    EXPECT_TRUE(errors[0].endsWith(
        QStringLiteral("获取软件数据失败，请检查网络是否正常。官网：https://www.koraai.example/")))
        << errors[0].toStdString();
    EXPECT_FALSE(loading());
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
    EXPECT_TRUE(cards().isEmpty());
    // is_load_page_data stays false after a failure. With the scripted replies used up, the next
    // visit therefore asks again and gets the two default records.
    EXPECT_FALSE(page->is_load_page_data);
    // Not drawn yet: the next visit asks again.
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return cards().size() == 2; }));
}

// Display fields the server left out fill as empty, as on the catalogue card.
TEST_F(PageTest, FavouritesWithoutDisplayFieldsStillDrawAndEndLoading)
{
    // Three records each break a different display field. T1 has no tags, T2 has no description,
    // and T3 has tags that are a number and a null.
    Json answer = Json::parse(favAnswer({"T1", "T2", "T3"}));
    Json &list = answer["data"]["myFav"];
    list[0].erase("tags");
    list[1]["btninfo"].erase("desc");
    list[2]["tags"] = Json::array({7, nullptr});
    server.script("POST", "/api/get/getmymodule", {Reply::json(answer.dump())});
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("标题 T1"), QStringLiteral("标题 T2"), QStringLiteral("标题 T3")}));
    // Finds the card showing the given title, or null when none does.
    const auto card = [&](const QString &title) {
        for (myFav::pageItem *c : cards())
            if (c->Title->text() == title)
                return c;
        return static_cast<myFav::pageItem *>(nullptr);
    };
    ASSERT_NE(card(QStringLiteral("标题 T2")), nullptr);
    EXPECT_EQ(card(QStringLiteral("标题 T2"))->CaptionLabel->text(), QString());
    ASSERT_NE(card(QStringLiteral("标题 T3")), nullptr);
    // The first widget in the tag row is the first pill. For T3 it shows the numeric tag 7 as
    // text, and the page reports no unexpected error.
    auto *firstPill = static_cast<QAbstractButton *>(card(QStringLiteral("标题 T3"))->horizontalLayout_4->itemAt(0)->widget());
    EXPECT_EQ(firstPill->text(), QStringLiteral("7"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PageTest, RacingAnswersEachDrawWhatIsKeptAtTheirMoment)
{
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    // Second answer after the first render: both lists are drawn in turn.
    pagemodule::Widget::renderDelayMs = 50;
    server.script("POST", "/api/get/getmymodule",
                  {Reply::json(favAnswer({"A"})), Reply::json(favAnswer({"B1", "B2"})).after(std::chrono::milliseconds(700))});
    // Records each distinct list of shown titles, sampled every 5 ms, so a list that was on show
    // only briefly still appears in seen.
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = shownTitles().join(u',');
        if (seen.isEmpty() || seen.last() != now)
            seen << now;
    });
    watch.start(5);
    // The first request gets A at once. The second, 100 ms later, gets B1,B2 after a further 700
    // ms, long after A's 50 ms render, so A is drawn and then replaced.
    page->get_ajax_listdata();
    QTest::qWait(100);
    page->get_ajax_listdata();
    ASSERT_TRUE(apitest::waitUntil([&] { return shownTitles().size() == 2 && shownTitles()[0] == QStringLiteral("标题 B1"); }));
    EXPECT_TRUE(seen.contains(QStringLiteral("标题 A"))) << seen.join(u'|').toStdString();

    // Second answer before the first render: the first render draws it and
    // the second finds nothing left.
    pagemodule::Widget::renderDelayMs = 1500;
    seen.clear();
    server.script("POST", "/api/get/getmymodule",
                  {Reply::json(favAnswer({"C"})), Reply::json(favAnswer({"D1", "D2", "D3"})).after(std::chrono::milliseconds(300))});
    // With a 1500 ms pause, D arrives about 350 ms in, before C's render is due. That render
    // therefore draws D's three records, and C is never on show.
    page->get_ajax_listdata();
    QTest::qWait(50);
    page->get_ajax_listdata();
    ASSERT_TRUE(apitest::waitUntil([&] { return shownTitles().size() == 3; }, 8000));
    QTest::qWait(1700);  // the second render
    EXPECT_EQ(shownTitles().size(), 3);
    EXPECT_FALSE(seen.contains(QStringLiteral("标题 C"))) << seen.join(u'|').toStdString();
    // resdata is empty afterwards, which shows that a render takes the kept answer out and leaves
    // nothing for the later one.
    EXPECT_TRUE(page->resdata.empty());
    pagemodule::Widget::renderDelayMs = 300;
}

TEST_F(PageTest, PicturesWithCardsAndEmpty)
{
    page->load_page_data();
    ASSERT_TRUE(apitest::waitUntil([&] { return !loading(); }));
    // Cards are filled straight through myFav->addItems, not through the server, so each theme
    // shows the same three button states. The empty array then gives the picture of an empty list.
    for (const fluent::Theme theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        fluent::setTheme(theme);
        const QString suffix = theme == fluent::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
        page->myFav->addItems(Json::array({cardRecord("a", "update"), cardRecord("b", "start"), cardRecord("c", "yugao")}));
        QTest::qWait(50);
        savePagePicture(page.get(), QStringLiteral("my_modules_cards_") + suffix, theme == fluent::Theme::DARK);
        page->myFav->addItems(Json::array());
        QTest::qWait(50);
        savePagePicture(page.get(), QStringLiteral("my_modules_empty_") + suffix, theme == fluent::Theme::DARK);
    }
    // Leaves the global theme light for later tests.
    fluent::setTheme(fluent::Theme::LIGHT);
}
