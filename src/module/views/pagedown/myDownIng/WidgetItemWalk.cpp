// The download plan walk of a card: asks for the module's plan, runs its steps
// one after another on the card's worker, skips shared torch libraries that
// are in place and hands the fetched plan to the install.
#include "module/views/pagedown/myDownIng/WidgetItem.h"

#include "kit/core/JsonParse.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/signals/SignalBus.h"
#include "module/tools/ApiAnswer.h"
#include "kit/core/Console.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/StaticFileManager.h"
#include "module/views/pagedown/myDownIng/DownloadThread.h"
#include "module/views/pagedown/myDownIng/downMove/DownStep.h"

#include <QFileInfo>
#include <QTimer>

namespace myDownIng {

namespace {

const QString kStepFailed = QStringLiteral("下载失败了，请重试。");

bool isEmptyData(const nlohmann::ordered_json &data)
{
    return data.is_null() || (data.is_boolean() && !data.get<bool>()) || (data.is_object() && data.empty()) ||
           (data.is_array() && data.empty()) || (data.is_string() && data.get<std::string>().empty());
}

}  // namespace

void WidgetItem::start_down_page()
{
    PushButton_2->hide();
    CaptionLabel->setText(QStringLiteral("即将开始下载"));
    CaptionLabel->show();
    QTimer::singleShot(CardTiming::current().startDelay, this, &WidgetItem::get_ajax_listdata);
}

void WidgetItem::get_ajax_listdata()
{
    if (finished_)
        return;
    hostpath = QStringLiteral("get/getdowninfo");
    const nlohmann::ordered_json &btninfo = item_data_->btninfo;
    AjaxParams params;
    params.set(QStringLiteral("name"), name_);
    const auto type = btninfo.find("type");
    params.set(QStringLiteral("btninfotype"),
               type != btninfo.end() && type->is_string() ? QString::fromStdString(type->get<std::string>()) : QString());
    const auto vercode = btninfo.find("modelvercode");
    params.set(QStringLiteral("modulevercode"),
               vercode != btninfo.end() && vercode->is_number_integer() ? vercode->get<qint64>() : qint64(0));
    httpAjax->get_Thread_ajax(hostpath, params);
}

void WidgetItem::http_done_respone(const QString &path, const QString &res)
{
    if (path != hostpath || finished_)
        return;
    if (res == QLatin1String("null")) {
        on_error_complete(webapi::noAnswerText());
        return;
    }
    // The plan carries hub access tokens and archive passwords: never printed whole.
    const std::optional<nlohmann::ordered_json> answer = kora::parseJson(res.toStdString());
    if (!answer || !answer->is_object()) {
        on_error_complete(QStringLiteral("获取下载数据失败，请重试"));
        return;
    }
    if (const std::optional<QString> refusal = webapi::refusalText(*answer)) {
        on_error_complete(*refusal);
        return;
    }
    const auto data = answer->find("data");
    if (data == answer->end() || isEmptyData(*data) || !data->is_object()) {
        on_error_complete(QStringLiteral("获取下载数据失败，请重试"));
        return;
    }
    const auto info = data->find("info");
    if (info == data->end() || !info->is_array() || info->empty()) {
        on_error_complete(QStringLiteral("获取下载数据失败，请重试"));
        return;
    }
    if (const auto title = data->find("title"); title != data->end() && title->is_string())
        Title->setText(QString::fromStdString(title->get<std::string>()));
    downListInfo_ = *info;
    downallIndex = int(downListInfo_.size());
    CaptionLabel_7->setText(QString::number(downallIndex));
    startDownload();
    if (!finished_)
        timer->start(CardTiming::current().tick);
}

void WidgetItem::startDownload()
{
    if (finished_)
        return;
    if (stepInFlight_ || threads->isRunning()) {
        kora::consoleLine(QStringLiteral("已有下载任务在运行中"));
        return;
    }
    // A step the server wrote wrongly ends the card like a failed step: the
    // queue must move on, whatever field was of the wrong kind.
    try {
        startNextStep();
    } catch (const std::exception &error) {
        kora::consoleLine(QStringLiteral("下载步骤无效：") + QString::fromUtf8(error.what()));
        on_error_complete(kStepFailed);
    }
}

void WidgetItem::startNextStep()
{
    PushButton->show();
    PrimaryPushButton->hide();
    PrimaryPushButton->setEnabled(true);
    emit signalBus.RedDotSignal(QStringLiteral("nav_down"), true);

    // Every remaining step may be a torch library already in place.
    while (downindex < int(downListInfo_.size())) {
        const nlohmann::ordered_json &step = stepAt(downindex);
        if (downstep::text(step, "type") != QLatin1String(downstep::kTypeTorchLibs))
            break;
        const QString dirname = downstep::text(step, "dirname");
        if (dirname.isEmpty())
            break;
        const QString torchFolder = downstep::joinStrictlyBelow(KoraGlobals.torchpath, dirname);
        const QString marker = downstep::joinStrictlyBelow(downstep::joinStrictlyBelow(torchFolder, dirname),
                                                           downstep::text(step, "checkname"));
        if (!QFileInfo::exists(marker)) {
            StaticFileManager::delete_dir(torchFolder);
            break;
        }
        kora::consoleLine(QStringLiteral("依赖已存在，跳过：") + dirname);
        downListInfo_.erase(downListInfo_.begin() + downindex);
    }
    if (downindex >= int(downListInfo_.size())) {
        // Every remaining step was a library already in place: nothing more to fetch.
        down_status = true;
        on_download_complete();
        return;
    }

    const nlohmann::ordered_json &step = stepAt(downindex);
    const QString tips = downstep::text(step, "tips");
    CaptionLabel_5->setText(QString::number(downindex + 1));
    CaptionLabel_7->setText(QString::number(downListInfo_.size()));
    CaptionLabel_9->setText(tips);

    HyperlinkLabel_2->setText(QStringLiteral("0%"));
    CaptionLabel_2->setText(QStringLiteral("0.00MB"));
    HyperlinkLabel->setText(QStringLiteral("0.00MB/S"));
    ProgressBar->setValue(0);
    all_size = 0;
    down_size = 0;
    last_size = 0;

    ownRecord_ = threads->set_downItem(step);
    stepInFlight_ = true;
    threads->start();
    CaptionLabel->hide();
}

const nlohmann::ordered_json &WidgetItem::stepAt(int index) const
{
    const nlohmann::ordered_json &step = downListInfo_[size_t(index)];
    if (!step.is_object())
        throw downstep::StepError(QStringLiteral("step is not a record"));
    return step;
}

void WidgetItem::onDownloadFinished(bool status, const QString &message)
{
    // Reports reach the card through the event queue: one that lands after
    // the card has ended drives nothing.
    if (finished_)
        return;
    stepInFlight_ = false;
    // The report is the worker's last act; its thread ends right after it.
    threads->wait();
    if (!message.isEmpty() && message != QLatin1String("done"))
        kora::consoleLine(QStringLiteral("%1 %2").arg(status ? QStringLiteral("True") : QStringLiteral("False"), message));
    takeEndedName();
    // A step that ended between two ticks was never read: show what it fetched.
    if (ownRecord_)
        readFigures(*ownRecord_);

    int stop = 0;
    if (const DownRecordPtr record = DownProgress.downList.find(name_); record && record == ownRecord_)
        stop = record->stop.load();
    if (stop == 1) {
        PrimaryPushButton->setText(QStringLiteral("已停止"));
        deleteDownList();
        threads->stop();
        return;
    }
    if (status) {
        if (downindex + 1 < int(downListInfo_.size())) {
            ++downindex;
            startDownload();
        } else {
            down_status = true;
            on_download_complete();
        }
        return;
    }
    on_error_complete(kStepFailed);
}

}  // namespace myDownIng
