#pragma once
// The contact dialog: the vendor's e-mail address, web site, public account
// and user group from the start-up data's aboutInfo. Rows without a value are
// left out; the web site and the user group open in the browser on a click.
// Constructing ContactusWidget runs the dialog modally over the main window.
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/widgets/contactus/Gui/contactus_ui.h"

#include <nlohmann/json.hpp>

#include <QWidget>

namespace contactus {

class ContactusUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    explicit ContactusUI(QWidget *parent = nullptr);

    // The start-up data's aboutInfo as it is now; an empty map when the data
    // has none. A missing key reads as empty.
    static const nlohmann::ordered_json &aboutInfo();

    void button_jump_www();
    void button_jump_qun();
    void button_click_close();

signals:
    void click_close();
};

class CustomMessageBox : public FormDialogShell<ContactusUI>
{
    Q_OBJECT
public:
    // Always over the main window; parent is not used.
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

class ContactusWidget
{
public:
    // Runs the dialog and returns when it has closed; parent is not used.
    explicit ContactusWidget(QWidget *parent = nullptr);
};

}  // namespace contactus
