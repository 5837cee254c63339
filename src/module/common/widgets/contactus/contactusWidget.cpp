/*
 * Fills the contact form from the start-up data and runs it as a modal dialog. ContactusUI reads
 * each value through valueOf, which looks the key up in aboutInfo. fill hides a row whose value is
 * empty, and the constructor connects a row's click only when that row shows. CustomMessageBox
 * wraps the form in a FormDialogShell, and ContactusWidget's constructor runs one and deletes it.
 */
#include "module/common/widgets/contactus/contactusWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonTruth.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"

namespace contactus {

namespace {

using Json = nlohmann::ordered_json;

// A missing key yields a static null value instead of throwing, so callers can pass the result on
// without a check.
const Json &valueOf(const char *key)
{
    static const Json none;
    const Json &info = ContactusUI::aboutInfo();
    const auto it = info.find(key);
    return it == info.end() ? none : *it;
}

// Shows the value in the label, or hides its row when the value is empty.
bool fill(QWidget *row, fluent::HyperlinkLabel *label, const char *key)
{
    // Hidden first, so the early return leaves the row out.
    row->hide();
    const Json &value = valueOf(key);
    if (!kora::isTruthy(value))
        return false;
    label->setText(records::text(value));
    row->show();
    return true;
}

}  // namespace

// Returns a static empty object when aboutInfo is missing or is not an object, so lookups never
// see another type.
const nlohmann::ordered_json &ContactusUI::aboutInfo()
{
    static const Json empty = Json::object();
    const Json &data = KoraGlobals.app_data;
    const auto it = data.find("aboutInfo");
    return it != data.end() && it->is_object() ? *it : empty;
}

ContactusUI::ContactusUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // The e-mail row skips fill and stays visible whatever the data holds.
    HyperlinkLabel->setText(records::text(valueOf("email")));
    // The click is connected only when the row shows, so a hidden link opens nothing.
    if (fill(widget_6, HyperlinkLabel_2, "www"))
        connect(HyperlinkLabel_2, &QPushButton::clicked, this, &ContactusUI::button_jump_www);
    fill(widget_9, HyperlinkLabel_5, "mp");
    if (fill(widget_10, HyperlinkLabel_6, "qun"))
        connect(HyperlinkLabel_6, &QPushButton::clicked, this, &ContactusUI::button_jump_qun);
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QToolButton::clicked, this, &ContactusUI::button_click_close);
}

void ContactusUI::button_jump_www()
{
    Messages.openUrl(records::text(valueOf("www")));
}

void ContactusUI::button_jump_qun()
{
    // The label shows the group's number; the click opens its address.
    const Json &info = aboutInfo();
    // Without qunurl the click only writes a console line.
    if (!info.contains("qunurl")) {
        kora::consoleLine(QStringLiteral("交流群没有地址"));
        return;
    }
    Messages.openUrl(records::text(info["qunurl"]));
}

void ContactusUI::button_click_close()
{
    // The signal goes out first, so listeners hear it before the form closes.
    emit click_close();
    close();
}

CustomMessageBox::CustomMessageBox(QWidget *)
    : FormDialogShell<ContactusUI>(nullptr, ShellOver::MainWindow, QSize(400, 242))
{
    setObjectName(QStringLiteral("ContactusWidget"));
}

ContactusWidget::ContactusWidget(QWidget *)
{
    execAndDelete(new CustomMessageBox);
}

}  // namespace contactus

#include "moc_contactusWidget.cpp"
