// KoraLogin as a real process, laid out as installed: X/drivers/KoraLogin
// beside a recording KoraMain, a KoraLauncher stand-in in X, against the
// fake login service. Message boxes are answered and written to the output.
#include "LoginTestSupport.h"

#include "module/app/KoraLogin/LoginStartup.h"
#include "platform/NamedMutex.h"

#include <QElapsedTimer>

using namespace logintest;

namespace {

class LoginProcess {
public:
    // Starts the login program as a child with the fake service's base URL and the offscreen
    // platform. KORA_SESSION_TOKEN is removed, so no token reaches the child from the test's own
    // environment.
    LoginProcess(const QString &program, const std::string &base, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORA_LOGIN_BASE_URL"), QString::fromStdString(base));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KORA_SESSION_TOKEN"));
        process_.setProcessEnvironment(env);
        // The working directory is the program's own folder, not the test's.
        process_.setWorkingDirectory(QFileInfo(program).absolutePath());
        process_.start(program, arguments);
        process_.waitForStarted();
        // The id is read right after the start; Qt reports 0 for a process that failed to start.
        pid_ = process_.processId();
    }
    ~LoginProcess()
    {
        // A child still running when the object goes is killed and waited for, so it never
        // outlives the test.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    qint64 pid() const { return pid_; }
    // The exit code, or -1 on a time-out or a crash.
    int exitCode(int ms = 30000)
    {
        // waitForFinished fails on time-out, and a crash gives CrashExit; both return -1.
        if (!process_.waitForFinished(ms) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }
    QString output()
    {
        // Reading drains Qt's buffers, so output piles up in `output_`, and every call returns all
        // text seen so far.
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        output_ += QString::fromUtf8(process_.readAllStandardError());
        return output_;
    }

private:
    QProcess process_;
    qint64 pid_ = 0;
    QString output_;
};

}  // namespace

class LoginProcessTest : public ::testing::Test {
protected:
    // The layout copies an installed one: KoraMain and KoraLogin side by side in X/drivers, and
    // the launcher path in X itself.
    void SetUp() override
    {
        RegWindowSettings.clearSettings();
        placeProgram(QString::fromUtf8(FAKE_PEER_PROGRAM), folder() + QStringLiteral("/drivers/KoraMain"));
        login = placeProgram(QString::fromUtf8(LOGIN_PROGRAM), folder() + QStringLiteral("/drivers/KoraLogin"));
    }

    static QString folder()
    {
        return testenv::root() + QStringLiteral("/process/")
               + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The launcher sits one level above drivers.
    QString launcherPath() const { return folder() + QStringLiteral("/KoraLauncher"); }
    QString drivers() const { return folder() + QStringLiteral("/drivers"); }

    LoginServer service;
    MainRuns runs{folder() + QStringLiteral("/runs")};
    QString login;
};

// The stored token goes to the main program in its environment only, with
// the launcher's id, the login program's id and "-"; exit code 10 brings the
// QR login back (and ends the launcher), whose token starts the main program
// a second time; exit code 0 then ends the login program.
TEST_F(LoginProcessTest, HandOverAndReturn)
{
    // An encrypted stored token makes the first start direct. The service then answers one pending
    // poll before qr-token-456, and the main program exits with 10 and then 0.
    RegWindowSettings.setValue(QStringLiteral("token"), encrypted(QStringLiteral("stored-token-123")));
    service.login.setPendingPolls(1);
    service.login.setUserToken("qr-token-456");
    runs.setCodes({QStringLiteral("10"), QStringLiteral("0")});
    Peer launcher(launcherPath());
    // The launcher's id is the only argument.
    LoginProcess process(login, service.base(), {QString::number(launcher.pid())});
    EXPECT_EQ(process.exitCode(), 0) << process.output().toStdString();
    ASSERT_EQ(runs.count(), 2);
    // Both starts must get the launcher's id, the login child's id and "-".
    const QStringList arguments = {QString::number(launcher.pid()), QString::number(process.pid()), QStringLiteral("-")};
    for (int n : {1, 2}) {
        EXPECT_EQ(runs.values(n, QStringLiteral("arg")), arguments);
        EXPECT_EQ(runs.value(n, QStringLiteral("cwd")), drivers());
        EXPECT_EQ(runs.value(n, QStringLiteral("parent-has-token")), QStringLiteral("no"));
    }
    EXPECT_EQ(runs.value(1, QStringLiteral("token")), QStringLiteral("stored-token-123"));
    EXPECT_EQ(runs.value(2, QStringLiteral("token")), QStringLiteral("qr-token-456"));
    // The launcher ends once exit code 10 brings the window back.
    EXPECT_TRUE(launcher.endsWithin(5000)) << "the window showed after exit code 10";
    const auto qr = service.server.requests("POST", "/wechat/get_login_qr");
    ASSERT_EQ(qr.size(), 1u);
    // The QR request carries the token stored at start, not a new one.
    EXPECT_EQ(qr[0].formValue("token").value_or(""), "stored-token-123") << "the token stored at start";
    EXPECT_EQ(storedToken(), QStringLiteral("qr-token-456"));
    const QString out = process.output();
    // No token and no "usertoken" field may appear in the child's output.
    EXPECT_FALSE(out.contains(QStringLiteral("stored-token-123")));
    EXPECT_FALSE(out.contains(QStringLiteral("qr-token-456")));
    EXPECT_FALSE(out.contains(QStringLiteral("usertoken")));
}

// Exit code 0 or a crash of the main program ends the login program with 0;
// without a launcher the main program's first argument is "0".
TEST_F(LoginProcessTest, OtherEndsOfTheMainProgram)
{
    for (const QString &code : {QStringLiteral("0"), QStringLiteral("crash")}) {
        SCOPED_TRACE(code.toStdString());
        // Each exit code gets its own record folder, so the count starts at 1 for both.
        MainRuns fresh(folder() + QStringLiteral("/runs-") + code);
        fresh.setCodes({code});
        RegWindowSettings.setValue(QStringLiteral("token"), encrypted(QStringLiteral("stored-token-123")));
        // No arguments means no launcher, so the main program's first argument is "0" and the
        // output notes the missing launcher.
        LoginProcess process(login, service.base(), {});
        EXPECT_EQ(process.exitCode(), 0) << process.output().toStdString();
        ASSERT_EQ(fresh.count(), 1);
        EXPECT_EQ(fresh.value(1, QStringLiteral("arg")), QStringLiteral("0"));
        EXPECT_TRUE(process.output().contains(QStringLiteral("没有启动器:")));
    }
}

// The two single-instance guards, held for real: a running main program or
// login program refuses the start (and ends the launcher); with both free
// the start goes on.
TEST_F(LoginProcessTest, SingleInstance)
{
    const struct {
        const char *name;
        bool mainHeld;
        bool loginHeld;
        QString dialog;  // empty: accepted
    } cases[] = {
        {"main program running", true, false, QStringLiteral("DIALOG 提示 | 客户端已在运行中，请勿重复操作！")},
        {"main program and login running", true, true, QStringLiteral("DIALOG 提示 | 客户端已在运行中，请勿重复操作！")},
        {"login program running", false, true, QStringLiteral("DIALOG 提示 | 程序已在运行中，请勿重复操作！")},
        {"both free", false, false, {}},
    };
    runs.setCodes({QStringLiteral("0")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegWindowSettings.setValue(QStringLiteral("token"), encrypted(QStringLiteral("stored-token-123")));
        // The guards are held by the test process for one case only, and they are released when
        // the pointers go out of scope at the end of the loop body.
        std::unique_ptr<platform::NamedMutex> mainGuard, loginGuard;
        if (c.mainHeld)
            mainGuard = std::make_unique<platform::NamedMutex>(QString::fromUtf8(kora::login::kMainMutexName));
        if (c.loginHeld)
            loginGuard = std::make_unique<platform::NamedMutex>(QString::fromUtf8(kora::login::kLoginMutexName));
        // The shared record keeps counting across cases, so each case compares against the count
        // it found.
        const int before = runs.count();
        Peer launcher(launcherPath());
        LoginProcess process(login, service.base(), {QString::number(launcher.pid())});
        EXPECT_EQ(process.exitCode(), 0) << process.output().toStdString();
        const QString out = process.output();
        if (c.dialog.isEmpty()) {
            EXPECT_FALSE(out.contains(QStringLiteral("DIALOG"))) << out.toStdString();
            EXPECT_EQ(runs.count(), before + 1);
            // A direct start never shows the window, so the launcher is left running.
            EXPECT_TRUE(launcher.running()) << "the window never showed";
        } else {
            EXPECT_TRUE(out.contains(c.dialog)) << out.toStdString();
            // The written box must include its button text, "确定".
            EXPECT_TRUE(out.contains(QStringLiteral("BUTTON 确定"))) << "Qt's own texts in Chinese: " << out.toStdString();
            EXPECT_EQ(runs.count(), before);
            EXPECT_TRUE(launcher.endsWithin(5000));
            // A refused start never sends the update request, so its result never shows in the
            // output.
            EXPECT_FALSE(out.contains(QStringLiteral("更新结果:"))) << "no window, no request";
        }
    }
}

// What the start-up makes of the stored value: the token field of every
// request, and whether the QR login is needed.
TEST_F(LoginProcessTest, StoredValues)
{
    // With no pending polls, the first poll hands out qr-token-456 at once.
    service.login.setPendingPolls(0);
    service.login.setUserToken("qr-token-456");
    const struct {
        const char *name;
        QString stored;  // null: nothing stored
        // nullopt means the request has no token field; "" means the field is present but empty.
        std::optional<std::string> sentToken;
        bool direct;
    } cases[] = {
        {"nothing", QString(), std::nullopt, false},
        {"empty", QStringLiteral(""), "", false},
        {"9 characters", QStringLiteral("123456789"), std::nullopt, false},
        {"10 characters, not encrypted", QStringLiteral("1234567890"), std::nullopt, false},
        {"encrypted", encrypted(QStringLiteral("stored-token-123")), "stored-token-123", true},
    };
    // The record keeps every run, so the expected count grows by one each case.
    int expectedRuns = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegWindowSettings.clearSettings();
        // A null string stores nothing, which differs from the empty-string case.
        if (!c.stored.isNull())
            RegWindowSettings.setValue(QStringLiteral("token"), c.stored);
        service.server.clearRequests();
        LoginProcess process(login, service.base(), {});
        EXPECT_EQ(process.exitCode(), 0) << process.output().toStdString();
        ASSERT_EQ(runs.count(), ++expectedRuns);
        EXPECT_EQ(runs.value(expectedRuns, QStringLiteral("token")),
                  c.direct ? QStringLiteral("stored-token-123") : QStringLiteral("qr-token-456"));
        const auto update = service.server.requests("POST", "/wechat/get_update");
        ASSERT_EQ(update.size(), 1u);
        EXPECT_EQ(update[0].formValue("token"), c.sentToken);
        // The QR code is requested only when the start was not direct.
        EXPECT_EQ(service.server.count("POST", "/wechat/get_login_qr"), c.direct ? 0u : 1u);
        // Every poll must carry the same token field as the update request.
        for (const auto &r : service.server.requests("POST", "/wechat/check_login_qr"))
            EXPECT_EQ(r.formValue("token"), c.sentToken);
        EXPECT_FALSE(process.output().contains(QStringLiteral("stored-token-123")));
    }
}
