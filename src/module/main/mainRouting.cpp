// Where the signal buses end: detail requests, main-signal commands, module
// starts, and the dialogs and flyouts of the navigation and tray.
#include "module/main/mainWidget.h"

#include "module/common/globals/UnexpectedError.h"

#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/DetailBus.h"
#include "kit/core/JsonTruth.h"
#include "module/main/MainParts.h"
#include "kit/core/Console.h"
#include "module/tools/Messages.h"

#include <QTimer>

using kora::consoleLine;

// Bound with this as the context, so these connections end when the window is destroyed.
void mainWindow::bind_Signals()
{
    connect(&DetailBus, &DetailSignal::show_click, this,
            [this](const QString &name) { guarded([&] { onclick_show_detail(name); }); });
    connect(&DetailBus, &DetailSignal::hide_click, this,
            [this] { guarded([&] { onclick_hide_detail(); }); });
}

void mainWindow::onMainSignal(const QString &name, const QString &value)
{
    // Set on every main signal, not only in initMainWindow.
    KoraGlobals.app_self = this;
    consoleLine(QStringLiteral("mainSignal：") + name + QStringLiteral(" ") + value);
    if (name == QLatin1String("JumpDownIng"))
        _click_JumpDownIng(value);
    else if (name == QLatin1String("JumpWaitDownIng"))
        _click_JumpWaitDownIng(value);
    else if (name == QLatin1String("set_resize"))
        set_resize_windows(win_resize.width(), win_resize.height());
}

void mainWindow::on_start_module_app(const Json &item)
{
    // The tables, the tip and the runner all name a module by btninfo's name.
    const QString name = kora::textAt(item.at("btninfo"), "name");
    // A module whose name is already in runProcessList is refused. A start is also refused while
    // the tooltip still has a loadtitle, so only one module is launched at a time.
    if (RunExeList.runProcessList.contains(name)) {
        Messages.showToast(QStringLiteral("该模块正在运行，请勿重复操作！"), {}, QStringLiteral("warning"));
        return;
    }
    if (!_FloatingToolTip->loadtitle.isEmpty()) {
        Messages.showToast(_FloatingToolTip->loadtitle + QStringLiteral(" 正在启动，请稍后操作！"), {},
                           QStringLiteral("warning"));
        return;
    }
    _FloatingToolTip->start(item);
    // Places the tooltip 10 px from the right edge and 60 px from the top. For example, a window
    // width of 1000 and a tooltip width of 300 give x = 690.
    _FloatingToolTip->move(width() - _FloatingToolTip->width() - 10, 60);
    // Both tables are filled before the runner starts, so the duplicate check above already sees
    // the module during the 300 ms delay.
    RunExeList.runDataList[name.toStdString()] = item;
    auto *runner = new ProcessExample(item);
    RunExeList.runProcessList.insert(name, runner);
    QPointer<ProcessExample> guard(runner);
    // The QPointer lets the delayed start skip a runner deleted within those 300 ms. The timer is
    // bound to this, so it is dropped if the window goes first.
    QTimer::singleShot(300, this, [this, guard] {
        if (guard)
            guarded([&] { guard->start_process(); });
    });
}

void mainWindow::show_web_url(const QString &url, const QString &title)
{
    // Each call replaces the previous pointer, so the window holds only the latest web page.
    _webWidget = std::make_shared<pageweb::pageWebWidget>(this, url, title);
}

void mainWindow::showFeedback()
{
    _FeedbackWidget = std::make_shared<feedback::FeedbackWidget>(this);
}

void mainWindow::showAbout()
{
    _AboutWidget = new about::AboutWidget(navigationInterface);
}

void mainWindow::showMyUser()
{
    myuser::MyUserWidget(navigationInterface, this);
}

void mainWindow::on_click_setting()
{
    showAppRaise();
    SettingWidget();
}

void mainWindow::check_update_main()
{
    // value() gives an empty object when appUpdate is missing, so no key test is needed before the
    // truth checks.
    updateinfo = KoraGlobals.app_data.value("appUpdate", Json::object());
    if (kora::isTruthy(updateinfo) && kora::truthOf(updateinfo, "alert")) {
        UpdateAppWidget();
    }
}
