// The detail page against the fake web API: drawing a record, the answers it
// takes and drops, the favourite pill and the main button.
#include "DetailTestSupport.h"

#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/views/pagedetail/CustomPixmapLabel.h"
#include "widgets/WidgetTestSupport.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <QSignalSpy>

using namespace detailtest;
using fakeserver::FakeWebApi;
using fakeserver::Reply;

namespace {

// Collects the texts of the tag labels that are not hidden, in order from tag_1 to tag_6. The
// helper looks at these six labels only, so a record with eight tags can show six at most.
QStringList shownTags(pagedetail::Widget *page)
{
    QStringList tags;
    for (auto *tag : {page->tag_1, page->tag_2, page->tag_3, page->tag_4, page->tag_5, page->tag_6})
        if (!tag->isHidden())
            tags << tag->text();
    return tags;
}

}  // namespace

// A page built on its own, with no request sent, must start hidden and in its loading state. Its
// content area is hidden and its loading area is shown.
TEST_F(DetailPageTest, StateAfterConstruction)
{
    pagedetail::Widget fresh(window.get());
    EXPECT_EQ(fresh.objectName(), QStringLiteral("page_detail_main"));
    EXPECT_TRUE(fresh.isHidden());
    EXPECT_TRUE(fresh.isLoading());
    EXPECT_TRUE(fresh.widget_content->isHidden());
    EXPECT_FALSE(fresh.widget_loading->isHidden());
    EXPECT_EQ(fresh.horizontalLayout_6->count(), 1);  // the loading picture
    EXPECT_TRUE(fresh.widget_more->isHidden());
    EXPECT_TRUE(fresh.widget_tab->isHidden());
    EXPECT_EQ(fresh.Back_Return->iconSize(), QSize(20, 20));
    EXPECT_EQ(fresh.horizontalLayout_4->itemAt(0)->widget(), fresh.iconLabel);
    EXPECT_EQ(fresh.iconLabel->size(), QSize(210, 140));
    EXPECT_TRUE(fresh.iconLabel->hasScaledContents());
    EXPECT_EQ(fresh.horizontalLayout_5->indexOf(fresh.contentimageLabel), fresh.horizontalLayout_5->count() - 1);
    EXPECT_EQ(fresh.contentimageLabel->minimumSize(), QSize(320, 200));
    EXPECT_EQ(fresh.contentimageLabel->maximumSize(), QSize(320, 200));
    EXPECT_TRUE(fresh.contentimageLabel->isHidden());
    EXPECT_FALSE(fresh.name.has_value());
    // Deferred deletions are flushed by hand because no event loop runs here. Only after that are
    // no children with these object names expected to be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("iconLabel")), nullptr);
    EXPECT_EQ(fresh.findChild<QLabel *>(QStringLiteral("imageLabel")), nullptr);
}

TEST_F(DetailPageTest, DrawsTheFullDemoModule)
{
    // The fake API's last module is the showcase record, and its desc2 body is later compared word
    // for word.
    const Json showcase = api->modules().back();
    // Device data with awkward values is installed before drawing: a zero GPU count, a null CUDA
    // name and an empty size string. The page must still draw the whole record.
    KoraGlobals.check_device = Json{{"OS", {{"name", "Debian GNU/Linux 12"}, {"size", "12"}}},
                                    {"GPU", {{"name", "无GPU"}, {"count", 0}, {"size", 0}}},
                                    {"NVCC", {{"name", "nvcc"}, {"size", 0.0}}},
                                    {"CUDA", {{"name", nullptr}, {"size", ""}}}};
    // The cover and description pictures go into the picture cache under the module's name before
    // the page opens.
    cachePicture(QStringLiteral("PhotoStudio_cover.png"), 420, 280);
    cachePicture(QStringLiteral("PhotoStudio_desc.png"), 480, 760, QColor(200, 120, 60));
    openAndDraw(QStringLiteral("PhotoStudio"));

    EXPECT_EQ(page->SubtitleLabel->text(), QStringLiteral("光影 图片工作室"));
    EXPECT_EQ(page->CaptionLabel_1->text(), QStringLiteral("1.2万"));
    EXPECT_EQ(page->CaptionLabel_5->text(), QStringLiteral("35,018"));
    EXPECT_EQ(shownTags(page), (QStringList{"图像", "修图", "抠图", "换背景", "超分", "上色"}));
    EXPECT_TRUE(page->widget_uninstall->isHidden());
    EXPECT_TRUE(page->widget_10->isHidden());
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("加入收藏"));
    EXPECT_EQ(page->PillPushButton->iconSize(), QSize(14, 14));
    EXPECT_EQ(page->zhuPushButton->text(), QStringLiteral("下载"));
    EXPECT_FALSE(page->iconLabel->pixmap().isNull());
    EXPECT_FALSE(page->contentimageLabel->isHidden());
    EXPECT_EQ(page->content_item_title->text(), QStringLiteral("简介"));
    EXPECT_TRUE(page->content_item_title_2->isHidden());
    EXPECT_FALSE(page->widget_content_item_2->isHidden());
    EXPECT_EQ(page->content_item_body_2->text(), QString::fromStdString(showcase["desc2"]["body"].get<std::string>()));
    EXPECT_FALSE(page->widget_content_item_3->isHidden());
    EXPECT_EQ(page->content_item_title_3->text(), QStringLiteral("更新日志"));
    for (QWidget *row : {page->widget_5, page->widget_6, page->widget_7, page->widget_8})
        EXPECT_FALSE(row->isHidden()) << row->objectName().toStdString();
    EXPECT_FALSE(page->widget_content->isHidden());
    EXPECT_TRUE(page->widget_loading->isHidden());

    // Each theme is applied and given 100 ms to repaint before the page's picture is saved. LIGHT
    // is set again at the end so later tests start in the light theme.
    for (const char *theme : {"LIGHT", "DARK"}) {
        fluent::setTheme(QLatin1String(theme) == QLatin1String("DARK") ? fluent::Theme::DARK : fluent::Theme::LIGHT);
        settle(100);
        savePagePicture(page, QStringLiteral("detail_page_full_") + QLatin1String(theme).toString().toLower());
    }
    fluent::setTheme(fluent::Theme::LIGHT);
}

TEST_F(DetailPageTest, TagsCountsAndSections)
{
    // Each case pairs the tags sent with the tags expected on show: three stay three, none shows
    // none, and eight are cut to the first six.
    const struct { std::vector<std::string> tags; QStringList shown; } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{}, {}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"1", "2", "3", "4", "5", "6"}},
    };
    int round = 0;
    for (const auto &c : cases) {
        Json r = moduleRecord("Tags");
        r["tags"] = c.tags;
        // Both counts must be shown exactly as sent: "0012" keeps its leading zeros, and the
        // markup stays literal text, which the PlainText format check confirms.
        r["downcount"] = "0012";
        r["readcount"] = "<b>9</b>";
        // desc2 has a non-boolean show value and an empty title; its body is expected on show
        // while its title label stays hidden. desc3 has show set to 0, and its whole section is
        // expected hidden.
        r["desc2"] = {{"show", "x"}, {"title", ""}, {"body", "正文二"}};
        r["desc3"] = {{"show", 0}, {"title", "三"}, {"body", "正文三"}};
        answerWith(Json::array({r}));
        page->start_load_data(QStringLiteral("Tags"));
        // The round number goes into each failure message so the failing case can be told apart.
        ASSERT_TRUE(apitest::waitUntil([&] { return !page->isLoading(); })) << round;
        EXPECT_EQ(shownTags(page), c.shown) << round;
        EXPECT_EQ(page->CaptionLabel_1->text(), QStringLiteral("0012"));
        EXPECT_EQ(page->CaptionLabel_5->text(), QStringLiteral("<b>9</b>"));
        EXPECT_EQ(page->CaptionLabel_5->textFormat(), Qt::PlainText);
        EXPECT_TRUE(page->content_item_title_2->isHidden());
        EXPECT_EQ(page->content_item_body_2->text(), QStringLiteral("正文二"));
        EXPECT_TRUE(page->widget_content_item_3->isHidden());
        ++round;
    }
}

TEST_F(DetailPageTest, DescriptionPictureIsHiddenForTheNextModule)
{
    cachePicture(QStringLiteral("A_desc.png"), 50, 50);
    Json a = moduleRecord("A");
    a["descimgname"] = "A_desc.png";
    answerWith(Json::array({a}));
    openAndDraw(QStringLiteral("A"));
    EXPECT_FALSE(page->contentimageLabel->isHidden());

    // B's record names no description picture, and its cover is not in the cache. So neither A's
    // description picture nor any cover may remain after B is drawn.
    answerWith(Json::array({moduleRecord("B")}));
    openAndDraw(QStringLiteral("B"));
    EXPECT_TRUE(page->contentimageLabel->isHidden());
    EXPECT_TRUE(page->iconLabel->pixmap().isNull());
}

// Pictures come only from the picture cache, by name, and only regular files:
// a path the server sends is never opened, a FIFO never read.
TEST_F(DetailPageTest, PicturesOutsideTheCacheOrNotRegularFilesAreNotShown)
{
    // A picture saved outside the cache directory serves as a path sent by the server in
    // descimgurl.
    QTemporaryDir outside;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString localPicture = outside.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(image.save(localPicture, "PNG"));
    cachePicture(QStringLiteral("good_desc.png"), 50, 50);
    // Any old entry is removed first because mkfifo fails when the path already exists.
    const QString fifo = DataJsonFormat::cacheFolder() + QStringLiteral("/fifo_desc.png");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        const char *what;
        const char *descimgname;
        QString descimgurl;
        bool shown;
    } cases[] = {
        {"cached by name", "good_desc.png", QString(), true},
        {"server path without name", "", localPicture, false},
        {"FIFO in the cache", "fifo_desc.png", QString(), false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own module name (P1, P2, P3), so every round opens a different
        // module.
        const std::string name = "P" + std::to_string(++n);
        Json r = moduleRecord(name);
        r["descimgname"] = c.descimgname;
        if (!c.descimgurl.isEmpty())
            r["descimgurl"] = c.descimgurl.toStdString();
        answerWith(Json::array({r}));
        openAndDraw(QString::fromStdString(name));
        // A picture counts as shown only when the label is visible and also holds a pixmap.
        EXPECT_EQ(!page->contentimageLabel->isHidden() && !page->contentimageLabel->pixmap().isNull(), c.shown);
    }
    QFile::remove(fifo);
    // None of the three cases may reach the unexpected-error handler.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DetailPageTest, MainButtonFollowsTheButtonState)
{
    // Marks Inst as installed, with a modules path under the test root, so the main button is
    // drawn from btninfo.isupdate. Both values are removed at the end so later tests do not see
    // Inst as installed.
    RegInstalled.setValue(QStringLiteral("Inst"), 2);
    RegModulespath.setValue(QStringLiteral("Inst"), testenv::root() + QStringLiteral("/KoraAImodules"));
    const struct { bool isupdate; const char *text; } cases[] = {{true, "更新版本"}, {false, "启动"}};
    for (const auto &c : cases) {
        Json r = moduleRecord("Inst");
        r["btninfo"]["isupdate"] = c.isupdate;
        answerWith(Json::array({r}));
        openAndDraw(QStringLiteral("Inst"));
        EXPECT_EQ(page->zhuPushButton->text(), QString::fromUtf8(c.text));
    }
    RegInstalled.removeValue(QStringLiteral("Inst"));
    RegModulespath.removeValue(QStringLiteral("Inst"));
}

TEST_F(DetailPageTest, RefusedAnswerShowsTheMessageThenLeaves)
{
    // The first case is a refused envelope with its own message, which is shown as it is. The
    // second has code 1003 but no message, so the page's generic retry text is expected instead.
    const struct { Json answer; const char *shown; } cases[] = {
        {FakeWebApi::envelope(Json::object(), 1003, "模块已下架"), "模块已下架"},
        {Json{{"code", 1003}, {"data", Json::object()}}, "数据获取失败 请重试"},
    };
    // Each refusal emits hide_click once, so the wait target grows by one per round and message
    // texts are read by that index.
    int expectedHides = 0;
    for (const auto &c : cases) {
        server.script("POST", "/api/get/getdetail", {Reply::json(c.answer.dump())});
        page->start_load_data(QStringLiteral("Gone"));
        ++expectedHides;
        ASSERT_TRUE(apitest::waitUntil([&] { return hideClicks == expectedHides; }));
        EXPECT_EQ(answerer->texts().value(expectedHides - 1), QString::fromUtf8(c.shown));
        // After a refusal nothing has been drawn, so the page is still loading.
        EXPECT_TRUE(page->isLoading());
    }
}

TEST_F(DetailPageTest, FailedRequestGoesToTheErrorHandlerAndTheHandlerOnly)
{
    // Both scripted replies fail with status 500, so no good answer reaches the page. The wait
    // allows up to 8000 ms.
    server.script("POST", "/api/get/getdetail", {Reply::withStatus(500), Reply::withStatus(500)});
    page->start_load_data(QStringLiteral("PaintPal"));
    ASSERT_TRUE(apitest::waitUntil([&] { return !errors.isEmpty(); }, 8000));
    // The site in the message is the one set through KORA_WEBSITE_URL in the fixture.
    EXPECT_EQ(errors.front(), QStringLiteral("获取软件数据失败，请检查网络是否正常。官网：https://www.koraai.example/"));
    // After the error the page must stay loading, must not leave and must open no message box,
    // because the error handler is its only outlet.
    settle(400);
    EXPECT_TRUE(page->isLoading());
    EXPECT_EQ(hideClicks, 0);
    EXPECT_TRUE(answerer->texts().isEmpty());
}

TEST_F(DetailPageTest, AnswersWithoutARecordDrawNothing)
{
    Json incomplete = moduleRecord("Broken");
    // A record without btninfo cannot be completed, so the page must treat it like a missing
    // record.
    incomplete.erase("btninfo");
    const Json datas[] = {
        Json::object(),                                  // data not set
        Json{{"detail", Json::array()}},                 // empty list
        Json{{"other", 1}},                              // no detail
        Json{{"detail", Json::array({incomplete})}},     // a record that can't be completed
    };
    int round = 0;
    for (const Json &data : datas) {
        server.script("POST", "/api/get/getdetail", {Reply::json(FakeWebApi::envelope(data).dump())});
        page->start_load_data(QStringLiteral("Broken"));
        // For every data shape the page must show the retry text, emit hide_click once and stay
        // loading.
        ASSERT_TRUE(apitest::waitUntil([&] { return hideClicks == round + 1; })) << round;
        EXPECT_EQ(answerer->texts().value(round), QStringLiteral("数据获取失败 请重试")) << round;
        EXPECT_TRUE(page->isLoading()) << round;
        ++round;
    }

    // During a reload the content on show stays and nobody is told.
    answerWith(Json::array({moduleRecord("Shown", "已显示")}));
    openAndDraw(QStringLiteral("Shown"));
    server.script("POST", "/api/get/getdetail", {Reply::json(FakeWebApi::envelope(Json{{"detail", Json::array()}}).dump())});
    // Counting requests before emitting lets the wait see the new request that uplist causes, not
    // an earlier one.
    const size_t before = server.count("POST", "/api/get/getdetail");
    emit upDataBus.uplist();
    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/get/getdetail") == before + 1; }));
    // The pause gives the empty answer time to be handled. Afterwards the title, the non-loading
    // state and the hide count from the loop must all be unchanged.
    settle(600);
    EXPECT_EQ(page->SubtitleLabel->text(), QStringLiteral("已显示"));
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(hideClicks, round);
}

TEST_F(DetailPageTest, AnswersForAnotherPathOrModuleAreDropped)
{
    answerWith(Json::array({moduleRecord("A", "模块A")}));
    page->start_load_data(QStringLiteral("A"));
    ASSERT_TRUE(apitest::waitUntil([&] { return !page->isLoading(); }));
    // The page is forced back into loading and then fed an answer for get/getlist. Because the
    // path does not match, the answer is dropped and the page stays loading.
    page->show_loading();
    page->http_done_respone(QStringLiteral("get/getlist"),
                            QString::fromStdString(FakeWebApi::envelope({{"detail", Json::array({moduleRecord("A")})}}).dump()));
    settle(400);
    EXPECT_TRUE(page->isLoading());

    // A's answer is slow; B is asked for meanwhile and its answer wins.
    api->setData("get/getdetail", nullptr);
    server.script("POST", "/api/get/getdetail",
                  {Reply::json(FakeWebApi::envelope({{"detail", Json::array({moduleRecord("A", "模块A")})}}).dump())
                       .after(std::chrono::milliseconds(900)),
                   Reply::json(FakeWebApi::envelope({{"detail", Json::array({moduleRecord("B", "模块B")})}}).dump())});
    const size_t before = server.count("POST", "/api/get/getdetail");
    page->start_load_data(QStringLiteral("A"));
    // Waiting until A's request reaches the server before asking for B fixes which scripted reply
    // each request receives.
    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/get/getdetail") == before + 1; }));
    page->start_load_data(QStringLiteral("B"));
    ASSERT_TRUE(apitest::waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->SubtitleLabel->text(), QStringLiteral("模块B"));
    // This pause outlasts A's 900 ms delay, so A's late answer does arrive and must be dropped:
    // the title and the datainfo name stay B.
    settle(1500);
    EXPECT_EQ(page->SubtitleLabel->text(), QStringLiteral("模块B"));
    EXPECT_EQ(QString::fromStdString((*page->datainfo)["name"].get<std::string>()), QStringLiteral("B"));
    EXPECT_EQ(hideClicks, 0);
}

TEST_F(DetailPageTest, BusReloads)
{
    // With no module opened yet, neither bus signal may send a detail request.
    emit upDataBus.uplist();
    emit upDataBus.unModel(QStringLiteral("X"));
    settle(300);
    EXPECT_EQ(server.count("POST", "/api/get/getdetail"), 0u);

    answerWith(Json::array({moduleRecord("R", "旧标题")}));
    openAndDraw(QStringLiteral("R"));
    answerWith(Json::array({moduleRecord("R", "新标题")}));
    // unModel naming a different module still reloads the shown module R. The page does not go
    // back to loading, so the old title stays until the new one replaces it, and the second
    // request carries name R.
    emit upDataBus.unModel(QStringLiteral("another"));
    EXPECT_FALSE(page->isLoading());
    ASSERT_TRUE(apitest::waitUntil([&] { return page->SubtitleLabel->text() == QStringLiteral("新标题"); }));
    EXPECT_FALSE(page->isLoading());
    const auto asked = server.requests("POST", "/api/get/getdetail");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().formValue("name"), std::optional<std::string>("R"));
}

TEST_F(DetailPageTest, FavouritePillTwiceSendsDelThenAdd)
{
    // The record starts as a favourite with id 105, so the pill starts on the cancel text.
    Json r = moduleRecord("Fav");
    r["id"] = "105";
    r["isfav"] = true;
    answerWith(Json::array({r}));
    openAndDraw(QStringLiteral("Fav"));
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("取消收藏"));
    QSignalSpy removed(&upDataBus, &UpDataSignalBus::del_fav);
    QSignalSpy added(&upDataBus, &UpDataSignalBus::add_fav);

    // The first answer is slow: the second request waits for it, so the
    // server gets them in the order of the clicks.
    server.script("POST", "/api/set/addfav",
                  {Reply::json(FakeWebApi::envelope(nullptr).dump()).after(std::chrono::milliseconds(600)),
                   Reply::json(FakeWebApi::envelope(nullptr).dump())});
    // Each click flips the pill text at once, before any answer arrives. The first click sends del
    // and the second sends add.
    page->PillPushButton->click();
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("加入收藏"));
    page->PillPushButton->click();
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("取消收藏"));
    settle(300);
    // With the first reply held back 600 ms, only one request may have arrived 300 ms in.
    EXPECT_EQ(server.count("POST", "/api/set/addfav"), 1u) << "the second request did not wait for the first answer";
    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/set/addfav") == 2; }));
    const auto sent = server.requests("POST", "/api/set/addfav");
    std::vector<std::string> types;
    for (const auto &request : sent) {
        types.push_back(request.formValue("types").value_or(""));
        EXPECT_EQ(request.formValue("moduleId"), std::optional<std::string>("105"));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"del", "add"}));
    // del_fav carries the module name, add_fav fires once, and the toasts appear in click order.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().front().toString(), QStringLiteral("Fav"));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(toastTexts(), (QStringList{"已取消收藏", "已加入收藏"}));
    // Once both answers are in, the pill still matches the last click.
    settle(300);
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("取消收藏"));
}

TEST_F(DetailPageTest, RefusedFavouriteIsPutBack)
{
    Json r = moduleRecord("Fav");
    answerWith(Json::array({r}));
    openAndDraw(QStringLiteral("Fav"));
    server.script("POST", "/api/set/addfav", {Reply::json(FakeWebApi::envelope(Json::object(), 1003, "x").dump())});
    // The pill flips at once on the click. The refused answer then turns it back, clears isfav in
    // datainfo and shows a failure toast.
    page->PillPushButton->click();
    EXPECT_EQ(page->PillPushButton->text(), QStringLiteral("取消收藏"));
    ASSERT_TRUE(apitest::waitUntil([&] { return page->PillPushButton->text() == QStringLiteral("加入收藏"); }));
    EXPECT_FALSE(DataJsonFormat::isSet((*page->datainfo)["isfav"]));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("收藏操作失败，请重试")));
}

TEST_F(DetailPageTest, BackButtonLeaves)
{
    // The back button emits hide_click once, which the fixture counts.
    page->Back_Return->click();
    EXPECT_EQ(hideClicks, 1);
}
