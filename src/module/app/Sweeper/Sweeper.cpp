/*
 * Runs the module remover's window. A choice to keep the modules only clears four stored window
 * settings and ends the process. Otherwise the stored base folders are narrowed to their "modules"
 * folders, sized on a FolderSizeCalculator, confirmed with the user and deleted on an
 * UninstallFoldersThread. The thread's reports come back through getFolderDone, update_progress
 * and on_delete_finished, which then clears the records and data folders and shows what stayed.
 * endWith sets ended_ before the process end, so every later report is dropped; delete_thread and
 * finishing_ keep closeEvent from closing mid-way.
 */
#include "module/app/Sweeper/Sweeper.h"

#include "kit/core/Console.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/StaticFileManager.h"
#include "platform/DataFolders.h"
#include "platform/FolderTree.h"
#include "platform/RuntimeFiles.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <cerrno>
#include <unistd.h>

using kora::consoleLine;

namespace sweeper {
namespace {

// Every base folder accepted for deletion ends with this name; a stored drive root is read as this
// folder inside it.
const QString kBaseSuffix = QStringLiteral("KoraAImodules");

QString joined(const QString &folder, const QString &name)
{
    // cleanPath collapses the doubled separator a drive root brings, e.g. "D:/" + '/' +
    // "KoraAImodules" becomes "D:/KoraAImodules".
    return QDir::cleanPath(folder + u'/' + name);
}

const char *const kButtonStyle =
    "QPushButton{background-color: #eeeeee; color: #000000; border: 1px solid #999999; padding: 5px 20px;"
    " text-align: center; text-decoration: none; font-size: 12px; margin: 4px 2px;}"
    "QPushButton:hover{background-color: rgba(64, 158, 255, 55); color: black; border: 1px solid #409EFF;}"
    "QPushButton:disabled{background-color: #bbbbbb; color: #666666; border: 1px solid #bbbbbb;"
    " padding: 5px 20px;}";

bool existsAt(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link gives exists() false, so isSymLink is checked too and such a link still
    // counts as present.
    return info.exists() || info.isSymLink();
}

// Empties the scope and takes its file away; a scope still holding keys keeps it.
void clearScope(toolRegSetting &scope, const QStringList &keep = {})
{
    // Keys named in keep stay and every other key is removed one at a time; e.g. keep {"a"} over
    // keys a and b removes only b.
    const QVariantMap all = scope.get_all_settings();
    bool kept = false;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (keep.contains(it.key()))
            kept = true;
        else
            scope.removeValue(it.key());
    }
    // A kept key means the file still carries data, so neither clearSettings nor the removal of
    // the file may run.
    if (kept)
        return;
    scope.clearSettings();
    const QString file = scope.fileName();
    // Only a file name given as an absolute path is removed from disk.
    if (QDir::isAbsolutePath(file)) {
        QFile::remove(file);
        ::rmdir(QFile::encodeName(QFileInfo(file).path()).constData());  // only when nothing else is in it
    }
}

// What a folder still holds after it was deleted; nothing when it is gone.
std::optional<LeftFolder> leftoverAt(const QString &folder)
{
    const platform::OpenedFolder at = platform::openFolder(folder);
    // Only ENOENT on a failed open counts as gone; any other failure, such as no access, reports
    // the folder with -1 files.
    if (!at.folder.isOpen() && at.error == ENOENT)
        return std::nullopt;
    return LeftFolder{folder, at.folder.isOpen() ? platform::countFilesBelow(at.folder) : -1};
}

}  // namespace

Sweeper::Sweeper(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setFixedSize(500, 360);
    setWindowTitle(QStringLiteral("柯拉AI 模块卸载程序"));
    setWindowIcon(QIcon(QStringLiteral(":/images/ico")));
    setStyleSheet(QString());
    setStyleSheet(QStringLiteral("QWidget#Form{background-color: rgb(255, 255, 255);}"));
    pushButton->setStyleSheet(QString::fromLatin1(kButtonStyle));
    pushButton_2->setStyleSheet(QString::fromLatin1(kButtonStyle));
    // The per-user "KoraAI" data folder; on_delete_finished removes it and reports it if it stays.
    datapath = joined(platform::appDataFolder(), QStringLiteral("KoraAI"));
    // frame_2 holds the progress display, shown only once deletion starts in getFolderDone.
    frame_2->hide();
    // Centres the fixed 500x360 window on its screen's free area; this is skipped while no screen
    // is known.
    if (const QScreen *on = screen())
        move(on->availableGeometry().center() - rect().center());
    connect(pushButton, &QPushButton::clicked, this, [this] { UnInstallModel(); });
    connect(pushButton_2, &QPushButton::clicked, this, [this] { UnCannel(); });
}

Sweeper::~Sweeper() = default;

void Sweeper::endWith(int code)
{
    // Set before endProcess because a test's process end returns, and every handler must then
    // ignore later reports.
    ended_ = true;
    kora::endProcess(code);
}

QStringList Sweeper::moduleFolders(const QVariantMap &pathlist)
{
    QStringList folders;
    for (auto it = pathlist.cbegin(); it != pathlist.cend(); ++it) {
        QString path = QDir::cleanPath(it.value().toString());
        // A value that is_top_level_drive accepts is never used itself; only its "KoraAImodules"
        // folder can qualify.
        if (is_top_level_drive(path))
            path = joined(path, kBaseSuffix);
        const QFileInfo base(path);
        // A base that is not on disk is skipped without a console line.
        if (!base.exists())
            continue;
        // Only a folder the picker made: any other base would lose its own
        // "modules" folder.
        if (!base.isAbsolute() || base.isSymLink() || !base.fileName().endsWith(kBaseSuffix)) {
            consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + path);
            continue;
        }
        const QString modules = joined(path, QStringLiteral("modules"));
        const QFileInfo held(modules);
        // A missing "modules" is still listed; only a link or a non-folder under that name rules
        // the base out.
        if (held.isSymLink() || (held.exists() && !held.isDir())) {
            consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + modules);
            continue;
        }
        // Two records naming the same base give a single entry.
        if (!folders.contains(modules))
            folders << modules;
    }
    return folders;
}

void Sweeper::UnInstallModel()
{
    if (ended_)
        return;
    // A checked radioButton keeps the modules: only the login token and window state are removed,
    // and the process ends with 0.
    if (radioButton->isChecked()) {
        for (const char *key : {"token", "minimized", "windowHeight", "windowWidth"})
            RegWindowSettings.removeValue(QString::fromLatin1(key));
        endWith(0);
        return;
    }
    // Kept in the member because modulesStillThere reads it again after deletion.
    pathlist = RegModulespath.get_all_settings();
    if (pathlist.isEmpty()) {
        // With no records there is nothing to delete, but on_delete_finished still clears the data
        // folders and ends with 0.
        on_delete_finished();
        return;
    }
    final_paths = moduleFolders(pathlist);
    if (final_paths.isEmpty()) {
        on_delete_finished();
        return;
    }
    pushButton->setText(QStringLiteral("正在计算模块大小，请稍等"));
    // Disabled so a second click can't start another calculation, and the choice can't change once
    // it has been read.
    pushButton->setEnabled(false);
    radioButton->setEnabled(false);
    radioButton_2->setEnabled(false);
    _FolderSizeCalculator = std::make_unique<FolderSizeCalculator>(final_paths);
    connect(_FolderSizeCalculator.get(), &FolderSizeCalculator::result_ready, this,
            [this](int files, int gb) { getFolderDone(files, gb); });
    // The totals come back in getFolderDone.
    _FolderSizeCalculator->start();
}

void Sweeper::UnCannel()
{
    if (!ended_)
        endWith(66);
}

void Sweeper::getFolderDone(int total_files, int total_size_gb)
{
    // An existing delete_thread means deletion has started, so a repeated size result is ignored.
    if (ended_ || delete_thread)
        return;
    consoleLine(QStringLiteral("文件总数量:%1 ：总大小：%2").arg(total_files).arg(total_size_gb));
    const QString question =
        QStringLiteral("您确定要删除所有已安装的模块吗，模块总大小约") + QString::number(total_size_gb) + QStringLiteral("GB?");
    // exec runs a local event loop, so other events, a close among them, can run before this
    // returns.
    const bool yes = showDialog(question);
    // The window may have been closed while the question was open.
    if (ended_)
        return;
    if (!yes) {
        // Answering No ends the process with 66, the same as cancelling.
        UnCannel();
        return;
    }
    pushButton_2->setEnabled(false);
    radioButton->setEnabled(false);
    radioButton_2->setEnabled(false);
    checkBox->setEnabled(false);
    groupBox->hide();
    frame_2->show();
    pushButton->setEnabled(false);
    pushButton->setText(QStringLiteral("正在卸载模块"));
    // total_files makes progress a percentage of the entries that were counted, not of bytes.
    delete_thread = std::make_unique<UninstallFoldersThread>(final_paths, total_files);
    connect(delete_thread.get(), &UninstallFoldersThread::progress_changed, this,
            [this](int progress, const QString &path) { update_progress(progress, path); });
    // This is the thread class's own signal, sent when all its work is done.
    connect(delete_thread.get(), &UninstallFoldersThread::finished, this, [this] { on_delete_finished(); });
    delete_thread->start();
}

bool Sweeper::showDialog(const QString &message)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(message);
    box.setWindowTitle(QStringLiteral("确认卸载"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.exec();
    // A box closed without clicking Yes counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void Sweeper::update_progress(int progress, const QString &filepath)
{
    if (ended_)
        return;
    consoleLine(QStringLiteral("删除进度:%1 filepath:").arg(progress) + filepath);
    // An empty path is shown as it is; any other path is shortened.
    label_4->setText(filepath.isEmpty() ? filepath : _geshihua_show_log(filepath));
    progressBar_2->setValue(progress);
}

QString Sweeper::_geshihua_show_log(const QString &filepath)
{
    // Matched case-insensitively; e.g. "D:/KoraAImodules/modules/abc/x.bin" is found at 2, leaving
    // "/abc/x.bin", and the leading separators are stripped to give "abc/x.bin".
    static const QString marker = QStringLiteral("/koraaimodules/modules");
    const qsizetype at = filepath.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return filepath;
    QString rest = filepath.mid(at + marker.size());
    qsizetype lead = 0;
    while (lead < rest.size() && (rest.at(lead) == u'/' || rest.at(lead) == u'\\'))
        ++lead;
    return rest.mid(lead);
}

QStringList Sweeper::modulesStillThere() const
{
    QStringList names;
    for (auto it = pathlist.cbegin(); it != pathlist.cend(); ++it) {
        QString base = QDir::cleanPath(it.value().toString());
        if (is_top_level_drive(base))
            base = joined(base, kBaseSuffix);
        // The key names a folder under "modules"; an empty key or one holding '/' is skipped so a
        // key can't point to another path.
        if (!it.key().isEmpty() && !it.key().contains(u'/')
            && existsAt(joined(base, QStringLiteral("modules/") + it.key())))
            names << it.key();
    }
    return names;
}

void Sweeper::delete_checkBox()
{
    // With checkBox unchecked, the module records and the window settings all stay.
    if (!checkBox->isChecked())
        return;
    // A module whose folder stayed keeps its base folder, so its record still leads to it.
    clearScope(RegModulespath, modulesStillThere());
    clearScope(RegWindowSettings);
}

void Sweeper::removeEmptiedBases()
{
    for (const QString &modules : std::as_const(final_paths)) {
        // The base is the parent of each listed "modules" folder; it is removed only when it is
        // named by kBaseSuffix and its "modules" is gone.
        const QString base = QFileInfo(modules).path();
        // rmdir takes only an empty folder and never follows a link in its place.
        if (base.endsWith(kBaseSuffix) && !existsAt(modules))
            ::rmdir(QFile::encodeName(base).constData());
    }
}

void Sweeper::on_delete_finished()
{
    if (ended_)
        return;
    if (delete_thread)
        delete_thread->quit();
    // Set before the records and folders are cleared, so closeEvent refuses to close here even on
    // the paths that started no thread.
    finishing_ = true;
    // Taken before anything is cleared; it keeps those modules' installed records and chooses the
    // note in the leftovers message.
    const QStringList remaining = modulesStillThere();
    delete_checkBox();
    clearScope(RegInstalled, remaining);
    // Removed here as well because the paths with no records or no usable folders never ran the
    // thread.
    StaticFileManager::delete_dir(datapath);
    const QString machineData = joined(platform::programDataFolder(), QStringLiteral("KoraAI"));
    StaticFileManager::delete_dir(machineData);
    removeEmptiedBases();
    platform::removeRuntimeFilesWhenIdle();

    std::vector<LeftFolder> left;
    // Complete at this point, since the thread has already sent finished.
    if (delete_thread)
        left = delete_thread->leftovers();
    for (const QString &data : {datapath, machineData})
        if (const std::optional<LeftFolder> stayed = leftoverAt(data))
            left.push_back(*stayed);
    if (!left.empty()) {
        consoleLine(QStringLiteral("删除未完成"));
        showLeftovers(left, !remaining.isEmpty());
    } else {
        consoleLine(QStringLiteral("删除完成"));
    }
    // Ends with 0 even when some folders stayed; the user was told which.
    endWith(0);
}

void Sweeper::showLeftovers(const std::vector<LeftFolder> &left, bool recordsKept)
{
    QString text = QStringLiteral("以下文件夹未能完全删除，请手动删除：");
    for (const LeftFolder &folder : left)
        text += u'\n' + folder.folder
            + (folder.files < 0 ? QStringLiteral("（无法进入，未删除）") : QStringLiteral("（剩余 %1 个文件）").arg(folder.files));
    if (recordsKept)
        text += QStringLiteral("\n仍在磁盘上的模块已保留其安装记录。");
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("卸载未完成"));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void Sweeper::closeEvent(QCloseEvent *event)
{
    // The deletion can't be undone: ending part-way would leave the record
    // of installed modules naming half-deleted ones.
    if ((delete_thread || finishing_) && !ended_) {
        event->ignore();
        return;
    }
    // Closing before deletion starts is a cancel and ends with 66.
    if (!ended_)
        endWith(66);
    event->accept();
}

}  // namespace sweeper

#include "moc_Sweeper.cpp"
