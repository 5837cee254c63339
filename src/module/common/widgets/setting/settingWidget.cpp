/*
 * Runs the settings dialog. FeedbackUI fills the form and lets the user pick a results folder or
 * ask for the default window size. A chosen folder is stored in the label, in KoraGlobals and in
 * RegWindowSettings under locationPath. Folder picking goes through a replaceable chooser that
 * falls back to QFileDialog. The dialog shell opens over the main window and deletes itself on
 * close only when it got no parent.
 */
#include "module/common/widgets/setting/settingWidget.h"

#include "kit/core/Console.h"
#include "kit/core/PathClean.h"
#include "kit/core/PathJoin.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Messages.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFileDialog>

namespace setting {
namespace {

FeedbackUI::FolderChooser &folderChooser()
{
    // A function-local static, so the chooser exists on first use; it stays empty until
    // setFolderChooser installs one.
    static FeedbackUI::FolderChooser chooser;
    return chooser;
}

QString chooseFolder(QWidget *parent, const QString &caption)
{
    if (const auto &chooser = folderChooser())
        return chooser(parent, caption);
    return QFileDialog::getExistingDirectory(parent, caption);
}

}  // namespace

FeedbackUI::FolderChooser FeedbackUI::setFolderChooser(FolderChooser chooser)
{
    // Returns the old chooser so a caller can put it back after a temporary override.
    FolderChooser previous = std::move(folderChooser());
    folderChooser() = std::move(chooser);
    return previous;
}

FeedbackUI::FeedbackUI(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    CaptionLabel_2->setText(KoraGlobals.savefilespath);
    close_button->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(close_button, &QAbstractButton::clicked, this, [this] { button_click_close(); });
    connect(PushButton, &QAbstractButton::clicked, this, [this] { guarded([this] { select_folder(); }); });
    connect(PushButton_2, &QAbstractButton::clicked, this, [this] { guarded([this] { set_resizeWin(); }); });
}

void FeedbackUI::button_click_close()
{
    emit click_close();
    close();
}

void FeedbackUI::set_resizeWin()
{
    // This only sends a request on signalBus; the dialog closes right after.
    emit signalBus.mainSignal(QStringLiteral("set_resize"), QString());
    button_click_close();
}

void FeedbackUI::select_folder()
{
    const QString chosen = chooseFolder(this, QStringLiteral("Select Folder"));
    // An empty result means the folder dialog was cancelled, and nothing is changed.
    if (chosen.isEmpty())
        return;
    kora::consoleLine(QStringLiteral("Selected folder: ") + chosen);
    check_path(chosen);
}

bool FeedbackUI::check_path(const QString &folder_path)
{
    const std::optional<QString> folder = is_valid_path(folder_path);
    if (!folder) {
        Messages.showToast(QStringLiteral("请选择正确的路径"), QString(), QStringLiteral("warning"));
        return false;
    }
    // Whatever is_valid_path returned, including a joined subfolder path, is cleaned before it is
    // stored in three places.
    const QString stored = kora::cleanFolderPath(*folder);
    CaptionLabel_2->setText(stored);
    KoraGlobals.savefilespath = stored;
    RegWindowSettings.setValue(QStringLiteral("locationPath"), stored);
    return true;
}

std::optional<QString> FeedbackUI::is_valid_path(const QString &path)
{
    // A NUL character cannot be part of a file path, so such input is refused along with empty
    // input.
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    // A relative path resolves against the process's current directory; for example, data becomes
    // the current directory's data folder before cleaning.
    const QString absolute = kora::cleanFolderPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // A volume root is not used directly; a KoraAIFiles folder under it is returned instead.
    if (platform::isVolumeRoot(absolute))
        return kora::joinPath(absolute, QStringLiteral("KoraAIFiles"));
    return absolute;
}

// The parent argument is ignored, and the shell places itself over the main window.
CustomMessageBox::CustomMessageBox(QWidget *)
    : FormDialogShell<FeedbackUI>(nullptr, ShellOver::MainWindow, QSize(600, 350))
{
    setObjectName(QStringLiteral("SettingWidget"));
    // The expanding spacer under the form takes the spare height in the shell's view.
    viewLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

SettingWidget::SettingWidget(QWidget *)
{
    // A child of the main window: once closed it stays there, hidden.
    auto *box = new CustomMessageBox;
    // Without a parent, nothing else would free the box, so it deletes itself when closed.
    if (!box->parentWidget())
        box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
}

}  // namespace setting

#include "moc_settingWidget.cpp"
