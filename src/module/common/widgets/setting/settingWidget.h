#pragma once
// The settings dialog: the folder that module programs get for their results
// (held in KoraGlobals.savefilespath and stored as "locationPath", both
// written together) and the main window's default size. Each accepted
// folder choice takes effect at once; the folder is neither made nor tested.
//
// A chosen folder is made absolute and plain ("/" separators, no "." or
// ".." parts); the root of a volume ("/", a mount point or a drive root of
// the volume list, the home folder for the home volume) gets "KoraAIFiles"
// appended, as a drive root does on Windows.
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/widgets/setting/Gui/setting_ui.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace setting {

// The dialog's content, with all of its behaviour.
class FeedbackUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    explicit FeedbackUI(QWidget *parent = nullptr);

    void button_click_close();
    // Asks the main window for its default size, then closes the dialog.
    void set_resizeWin();
    void select_folder();
    // Stores the folder; false (and a notification) when it is refused.
    bool check_path(const QString &folder_path);
    // The folder to store for path, or nothing when it can't be made
    // absolute (an empty text or one holding NUL). Touches no file.
    static std::optional<QString> is_valid_path(const QString &path);

    // Asks the user for a folder; an empty answer means cancelled. Qt's
    // folder dialog unless replaced; an empty function restores it. Returns
    // the one it replaced.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &caption)>;
    static FolderChooser setFolderChooser(FolderChooser chooser);

signals:
    void click_close();
};

// The dialog shell, always over the main window (parent is not used), named
// after its launcher; the card's free height stays below the form.
class CustomMessageBox : public FormDialogShell<FeedbackUI>
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

// Constructing it runs the dialog over the main window (the argument is not
// used) and returns once it has closed.
class SettingWidget
{
public:
    explicit SettingWidget(QWidget *parent = nullptr);
};

}  // namespace setting

// The main window's tray menu and the About menu open it by its plain name.
using setting::SettingWidget;
