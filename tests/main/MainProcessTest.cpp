// KoraMain as a process: its command line, hand-over, second instance, the
// start-up exits and the start message.
#include "MainProcessSupport.h"

#include "module/tools/Encryptor.h"

using namespace maintest;
using Json = nlohmann::ordered_json;

namespace {

fakeserver::Reply answer(const Json &envelope)
{
    return fakeserver::Reply::json(envelope.dump());
}

const QString kHandOver = QStringLiteral("没有启动器或登陆器，发送消息状态：");

}  // namespace

// Command lines without a usable login pid hand over and end with 0, before
// any guard or window exists; a launcher pid read first is never ended.
TEST_F(MainProcessTest, IncompleteCommandLinesHandOver)
{
    Peer launcher(testenv::root() + QStringLiteral("/peers"), QStringLiteral("KoraLauncher"));
    const QString pid = QString::number(launcher.pid());
    const struct {
        QStringList arguments;
        bool argumentError;
    } cases[] = {
        {{}, true},
        {{pid, QStringLiteral("34")}, true},                          // no third position
        {{QStringLiteral("abc"), QStringLiteral("34"), QStringLiteral("-")}, true},
        {{pid, QStringLiteral("-5"), QStringLiteral("-")}, false},    // read, but below 1
        {{pid, QStringLiteral("0"), QStringLiteral("-")}, false},
    };
    for (const auto &c : cases) {
        RunOptions options;
        options.arguments = c.arguments;
        options.sessionToken = QStringLiteral("secret-session-token");
        MainProcess main(api->baseUrl(), options);
        EXPECT_EQ(main.exitCode(), 0) << c.arguments.join(u' ').toStdString();
        const QString out = main.output();
        EXPECT_TRUE(out.contains(kHandOver + QStringLiteral("False"))) << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("获取argc出错：")), c.argumentError) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("secret-session-token")));
    }
    EXPECT_TRUE(launcher.running());
    EXPECT_TRUE(server.requests("POST", "/api/get/getdata").empty());
}

// Without a running window the login program beside the main program is
// started, with no arguments.
TEST_F(MainProcessTest, HandOverStartsTheLoginProgramBesideIt)
{
    const QString marker = testenv::root() + QStringLiteral("/login-started");
    QFile::remove(marker);
    QFile script(driversFolder() + QStringLiteral("/KoraLogin"));
    mainProgram();
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    MainProcess main(api->baseUrl(), RunOptions{});
    EXPECT_EQ(main.exitCode(), 0);
    ASSERT_TRUE(testenv::waitUntil([&] { return QFile::exists(marker); }, 15000));
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "0");
}

// A complete start: the window shows, its identity is stored, the launcher
// and login program are ended; a fourth argument is ignored. A second start
// without the login program reaches the running window; a second start by
// the login program is refused, ending only peers that are our programs.
TEST_F(MainProcessTest, StartHandOverAndSecondInstance)
{
    const QString peers = testenv::root() + QStringLiteral("/peers");
    Peer launcher(peers, QStringLiteral("KoraLauncher"));
    Peer login(peers, QStringLiteral("KoraLogin"));
    RunOptions options = loginStart(launcher.pid(), login.pid());
    options.arguments << QStringLiteral("extra");
    MainProcess first(api->baseUrl(), options);
    ASSERT_TRUE(windowShown(first)) << first.output().toStdString();
    EXPECT_TRUE(launcher.endsWithin(5000));
    EXPECT_TRUE(login.endsWithin(5000));
    EXPECT_EQ(RegWindowSettings.getValue(QStringLiteral("mainTitle")).toString(), QStringLiteral("柯拉AI"));
    const auto startup = server.requests("POST", "/api/get/getdata");
    ASSERT_EQ(startup.size(), 1u);
    EXPECT_EQ(startup.front().formValue("token").value_or(""), "session-token-42");

    MainProcess handOver(api->baseUrl(), RunOptions{});
    EXPECT_EQ(handOver.exitCode(), 0);
    EXPECT_TRUE(handOver.output().contains(kHandOver + QStringLiteral("True"))) << handOver.output().toStdString();

    Peer secondLauncher(peers, QStringLiteral("KoraLauncher"));
    Peer stranger(peers, QStringLiteral("NotOurs"));
    MainProcess second(api->baseUrl(), loginStart(secondLauncher.pid(), stranger.pid()));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.output().contains(QStringLiteral("DIALOG 提示 | 程序已经在运行中，请勿重复操作！")))
        << second.output().toStdString();
    EXPECT_TRUE(secondLauncher.endsWithin(5000));
    EXPECT_TRUE(stranger.running());
    EXPECT_EQ(server.requests("POST", "/api/get/getdata").size(), 1u);

    first.terminate();
    const QString all = first.output() + handOver.output() + second.output();
    EXPECT_FALSE(all.contains(QStringLiteral("session-token-42")));
    EXPECT_FALSE(all.contains(QStringLiteral("demo-session-token-0123456789")));
}

// The three exits with code 10: the launcher ends, the login program stays,
// the stored token is gone for the next process to see, and the box says why.
TEST_F(MainProcessTest, StartupExitsWithCodeTen)
{
    const Json data = api->startupData();
    Json noToken = data;
    noToken["userInfo"].erase("token");
    const struct {
        const char *name;
        Json envelope;
        QString dialog;  // empty: no box
    } cases[] = {
        {"A: no code", Json{{"msg", "x"}, {"data", data}}, QStringLiteral("DIALOG 提示 | 获取软件数据失败，请检查网络是否正常。")},
        {"A: code 0", Json{{"code", 0}, {"msg", "x"}, {"data", data}}, QStringLiteral("DIALOG 提示 | 获取软件数据失败，请检查网络是否正常。")},
        {"B: refused", Json{{"code", 1003}, {"msg", "账号已停用"}, {"data", data}}, QStringLiteral("DIALOG 提示 | 账号已停用")},
        {"B: empty data, no message", Json{{"code", 1001}, {"msg", ""}, {"data", Json::object()}}, QString()},
        {"C: no token", Json{{"code", 1001}, {"msg", ""}, {"data", noToken}}, QStringLiteral("DIALOG 提示 | 登录已失效，请重新登录！")},
        {"C: no token, message", Json{{"code", 1001}, {"msg", "请重新扫码"}, {"data", noToken}}, QStringLiteral("DIALOG 提示 | 请重新扫码")},
    };
    const QString peers = testenv::root() + QStringLiteral("/peers");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json envelope = c.envelope;
        server.route("POST", "/api/get/getdata", [envelope](const fakeserver::RecordedRequest &) { return answer(envelope); });
        RegWindowSettings.setValue(QStringLiteral("token"), QStringLiteral("stored-login-token"));
        RegWindowSettings.setValue(QStringLiteral("mainHwnd"), 77);
        Peer launcher(peers, QStringLiteral("KoraLauncher"));
        Peer login(peers, QStringLiteral("KoraLogin"));
        MainProcess main(api->baseUrl(), loginStart(launcher.pid(), login.pid()));
        EXPECT_EQ(main.exitCode(), 10) << main.output().toStdString();
        if (c.dialog.isEmpty())
            EXPECT_FALSE(main.output().contains(QStringLiteral("DIALOG"))) << main.output().toStdString();
        else
            EXPECT_TRUE(main.output().contains(c.dialog)) << main.output().toStdString();
        EXPECT_TRUE(launcher.endsWithin(5000));
        EXPECT_TRUE(login.running());
        EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("token")).isValid());
        EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
    }
}

// The start-up token is stored (encrypted) only when longer than 10 characters.
TEST_F(MainProcessTest, StartupTokenStoredOnlyWhenLong)
{
    for (const QString &token : {QStringLiteral("0123456789"), QStringLiteral("0123456789a")}) {
        Json data = api->startupData();
        data["userInfo"]["token"] = token.toStdString();
        api->setData("get/getdata", data);
        RegWindowSettings.setValue(QStringLiteral("token"), QStringLiteral("from-login"));
        MainProcess main(api->baseUrl(), loginStart(0, 999999));
        ASSERT_TRUE(windowShown(main)) << main.output().toStdString();
        const QString stored = RegWindowSettings.getValue(QStringLiteral("token")).toString();
        if (token.size() > 10)
            EXPECT_EQ(Encryptor.decrypt(stored).value_or(QString()), token);
        else
            EXPECT_EQ(stored, QStringLiteral("from-login"));
        main.terminate();
        EXPECT_FALSE(main.output().contains(token));
    }
}

// The start message: shown with its title and text; isexit ends the program
// with 0 whatever the answer, removing the window's stored identity but not
// the token; show false reads nothing else.
TEST_F(MainProcessTest, StartMessage)
{
    Json data = api->startupData();
    data["homeMessage"] = {{"show", true}, {"title", "通知"}, {"content", "服务升级中"}, {"openurl", "file:///etc/passwd"}, {"isexit", true}};
    api->setData("get/getdata", data);
    RunOptions options = loginStart(0, 999999);
    options.answers = QStringLiteral("cancel");
    MainProcess leaving(api->baseUrl(), options);
    EXPECT_EQ(leaving.exitCode(), 0);
    EXPECT_TRUE(leaving.output().contains(QStringLiteral("DIALOG 通知 | 服务升级中"))) << leaving.output().toStdString();
    EXPECT_FALSE(RegWindowSettings.getValue(QStringLiteral("mainHwnd")).isValid());
    EXPECT_TRUE(RegWindowSettings.getValue(QStringLiteral("token")).isValid());

    data["homeMessage"] = {{"show", false}, {"isexit", true}};
    api->setData("get/getdata", data);
    MainProcess staying(api->baseUrl(), loginStart(0, 999999));
    ASSERT_TRUE(windowShown(staying));
    QThread::msleep(300);
    EXPECT_FALSE(staying.output().contains(QStringLiteral("DIALOG")));
    staying.terminate();
}

// An update offer with alert and isauto, at start: the update dialog
// downloads the installer over HTTPS, starts it with "/SILENT" in the
// program's working folder, without any of our settings in its environment,
// and the program ends with 0.
TEST_F(MainProcessTest, AlertWithIsautoInstallsTheUpdateAndEnds)
{
    const QString base = testenv::root() + QStringLiteral("/update-run");
    const auto pki = fakeserver::makeTestPki((base + QStringLiteral("/pki")).toStdString());
    fakeserver::FakeServer secure({.https = true, .pki = pki});
    fakeserver::FakeWebApi site(secure, {testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix});
    QFile program(QString::fromUtf8(TEST_INSTALLER_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    site.setInstaller(program.readAll().toStdString());
    secure.start();
    const QString record = base + QStringLiteral("/installer-run.json");
    QFile::remove(record);
    QDir(qEnvironmentVariable("APPDATA") + QStringLiteral("/KoraAI/update")).removeRecursively();
    qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(pki.caFile));
    qputenv("TEST_INSTALLER_RECORD", record.toUtf8());

    Json data = api->startupData();
    data["appUpdate"] = site.startupData()["appUpdate"];
    data["appUpdate"]["alert"] = true;
    data["appUpdate"]["isauto"] = true;
    api->setData("get/getdata", data);
    MainProcess main(api->baseUrl(), loginStart(0, 999999));
    const int code = main.exitCode(30000);
    qunsetenv("KORA_CA_BUNDLE");
    qunsetenv("TEST_INSTALLER_RECORD");

    EXPECT_EQ(code, 0) << main.output().toStdString();
    EXPECT_EQ(secure.count("GET", "/download/KoraSetup.exe"), 1u);
    ASSERT_TRUE(testenv::waitUntil([&] { return QFile::exists(record); }, 10000)) << main.output().toStdString();
    QFile seen(record);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    const Json run = Json::parse(seen.readAll().toStdString());
    EXPECT_EQ(run["arguments"], Json::array({"/SILENT"}));
    EXPECT_EQ(QDir(QString::fromStdString(run["folder"].get<std::string>())).canonicalPath(),
              QDir(driversFolder()).canonicalPath());
    EXPECT_EQ(run["kora_variables"], Json::array()) << "the installer inherits none of our settings: " << run.dump();
}

// A development run reads no command line and takes the development token.
TEST_F(MainProcessTest, DevelopmentRun)
{
    RunOptions options;
    options.arguments = {QStringLiteral("abc")};
    options.sessionToken = QStringLiteral("dev-token-123456");
    options.development = true;
    MainProcess main(api->baseUrl(), options);
    ASSERT_TRUE(windowShown(main)) << main.output().toStdString();
    const auto startup = server.requests("POST", "/api/get/getdata");
    ASSERT_EQ(startup.size(), 1u);
    EXPECT_EQ(startup.front().formValue("token").value_or(""), "dev-token-123456");
    main.terminate();
    EXPECT_FALSE(main.output().contains(QStringLiteral("dev-token-123456")));
}

// The dialog answerer lives only in the test variant: the shipped program
// carries neither its switch nor its code.
TEST(ShippedMainProgram, HasNoDialogAnswerer)
{
    QFile shipped(QStringLiteral(SHIPPED_KORAMAIN_PROGRAM));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    EXPECT_FALSE(bytes.contains("KORA_TEST_")) << "a test switch is compiled into KoraMain";
    EXPECT_FALSE(bytes.contains("DialogAutoAnswer"));
    QFile variant(QStringLiteral(KORAMAIN_PROGRAM));
    ASSERT_TRUE(variant.open(QIODevice::ReadOnly));
    EXPECT_TRUE(variant.readAll().contains("KORA_TEST_DIALOG_ANSWERS")) << "the scan finds what it looks for";
}
