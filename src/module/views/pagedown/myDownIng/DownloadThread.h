#pragma once
// Fetches one step of a module's download plan from the model hub into the
// card's download folder, on a thread of its own. The engine keeps the
// module's progress record in DownProgress.downList up to date and watches its
// stop flag; the worker reports the step's end once, as its last act.
#include "module/common/globals/downProgress.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>

namespace myDownIng {

class DownloadThread : public QThread {
    Q_OBJECT
public:
    DownloadThread(const QString &cacheDir, const QString &name, QObject *parent = nullptr);
    // A worker is never destroyed running: stop and wait first.
    ~DownloadThread() override;

    // GUI thread, before each start: takes the next step and gives the module
    // a fresh progress record, which it returns.
    DownRecordPtr set_downItem(const nlohmann::ordered_json &downitem);
    // GUI thread: every later run ends at once without a report.
    void stop();

signals:
    void downfinished(bool status, const QString &message);

protected:
    void run() override;

private:
    // The step's work; throws for a failure, false when the "libs" move failed.
    bool fetchStep();
    bool moveLibrary(const QString &filename) const;

    QString cache_dir;
    QString _name;
    nlohmann::ordered_json downitem = nlohmann::ordered_json::object();
    QString is_type;
    std::optional<QString> libspath;
    QStringList cookies;
    std::atomic<bool> _stop_requested{false};
};

}  // namespace myDownIng
