/*
 * Builds the install-folder picker and checks each candidate path, given on entry, typed, or
 * picked with the folder dialog, through select_folder_done. That check clears the error line,
 * then requires in turn an absolute path, a non-system volume when more than two drive roots are
 * listed, allowed characters only, and enough free bytes for the module plus 8 GB. Only a passing
 * path is written to folder_path. OK appends "KoraAImodules", checks again, may ask for
 * confirmation on the system volume, and creates the folder. CustomMessageBox then accepts when
 * folder_path is non-empty, and FolderSelectorWidget returns that path after exec.
 */
#include "module/common/widgets/folderselector/folderselector.h"

#include "kit/core/PathClean.h"
#include "kit/core/PyJson.h"
#include "module/common/globals/koraglobals.h"
#include "kit/core/Console.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace folderselector {
namespace {

using Json = nlohmann::ordered_json;

// These are binary gigabytes (2^30 bytes), so a need of 20.5 GB becomes 22011707392 bytes.
constexpr double kBytesPerGb = 1073741824.0;
const QString kBaseFolderName = QStringLiteral("KoraAImodules");

using records::field;
using records::text;

// An empty system root never matches, so the system-volume rule lapses when that root could not be
// read.
bool onSystemVolume(const QString &path, const QString &system)
{
    return !system.isEmpty() && platform::volumeOf(path) == system;
}

// Falls back to the bundled placeholder when imgurl is absent or empty, is not a file, or fails to
// decode.
QPixmap coverPicture(const Json &item)
{
    const QString file = item.contains("imgurl") ? text(item["imgurl"]) : QString();
    QPixmap picture;
    if (!file.isEmpty() && QFileInfo(file).isFile())
        picture.load(file);
    if (picture.isNull())
        picture.load(QStringLiteral(":/images/image_load"));
    return picture;
}

}  // namespace

FolderSelector::FolderSelector(QWidget *parent, const Json &item) : QWidget(parent)
{
    setupUi(this);
    const Json &btninfo = field(item, "btninfo");
    // The 8 GB headroom is fixed: a size text of "约12.5GB" gives _size 12.5 and xu_size 20.5.
    _size = extract_size_from_string(text(field(btninfo, "size")));
    xu_size = _size + 8;
    CaptionLabel_5->setText(QStringLiteral("模型大小:") + numberText(_size) + QStringLiteral("GB  所需空间:")
                            + numberText(xu_size) + QStringLiteral("GB"));
    const QColor red(KoraGlobals.app_color_red);
    CaptionLabel_3->setProperty("lightColor", red);
    CaptionLabel_3->setProperty("darkColor", red);
    title_3->setText(text(field(btninfo, "title")));
    CaptionLabel_2->setText(QStringLiteral("请确保磁盘空间不小于") + numberText(xu_size) + QStringLiteral("GB"));
    iconLabel->setPixmap(coverPicture(item));
    // Starts empty so that closing before any path passes yields no folder.
    folder_path.reset();

    // The system-volume rule counts the volumes: both are read once, not at
    // every key the user types.
    if (KoraGlobals.drivesList.isEmpty())
        KoraGlobals.drivesList = platform::volumes().roots();
    systemVolume_ = platform::systemVolumeRoot();

    // The signals are connected only at the end, so this setText does not reach on_text_changed;
    // the proposal is checked by the direct call instead.
    const QString proposal = btninfo.contains("install_path") ? text(btninfo["install_path"]) : QString();
    if (!proposal.isEmpty()) {
        folder_path = proposal;
        LineEdit->setText(proposal);
        select_folder_done(proposal);
    }
    // Hides any message the proposal's check set and enables OK; OK runs the check again, so a
    // failing proposal is still caught there.
    set_error_message();

    connect(PushButton, &QPushButton::clicked, this, &FolderSelector::select_folder);
    connect(PushButton_2, &QPushButton::clicked, this, &FolderSelector::button_click_close);
    LineEdit->setPlaceholderText(QStringLiteral("请选择安装路径"));
    // textChanged fires on every keystroke and also on the programmatic setText calls in
    // select_folder and ensure_path_suffix.
    connect(LineEdit, &QLineEdit::textChanged, this, &FolderSelector::on_text_changed);
    connect(PrimaryPushButton, &QPushButton::clicked, this, &FolderSelector::button_PrimaryPushButton);
}

void FolderSelector::on_text_changed(const QString &text)
{
    // Paths have no drive letter to capitalise here; the text is tested as typed.
    select_folder_done(text);
}

void FolderSelector::select_folder()
{
    // An empty result means the dialog was cancelled, and the field is left as it was.
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("选择文件夹"));
    if (!chosen.isEmpty())
        LineEdit->setText(chosen);
}

// Each failure shows its message, disables OK and returns false without touching folder_path. For
// example, "/data/my models" fails the character test because of the space.
bool FolderSelector::select_folder_done(const QString &path)
{
    const QString clean = kora::cleanFolderPath(path);
    kora::consoleLine(QStringLiteral("检查路径：") + clean);
    set_error_message();
    if (!clean.startsWith(u'/')) {
        set_error_message(QStringLiteral("盘符不正确"));
        return false;
    }
    // With two or fewer drive roots the system volume is allowed here; OK then asks for
    // confirmation instead.
    if (KoraGlobals.drivesList.size() > 2 && onSystemVolume(clean, systemVolume_)) {
        set_error_message(QStringLiteral("模块不能安装在C盘，请选择其他盘符。"));
        return false;
    }
    if (!is_valid_path(clean)) {
        set_error_message(QStringLiteral("路径只能包含英文或数字"));
        return false;
    }
    set_error_message();
    const double required = convert_gb_to_bytes(xu_size);
    const auto usage = get_disk_usage(clean);
    if (!usage) {
        set_error_message(QStringLiteral("选择的盘符不存在，请重新选择。"));
        return false;
    }
    const auto &[free, root] = *usage;
    // Rounds to two decimals for display: 53687091200 free bytes shows as 50.0.
    const double freeGb = std::round(double(free) / kBytesPerGb * 100.0) / 100.0;
    CaptionLabel_2->setText(root + QStringLiteral("盘剩余空间：") + numberText(freeGb) + QStringLiteral("GB"));
    // The comparison uses xu_size in bytes, while the message quotes _size.
    if (double(free) < required) {
        set_error_message(QStringLiteral("磁盘空间不足") + numberText(_size) + QStringLiteral("，请重新选择。"));
        return false;
    }
    folder_path = clean;
    return true;
}

// The test is a plain suffix test: "/data/KoraAImodules" and "/data/xKoraAImodules" are both left
// as they are. The setText below also re-runs the check through textChanged.
QString FolderSelector::ensure_path_suffix(const QString &path)
{
    QString completed = kora::cleanFolderPath(path);
    if (!completed.endsWith(kBaseFolderName))
        completed = kora::cleanFolderPath(completed + u'/' + kBaseFolderName);
    folder_path = completed;
    LineEdit->setText(completed);
    return completed;
}

bool FolderSelector::is_valid_path(const QString &path)
{
    // Letters, digits, "/", "_", "-" and "." only; an empty string matches too, but it has already
    // failed the absolute-path test.
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9/_\\-.]*$"));
    return allowed.match(path).hasMatch();
}

std::optional<std::pair<qint64, QString>> FolderSelector::get_disk_usage(const QString &path)
{
    const QString root = platform::volumeOf(path);
    if (root.isEmpty()) {
        kora::consoleLine(QStringLiteral("路径不在任何磁盘上：") + path);
        return std::nullopt;
    }
    const std::optional<qint64> free = platform::volumes().freeBytes(root);
    if (!free) {
        kora::consoleLine(QStringLiteral("无法读取磁盘剩余空间：") + root);
        return std::nullopt;
    }
    return std::make_pair(*free, root);
}

double FolderSelector::convert_gb_to_bytes(double gb)
{
    return gb * kBytesPerGb;
}

double FolderSelector::extract_size_from_string(const QString &size_str)
{
    // Takes the first "<digits>[.digits]GB" anywhere in the text, so "12 GB" (with a space) or
    // "12gb" throws.
    static const QRegularExpression pattern(QStringLiteral("(\\d+(\\.\\d+)?)GB"));
    const QRegularExpressionMatch match = pattern.match(size_str);
    if (!match.hasMatch())
        throw std::runtime_error("Invalid size format");
    return match.captured(1).toDouble();
}

void FolderSelector::set_error_message(const QString &errorMsg)
{
    if (!errorMsg.isEmpty()) {
        CaptionLabel_3->show();
        PrimaryPushButton->setEnabled(false);
        CaptionLabel_3->setText(errorMsg);
    } else {
        PrimaryPushButton->setEnabled(true);
        CaptionLabel_3->hide();
    }
}

void FolderSelector::button_PrimaryPushButton()
{
    if (LineEdit->text().isEmpty()) {
        set_error_message(QStringLiteral("安装路径不能为空"));
        return;
    }
    // ensure_path_suffix already triggered a check through textChanged; this call repeats it to
    // obtain the result.
    const QString completed = ensure_path_suffix(LineEdit->text());
    if (!select_folder_done(completed))
        return;
    if (onSystemVolume(completed, systemVolume_)
        && !Messages.showMessage(QStringLiteral("模块会随着推理变大，占用更多空间。确定要安装在C盘吗？")))
        return;
    // mkpath also succeeds when the folder already exists; the isDir test rejects a file at that
    // path.
    if (!QDir().mkpath(completed) || !QFileInfo(completed).isDir()) {
        // Refused folders are ordinary here (permissions); the user picks another.
        set_error_message(QStringLiteral("无法创建安装目录，请重新选择。"));
        return;
    }
    // folder_path holds the checked path here, so the box's _close accepts.
    emit click_close();
    close();
}

void FolderSelector::button_click_close()
{
    // Cleared so that _close rejects after a cancel, even if a path had passed.
    folder_path.reset();
    emit click_close();
    close();
}

QString FolderSelector::numberText(double value)
{
    return QString::fromStdString(kora::pyJsonFloat(value));
}

CustomMessageBox::CustomMessageBox(QWidget *parent, const nlohmann::ordered_json &item)
    : fluent::MessageBoxBase(parent), ui_widget(new FolderSelector(this, item))
{
    connect(ui_widget, &FolderSelector::click_close, this, &CustomMessageBox::_close);
    buttonGroup->hide();
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(ui_widget);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    setMaskColor(QColor(0, 0, 0, 155));
    widget->setFixedSize(520, 280);
}

void CustomMessageBox::_close()
{
    // Accepts only a present, non-empty path; any other outcome rejects, so exec reports cancel.
    const auto path = ui_widget->get_folder_path();
    if (path && !path->isEmpty())
        accept();
    else
        reject();
}

FolderSelectorWidget::FolderSelectorWidget(const nlohmann::ordered_json &item)
    : dialog(std::make_unique<CustomMessageBox>(KoraGlobals.appSelfAs<QWidget>(), item))
{
}

FolderSelectorWidget::~FolderSelectorWidget() = default;

std::optional<QString> FolderSelectorWidget::get_selected_folder()
{
    // exec runs a nested event loop and blocks until _close accepts or rejects, or the user
    // presses Escape.
    if (dialog->exec() == QDialog::Accepted)
        return dialog->get_selected_folder_path();
    return std::nullopt;
}

}  // namespace folderselector

#include "moc_folderselector.cpp"
