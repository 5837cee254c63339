#pragma once
// The install-folder picker: a modal dialog over the main window in which the
// user chooses the base folder that a module is downloaded into the first
// time. The answer is normalised, ends in "KoraAImodules" and exists on disk.
//
// On Linux a drive is a mounted volume and the volume holding "/" plays
// drive C:. A path must be absolute, made of ASCII letters, digits, "/", "_",
// "-" and ".", lie on a mounted local volume with room for the module plus
// 8 GB, and (with more than two drive roots) not on the system volume.
#include "module/common/widgets/folderselector/Gui/FolderSelector_ui.h"

#include "kit/fluent/MessageBoxBase.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace folderselector {

// The picker's content.
class FolderSelector : public QWidget, public Ui_Form
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Reads imgurl and btninfo's title, size and install_path (the proposal).
    // Throws std::runtime_error("Invalid size format") for a size text
    // without a number right before "GB", RecordError for a missing field.
    FolderSelector(QWidget *parent, const Json &item);

    // The folder handed back when the dialog closes through OK.
    std::optional<QString> folder_path;
    double _size = 0;   // the module's download size in GB
    double xu_size = 0; // the space it needs in GB: _size + 8

    void on_text_changed(const QString &text);
    void select_folder();
    // The path test; on success folder_path holds the normalised path.
    bool select_folder_done(const QString &path);
    // Normalises path, ends it in "KoraAImodules", stores and shows it.
    QString ensure_path_suffix(const QString &path);
    static bool is_valid_path(const QString &path);
    // Bytes available on the path's volume and that volume's root; nothing
    // when the path is on no listed volume or the volume can't be measured.
    static std::optional<std::pair<qint64, QString>> get_disk_usage(const QString &path);
    static double convert_gb_to_bytes(double gb);
    // The number before "GB" in a size text such as "约12.5GB".
    static double extract_size_from_string(const QString &size_str);
    // Shows the message on the error line and disables OK; no message hides it.
    void set_error_message(const QString &errorMsg = QString());
    void button_PrimaryPushButton();
    void button_click_close();
    std::optional<QString> get_folder_path() const { return folder_path; }

    // A number as the picker writes it: shortest form, ".0" after a whole number.
    static QString numberText(double value);

signals:
    void click_close();

private:
    QString systemVolume_;  // read once per picker
};

// The dialog shell: the message-box panel without its button row.
class CustomMessageBox : public fluent::MessageBoxBase
{
    Q_OBJECT
public:
    CustomMessageBox(QWidget *parent, const nlohmann::ordered_json &item);

    FolderSelector *ui_widget;

    void _close();
    std::optional<QString> get_selected_folder_path() const { return ui_widget->get_folder_path(); }
};

// Builds the picker for a module record; get_selected_folder runs it.
class FolderSelectorWidget
{
public:
    explicit FolderSelectorWidget(const nlohmann::ordered_json &item);
    ~FolderSelectorWidget();

    std::unique_ptr<CustomMessageBox> dialog;

    // The chosen base folder after OK; nothing after cancel or Escape.
    std::optional<QString> get_selected_folder();
};

}  // namespace folderselector
