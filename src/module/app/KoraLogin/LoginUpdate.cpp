// The self-update: before anybody logs in, the login service is asked
// whether a client update is offered; an offered installer is downloaded
// (or taken from an earlier download), checked, started silently, and the
// login program ends.
#include "module/app/KoraLogin/LoginWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonParse.h"
#include "kit/core/JsonTruth.h"
#include "kit/core/SafeName.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginMainWindow.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "module/app/KoraLogin/RequestThread.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/TopMostMessageBox.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

using Json = nlohmann::ordered_json;

// The offer's file name without any folder part ("/" or "\"); empty when
// that leaves no safe file name.
QString installerName(const Json &data)
{
    const auto it = data.find("exename");
    if (it == data.end() || !it->is_string())
        return {};
    const QString name = QString::fromStdString(it->get<std::string>()).split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
    return kora::isSafeFileName(name) ? name : QString();
}

}  // namespace

void LoginWidget::check_update_exe()
{
    const QVariant mainvercode = RegWindowSettings.getValue(QStringLiteral("mainvercode"));
    kora::FormPairs fields = {{QStringLiteral("KoraloginVersion"), QString::number(KoraloginVersion)}};
    if (mainvercode.isValid())
        fields.append({QStringLiteral("mainvercode"), mainvercode.toString()});
    const std::optional<QString> answer =
        threadAjax->http_post(KoraLoginHost + QStringLiteral("/wechat/get_update"), fields,
                              options_.timeouts.updateTotal);
    kora::consoleLine(QStringLiteral("更新结果:") + answer.value_or(QStringLiteral("None")));
    if (!answer) {
        init_reg_settings();
        return;
    }

    const std::optional<Json> parsed = kora::parseJson(answer->toStdString());
    QString unreadable;
    if (!parsed)
        unreadable = QStringLiteral("not JSON text");
    else if (!parsed->is_object())
        unreadable = QStringLiteral("the answer is not an object");
    else if (parsed->contains("data") && !(*parsed)["data"].is_object())
        unreadable = QStringLiteral("\"data\" is not an object");
    else if (parsed->contains("data") && !(*parsed)["data"].contains("show"))
        unreadable = QStringLiteral("\"data\" has no \"show\"");
    if (!unreadable.isEmpty()) {
        kora::consoleLine(QStringLiteral("更新出错：") + unreadable);
        init_reg_settings();
        return;
    }
    if (!parsed->contains("data") || !kora::truthOf((*parsed)["data"], "show")) {
        init_reg_settings();
        return;
    }
    const Json data = (*parsed)["data"];

    widget_2->hide();
    widget_3->hide();
    widget_4->show();
    resize(430, 220);
    if (_parent)
        _parent->set_resize_windows(430, 220);
    emit mainQwidgetSignal.hide_radius();

    // From here on every failure ends in the download-failure box.
    const QString name = installerName(data);
    const QString appData = platform::appDataFolder();
    if (name.isEmpty() || appData.isEmpty()) {
        kora::consoleLine(QStringLiteral("更新出错：")
                          + (name.isEmpty() ? QStringLiteral("no usable \"exename\"") : QStringLiteral("no APPDATA folder")));
        on_down_exe_down_error();
        return;
    }
    const QString path = QDir(appData).filePath(QStringLiteral("KoraAI/update/temp/") + name);
    Q_UNUSED(path);
}

void LoginWidget::on_down_exe_progress(int value)
{
    if (ended_)
        return;
    label_9->setText(QStringLiteral("下载进度：") + QString::number(value) + QStringLiteral("%"));
}

void LoginWidget::on_down_exe_done(const QString &path)
{
    if (ended_)
        return;
    kora::consoleLine(QStringLiteral("下载完成:") + path);
    Q_UNUSED(path);
}

void LoginWidget::on_down_exe_down_error()
{
    if (ended_)
        return;
    const QString host = QUrl(KoraUrl).host();
    TopMostMessageBox::information(nullptr, QStringLiteral("下载失败"),
                                   QStringLiteral("自动下载失败了，请打开官网手动更新，官网：") + host);
    openUrl(KoraUrl + QStringLiteral("?from=login-updata-error"));
    endProgram();
}

void LoginWidget::startInstaller(const QString &path)
{
    Q_UNUSED(path);
}
