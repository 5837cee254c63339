#pragma once
// One download card: carries a queued module from waiting in the queue through
// its plan's steps and the install to installed, failed or cancelled. It ends
// every run it was started for with exactly one down_done or down_error of
// DownProgress, on which the queue list moves on.
#include "module/common/globals/downProgress.h"
#include "module/views/pagedown/myDownIng/Gui/myDownIng_ui.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class HttpAjax;
class DownMoveFileThread;

namespace myDownIng {

class DownloadThread;

// Delays and clock of the cards; tests shorten the delays and step the clock.
struct CardTiming {
    std::chrono::milliseconds startDelay{1000};
    std::chrono::milliseconds tick{1000};
    std::chrono::milliseconds installTick{1000};
    std::chrono::milliseconds endTipsDelay{1000};
    // Wall-clock time in seconds since 1970.
    std::function<double()> now;

    static CardTiming &current();
};

class WidgetItem : public QWidget, public Ui_Widget {
    Q_OBJECT
public:
    WidgetItem(QWidget *parent, DownRecordPtr item);
    ~WidgetItem() override;

    // The queue list's view of a card.
    const QString &title() const { return title_; }
    bool is_cancel_queue = false;

    // Download plan walk.
    void start_down_page();
    void get_ajax_listdata();
    void http_done_respone(const QString &path, const QString &res);
    void startDownload();
    void onDownloadFinished(bool status, const QString &message);

    // Buttons and ends.
    void stopDownload();
    void TwostopDownload();
    void on_canel_duiliedown();
    void del_list_widget();
    void updateProgress();
    void on_download_complete();
    void updateInstallTimer();
    void jieya_done_finished(bool state);
    void on_save_complete();
    void on_error_complete(const QString &message = QString());
    void set_end_tips(const QString &text = QStringLiteral("安装成功"));
    void deleteDownList();
    void del_downlist_name(const QString &name);

    // Read by tests and the page.
    const QString &cacheDir() const { return cache_dir; }
    DownloadThread *worker() const { return threads; }
    DownMoveFileThread *installWorker() const { return downMoveFile; }
    // Quit: sets the running step's stop flag and ends the install's 7zz.
    void requestQuit();

private:
    // The walk's step start; throws for a step it can't read.
    void startNextStep();
    // The plan's step at index; StepError when it is no record.
    const nlohmann::ordered_json &stepAt(int index) const;
    // Takes the step's total (once) and fetched size from its record.
    void readFigures(const DownRecord &record);
    void takeEndedName();
    void releaseInstallWorker();
    void forgetPlanSecrets();

    DownRecordPtr item_data_;
    QString title_;
    QVBoxLayout *layoutMyDownIng = nullptr;
    bool down_status = false;
    qint64 all_size = 0;
    qint64 down_size = 0;
    qint64 last_size = 0;
    double last_time = 0;
    QString name_;
    QTimer *timer = nullptr;
    int installTimerIndex = 0;
    QTimer *installTimer = nullptr;
    std::unique_ptr<HttpAjax> httpAjax;
    QString hostpath;
    QString file_dir;
    QString cache_dir;
    DownloadThread *threads = nullptr;  // child of the card
    nlohmann::ordered_json downListInfo_ = nlohmann::ordered_json::array();
    int downindex = 0;
    int downallIndex = 1;
    DownMoveFileThread *downMoveFile = nullptr;  // child of the card; deleted later once it has reported
    DownRecordPtr ownRecord_;  // the record this card put into downList last
    bool finished_ = false;
    // From a step's start until its report is handled: the worker's thread
    // ends before its queued report reaches the card.
    bool stepInFlight_ = false;
};

}  // namespace myDownIng
