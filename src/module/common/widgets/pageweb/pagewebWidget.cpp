/*
 * Fetches a page on a RequestThread and shows it in DiagPageUI. The launcher pageWebWidget stores
 * the address and title in the two namespace globals; the dialog's constructor reads them and
 * starts the thread 300 ms later. The thread's signals reach the form queued and in order. Text
 * goes to the label through inertPageText, a null text opens the address in the browser, a failure
 * shows an error bar, and finished marks the request ended. The launcher frees the dialog at once
 * when that mark is set, and otherwise only after request_ended.
 */
#include "module/common/widgets/pageweb/pagewebWidget.h"

#include "kit/core/Console.h"
#include "kit/fluent/FluentIcon.h"
#include "kit/http/HttpClient.h"
#include "module/common/widgets/pageweb/InertPage.h"
#include "module/common/widgets/pageweb/PageText.h"
#include "module/tools/Messages.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace pageweb {

QString _urldata;
QString _titledata;

RequestThread::RequestThread() = default;

RequestThread::~RequestThread()
{
    // Cancels first, so that wait does not sit through the remaining timeouts.
    cancel();
    wait();
}

void RequestThread::cancel()
{
    cancel_.cancel();
}

void RequestThread::run()
{
    try {
        kora::http::Request request;
        request.url = url;
        request.followRedirects = true;
        request.connectTimeout = connectTimeout;
        request.lowSpeedTime = std::chrono::seconds(0);
        request.idleTimeout = idleTimeout;
        request.totalTimeout = totalTimeout;
        request.maxBodyBytes = maxBodyBytes;
        request.cancel = cancel_;
        kora::http::HttpClient client;
        const kora::http::Response response = client.send(request);
        // A cancelled request emits nothing, whatever the response holds.
        if (cancel_.isCancelled())
            return;
        if (!response.completed()) {
            emit request_failed(kora::http::errorName(response.error) + QStringLiteral(": ") + response.errorText);
            return;
        }
        // Any status other than 200, after redirects have been followed, yields a null string,
        // which the dialog handles by opening the address in the browser.
        if (response.status != 200) {
            emit result_signal(QString());
            return;
        }
        emit result_signal(decodePage(response.body, response.charset()));
    } catch (const std::exception &error) {
        emit request_failed(QString::fromLocal8Bit(error.what()));
    }
}

DiagPageUI::DiagPageUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    kora::consoleLine(QStringLiteral("url:") + _urldata + QStringLiteral(" title:") + _titledata);
    title->setText(QString());
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QToolButton::clicked, this, &DiagPageUI::button_click_close);
    SmoothScrollArea->hide();
    loadingWidget = std::make_unique<LoadingWidget>(widget);
    request_thread = std::make_unique<RequestThread>();
    request_thread->url = _urldata;
    connect(request_thread.get(), &RequestThread::result_signal, this, &DiagPageUI::update_text_edit);
    connect(request_thread.get(), &RequestThread::request_failed, this, &DiagPageUI::on_request_failed);
    // finished is emitted from the worker, so this queued call runs after the result or failure
    // signal that the worker sent before it. That is why requestEnded_ means the outcome has been
    // handled.
    connect(request_thread.get(), &QThread::finished, this, [this] {
        requestEnded_ = true;
        emit request_ended();
    });
    // The timer uses this as its context, so it does not fire once the form is gone.
    QTimer::singleShot(300, this, [this] { request_thread->start(); });
}

DiagPageUI::~DiagPageUI()
{
    // Never destroy a running thread: cancel, then wait for it.
    request_thread.reset();
}

void DiagPageUI::update_text_edit(const QString &html)
{
    if (!html.isEmpty()) {
        // Rich text when it looks like markup, but what it names stays unread.
        CaptionLabel->setText(inertPageText(html));
        widget->hide();
        SmoothScrollArea->show();
        return;
    }
    // Also after the dialog has closed: the browser shows the address instead.
    Messages.openUrl(request_thread->url);
    emit click_close();
}

void DiagPageUI::on_request_failed(const QString &reason)
{
    kora::consoleLine(QStringLiteral("页面加载失败：") + reason);
    if (!isVisible())
        return;  // closed already; nobody is waiting for the page
    Messages.showToast(QStringLiteral("页面加载失败，请稍后重试！"), QString(), QStringLiteral("error"));
    emit click_close();
}

void DiagPageUI::button_click_close()
{
    emit click_close();
    close();
}

CustomMessageBox::CustomMessageBox(QWidget *parent)
    : FormDialogShell<DiagPageUI>(parent, ShellOver::GivenParent, QSize(700, 550))
{
}

pageWebWidget::pageWebWidget(QWidget *parent, const QString &url, const QString &title)
{
    _urldata = url;
    _titledata = title;
    // The QPointer becomes null if the shell is deleted while exec runs its event loop.
    QPointer<CustomMessageBox> shell = new CustomMessageBox(parent);
    shell->exec();
    if (!shell)
        return;
    // Deleting the shell destroys the form and its RequestThread, whose destructor cancels the
    // request and waits. A request still running is instead left to end, and deleteLater follows
    // request_ended.
    if (shell->ui_widget->requestEnded())
        delete shell.data();
    else
        QObject::connect(shell->ui_widget, &DiagPageUI::request_ended, shell.data(), &QObject::deleteLater);
}

}  // namespace pageweb

#include "moc_pagewebWidget.cpp"
