// The self-update: before anybody logs in, the login service is asked
// whether a client update is offered; an offered installer is downloaded
// (or taken from an earlier download when the offer's digest vouches for
// it), checked, started silently, and the login program ends.
#include "module/app/KoraLogin/LoginWidget.h"

#include "kit/core/Console.h"
#include "kit/core/JsonParse.h"
#include "kit/core/JsonTruth.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginMainWindow.h"
#include "module/app/KoraLogin/QwidgetSignalBus.h"
#include "module/app/KoraLogin/RequestThread.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/DownAppUpdateThread.h"
#include "module/tools/InstallerCheck.h"
#include "module/tools/TopMostMessageBox.h"
#include "platform/Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

using Json = nlohmann::ordered_json;

// The string stored at key, or an empty text when the key is missing or holds anything but a
// string (a number, null, an object). A malformed field therefore reads as absent instead of
// throwing.
QString textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

// Runs on the GUI thread as the constructor's last step, and the POST through
// threadAjax->http_post blocks until an answer arrives or updateTotal runs out. Every path that is
// not an offered update ends in init_reg_settings, which hands over to the login. An offered
// update switches the panel to its update view and ends either in the installer or in the failure
// box.
void LoginWidget::check_update_exe()
{
    // The main program's version is sent only when the registry holds one; with no stored value
    // the field is left out rather than sent empty.
    const QVariant mainvercode = RegWindowSettings.getValue(QStringLiteral("mainvercode"));
    kora::FormPairs fields = {{QStringLiteral("KoraloginVersion"), QString::number(KoraloginVersion)}};
    if (mainvercode.isValid())
        fields.append({QStringLiteral("mainvercode"), mainvercode.toString()});
    const std::optional<QString> answer =
        threadAjax->http_post(KoraLoginHost + QStringLiteral("/wechat/get_update"), fields,
                              options_.timeouts.updateTotal);
    kora::consoleLine(QStringLiteral("更新结果:") + answer.value_or(QStringLiteral("None")));
    // No answer at all (a transport failure or a timeout) is logged as None, and the login goes on
    // without an update.
    if (!answer) {
        init_reg_settings();
        return;
    }

    const std::optional<Json> parsed = kora::parseJson(answer->toStdString());
    QString unreadable;
    // The tests run in this order so that each later one can index safely. An unreadable answer, a
    // non-object, a non-object "data", or a "data" without "show" is logged, and the login goes
    // on.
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
    // An answer with no "data" at all, such as {"code":0}, counts as no update. So does one whose
    // data.show truthOf does not judge true.
    if (!parsed->contains("data") || !kora::truthOf((*parsed)["data"], "show")) {
        init_reg_settings();
        return;
    }
    const Json data = (*parsed)["data"];

    // Switches to the update view (widget_4) at 430 by 220. set_resize_windows keeps the parent
    // window the same size, and the bus tells the window to show itself with square corners.
    widget_2->hide();
    widget_3->hide();
    widget_4->show();
    resize(430, 220);
    if (_parent)
        _parent->set_resize_windows(430, 220);
    emit mainQwidgetSignal.hide_radius();

    // From here on every failure ends in the download-failure box.
    installerUrl_ = textAt(data, "url");
    installerSha256_ = installer::offeredSha256(data);
    // installerPath gives an empty text for an unusable exename. That case and a non-https address
    // both reach the failure box before anything is fetched.
    const QString path = installer::installerPath(textAt(data, "exename"));
    QString failure;
    if (path.isEmpty())
        failure = QStringLiteral("no usable \"exename\"");
    else if (!installer::isHttpsAddress(installerUrl_))
        failure = QStringLiteral("the installer's address is not https: ") + installerUrl_;
    if (!failure.isEmpty()) {
        kora::consoleLine(QStringLiteral("更新出错：") + failure);
        on_down_exe_down_error();
        return;
    }

    // Only the offered installer is used again: without a digest nothing
    // tells it from an earlier offer's file, which a download replaces.
    const QFileInfo present(path);
    // A link counts as present even when its target is gone, and reusable makes the final
    // decision. A reused file skips the download and goes straight to the start check.
    if ((present.exists() || present.isSymLink()) && installer::reusable(installerUrl_, path, installerSha256_)) {
        on_down_exe_done(path);
        return;
    }
    // A constructor that throws is turned into the same failure box as any other failure.
    try {
        // The login waits on this download: a server that doesn't answer is given up sooner.
        DownloaderExe::Limits limits;
        // Only the connect limit is shortened, to 15 seconds; the other Limits keep their
        // defaults.
        limits.connect = std::chrono::seconds(15);
        downloader = std::make_unique<DownloaderExe>(installerUrl_, path, limits, installerSha256_);
    } catch (const std::exception &e) {
        kora::consoleLine(QStringLiteral("更新出错：") + QString::fromUtf8(e.what()));
        on_down_exe_down_error();
        return;
    }
    // finished is overloaded, so qOverload names the one that carries the installer's path.
    connect(downloader.get(), qOverload<const QString &>(&DownloaderExe::finished), this,
            [this](const QString &done) { on_down_exe_done(done); });
    connect(downloader.get(), &DownloaderExe::progress, this, [this](int value) { on_down_exe_progress(value); });
    connect(downloader.get(), &DownloaderExe::down_error, this, [this] { on_down_exe_down_error(); });
    // The connections are made before start, so no signal is missed. Each handler runs on this
    // panel's thread, the thread of the context object given to connect.
    downloader->start();
    kora::consoleLine(QStringLiteral("线程已启动"));
}

void LoginWidget::on_down_exe_progress(int value)
{
    // ended_ guards every handler: after endProgram, a late progress, done or error signal does
    // nothing.
    if (ended_)
        return;
    label_9->setText(QStringLiteral("下载进度：") + QString::number(value) + QStringLiteral("%"));
}

void LoginWidget::on_down_exe_done(const QString &path)
{
    if (ended_)
        return;
    kora::consoleLine(QStringLiteral("下载完成:") + path);
    // Its digest was checked where it was written or found.
    const QString refused = installer::startRefusal(installerUrl_, path);
    if (!refused.isEmpty()) {
        kora::consoleLine(QStringLiteral("更新出错：") + refused);
        on_down_exe_down_error();
        return;
    }
    startInstaller(path);
}

void LoginWidget::on_down_exe_down_error()
{
    if (ended_)
        return;
    // Only the host is shown in the box, while the full address with its from marker is opened.
    // When KoraUrl is empty, openUrl only logs, and the program still ends.
    const QString host = QUrl(KoraUrl).host();
    TopMostMessageBox::information(nullptr, QStringLiteral("下载失败"),
                                   QStringLiteral("自动下载失败了，请打开官网手动更新，官网：") + host);
    openUrl(KoraUrl + QStringLiteral("?from=login-updata-error"));
    endProgram();
}

void LoginWidget::startInstaller(const QString &path)
{
    // Adds owner read, write and execute to whatever permissions the file already has, so a
    // downloaded file without the execute bit can start. The result is not checked; a failed start
    // is reported by startProgram below.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The installer is started by its absolute path with /SILENT, in the current directory.
    const platform::StartResult started =
        platform::startProgram(QFileInfo(path).absoluteFilePath(), {QStringLiteral("/SILENT")}, QDir::currentPath());
    if (!started.started) {
        kora::consoleLine(QStringLiteral("更新出错：") + started.error);
        on_down_exe_down_error();
        return;
    }
    // The program ends this way only after a successful start; a failed start ends through the
    // failure box instead.
    kill_process();
    endProgram();
}
