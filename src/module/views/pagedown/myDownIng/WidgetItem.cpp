/*
 * Carries one queued module through a card's run. The constructor reads the title, size and
 * install path from the record's btninfo, derives a download folder next to the install folder and
 * creates the download and install workers as children. While a step is in flight, a timer polls
 * the downList record for sizes and speed. A completed plan goes to the install worker, and its
 * report leads to on_save_complete or on_error_complete; these are the ends that emit down_done
 * and down_error. Each lookup is compared with ownRecord_, so the card only stops or removes the
 * entry it created itself.
 */
#include "module/views/pagedown/myDownIng/WidgetItem.h"

#include "kit/core/PyJson.h"
#include "kit/fluent/FluentIcon.h"
#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "kit/core/Console.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/Messages.h"
#include "module/tools/RecordFields.h"
#include "module/views/pagedown/myDownIng/DownloadThread.h"
#include "module/views/pagedown/myDownIng/downMove/DownMoveFileThread.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace myDownIng {

namespace {

using records::textAt;

double systemNow()
{
    // Milliseconds turned into seconds with a fraction, the unit that CardTiming::now uses.
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

QString megabytes(qint64 bytes)
{
    // For example, 5242880 bytes gives "5.00MB".
    return QString::number(bytes / 1048576.0, 'f', 2) + QStringLiteral("MB");
}

}  // namespace

CardTiming &CardTiming::current()
{
    // Created on first call with the system clock; the returned reference lets callers replace now
    // or the delays for every card.
    static CardTiming timing{.now = systemNow};
    return timing;
}

WidgetItem::WidgetItem(QWidget *parent, DownRecordPtr item) : QWidget(parent)
{
    setupUi(this);
    item_data_ = std::move(item);
    // Before any step runs, the queued record counts as the card's own, so requestQuit and
    // del_downlist_name can act on it.
    ownRecord_ = item_data_;
    const nlohmann::ordered_json &btninfo = item_data_->btninfo;
    title_ = textAt(btninfo, "title");

    CaptionLabel_4->setText(textAt(btninfo, "size"));
    TransparentToolButton_2->setIcon(fluent::FluentIcon(fluent::FluentIcon::DOWNLOAD));
    Title->setText(title_);

    // The stop button and its confirm button stay hidden until a step starts.
    PushButton->hide();
    connect(PushButton, &QPushButton::clicked, this, &WidgetItem::stopDownload);
    PrimaryPushButton->hide();
    connect(PrimaryPushButton, &QPushButton::clicked, this, &WidgetItem::TwostopDownload);
    PrimaryPushButton_2->hide();
    TransparentToolButton->setIcon(fluent::FluentIcon(fluent::FluentIcon::CLOSE));
    connect(TransparentToolButton, &QToolButton::clicked, this, &WidgetItem::del_list_widget);
    TransparentToolButton->hide();
    CaptionLabel->setText(QStringLiteral("队列等待中"));
    connect(PushButton_2, &QPushButton::clicked, this, &WidgetItem::on_canel_duiliedown);

    layoutMyDownIng = new QVBoxLayout(this);
    layoutMyDownIng->addWidget(ElevatedCardWidget);
    ProgressBar->setValue(0);

    last_time = CardTiming::current().now();
    name_ = item_data_->name;

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &WidgetItem::updateProgress);
    installTimer = new QTimer(this);
    installTimer->setInterval(CardTiming::current().installTick);
    connect(installTimer, &QTimer::timeout, this, &WidgetItem::updateInstallTimer);
    widget_6->hide();

    httpAjax = std::make_unique<HttpAjax>();
    connect(httpAjax.get(), &HttpAjax::ajax_done, this, &WidgetItem::http_done_respone);

    file_dir = textAt(btninfo, "install_path");
    // cleanPath drops a trailing slash, so for an install path ".../modules/foo" this gives
    // ".../modules/cachedowns/down_<seconds>".
    const QString modulesFolder = QFileInfo(QDir::cleanPath(file_dir)).path();
    cache_dir = QDir(modulesFolder).filePath(QStringLiteral("cachedowns/down_%1")
                                                 .arg(QDateTime::currentSecsSinceEpoch()));
    threads = new DownloadThread(cache_dir, name_, this);
    connect(threads, &DownloadThread::downfinished, this, &WidgetItem::onDownloadFinished);

    downMoveFile = new DownMoveFileThread(this);
    connect(downMoveFile, &DownMoveFileThread::movefinished, this, &WidgetItem::jieya_done_finished);
}

// Both workers are children: each stops and is waited for by its own destructor.
WidgetItem::~WidgetItem() = default;

void WidgetItem::requestQuit()
{
    // Only the stop flag of the record this card made is set; a newer entry for the same name is
    // left alone.
    if (auto record = DownProgress.downList.find(name_); record && record == ownRecord_)
        record->stop.store(1);
    if (downMoveFile)
        downMoveFile->cancel();
}

// The first click only shows the confirm button; TwostopDownload does the stopping.
void WidgetItem::stopDownload()
{
    PushButton->hide();
    PrimaryPushButton->show();
}

void WidgetItem::TwostopDownload()
{
    // The step's worker sees the flag, and onDownloadFinished then handles the stopped report.
    if (auto record = DownProgress.downList.find(name_); record && record == ownRecord_)
        record->stop.store(1);
    PrimaryPushButton->setText(QStringLiteral("正在停止"));
    PrimaryPushButton->setEnabled(false);
}

void WidgetItem::on_canel_duiliedown()
{
    // Marks the card so start_down_item skips it and emits down_error when its turn comes;
    // start_down_page hides this button, so this runs only while the card waits.
    is_cancel_queue = true;
    takeEndedName();
    TransparentToolButton->show();
    PushButton_2->hide();
    set_end_tips(QStringLiteral("已取消"));
    del_downlist_name(name_);
    // finished_ makes later timer ticks, HTTP replies and worker reports return early.
    finished_ = true;
}

void WidgetItem::del_list_widget()
{
    hide();
}

void WidgetItem::updateProgress()
{
    if (finished_) {
        timer->stop();
        return;
    }
    const DownRecordPtr record = DownProgress.downList.find(name_);
    // A tick without a step in flight, or whose record was removed or replaced, ends polling; if
    // no download has succeeded, the card ends as failed.
    if (!stepInFlight_ || !record || record != ownRecord_) {
        timer->stop();
        if (!down_status)
            on_error_complete();
        return;
    }
    const qint64 total = record->all_size.load();
    // The first tick that sees a total over 10 bytes only records it, so speed counting starts
    // from the next tick.
    if (all_size == 0 && total > 10) {
        all_size = total;
        CaptionLabel_4->setText(megabytes(total));
        return;
    }
    down_size = record->down_size.load();
    const double now = CardTiming::current().now();
    const double elapsed = now - last_time;
    // Skips a tick in which the clock did not move, avoiding division by zero.
    if (elapsed == 0)
        return;
    // For example, 10485760 more bytes over 2 seconds gives 5.00 MB/S.
    const double speed = (down_size - last_size) / elapsed / 1048576.0;
    last_size = down_size;
    last_time = now;
    // Stays at 0% until a total is known.
    const double percentage = all_size != 0 ? double(down_size) / double(all_size) * 100.0 : 0.0;
    HyperlinkLabel_2->setText(QString::number(percentage, 'f', 2) + QStringLiteral("%"));
    CaptionLabel_2->setText(megabytes(down_size));
    HyperlinkLabel->setText(QString::number(speed, 'f', 2) + QStringLiteral(" MB/S"));
    ProgressBar->setValue(int(percentage));
}

void WidgetItem::readFigures(const DownRecord &record)
{
    const qint64 total = record.all_size.load();
    if (all_size == 0 && total > 10) {
        all_size = total;
        CaptionLabel_4->setText(megabytes(total));
    }
    down_size = record.down_size.load();
    CaptionLabel_2->setText(megabytes(down_size));
}

void WidgetItem::on_download_complete()
{
    // The download worker's thread must be over before the install starts.
    if (threads) {
        threads->quit();
        threads->wait();
    }
    ProgressBar->setValue(100);
    HyperlinkLabel_2->setText(QStringLiteral("100%"));
    set_end_tips(QStringLiteral("下载已完成，正在检测模块完整性 请勿关闭···"));
    widget_6->show();
    installTimer->start();
    // set_data stores its own copy of the plan, so blanking the card's copy next leaves the
    // passwords the install still needs.
    downMoveFile->set_data(downListInfo_, file_dir, cache_dir);
    forgetPlanSecrets();
    downMoveFile->start();
}

void WidgetItem::updateInstallTimer()
{
    // Counts elapsed seconds for as long as the install runs, one per installTick.
    ++installTimerIndex;
    HyperlinkLabel_3->setText(QString::number(installTimerIndex) + QStringLiteral("s"));
}

void WidgetItem::jieya_done_finished(bool state)
{
    // A late install report after the card has ended does nothing.
    if (finished_)
        return;
    installTimer->stop();
    widget_6->hide();
    releaseInstallWorker();
    if (state) {
        on_save_complete();
        return;
    }
    Messages.showMessage(QStringLiteral("检测模块一致性失败，安装过程可能被阻断，请重新安装。"));
    on_error_complete(QStringLiteral("检测模块一致性失败"));
}

void WidgetItem::on_save_complete()
{
    // The finished card no longer reacts to the pointer, but keeps to the theme.
    ElevatedCardWidget->stopHoverFeedback();
    // The card is renamed and its entry removed before down_done, because the queue list reacts to
    // down_done at once and may start the next card.
    takeEndedName();
    finished_ = true;
    deleteDownList();
    emit DownProgress.down_done(item_data_);
    emit upDataBus.uplist();
    TransparentToolButton->show();
    ProgressBar->setValue(100);
    HyperlinkLabel_2->setText(QStringLiteral("100%"));
    Messages.playSuccess();
    Messages.showToast(title_ + QStringLiteral(" 安装成功！"), QString(), QStringLiteral("success"), nullptr, true);
    // Resets the caption to the default success text after the delay.
    QTimer::singleShot(CardTiming::current().endTipsDelay, this, [this] { set_end_tips(); });
}

void WidgetItem::on_error_complete(const QString &message)
{
    timer->stop();
    down_status = false;
    takeEndedName();
    set_end_tips(message.isEmpty() ? QStringLiteral("下载失败") : message);
    releaseInstallWorker();
    if (threads) {
        // stop, then quit and wait, so the download worker's thread is over before the card ends.
        threads->stop();
        threads->quit();
        threads->wait();
    }
    forgetPlanSecrets();
    finished_ = true;
    deleteDownList();
    TransparentToolButton->show();
    ProgressBar->setValue(0);
    HyperlinkLabel_2->setText(QStringLiteral("0%"));
    // The queue list ignores this name and ends its current head.
    emit DownProgress.down_error(name_);
}

void WidgetItem::set_end_tips(const QString &text)
{
    CaptionLabel->setText(text);
    PushButton->hide();
    PrimaryPushButton->hide();
    CaptionLabel->show();
}

void WidgetItem::deleteDownList()
{
    del_downlist_name(name_);
    // The red dot goes away only when downList is empty.
    if (DownProgress.downList.isEmpty())
        emit signalBus.RedDotSignal(QStringLiteral("nav_down"), false);
}

void WidgetItem::del_downlist_name(const QString &name)
{
    // Only the entry this card made: a module queued again meanwhile keeps its new entry.
    const DownRecordPtr record = DownProgress.downList.find(name);
    // Another name's entry is removed whatever it holds; this card's own name only while its entry
    // is still ownRecord_.
    if (record && (name != name_ || record == ownRecord_))
        DownProgress.downList.remove(name);
}

void WidgetItem::takeEndedName()
{
    const double now = CardTiming::current().now();
    // Frees the "downIng_" object name, so loading the same module again creates a new card.
    setObjectName(QStringLiteral("downend_") + QString::fromStdString(kora::pyJsonFloat(now)) + QStringLiteral("_") +
                  name_);
}

void WidgetItem::releaseInstallWorker()
{
    // After the first release the pointer is null, so later calls and installWorker() see no
    // install worker.
    if (!downMoveFile)
        return;
    downMoveFile->quit();
    downMoveFile->wait();
    // deleteLater, because this can run inside the worker's own movefinished slot.
    downMoveFile->deleteLater();
    downMoveFile = nullptr;
}

void WidgetItem::forgetPlanSecrets()
{
    // Access tokens and archive passwords live no longer than the card's run needs them.
    for (auto &step : downListInfo_) {
        // Non-record steps are skipped, and only keys that are present are blanked; none are
        // added.
        if (!step.is_object())
            continue;
        if (step.contains("islogin"))
            step["islogin"] = "";
        if (step.contains("password"))
            step["password"] = "";
    }
}

}  // namespace myDownIng

#include "moc_WidgetItem.cpp"
