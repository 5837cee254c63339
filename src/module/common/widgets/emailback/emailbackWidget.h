#pragma once
// The e-mail subscription dialog for a module that is announced or can't be
// downloaded yet: the user leaves an address (pre-filled from the start-up
// data) that is checked, then sent with the module's id to set/addEmail. The
// dialog shows "订阅成功！" once the server has taken it, and an error bar
// when the request failed or was refused. Constructing EmailBackWidget runs
// the dialog modally over the main window.
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/widgets/emailback/Gui/emailback_ui.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>

class HttpAjax;

namespace emailback {

// The id of the module whose dialog is open, as its catalogue record holds it;
// the last launcher sets it.
extern nlohmann::ordered_json moduleId;

class EmailBackUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    explicit EmailBackUI(QWidget *parent = nullptr);
    ~EmailBackUI() override;

    // The whole text is an e-mail address of the accepted form.
    static bool is_valid_email(const QString &email);

    void button_click_post();
    void button_click_close();

    std::unique_ptr<HttpAjax> httpAjax;
    QString hostpath;

signals:
    void click_close();

private:
    void on_ajax_done(const QString &path, const QString &answer);
};

class CustomMessageBox : public FormDialogShell<EmailBackUI>
{
    Q_OBJECT
public:
    // Always over the main window; parent is not used.
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

class EmailBackWidget
{
public:
    // Runs the dialog for the module and returns when it has closed; parent
    // is not used.
    explicit EmailBackWidget(QWidget *parent = nullptr, const nlohmann::ordered_json &moduleid = 0);
};

}  // namespace emailback
