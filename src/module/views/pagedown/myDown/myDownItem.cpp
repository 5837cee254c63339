/*
 * Drives one installed-module card: it fills the card, opens the module, and uninstalls it by
 * deleting the install folder on a DeleteFolderThread the card owns. click_uninstall refuses while
 * the module runs or downloads, asks for confirmation, marks the name as deleting and starts the
 * worker. The worker's progress signal rewrites the button text, and its finished signal lands in
 * on_delete_finished. uninstalling_ holds the name for the whole uninstall; any fill arriving then
 * is parked in heldFill_ and applied once the uninstall ends.
 */
#include "module/views/pagedown/myDown/myDownItem.h"

#include "kit/fluent/FluentIcon.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/utils/btn_button.h"
#include "module/tools/Funcutils.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"

#include <QFileInfo>

namespace myDown {
namespace {

using Json = nlohmann::ordered_json;

using records::field;
using records::text;

}  // namespace

// The worker is created with the card and connected once; every uninstall of this card reuses it.
pageItem::pageItem(QWidget *parent) : pageCommonWidget(parent), delete_thread(std::make_unique<DeleteFolderThread>())
{
    connect(zhuButton, &QAbstractButton::clicked, this, &pageItem::open_zhu_button_click);
    connect(ciButton, &QAbstractButton::clicked, this, &pageItem::open_zhu_button_click);
    connect(ciButton_2, &QAbstractButton::clicked, this, &pageItem::click_uninstall);
    connect(delete_thread.get(), &DeleteFolderThread::progress_changed, this, &pageItem::update_progress);
    connect(delete_thread.get(), &QThread::finished, this, &pageItem::on_delete_finished);
}

pageItem::~pageItem()
{
    // Disconnecting first keeps finished from calling back into a card being destroyed; wait then
    // blocks until a running deletion ends.
    delete_thread->disconnect(this);
    delete_thread->wait();
    // on_delete_finished can no longer run, so the name is unmarked here, as endUninstall would
    // do.
    if (uninstalling_)
        DeleteFolderThread::markDeleting(*uninstalling_, false);
}

void pageItem::update_content(const ModuleRecord &item, int index)
{
    // A null record leaves the card as it is.
    if (!item)
        return;
    if (uninstalling_) {
        // emplace replaces any earlier held fill, so only the latest fill survives the uninstall.
        heldFill_.emplace(item, index);
        return;
    }
    set_page_common_data(item, index);
    _set_myDown_button();
}

void pageItem::_set_myDown_button()
{
    set_action_buttons(fluent::FluentIcon(fluent::FluentIcon::DELETE), QStringLiteral("卸载"));
    // Turns the uninstall button back on after click_uninstall disabled it.
    ciButton_2->setEnabled(true);
}

void pageItem::open_zhu_button_click()
{
    OpenBtnButton::clickButton(item_data);
}

void pageItem::click_uninstall()
{
    guarded([&] {
        // A second click while an uninstall runs does nothing.
        if (!item_data || uninstalling_)
            return;
        const Json &btninfo = field(*item_data, "btninfo");
        const QString name = text(field(btninfo, "name"));
        // A non-null entry under this name in runProcessList means the module is running.
        if (!RunExeList.runProcessList.value(name).isNull()) {
            Messages.showToast(QStringLiteral("该模块正在运行，请先停止！"), QString(), QStringLiteral("warning"));
            return;
        }
        // An install of the same module would write into the folder being deleted.
        if (DownProgress.downList.contains(name)) {
            Messages.showToast(QStringLiteral("该模块正在下载或安装，请稍后再卸载！"), QString(), QStringLiteral("warning"));
            return;
        }
        const QString question = QStringLiteral("确定要卸载 [") + text(field(btninfo, "title")) +
                                 QStringLiteral("] 吗？该模块推理模型约") + text(field(btninfo, "size"));
        if (!Messages.showMessage(question))
            return;
        // The question was modal: look again at what may have started meanwhile.
        if (DownProgress.downList.contains(name)) {
            Messages.showToast(QStringLiteral("该模块正在下载或安装，请稍后再卸载！"), QString(), QStringLiteral("warning"));
            return;
        }
        zhuButton->hide();
        ciButton->hide();
        ciButton_2->setText(QStringLiteral("正在卸载：0%"));
        ciButton_2->setEnabled(false);
        // Set before the worker starts, so from here update_content parks fills and repeat clicks
        // are ignored.
        uninstalling_ = name;
        DeleteFolderThread::markDeleting(name, true);

        const std::optional<QString> folder = funcutils.get_install_path(name);
        // With no path, an empty path, or nothing at the path there is nothing to delete; a
        // dangling symlink still counts as present. The uninstall then ends at once through
        // on_delete_finished, and workerRuns_ false skips the folder_gone check.
        if (!folder || folder->isEmpty() || !(QFileInfo(*folder).exists() || QFileInfo(*folder).isSymLink())) {
            Messages.showToast(QStringLiteral("已卸载"));
            ciButton_2->setText(QStringLiteral("卸载"));
            ciButton_2->setEnabled(true);
            ciButton->show();
            workerRuns_ = false;
            on_delete_finished();
            return;
        }
        // Tells on_delete_finished to ask the worker whether the folder is really gone.
        workerRuns_ = true;
        delete_thread->set_folder_path(*folder);
        delete_thread->start();
    });
}

void pageItem::update_progress(int progress)
{
    ciButton_2->setText(QStringLiteral("正在卸载：") + QString::number(progress) + u'%');
}

void pageItem::on_delete_finished()
{
    delete_thread->quit();
    // Returns when no uninstall is on; for example, endUninstall has already cleared it.
    if (!uninstalling_)
        return;
    // Copied, because endUninstall below clears uninstalling_.
    const QString name = *uninstalling_;
    if (workerRuns_ && !delete_thread->folder_gone()) {
        // Part of the folder is still there: the module stays installed.
        endUninstall();
        restoreButtons();
        Messages.showToast(QStringLiteral("卸载未完成，部分文件未能删除，请重试。"), QString(), QStringLiteral("warning"));
        return;
    }
    ciButton_2->setText(QStringLiteral("正在卸载：100%"));
    // The module's installed entry in RegInstalled is forgotten only after the folder is confirmed
    // gone.
    RegInstalled.removeValue(name);
    hide();
    // Off the books before the list hears of it, unless a held fill gives the card another module.
    std::optional<std::pair<ModuleRecord, int>> held = std::move(heldFill_);
    heldFill_.reset();
    endUninstall();
    if (held && held->first) {
        const auto found = held->first->find("name");
        // A held record with the uninstalled module's own name is dropped, so the card stays
        // hidden. For example, a held fill naming "a" after "a" was uninstalled is not applied.
        const bool sameModule = found != held->first->end() && found->is_string() && text(*found) == name;
        if (!sameModule) {
            // endUninstall has already cleared uninstalling_, so update_content applies this fill
            // instead of parking it again.
            guarded([&] { update_content(held->first, held->second); });
            show();
        }
    }
    // The list receives the card's object name; del_favwidget keeps the card booked if a held fill
    // just showed it again.
    emit upDataBus.unModel(objectName());
}

// Clears the uninstall state and unmarks the name in DeleteFolderThread; with no uninstall on, it
// only resets the fields.
void pageItem::endUninstall()
{
    if (uninstalling_)
        DeleteFolderThread::markDeleting(*uninstalling_, false);
    uninstalling_.reset();
    workerRuns_ = false;
}

void pageItem::restoreButtons()
{
    // The held fill is taken out first. Its caller has already cleared uninstalling_, so
    // update_content applies the fill instead of parking it.
    std::optional<std::pair<ModuleRecord, int>> held = std::move(heldFill_);
    heldFill_.reset();
    guarded([&] {
        if (held && held->first)
            update_content(held->first, held->second);
        else if (item_data) {
            // With no held fill, the card is redrawn from its current record and gets its
            // uninstall button back.
            set_page_common_data(item_data, item_index);
            _set_myDown_button();
        }
    });
}

}  // namespace myDown

#include "moc_myDownItem.cpp"
