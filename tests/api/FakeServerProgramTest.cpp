#include "ApiTestSupport.h"

#include "kit/http/HttpClient.h"
#include "module/tools/HttpAjax.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

using Json = nlohmann::ordered_json;

namespace {

// The stand-alone fake services: serve the signed web API on the port asked
// for and end cleanly when told to stop.
TEST(FakeServerProgram, ServesTheWebApiAndStopsOnSigterm)
{
    const QString program = QString::fromLocal8Bit(qgetenv("KORA_FAKESERVER_PROGRAM"));
    ASSERT_FALSE(program.isEmpty());
    apitest::FixedProbe probe;
    getDeviceInfo::setProbe(&probe);

    QProcess server;
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForStarted(5000)) << server.errorString().toStdString();
    QByteArray out;
    for (int i = 0; i < 50 && !out.contains('\n'); ++i) {
        server.waitForReadyRead(200);
        out += server.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    ASSERT_TRUE(line.startsWith("web API: http://127.0.0.1:")) << out.toStdString();
    qputenv("KORA_API_BASE_URL", line.mid(9));
    koraGlobals().app_is_exe = true;

    const Json answer = HttpAjax().get_ajax(QStringLiteral("get/getdata"));
    EXPECT_EQ(answer.value("code", 0), 1001) << answer.dump();
    EXPECT_EQ(answer["data"]["appInfo"]["appname"], "柯拉AI");
    // The local run offers an update: the About badge and its check show it.
    EXPECT_EQ(answer["data"]["appUpdate"]["red"], true);
    EXPECT_EQ(answer["data"]["appUpdate"]["show"], true);

    // The catalogue's sizes are those of the demo downloads: a few MB each.
    AjaxParams all;
    all.set(QStringLiteral("sort"), QStringLiteral("all"));
    const Json list = HttpAjax().get_ajax(QStringLiteral("get/getlist"), all);
    ASSERT_TRUE(list["data"]["list"].is_array()) << list.dump();
    ASSERT_FALSE(list["data"]["list"].empty());
    for (const auto &m : list["data"]["list"]) {
        const QString size = QString::fromStdString(m["btninfo"]["size"].get<std::string>());
        ASSERT_TRUE(size.endsWith(QStringLiteral("GB"))) << size.toStdString();
        const double gb = size.chopped(2).toDouble();
        EXPECT_GT(gb, 0.002) << size.toStdString();
        EXPECT_LT(gb, 0.01) << size.toStdString();
    }

    server.terminate();  // SIGTERM
    ASSERT_TRUE(server.waitForFinished(5000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    getDeviceInfo::setProbe(nullptr);
}

// The local run's services: the web API over HTTPS with a fresh test
// authority, and a client update on offer (found through the About menu)
// whose installer is the given file, with its SHA-256 in the offer.
TEST(FakeServerProgram, ServesHttpsWithAnUpdateOnOffer)
{
    const QString program = QString::fromLocal8Bit(qgetenv("KORA_FAKESERVER_PROGRAM"));
    const QString installer = QString::fromLocal8Bit(qgetenv("KORA_TEST_INSTALLER_PROGRAM"));
    ASSERT_FALSE(program.isEmpty());
    apitest::FixedProbe probe;
    getDeviceInfo::setProbe(&probe);

    QProcess server;
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--https"),
                           testenv::root() + QStringLiteral("/run-pki"), QStringLiteral("--installer-program"), installer});
    ASSERT_TRUE(server.waitForStarted(5000)) << server.errorString().toStdString();
    QByteArray out;
    for (int i = 0; i < 100 && !out.contains("CA bundle: "); ++i) {
        server.waitForReadyRead(200);
        out += server.readAllStandardOutput();
    }
    QByteArray api;
    QByteArray ca;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("web API: "))
            api = line.mid(9);
        if (line.startsWith("CA bundle: "))
            ca = line.mid(11);
    }
    ASSERT_TRUE(api.startsWith("https://127.0.0.1:")) << out.toStdString();
    // Every service of the run speaks HTTPS.
    EXPECT_TRUE(out.contains("\nlogin service: https://127.0.0.1:")) << out.toStdString();
    EXPECT_TRUE(out.contains("\nmodel hub: https://127.0.0.1:")) << out.toStdString();
    qputenv("KORA_API_BASE_URL", api);
    qputenv("KORA_CA_BUNDLE", ca);
    koraGlobals().app_is_exe = true;

    const Json answer = HttpAjax().get_ajax(QStringLiteral("get/getdata"));
    const Json offer = answer["data"]["appUpdate"];
    EXPECT_EQ(offer["show"], true);
    EXPECT_EQ(offer["red"], true);
    EXPECT_EQ(offer["alert"], false);
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(offer["sha256"], QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString());
    const auto download = kora::http::HttpClient().get(QString::fromStdString(offer["downurl"].get<std::string>()));
    EXPECT_EQ(download.status, 200) << download.errorText.toStdString();
    EXPECT_EQ(download.body, bytes);

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    qunsetenv("KORA_CA_BUNDLE");
    getDeviceInfo::setProbe(nullptr);
}

}  // namespace
