/*
 * Runs the subscription flow. The constructor pre-fills the field from userInfo.email in
 * KoraGlobals.app_data. Submitting checks the address, disables the button and sends the address
 * with the shared moduleId through HttpAjax. The ajax_done answer then swaps the input panel for
 * the sent row. EmailBackWidget writes the module id into the namespace variable before it opens
 * the box, which is how the id reaches the form.
 */
#include "module/common/widgets/emailback/emailbackWidget.h"

#include "kit/core/JsonTruth.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/widgets/sendform/SendAnswer.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"

#include <QColor>
#include <QRegularExpression>

namespace emailback {

// Written by each EmailBackWidget before its box is made, and read when the request is built; 0
// until then.
nlohmann::ordered_json moduleId = 0;

namespace {

using Json = nlohmann::ordered_json;

QString storedEmail()
{
    const Json &data = KoraGlobals.app_data;
    const auto info = data.find("userInfo");
    // A missing or non-object userInfo gives an empty text, and the constructor then leaves the
    // field blank.
    if (info == data.end() || !info->is_object())
        return {};
    const auto email = info->find("email");
    return email != info->end() && kora::isTruthy(*email) ? records::text(*email) : QString();
}

// The sent address becomes the user's address for the rest of the run.
void storeEmail(const QString &email)
{
    Json &data = KoraGlobals.app_data;
    // operator[] adds userInfo as null when absent, and that null becomes an object below. A
    // userInfo of another type is left as it is, and the address is not kept.
    Json &info = data["userInfo"];
    if (info.is_null())
        info = Json::object();
    if (info.is_object())
        info["email"] = email.toStdString();
}

}  // namespace

EmailBackUI::EmailBackUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    httpAjax = std::make_unique<HttpAjax>();
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &EmailBackUI::on_ajax_done);
    widget_3->hide();
    IconWidget->setIcon(fluent::FluentIcon(fluent::FluentIcon::COMPLETED).icon(QColor(KoraGlobals.app_color)));
    const QString email = storedEmail();
    if (!email.isEmpty())
        LineEdit->setText(email);
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QToolButton::clicked, this, &EmailBackUI::button_click_close);
    connect(PrimaryPushButton, &QPushButton::clicked, this, &EmailBackUI::button_click_post);
}

EmailBackUI::~EmailBackUI() = default;

bool EmailBackUI::is_valid_email(const QString &email)
{
    // The whole text must match, so a trailing line break can't slip past "$".
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$")));
    return pattern.match(email).hasMatch();
}

void EmailBackUI::button_click_post()
{
    const QString email = LineEdit->text();
    if (!is_valid_email(email)) {
        Messages.showToast(QStringLiteral("请输入正确的Email"), QString(), QStringLiteral("error"));
        return;
    }
    hostpath = QStringLiteral("set/addEmail");
    // Disabled so a second click can't send again while the request runs; the button is handed to
    // takeAnswer with the reply.
    PrimaryPushButton->setEnabled(false);
    httpAjax->get_Thread_ajax(hostpath, {{QStringLiteral("email"), email},
                                         {QStringLiteral("moduleId"), records::text(moduleId)}});
    // Kept as soon as the request goes out, whatever the server later answers.
    storeEmail(email);
}

void EmailBackUI::on_ajax_done(const QString &path, const QString &answer)
{
    // Any reply that takeAnswer does not accept for this hostpath leaves the input panel in place.
    if (!sendform::takeAnswer(hostpath, path, answer, PrimaryPushButton))
        return;
    widget_2->hide();
    widget_3->show();
}

void EmailBackUI::button_click_close()
{
    // Emitted before close(), so listeners hear it while the form is still open.
    emit click_close();
    close();
}

CustomMessageBox::CustomMessageBox(QWidget *)
    : FormDialogShell<EmailBackUI>(nullptr, ShellOver::MainWindow, QSize(400, 280))
{
}

EmailBackWidget::EmailBackWidget(QWidget *, const nlohmann::ordered_json &moduleid)
{
    // Set before the box is created, because button_click_post reads the id from this variable.
    moduleId = moduleid;
    execAndDelete(new CustomMessageBox);
}

}  // namespace emailback

#include "moc_emailbackWidget.cpp"
