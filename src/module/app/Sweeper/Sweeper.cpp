#include "module/app/Sweeper/Sweeper.h"

#include "kit/core/Console.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/StaticFileManager.h"
#include "platform/DataFolders.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

using kora::consoleLine;

namespace sweeper {
namespace {

const QString kBaseSuffix = QStringLiteral("KoraAImodules");

QString joined(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + u'/' + name);
}

const char *const kButtonStyle =
    "QPushButton{background-color: #eeeeee; color: #000000; border: 1px solid #999999; padding: 5px 20px;"
    " text-align: center; text-decoration: none; font-size: 12px; margin: 4px 2px;}"
    "QPushButton:hover{background-color: rgba(64, 158, 255, 55); color: black; border: 1px solid #409EFF;}"
    "QPushButton:disabled{background-color: #bbbbbb; color: #666666; border: 1px solid #bbbbbb;"
    " padding: 5px 20px;}";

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
    datapath = joined(platform::appDataFolder(), QStringLiteral("KoraAI"));
    frame_2->hide();
    connect(pushButton, &QPushButton::clicked, this, [this] { UnInstallModel(); });
    connect(pushButton_2, &QPushButton::clicked, this, [this] { UnCannel(); });
}

Sweeper::~Sweeper() = default;

void Sweeper::endWith(int code)
{
    ended_ = true;
    kora::endProcess(code);
}

QStringList Sweeper::moduleFolders(const QVariantMap &pathlist)
{
    QStringList folders;
    for (auto it = pathlist.cbegin(); it != pathlist.cend(); ++it) {
        QString path = QDir::cleanPath(it.value().toString());
        if (is_top_level_drive(path))
            path = joined(path, kBaseSuffix);
        const QFileInfo base(path);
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
        if (held.isSymLink() || (held.exists() && !held.isDir())) {
            consoleLine(QStringLiteral("没有包含特定关键词 可能不是模块文件 不删除:") + modules);
            continue;
        }
        if (!folders.contains(modules))
            folders << modules;
    }
    return folders;
}

void Sweeper::UnInstallModel()
{
    if (ended_)
        return;
    if (radioButton->isChecked()) {
        for (const char *key : {"token", "minimized", "windowHeight", "windowWidth"})
            RegWindowSettings.removeValue(QString::fromLatin1(key));
        endWith(0);
        return;
    }
    pathlist = RegModulespath.get_all_settings();
    if (pathlist.isEmpty()) {
        on_delete_finished();
        return;
    }
    final_paths = moduleFolders(pathlist);
    if (final_paths.isEmpty()) {
        on_delete_finished();
        return;
    }
    pushButton->setText(QStringLiteral("正在计算模块大小，请稍等"));
    pushButton->setEnabled(false);
    radioButton->setEnabled(false);
    radioButton_2->setEnabled(false);
    _FolderSizeCalculator = std::make_unique<FolderSizeCalculator>(final_paths);
    connect(_FolderSizeCalculator.get(), &FolderSizeCalculator::result_ready, this,
            [this](int files, int gb) { getFolderDone(files, gb); });
    _FolderSizeCalculator->start();
}

void Sweeper::UnCannel()
{
    if (!ended_)
        endWith(66);
}

void Sweeper::getFolderDone(int total_files, int total_size_gb)
{
    if (ended_ || delete_thread)
        return;
    consoleLine(QStringLiteral("文件总数量:%1 ：总大小：%2").arg(total_files).arg(total_size_gb));
    const QString question =
        QStringLiteral("您确定要删除所有已安装的模块吗，模块总大小约") + QString::number(total_size_gb) + QStringLiteral("GB?");
    const bool yes = showDialog(question);
    // The window may have been closed while the question was open.
    if (ended_)
        return;
    if (!yes) {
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
    delete_thread = std::make_unique<UninstallFoldersThread>(final_paths, total_files);
    connect(delete_thread.get(), &UninstallFoldersThread::progress_changed, this,
            [this](int progress, const QString &path) { update_progress(progress, path); });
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
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void Sweeper::update_progress(int progress, const QString &filepath)
{
    if (ended_)
        return;
    consoleLine(QStringLiteral("删除进度:%1 filepath:").arg(progress) + filepath);
    label_4->setText(filepath.isEmpty() ? filepath : _geshihua_show_log(filepath));
    progressBar_2->setValue(progress);
}

QString Sweeper::_geshihua_show_log(const QString &filepath)
{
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

void Sweeper::delete_checkBox()
{
    if (!checkBox->isChecked())
        return;
    RegModulespath.clearSettings();
    RegWindowSettings.clearSettings();
}

void Sweeper::on_delete_finished()
{
    if (ended_)
        return;
    if (delete_thread)
        delete_thread->quit();
    delete_checkBox();
    RegInstalled.clearSettings();
    StaticFileManager::delete_dir(datapath);
    StaticFileManager::delete_dir(joined(platform::programDataFolder(), QStringLiteral("KoraAI")));
    consoleLine(QStringLiteral("删除完成"));
    endWith(0);
}

void Sweeper::closeEvent(QCloseEvent *event)
{
    // The deletion can't be undone: ending part-way would leave the record
    // of installed modules naming half-deleted ones.
    if (delete_thread && !ended_) {
        event->ignore();
        return;
    }
    if (!ended_)
        endWith(66);
    event->accept();
}

}  // namespace sweeper

#include "moc_Sweeper.cpp"
