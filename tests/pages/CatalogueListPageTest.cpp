// The catalogue home page against the fake web API: tabs, requests, answers,
// the card grid and its columns.
#include "PageTestSupport.h"
#include "api/ApiTestSupport.h"
#include "forms/FormTestSupport.h"

#include "kit/core/JsonParse.h"
#include "kit/fluent/Theme.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/widgets/listitem/listItem.h"
#include "module/tools/DataJsonFormat.h"
#include "module/views/pagelist/pageList.h"
#include "support/Dialogs.h"

#include <QDir>
#include <QStackedWidget>
#include <QTest>

using namespace std::chrono_literals;
using fakeserver::FakeWebApi;
using fakeserver::Reply;
using pagetest::cardRecord;
using Json = nlohmann::ordered_json;
using P = QSizePolicy;

namespace {

// Path the fake server records list requests under; tests count POST requests to it, while
// `setData` fills the same answer under the key "get/getlist".
const std::string kList = "/api/get/getlist";

// Startup block that SetUp stores under "pageListInfo": the page shows headtitle in TitleLabel,
// headdesc in CaptionLabel, and makes one tab per sortlist entry.
Json pageListInfo(Json sortlist)
{
    return {{"headtitle", "发现 AI 应用"}, {"headdesc", "下载即用"}, {"sortlist", std::move(sortlist)}};
}

Json demoSorts()
{
    // Three tabs. The page opens on the first one, "all", which is the sort its first request
    // sends.
    return Json::array({{{"name", "all"}, {"title", "全部"}},
                        {{"name", "image"}, {"title", "图像"}},
                        {{"name", "audio"}, {"title", "音频"}}});
}

// A list answer of n server records (not yet completed by the formatter).
Json listOf(int n)
{
    // Each record starts from `cardRecord("m"+i)`. Its btninfo is replaced by one without type,
    // btntitle or icon, and with title "标题"+i, which the fill test later reads back from card i's
    // subtitle.
    Json list = Json::array();
    for (int i = 0; i < n; ++i) {
        Json r = cardRecord("m" + std::to_string(i));
        r["btninfo"] = {{"name", r["name"]}, {"title", "标题" + std::to_string(i)}, {"desc", "介绍"},
                        {"size", "1GB"}, {"vercode", 1}, {"isupdate", false}, {"yugao", false}, {"ondown", true},
                        {"isdown", false}};
        // imgurl is removed so that the page's formatter has to fill it in; the answer also
        // carries an empty downimages list.
        r.erase("imgurl");
        list.push_back(r);
    }
    return {{"list", list}, {"downimages", Json::array()}};
}

// Fixture over the fake web API; the base supplies `api` (the canned answers) and `server` (the
// recorded and scripted requests).
class PageTest : public apitest::ApiTest
{
protected:
    void SetUp() override
    {
        // Short timers keep the tests fast and are relied on below. A request leaves 500 ms after
        // it is asked for, so waits of 300 ms see nothing sent and waits of 600–700 ms would see
        // it.
        apitest::ApiTest::SetUp();
        fluent::setTheme(fluent::Theme::LIGHT);
        pagelist::Widget::requestDelayMs = 500;
        pagelist::Widget::renderDelayMs = 60;
        listItem::repollDelayMs = 2000;
        // app_data is replaced whole, so each test starts with the three demo tabs unless it sets
        // its own startup block.
        KoraGlobals.app_data = {{"pageListInfo", pageListInfo(demoSorts())}};
        // Every test fetches its pictures afresh.
        QDir(DataJsonFormat::cacheFolder()).removeRecursively();
    }
    void TearDown() override
    {
        // The page is destroyed before the base teardown runs, while the fake API it talks to
        // still exists. Only renderDelayMs is put back here.
        page.reset();
        pagelist::Widget::renderDelayMs = 500;
        apitest::ApiTest::TearDown();
    }

    void makePage()
    {
        // Building the page starts its first load at once: the loading view shows before any
        // answer comes.
        page = std::make_unique<pagelist::Widget>();
        page->resize(1200, 900);
    }

    // Waits until the page shows the grid with n cards.
    bool renderedCards(int n, int timeoutMs = 5000)
    {
        // Busy flag clear, loading view hidden and exactly n cards visible. Hidden cards left over
        // from a longer list do not count, so the wait fits lists that shrink.
        return apitest::waitUntil(
            [&] { return !page->httping && page->widget_loading->isHidden() && visibleCards() == n; }, timeoutMs);
    }

    int visibleCards() const
    {
        // `isHidden` reads each card's own flag, so this works on a page that was never shown.
        int shown = 0;
        for (listItem *card : page->frame_pagelist->findChildren<listItem *>())
            shown += card->isHidden() ? 0 : 1;
        return shown;
    }

    // Row and column of a card in the grid.
    std::pair<int, int> cellOf(QWidget *card) const
    {
        // A card not in gridLayout_7 keeps -1, giving (-1, -1).
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int index = page->gridLayout_7->indexOf(card);
        if (index >= 0)
            page->gridLayout_7->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return {row, column};
    }

    int spacers() const
    {
        int count = 0;
        for (int i = 0; i < page->gridLayout_7->count(); ++i)
            count += page->gridLayout_7->itemAt(i)->spacerItem() ? 1 : 0;
        return count;
    }

    void reloadWith(int n)
    {
        // Swaps the canned list answer, then raises uplist, which reloads in place without the
        // loading view.
        api->setData("get/getlist", listOf(n));
        emit upDataBus.uplist();
    }

    // Owned here rather than by a parent, so each test controls when the page dies.
    std::unique_ptr<pagelist::Widget> page;
};

}  // namespace

TEST_F(PageTest, FormStructure)
{
    // Only the generated form on a bare host, independent of pagelist::Widget's own setup.
    QWidget host;
    pagelist::Ui_Widget ui;
    ui.setupUi(&host);
    EXPECT_EQ(host.objectName(), "Widget");
    EXPECT_EQ(host.size(), QSize(1093, 908));
    EXPECT_EQ(host.sizePolicy().horizontalPolicy(), P::Fixed);
    EXPECT_EQ(host.sizePolicy().verticalPolicy(), P::Fixed);
    EXPECT_EQ(host.styleSheet(), "background-color: rgba(255, 255, 255, 0);");
    formtest::checkWidgets(&host, {
        {"widget_content", "QWidget", "Widget", std::nullopt, std::nullopt, QSize(0, 100)},
        {"TitleLabel", "fluent::TitleLabel", "widget_content"},
        {"CaptionLabel", "fluent::CaptionLabel", "widget_content"},
        {"widget", "QWidget", "widget_content"},
        {"BodyLabel_12", "fluent::BodyLabel", "widget", P::Fixed, P::Fixed, QSize(50, 0)},
        {"Pivot", "fluent::Pivot", "widget", P::Fixed, P::Fixed},
        {"ToolButton_reload", "fluent::ToolButton", "widget"},
        {"SmoothScrollArea", "fluent::SmoothScrollArea", "widget_content"},
        {"scrollAreaWidgetContents_3", "QWidget", "qt_scrollarea_viewport"},
        {"frame_pagelist", "QFrame", "scrollAreaWidgetContents_3", std::nullopt, std::nullopt, QSize(0, 50)},
        {"frame_3", "QFrame", "scrollAreaWidgetContents_3", std::nullopt, std::nullopt, QSize(0, 50)},
        {"CaptionLabel_30", "fluent::CaptionLabel", "frame_3"},
        {"widget_loading", "QWidget", "Widget", P::Preferred, P::Expanding, QSize(0, 100)},
    });
    formtest::checkLayouts(&host, {
        {"verticalLayout", "Widget", {"widget_content", "widget_loading"}, std::nullopt, QMargins(0, 9, 0, 9)},
        {"verticalLayout_3", "widget_content", {"verticalLayout_4", "widget", "gridLayout"}, 0, QMargins(0, 0, 0, 0)},
        {"verticalLayout_4", nullptr, {"TitleLabel", "CaptionLabel"}, 8, QMargins(20, 8, -1, 0)},
        {"horizontalLayout_13", "widget", {"BodyLabel_12", "Pivot", "spacer 40x20", "ToolButton_reload"},
         std::nullopt, QMargins(-1, 6, 18, 9)},
        {"gridLayout", nullptr, {"SmoothScrollArea"}, std::nullopt, QMargins(0, 0, 0, 0)},
        {"gridLayout_6", "scrollAreaWidgetContents_3", {"frame_pagelist", "frame_3", "spacer 20x40"}, std::nullopt,
         QMargins(0, 0, 0, 0)},
        {"gridLayout_7", "frame_pagelist", {}},
        {"verticalLayout_12", "frame_3", {"CaptionLabel_30"}, 0, QMargins(0, 0, 0, 0)},
        {"horizontalLayout_3", "widget_loading", {}},
    });
    // Grid cells: the scroll area in row 3 with rows 0 to 2 empty; the frames
    // in rows 1 and 2 of the content and the spacer in row 3.
    auto cell = [](QGridLayout *grid, int index) {
        // Reads row, column, row span and column span of the item at `index`.
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return std::vector<int>{row, column, rowSpan, columnSpan};
    };
    EXPECT_EQ(cell(ui.gridLayout, 0), (std::vector<int>{3, 0, 1, 1}));
    EXPECT_EQ(cell(ui.gridLayout_6, 0), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(cell(ui.gridLayout_6, 1), (std::vector<int>{2, 0, 1, 1}));
    EXPECT_EQ(cell(ui.gridLayout_6, 2), (std::vector<int>{3, 0, 1, 1}));
    EXPECT_EQ(ui.gridLayout_6->itemAt(2)->spacerItem()->sizePolicy().verticalPolicy(), P::Expanding);
    EXPECT_EQ(ui.SmoothScrollArea->styleSheet(), "border: solid 0 #ffffff;");
    EXPECT_TRUE(ui.SmoothScrollArea->widgetResizable());
    EXPECT_EQ(ui.SmoothScrollArea->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(ui.SmoothScrollArea->widget(), ui.scrollAreaWidgetContents_3);
    EXPECT_EQ(ui.frame_pagelist->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(ui.frame_pagelist->frameShadow(), QFrame::Raised);
    EXPECT_EQ(ui.frame_3->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(ui.TitleLabel->font().families(), QStringList{"Microsoft YaHei"});
    EXPECT_EQ(ui.TitleLabel->font().pointSize(), 20);
    EXPECT_TRUE(ui.TitleLabel->font().bold());
    EXPECT_EQ(ui.Pivot->font().pointSize(), 14);
    EXPECT_EQ(ui.BodyLabel_12->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.CaptionLabel_30->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.ToolButton_reload->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(ui.ToolButton_reload->icon().isNull());
    EXPECT_TRUE(ui.Pivot->items().isEmpty());
    using formtest::colorProperty;
    EXPECT_EQ(colorProperty(ui.CaptionLabel, "lightColor"), QColor(102, 102, 102));
    EXPECT_EQ(colorProperty(ui.CaptionLabel, "darkColor"), QColor(180, 180, 180));
    EXPECT_EQ(colorProperty(ui.BodyLabel_12, "lightColor"), QColor(141, 141, 141));
    EXPECT_EQ(colorProperty(ui.BodyLabel_12, "darkColor"), QColor(213, 213, 213));
    EXPECT_EQ(colorProperty(ui.CaptionLabel_30, "lightColor"), QColor(102, 102, 102));
    EXPECT_EQ(colorProperty(ui.CaptionLabel_30, "darkColor"), QColor(177, 177, 177));
    EXPECT_FALSE(colorProperty(ui.TitleLabel, "lightColor").isValid());

    // Runs once after setup and once after retranslateUi, which must restore the edited title.
    // CaptionLabel must return to whatever text setup gave it, captured before the edit.
    auto checkTexts = [&] {
        EXPECT_EQ(host.windowTitle(), "Form");
        EXPECT_EQ(ui.TitleLabel->text(), "柯拉AI模块商店");
        EXPECT_EQ(ui.BodyLabel_12->text(), "排序");
        EXPECT_EQ(ui.CaptionLabel_30->text(), "没有了");
    };
    checkTexts();
    const QString placeholder = ui.CaptionLabel->text();
    ui.TitleLabel->setText("x");
    ui.CaptionLabel->setText("y");
    ui.retranslateUi(&host);
    checkTexts();
    EXPECT_EQ(ui.CaptionLabel->text(), placeholder);

    EXPECT_EQ(formtest::hostNameAfterSetup<pagelist::Ui_Widget>("pageList"), "pageList");
}

TEST_F(PageTest, FirstLoadShowsTheDemoCatalogueUnderItsTabs)
{
    // Heading, caption and tabs come from the demo startup block set in SetUp.
    makePage();
    EXPECT_EQ(page->objectName(), "pageList");
    EXPECT_EQ(page->TitleLabel->text(), "发现 AI 应用");
    EXPECT_EQ(page->CaptionLabel->text(), "下载即用");
    ASSERT_EQ(page->Pivot->items().size(), 3);
    EXPECT_EQ(page->Pivot->currentRouteKey(), "all");
    EXPECT_EQ(page->Pivot->itemFontSize(), 14);
    EXPECT_FALSE(page->httping);  // the first load runs with the flag clear
    EXPECT_FALSE(page->widget_loading->isHidden());
    EXPECT_TRUE(page->SmoothScrollArea->isHidden());
    EXPECT_FALSE(page->ToolButton_reload->icon().isNull());

    // The default answer holds one record per module of the fake API, so the grid must show that
    // many cards.
    const int modules = static_cast<int>(api->modules().size());
    ASSERT_TRUE(renderedCards(modules));
    EXPECT_EQ(server.count("POST", kList), 1u);
    EXPECT_EQ(server.requests("POST", kList)[0].formValue("sort"), "all");
    EXPECT_FALSE(page->SmoothScrollArea->isHidden());
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
    EXPECT_FALSE(page->frame_3->isHidden());
    // `resdata` is expected to be empty once the grid is rendered.
    EXPECT_TRUE(page->resdata.empty());
    ASSERT_EQ(static_cast<int>(page->pagelist.size()), modules);
    // Card i shows record i, and shares it with the page.
    for (int i = 0; i < modules; ++i) {
        listItem *card = page->cardAt(i);
        ASSERT_NE(card, nullptr);
        // Compares the pointers held in pagelist, so each card holds the very record the page
        // keeps.
        EXPECT_EQ(card->item_data, page->pagelist[i]);
    }
    // The pictures fetched in the background reach their cards.
    ASSERT_TRUE(apitest::waitUntil([&] {
        for (int i = 0; i < modules; ++i)
            if ((*page->pagelist[i])["imgname"] != "" && page->cardAt(i)->iconLabel->pixmap().isNull())
                return false;
        return true;
    }));
}

TEST_F(PageTest, ColumnsFollowTheWindowWidth)
{
    struct Case { int width; int columns; };
    // Column bands: up to 1400 gives 2, 1401–1860 gives 3, 1861–2330 gives 4, and above 2330 gives
    // 5.
    const Case cases[] = {{1400, 2}, {1401, 3}, {1860, 3}, {1861, 4}, {2330, 4}, {2331, 5}};
    for (const Case &c : cases)
        EXPECT_EQ(pagelist::Widget::columnsForWidth(c.width), c.columns) << c.width;

    api->setData("get/getlist", listOf(12));
    makePage();
    // 1900 falls in the 4-column band. With no cards yet, only column_count changes; the later
    // fill then places card 5 at (5/4, 5%4) = (1, 1).
    emit signalBus.widthSignal(1900);  // before any card: only the count changes
    EXPECT_EQ(page->column_count, 4);
    ASSERT_TRUE(renderedCards(12));
    EXPECT_EQ(cellOf(page->cardAt(5)), std::make_pair(1, 1));
    for (const Case &c : cases) {
        emit signalBus.widthSignal(c.width);
        EXPECT_EQ(page->column_count, c.columns);
        // Each band change regrids every card to (i / columns, i % columns); for example, at 1401
        // there are 3 columns, so card 7 goes to (2, 1).
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(cellOf(page->cardAt(i)), std::make_pair(i / c.columns, i % c.columns)) << c.width << " " << i;
    }
    // A resize within one band moves nothing.
    QWidget *card = page->cardAt(7);
    page->gridLayout_7->removeWidget(card);
    page->gridLayout_7->addWidget(card, 9, 9);
    emit signalBus.widthSignal(2400);
    EXPECT_EQ(cellOf(card), std::make_pair(9, 9));
}

TEST_F(PageTest, FillsCreateHideAndShowCardsInTheirCells)
{
    // The first fill gives 8 cards at the page's default width.
    api->setData("get/getlist", listOf(8));
    makePage();
    ASSERT_TRUE(renderedCards(8));
    EXPECT_EQ(spacers(), 1);
    struct Step { int records; int columns; int cards; };
    // Records per reload and the columns in force. Cards are reused and never removed: 12 are
    // made, then 5 records leave 7 hidden, and 9 records leave 3 hidden.
    const Step steps[] = {{12, 2, 12}, {5, 3, 12}, {9, 4, 12}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.records);
        // 1000, 1500 and 2000 fall in the 2-, 3- and 4-column bands.
        emit signalBus.widthSignal(s.columns == 2 ? 1000 : s.columns == 3 ? 1500 : 2000);
        reloadWith(s.records);
        ASSERT_TRUE(renderedCards(s.records));
        EXPECT_EQ(page->frame_pagelist->findChildren<listItem *>().size(), s.cards);
        for (int i = 0; i < s.cards; ++i) {
            listItem *card = page->cardAt(i);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->isHidden(), i >= s.records) << i;
            if (i < s.records) {
                EXPECT_EQ(cellOf(card), std::make_pair(i / s.columns, i % s.columns)) << i;
                EXPECT_EQ(card->SubtitleLabel->text(), QStringLiteral("标题%1").arg(i));
            }
        }
        EXPECT_EQ(spacers(), 1);
    }
}

TEST_F(PageTest, RefusedAnswerWithDataShowsItsMessageThenRenders)
{
    // Collects the text of each message box the page opens.
    testenv::BoxAnswerer answerer;
    // Code 1003 with a message and a full data block: the message is shown, and the 3 records are
    // still rendered.
    Json refused = FakeWebApi::envelope(listOf(3), 1003, "今日请求过多");
    server.script("POST", kList, {Reply::json(refused.dump())});
    makePage();
    ASSERT_TRUE(renderedCards(3));
    EXPECT_EQ(answerer.texts(), QStringList{"今日请求过多"});

    // Without msg the default text is shown; without data nothing renders.
    server.script("POST", kList, {Reply::json(R"({"code": 1003, "data": {}})")});
    // Now the answer has code 1003, no msg and an empty data object: the default text must appear
    // and the grid must be left as it was.
    emit upDataBus.uplist();
    ASSERT_TRUE(apitest::waitUntil([&] { return answerer.texts().size() == 2; }));
    EXPECT_EQ(answerer.texts()[1], "数据获取失败 请重试");
    // Longer than the 60 ms render delay, so any render would have happened by now.
    QTest::qWait(150);
    EXPECT_EQ(visibleCards(), 3);
}

TEST_F(PageTest, NoAnswerShowsTheMessageAndTheReloadButtonAndKeepsTheGrid)
{
    testenv::BoxAnswerer answerer;
    makePage();
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    // A copy of the record pointers, to prove that a failed reload replaces nothing.
    const pagelist::ModuleRecordList before = page->pagelist;

    // Two dropped replies: the first load of a later test sends 2 requests when both drop, so the
    // page retries once before giving up.
    server.script("POST", kList, {Reply::dropped(), Reply::dropped()});
    page->ToolButton_reload->click();
    // The click sets the busy flag and hides the reload button at once, before any request leaves.
    EXPECT_TRUE(page->httping);
    EXPECT_TRUE(page->ToolButton_reload->isHidden());
    ASSERT_TRUE(apitest::waitUntil([&] { return !answerer.texts().isEmpty() && !page->httping; }, 8000));
    EXPECT_EQ(answerer.texts(), QStringList{"获取软件数据失败，请检查网络是否正常。"});
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
    // Same pointers in the same order, and all of their cards still shown.
    EXPECT_EQ(page->pagelist, before);
    EXPECT_EQ(visibleCards(), static_cast<int>(before.size()));
}

TEST_F(PageTest, ReloadAfterAFailedFirstLoad)
{
    testenv::BoxAnswerer answerer;
    server.script("POST", kList, {Reply::dropped(), Reply::dropped()});
    makePage();
    ASSERT_TRUE(apitest::waitUntil([&] { return !page->ToolButton_reload->isHidden(); }, 8000));
    // After the failed first load, the loading picture stays up beside the reload button.
    EXPECT_FALSE(page->widget_loading->isHidden());  // loading picture and reload button together
    EXPECT_EQ(server.count("POST", kList), 2u);

    page->ToolButton_reload->click();
    EXPECT_TRUE(page->httping);
    EXPECT_TRUE(page->ToolButton_reload->isHidden());
    EXPECT_FALSE(page->widget_loading->isHidden());
    QTest::qWait(300);
    // Still 2 after 300 ms, because the request waits the 500 ms request delay.
    EXPECT_EQ(server.count("POST", kList), 2u);  // sent 500 ms after the click
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    EXPECT_EQ(server.count("POST", kList), 3u);
}

TEST_F(PageTest, TabClicks)
{
    makePage();
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    // Forget the first load's request, so the counts below cover the clicks only.
    server.clearRequests();

    // The current tab: nothing.
    page->Pivot->item("all")->click();
    // Longer than the 500 ms request delay, so a request would already have left.
    QTest::qWait(700);
    EXPECT_EQ(server.count("POST", kList), 0u);
    EXPECT_FALSE(page->httping);

    // Another tab: loading view, one request for its sort 500 ms later.
    server.script("POST", kList, {Reply::json(FakeWebApi::envelope(listOf(2)).dump()).after(400ms)});
    page->Pivot->item("image")->click();
    EXPECT_EQ(page->sortName, "image");
    EXPECT_TRUE(page->httping);
    EXPECT_FALSE(page->widget_loading->isHidden());

    // A click while busy is refused: the tab row goes back and nothing is sent.
    page->Pivot->item("audio")->click();
    // The refused click puts the tab row back on "image", and the sort is unchanged.
    EXPECT_EQ(page->Pivot->currentRouteKey(), "image");
    EXPECT_EQ(page->sortName, "image");
    page->ToolButton_reload->click();  // hidden while loading, and refused too
    ASSERT_TRUE(renderedCards(2));
    // Time for any wrongly accepted click to have sent its delayed request.
    QTest::qWait(600);
    ASSERT_EQ(server.count("POST", kList), 1u);
    EXPECT_EQ(server.requests("POST", kList)[0].formValue("sort"), "image");
}

TEST_F(PageTest, AnswerForAnotherPathIsIgnored)
{
    makePage();
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    const Json answer = FakeWebApi::envelope(listOf(1));
    // An answer for a path other than the page's `hostpath` is dropped without touching the grid
    // or resdata.
    page->http_done_respone("get/getdetail", QString::fromStdString(answer.dump()));
    QTest::qWait(200);
    EXPECT_EQ(visibleCards(), static_cast<int>(api->modules().size()));
    EXPECT_TRUE(page->resdata.empty());
}

// No slot of the page looks like an automatic connection to connectSlotsByName.
TEST_F(PageTest, BuildingThePageWarnsOfNoUnmatchedSlot)
{
    // Static because a lambda passed as a message handler must not capture.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (text.contains(QStringLiteral("connectSlotsByName")))
            warnings << text;
    });
    makePage();
    // The old handler is restored before asserting, so failure output is logged as usual.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// The list answer is read like every other outside text: one nested deeper
// than the limit is refused as malformed, before a value is built.
TEST_F(PageTest, AnswerNestedTooDeeplyIsRefusedLikeMalformedText)
{
    makePage();
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    QStringList errors;
    setUnexpectedErrorHandler([&](const QString &, const QString &message) { errors << message; });
    // One level past the parser's limit. For example, with a limit of 10, 11 '[' and 11 ']' are
    // nested inside "data".
    const int depth = kora::kJsonMaxDepth + 1;
    const QString deep = QStringLiteral("{\"code\":1001,\"data\":") + QString(depth, u'[') + QString(depth, u']')
                         + QStringLiteral("}");
    page->http_done_respone(page->hostpath, deep);
    // The handler is cleared before the checks, so later errors no longer land in `errors`.
    setUnexpectedErrorHandler({});
    EXPECT_EQ(errors.size(), 1);
    // A refused answer is handled like a failed one: exactly one error is reported, the reload
    // button returns, and the grid is kept.
    EXPECT_FALSE(page->ToolButton_reload->isHidden());
    EXPECT_EQ(visibleCards(), static_cast<int>(api->modules().size()));
}

TEST_F(PageTest, InstalledOrRemovedModulesReloadInPlace)
{
    makePage();
    ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
    // Round 0 reloads on uplist with 4 records; round 1 reloads on unModel with 5.
    for (int round = 0; round < 2; ++round) {
        server.clearRequests();
        api->setData("get/getlist", listOf(4 + round));
        if (round == 0)
            emit upDataBus.uplist();
        else
            emit upDataBus.unModel("PaintPal");
        // In-place reloads skip the loading view and the busy flag, so the grid stays usable.
        EXPECT_TRUE(page->widget_loading->isHidden());
        EXPECT_FALSE(page->httping);
        QTest::qWait(300);
        // Nothing is sent before the 500 ms request delay; the request comes later and exactly
        // once.
        EXPECT_EQ(server.count("POST", kList), 0u);
        ASSERT_TRUE(renderedCards(4 + round));
        EXPECT_EQ(server.count("POST", kList), 1u);
        EXPECT_TRUE(page->widget_loading->isHidden());
    }
}

TEST_F(PageTest, NoSortTabsGiveARequestWithoutSort)
{
    struct Case { Json startup; const char *title; const char *caption; };
    // Empty sortlist, no pageListInfo at all (both labels empty), and a block with a title only
    // (empty caption).
    const Case cases[] = {
        {Json{{"pageListInfo", pageListInfo(Json::array())}}, "发现 AI 应用", "下载即用"},
        {Json::object(), "", ""},
        {Json{{"pageListInfo", {{"headtitle", "只有标题"}}}}, "只有标题", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startup.dump());
        server.clearRequests();
        KoraGlobals.app_data = c.startup;
        makePage();
        EXPECT_TRUE(page->Pivot->items().isEmpty());
        // With no tabs, no sort is chosen and the request carries no sort field.
        EXPECT_FALSE(page->sortName.has_value());
        EXPECT_EQ(page->TitleLabel->text(), c.title);
        EXPECT_EQ(page->CaptionLabel->text(), c.caption);
        ASSERT_TRUE(renderedCards(static_cast<int>(api->modules().size())));
        ASSERT_EQ(server.count("POST", kList), 1u);
        EXPECT_FALSE(server.requests("POST", kList)[0].formValue("sort").has_value());
    }
}

TEST_F(PageTest, PicturesDelayedAtTheServerStillReachTheirCards)
{
    // Only cover pictures are delayed, each by 250 ms at the server.
    for (const std::string &name : api->pictureNames()) {
        if (name.find("_cover") != std::string::npos) {
            server.script("GET", "/images/" + name,
                          {Reply::bytes(FakeWebApi::pictureBytes(name), "image/png").after(250ms)});
        }
    }
    makePage();
    const int modules = static_cast<int>(api->modules().size());
    ASSERT_TRUE(renderedCards(modules));
    // The last card is rendered before its delayed picture arrives.
    EXPECT_TRUE(page->cardAt(modules - 1)->iconLabel->pixmap().isNull());  // rendered before its picture came
    ASSERT_TRUE(apitest::waitUntil(
        [&] {
            for (int i = 0; i < modules; ++i)
                if ((*page->pagelist[i])["imgname"] != "" && page->cardAt(i)->iconLabel->pixmap().isNull())
                    return false;
            return true;
        },
        15000));
    // Once its picture has arrived, each record that names a picture holds a string imgurl.
    for (int i = 0; i < modules; ++i) {
        if ((*page->pagelist[i])["imgname"] != "") {
            EXPECT_TRUE((*page->pagelist[i])["imgurl"].is_string()) << i;
        }
    }
}

TEST_F(PageTest, SavesPictures)
{
    // One pair of pictures per theme: 2 and 4 columns.
    for (const auto theme : {fluent::Theme::LIGHT, fluent::Theme::DARK}) {
        const QString suffix = theme == fluent::Theme::DARK ? "dark" : "light";
        QWidget window;
        formtest::paintAsMainWindow(window, theme);
        // The main window holds its pages in a stack, which sizes them.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *stack = new QStackedWidget(&window);
        layout->addWidget(stack);
        // The page is parented to the stack, which sizes it like the main window does.
        page = std::make_unique<pagelist::Widget>(stack);
        stack->addWidget(page.get());
        const int modules = static_cast<int>(api->modules().size());
        for (const auto &[width, columns] : {std::pair{1000, 2}, std::pair{2000, 4}}) {
            // The signalled width, not the window size, picks the columns: 1000 gives 2 and 2000
            // gives 4.
            window.resize(columns == 2 ? 900 : 1700, 1000);
            emit signalBus.widthSignal(width);
            window.show();
            ASSERT_TRUE(renderedCards(modules));
            // The wait's result is not checked; the picture is saved either way.
            apitest::waitUntil([&] { return !page->cardAt(0)->iconLabel->pixmap().isNull(); });
            // Let the resized window lay out again before the picture.
            QTest::qWait(100);
            window.grab();
            QTest::qWait(100);
            formtest::savePicture(&window, "pages", QStringLiteral("home_%1_columns_%2").arg(columns).arg(suffix));
        }
        // Deleting the page here detaches it from the stack. Otherwise the window's destructor
        // would delete it too, while the unique_ptr still held it.
        page.reset();
    }
    // Later tests expect the light theme that SetUp sets.
    fluent::setTheme(fluent::Theme::LIGHT);
}
