/*
 * Keeps the two process-wide job names, each behind its own mutex, and wraps one entry of
 * DownProgress.downList so that transfers can report sizes and poll the stop flag. A JobProgress
 * looks up its record once, in the constructor, so a record added later is never seen by that
 * object. Reporting calls do nothing when there is no record, while stopRequested and
 * requireRecord treat a named job without a record as an error.
 */
#include "hub/JobProgress.h"

#include "hub/HubErrors.h"

#include <mutex>

namespace hub {
namespace {

// Function-local statics build each name and its mutex on first use, so either name can be read
// from any thread before one is set.
struct NamedValue {
    std::mutex lock;
    QString value;

    QString get()
    {
        std::lock_guard guard(lock);
        return value;
    }
    void set(const QString &v)
    {
        std::lock_guard guard(lock);
        value = v;
    }
};

NamedValue &snapshotName()
{
    static NamedValue v;
    return v;
}

NamedValue &fileName()
{
    static NamedValue v;
    return v;
}

}  // namespace

QString snapshot_unit::kora_job_name() { return snapshotName().get(); }
void snapshot_unit::set_kora_job_name(const QString &name) { snapshotName().set(name); }
QString file_unit::kora_job_name() { return fileName().get(); }
void file_unit::set_kora_job_name(const QString &name) { fileName().set(name); }

JobProgress::JobProgress(const QString &jobName) : name_(jobName)
{
    if (!name_.isEmpty())
        record_ = DownProgress.downList.find(name_);
}

void JobProgress::setTotal(qint64 bytes) const
{
    if (record_)
        record_->all_size.store(bytes);
}

void JobProgress::addReceived(qint64 bytes) const
{
    if (record_)
        record_->down_size.fetch_add(bytes);
}

void JobProgress::requireRecord() const
{
    if (!name_.isEmpty() && !record_)
        throw JobLookupError(QStringLiteral("no download record for job %1").arg(name_));
}

bool JobProgress::stopRequested() const
{
    requireRecord();
    return stopFlag();
}

QString downListText()
{
    QStringList parts;
    // A record that is downloading shows its sizes and stop flag; any other status shows only its
    // name, all in a dict-style text with single quotes.
    for (const auto &[name, record] : DownProgress.downList.entries()) {
        if (record->downstatus == DownRecord::Downloading)
            parts << QStringLiteral("'%1': {'all_size': %2, 'down_size': %3, 'stop': %4, 'downstatus': 1}")
                         .arg(name, QString::number(record->all_size.load()),
                              QString::number(record->down_size.load()), QString::number(record->stop.load()));
        else
            parts << QStringLiteral("'%1': {'name': '%2', 'downstatus': 0}").arg(name, record->name);
    }
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace hub
