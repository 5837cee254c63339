// The login-service client: headers and form fields as the service reads
// them, the request worker's attempts and its one report per run, the poll
// loop, and the end of the launcher by its process id.
#include "LoginTestSupport.h"

#include "module/app/KoraLogin/CheckStatusThread.h"
#include "module/app/KoraLogin/RequestThread.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace logintest;
using fakeserver::Reply;

namespace {

// Gives an empty string when the request has no User-Agent, so comparisons and failure messages
// still work.
std::string userAgent(const fakeserver::RecordedRequest &request)
{
    return request.header("User-Agent").value_or("");
}

}  // namespace

TEST(LoginService, HeadersAndFieldForms)
{
    // Two headers: the form content type and a User-Agent that embeds the given time after
    // "Vers:".
    const auto headers = kora::login::serviceHeaders(1765850000.25);
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0].first, "Content-Type");
    EXPECT_EQ(headers[0].second, "application/x-www-form-urlencoded");
    EXPECT_EQ(headers[1].second, "Mozilla/5.0 (Windows NT 10.0; Win64; x64; KoraAI PC Tools Vers:1765850000.25) "
                                 "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/103.0.0.0 Safari/537.36");
    // A whole number keeps one decimal: 1765850000.0 gives "1765850000.0", not "1765850000".
    EXPECT_EQ(kora::login::timeText(1765850000.0), QStringLiteral("1765850000.0"));

    // Strings pass through unquoted and unencoded, since encoding happens only in the body.
    // Numbers and booleans become their JSON text, and arrays and objects become compact JSON.
    // Null gives no value at all.
    const struct {
        Json value;
        std::optional<QString> text;
    } fields[] = {
        {"文字 a+b", QStringLiteral("文字 a+b")},
        {12345, QStringLiteral("12345")},
        {-7, QStringLiteral("-7")},
        {1.5, QStringLiteral("1.5")},
        {true, QStringLiteral("true")},
        {false, QStringLiteral("false")},
        {Json::array({1, "a"}), QStringLiteral("[1,\"a\"]")},
        {Json{{"k", "值"}}, QStringLiteral("{\"k\":\"值\"}")},
        {nullptr, std::nullopt},
    };
    for (const auto &f : fields)
        EXPECT_EQ(kora::login::formFieldText(f.value), f.text) << f.value.dump();

    using Pairs = kora::FormPairs;
    // putToken replaces an existing token in place and keeps field order, or appends one when
    // there is none. An empty token is still appended as "token=". No token (nullopt) removes any
    // existing one.
    const Pairs withToken = {{"a", "1"}, {"token", "old"}, {"b", "2"}};
    const struct {
        Pairs fields;
        std::optional<QString> token;
        Pairs expected;
    } tokens[] = {
        {{{"a", "1"}}, QStringLiteral("tk"), {{"a", "1"}, {"token", "tk"}}},
        {{{"a", "1"}}, QString(), {{"a", "1"}, {"token", ""}}},
        {{{"a", "1"}}, std::nullopt, {{"a", "1"}}},
        {withToken, QStringLiteral("tk"), {{"a", "1"}, {"token", "tk"}, {"b", "2"}}},
        {withToken, std::nullopt, {{"a", "1"}, {"b", "2"}}},
    };
    for (const auto &t : tokens) {
        Pairs fields = t.fields;
        kora::login::putToken(fields, t.token);
        EXPECT_EQ(fields, t.expected);
    }
}

class LoginClientTest : public ::testing::Test {
protected:
    // Before each test, the process-wide values are set from the fake service's base, so
    // KoraLoginHost URLs reach that service.
    void SetUp() override { setProcessValues(service.base()); }

    LoginServer service;
};

// The QR request's exact body with no token stored, an empty one and a real
// one; the header set carries the worker's own time.
TEST_F(LoginClientTest, RequestBodiesCarryTheStoredToken)
{
    const struct {
        std::optional<QString> token;
        std::string tail;
    } cases[] = {
        {std::nullopt, ""},
        {QString(), "&token="},
        {QStringLiteral("stored token/1"), "&token=stored+token%2F1"},
    };
    for (const auto &c : cases) {
        // KoraToken is process-wide and read when the request body is built.
        KoraToken = c.token;
        service.server.clearRequests();
        RequestThread worker;
        QSignalSpy reports(&worker, &RequestThread::ajax_status);
        // Example tail: "stored token/1" is form-encoded with the space as '+' and '/' as %2F,
        // giving "&token=stored+token%2F1".
        worker.set_params(KoraLoginHost + QStringLiteral("/wechat/get_login_qr"),
                          {{QStringLiteral("version"), QStringLiteral("2115")}, {QStringLiteral("t"), QStringLiteral("1765850000.25")}});
        worker.start();
        ASSERT_TRUE(testenv::waitUntil([&] { return reports.count() == 1; }));
        const auto seen = service.server.requests("POST", "/wechat/get_login_qr");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].body, "version=2115&t=1765850000.25" + c.tail);
        EXPECT_EQ(seen[0].header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
        // Only the shape of the version is checked, because the worker puts its own current time
        // into the header.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Vers:\\d+\\.\\d+\\)"))
                        .match(QString::fromStdString(userAgent(seen[0])))
                        .hasMatch())
            << userAgent(seen[0]);
    }
}

// Two attempts at most and exactly one report: the first answer, or one failure.
TEST_F(LoginClientTest, OneReportPerRun)
{
    const std::string answer = envelope(Json{{"loginurl", "x"}});
    const struct {
        const char *name;
        std::vector<Reply> replies;
        bool ok;
        size_t requests;
    } cases[] = {
        {"answer at once", {Reply::json(answer)}, true, 1},
        {"broken, then answer", {Reply::dropped(), Reply::json(answer)}, true, 2},
        {"two broken", {Reply::dropped(), Reply::dropped()}, false, 2},
        {"two refused statuses", {Reply::withStatus(500), Reply::withStatus(502)}, false, 2},
        {"two empty bodies", {Reply::json(""), Reply::json("")}, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.server.clearRequests();
        service.server.script("POST", "/wechat/get_login_qr", c.replies);
        RequestThread worker;
        QSignalSpy reports(&worker, &RequestThread::ajax_status);
        worker.set_params(KoraLoginHost + QStringLiteral("/wechat/get_login_qr"), {});
        worker.start();
        // After the thread ends, a 50 ms pause lets a queued second report show up before the
        // count is checked.
        ASSERT_TRUE(worker.wait(20000));
        testenv::waitUntil([] { return false; }, 50);
        ASSERT_EQ(reports.count(), 1);
        EXPECT_EQ(reports[0][0].toBool(), c.ok);
        if (c.ok) {
            // A successful report carries the response body unchanged.
            EXPECT_EQ(reports[0][1].toString().toStdString(), answer);
        }
        EXPECT_EQ(service.server.count("POST", "/wechat/get_login_qr"), c.requests);
        // Scripts are cleared so that each case starts with only its own replies.
        service.server.clearScripts();
    }
}

// The direct call reports nothing, and a stalled service ends at the bound given.
TEST_F(LoginClientTest, DirectPostReportsNothingAndIsBounded)
{
    RequestThread worker;
    QSignalSpy reports(&worker, &RequestThread::ajax_status);
    // The first call meets the dropped connection. The second meets an answer delayed 30 s, and
    // its 300 ms bound makes it return false long before that answer.
    service.server.script("POST", "/wechat/get_update",
                          {Reply::dropped(), Reply::json(envelope(Json{{"show", 0}})).after(std::chrono::seconds(30))});
    kora::FormPairs fields = {{QStringLiteral("KoraloginVersion"), QStringLiteral("2115")}};
    EXPECT_FALSE(worker.http_post(KoraLoginHost + QStringLiteral("/wechat/get_update"), fields));
    EXPECT_FALSE(worker.http_post(KoraLoginHost + QStringLiteral("/wechat/get_update"), fields,
                                  std::chrono::milliseconds(300)));
    testenv::waitUntil([] { return false; }, 50);
    // Neither direct call emits ajax_status.
    EXPECT_EQ(reports.count(), 0);
}

// The poll: its body (the QR code's fields, then the token), a refused status
// dropped without a report, a broken request reported and the loop going on,
// and stop during the pause ending the run with no further request.
TEST_F(LoginClientTest, PollLoop)
{
    KoraToken = QStringLiteral("tk");
    CheckStatusThread poll(100);
    QSignalSpy reports(&poll, &CheckStatusThread::login_status);
    const std::string pending = envelope(Json{{"status", "waiting"}});
    // The 500 is dropped without a report, the dropped connection gives a false report, and the
    // pending answer gives a true one. That makes two reports from three requests.
    service.server.script("POST", "/wechat/check_login_qr",
                          {Reply::withStatus(500), Reply::dropped(), Reply::json(pending)});
    poll.set_params({{QStringLiteral("ticket"), QStringLiteral("t-1")}, {QStringLiteral("loginurl"), QString()},
                     {QStringLiteral("scene"), QStringLiteral("42")}});
    // Read before start; every report carries this run number as its third value.
    const int run = poll.currentRun();
    poll.start();
    ASSERT_TRUE(testenv::waitUntil([&] { return reports.count() == 2; }));
    poll.stop();
    ASSERT_TRUE(poll.wait(5000));
    EXPECT_FALSE(reports[0][0].toBool()) << "the broken request";
    EXPECT_TRUE(reports[1][0].toBool());
    EXPECT_EQ(reports[1][1].toString().toStdString(), pending);
    EXPECT_EQ(reports[1][2].toInt(), run);
    const auto seen = service.server.requests("POST", "/wechat/check_login_qr");
    // Three requests exactly: a stop during the pause must prevent a fourth.
    ASSERT_EQ(seen.size(), 3u) << "the 500 came first, unreported; nothing after the stop";
    // Fields go in the order given, an empty value still appears as "loginurl=", and the token
    // comes last.
    EXPECT_EQ(seen[2].body, "ticket=t-1&loginurl=&scene=42&token=tk");
    // The poll uses the process-wide KoraloginHeaders, not a header set built with its own time as
    // RequestThread does.
    EXPECT_EQ(userAgent(seen[2]), KoraloginHeaders[1].second.toStdString());

    // A new run after the stop polls again, under a new number.
    reports.clear();
    service.server.clearRequests();
    poll.set_params({{QStringLiteral("ticket"), QStringLiteral("t-2")}});
    // Calling set_params after the stop moves the run number on by one before the new start.
    EXPECT_EQ(poll.currentRun(), run + 1);
    poll.start();
    ASSERT_TRUE(testenv::waitUntil([&] { return reports.count() >= 1; }));
    poll.stop();
    ASSERT_TRUE(poll.wait(5000));
    EXPECT_EQ(reports[0][2].toInt(), run + 1);
    // The new body has only the new ticket and the token; fields from the earlier run are not
    // carried over.
    EXPECT_EQ(service.server.requests("POST", "/wechat/check_login_qr").at(0).body, "ticket=t-2&token=tk");
}

// Argument 1 names the launcher: our program of that id ends; a foreign
// program, a text, 0 and -1 end nothing.
TEST(LoginLauncherEnd, OnlyOurLauncherEnds)
{
    const QString peers = testenv::root() + QStringLiteral("/peers");
    Peer launcher(peers + QStringLiteral("/KoraLauncher"));
    Peer stranger(peers + QStringLiteral("/SomeoneElse"));
    // A foreign pid, a text, 0, -1, and a valid pid followed by "x" (which must be rejected whole,
    // not read as its leading number) must each end nothing.
    for (const QString &argument : {QString::number(stranger.pid()), QStringLiteral("abc"), QStringLiteral("0"),
                                    QStringLiteral("-1"), QString::number(launcher.pid()) + QStringLiteral("x")}) {
        KoraLoginArguments = {QStringLiteral("KoraLogin"), argument};
        kill_process();
    }
    // With no argument 1 at all, nothing ends either.
    KoraLoginArguments = {QStringLiteral("KoraLogin")};
    kill_process();
    EXPECT_TRUE(stranger.running());
    EXPECT_TRUE(launcher.running());

    // Only argument 1 is read; any further argument is ignored.
    KoraLoginArguments = {QStringLiteral("KoraLogin"), QString::number(launcher.pid()), QStringLiteral("ignored")};
    kill_process();
    EXPECT_TRUE(launcher.endsWithin(5000));
    // A second call after the launcher has gone must neither fail nor end anything.
    kill_process();  // gone already: nothing happens
}
