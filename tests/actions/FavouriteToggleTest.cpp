/*
 * Tests OpenFavButton against the fake web API and notification bars. init colours a heart button
 * from an isfav value. set flips the state, shows a bar, emits add_fav or del_fav on upDataBus and
 * posts the module id and an action type to /api/set/addfav. httpPost calls its callback on a
 * failed or refused answer while the context object lives. Hearts are compared as 32-pixel images
 * against the heart icon drawn in the red or the grey colour.
 */
#include "ActionsTestSupport.h"

#include "kit/fluent/Button.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/fav_button.h"
#include "module/tools/DataJsonFormat.h"

#include <QSignalSpy>

using namespace actionstest;
using Json = nlohmann::ordered_json;

namespace {

QImage heartOf(const QAbstractButton &button)
{
    // Both sides render at 32 by 32, so equal images mean the same icon in the same colour.
    return button.icon().pixmap(32, 32).toImage();
}

QImage heartIn(const char *colour)
{
    return fluent::FluentIcon(fluent::FluentIcon::HEART).icon(QColor(colour)).pixmap(32, 32).toImage();
}

class FavouriteToggle : public ActionsTest {
protected:
    // The form pairs of the recorded set/addfav requests, first two of each.
    std::vector<std::pair<std::string, std::string>> favRequests() const
    {
        // Each request's form must start with moduleId then types; only those two fields are
        // collected.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto &r : server.requests("POST", "/api/set/addfav")) {
            EXPECT_GE(r.form.size(), 2u);
            EXPECT_EQ(r.form[0].first, "moduleId");
            EXPECT_EQ(r.form[1].first, "types");
            out.emplace_back(r.form[0].second, r.form[1].second);
        }
        return out;
    }

    fluent::TransparentToolButton heart;
    QSignalSpy added{&upDataBus, &UpDataSignalBus::add_fav};
    QSignalSpy removed{&upDataBus, &UpDataSignalBus::del_fav};
};

}  // namespace

TEST_F(FavouriteToggle, InitPaintsRedForASetFlagAndGreyOtherwise)
{
    const struct {
        Json isfav;
        bool red;
    } cases[] = {{true, true}, {1, true}, {"1", true}, {false, false}, {0, false}, {"", false}, {nullptr, false}};
    for (const auto &c : cases) {
        OpenFavButton::init(&heart, c.isfav);
        EXPECT_EQ(heartOf(heart), heartIn(c.red ? "#ec3a4e" : "#666666")) << c.isfav.dump();
    }
    // The last case left the heart grey, so this shows init repaints a button from grey to red.
    OpenFavButton::init(&heart, true);
    EXPECT_EQ(heartOf(heart), heartIn("#ec3a4e"));
}

TEST_F(FavouriteToggle, SetAddsThenRemovesAndTellsServerUserAndPages)
{
    Json record = {{"id", "101"}, {"name", "PaintPal"}, {"isfav", false}};
    // Add.
    EXPECT_TRUE(OpenFavButton::set(&heart, record));
    EXPECT_EQ(record["isfav"], false);  // the caller stores the result
    EXPECT_EQ(heartOf(heart), heartIn("#ec3a4e"));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("已加入收藏")});
    EXPECT_EQ(added.size(), 1);
    // Stores set's returned state as a caller would, so the next call removes.
    record["isfav"] = true;
    // Remove.
    EXPECT_FALSE(OpenFavButton::set(&heart, record));
    EXPECT_EQ(heartOf(heart), heartIn("#666666"));
    EXPECT_EQ(toasts().last(), QStringLiteral("已取消收藏"));
    ASSERT_EQ(removed.size(), 1);
    // del_fav carries the module's name, not its id.
    EXPECT_EQ(removed[0][0].toString(), QStringLiteral("PaintPal"));

    // The two posts run on threads and may reach the server in either order, hence the wait for
    // the count and the multiset comparison below.
    ASSERT_TRUE(apitest::waitUntil([&] { return server.count("POST", "/api/set/addfav") == 2; }));
    // Both threaded answers arrive; neither is a failure.
    QTest::qWait(200);
    const auto sent = favRequests();
    std::multiset<std::pair<std::string, std::string>> got(sent.begin(), sent.end());
    EXPECT_EQ(got, (std::multiset<std::pair<std::string, std::string>>{{"101", "add"}, {"101", "del"}}));
    EXPECT_FALSE(toasts().contains(QStringLiteral("收藏操作失败，请重试")));
}

TEST_F(FavouriteToggle, FailedOrRefusedAnswerShowsAnErrorAndCallsTheCaller)
{
    const struct {
        const char *what;
        std::vector<fakeserver::Reply> replies;
        Json id;
    } cases[] = {
        {"no answer", {fakeserver::Reply::dropped(), fakeserver::Reply::dropped()}, "101"},
        {"answer without data", {fakeserver::Reply::json(R"({"code": 1001, "msg": "ok"})")}, "101"},
        {"refused: unknown module", {}, "999"},
    };
    // Each case starts without bars or scripted replies; the unknown-module case sends id 999 to
    // the server's unscripted answer.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testenv::deleteBars(&window);
        server.clearScripts();
        if (!c.replies.empty())
            server.script("POST", "/api/set/addfav", c.replies);
        QObject context;
        int called = 0;
        Json record = {{"id", c.id}, {"name", "PaintPal"}, {"isfav", false}};
        // set still returns true: the heart turns red at once, and the failure arrives later
        // through the callback and an error bar after the success bar.
        EXPECT_TRUE(OpenFavButton::set(&heart, record, &context, [&] { ++called; }));
        ASSERT_TRUE(apitest::waitUntil([&] { return called == 1; }, 8000));
        EXPECT_EQ(toasts(), (QStringList{QStringLiteral("已加入收藏"), QStringLiteral("收藏操作失败，请重试")}));
        const auto bars = window.findChildren<fluent::InfoBar *>();
        EXPECT_EQ(bars.last()->iconKind(), fluent::InfoBarIcon::ERROR);
    }
}

TEST_F(FavouriteToggle, GoneContextIsNotCalledAndRefusedTypesAreRefused)
{
    int called = 0;
    {
        auto context = std::make_unique<QObject>();
        // The context is destroyed before the answer arrives, so the callback must not run; the
        // number 999 still goes out as the form text "999".
        OpenFavButton::httpPost(QStringLiteral("add"), 999, context.get(), [&] { ++called; });
    }
    QObject alive;
    bool refused = false;
    // An unknown type is still sent as given; the refusal reaches the callback.
    OpenFavButton::httpPost(QStringLiteral("toggle"), "101", &alive, [&] { refused = true; });
    ASSERT_TRUE(apitest::waitUntil([&] { return refused; }, 8000));
    // Gives a late call on the destroyed context time to show before counting.
    QTest::qWait(100);
    EXPECT_EQ(called, 0);
    const auto sent = favRequests();
    std::multiset<std::pair<std::string, std::string>> got(sent.begin(), sent.end());
    EXPECT_EQ(got, (std::multiset<std::pair<std::string, std::string>>{{"999", "add"}, {"101", "toggle"}}));
}

TEST_F(FavouriteToggle, RecordWithoutIdChangesNothing)
{
    OpenFavButton::init(&heart, false);
    const QImage before = heartOf(heart);
    Json record = {{"name", "PaintPal"}, {"isfav", false}};
    // A record without id throws before anything changes: same picture, no bar, no signal.
    EXPECT_THROW(OpenFavButton::set(&heart, record), RecordError);
    EXPECT_EQ(heartOf(heart), before);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(added.size(), 0);
}
