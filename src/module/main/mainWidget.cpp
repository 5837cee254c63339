// Construction of the main window and its start-up: the blocking start-up
// request, its three exits with code 10, the token, the first show and the
// start message.
#include "module/main/mainWidget.h"

#include "kit/fluent/Theme.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/RegSetting.h"
#include "kit/core/JsonTruth.h"
#include "module/main/MainParts.h"
#include "kit/core/AppConfig.h"
#include "kit/core/Console.h"
#include "module/tools/Encryptor.h"
#include "module/tools/Funcutils.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/tools/SystemChecker.h"
#include "module/tools/TopMostMessageBox.h"
#include "platform/DataFolders.h"
#include "platform/Processes.h"
#include "platform/RestoreChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <stdexcept>

using kora::consoleLine;

namespace {

// Passes no default, so the caller can tell an absent setting with isValid(), as initMainWindow
// does for the theme.
QVariant storedOrNothing(const QString &key)
{
    return RegWindowSettings.getValue(key);
}

}  // namespace

mainWindow::mainWindow() : fluent::MSFluentWindow(nullptr)
{
    // Derives the data folder and its two library folders from the platform data folder, for
    // example <appdata>/KoraAI/library/Libs.
    KoraGlobals.datapath = QDir(platform::appDataFolder()).filePath(QStringLiteral("KoraAI"));
    KoraGlobals.libspath = KoraGlobals.datapath + QStringLiteral("/library/Libs");
    KoraGlobals.torchpath = KoraGlobals.datapath + QStringLiteral("/library/torchlibs");
    // Downloads and modules can't do without them: no window without them.
    for (const QString &folder : {KoraGlobals.libspath, KoraGlobals.torchpath})
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            throw std::runtime_error("cannot create folder " + folder.toStdString());

    // Asking for the handle makes the native window now, before it shows.
    KoraGlobals.winId = static_cast<quintptr>(winId());
    setObjectName(QStringLiteral("koraai_main_widget"));
}

mainWindow::~mainWindow()
{
    // Cleared first, so an error raised during teardown no longer reaches this window.
    setUnexpectedErrorHandler({});
    // Module programs never outlive the window.
    emit RunExeList.stopAllProcess();
    // Called straight after the signal with no wait, unlike stopAllModules, which waits for the
    // runners first.
    ProcessExample::endAllNow();
}

void mainWindow::init_app_widget()
{
    // A value of 0 means the tray notice was never shown; closeEvent sets it to 1 and stores it.
    first_time_minimized = RegWindowSettings.getValue(QStringLiteral("minimized"), 0).toInt();
    _FloatingToolTip = new FloatingToolTip(this);
    add_tray_icon();
    // Reset before any detail can be shown, so onclick_hide_detail sees null until then.
    Active_widget = nullptr;

    bind_Signals();
    // Each bus handler has this as its context and runs its work inside guarded.
    connect(&signalBus, &MainSignalBus::mainSignal, this, [this](const QString &name, const QString &value) {
        guarded([&] { onMainSignal(name, value); });
    });
    connect(&signalBus, &MainSignalBus::windowQuit, this,
            [this] { guarded([&] { exit_tray_app(); }); });
    connect(&signalBus, &MainSignalBus::showWebUrl, this, [this](const QString &url, const QString &title) {
        guarded([&] { show_web_url(url, title); });
    });
    connect(&signalBus, &MainSignalBus::RedDotSignal, this, [this](const QString &name, bool value) {
        guarded([&] { show_ShowRedDot(name, value); });
    });
    connect(&signalBus, &MainSignalBus::startModuleApp, this, [this](const Json &item) {
        guarded([&] { on_start_module_app(item); });
    });
    // Page switches drive the data reload in leftNavShowPage.
    connect(stackedWidget, &QStackedWidget::currentChanged, this,
            [this](int index) { guarded([&] { leftNavShowPage(index); }); });
    connect(titleBar->KoraThemeBtn, &KoraThemeButton::clicked, this,
            [this] { guarded([&] { onClickMainTheme(); }); });
    connect(titleBar->KoraUrlBtn, &KoraUrlButton::clicked, this,
            [this] { guarded([&] { onClickKoraUrl(); }); });
}

void mainWindow::initMainWindow()
{
    // Set before the blocking request and set again after the window shows.
    KoraGlobals.app_self = this;
    _httpajax = std::make_unique<HttpAjax>();

    const QVariant storedTheme = storedOrNothing(QStringLiteral("theme"));
    // An absent stored theme is passed as nullopt; a stored one is passed as its text, even when
    // empty.
    KoraGlobals.setTheme(storedTheme.isValid() ? std::optional<QString>(storedTheme.toString()) : std::nullopt);
    KoraGlobals.windowWidth = storedOrNothing(QStringLiteral("windowWidth"));
    KoraGlobals.windowHeight = storedOrNothing(QStringLiteral("windowHeight"));
    KoraGlobals.gpuinfo = storedOrNothing(QStringLiteral("gpuinfo"));

    // Blocks until the start-up request returns.
    const Json res = _httpajax->get_ajax(QStringLiteral("get/getdata"));

    // A missing or falsy code ends start-up with code 10 and a network message.
    if (!kora::truthOf(res, "code")) {
        exitStartup(QStringLiteral("获取软件数据失败，请检查网络是否正常。"));
        return;
    }
    const Json ajax_data = res.value("data", Json());
    const QString ajax_msg = res.contains("msg") && res["msg"].is_string()
        ? QString::fromStdString(res["msg"].get<std::string>()) : QString();
    // An absent code defaults to 1001, so only an explicit 1003 or empty data end here. The
    // server's msg is shown, and nothing is shown when it is empty.
    const Json ajax_code = res.value("code", Json(1001));
    if (ajax_code == Json(1003) || !kora::isTruthy(ajax_data)) {
        exitStartup(ajax_msg);
        return;
    }

    QString token;
    // at() throws when data or userInfo is missing; that case is treated like an empty token.
    try {
        token = kora::textAt(res.at("data").at("userInfo"), "token");
    } catch (const std::exception &e) {
        consoleLine(QStringLiteral("获取token失败：") + QString::fromUtf8(e.what()));
        token.clear();
    }
    // An empty token exits with the server's msg or, when there is none, a login-expired message.
    if (token.isEmpty()) {
        exitStartup(ajax_msg.isEmpty() ? QStringLiteral("登录已失效，请重新登录！") : ajax_msg);
        return;
    }

    KoraGlobals.token = token;
    KoraGlobals.app_data = ajax_data;
    const Json &appInfo = ajax_data.at("appInfo");
    _darkBackgroundColor = QColor(kora::textAt(appInfo, "darkcolor"));

    // Only a token longer than 10 characters is stored, and it is stored encrypted.
    if (KoraGlobals.token.size() > 10)
        RegWindowSettings.setValue(QStringLiteral("token"), Encryptor.encrypt(KoraGlobals.token));

    setWindowIcon(QIcon(QStringLiteral(":/images/ico")));
    const QString appname = kora::textAt(appInfo, "appname");
    setWindowTitle(appname);
    titleBar->setTitle(appname);
    titleBar->setIcon(windowIcon());

    // The order matters. Navigation reads app_data set above, the window registration follows the
    // title so mainTitle holds appname, and showMainUi ends the helper processes just before
    // showing.
    initNavigation();
    init_size_Window();
    init_hwnd_Window(false);
    SystemChecker::get_device_info();
    fluent::setThemeColor(QColor(KoraGlobals.app_color));
    init_set_theme();
    showMainUi();
    KoraGlobals.app_self = this;

    // The start message.
    const Json &homeMessage = ajax_data.at("homeMessage");
    if (kora::isTruthy(homeMessage.at("show"))) {
        const QString content = kora::textAt(homeMessage, "content");
        const QString title = kora::textAt(homeMessage, "title");
        // openurl opens only after the user confirms and the address passes the web-page check.
        if (Messages.showMessage(content, title)) {
            const QString openurl = kora::textAt(homeMessage, "openurl");
            if (kora::AppConfig::isWebAddress(openurl))
                Messages.openUrl(openurl);
        }
        // isexit ends the program with code 0 after the message, whatever the answer was.
        if (kora::isTruthy(homeMessage.at("isexit"))) {
            init_hwnd_Window(true);
            exitProcess(0);
            return;
        }
    }

    // The update check waits 500 ms, so it runs after the window and start message.
    QTimer::singleShot(500, this, [this] { guarded([&] { check_update_main(); }); });
}

void mainWindow::exitStartup(const QString &message)
{
    // Only the launcher is ended here; the login program is left running.
    funcutils.on_kill_pid(KoraGlobals.launcherPID);
    // The stored token is removed, so the next start cannot reuse it.
    RegWindowSettings.removeValue(QStringLiteral("token"));
    if (!message.isEmpty())
        TopMostMessageBox::information(nullptr, QStringLiteral("提示"), message);
    init_hwnd_Window(true);
    exitProcess(10);
}

void mainWindow::exitProcess(int code)
{
    // Requests still running are cancelled and waited for a short while.
    HttpAjax::abortAll(std::chrono::seconds(3));
    // Synced before the process ends, so settings written just before exit are kept.
    RegWindowSettings.sync();
    kora::endProcess(code);
}

void mainWindow::showMainUi()
{
    // Both helper processes end only once the window is about to show.
    funcutils.on_kill_pid(KoraGlobals.launcherPID);
    funcutils.on_kill_pid(KoraGlobals.loginPID);
    show();
    tray_icon->show();
}

void mainWindow::init_hwnd_Window(bool isClose)
{
    // With isClose true, the registration is removed and the restore server is closed. With false,
    // the handle, title and pid are written so a second start can find this window.
    if (isClose) {
        RegWindowSettings.removeValue(QStringLiteral("mainHwnd"));
        RegWindowSettings.removeValue(QStringLiteral("mainTitle"));
        RegWindowSettings.removeValue(QStringLiteral("mainPid"));
        restoreServer_.reset();
        return;
    }
    RegWindowSettings.setValue(QStringLiteral("mainHwnd"), static_cast<qulonglong>(winId()));
    RegWindowSettings.setValue(QStringLiteral("mainTitle"), windowTitle());
    RegWindowSettings.setValue(QStringLiteral("mainPid"), platform::currentProcessId());
    // A second start reaches this window through the restore channel.
    if (!restoreServer_) {
        restoreServer_ = std::make_unique<platform::RestoreServer>();
        connect(restoreServer_.get(), &platform::RestoreServer::restoreRequested, this,
                [this] { guarded([&] { showAppRaise(); }); });
        // A failed listen is only logged, and the window goes on without restore.
        if (!restoreServer_->listen())
            consoleLine(QStringLiteral("恢复窗口通道启动失败：") + restoreServer_->errorString());
    }
}

QString mainWindow::init_save_filepath()
{
    const std::optional<QString> drive = funcutils.get_largest_drive();
    // No volume with a free byte: the results folder goes to the home folder.
    const QString root = drive.value_or(QDir::homePath());
    return QDir(root).filePath(QStringLiteral("KoraAIFiles"));
}

#include "moc_mainWidget.cpp"
