#include "module/tools/Messages.h"

#include "kit/core/AppConfig.h"
#include "kit/fluent/InfoBar.h"
#include "kit/fluent/MessageBox.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/PlayWav.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace {

const int kToastMs = 2500;

QWidget *parentOr(QWidget *window)
{
    // The main window is held by a guarded pointer: once it is gone this is
    // null and the message simply has no parent.
    return window ? window : KoraGlobals.appSelfAs<QWidget>();
}

// Host name of an address without a leading "www.": "https://www.a.cn/x" -> "a.cn".
// Host of an address setting without "www."; empty when the setting is no web address.
QString bareDomain(kora::Setting setting)
{
    const QString address = kora::AppConfig::value(setting).trimmed();
    if (!kora::AppConfig::isWebAddress(address))
        return {};
    QUrl url(address);
    QString host = url.host().toLower();
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return host;
}

fluent::InfoBarIcon toastKind(const QString &icon)
{
    if (icon == QLatin1String("success"))
        return fluent::InfoBarIcon::SUCCESS;
    if (icon == QLatin1String("error"))
        return fluent::InfoBarIcon::ERROR;
    if (icon == QLatin1String("warning"))
        return fluent::InfoBarIcon::WARNING;
    return fluent::InfoBarIcon::INFORMATION;
}

}  // namespace

QString toolMessage::_message_check(const QString &message)
{
    QString text = message;
    const QString hubDomain = bareDomain(kora::Setting::HubEndpoint);
    const QString ownDomain = bareDomain(kora::Setting::WebsiteUrl);
    // The domain first, so it becomes ours and not "koraai" plus the hub's top-level domain.
    if (!hubDomain.isEmpty() && !ownDomain.isEmpty())
        text.replace(QRegularExpression(QRegularExpression::escape(hubDomain),
                                        QRegularExpression::CaseInsensitiveOption),
                     ownDomain);
    text.replace(QStringLiteral("modelscope"), QStringLiteral("koraai"), Qt::CaseInsensitive);
    return text;
}

bool toolMessage::showMessage(const QString &message, const QString &title, QWidget *window,
                              const QString &yesButton, const QString &cancelButton)
{
    fluent::MessageBox box(title, _message_check(message), parentOr(window));
    box.yesButton->setText(yesButton);
    box.cancelButton->setText(cancelButton);
    return box.exec() == QDialog::Accepted;
}

void toolMessage::showToast(const QString &content, const QString &title, const QString &icon, QWidget *window,
                            bool isColse)
{
    fluent::InfoBar::create(toastKind(icon), title, content, Qt::Horizontal, true, isColse ? kToastMs : -1,
                            parentOr(window));
}

void toolMessage::openUrl(const QString &url)
{
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        kora::consoleLine(QStringLiteral("不支持打开该地址：") + url);
        return;
    }
    QDesktopServices::openUrl(target);
}

void toolMessage::playSuccess()
{
    PlayWav().start();
}

void toolMessage::copy(const QString &text, const QString &msg)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    if (clipboard->text() != text) {
        kora::consoleLine(QStringLiteral("复制到剪贴板失败"));
        return;
    }
    showToast(msg);
}
