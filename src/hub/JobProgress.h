#pragma once
// The engine's link to the download job it works for: the process-wide job
// names and the job's shared progress record in DownProgress.downList.
#include "module/common/globals/downProgress.h"

#include <QString>

namespace hub {

// The job name of the snapshot roads and the one of the file fetch; both
// start empty and keep the last value set. The engine serves one job at a time.
namespace snapshot_unit {
QString kora_job_name();
void set_kora_job_name(const QString &name);
}  // namespace snapshot_unit
namespace file_unit {
QString kora_job_name();
void set_kora_job_name(const QString &name);
}  // namespace file_unit

// The record of one job, found once and held while the engine works on it.
class JobProgress {
public:
    // An empty name means no job: nothing is reported and nothing stops.
    explicit JobProgress(const QString &jobName);

    bool hasJob() const { return !name_.isEmpty(); }
    bool hasRecord() const { return record_ != nullptr; }
    const QString &name() const { return name_; }

    // Both skip a job without record.
    void setTotal(qint64 bytes) const;
    void addReceived(qint64 bytes) const;
    // stop == 1. Without a job never true; a job without record is a
    // JobLookupError.
    bool stopRequested() const;
    // A job without record is a JobLookupError; no job or a record is fine.
    void requireRecord() const;
    // stop == 1 of the record held; never throws (for transfer callbacks,
    // after requireRecord()).
    bool stopFlag() const noexcept { return record_ && record_->stop.load() == 1; }

private:
    QString name_;
    DownRecordPtr record_;
};

// Text form of the whole download map for the console lines.
QString downListText();

}  // namespace hub
