// Errors that no operation caught: reported on the error output, in the run
// log and to the server (at most once in 10 s), and shown with their report
// id. The program goes on; the failed operation stays abandoned.
#include "module/main/mainWidget.h"

#include "module/common/globals/UnexpectedError.h"
#include "module/main/ErrorText.h"
#include "module/tools/Encryptor.h"
#include "module/tools/ErrorLog.h"
#include "module/tools/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QMessageBox>

#include <iostream>

void mainWindow::reportException(const char *where, const std::exception_ptr &error)
{
    const kora::ErrorText text = kora::describeException(error, where);
    global_exception_handler(text.type, text.value, text.trace);
}

void mainWindow::installExceptionHandler()
{
    QPointer<mainWindow> window(this);
    setUnexpectedErrorHandler([window](const QString &type, const QString &message) {
        const auto handle = [window, type, message] {
            if (window)
                window->global_exception_handler(type, message, {});
        };
        // The handler shows a box: it runs on the GUI thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            handle();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), handle, Qt::QueuedConnection);
    });
}

void mainWindow::global_exception_handler(const QString &exc_type, const QString &exc_value,
                                          const QStringList &exc_traceback)
{
    // The token must not leave the machine inside a report.
    const QString value = kora::withoutSecrets(exc_value);
    QStringList trace;
    for (const QString &line : exc_traceback)
        trace << kora::withoutSecrets(line);

    if (kora::isDeletedObjectError(exc_type, value)) {
        std::cerr << "全局发生异常:\n exc_type:" << exc_type.toStdString() << " \n exc_value:" << value.toStdString()
                  << " \n exc_traceback:" << trace.join(QLatin1Char('\n')).toStdString() << "\n"
                  << "忽略已删除对象的异常\n";
        return;
    }
    std::cerr << ErrorLogUp::exceptionText(exc_type, value, trace).toStdString() << std::flush;

    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() / 1000.0, 'f', 6);
    const QString logid = md5_string(value + QStringLiteral("_") + stamp);
    const QString en_message = toolUpLog.addException(exc_type, value, trace, logid);

    // An error while the box is open (a paint, a timer) is logged and
    // uploaded only; boxes over boxes could nest until the stack runs out.
    if (errorBoxOpen_)
        return;
    errorBoxOpen_ = true;
    QMessageBox message_box(this);
    message_box.setWindowTitle(QStringLiteral("异常错误"));
    message_box.setText(QStringLiteral("发生了一条未知错误，如需帮助，请联系客服并提供错误日志ID \n错误ID：") + logid
                        + QStringLiteral(" \n点击“OK”复制"));
    message_box.setIcon(QMessageBox::NoIcon);
    message_box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const int result = message_box.exec();
    errorBoxOpen_ = false;
    if (result == QMessageBox::Ok)
        Messages.copy(QStringLiteral("错误ID：") + logid + QStringLiteral("\n错误信息：") + en_message);
}
