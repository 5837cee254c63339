#pragma once
// The update dialog: shows the start-up data's update offer and carries it
// out, either opening the offered web page or downloading the offered
// installer into the per-user update folder, starting it with "/SILENT" and
// ending the program at once (none of the main window's quit steps run).
//
// An installer starts only when it passes the shared check: an https
// address, a complete regular file and, when the offer carries one, the
// offered SHA-256 (checked by the downloader before the file takes its name).
// A present file is used only when the offer carries a digest and the file has
// it; otherwise it is downloaded anew. Anything that fails takes the failure
// road: the progress bar goes, then a box, then the web site.
//
// The offer's fields are read tolerantly: a missing field or one of the wrong
// type reads as empty, so such an offer still shows its dialog.
//
// Closing the dialog only hides it: a running download goes on and still
// starts the installer. The dialog lives, hidden, until the main window goes,
// whose end cancels a download still running.
#include "module/common/MaskDialog/FormDialogShell.h"
#include "module/common/widgets/update/Gui/update_ui.h"
#include "module/tools/DownAppUpdateThread.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace update {

// The dialog's content, with all of its behaviour.
class ContactusUI : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    // Reads the offer appUpdate of the start-up data once and makes the
    // update folder; throws when the start-up data has no offer or the folder
    // can't be made. With isauto, carries out the offer before returning.
    explicit ContactusUI(QWidget *parent = nullptr);
    ~ContactusUI() override;

    nlohmann::ordered_json updateinfo;  // the offer as it was when the dialog opened
    QString save_path;                  // empty when the offer's file name is refused
    std::unique_ptr<DownloaderExe> downloader;

    // The action: the offered page, a present installer that passes, or a download.
    void on_button_click();
    void on_down_exe_progress(int value);
    // Starts the installer at path when it passes, else the failure road.
    void on_down_exe_done(const QString &path);
    void on_down_exe_down_error();
    void button_click_close();

    // The installer has started and the process end was called; later reports are ignored.
    bool hasEnded() const { return ended_; }

signals:
    void click_close();

private:
    void startInstaller(const QString &path);

    QString downurl_;
    QString openurl_;
    std::optional<QString> sha256_;
    bool ended_ = false;
};

// The dialog shell, always over the main window (parent is not used), named
// after its launcher.
class CustomMessageBox : public FormDialogShell<ContactusUI>
{
    Q_OBJECT
public:
    explicit CustomMessageBox(QWidget *parent = nullptr);
};

// Constructing it runs the dialog over the main window (the argument is not
// used) and returns once it has closed; an error while the dialog is built
// goes to the handler of unexpected errors and no dialog shows.
class UpdateAppWidget
{
public:
    explicit UpdateAppWidget(QWidget *parent = nullptr);
};

}  // namespace update

// The main window and the About menu open it by its plain name.
using update::UpdateAppWidget;
