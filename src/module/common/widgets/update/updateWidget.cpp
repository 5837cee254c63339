#include "module/common/widgets/update/updateWidget.h"

#include "kit/core/AppConfig.h"
#include "kit/core/Console.h"
#include "kit/core/JsonTruth.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/utils/ProcessExample.h"
#include "module/tools/InstallerCheck.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using kora::consoleLine;

namespace update {
namespace {

using Json = nlohmann::ordered_json;

bool presentAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

ContactusUI::ContactusUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    updateinfo = KoraGlobals.app_data.at("appUpdate");
    // Read as every server record is: a missing field or one of the wrong
    // type reads as empty (false for isauto); an address or a file name only
    // from a text, so openurl false or 0 offers no page.
    title->setText(records::textAt(updateinfo, "title"));
    CaptionLabel->setText(records::textAt(updateinfo, "desc"));
    PrimaryPushButton->setText(records::textAt(updateinfo, "btnname"));
    const QString exename = records::stringAt(updateinfo, "exename");
    downurl_ = records::stringAt(updateinfo, "downurl");
    const bool isauto = kora::truthOf(updateinfo, "isauto");
    openurl_ = records::stringAt(updateinfo, "openurl");
    sha256_ = installer::offeredSha256(updateinfo);

    connect(PrimaryPushButton, &QPushButton::clicked, this,
            [this] { guarded([this] { on_button_click(); }); });
    ProgressBar->hide();
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QAbstractButton::clicked, this, [this] { button_click_close(); });

    save_path = installer::installerPath(exename);
    if (save_path.isEmpty()) {
        // No downloader without a file name it may write; the folder is made all the same.
        consoleLine(QStringLiteral("安装程序的文件名不可用：") + exename);
        if (!QDir().mkpath(installer::updateFolder()))
            throw std::runtime_error("cannot make the folder " + installer::updateFolder().toStdString());
    } else {
        downloader = std::make_unique<DownloaderExe>(downurl_, save_path, DownloaderExe::Limits{}, sha256_);
        // A download that another opening of the dialog shares ends in both:
        // only the one that claims it acts on it.
        connect(downloader.get(), qOverload<const QString &>(&DownloaderExe::finished), this,
                [this](const QString &path) {
                    if (downloader->claimOutcome())
                        guarded([&] { on_down_exe_done(path); });
                });
        connect(downloader.get(), &DownloaderExe::progress, this,
                [this](int value) { on_down_exe_progress(value); });
        connect(downloader.get(), &DownloaderExe::down_error, this, [this] {
            if (downloader->claimOutcome())
                guarded([this] { on_down_exe_down_error(); });
            else if (!ended_)
                ProgressBar->hide();
        });
    }
    if (isauto)
        on_button_click();
}

// The downloader's own end cancels a download still running and waits for it.
ContactusUI::~ContactusUI() = default;

void ContactusUI::on_button_click()
{
    if (ended_)
        return;
    if (!openurl_.isEmpty()) {
        Messages.openUrl(openurl_);
        return;
    }
    if (!downloader || !installer::isHttpsAddress(downurl_)) {
        consoleLine(QStringLiteral("更新无法下载：") + (downloader ? downurl_ : QStringLiteral("文件名不可用")));
        on_down_exe_down_error();
        return;
    }
    // Only the offered installer is used again; anything else there is
    // replaced by a download that passed.
    if (presentAt(save_path)) {
        if (installer::reusable(downurl_, save_path, sha256_)) {
            on_down_exe_done(save_path);
            return;
        }
        consoleLine(QStringLiteral("已有的文件不是所提供的安装程序，重新下载：") + save_path);
    }
    ProgressBar->show();
    if (!downloader->isRunning())
        downloader->start();
}

void ContactusUI::on_down_exe_progress(int value)
{
    if (ended_)
        return;
    ProgressBar->setValue(value);
}

void ContactusUI::on_down_exe_done(const QString &path)
{
    if (ended_)
        return;
    consoleLine(QStringLiteral("下载完成:") + path);
    // Its digest was checked where it was written or found.
    const QString why = installer::startRefusal(downurl_, path);
    if (!why.isEmpty()) {
        consoleLine(why);
        on_down_exe_down_error();
        return;
    }
    startInstaller(path);
}

void ContactusUI::startInstaller(const QString &path)
{
    const QString program = QFileInfo(path).absoluteFilePath();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const platform::StartResult started =
        platform::startProgram(program, {QStringLiteral("/SILENT")}, QDir::currentPath());
    if (!started.started) {
        // The program keeps running; the dialog stays as it is.
        reportUnexpectedError(QStringLiteral("OSError"), started.error);
        return;
    }
    ended_ = true;
    ProcessExample::endAllNow();
    kora::endProcess(0);
}

void ContactusUI::on_down_exe_down_error()
{
    if (ended_)
        return;
    ProgressBar->hide();
    Messages.showMessage(QStringLiteral("自动下载更新程序失败，请前往官网更新"), QStringLiteral("提示"), nullptr,
                         QStringLiteral("前往官网"));
    // Either button leads to the web site.
    const QString site = kora::AppConfig::value(kora::Setting::WebsiteUrl);
    if (site.isEmpty()) {
        consoleLine(QStringLiteral("未设置官网地址"));
        return;
    }
    Messages.openUrl(site + QStringLiteral("?from=main-updata-error"));
}

void ContactusUI::button_click_close()
{
    emit click_close();
    close();
}

CustomMessageBox::CustomMessageBox(QWidget *)
    : FormDialogShell<ContactusUI>(nullptr, ShellOver::MainWindow, QSize(400, 242))
{
    setObjectName(QStringLiteral("UpdateAppWidget"));
}

UpdateAppWidget::UpdateAppWidget(QWidget *)
{
    // A child of the main window: once closed it stays there, hidden, so a
    // running download goes on.
    CustomMessageBox *box = nullptr;
    try {
        box = new CustomMessageBox;
    } catch (const std::exception &error) {
        reportUnexpectedError(error);
        return;
    }
    const bool owned = box->parentWidget() != nullptr;
    if (box->ui_widget->hasEnded()) {
        if (!owned)
            delete box;
        return;
    }
    if (!owned)
        box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
}

}  // namespace update

#include "moc_updateWidget.cpp"
