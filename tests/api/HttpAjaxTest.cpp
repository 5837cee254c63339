/*
 * Tests `HttpAjax` against a fake signed web API: how the form body is built, how it is signed,
 * and how it is encoded. It covers when a request is retried and what comes back on each failure.
 * It also covers the notice for code 1108, and how threaded requests answer through `ajax_done`
 * (exactly once each, never after their client is deleted, and with `null` when aborted). Finally
 * it covers the debug print, proxy and HTTPS trust handling, and refusal of base addresses that
 * are not web API addresses. The fixture supplies the fake server, its API, and a device probe
 * whose fields tests may change.
 */
#include "ApiTestSupport.h"

#include "fakeserver/TestPki.h"
#include "kit/core/TextCodec.h"
#include "module/tools/HttpAjax.h"

#include <QCryptographicHash>
#include <QDir>

#include <atomic>

using namespace std::chrono_literals;
using apitest::waitUntil;
using fakeserver::Reply;
using Json = nlohmann::ordered_json;

namespace {

const std::string kList = "/api/get/getlist";

// Turns a brace list of literals into the vector form that `formNames` returns, so the two can be
// compared with `EXPECT_EQ`.
std::vector<std::string> names(std::initializer_list<const char *> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

// All setup comes from `ApiTest`: the fake server, the signed API with its checks, and the fixed
// probe.
class HttpAjaxTest : public apitest::ApiTest {};

TEST_F(HttpAjaxTest, BodyCarriesCallerPairsThenCommonOnesInOrder)
{
    // With no theme and no window width, neither field is sent; only `windowHeight` and `gpuinfo`
    // follow the signature.
    koraGlobals().setTheme(std::nullopt);
    koraGlobals().windowWidth = QVariant();
    // A description whose Base64 ends in "==", so devinfo holds "%3D".
    probe.host = QStringLiteral("电脑-1");
    probe.total = 1;
    probe.serial = QString();
    probe.platform = QStringLiteral("x");
    HttpAjax ajax;
    // The caller's pairs cover text that needs escaping, a token, a value without a value, and an
    // integer.
    AjaxParams params{{"sort", QStringLiteral("a b&c")},
                      {"token", QStringLiteral("caller's")},
                      {"gone", std::monostate{}},
                      {"page", qint64(3)}};
    const Json answer = ajax.get_ajax(QStringLiteral("get/getlist"), params);
    ASSERT_TRUE(answer.contains("data"));

    const auto seen = server.requests("POST", kList);
    ASSERT_EQ(seen.size(), 1u);
    const auto &r = seen[0];
    // token keeps the caller's place; values without a value are left out.
    EXPECT_EQ(r.formNames(), names({"sort", "token", "page", "devinfo", "deviceId", "version", "vercode", "t", "sign",
                                    "windowHeight", "gpuinfo"}));
    // The caller's token value is replaced by the session token, while its position in the form
    // stays the same.
    EXPECT_EQ(r.formValue("token").value_or(""), "tok-1");
    EXPECT_EQ(r.formValue("sort").value_or(""), "a b&c");
    // Form encoding turns the space into `+` and the `&` into `%26`, and writes the integer as
    // plain digits.
    EXPECT_EQ(r.body.rfind("sort=a+b%26c&token=tok-1&page=3&devinfo=", 0), 0u) << r.body;
    // devinfo is percent-encoded already; the form encodes its "%" once more.
    const std::string devinfo = r.formValue("devinfo").value_or("");
    EXPECT_EQ(devinfo, getDeviceInfo::encodeDevinfo(getDeviceInfo::getdevinfo()).toStdString());
    EXPECT_NE(r.body.find("devinfo=" + kora::formQuote(QString::fromStdString(devinfo)).toStdString()), std::string::npos);
    EXPECT_NE(r.body.find("%25"), std::string::npos);
    EXPECT_EQ(r.formValue("deviceId").value_or(""), "4cdf1a760486a0919af71bd1fdc50d33");
    // The description's own `%3D%3D` padding is encoded again in the form, so it reaches the wire
    // as `%253D%253D`.
    EXPECT_NE(r.body.find("%253D%253D&deviceId="), std::string::npos) << r.body;
    EXPECT_EQ(r.formValue("version").value_or(""), "2.1.23");
    EXPECT_EQ(r.formValue("vercode").value_or(""), "2123");
    EXPECT_EQ(r.formValue("gpuinfo").value_or(""), "RTX 3060");
    EXPECT_TRUE(api->signatureOk(r));
    // The `t` field is the client's own time, the same value the signature was computed from.
    EXPECT_EQ(r.formValue("t").value_or(""), std::to_string(ajax.time()));
    EXPECT_EQ(r.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    // Exactly one `Content-Type` header is sent, compared without regard to case, so a duplicate
    // would fail here.
    EXPECT_EQ(std::count_if(r.headers.begin(), r.headers.end(),
                            [](const auto &h) { return QByteArray::fromStdString(h.first).toLower() == "content-type"; }),
              1);
    const std::string agent = r.header("User-Agent").value_or("");
    EXPECT_NE(agent.find("; KoraAI PC Tools Vers:"), std::string::npos) << agent;
}

TEST_F(HttpAjaxTest, SignatureUsesTheConfiguredConstants)
{
    // prefix + t + "_" + (t - offset) + suffix, MD5 in lower-case hex.
    const qint64 t = 1700000000;
    const QString text = QString::fromLatin1(testenv::kSignPrefix) + QStringLiteral("1700000000_")
                         + QString::number(t - testenv::kSignOffset) + QString::fromLatin1(testenv::kSignSuffix);
    EXPECT_EQ(HttpAjax::signOf(t), QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    // The fake server computes the same signature, which is what lets it accept the client's
    // requests.
    EXPECT_EQ(HttpAjax::signOf(t).toStdString(), api->signFor(t));
    HttpAjax ajax;
    // `getSign` signs the instance's own time value.
    EXPECT_EQ(ajax.getSign(), HttpAjax::signOf(ajax.time()));
}

// At most two exchanges happen per request. HTTP errors, dropped connections, time-outs and bodies
// that do not parse are retried. A JSON reply without `data`, or one that is not an object, ends
// the request at once with an empty object. A refusal whose `data` is null still counts as
// answered.
TEST_F(HttpAjaxTest, AttemptsAndOutcomes)
{
    const std::string good = R"({"code": 1001, "msg": "ok", "data": {"list": []}})";
    // Nesting 50000 levels deep makes parsing fail, so the reply is treated as unreadable instead
    // of being accepted.
    const std::string deep = R"({"code": 1001, "msg": "ok", "data": {"x": )" + std::string(50000, '[') +
                             std::string(50000, ']') + "}}";
    struct Case {
        const char *what;
        std::vector<Reply> replies;
        size_t exchanges;
        bool answered;
        int failureLines;
    };
    const std::vector<Case> cases = {
        {"500 twice", {Reply::withStatus(500), Reply::withStatus(500)}, 2, false, 0},
        {"404 then good", {Reply::withStatus(404), Reply::json(good)}, 2, true, 0},
        {"HTML page twice", {Reply::text("<html></html>", 200, "text/html"), Reply::text("<html></html>", 200, "text/html")}, 2, false, 2},
        {"JSON without data", {Reply::json(R"({"code": 1001, "msg": "ok"})"), Reply::json(good)}, 1, false, 0},
        {"JSON that is no object", {Reply::json("[1, 2]"), Reply::json(good)}, 1, false, 0},
        {"refused with null data", {Reply::json(R"({"code": 1003, "msg": "no", "data": null})")}, 1, true, 0},
        {"dropped then good", {Reply::dropped(), Reply::json(good)}, 2, true, 1},
        {"time-out then good", {Reply::json(good).after(2500ms), Reply::json(good)}, 2, true, 1},
        {"nested 50000 deep twice", {Reply::json(deep), Reply::json(deep)}, 2, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        server.clearScripts();
        server.script("POST", kList, c.replies);
        HttpAjax ajax;
        // The 2500 ms delay in the time-out case is longer than either limit set here, so that
        // first attempt times out.
        ajax.setTimeouts(2s, 1s);
        testing::internal::CaptureStdout();
        const Json answer = ajax.get_ajax(QStringLiteral("get/getlist"));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(server.count("POST", kList), c.exchanges);
        EXPECT_EQ(answer.contains("data"), c.answered);
        if (!c.answered) {
            EXPECT_EQ(answer, Json::object());
        }
        int lines = 0;
        // Failure lines are printed only for transport and parse failures; the 500 and 404 cases
        // print none.
        for (size_t pos = out.find("post except失败:"); pos != std::string::npos; pos = out.find("post except失败:", pos + 1))
            ++lines;
        EXPECT_EQ(lines, c.failureLines) << out;
    }
}

TEST_F(HttpAjaxTest, Code1108ShowsANoticeOnlyOnTheBlockingPath)
{
    std::vector<std::pair<QString, QString>> notices;
    HttpAjax::setNoticeFunction([&](const QString &title, const QString &text) { notices.emplace_back(title, text); });
    const std::string notice = R"({"code": 1108, "msg": "服务维护中", "data": null})";
    // The three scripted replies are used in order: one by the blocking call, one by the threaded
    // call, and one by the text-code call.
    server.script("POST", kList, {Reply::json(notice), Reply::json(notice), Reply::json(R"({"code": "1108", "msg": "t", "data": 1})")});

    HttpAjax ajax;
    // On the blocking path, code 1108 calls the notice function with a fixed title and the
    // server's message, and returns an empty object.
    EXPECT_EQ(ajax.get_ajax(QStringLiteral("get/getlist")), Json::object());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, QStringLiteral("提示"));
    EXPECT_EQ(notices[0].second, QStringLiteral("服务维护中"));

    QStringList answers;
    QObject::connect(&ajax, &HttpAjax::ajax_done, &ajax, [&](const QString &, const QString &a) { answers.append(a); });
    // The threaded path passes the 1108 answer on unchanged and shows no notice.
    ajax.get_Thread_ajax(QStringLiteral("get/getlist"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(Json::parse(answers[0].toStdString())["code"], 1108);
    EXPECT_EQ(notices.size(), 1u);

    // A code written as text is not the notice code.
    const Json textCode = ajax.get_ajax(QStringLiteral("get/getlist"));
    EXPECT_EQ(textCode["code"], "1108");
    EXPECT_EQ(notices.size(), 1u);
    HttpAjax::setNoticeFunction(nullptr);
}

TEST_F(HttpAjaxTest, EveryThreadedRequestAnswersExactlyOnce)
{
    server.script("POST", kList, {Reply::withStatus(500), Reply::withStatus(500)});
    HttpAjax ajax;
    std::vector<std::pair<QString, QString>> done;
    QObject::connect(&ajax, &HttpAjax::ajax_done, &ajax, [&](const QString &p, const QString &a) { done.emplace_back(p, a); });

    ajax.get_Thread_ajax(QStringLiteral("get/getlist"));           // fails twice
    ajax.get_Thread_ajax(QStringLiteral("get/getdata"));           // answers
    ajax.get_Thread_ajax(QStringLiteral("get/getdetail"), {{"name", QStringLiteral("PaintPal")}});
    // Each request must answer exactly once; the two scripted 500 replies use up both attempts of
    // the list request.
    ASSERT_TRUE(waitUntil([&] { return done.size() == 3 && HttpAjax::runningRequests() == 0; }));

    // The device description fails: nothing is sent, the answer is "null".
    probe.total.reset();
    // Remembers the request count, so the test can show that the failing description sends nothing
    // at all.
    const size_t before = server.requests().size();
    testing::internal::CaptureStdout();
    ajax.get_Thread_ajax(QStringLiteral("get/getdata"));
    ASSERT_TRUE(waitUntil([&] { return done.size() == 4 && HttpAjax::runningRequests() == 0; }));
    // The blocking call also returns an empty object when the description cannot be built.
    EXPECT_EQ(ajax.get_ajax(QStringLiteral("get/getdata")), Json::object());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << "the client itself reports nothing when the description fails";
    EXPECT_EQ(server.requests().size(), before);
    QCoreApplication::processEvents();
    ASSERT_EQ(done.size(), 4u);

    // Leaves out the `null` answer from the failing description, so the successful `getdata`
    // answer is the one that stays for that path.
    std::map<QString, QString> byPath;
    for (const auto &[path, answer] : done)
        if (path != QLatin1String("get/getdata") || answer != QLatin1String("null"))
            byPath[path] = answer;
    EXPECT_EQ(byPath[QStringLiteral("get/getlist")], QStringLiteral("null"));
    EXPECT_EQ(Json::parse(byPath[QStringLiteral("get/getdata")].toStdString())["data"]["appInfo"]["appname"], "柯拉AI");
    EXPECT_EQ(Json::parse(byPath[QStringLiteral("get/getdetail")].toStdString())["data"]["detail"][0]["name"], "PaintPal");
    // Two answers are `null`: the list request that failed twice, and the request whose
    // description failed.
    EXPECT_EQ(std::count_if(done.begin(), done.end(), [](const auto &d) { return d.second == QLatin1String("null"); }), 2);
}

TEST_F(HttpAjaxTest, ClientDeletedWhileItsRequestRuns)
{
    server.script("POST", kList, {Reply::json(R"({"code": 1001, "data": 1})").after(400ms)});
    int received = 0;
    QObject receiver;
    {
        auto ajax = std::make_unique<HttpAjax>();
        // The receiver outlives the client, so the test can check that no answer arrives after the
        // client is deleted.
        QObject::connect(ajax.get(), &HttpAjax::ajax_done, &receiver, [&] { ++received; });
        ajax->get_Thread_ajax(QStringLiteral("get/getlist"));
        ASSERT_TRUE(server.waitForRequests(1, 2000ms));
    }
    ASSERT_TRUE(waitUntil([] { return HttpAjax::runningRequests() == 0; }));
    QCoreApplication::processEvents();
    // The request still finishes, because the count of running requests reaches zero, but nothing
    // is delivered for the deleted client.
    EXPECT_EQ(received, 0);
}

TEST_F(HttpAjaxTest, AbortAllCancelsRunningRequests)
{
    server.script("POST", kList, {Reply::json("{}").after(8000ms)});
    HttpAjax ajax;
    QStringList answers;
    QObject::connect(&ajax, &HttpAjax::ajax_done, &ajax, [&](const QString &, const QString &a) { answers.append(a); });
    ajax.get_Thread_ajax(QStringLiteral("get/getlist"));
    ASSERT_TRUE(server.waitForRequests(1, 2000ms));
    const auto started = std::chrono::steady_clock::now();
    // The reply is delayed by 8 s, so a quick return here shows the request was cancelled rather
    // than waited out.
    EXPECT_TRUE(HttpAjax::abortAll(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], QStringLiteral("null"));
    EXPECT_EQ(server.count("POST", kList), 1u) << "a cancelled request makes no second attempt";
}

TEST_F(HttpAjaxTest, DevelopmentRunPrintsTheRequestWithoutTheToken)
{
    koraGlobals().app_is_exe = false;
    koraGlobals().token = QStringLiteral("very-secret-token");
    HttpAjax dev;
    testing::internal::CaptureStdout();
    dev.get_ajax(QStringLiteral("get/getdata"), {{"token", QStringLiteral("caller-secret")}});
    std::string out = testing::internal::GetCapturedStdout();
    // In a development run the request is printed as a URL with its query, and every token value
    // is blanked, including the caller's.
    EXPECT_NE(out.find("paramsUrl " + api->baseUrl() + "get/getdata?token=&devinfo="), std::string::npos) << out;
    EXPECT_EQ(out.find("secret"), std::string::npos) << out;

    koraGlobals().app_is_exe = true;
    HttpAjax release;
    testing::internal::CaptureStdout();
    release.get_ajax(QStringLiteral("get/getdata"));
    out = testing::internal::GetCapturedStdout();
    // Release runs print nothing about the request.
    EXPECT_EQ(out.find("paramsUrl"), std::string::npos) << out;
}

TEST_F(HttpAjaxTest, ProxySettingsOfTheEnvironmentAreIgnored)
{
    // Both spellings of the proxy variable point to a local port that nothing serves, so the
    // request succeeds only if the client ignores them.
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("HTTP_PROXY", "http://127.0.0.1:9");
    qunsetenv("NO_PROXY");
    HttpAjax ajax;
    const Json answer = ajax.get_ajax(QStringLiteral("get/getdata"));
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    // `NO_PROXY` is set to `*` once the test is done.
    qputenv("NO_PROXY", "*");
    EXPECT_TRUE(answer.contains("data"));
}

TEST_F(HttpAjaxTest, HttpsNeedsATrustedCertificate)
{
    const std::string base = QDir(testenv::root()).filePath(QStringLiteral("ajax-pki")).toStdString();
    // Two separate test authorities: the server's certificate comes from the first, and the second
    // is trusted by neither side.
    const auto trusted = fakeserver::makeTestPki(base + "/a");
    const auto stranger = fakeserver::makeTestPki(base + "/b");
    fakeserver::FakeServer secure({.https = true, .pki = trusted});
    fakeserver::FakeWebApi secureApi(secure, apitest::testSigning());
    secure.start();
    qputenv("KORA_API_BASE_URL", QByteArray::fromStdString(secureApi.baseUrl()));

    // With the other authority's bundle the handshake fails before any request is received, so the
    // server records none.
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(stranger.caFile));
    testing::internal::CaptureStdout();
    EXPECT_EQ(HttpAjax().get_ajax(QStringLiteral("get/getdata")), Json::object());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("post except失败:"), std::string::npos);
    EXPECT_EQ(secure.requests().size(), 0u);

    // The bundle is read per client, so trusting the right authority makes the next request
    // succeed.
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(trusted.caFile));
    EXPECT_TRUE(HttpAjax().get_ajax(QStringLiteral("get/getdata")).contains("data"));
    qunsetenv("KORA_CA_BUNDLE");
}

TEST_F(HttpAjaxTest, WrongSignatureIsRefusedByTheServer)
{
    // The signing suffix is read from the environment, so changing it makes the signature wrong
    // and the server answers 1003.
    qputenv("KORA_SIGN_SUFFIX", "other");
    const Json answer = HttpAjax().get_ajax(QStringLiteral("get/getdata"));
    qputenv("KORA_SIGN_SUFFIX", testenv::kSignSuffix);
    EXPECT_EQ(answer["code"], 1003);
}

TEST_F(HttpAjaxTest, ABaseUrlThatIsNoWebApiAddressSendsNothing)
{
    const std::string own = api->baseUrl();
    // Drops the trailing `api/` from the test server's address, leaving the root that the bad
    // addresses are built from.
    const std::string root = own.substr(0, own.size() - 4);
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"unset", ""},
        {"bare path", "get/"},
        {"no scheme", root.substr(7) + "api/"},
        {"other scheme", "ftp" + root.substr(4) + "api/"},
        {"not ending in /api/", root + "other/"},
        {"no host", "http:///api/"},
    };
    for (bool release : {true, false}) {
        koraGlobals().app_is_exe = release;
        // Release runs read one setting and development runs read the other, so every bad address
        // is tried under both.
        const char *setting = release ? "KORA_API_BASE_URL" : "KORA_API_DEV_BASE_URL";
        for (const auto &[what, value] : cases) {
            SCOPED_TRACE(std::string(setting) + ": " + what);
            qputenv(setting, QByteArray::fromStdString(value));
            server.clearRequests();
            HttpAjax ajax;
            testing::internal::CaptureStdout();
            EXPECT_EQ(ajax.get_ajax(QStringLiteral("get/getdata")), Json::object());
            QString threaded;
            QObject::connect(&ajax, &HttpAjax::ajax_done, &ajax, [&](const QString &, const QString &a) { threaded = a; });
            ajax.get_Thread_ajax(QStringLiteral("get/getdata"));
            EXPECT_TRUE(waitUntil([&] { return !threaded.isEmpty(); }));
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(threaded, QStringLiteral("null"));
            EXPECT_TRUE(server.requests().empty());
            // The output names the setting at fault, but it never echoes the rejected address.
            EXPECT_NE(out.find(setting), std::string::npos) << out;
            if (!value.empty()) {
                EXPECT_EQ(out.find(value), std::string::npos) << out;
            }
        }
        // The working address is put back after each mode, so the final request can show that the
        // client recovers.
        qputenv(setting, QByteArray::fromStdString(own));
    }
    koraGlobals().app_is_exe = true;
    EXPECT_TRUE(HttpAjax().get_ajax(QStringLiteral("get/getdata")).contains("data"));
}

}  // namespace
