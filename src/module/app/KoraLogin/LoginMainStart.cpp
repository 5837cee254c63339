// The main program's start with the token, and what its end means: exit
// code 10 asks for a new login, anything else ends this program.
#include "module/app/KoraLogin/LoginWidget.h"

#include "module/app/KoraLogin/ProcessThread.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "module/tools/TopMostMessageBox.h"

void LoginWidget::start_main_exe()
{
    if (ended_)
        return;
    _ProcessThread->set_params(MainExePath, LauncherPid, usertoken.value_or(QString()));
    _ProcessThread->start();
}

void LoginWidget::on_runmain_finished(bool state, const QString &code)
{
    _ProcessThread->quit();
    _ProcessThread->wait();
    if (ended_)
        return;
    if (!state) {
        emit mainQwidgetSignal.show_main();
        showToast(QStringLiteral("启动主程序失败"));
        const bool missingAtStart = !isMainExe;
        if (!code.isEmpty())
            TopMostMessageBox::information(nullptr, QStringLiteral("启动失败"), code);
        if (missingAtStart)
            TopMostMessageBox::information(nullptr, QStringLiteral("启动失败"),
                                           QStringLiteral("主程序不存在，请检测是否被拦截！"));
        return;
    }
    bool isNumber = false;
    const int exitCode = code.toInt(&isNumber);
    if (isNumber && exitCode == 10) {
        on_reload_ajax();
        emit mainQwidgetSignal.show_main();
        return;
    }
    // The main program has ended for good; so does the login.
    endProgram();
}
