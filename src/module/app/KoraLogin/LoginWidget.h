#pragma once
// The login panel: the form on itself, the state of the whole login (the
// launcher's process id, the main program, the token, the poll count) and its
// three workers. Its construction ends with the update question, which hands
// over to the stored-token or QR login.
#include "module/app/KoraLogin/Gui/koralogin_qr_ui.h"
#include "module/app/KoraLogin/LoginService.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CheckStatusThread;
class DownloaderExe;
class LoginMainWindow;
class ProcessThread;
class QTimer;
class RequestThread;

// What the panel is given; the defaults are the program's own.
struct LoginPanelOptions {
    QString mainExePath;  // empty: KoraMain beside this program
    int pollInterval = 1000;
    int checkCount = 540;
    kora::login::LoginTimeouts timeouts;
};

class LoginWidget : public QWidget, public KoraLogin::Ui_Form {
    Q_OBJECT
public:
    explicit LoginWidget(LoginMainWindow *parent = nullptr, const LoginPanelOptions &options = {});
    ~LoginWidget() override;

    // Set-up.
    void init_static_qrc();
    void init_pushbutton_styles();
    void init_styles();
    void on_pushButton_help();

    // The QR login.
    void init_reg_settings();
    void on_reload_ajax();
    void on_ajax_finished(bool state, const QString &text);
    void check_login_status();
    void on_check_finished(bool state, const QString &text, int run);
    void reload_button();
    void reload_show_qr();
    void login_ok();
    void showToast(const QString &message, bool isClose = false);
    void hideToast();

    // The main program's start and return.
    void start_main_exe();
    void on_runmain_finished(bool state, const QString &code);

    // The self-update.
    void check_update_exe();
    void on_down_exe_progress(int value);
    void on_down_exe_done(const QString &path);
    void on_down_exe_down_error();

    LoginMainWindow *_parent = nullptr;
    QString KoraUrl;
    qint64 LauncherPid = 0;
    QString MainExePath;
    bool isMainExe = false;
    std::optional<QString> usertoken;
    QTimer *toastTimer = nullptr;
    std::unique_ptr<RequestThread> threadAjax;
    std::unique_ptr<CheckStatusThread> CheckThread;
    int check_index = 0;
    int check_count = 540;
    std::unique_ptr<ProcessThread> _ProcessThread;
    QString loginurl;
    nlohmann::ordered_json checkdata;
    std::unique_ptr<DownloaderExe> downloader;

    // Whether the program's end was asked for; nothing acts after it.
    bool hasEnded() const { return ended_; }

private:
    void openUrl(const QString &url);
    void endProgram();
    void startInstaller(const QString &path);

    const LoginPanelOptions options_;
    bool ended_ = false;
    // The offered installer's address and digest, for the check before it starts.
    QString installerUrl_;
    std::optional<QString> installerSha256_;
};
