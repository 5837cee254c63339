/*
 * Builds the login panel. It loads the form, resolves the web site, the launcher's process id and
 * the main program's path, styles the buttons, and creates the three workers with their signals
 * wired to the panel's handlers. The constructor's last step is the update question, so every
 * worker and connection must exist before that question is asked. The helpers at the end open the
 * web site and end the program. Once ended_ is set, the update handlers ignore every later signal.
 */
#include "module/app/KoraLogin/LoginWidget.h"

#include "kit/core/AppConfig.h"
#include "kit/core/Console.h"
#include "module/app/KoraLogin/CheckStatusThread.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginMainWindow.h"
#include "module/app/KoraLogin/ProcessThread.h"
#include "module/app/KoraLogin/RequestThread.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/tools/DownAppUpdateThread.h"
#include "platform/Processes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace {

// The main program's file in this program's own folder, its name passed through nativeProgramName.
QString mainProgramBesideUs()
{
    return platform::currentProgramFolder() + QStringLiteral("/")
           + platform::nativeProgramName(QStringLiteral("KoraMain.exe"));
}

// The product's web site: scheme and host, no trailing slash; empty when unset.
QString websiteAddress()
{
    // Trailing slashes are removed one by one, so an address ending in "//" loses both. A value
    // that isWebAddress rejects gives an empty text.
    QString site = kora::AppConfig::value(kora::Setting::WebsiteUrl).trimmed();
    while (site.endsWith(u'/'))
        site.chop(1);
    return kora::AppConfig::isWebAddress(site) ? site : QString();
}

}  // namespace

LoginWidget::LoginWidget(LoginMainWindow *parent, const LoginPanelOptions &options)
    : QWidget(parent), options_(options)
{
    setupUi(this);
    setMaximumWidth(780);
    resize(430, 460);
    _parent = parent;
    // KoraUrl is resolved before anything can call openUrl; when it is empty, the help and failure
    // links only write to the console.
    KoraUrl = websiteAddress();
    widget_4->hide();

    QString why;
    // Without a launcher argument, LauncherPid stays 0 and the reason is logged; the login goes
    // on.
    const std::optional<qint64> launcher = kora::login::launcherArgument(&why);
    LauncherPid = launcher.value_or(0);
    if (!launcher)
        kora::consoleLine(QStringLiteral("没有启动器:") + why);

    // A path given in the options replaces the default beside this program. isMainExe records only
    // whether that file exists at construction.
    MainExePath = options_.mainExePath.isEmpty() ? mainProgramBesideUs() : options_.mainExePath;
    isMainExe = QFileInfo::exists(MainExePath);

    reload_button();
    // The mask and start buttons are moved onto the QR button's position and hidden, so that
    // either can later cover it.
    pushButton_zhezhao->move(pushButton_qr->pos());
    pushButton_zhezhao->hide();
    pushButton_start->move(pushButton_qr->pos());
    pushButton_start->setIcon(QIcon(QStringLiteral(":/images/static/login_logo.png")));
    pushButton_start->hide();
    usertoken.reset();

    init_static_qrc();
    init_pushbutton_styles();
    init_styles();

    connect(pushButton_4, &QPushButton::clicked, this, [this] { on_pushButton_help(); });
    connect(pushButton_zhezhao, &QPushButton::clicked, this, [this] { on_reload_ajax(); });
    label_toast->hide();

    // Single-shot, so each toast hides once after the timer's interval. Parented to the panel, so
    // Qt deletes it with the panel.
    toastTimer = new QTimer(this);
    connect(toastTimer, &QTimer::timeout, this, [this] { hideToast(); });
    toastTimer->setSingleShot(true);

    // The workers share the panel's timeouts. They are unique_ptr members destroyed with the
    // panel, and the destructors of RequestThread and ProcessThread wait for their runs.
    threadAjax = std::make_unique<RequestThread>(options_.timeouts);
    connect(threadAjax.get(), &RequestThread::ajax_status, this,
            [this](bool state, const QString &text) { on_ajax_finished(state, text); });
    CheckThread = std::make_unique<CheckStatusThread>(options_.pollInterval, options_.timeouts);
    connect(CheckThread.get(), &CheckStatusThread::login_status, this,
            [this](bool state, const QString &text, int run) { on_check_finished(state, text, run); });
    check_index = 0;
    check_count = options_.checkCount;
    _ProcessThread = std::make_unique<ProcessThread>();
    connect(_ProcessThread.get(), &ProcessThread::start_finished, this,
            [this](bool state, const QString &code) { on_runmain_finished(state, code); });

    // Must come last: it may block on the update POST and then either start the login or switch to
    // the update view, and both need the workers made above.
    check_update_exe();
}

LoginWidget::~LoginWidget()
{
    // Workers are stopped and waited for before they go.
    CheckThread->stop();
}

void LoginWidget::init_static_qrc()
{
    label_5->setPixmap(QPixmap(QStringLiteral(":/images/static/color_logo.png")));
    label_8->setPixmap(QPixmap(QStringLiteral(":/images/static/color_logo.png")));
    pushButton_min->setIcon(QIcon(QStringLiteral(":/images/static/min.png")));
    pushButton_close->setIcon(QIcon(QStringLiteral(":/images/static/close.png")));
}

void LoginWidget::init_pushbutton_styles()
{
    // The class property selects the [class='...'] rules in init_styles' style sheet.
    pushButton_min->setProperty("class", QStringLiteral("Button_min"));
    pushButton_close->setProperty("class", QStringLiteral("Button_close"));
    pushButton_4->setProperty("class", QStringLiteral("Button_label"));
}

void LoginWidget::init_styles()
{
    // Rules by object name and by the class property. The close button's red hover keeps the
    // window's rounded top-right corner.
    setStyleSheet(QStringLiteral(
        "QPushButton#pushButton_qr{background-color: rgb(50,50,50);border-radius:10px;}"
        "QPushButton#pushButton_start,QPushButton#pushButton_zhezhao{background-color: #eeeeee;color:#ffffff;"
        "border-radius:10px;}"
        "QPushButton#pushButton_start{background-color: none;color: #e5e5e5;}"
        "QPushButton[class='Button_label'],QPushButton[class='Button_close'],QPushButton[class='Button_min']"
        "{background-color: none;border: none;}"
        "QPushButton[class='Button_label']{color:#666666;}"
        "QPushButton[class='Button_label']:hover{color:#333333;}"
        "QPushButton[class='Button_min']:hover{background-color: rgb(39,39,39);}"
        "QPushButton[class='Button_close']:hover{background-color: #F56C6C;border-top-right-radius:10px;}"
        "QPushButton[class='Button_close']:pressed,QPushButton[class='Button_min']:pressed"
        "{background-color: none;}"));
}

void LoginWidget::on_pushButton_help()
{
    openUrl(KoraUrl + QStringLiteral("?from=help"));
}

void LoginWidget::openUrl(const QString &url)
{
    // With no site configured, the setting's variable name is logged and nothing is opened.
    if (KoraUrl.isEmpty()) {
        kora::consoleLine(QStringLiteral("没有设置官网地址：") + QString::fromLatin1(
                              kora::AppConfig::variableName(kora::Setting::WebsiteUrl)));
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void LoginWidget::endProgram()
{
    // ended_ is set before endProcess, so any handler reached afterwards returns at once.
    ended_ = true;
    kora::endProcess(0);
}

#include "moc_LoginWidget.cpp"
