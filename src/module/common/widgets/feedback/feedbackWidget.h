#pragma once
// The feedback dialog: a free text (at least 5 characters) and an optional
// contact for the reply, sent to set/addFeedback. The dialog thanks the user
// once the server has taken it, and shows an error bar when the request
// failed or was refused. Constructing FeedbackWidget runs the dialog modally
// over the given parent.
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/widgets/feedback/Gui/feedback_ui.h"

#include <QString>
#include <QWidget>

#include <memory>

class HttpAjax;

namespace feedback {

class FeedbackUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    explicit FeedbackUI(QWidget *parent = nullptr);
    ~FeedbackUI() override;

    void button_click_post();
    void button_click_close();

    std::unique_ptr<HttpAjax> httpAjax;
    QString hostpath;

signals:
    void click_close();

private:
    void on_ajax_done(const QString &path, const QString &answer);
};

class CustomMessageBox : public FormDialogShell<FeedbackUI>
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

class FeedbackWidget
{
public:
    // Runs the dialog over parent and returns when it has closed.
    explicit FeedbackWidget(QWidget *parent = nullptr);
};

}  // namespace feedback
