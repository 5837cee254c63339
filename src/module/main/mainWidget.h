#pragma once
// The one main window of KoraMain: start-up data, navigation and pages, the
// end of the signal buses, module starts, size, theme, tray, quit and
// restart, and the handler of errors that no operation catches. Its
// operations are spread over the mainWindow*.cpp units by concern.
#include "kit/fluent/window/MSFluentWindow.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <exception>
#include <functional>
#include <memory>

class HttpAjax;
class FloatingToolTip;
namespace about {
class AboutWidget;
}
namespace feedback {
class FeedbackWidget;
}
namespace pageweb {
class pageWebWidget;
}
namespace fluent {
class Action;
class SystemTrayMenu;
}
namespace platform {
class RestoreServer;
}
namespace pagelist {
class Widget;
}
namespace pagemodule {
class Widget;
}
namespace pagedown {
class Widget;
}
namespace pagerun {
class Widget;
}
namespace pagedetail {
class Widget;
}

class mainWindow : public fluent::MSFluentWindow
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    mainWindow();
    ~mainWindow() override;

    // Start-up and start-up data.
    void init_app_widget();
    void initMainWindow();
    void showMainUi();
    void init_hwnd_Window(bool isClose = true);
    QString init_save_filepath();

    // Navigation and page switching.
    void initNavigation();
    void leftNavShowPage(int index);
    void onclick_show_detail(const QString &name);
    void onclick_hide_detail();
    void show_ShowRedDot(const QString &name, bool value);
    void _click_JumpDownIng(const QString &name);
    void _click_JumpWaitDownIng(const QString &name);

    // Signal routing, dialogs and module start.
    void bind_Signals();
    void onMainSignal(const QString &name = {}, const QString &value = {});
    void on_start_module_app(const Json &item);
    void show_web_url(const QString &url, const QString &title);
    void showFeedback();
    void showAbout();
    void showMyUser();
    void on_click_setting();
    void check_update_main();

    // Window size, position, bringing to the front.
    void save_window_size(int width, int height);
    void showAppRaise();
    void init_size_Window();
    void set_resize_windows(int width, int height);

    // Theme and title-bar buttons.
    void init_set_theme();
    void on_set_theme(const QString &theme);
    void onClickMainTheme();
    void onClickKoraUrl();

    // Tray, close, quit and restart.
    void add_tray_icon();
    void on_tray_theme();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void exit_tray_app();
    void on_click_restart();
    void start_on_click_restart();
    void restartFailed();

    // Errors that no operation caught: logged, uploaded (rate-limited) and
    // shown; never a second box while one is open.
    void global_exception_handler(const QString &exc_type, const QString &exc_value,
                                  const QStringList &exc_traceback);
    // An exception that crossed the event loop (operations use ::guarded).
    void reportException(const char *where, const std::exception_ptr &error);
    // From now on every error that no operation caught comes here, also those
    // reported through reportUnexpectedError (from any thread).
    void installExceptionHandler();

    // Tests shorten the wait for modules (the process end is kora::setProcessEnd).
    void setModuleStopWait(int milliseconds) { moduleStopWaitMs_ = milliseconds; }
    // Whether the desktop has a notification area; tests choose.
    void setTrayAvailable(std::function<bool()> available) { trayAvailable_ = std::move(available); }
    bool errorBoxOpen() const { return errorBoxOpen_; }
    platform::RestoreServer *restoreServer() const { return restoreServer_.get(); }

    // Attributes of the window.
    QSize win_resize{1080, 700};
    QSize min_resize{900, 600};
    bool allowClose = false;
    // The last web-text and feedback dialogs run (their launchers).
    std::shared_ptr<pageweb::pageWebWidget> _webWidget;
    std::shared_ptr<feedback::FeedbackWidget> _FeedbackWidget;
    QPointer<about::AboutWidget> _AboutWidget;
    int first_time_minimized = 0;
    FloatingToolTip *_FloatingToolTip = nullptr;
    QPointer<QWidget> Active_widget;
    std::unique_ptr<HttpAjax> _httpajax;
    Json updateinfo = Json::object();

    pagelist::Widget *page_list_widget = nullptr;
    pagemodule::Widget *page_module_widget = nullptr;
    pagedown::Widget *page_down_widget = nullptr;
    pagerun::Widget *page_run_widget = nullptr;
    pagedetail::Widget *page_detail_widget = nullptr;
    NavigationBarPushButton *nav_home = nullptr;
    NavigationBarPushButton *nav_modele = nullptr;
    NavigationBarPushButton *nav_down = nullptr;
    NavigationBarPushButton *nav_run = nullptr;
    NavigationBarPushButton *nav_about = nullptr;

    QSystemTrayIcon *tray_icon = nullptr;
    fluent::SystemTrayMenu *tray_menu = nullptr;
    fluent::Action *tray_menu_main = nullptr;
    fluent::Action *tray_menu_theme = nullptr;
    fluent::Action *tray_menu_setting = nullptr;
    fluent::Action *tray_menu_restart = nullptr;
    fluent::Action *tray_menu_out = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The three start-up exits with code 10 share these steps.
    void exitStartup(const QString &message);
    // Ends every module program and waits (bounded) for their runners.
    void stopAllModules();
    // False when a download worker is still running after its bounded wait.
    bool stopDownloads();
    void exitProcess(int code);

    int moduleStopWaitMs_ = 5000;
    std::function<bool()> trayAvailable_ = &QSystemTrayIcon::isSystemTrayAvailable;
    bool quitAsking_ = false;
    bool errorBoxOpen_ = false;
    std::unique_ptr<platform::RestoreServer> restoreServer_;
};
