// The QR login and the main program's start and return, in the test process:
// what each answer of the login service leads to, the poll count and its
// limit, the stored token, and the main program's exit codes.
#include "LoginPanelSupport.h"

#include "module/app/KoraLogin/LoginStartup.h"
#include "module/app/KoraLogin/ProcessThread.h"
#include "module/app/KoraLogin/RequestThread.h"
#include "support/Dialogs.h"
#include "support/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Processes.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

using namespace logintest;
using fakeserver::Reply;

namespace {

const char *kQrPath = "/wechat/get_login_qr";
const char *kPollPath = "/wechat/check_login_qr";

}  // namespace

// Construction asks about an update first and then, with no stored token,
// shows the window and asks for a QR code.
TEST_F(LoginPanelTest, FirstStartShowsTheQrCode)
{
    build();
    ASSERT_TRUE(settles());
    EXPECT_TRUE(polling());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(panel().label_7->text(), QStringLiteral("微信扫码关注公众号自动登录"));
    EXPECT_FALSE(shows(panel().label_toast));
    const auto all = service.server.requests();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].path, "/wechat/get_update");
    EXPECT_EQ(all[0].body, "KoraloginVersion=2115");
    EXPECT_EQ(all[1].path, kQrPath);
    EXPECT_EQ(all[1].formNames(), (std::vector<std::string>{"version", "t"}));
    EXPECT_EQ(all[2].path, "/qr/fake-ticket-1.png");
    EXPECT_FALSE(all[2].header("User-Agent")) << "the picture is fetched without the service's headers";
    ASSERT_TRUE(testenv::waitUntil([&] { return service.server.count("POST", kPollPath) > 0; }));
    const auto polls = service.server.requests("POST", kPollPath);
    EXPECT_EQ(polls[0].body, "ticket=fake-ticket-1&scene=100001&loginurl=");
}

// What the QR request's answer leads to.
TEST_F(LoginPanelTest, QrAnswers)
{
    const std::string picture = service.login.pictureUrl("t-9");
    const std::string elsewhere = service.server.url("/not-a-picture");
    service.server.route("GET", "/not-a-picture", [](const fakeserver::RecordedRequest &) {
        return Reply::text("no picture here");
    });
    const Json code = {{"ticket", "t-9"}, {"loginurl", picture}};
    const struct {
        const char *name;
        std::vector<Reply> replies;
        QString toast;  // empty: the code is polled
    } cases[] = {
        {"no code", {Reply::json(envelope(code, std::nullopt))}, {}},
        {"1004 carries a code", {Reply::json(envelope(code, 1004))}, {}},
        {"a second attempt after a broken one", {Reply::dropped(), Reply::json(envelope(code))}, {}},
        {"refused", {Reply::json(envelope(code, 1003, "请稍后再试"))}, QStringLiteral("请稍后再试")},
        {"no loginurl", {Reply::json(envelope(Json{{"ticket", "t-9"}}, 1001, "暂无二维码"))}, QStringLiteral("暂无二维码")},
        {"empty data", {Reply::json(envelope(Json::object(), 1001))}, QStringLiteral("ok")},
        {"not JSON", {Reply::text("<html>busy</html>")}, QString("")},
        {"not a picture", {Reply::json(envelope(Json{{"loginurl", elsewhere}}))}, QStringLiteral("接口请求失败，请重试！")},
        {"empty loginurl", {Reply::json(envelope(Json{{"loginurl", ""}}))}, QStringLiteral("接口请求失败，请重试！")},
        {"two broken requests", {Reply::dropped(), Reply::dropped()}, QStringLiteral("接口请求失败，请重试！")},
        {"two refused statuses", {Reply::withStatus(500), Reply::withStatus(503)}, QStringLiteral("接口请求失败，请重试！")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.server.clearRequests();
        service.server.script("POST", kQrPath, c.replies);
        build();
        ASSERT_TRUE(settles());
        if (c.toast.isNull()) {
            EXPECT_TRUE(polling());
            EXPECT_TRUE(testenv::waitUntil([&] { return service.server.count("POST", kPollPath) > 0; }));
            EXPECT_EQ(service.server.requests("POST", kPollPath).at(0).body, "ticket=t-9&loginurl=");
        } else {
            EXPECT_TRUE(refreshOffered());
            EXPECT_EQ(toast(), c.toast);
            EXPECT_FALSE(panel().CheckThread->isRunning());
        }
        service.server.clearScripts();
    }
    EXPECT_EQ(runs.count(), 0);
}

// The service's message is shown as it came: markup in it is text, and a
// picture it names is never read.
TEST_F(LoginPanelTest, ToastShowsTheServicesMessageAsText)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString picture = files.filePath(QStringLiteral("picture.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    testenv::OpenWatch watch;
    ASSERT_TRUE(watch.add(picture));
    const QString message = QStringLiteral("<img src=\"%1\"><b>请稍后再试</b>").arg(picture);
    service.server.script("POST", kQrPath,
                          {Reply::json(envelope(Json{{"ticket", "t-9"}}, 1003, message.toStdString()))});
    build();
    ASSERT_TRUE(settles());
    ASSERT_TRUE(refreshOffered());
    EXPECT_EQ(toast(), message);
    (void)panel().label_toast->sizeHint();
    (void)window->grab();
    EXPECT_FALSE(watch.touched()) << "the toast read the picture its message names";
}

// What a poll answer leads to; the code is tested before the token.
TEST_F(LoginPanelTest, PollAnswers)
{
    const std::string pending = envelope(Json{{"status", "waiting"}});
    const struct {
        const char *name;
        std::vector<Reply> replies;
        QString toast;  // empty: logged in
    } cases[] = {
        {"pending, then a token", {Reply::json(pending), Reply::json(envelope(Json{{"usertoken", "tok-A"}}))}, {}},
        {"empty token keeps polling", {Reply::json(envelope(Json{{"usertoken", ""}})), Reply::json(envelope(Json{{"usertoken", "tok-A"}}))}, {}},
        {"data not an object", {Reply::json(envelope(Json::array({1}))), Reply::json(envelope(Json{{"usertoken", "tok-A"}}))}, {}},
        {"refused status not reported", {Reply::withStatus(500), Reply::json(envelope(Json{{"usertoken", "tok-A"}}))}, {}},
        {"1003 with a token", {Reply::json(envelope(Json{{"usertoken", "tok-A"}}, 1003, "已取消"))}, QStringLiteral("已取消")},
        {"1004 with a token", {Reply::json(envelope(Json{{"usertoken", "tok-A"}}, 1004, "二维码已过期"))}, QStringLiteral("二维码已过期")},
        {"not an object", {Reply::json("[1, 2]")}, QStringLiteral("登录失败，请重试 -002")},
        {"not JSON", {Reply::text("oops")}, QStringLiteral("登录失败，请重试 -002")},
        {"broken request", {Reply::dropped()}, QStringLiteral("登录失败，请重试")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegWindowSettings.clearSettings();
        service.server.script("POST", kPollPath, c.replies);
        build();
        if (c.toast.isEmpty()) {
            ASSERT_TRUE(testenv::waitUntil([&] { return panel().usertoken.has_value(); }));
            EXPECT_EQ(panel().usertoken, QStringLiteral("tok-A"));
            EXPECT_EQ(storedToken(), QStringLiteral("tok-A")) << "stored encrypted";
            EXPECT_EQ(panel().label_7->text(), QStringLiteral("登录成功，正在启动"));
            EXPECT_TRUE(shows(panel().pushButton_start));
            EXPECT_FALSE(shows(panel().pushButton_qr));
            EXPECT_FALSE(panel().CheckThread->isRunning()) << "stopped and waited for";
        } else {
            ASSERT_TRUE(testenv::waitUntil([&] { return refreshOffered(); }));
            EXPECT_EQ(toast(), c.toast);
            EXPECT_FALSE(panel().usertoken.has_value());
            EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("token")).isValid());
        }
        window.reset();
        service.server.clearScripts();
    }
}

// With a limit of N, answer N + 1 is still judged and answer N + 2 ends the
// code, token or not; dropped replies count for nothing, and every new code
// counts afresh.
TEST_F(LoginPanelTest, PollLimit)
{
    const std::string pending = envelope(Json{{"status", "waiting"}});
    const std::string token = envelope(Json{{"usertoken", "tok-B"}});
    const struct {
        const char *name;
        std::vector<Reply> replies;
        bool loggedIn;
    } cases[] = {
        {"answer N + 1", {Reply::json(pending), Reply::json(pending), Reply::json(token)}, true},
        {"answer N + 2", {Reply::json(pending), Reply::json(pending), Reply::json(pending), Reply::json(token)}, false},
        {"drops not counted", {Reply::withStatus(500), Reply::json(pending), Reply::withStatus(502), Reply::json(pending), Reply::json(token)}, true},
    };
    LoginPanelOptions o = options();
    o.checkCount = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegWindowSettings.clearSettings();
        service.server.script("POST", kPollPath, c.replies);
        build(o);
        ASSERT_TRUE(testenv::waitUntil([&] { return panel().usertoken.has_value() || refreshOffered(); }));
        EXPECT_EQ(panel().usertoken.has_value(), c.loggedIn);
        if (!c.loggedIn) {
            EXPECT_EQ(toast(), QStringLiteral("扫码超时，请重新获取"));
        }
        window.reset();
        service.server.clearScripts();
    }

    // A new code after the limit starts at 0 again.
    RegWindowSettings.clearSettings();
    service.server.script("POST", kPollPath, {Reply::json(pending), Reply::json(pending), Reply::json(pending)});
    build(o);
    ASSERT_TRUE(testenv::waitUntil([&] { return refreshOffered(); }));
    service.server.script("POST", kPollPath, {Reply::json(pending), Reply::json(pending), Reply::json(token)});
    panel().pushButton_zhezhao->click();
    EXPECT_FALSE(shows(panel().label_toast)) << "the click hides the toast at once";
    ASSERT_TRUE(testenv::waitUntil([&] { return panel().usertoken.has_value(); }));
}

// A report of an earlier poll run is dropped; the overlay's click polls the
// new code with exactly one run.
TEST_F(LoginPanelTest, EarlierPollRunsAreIgnored)
{
    build();
    ASSERT_TRUE(settles());
    ASSERT_TRUE(polling());
    const int first = panel().CheckThread->currentRun();
    panel().reload_show_qr();
    panel().pushButton_zhezhao->click();
    ASSERT_TRUE(testenv::waitUntil([&] { return polling() && panel().CheckThread->currentRun() == first + 1; }));
    const std::string token = envelope(Json{{"usertoken", "stale"}});
    emit panel().CheckThread->login_status(true, QString::fromStdString(token), first);
    emit panel().CheckThread->login_status(false, QStringLiteral("old failure"), first);
    testenv::waitUntil([] { return false; }, 100);
    EXPECT_FALSE(panel().usertoken.has_value());
    EXPECT_TRUE(polling());
    EXPECT_FALSE(refreshOffered());
    const auto polls = service.server.requests("POST", kPollPath);
    EXPECT_EQ(polls.back().formValue("ticket").value_or(""), "fake-ticket-2");
}

// A stored token of 10 or more characters that decrypts starts the main
// program at once, the window hidden; 9 characters or one that does not
// decrypt ask for a QR code in the shown window.
TEST_F(LoginPanelTest, StoredTokens)
{
    const struct {
        const char *name;
        QString stored;
        bool direct;
        QString toast;
    } cases[] = {
        {"decrypts", encrypted(QStringLiteral("kept-token")), true, {}},
        {"stored as bytes by the main program", {}, true, {}},
        {"9 characters", QStringLiteral("123456789"), false, QStringLiteral("<hidden>")},
        {"10 characters, not encrypted", QStringLiteral("1234567890"), false, QStringLiteral("登录信息失效，请重新登录！")},
    };
    runs.setCodes({QStringLiteral("7"), QStringLiteral("7")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isNull())
            RegWindowSettings.setValue(QStringLiteral("token"), encrypted(QStringLiteral("kept-token")).toUtf8());
        else
            RegWindowSettings.setValue(QStringLiteral("token"), c.stored);
        const int before = runs.count();
        const size_t ends0 = ends.size();
        build();
        if (c.direct) {
            EXPECT_EQ(panel().label_7->text(), QStringLiteral("登录成功，正在启动"));
            ASSERT_TRUE(runs.waitForRuns(before + 1));
            EXPECT_EQ(runs.value(before + 1, QStringLiteral("token")), QStringLiteral("kept-token"));
            ASSERT_TRUE(testenv::waitUntil([&] { return ends.size() > ends0; }));
            EXPECT_EQ(ends.back(), 0) << "exit code 7 ends the login";
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(service.server.count("POST", kQrPath), 0u);
        } else {
            ASSERT_TRUE(settles());
            EXPECT_TRUE(polling());
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(toast(), c.toast);
            EXPECT_FALSE(panel().usertoken.has_value());
            EXPECT_EQ(runs.count(), before);
        }
        window.reset();
        service.server.clearRequests();
    }
}

// The main program gets the launcher's id ("0" without one), our id and "-",
// the token in its environment only; exit code 10 brings a new QR code and a
// second start with the new token; another code ends the login.
TEST_F(LoginPanelTest, MainProgramStartAndReturn)
{
    runs.setCodes({QStringLiteral("10"), QStringLiteral("0")});
    RegWindowSettings.setValue(QStringLiteral("token"), encrypted(QStringLiteral("first-token")));
    service.login.setPendingPolls(1);
    service.login.setUserToken("second-token");
    build();
    ASSERT_TRUE(runs.waitForRuns(2));
    ASSERT_TRUE(testenv::waitUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<int>{0});
    const QStringList expected = {QStringLiteral("0"), QString::number(QCoreApplication::applicationPid()),
                                  QStringLiteral("-")};
    for (int n : {1, 2}) {
        EXPECT_EQ(runs.values(n, QStringLiteral("arg")), expected);
        EXPECT_EQ(runs.value(n, QStringLiteral("cwd")), platform::currentProgramFolder());
        EXPECT_EQ(runs.value(n, QStringLiteral("parent-has-token")), QStringLiteral("no"));
    }
    EXPECT_EQ(runs.value(1, QStringLiteral("token")), QStringLiteral("first-token"));
    EXPECT_EQ(runs.value(2, QStringLiteral("token")), QStringLiteral("second-token"));
    EXPECT_TRUE(window->isVisible()) << "exit code 10 showed the window";
    EXPECT_EQ(storedToken(), QStringLiteral("second-token"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("KORA_SESSION_TOKEN"));

    // A crash counts as any other code.
    runs.setCodes({QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("crash")});
    ends.clear();
    build();
    ASSERT_TRUE(runs.waitForRuns(3));
    ASSERT_TRUE(testenv::waitUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<int>{0});
}

// A main program that cannot start: the window shows with the toast, the
// system's reason in a box and, when it was already missing at start, a
// second box; no new start is tried.
TEST_F(LoginPanelTest, MainProgramThatCannotStart)
{
    const QString missing = runsFolder() + QStringLiteral("/bin/NoSuchMain");
    const struct {
        const char *name;
        bool missingAtStart;
        int boxes;
    } cases[] = {
        {"missing from the start", true, 2},
        {"gone after the start", false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.missingAtStart)
            placeProgram(QString::fromUtf8(FAKE_PEER_PROGRAM), missing);
        RegWindowSettings.clearSettings();
        testenv::DialogScript script;
        for (int i = 0; i < c.boxes; ++i)
            script.answerNext(true);
        LoginPanelOptions o = options();
        o.mainExePath = missing;
        build(o);
        ASSERT_TRUE(settles());
        // The program goes between the panel's look at it and the start.
        QFile::remove(missing);
        service.server.script("POST", kPollPath, {Reply::json(envelope(Json{{"usertoken", "tok-C"}}))});
        ASSERT_TRUE(testenv::waitUntil([&] { return script.done(); }, 15000));
        ASSERT_EQ(script.seen.size(), size_t(c.boxes));
        EXPECT_EQ(script.seen[0].title, QStringLiteral("启动失败"));
        EXPECT_FALSE(script.seen[0].text.isEmpty());
        if (c.boxes == 2) {
            EXPECT_EQ(script.seen[1].text, QStringLiteral("主程序不存在，请检测是否被拦截！"));
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(toast(), QStringLiteral("启动主程序失败"));
        EXPECT_TRUE(shows(panel().pushButton_start));
        EXPECT_TRUE(ends.empty());
        EXPECT_EQ(script.unexpected, 0);
        window.reset();
        service.server.clearScripts();
    }
}

// A picture or a poll answer that trickles in, or a picture of many MiB,
// ends in the refresh offer within the bound instead of holding the window
// (the picture is fetched while the window waits); the close button then
// works. The trickles last 8 s, far beyond the bounds of 2 s given here.
TEST_F(LoginPanelTest, SlowOrHugeAnswersEndInTheRefreshOffer)
{
    const std::string qr = fakeserver::FakeLoginService::qrPicture("slow");
    const std::string pending = envelope(Json{{"status", "waiting"}});
    const auto pace = [](const std::string &body) {
        return std::chrono::milliseconds(std::max<qint64>(1, 8000 / qint64(body.size())));
    };
    QByteArray bitmap;  // a real picture of about 5.6 MiB
    {
        QImage big(1400, 1400, QImage::Format_RGB888);
        big.fill(Qt::black);
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(big.save(&buffer, "BMP"));
    }
    const struct {
        const char *name;
        fakeserver::Reply picture;
        std::vector<Reply> polls;
        QString toast;
    } cases[] = {
        {"trickled picture", Reply::bytes(qr, "image/png").trickled(pace(qr)), {}, QStringLiteral("接口请求失败，请重试！")},
        {"huge picture", Reply::bytes(bitmap.toStdString(), "image/bmp"), {}, QStringLiteral("接口请求失败，请重试！")},
        {"trickled poll", Reply::bytes(qr, "image/png"), {Reply::json(pending).trickled(pace(pending))},
         QStringLiteral("登录失败，请重试")},
    };
    const QString guard = QString::fromUtf8(kora::login::kLoginMutexName);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.server.route("GET", "/slow.png", [&](const fakeserver::RecordedRequest &) { return c.picture; });
        service.server.script("POST", kQrPath,
                              {Reply::json(envelope(Json{{"ticket", "t-1"}, {"loginurl", service.server.url("/slow.png")}}))});
        service.server.script("POST", kPollPath, c.polls);
        ASSERT_TRUE(kora::login::holdSingleInstance());
        LoginPanelOptions o = options();
        o.timeouts.pictureTotal = std::chrono::seconds(2);
        o.timeouts.requestTotal = std::chrono::seconds(2);
        build(o);
        ASSERT_TRUE(testenv::waitUntil([&] { return refreshOffered(); }, 10000));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(panel().usertoken.has_value());
        panel().pushButton_close->click();
        EXPECT_FALSE(platform::NamedMutex::isHeld(guard)) << "the window let go";
        kora::login::releaseSingleInstance();
        window.reset();
        service.server.clearScripts();
    }
}

// The help link opens the web site with "?from=help" and changes nothing.
TEST_F(LoginPanelTest, HelpLink)
{
    build();
    ASSERT_TRUE(settles());
    panel().pushButton_4->click();
    EXPECT_EQ(urls.opened, QStringList{QStringLiteral("https://www.koraai.example?from=help")});
    EXPECT_TRUE(polling());
}
