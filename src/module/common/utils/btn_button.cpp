/*
 * Carries out a module card's main action. clickButton dispatches on the btninfo flags. openDown
 * turns away a module being uninstalled, one already queued, or one whose record carries a refusal
 * message, and offers to stop a running copy. It then either reinstalls into the stored base
 * folder or asks for a folder before add_down_pageitem queues the download. openModule asks once
 * more when two or more modules already run, then emits startModuleApp. The public entry points
 * run inside guarded, and a null record becomes a RecordError there.
 */
#include "module/common/utils/btn_button.h"

#include "kit/core/PathClean.h"
#include "kit/core/SafeName.h"
#include "module/common/globals/UnexpectedError.h"
#include "module/common/globals/downProgress.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/utils/DeleteFolderThread.h"
#include "module/common/utils/RegSetting.h"
#include "module/common/widgets/emailback/emailbackWidget.h"
#include "module/common/widgets/folderselector/folderselector.h"
#include "kit/core/Console.h"
#include "module/tools/DataJsonFormat.h"
#include "module/tools/Funcutils.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

const QString OpenBtnButton::baseFolderName = QStringLiteral("KoraAImodules");

namespace {

using Json = nlohmann::ordered_json;

using records::field;
using records::text;

bool flag(Json &btninfo, const char *key)
{
    return DataJsonFormat::isSet(field(btninfo, key));
}

// An entry whose object has been deleted counts as not running.
bool isRunning(const QString &name)
{
    const auto it = RunExeList.runProcessList.constFind(name);
    return it != RunExeList.runProcessList.constEnd() && !it->isNull();
}

void openNotice(Json &record)
{
    emailback::EmailBackWidget(nullptr, field(record, "id"));
}

// What a download reads of the record before its first question, so that a
// record changed while a dialog is open changes nothing here.
struct DownRequest {
    QString notDownMessage;
    bool isUpdate = false;
};

// notDownMessage is filled only when the key exists and is set. isUpdate needs both isupdate set
// and type equal to "update".
DownRequest readDownRequest(Json &btninfo)
{
    DownRequest request;
    if (btninfo.contains("not_down_message") && DataJsonFormat::isSet(btninfo["not_down_message"]))
        request.notDownMessage = text(btninfo["not_down_message"]);
    request.isUpdate = flag(btninfo, "isupdate") && text(field(btninfo, "type")) == QStringLiteral("update");
    return request;
}

// item is held by value for the whole operation: the caller may replace its
// own record while a question or the picker runs its event loop.
void openDown(const ModuleRecord &item)
{
    // A reference into the shared record, so the install_path written below is seen by every
    // holder of that record.
    Json &btninfo = field(*item, "btninfo");
    const QString name = text(field(btninfo, "name"));

    // Queued, refused and uninstalling modules are turned away before a
    // running one is stopped, so nothing is stopped for nothing.
    if (DeleteFolderThread::isDeleting(name)) {
        // Install and uninstall of one module never overlap.
        Messages.showToast(QStringLiteral("该模块正在卸载，请稍后再试！"), QString(), QStringLiteral("warning"));
        return;
    }
    if (const DownRecordPtr queued = DownProgress.downList.find(name)) {
        Messages.showToast(queued->downstatus == DownRecord::Downloading ? QStringLiteral("任务已存在，正在下载")
                                                                         : QStringLiteral("任务已存在，等待队列下载"));
        return;
    }
    const DownRequest request = readDownRequest(btninfo);
    if (!request.notDownMessage.isEmpty()) {
        Messages.showMessage(request.notDownMessage, QStringLiteral("提示"));
        return;
    }
    if (isRunning(name)) {
        if (!Messages.showMessage(QStringLiteral("该模块正在运行中，是否现在停止并继续？"), QStringLiteral("提示"), nullptr,
                                  QStringLiteral("停止并继续")))
            return;
        // This only asks for the stop; the runner acts on it after its stop delay.
        emit RunExeList.runProcessSignal(name);
    }

    // A missing version reads as 0, meaning not installed. A missing path falls back to the
    // default base folder.
    const qint64 installedVercode = RegInstalled.getValue(name, 0).toLongLong();
    QString installedPath = RegModulespath.getValue(name).toString();
    if (installedPath.isEmpty())
        installedPath = OpenBtnButton::defaultBaseFolder();

    // Example: version 5 stored and no update, so the user is asked. A yes queues the download
    // with the stored folder and no picker; a no leaves everything as it was.
    if (!request.isUpdate && installedVercode > 0) {
        if (Messages.showMessage(QStringLiteral("该模块已安装过了，是否重新安装？"), QStringLiteral("提示"), nullptr,
                                 QStringLiteral("重新安装"))) {
            // Stored, so the reinstalled module is found by its base folder.
            RegModulespath.setValue(name, installedPath);
            btninfo["install_path"] = installedPath.toStdString();
            OpenBtnButton::add_down_pageitem(btninfo);
        }
        return;
    }

    // Written before the picker opens, so while the picker runs the record holds the proposed
    // base. A cancelled picker leaves it there.
    btninfo["install_path"] = installedPath.toStdString();
    QString base = installedPath;
    // An update keeps the stored base folder. A first install asks for one and stores the choice
    // under the module name.
    if (!request.isUpdate) {
        folderselector::FolderSelectorWidget picker(*item);
        const std::optional<QString> chosen = picker.get_selected_folder();
        if (!chosen)
            return;
        RegModulespath.setValue(name, *chosen);
        base = *chosen;
    }
    btninfo["install_path"] = base.toStdString();
    OpenBtnButton::add_down_pageitem(btninfo);
}

void openModule(const ModuleRecord &item)
{
    // The module to start is the one on show when the user clicked.
    const Json record = *item;
    // The question appears only from two running modules on; with zero or one the module starts
    // directly.
    const int count = RunExeList.liveRunners();
    if (count > 1) {
        const QString question = QStringLiteral("您当前已运行") + QString::number(count)
                                 + QStringLiteral("个模块，由于AI推理需要大量显存支持。\n"
                                                  "同时开启过多模块可能会导致显存不足导致推理失败。是否继续启动该模块？");
        if (!Messages.showMessage(question, QStringLiteral("提示"), nullptr, QStringLiteral("继续启动")))
            return;
    }
    kora::consoleLine(QStringLiteral("启动模块：") + text(record.value("name", Json())));
    emit signalBus.startModuleApp(record);
}

}  // namespace

// Order of checks: an announced or not-downloadable module opens the notice; one not yet
// downloaded opens the download. A downloaded one with type "update" opens the download, and one
// with "start" starts. Any other type does nothing.
void OpenBtnButton::clickButton(ModuleRecord item)
{
    guarded([&] {
        if (!item)
            throw RecordError("no module record");
        kora::consoleLine(QStringLiteral("clickButton：") + QString::fromStdString(item->dump()));
        Json &btninfo = field(*item, "btninfo");
        if (flag(btninfo, "yugao") || !flag(btninfo, "ondown")) {
            openNotice(*item);
            return;
        }
        if (!flag(btninfo, "isdown")) {
            openDown(item);
            return;
        }
        const QString type = text(field(btninfo, "type"));
        if (type == QStringLiteral("update"))
            openDown(item);
        else if (type == QStringLiteral("start"))
            openModule(item);
    });
}

void OpenBtnButton::_open_down(ModuleRecord item)
{
    guarded([&] {
        if (!item)
            throw RecordError("no module record");
        openDown(item);
    });
}

void OpenBtnButton::_open_module(ModuleRecord item)
{
    guarded([&] {
        if (!item)
            throw RecordError("no module record");
        openModule(item);
    });
}

// Example: base "D:/X" and name "m" give cleanFolderPath("D:/X/modules/m") as the new
// install_path. The queue entry is then inserted under the module name, and the downloads page is
// opened for it.
void OpenBtnButton::add_down_pageitem(Json &btninfo)
{
    guarded([&] {
        const QString name = text(field(btninfo, "name"));
        if (!kora::isSafeModuleName(name)) {
            kora::consoleLine(QStringLiteral("模块名称不可用作文件夹名，未加入下载：") + name);
            return;
        }
        const QString base = text(field(btninfo, "install_path"));
        btninfo["install_path"] = kora::cleanFolderPath(base + QStringLiteral("/modules/") + name).toStdString();
        DownProgress.downList.insert(name, makeQueueEntry(name, btninfo));
        kora::consoleLine(QStringLiteral("下载队列：") + DownProgress.downList.names().join(QStringLiteral(", ")));
        emit signalBus.mainSignal(QStringLiteral("JumpDownIng"), name);
    });
}

// When there is no drive root, or the root is not writable, the folder goes under the home
// directory instead.
QString OpenBtnButton::defaultBaseFolder()
{
    const std::optional<QString> root = toolFuncutils::get_largest_drive();
    if (root && QFileInfo(*root).isWritable())
        return kora::cleanFolderPath(*root + u'/' + baseFolderName);
    return kora::cleanFolderPath(QDir::homePath() + u'/' + baseFolderName);
}
