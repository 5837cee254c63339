// The installed client, driven from the login to its removal as a user goes
// through it, on the test's own X server and session bus (run-e2e.sh). The
// build is installed into a temporary prefix; the fake vendor services, as
// a local run has them, serve from this process over HTTPS; the programs run
// with temporary home, data and settings folders and find the services
// through the .env beside them. Widgets are found on the accessibility bus by role and visible text and
// pressed with real pointer and keyboard input; a picture of the screen is
// saved at each step into <test output>/e2e/. Every wait has an upper limit
// only, so a slow machine just waits.
#include "AccessibilityBus.h"
#include "ProcessWatch.h"

#include "fakeserver/LocalServices.h"

#include "support/Files.h"
#include "support/InstallBuild.h"
#include "support/Pictures.h"
#include "support/RealPointer.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <map>
#include <stdexcept>

namespace {

using e2e::Snapshot;
using e2e::State;
using e2e::Widget;
using Json = nlohmann::ordered_json;

// Upper limits: a step on a loaded machine, and the download and install.
constexpr int kStepMs = 120000;
constexpr int kInstallMs = 300000;

const QString kButton = QStringLiteral("push button");
const QString kLabel = QStringLiteral("label");

struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString randomText(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

// What lies below a folder: relative path -> digest of a file's bytes, or
// "folder" (folders' times change when entries come and go).
std::map<QString, QByteArray> treeOf(const QString &folder)
{
    std::map<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir() && !info.isSymLink())
            tree[relative] = "folder";
        else
            tree[relative] = QCryptographicHash::hash(testenv::readFile(info.filePath()), QCryptographicHash::Sha256)
                                 .toHex()
                             + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    }
    return tree;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run-e2e.sh)";
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
        ASSERT_TRUE(root.isValid());
        for (const char *folder : {"home", "config", "data", "state", "cache", "runtime", "appdata", "programdata"})
            QDir().mkpath(at(QString::fromLatin1(folder)));
        QFile::setPermissions(at(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        // Our own programs that a failed run left behind, by their ids.
        if (watch) {
            for (const e2e::ProcessSeen &process : watch->seen())
                if (!e2e::ProcessWatch::hasEnded(process.pid)
                    && QFileInfo(QStringLiteral("/proc/%1/exe").arg(process.pid)).symLinkTarget() == process.program)
                    ::kill(pid_t(process.pid), SIGKILL);
        }
        for (QProcess *process : {&launcher, &sweeper})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        for (const QString &log : {QStringLiteral("client.log"), QStringLiteral("remover.log")})
            if (QFile::exists(at(log))) {
                QFile::remove(pictures() + u'/' + log);
                QFile::copy(at(log), pictures() + u'/' + log);
            }
    }

    QString at(const QString &relative) const { return root.filePath(relative); }
    QString home() const { return at(QStringLiteral("home")); }
    QString drivers() const { return at(QStringLiteral("prefix/" KORA_INSTALL_FOLDER "/drivers")); }
    static QString pictures() { return testenv::outputFolder(QStringLiteral("e2e")); }

    // The programs' environment: the temporary folders, accessibility on,
    // and none of our settings, which they must take from their .env.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &name : env.keys())
            if (name.startsWith(QStringLiteral("KORA_")) || name == QStringLiteral("IS_KORAAI_ENV"))
                env.remove(name);
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), at(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), at(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), at(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), at(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), at(QStringLiteral("runtime")));
        env.insert(QStringLiteral("APPDATA"), at(QStringLiteral("appdata")));
        env.insert(QStringLiteral("PROGRAMDATA"), at(QStringLiteral("programdata")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return env;
    }

    void start(QProcess &process, const QString &program, const QString &log)
    {
        process.setProcessEnvironment(programEnvironment());
        // A user's shell: the programs must not depend on it, nor write there.
        process.setWorkingDirectory(home());
        // One file for both streams, inherited by every program started from here.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(at(log));
        process.start(program, {});
        if (!process.waitForStarted(kStepMs))
            throw StepFailed("cannot start " + program.toStdString() + ": " + process.errorString().toStdString());
    }

    // Saves a picture of the whole screen as the next step's, once what
    // just showed has been painted (two grabs alike, or after a while).
    void picture(const QString &name)
    {
        QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QImage previous;
        testenv::waitUntil([&] {
            previous = screen;
            QTest::qWait(100);
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return screen == previous;
        }, 3000);
        const QString numbered = QStringLiteral("%1-%2").arg(++pictureCount, 2, 10, QChar(u'0')).arg(name);
        testenv::savePicture(screen, QStringLiteral("e2e"), numbered);
    }

    // Waits until pred holds for what the screen shows.
    Snapshot waitUntil(const QString &what, const std::function<bool(const Snapshot &)> &pred, int limitMs = kStepMs)
    {
        Snapshot last;
        const bool ok = testenv::waitUntil([&] {
            last = bus.snapshot();
            return pred(last);
        }, limitMs);
        if (!ok) {
            picture(QStringLiteral("failed"));
            const QString shown = last.describe();
            throw StepFailed(QStringLiteral("waited in vain for %1; the screen shows:\n%2").arg(what, shown).toStdString());
        }
        return last;
    }

    // Waits until find gives the one widget it looks for.
    Widget waitFor(const QString &what, const std::function<std::optional<Widget>(const Snapshot &)> &find,
                   int limitMs = kStepMs)
    {
        std::optional<Widget> found;
        waitUntil(what, [&](const Snapshot &s) { return (found = find(s)).has_value(); }, limitMs);
        return *found;
    }

    static std::optional<Widget> enabled(std::optional<Widget> widget)
    {
        return widget && widget->has(State::Enabled) ? widget : std::nullopt;
    }

    Widget button(const QString &text)
    {
        return waitFor(QStringLiteral("the button \"%1\"").arg(text),
                       [&](const Snapshot &s) { return enabled(s.one(kButton, text)); });
    }

    // The button of that text in the part of the window that shows the anchor.
    Widget buttonNear(const QString &anchor, const QString &text)
    {
        return waitFor(QStringLiteral("the button \"%1\" by \"%2\"").arg(text, anchor),
                       [&](const Snapshot &s) { return enabled(s.near(anchor, kButton, text)); });
    }

    // Waits until pred holds for what lies off the screen (processes, files).
    void waitForCondition(const QString &what, const std::function<bool()> &pred, int limitMs = kStepMs)
    {
        if (!testenv::waitUntil(pred, limitMs)) {
            picture(QStringLiteral("failed"));
            throw StepFailed(("waited in vain for " + what).toStdString());
        }
    }

    // A real click at the widget's centre, once it stands still (pages
    // slide in).
    void click(const Widget &widget)
    {
        QRect place = bus.extents(widget);
        QRect before;
        testenv::waitUntil([&] {
            before = place;
            QTest::qWait(50);
            place = bus.extents(widget);
            return place == before;
        }, 5000);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (place.isEmpty() || !screen.contains(place.center()))
            throw StepFailed(QStringLiteral("\"%1\" is not on the screen (%2,%3 %4x%5)")
                                 .arg(widget.name)
                                 .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                 .toStdString());
        const QPoint centre = place.center();
        if (!testenv::xpointer::xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                         QString::number(centre.x()), QString::number(centre.y()),
                                         QStringLiteral("click"), QStringLiteral("1")}))
            throw StepFailed("xdotool could not click");
    }

    void type(const QStringList &arguments)
    {
        if (!testenv::xpointer::xdotool(arguments))
            throw StepFailed("xdotool could not type");
    }

    // The last process seen of a program below the prefix or the home.
    std::optional<e2e::ProcessSeen> process(const QString &program) const
    {
        std::optional<e2e::ProcessSeen> last;
        for (const e2e::ProcessSeen &seen : watch->seen())
            if (seen.program == program)
                last = seen;
        return last;
    }

    QStringList storedKeys() const
    {
        QStringList keys;
        QDirIterator it(at(QStringLiteral("config")), {QStringLiteral("*.conf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QSettings settings(file, QSettings::IniFormat);
            for (const QString &key : settings.allKeys())
                keys << QFileInfo(file).fileName() + u':' + key;
        }
        return keys;
    }

    void run();

    e2e::AccessibilityBus bus;
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/kora-e2e-XXXXXX")};
    std::unique_ptr<e2e::ProcessWatch> watch;
    QProcess launcher;
    QProcess sweeper;
    int pictureCount = 0;
};

void EndToEnd::run()
{
    // The installed tree, with its settings beside the programs.
    const QString installError = testenv::installBuild(QStringLiteral(CMAKE_PROGRAM), QStringLiteral(BUILD_FOLDER),
                                                       at(QStringLiteral("prefix")));
    if (!installError.isEmpty())
        throw StepFailed(installError.toStdString());

    // The services of a local run, over HTTPS.
    fakeserver::LocalServices services({{testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix},
                                        at(QStringLiteral("pki")).toStdString(), TEST_MODULE_PROGRAM, {}});
    // The splash stays while the login program asks for an update; the
    // answer waits until the splash's picture is taken.
    std::promise<void> splashSeen;
    std::shared_future<void> splashGate = splashSeen.get_future().share();
    services.server.route("POST", "/wechat/get_update", [splashGate](const fakeserver::RecordedRequest &) {
        splashGate.wait_for(std::chrono::seconds(60));
        return fakeserver::Reply::json(fakeserver::FakeWebApi::envelope(Json{{"show", 0}}).dump());
    });
    // The QR code counts as scanned once its picture is taken.
    services.login.setPendingPolls(1 << 30);
    services.start();
    // Fresh tokens, so that any trace of them anywhere is theirs.
    const QString loginToken = randomText("login-token-");
    const QString sessionToken = randomText("session-token-");
    services.login.setUserToken(loginToken.toStdString());
    Json startup = services.api.data("get/getdata");
    startup["userInfo"]["token"] = sessionToken.toStdString();
    services.api.setData("get/getdata", startup);
    const QString nick = QString::fromStdString(startup["userInfo"]["nick"].get<std::string>());

    // The first downloadable module of the catalogue.
    QString moduleName, moduleTitle;
    for (const auto &m : services.api.modules())
        if (m["btninfo"]["ondown"] == true && m["btninfo"]["yugao"] == false) {
            moduleName = QString::fromStdString(m["btninfo"]["name"].get<std::string>());
            moduleTitle = QString::fromStdString(m["btninfo"]["title"].get<std::string>());
            break;
        }
    ASSERT_FALSE(moduleName.isEmpty());

    const QString site = QString::fromStdString(services.server.baseUrl());
    testenv::writeFile(drivers() + QStringLiteral("/.env"),
                       QStringLiteral("KORA_API_BASE_URL=%1\n"
                                      "KORA_LOGIN_BASE_URL=%2\n"
                                      "KORA_WEBSITE_URL=%3/\n"
                                      "KORA_HUB_ENDPOINT=%4\n"
                                      "KORA_CA_BUNDLE=%5\n"
                                      "KORA_AES_KEY=%6\n"
                                      "KORA_SIGN_PREFIX=%7\n"
                                      "KORA_SIGN_OFFSET=%8\n"
                                      "KORA_SIGN_SUFFIX=%9\n")
                           .arg(QString::fromStdString(services.api.baseUrl()), site, site,
                                QString::fromStdString(services.hub.baseUrl()),
                                QString::fromStdString(services.pki.caFile), QString::fromLatin1(testenv::kAesKey),
                                QString::fromLatin1(testenv::kSignPrefix), QString::number(testenv::kSignOffset),
                                QString::fromLatin1(testenv::kSignSuffix))
                           .toUtf8());

    // The user's own files, which nothing may touch; the modules go into a
    // folder of theirs.
    testenv::writeFile(home() + QStringLiteral("/.profile"), "export EDITOR=vi\n");
    testenv::writeFile(home() + QStringLiteral("/Documents/notes.txt"), "my notes\n");
    testenv::writeFile(home() + QStringLiteral("/apps/readme.txt"), "my programs\n");
    // The run log of an earlier run: the client writes there only on faults.
    testenv::writeFile(at(QStringLiteral("programdata/KoraAI/logs/2026_01_05_09.log")), "earlier entry\r\n");
    const std::map<QString, QByteArray> homeBefore = treeOf(home());
    const QString baseFolder = home() + QStringLiteral("/apps/KoraAImodules");
    const QString moduleFolder = baseFolder + QStringLiteral("/modules/") + moduleName;

    const QString prefix = QDir(at(QStringLiteral("prefix"))).canonicalPath();
    watch = std::make_unique<e2e::ProcessWatch>(QStringList{prefix, QDir(home()).canonicalPath()},
                                                QList<QByteArray>{loginToken.toUtf8(), sessionToken.toUtf8()});

    // bin/kora-ai: the splash, then the login window with its QR code.
    start(launcher, prefix + QStringLiteral("/bin/kora-ai"), QStringLiteral("client.log"));
    const qint64 launcherPid = launcher.processId();
    waitUntil(QStringLiteral("the splash"), [](const Snapshot &s) {
        return !s.all(QString(), QStringLiteral("Transparent Window")).isEmpty();
    });
    picture(QStringLiteral("splash"));
    splashSeen.set_value();

    waitUntil(QStringLiteral("the login window with its QR code"), [&](const Snapshot &s) {
        // Polls run once the code is shown.
        return !s.all(QString(), QStringLiteral("柯拉AI启动器")).isEmpty()
               && services.server.count("POST", "/wechat/check_login_qr") >= 2;
    });
    picture(QStringLiteral("login"));
    services.login.setPendingPolls(0);

    // The main window; it ends the launcher and the login program.
    waitUntil(QStringLiteral("the main window with the catalogue"), [&](const Snapshot &s) {
        return !s.all(QString(), QStringLiteral("柯拉AI")).isEmpty() && s.one(kLabel, moduleTitle);
    });
    const QString mainProgram = QDir(drivers()).canonicalPath() + QStringLiteral("/KoraMain");
    const QString loginProgram = QDir(drivers()).canonicalPath() + QStringLiteral("/KoraLogin");
    waitForCondition(QStringLiteral("the launcher and the login program to end"), [&] {
        const auto login = process(loginProgram);
        return launcher.state() == QProcess::NotRunning && login && e2e::ProcessWatch::hasEnded(login->pid);
    });
    const auto mainProcess = process(mainProgram);
    ASSERT_TRUE(mainProcess);
    EXPECT_EQ(mainProcess->arguments.value(1), QString::number(launcherPid));
    EXPECT_EQ(mainProcess->arguments.value(2), QString::number(process(loginProgram)->pid));
    // The token travels in the environment; "-" stands in for it.
    EXPECT_EQ(mainProcess->arguments.value(3), QStringLiteral("-"));
    EXPECT_EQ(mainProcess->arguments.size(), 4);
    // Both tokens were in use, so their absence below means something.
    const auto startupRequests = services.server.requests("POST", "/api/get/getdata");
    ASSERT_FALSE(startupRequests.empty());
    EXPECT_EQ(startupRequests.front().formValue("token"), loginToken.toStdString());
    picture(QStringLiteral("main-window"));

    // The module's detail page from its card.
    click(waitFor(QStringLiteral("the module's card"), [&](const Snapshot &s) { return s.one(kLabel, moduleTitle); }));
    const Widget download = buttonNear(QStringLiteral("运行环境"), QStringLiteral("下载"));
    picture(QStringLiteral("detail"));

    // Download into a folder below the home, typed into the picker.
    click(download);
    const Widget field = waitFor(QStringLiteral("the install folder field"), [](const Snapshot &s) {
        return s.one(QStringLiteral("text"), QStringLiteral("请选择安装路径"));
    });
    click(field);
    type({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    const QString typed = home() + QStringLiteral("/apps");
    type({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), typed});
    waitForCondition(QStringLiteral("the typed folder in the field"), [&] { return bus.text(field) == typed; });
    picture(QStringLiteral("install-folder"));
    click(buttonNear(QStringLiteral("下载到"), QStringLiteral("确定")));
    // The home lies on the volume that plays the system drive, so the
    // client asks whether to install there.
    const QString systemDriveQuestion = QStringLiteral("模块会随着推理变大，占用更多空间。确定要安装在C盘吗？");
    const Snapshot afterPicker = waitUntil(QStringLiteral("the download to start"), [&](const Snapshot &s) {
        return s.showsText(systemDriveQuestion) || s.showsText(QStringLiteral("正在下载"));
    });
    if (afterPicker.showsText(systemDriveQuestion))
        click(buttonNear(systemDriveQuestion, QStringLiteral("确定")));
    waitUntil(QStringLiteral("the module to be installed"),
              [&](const Snapshot &s) { return s.showsText(QStringLiteral("安装成功")); }, kInstallMs);
    picture(QStringLiteral("installed"));
    const auto planRequests = services.server.requests("POST", "/api/get/getdowninfo");
    ASSERT_FALSE(planRequests.empty());
    EXPECT_EQ(planRequests.back().formValue("token"), sessionToken.toStdString());
    EXPECT_TRUE(QFileInfo(moduleFolder + u'/' + moduleName).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("appdata/KoraAI"))));
    EXPECT_FALSE(storedKeys().isEmpty());

    // Start it from the installed list; the running page lists it.
    click(button(QStringLiteral("我下载的")));
    click(buttonNear(moduleTitle, QStringLiteral("启动")));
    const QString moduleProgram = QDir(moduleFolder).canonicalPath() + u'/' + moduleName;
    waitForCondition(QStringLiteral("the module's program to run"), [&] {
        const auto module = process(moduleProgram);
        return module && !e2e::ProcessWatch::hasEnded(module->pid);
    });
    click(button(QStringLiteral("运行中")));
    const Widget stop = buttonNear(moduleTitle, QStringLiteral("停止运行"));
    picture(QStringLiteral("running"));

    // Stop it: its process ends and the page no longer lists it.
    click(stop);
    const QString stopQuestion = QStringLiteral("确定要停止运行吗？");
    click(buttonNear(stopQuestion, QStringLiteral("确定")));
    waitForCondition(QStringLiteral("the module's program to end"),
                     [&] { return e2e::ProcessWatch::hasEnded(process(moduleProgram)->pid); });
    waitUntil(QStringLiteral("the running page without the module"),
              [&](const Snapshot &s) { return !s.showsText(moduleTitle) && !s.showsText(stopQuestion); });
    picture(QStringLiteral("stopped"));

    // Uninstall it: its folder goes.
    click(button(QStringLiteral("已下载")));
    click(button(QStringLiteral("我下载的")));
    click(buttonNear(moduleTitle, QStringLiteral("卸载")));
    const QString uninstallPrefix = QStringLiteral("确定要卸载 [%1] 吗？").arg(moduleTitle);
    const Widget uninstallQuestion =
        waitFor(QStringLiteral("the uninstall question"), [&](const Snapshot &s) -> std::optional<Widget> {
            for (const Widget &w : s.widgets)
                if (w.role == kLabel && w.name.startsWith(uninstallPrefix))
                    return w;
            return std::nullopt;
        });
    click(buttonNear(uninstallQuestion.name, QStringLiteral("确定")));
    waitForCondition(QStringLiteral("the module's folder to go"), [&] { return !testenv::existsAt(moduleFolder); });
    waitUntil(QStringLiteral("the installed list without the module"),
              [&](const Snapshot &s) { return !s.showsText(moduleTitle) && !s.showsText(uninstallQuestion.name); });
    picture(QStringLiteral("uninstalled"));

    // Logout from the user menu ends the client.
    click(button(nick));
    click(button(QStringLiteral("注销登录")));
    const Widget confirmLogout = button(QStringLiteral("确定退出"));
    picture(QStringLiteral("logout"));
    click(confirmLogout);
    waitForCondition(QStringLiteral("the client to end"),
                     [&] { return e2e::ProcessWatch::hasEnded(mainProcess->pid); });
    waitUntil(QStringLiteral("no window of the client"), [](const Snapshot &s) { return s.widgets.isEmpty(); });

    // The remover: remove the modules and, with the box checked, every setting.
    start(sweeper, QDir(drivers()).canonicalPath() + QStringLiteral("/Sweeper"), QStringLiteral("remover.log"));
    const QString removeOption = QStringLiteral("删除所有模块 并继续卸载");
    click(waitFor(QStringLiteral("the remove option"), [&](const Snapshot &s) {
        return s.one(QStringLiteral("radio button"), removeOption);
    }));
    const QString settingsBox = QStringLiteral("同时删除本机上的配置及设置信息");
    click(waitFor(QStringLiteral("the settings box"), [&](const Snapshot &s) {
        return s.one(QStringLiteral("check box"), settingsBox);
    }));
    waitUntil(QStringLiteral("the remove option chosen and the box checked"), [&](const Snapshot &s) {
        const auto option = s.one(QStringLiteral("radio button"), removeOption);
        const auto box = s.one(QStringLiteral("check box"), settingsBox);
        return option && option->has(State::Checked) && box && box->has(State::Checked);
    });
    picture(QStringLiteral("remover"));
    click(button(QStringLiteral("下一步")));
    const Widget yes = waitFor(QStringLiteral("the removal question"), [](const Snapshot &s) -> std::optional<Widget> {
        for (const Widget &w : s.widgets)
            if (w.role == kLabel && w.name.startsWith(QStringLiteral("您确定要删除所有已安装的模块吗，模块总大小约")))
                return s.near(w.name, kButton, QStringLiteral("是"));
        return std::nullopt;
    });
    picture(QStringLiteral("remover-question"));
    click(yes);
    waitForCondition(QStringLiteral("the remover to end"), [&] { return sweeper.state() == QProcess::NotRunning; });
    EXPECT_EQ(sweeper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sweeper.exitCode(), 0);

    // Both data folders, every setting with its file, the modules with the
    // base folder they emptied and our runtime files are gone; the rest of
    // the home is as it was.
    EXPECT_FALSE(testenv::existsAt(at(QStringLiteral("appdata/KoraAI"))));
    EXPECT_FALSE(testenv::existsAt(at(QStringLiteral("programdata/KoraAI"))));
    EXPECT_EQ(storedKeys().join(u' ').toStdString(), "");
    EXPECT_FALSE(testenv::existsAt(at(QStringLiteral("config/Vantoro"))));
    EXPECT_FALSE(testenv::existsAt(baseFolder));
    EXPECT_FALSE(testenv::existsAt(at(QStringLiteral("runtime/kora"))));
    EXPECT_TRUE(treeOf(home()) == homeBefore) << "the home's other files changed";

    // No output line and no command line held a token.
    for (const QString &log : {QStringLiteral("client.log"), QStringLiteral("remover.log")}) {
        const QByteArray output = testenv::readFile(at(log));
        EXPECT_FALSE(output.contains(loginToken.toUtf8())) << log.toStdString() << " holds the login token";
        EXPECT_FALSE(output.contains(sessionToken.toUtf8())) << log.toStdString() << " holds the session token";
    }
    EXPECT_EQ(watch->leaks().join(u' ').toStdString(), "") << "command lines that held a token";
}

}  // namespace

TEST_F(EndToEnd, FromTheLoginToTheRemoval)
{
    try {
        run();
    } catch (const std::exception &failure) {
        FAIL() << failure.what();
    }
}
