// Tray icon and menu, hiding to the tray on close, quit and restart.
#include "module/main/mainWidget.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/main/MainParts.h"

#include "kit/core/AppConfig.h"
#include "kit/fluent/FluentIcon.h"
#include "kit/fluent/RoundMenu.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/RegSetting.h"
#include "kit/core/Console.h"
#include "module/tools/Messages.h"
#include "platform/ProgramPaths.h"
#include "platform/Processes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QUrl>

using kora::consoleLine;

namespace {

// The vendor's web site as the tooltip shows it: without its scheme.
QString websiteWithoutScheme()
{
    const QString site = kora::AppConfig::value(kora::Setting::WebsiteUrl);
    const QUrl url(site);
    if (!url.isValid() || url.host().isEmpty())
        return site;
    return url.toString(QUrl::RemoveScheme | QUrl::StripTrailingSlash).mid(2);
}

}  // namespace

void mainWindow::add_tray_icon()
{
    const QIcon appIcon(QStringLiteral(":/images/ico"));
    tray_icon = new QSystemTrayIcon(this);
    tray_icon->setIcon(appIcon);
    connect(tray_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        guarded([&] { trayActivated(reason); });
    });
    tray_icon->hide();

    tray_menu = new fluent::SystemTrayMenu(QString(), this);
    tray_menu->setObjectName(QStringLiteral("tray_menu"));
    tray_menu_main = new fluent::Action(appIcon, QStringLiteral("显示主界面"), tray_menu);
    tray_menu_theme = new fluent::Action(QStringLiteral("主题"), tray_menu);
    tray_menu_setting = new fluent::Action(fluent::FluentIcon::SETTING, QStringLiteral("设置"), tray_menu);
    tray_menu_restart = new fluent::Action(fluent::FluentIcon::POWER_BUTTON, QStringLiteral("重启应用"), tray_menu);
    tray_menu_out = new fluent::Action(QStringLiteral("退出"), tray_menu);
    connect(tray_menu_main, &QAction::triggered, this, [this] { guarded([&] { showAppRaise(); }); });
    connect(tray_menu_theme, &QAction::triggered, this, [this] { guarded([&] { on_tray_theme(); }); });
    connect(tray_menu_setting, &QAction::triggered, this,
            [this] { guarded([&] { on_click_setting(); }); });
    connect(tray_menu_restart, &QAction::triggered, this,
            [this] { guarded([&] { on_click_restart(); }); });
    connect(tray_menu_out, &QAction::triggered, this, [this] { guarded([&] { exit_tray_app(); }); });
    tray_menu->addActions({tray_menu_main, tray_menu_theme, tray_menu_setting, tray_menu_restart, tray_menu_out});

    tray_icon->setToolTip(QStringLiteral("柯拉AI客户端\n官网:") + websiteWithoutScheme());
    tray_icon->setContextMenu(tray_menu);
}

void mainWindow::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        showAppRaise();
}

void mainWindow::on_tray_theme()
{
    showAppRaise();
    QTimer::singleShot(200, this, [this] { guarded([&] { onClickMainTheme(); }); });
}

void mainWindow::closeEvent(QCloseEvent *event)
{
    if (allowClose) {
        tray_icon->hide();
        init_hwnd_Window(true);
        QApplication::quit();
        event->accept();
        return;
    }
    event->ignore();
    if (!trayAvailable_()) {
        // With no notification area a hidden window could never come back and
        // there would be no "退出": closing is the quit, with its questions.
        // Queued: a close() from inside this event would be dropped.
        QMetaObject::invokeMethod(this, [this] { guarded([&] { exit_tray_app(); }); }, Qt::QueuedConnection);
        return;
    }
    hide();
    tray_icon->show();
    if (first_time_minimized == 0) {
        first_time_minimized = 1;
        RegWindowSettings.setValue(QStringLiteral("minimized"), 1);
        tray_icon->showMessage(QStringLiteral("柯拉AI"), QStringLiteral("已最小化到系统托盘"),
                               QIcon(QStringLiteral(":/images/ico")), 3000);
    }
}

void mainWindow::exit_tray_app()
{
    // One question at a time: a second close or "退出" while it is open adds none.
    if (quitAsking_)
        return;
    showAppRaise();
    QString question = QStringLiteral("确定要退出柯拉AI吗？");
    if (!DownProgress.downList.isEmpty())
        question = QStringLiteral("还有未完成的下载任务，退出则中断下载。确定要退出吗？");
    if (!RunExeList.runProcessList.isEmpty())
        question = QStringLiteral("已有模块在运行，确定要退出吗？");
    const QScopedValueRollback<bool> asking(quitAsking_, true);
    if (!Messages.showMessage(question))
        return;
    stopAllModules();
    if (!stopDownloads()) {
        // A worker still running is left to the process end, never destroyed.
        init_hwnd_Window(true);
        exitProcess(0);
        return;
    }
    allowClose = true;
    close();
}

void mainWindow::on_click_restart()
{
    if (!RunExeList.runProcessList.isEmpty()) {
        showAppRaise();
        if (!Messages.showMessage(QStringLiteral("确定要重启应用吗？已启动的模块都会被关闭。")))
            return;
    }
    // Nothing is torn down before we know the launcher can take over.
    const QFileInfo launcher(platform::launcherProgramPath());
    if (!launcher.isFile() || !launcher.isExecutable()) {
        restartFailed();
        return;
    }
    stopAllModules();
    stopDownloads();
    start_on_click_restart();
}

void mainWindow::start_on_click_restart()
{
    // The launcher starts in the install folder; our own working folder stays.
    const platform::StartResult started =
        platform::startProgram(platform::launcherProgramPath(), {}, platform::installFolder(),
                               platform::ChildKind::OwnProgram);
    if (!started.started) {
        restartFailed();
        return;
    }
    exitProcess(0);
}

void mainWindow::restartFailed()
{
    // Without a launcher nothing would come back: the program stays.
    consoleLine(QStringLiteral("重启失败"));
    Messages.showToast(QStringLiteral("重启失败"), {}, QStringLiteral("error"));
}

void mainWindow::stopAllModules()
{
    emit RunExeList.stopAllProcess();
    QElapsedTimer waited;
    waited.start();
    while (RunExeList.liveRunners() > 0 && waited.elapsed() < moduleStopWaitMs_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    if (RunExeList.liveRunners() > 0)
        consoleLine(QStringLiteral("仍有模块未能结束"));
    // The 200 ms stop timers can't be relied on any more: every module's group ends now.
    ProcessExample::endAllNow();
}

bool mainWindow::stopDownloads()
{
    // A download or install in progress ends with the program; its workers get a bounded wait.
    return !page_down_widget || page_down_widget->stopDownloadsForQuit(std::chrono::seconds(3));
}
