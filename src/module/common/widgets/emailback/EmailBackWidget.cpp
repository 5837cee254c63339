/*
 * Collects an e-mail address for a module's release notice and sends it with that module's id. The
 * dialog covers the given parent or, without one, the app's own window. Its field starts with the
 * stored user e-mail, and the submit button is enabled only while the trimmed text looks like an
 * address. A click runs submit, which sends the request and writes the address back into the
 * start-up data, and only then accepts.
 */
#include "module/common/widgets/emailback/EmailBackWidget.h"

#include "kit/fluent/Label.h"
#include "kit/fluent/LineEdit.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/HttpAjax.h"

#include <QRegularExpression>

namespace {

// A null parent falls back to the app's own window.
QWidget *windowToCover(QWidget *parent)
{
    return parent ? parent : KoraGlobals.appSelfAs<QWidget>();
}

// Returns empty text when userInfo is missing or not an object, or when its email is missing or
// not a string.
QString storedEmail()
{
    const auto &data = KoraGlobals.app_data;
    if (!data.contains("userInfo") || !data["userInfo"].is_object())
        return {};
    const auto &info = data["userInfo"];
    return info.contains("email") && info["email"].is_string()
               ? QString::fromStdString(info["email"].get<std::string>())
               : QString();
}

bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

EmailBackWidget::EmailBackWidget(QWidget *parent, const QString &moduleId)
    : fluent::MessageBoxBase(windowToCover(parent)), moduleId(moduleId), emailEdit(new fluent::LineEdit(widget))
{
    setObjectName(QStringLiteral("EmailBackWidget"));
    auto *title = new fluent::SubtitleLabel(QStringLiteral("上线通知"), widget);
    auto *hint = new fluent::CaptionLabel(QStringLiteral("模块可以下载时，我们会发邮件通知您。"), widget);
    emailEdit->setObjectName(QStringLiteral("emailEdit"));
    emailEdit->setPlaceholderText(QStringLiteral("请输入邮箱地址"));
    emailEdit->setText(storedEmail());
    emailEdit->setMinimumWidth(320);
    viewLayout->addWidget(title);
    viewLayout->addWidget(hint);
    viewLayout->addWidget(emailEdit);
    yesButton->setText(QStringLiteral("提交"));
    // Set once here for the pre-filled address; the connection below keeps it current as the user
    // types.
    yesButton->setEnabled(looksLikeEmail(emailEdit->text().trimmed()));
    connect(emailEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { yesButton->setEnabled(looksLikeEmail(text.trimmed())); });
    // The base dialog's accept on the yes button is removed so that submit runs before the dialog
    // closes.
    disconnect(yesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(yesButton, &QPushButton::clicked, this, [this] {
        submit();
        accept();
    });
}

void EmailBackWidget::submit()
{
    const QString email = emailEdit->text().trimmed();
    // The answer is not read; the request owns itself once started.
    HttpAjax ajax;
    ajax.get_Thread_ajax(QStringLiteral("set/addEmail"), {{QStringLiteral("email"), email},
                                                          {QStringLiteral("moduleId"), moduleId}});
    auto &data = KoraGlobals.app_data;
    // Written back only when userInfo is an object, so a later dialog starts with this address.
    if (data.contains("userInfo") && data["userInfo"].is_object())
        data["userInfo"]["email"] = email.toStdString();
}
