/*
 * Exercises HttpClient against a local FakeServer. Each test routes or scripts replies on the
 * server, sends a Request through the client, then checks the Response fields and what the server
 * recorded. The tests cover form encoding, status handling, streaming callbacks, how failures are
 * classified, cancellation, redirects, cookies shared through an HttpSession, proxy variables, and
 * TLS trust set through KORA_CA_BUNDLE. HttpsTest builds two test authorities once per suite and
 * clears the authority variable after each test.
 */
#include "kit/http/HttpClient.h"

#include "fakeserver/FakeServer.h"
#include "fakeserver/TestPki.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using fakeserver::FakeServer;
using fakeserver::RecordedRequest;
using fakeserver::Reply;
using kora::http::Error;
using kora::http::HttpClient;
using kora::http::Method;
using kora::http::Request;

namespace {

// FakeServer hands out URLs as std::string, and the client takes QString; fromStdString reads the
// bytes as UTF-8.
QString qs(const std::string &s) { return QString::fromStdString(s); }

// Each test gets its own fixture, so its own server and a client with empty cookies. The server is
// already started when the test body runs, so url() is usable at once and routes are added to a
// running server.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }
    FakeServer server;
    HttpClient client;
};

// Checks how pairs are encoded, how default headers merge with request headers, and how reply
// headers are read.
TEST_F(HttpClientTest, FormPostSendsPairsInOrderAndReadsStatusAndHeaders)
{
    server.route("POST", "/form", [](const RecordedRequest &) {
        Reply r = Reply::json(R"({"ok": 1})", 201);
        r.headers.emplace_back("X-Answer", "yes");
        return r;
    });
    // These defaults are sent with every request; the second one collides with a request header
    // below.
    client.setDefaultHeaders({{"User-Agent", "Agent/1"}, {"X-Request-ID", "default"}});
    Request req;
    req.method = Method::Post;
    req.url = qs(server.url("/form"));
    req.headers = {{"X-Request-ID", "abc-123"}};
    // The pairs stay in the order given, which is why the expected body starts with b. Encoding
    // traced: "x y" becomes x+y, "100%" becomes 100%25, and 名 becomes its three UTF-8 bytes
    // %E5%90%8D.
    req.setForm({{"b", "x y"}, {"a", "100%"}, {"名", "值"}});

    const auto r = client.send(req);
    ASSERT_TRUE(r.completed()) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, QByteArray(R"({"ok": 1})"));
    // The reply stored "X-Answer" and the lookup uses lower case, so header() matches names
    // without regard to case.
    EXPECT_EQ(r.header("x-answer").value_or(""), QByteArray("yes"));
    // The charset comes from the reply that Reply::json builds.
    EXPECT_EQ(r.charset(), QByteArray("utf-8"));

    const auto seen = server.requests("POST", "/form");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "b=x+y&a=100%25&%E5%90%8D=%E5%80%BC");
    EXPECT_EQ(seen[0].header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("User-Agent").value_or(""), "Agent/1");
    // The request's own header replaces the default of the same name.
    EXPECT_EQ(seen[0].header("X-Request-ID").value_or(""), "abc-123");
    // formValue decodes the recorded body again, so the non-ASCII pair survives the round trip.
    EXPECT_EQ(seen[0].formValue("名").value_or(""), "值");
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersNotTransferErrors)
{
    // Each pass scripts one reply for /s before sending. The list includes 204, so ok() is checked
    // on both sides of the 300 line.
    for (int status : {204, 404, 416, 500, 503}) {
        server.script("GET", "/s", {Reply::withStatus(status)});
        const auto r = client.get(qs(server.url("/s")));
        // A 4xx or 5xx reply still counts as a completed transfer. Only failures below HTTP set an
        // error.
        EXPECT_TRUE(r.completed()) << status << " " << r.errorText.toStdString();
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.ok(), status < 300) << status;
    }
}

TEST_F(HttpClientTest, StreamedRangeGetDeliversChunksAndCanAbort)
{
    const std::string big(300000, 'z');
    server.route("GET", "/big", [&](const RecordedRequest &) { return Reply::bytes(big, "application/octet-stream"); });

    Request req;
    req.url = qs(server.url("/big"));
    // ByteRange{100} has a start and no end, so it goes out as the open range "bytes=100-".
    req.range = kora::http::ByteRange{100};
    qint64 got = 0;
    long headStatus = 0;
    req.onHead = [&](const kora::http::Response &head) { headStatus = head.status; return true; };
    // With onData set, chunks go to the callback instead of the body, which is why r.body is empty
    // below.
    req.onData = [&](QByteArrayView chunk) { got += chunk.size(); return true; };
    auto r = client.send(req);
    ASSERT_TRUE(r.completed()) << r.errorText.toStdString();
    EXPECT_EQ(headStatus, 206);
    EXPECT_EQ(r.status, 206);
    // 300000 bytes minus the first 100 skipped gives 299900 bytes.
    EXPECT_EQ(got, qint64(big.size() - 100));
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(server.requests().back().header("Range").value_or(""), "bytes=100-");

    // A write callback that says no stops the transfer.
    req.range.reset();
    got = 0;
    // The range is gone, so the whole 300000 bytes are offered. The callback returns false once
    // 1000 or more bytes have arrived, and that ends the transfer as Aborted.
    req.onData = [&](QByteArrayView chunk) { got += chunk.size(); return got < 1000; };
    r = client.send(req);
    EXPECT_EQ(r.error, Error::Aborted);
    EXPECT_LT(got, qint64(big.size()));

    // So does a head callback, before any byte is written.
    got = 0;
    // The counting onData is still set, so got staying 0 shows that refusing the head stops the
    // transfer before any chunk arrives.
    req.onHead = [](const kora::http::Response &) { return false; };
    r = client.send(req);
    EXPECT_EQ(r.error, Error::Aborted);
    EXPECT_EQ(got, 0);
}

TEST_F(HttpClientTest, TransferFailuresAreTold)
{
    // The reply comes 3000ms late, and the 1s lowSpeedTime ends the request first.
    server.script("GET", "/slow", {Reply::text("late").after(3000ms)});
    server.script("GET", "/drop", {Reply::dropped()});
    server.route("GET", "/big", [](const RecordedRequest &) { return Reply::text(std::string(5000, 'a')); });

    Request slow;
    slow.url = qs(server.url("/slow"));
    slow.lowSpeedTime = 1s;
    auto r = client.send(slow);
    EXPECT_EQ(r.error, Error::Timeout) << r.errorText.toStdString();

    // A POST whose answer does not come: the idle time-out counts from the
    // last byte sent, whatever the average speed says.
    server.script("POST", "/slow", {Reply::text("late").after(4000ms)});
    Request idle;
    idle.method = Method::Post;
    idle.url = qs(server.url("/slow"));
    // The 2000-character form makes an upload body, so the client has bytes to send before it
    // waits for the answer.
    idle.setForm({{"a", QString(2000, u'x')}});
    idle.lowSpeedTime = 0s;
    idle.idleTimeout = 1000ms;
    const auto idleStart = std::chrono::steady_clock::now();
    r = client.send(idle);
    EXPECT_EQ(r.error, Error::Timeout) << r.errorText.toStdString();
    // The bound of 3500ms lies under the 4000ms reply delay, so the Timeout came from the 1000ms
    // idle limit and not from the reply arriving.
    EXPECT_LT(std::chrono::steady_clock::now() - idleStart, 3500ms);

    r = client.get(qs(server.url("/drop")));
    EXPECT_EQ(r.error, Error::Transfer) << r.errorText.toStdString();

    Request capped;
    capped.url = qs(server.url("/big"));
    // The route sends 5000 bytes, over the limit of 1000, so the transfer ends as TooLarge.
    capped.maxBodyBytes = 1000;
    r = client.send(capped);
    EXPECT_EQ(r.error, Error::TooLarge);

    // Nobody listens on the port of a stopped server.
    FakeServer gone;
    // The server is started only to get a real URL with a port, then stopped so that the port has
    // no listener.
    gone.start();
    const QString deadUrl = qs(gone.url("/x"));
    gone.stop();
    r = client.get(deadUrl);
    EXPECT_EQ(r.error, Error::Connect) << r.errorText.toStdString();

    // Other schemes and unparsable text are all refused as BadUrl.
    for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        r = client.get(QString::fromLatin1(url));
        EXPECT_EQ(r.error, Error::BadUrl) << url << " " << r.errorText.toStdString();
    }
}

// A request waiting for a quiet server ends when told to: through its token
// (Cancelled) or through its stop question (Aborted).
TEST_F(HttpClientTest, CancelTokenAndStopQuestionEndAWaitingRequest)
{
    // The same scenario runs twice: once ending through the token, once through the stopWhen
    // callback.
    for (const bool byToken : {true, false}) {
        server.script("GET", "/slow", {Reply::text("late").after(5000ms)});
        Request req;
        req.url = qs(server.url("/slow"));
        kora::http::CancelToken token;
        std::atomic_bool stop{false};
        if (byToken)
            req.cancel = token;
        else
            req.stopWhen = [&] { return stop.load(); };
        // The count is taken first so the helper waits for this pass's request and not for one
        // left from the pass before.
        const size_t before = server.requests().size();
        std::thread canceller([&] {
            server.waitForRequests(before + 1, 2000ms);
            // The stop fires only after the server has recorded the request, so the client is
            // already waiting on the 5000ms reply.
            byToken ? token.cancel() : stop.store(true);
        });
        const auto started = std::chrono::steady_clock::now();
        const auto r = client.send(req);
        // The thread is joined before the checks, because it captures token and stop from this
        // loop pass.
        canceller.join();
        EXPECT_EQ(r.error, byToken ? Error::Cancelled : Error::Aborted) << byToken;
        // Under 4000ms against a 5000ms delay shows the wait was cut short and did not run to the
        // reply.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4000ms) << byToken;
    }
}

TEST_F(HttpClientTest, RedirectRules)
{
    server.route("GET", "/target", [](const RecordedRequest &) { return Reply::text("arrived"); });
    server.route("GET", "/hop", [&](const RecordedRequest &) { return Reply::redirect(server.url("/target")); });
    server.route("POST", "/hop", [&](const RecordedRequest &) { return Reply::redirect(server.url("/target"), 307); });

    Request get;
    get.url = qs(server.url("/hop"));
    auto r = client.send(get);
    // followRedirects is off by default, so the redirect reply itself comes back.
    EXPECT_EQ(r.status, 302) << "redirects are followed only when asked";

    get.followRedirects = true;
    r = client.send(get);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("arrived"));
    // effectiveUrl names the final hop and not the requested /hop.
    EXPECT_EQ(r.effectiveUrl, qs(server.url("/target")));
    EXPECT_EQ(r.redirectCount, 1);

    server.clearRequests();
    // The recorded requests were cleared just before, so the single request counted is the POST
    // itself: the 307 was not followed.
    r = client.postForm(qs(server.url("/hop")), {{"token", "secret"}});
    EXPECT_EQ(r.status, 307);
    EXPECT_EQ(server.requests().size(), 1u) << "a POST follows no redirect";

    // /loop redirects to itself, so with maxRedirects 3 the chain never ends and the client gives
    // up with TooManyRedirects.
    server.route("GET", "/loop", [&](const RecordedRequest &) { return Reply::redirect(server.url("/loop")); });
    get.url = qs(server.url("/loop"));
    get.maxRedirects = 3;
    r = client.send(get);
    EXPECT_EQ(r.error, Error::TooManyRedirects);
}

TEST(HttpClientCookies, CookiesStayWithTheClientOrItsSession)
{
    FakeServer server;
    server.route("GET", "/login", [](const RecordedRequest &) {
        Reply r = Reply::text("in");
        r.headers.emplace_back("Set-Cookie", "sid=s3cr3t; Path=/");
        return r;
    });
    // /me echoes the Cookie header it got, or "none" when there was none.
    server.route("GET", "/me", [](const RecordedRequest &req) { return Reply::text(req.header("Cookie").value_or("none")); });
    server.start();
    const QString login = qs(server.url("/login"));
    const QString me = qs(server.url("/me"));

    HttpClient one;
    one.get(login);
    EXPECT_EQ(one.get(me).body, QByteArray("sid=s3cr3t"));
    EXPECT_EQ(one.cookies().size(), 1);
    HttpClient stranger;
    // A separate client without a shared session has its own cookie store and sends nothing.
    EXPECT_EQ(stranger.get(me).body, QByteArray("none"));
    one.clearCookies();
    EXPECT_EQ(one.get(me).body, QByteArray("none"));

    // Two clients built on one session share its cookies. Here b reads, on another thread, the
    // cookie that a received.
    auto session = std::make_shared<kora::http::HttpSession>();
    HttpClient a(session);
    HttpClient b(session);
    a.get(login);
    QByteArray seenOnThread;
    std::thread t([&] { seenOnThread = b.get(me).body; });
    t.join();
    EXPECT_EQ(seenOnThread, QByteArray("sid=s3cr3t"));

    // addCookie takes a Set-Cookie header line. The cookie is added through b and sent by a,
    // because the session is shared.
    b.addCookie(QStringLiteral("Set-Cookie: lang=zh; domain=127.0.0.1; path=/"));
    const QByteArray both = a.get(me).body;
    EXPECT_TRUE(both.contains("sid=s3cr3t") && both.contains("lang=zh")) << both.toStdString();
}

TEST(HttpClientEnvironment, ProxyVariablesAreIgnored)
{
    FakeServer server;
    server.route("GET", "/x", [](const RecordedRequest &) { return Reply::text("direct"); });
    server.start();
    // A dead proxy: any request that used it would fail to connect.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"})
        qputenv(name, "http://127.0.0.1:9");
    qunsetenv("NO_PROXY");
    HttpClient client;
    const auto r = client.get(qs(server.url("/x")));
    // The environment is put back before the ASSERT below, because a failed ASSERT returns early
    // and would leave the dead proxy set for later tests.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"})
        qunsetenv(name);
    qputenv("NO_PROXY", "*");
    ASSERT_TRUE(r.completed()) << r.errorText.toStdString();
    EXPECT_EQ(r.body, QByteArray("direct"));
}

class HttpsTest : public ::testing::Test {
protected:
    // Two separate authorities are made once for the suite under the test root: trusted signs the
    // servers, and other signed nothing used here.
    static void SetUpTestSuite()
    {
        const std::string base = QDir(testenv::root()).filePath(QStringLiteral("pki")).toStdString();
        trusted = fakeserver::makeTestPki(base + "/trusted");
        other = fakeserver::makeTestPki(base + "/other");
    }
    // Unsets the bundle so that no later test inherits the authority a test chose.
    void TearDown() override { qunsetenv("KORA_CA_BUNDLE"); }
    static inline fakeserver::TestPki trusted;
    static inline fakeserver::TestPki other;
};

TEST_F(HttpsTest, CertificateIsCheckedAgainstTheConfiguredAuthority)
{
    FakeServer server({.https = true, .pki = trusted});
    server.route("GET", "/x", [](const RecordedRequest &) { return Reply::text("secure"); });
    server.start();
    const QString url = qs(server.url("/x"));

    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(trusted.caFile));
    // A new client is built after each change of KORA_CA_BUNDLE.
    auto r = HttpClient().get(url);
    ASSERT_TRUE(r.completed()) << r.errorText.toStdString();
    EXPECT_EQ(r.body, QByteArray("secure"));

    // Same server through a name its certificate does not carry... localhost is
    // on it, so use an authority that did not sign it instead.
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(other.caFile));
    r = HttpClient().get(url);
    EXPECT_EQ(r.error, Error::Tls) << r.errorText.toStdString();

    // The system store does not know the test authority either.
    qunsetenv("KORA_CA_BUNDLE");
    r = HttpClient().get(url);
    EXPECT_EQ(r.error, Error::Tls) << r.errorText.toStdString();
}

TEST_F(HttpsTest, RedirectsFromHttpsStayOnHttps)
{
    FakeServer plain;
    plain.route("GET", "/x", [](const RecordedRequest &) { return Reply::text("plain"); });
    plain.start();
    FakeServer secure({.https = true, .pki = trusted});
    secure.route("GET", "/down", [&](const RecordedRequest &) { return Reply::redirect(plain.url("/x")); });
    secure.route("GET", "/same", [&](const RecordedRequest &) { return Reply::redirect(secure.url("/ok")); });
    secure.route("GET", "/ok", [](const RecordedRequest &) { return Reply::text("ok"); });
    secure.start();
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(trusted.caFile));

    HttpClient client;
    Request req;
    req.followRedirects = true;
    req.url = qs(secure.url("/same"));
    auto r = client.send(req);
    EXPECT_EQ(r.body, QByteArray("ok"));

    req.url = qs(secure.url("/down"));
    r = client.send(req);
    // An https-to-http hop is refused as BadUrl, and the plain server records no request, so the
    // refusal comes before any connection.
    EXPECT_EQ(r.error, Error::BadUrl) << r.errorText.toStdString();
    EXPECT_EQ(plain.requests().size(), 0u);

    // A request that started on http may go to https.
    plain.route("GET", "/up", [&](const RecordedRequest &) { return Reply::redirect(secure.url("/ok")); });
    // The reverse direction is allowed: the chain starts on plain http and ends on the secure
    // server.
    req.url = qs(plain.url("/up"));
    r = client.send(req);
    EXPECT_EQ(r.body, QByteArray("ok"));
}

}  // namespace
