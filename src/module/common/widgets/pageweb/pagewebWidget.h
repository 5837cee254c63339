#pragma once
// The web-text dialog: fetches a page (terms of use, privacy policy) on a
// worker thread behind the loading picture and shows its text in a scrolling
// label. Any answer but a page with text opens the address in the browser
// and closes the dialog; a failed request closes it with an error bar.
// Constructing pageWebWidget runs the dialog modally over the given parent.
#include "kit/http/HttpTypes.h"
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/loadings/LoadingWidget.h"
#include "module/common/widgets/pageweb/Gui/diageweb_ui.h"

#include <QString>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <memory>

namespace pageweb {

// The address and title of the dialog being opened; the launcher writes them
// for the form, which is built with its parent alone.
extern QString _urldata;
extern QString _titledata;

// One GET of url, on a thread of its own. It emits result_signal with the
// page's text for status 200, a null text for any other status, or
// request_failed when no answer came (no connection, time-out, a page over
// the size limit). Destroying it cancels the request and waits for the thread.
class RequestThread : public QThread
{
    Q_OBJECT
public:
    RequestThread();
    ~RequestThread() override;

    QString url;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
    // No byte received for this long ends the request.
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
    qint64 maxBodyBytes = 8 * 1024 * 1024;

    // Stops a running request soon; it then emits nothing.
    void cancel();

signals:
    void result_signal(const QString &html);
    void request_failed(const QString &reason);

protected:
    void run() override;

private:
    kora::http::CancelToken cancel_;
};

class DiagPageUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    explicit DiagPageUI(QWidget *parent = nullptr);
    ~DiagPageUI() override;

    void update_text_edit(const QString &html);
    void button_click_close();

    // The worker has ended and what it brought has been handled.
    bool requestEnded() const { return requestEnded_; }

    std::unique_ptr<LoadingWidget> loadingWidget;
    std::unique_ptr<RequestThread> request_thread;

signals:
    void click_close();
    void request_ended();

private:
    void on_request_failed(const QString &reason);

    bool requestEnded_ = false;
};

class CustomMessageBox : public FormDialogShell<DiagPageUI>
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

class pageWebWidget
{
public:
    // Runs the dialog over parent and returns when it has closed. The shell
    // stays until the request has ended, so a late answer is still handled.
    explicit pageWebWidget(QWidget *parent = nullptr, const QString &url = QString(),
                           const QString &title = QString());
};

}  // namespace pageweb
