// The downloads page: the installed modules' load keyed by the stored names,
// the loading state, the record of installed versions and the queue tab.
#include "DownloadsTestSupport.h"

#include "actions/ActionsTestSupport.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/views/pagedown/myDownIng/Widget.h"
#include "module/views/pagedown/myDown/myDown.h"
#include "module/views/pagedown/pageDown.h"
#include "kit/fluent/MessageBox.h"
#include "widgets/WidgetTestSupport.h"

#include <QSignalSpy>

using namespace downtest;

namespace {

// The fixture clears the installed-module registry and cuts the render and post-install reload
// delays to 30 ms. It collects unexpected-error messages in errors and shows a window registered
// as app_self, so that dialogs have a parent to open over.
class DownloadsPageTest : public DownloadsTest {
protected:
    void SetUp() override
    {
        DownloadsTest::SetUp();
        RegInstalled.clearSettings();
        pagedown::PageTiming::current().render = std::chrono::milliseconds(30);
        pagedown::PageTiming::current().reloadAfterInstall = std::chrono::milliseconds(30);
        setUnexpectedErrorHandler([this](const QString &, const QString &message) { errors << message; });
        // Message boxes open over the main window, where the test answers them.
        window.resize(900, 600);
        window.show();
        KoraGlobals.app_self = &window;
        // The page is created last, after the registry, timing and app_self are in place.
        page = std::make_unique<pagedown::Widget>();
    }
    void TearDown() override
    {
        // The page is destroyed before app_self is cleared and the timing is reset, so it never
        // outlives the window it points at.
        page.reset();
        KoraGlobals.app_self = nullptr;
        setUnexpectedErrorHandler({});
        pagedown::PageTiming::current() = {};
        RegInstalled.clearSettings();
        DownloadsTest::TearDown();
    }

    // Counts only the installed-list requests made so far.
    size_t loads() const { return server.count("POST", "/api/get/getmydowns"); }
    // isVisibleTo is checked relative to the page, so the loading widget's state can be read even
    // when the page itself is not shown.
    bool loading() const { return page->widget_loading->isVisibleTo(page.get()); }

    // The message box open over the window, or null.
    fluent::MessageBox *openMessageBox()
    {
        // Returns the first visible box found among the window's children.
        for (auto *box : window.findChildren<fluent::MessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    QWidget window;
    QStringList errors;
    std::unique_ptr<pagedown::Widget> page;
};

TEST_F(DownloadsPageTest, NamesAreJoinedAndFormEncodedTwice)
{
    // The installed names are joined with "_" and then form-encoded twice. For example, "x y"
    // becomes "x+y" and then "x%2By"; "%" becomes "%25" and then "%2525"; and the UTF-8 bytes E4
    // B8 AD of "中" end as "%25E4%25B8%25AD".
    const struct {
        QStringList installed;
        const char *names;
    } cases[] = {
        {{"abc", "x y"}, "abc_x%2By"},
        {{"a%b"}, "a%2525b"},
        {{"a+b"}, "a%252Bb"},
        {{"中"}, "%25E4%25B8%25AD"},
    };
    for (const auto &c : cases) {
        RegInstalled.clearSettings();
        for (const QString &name : c.installed)
            RegInstalled.setValue(name, 1);
        EXPECT_EQ(pagedown::Widget::get_names(), QString::fromLatin1(c.names));
    }
    RegInstalled.clearSettings();
    // With nothing installed, get_names gives a value that tests false.
    EXPECT_FALSE(pagedown::Widget::get_names());
}

TEST_F(DownloadsPageTest, FirstOpeningLoadsOnceAndEndsTheLoadingState)
{
    EXPECT_EQ(page->objectName(), QStringLiteral("pageDownMain"));
    EXPECT_TRUE(loading());
    // Nothing installed: no request, an empty list, loading over.
    page->load_page_data();
    ASSERT_TRUE(waitUntil([&] { return page->is_load_page_data; }));
    EXPECT_FALSE(loading());
    EXPECT_EQ(loads(), 0u);

    // Later openings load nothing; the reload button and an install do.
    RegInstalled.setValue(QStringLiteral("PaintPal"), 3);
    // Once the page has loaded, later openings send nothing, even after a module is added.
    page->load_page_data();
    QTest::qWait(100);
    EXPECT_EQ(loads(), 0u);
    // The reload button shows the loading state and posts the current names.
    page->ToolButton_reload->click();
    EXPECT_TRUE(loading());
    ASSERT_TRUE(waitUntil([&] { return !loading(); }));
    EXPECT_EQ(loads(), 1u);
    const auto sent = server.requests("POST", "/api/get/getmydowns");
    EXPECT_EQ(sent.back().formValue("names"), "PaintPal");
    // An install's uplist signal also reloads, but without showing the loading state.
    emit upDataBus.uplist();
    ASSERT_TRUE(waitUntil([&] { return loads() == 2u; }));
    EXPECT_FALSE(loading()) << "an install's reload shows no loading state";
}

TEST_F(DownloadsPageTest, NoAnswerGoesToTheErrorHandlerAndKeepsTheState)
{
    RegInstalled.setValue(QStringLiteral("PaintPal"), 3);
    // Both scripted 500 answers fail the load, and the handler receives a message starting with
    // the network-failure text.
    server.script("POST", "/api/get/getmydowns",
                  {fakeserver::Reply::withStatus(500), fakeserver::Reply::withStatus(500)});
    page->load_page_data();
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("获取软件数据失败，请检查网络是否正常。官网：")));
    QTest::qWait(100);
    // A failed load leaves the loading state up and is_load_page_data false, so the next opening
    // requests the list again.
    EXPECT_TRUE(loading());
    EXPECT_FALSE(page->is_load_page_data);
    const size_t failedLoadRequests = loads();  // both attempts of the client
    page->load_page_data();
    ASSERT_TRUE(waitUntil([&] { return page->is_load_page_data; }));
    EXPECT_EQ(loads(), failedLoadRequests + 1) << "before the first success every opening loads again";
}

TEST_F(DownloadsPageTest, AnInstallIsRecordedBeforeTheReloadsItCauses)
{
    QString storedWhenReloading;
    // This slot is connected after the page's own handlers, so it sees the registry as the page
    // left it when uplist fires.
    QObject::connect(&upDataBus, &UpDataSignalBus::uplist, page.get(), [&] {
        storedWhenReloading = RegInstalled.getValue(QStringLiteral("demo")).toString();
    });
    RegInstalled.setValue(QStringLiteral("demo"), 2);
    DownRecordPtr entry = queue(QStringLiteral("demo"));
    // down_done replaces the stored version 2 with the entry's version before the uplist handlers
    // run.
    emit DownProgress.down_done(entry);
    emit upDataBus.uplist();
    EXPECT_EQ(storedWhenReloading, QStringLiteral("7"));
}

TEST_F(DownloadsPageTest, JumpSelectsTheQueueTabAndHandsTheNameOver)
{
    server.script("POST", "/api/get/getdowninfo",
                  {fakeserver::Reply::json(R"({"code":1003})").after(std::chrono::milliseconds(200))});
    queue(QStringLiteral("demo"));
    // JumpDownIng switches both the stacked widget and the pivot to the queue tab and hands the
    // name to that list.
    page->JumpDownIng(QStringLiteral("demo"));
    EXPECT_EQ(page->stackedWidget->currentWidget(), page->myDownIng);
    EXPECT_EQ(page->Pivot->currentRouteKey(), QStringLiteral("myDownIng"));
    EXPECT_EQ(page->myDownIng->queuedNames(), QStringList{QStringLiteral("demo")});
    EXPECT_TRUE(loading()) << "a never-opened page still shows its loading state";
    // Loading the page afterwards ends the loading state without moving away from the queue tab.
    page->load_page_data();
    ASSERT_TRUE(waitUntil([&] { return !loading(); }));
    EXPECT_EQ(page->stackedWidget->currentWidget(), page->myDownIng);
}

TEST_F(DownloadsPageTest, RefusedAnswerShowsItsMessageAndStillRenders)
{
    RegInstalled.setValue(QStringLiteral("PaintPal"), 3);
    nlohmann::ordered_json installed = nlohmann::ordered_json::array();
    // The answer's list holds only the installed PaintPal entry from the fake API's modules.
    for (const auto &m : api->modules())
        if (m["name"] == "PaintPal")
            installed.push_back(m);
    const struct {
        const char *msg;
        const char *shown;
    } cases[] = {{"登录已过期", "登录已过期"}, {nullptr, "数据获取失败 请重试"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Code 1003 with data makes the page show a message box: the answer's msg if there is one,
        // otherwise the fallback text. The single installed card is still rendered.
        nlohmann::ordered_json answer = {{"code", 1003}, {"data", {{"myDown", installed}}}};
        if (c.msg)
            answer["msg"] = c.msg;
        server.script("POST", "/api/get/getmydowns", {fakeserver::Reply::json(answer.dump())});
        actionstest::DialogScript script(&window);
        QString text;
        // The script accepts the box and records its text. The test then expects no other dialog
        // to have opened.
        script.box(true, &text);
        page->get_reload_data();
        ASSERT_TRUE(waitUntil([&] { return script.done(); }));
        EXPECT_EQ(text, QString::fromUtf8(c.shown));
        ASSERT_TRUE(waitUntil([&] { return !loading(); }));
        EXPECT_EQ(page->myDown->widget_refs.size(), 1);
        EXPECT_EQ(script.unexpected, 0);
    }
}

TEST_F(DownloadsPageTest, HelpButtonShowsTheStartupDataTips)
{
    const nlohmann::ordered_json savedData = KoraGlobals.app_data;
    EXPECT_EQ(page->PushButton->text(), QStringLiteral("下载失败"));

    // A string under appInfo.downerrtips is shown in a message box when the help button is
    // clicked.
    KoraGlobals.app_data = {{"appInfo", {{"downerrtips", "请关闭杀毒软件后重新下载。"}}}};
    actionstest::DialogScript script(&window);
    QString text;
    script.box(true, &text);
    page->PushButton->click();
    ASSERT_TRUE(waitUntil([&] { return script.done(); }));
    EXPECT_EQ(text, QStringLiteral("请关闭杀毒软件后重新下载。"));

    // Without tips in the start-up data nothing opens.
    for (const nlohmann::ordered_json &data : {nlohmann::ordered_json::object(),
                                               nlohmann::ordered_json{{"appInfo", {{"downerrtips", 5}}}}}) {
        KoraGlobals.app_data = data;
        page->PushButton->click();
        QTest::qWait(50);
    }
    EXPECT_EQ(script.unexpected, 0);
    // The start-up data is restored because KoraGlobals outlives this test.
    KoraGlobals.app_data = savedData;
}

TEST_F(DownloadsPageTest, UninstallDropsTheCardAndAnswerWithoutListShowsNone)
{
    RegInstalled.setValue(QStringLiteral("PaintPal"), 3);
    page->load_page_data();
    ASSERT_TRUE(waitUntil([&] { return page->is_load_page_data; }));
    ASSERT_EQ(page->myDown->widget_refs.size(), 1);

    // As the card does when its uninstall ends: it hides, then tells the pages.
    const QString cardName = page->myDown->widget_refs.firstKey();
    // As when a card finishes uninstalling, the card is hidden first and then unModel is sent,
    // which removes it from widget_refs. The list then shows its empty widget and a success toast
    // appears over the window.
    page->myDown->findChild<QWidget *>(cardName)->hide();
    emit upDataBus.unModel(cardName);
    EXPECT_TRUE(page->myDown->widget_refs.isEmpty());
    EXPECT_TRUE(page->myDown->widget_empty->isVisibleTo(page->myDown));
    const QStringList toasts = testenv::barTexts(&window);
    EXPECT_TRUE(toasts.contains(QStringLiteral("模块卸载成功"))) << toasts.join(u'|').toStdString();

    // Data without the list counts as no installed module.
    server.script("POST", "/api/get/getmydowns", {fakeserver::Reply::json(R"({"code":1001,"data":{"other":1}})")});
    page->get_reload_data();
    ASSERT_TRUE(waitUntil([&] { return !loading(); }));
    EXPECT_TRUE(page->myDown->widget_refs.isEmpty());
    EXPECT_TRUE(page->myDown->widget_empty->isVisibleTo(page->myDown));
}

}  // namespace
