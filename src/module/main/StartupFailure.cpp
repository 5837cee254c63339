/*
 * Handles a failure while the main window is being built. It prints the error, writes one report
 * through runLogger and shows a box naming that report; OK copies the report path and the
 * encrypted text to the clipboard. It then ends the launcher and login processes and terminates
 * with code 0. The two text helpers take the same report path, so the box and the clipboard always
 * name the same file.
 */
#include "module/main/StartupFailure.h"

#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/ErrorLog.h"
#include "module/tools/Funcutils.h"
#include "module/tools/RunLogger.h"
#include "platform/Terminate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <iostream>

namespace kora {

QString startupFailureMessage(const QString &reportPath)
{
    // An empty path means the report was not written, so the box names no log location.
    if (reportPath.isEmpty())
        return QStringLiteral("发生了未知错误，如需帮助，请联系客服。 \n点击“OK”复制");
    return QStringLiteral("发生了未知错误，如需帮助，请联系客服并提供错误日志， \n日志位置：") + reportPath
        + QStringLiteral(" \n点击“OK”复制");
}

QString startupFailureClipboard(const QString &reportPath, const QString &encrypted)
{
    return QStringLiteral("日志路径：") + reportPath + QStringLiteral(" \n错误内容：") + encrypted;
}

void handleStartupFailure(const ErrorText &error)
{
    consoleLine(QStringLiteral("全局出错：") + error.value);
    const QString err_message = ErrorLogUp::exceptionText(error.type, error.value, error.trace);
    std::cerr << err_message.toStdString() << std::flush;
    // Both the path and the encrypted text of this result are reused by the box and the clipboard.
    const LogIdResult report = runLogger.set_logid(err_message);

    QMessageBox message_box;
    message_box.setWindowTitle(QStringLiteral("异常错误"));
    message_box.setText(startupFailureMessage(report.path));
    message_box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    message_box.setWindowFlags(message_box.windowFlags() | Qt::WindowStaysOnTopHint);
    if (message_box.exec() == QMessageBox::Ok)
        QGuiApplication::clipboard()->setText(startupFailureClipboard(report.path, report.encrypted));

    // Runs after the box closes, whichever button was pressed.
    funcutils.on_kill_pid(KoraGlobals.launcherPID);
    funcutils.on_kill_pid(KoraGlobals.loginPID);
    platform::terminateNow(0);
}

}  // namespace kora
