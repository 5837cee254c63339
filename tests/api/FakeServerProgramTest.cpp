#include "ApiTestSupport.h"

#include "module/tools/HttpAjax.h"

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

}  // namespace
