#pragma once
// The download queue and the progress of the running download, keyed by
// module name. The GUI thread queues, replaces and removes entries while up to
// four download-engine threads add received bytes to the record of their job:
// the map is only touched under its lock, and a worker keeps the record it
// found alive (shared ownership) until it is done with it.
#include <nlohmann/json.hpp>

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// One entry of downList: a queue entry (downstatus 0: name and btninfo) or a
// progress record of the running step (downstatus 1: all_size, down_size, stop).
struct DownRecord {
    static constexpr int Queued = 0;
    static constexpr int Downloading = 1;

    explicit DownRecord(int status) : downstatus(status) {}

    const int downstatus;
    // Queue entry fields; set by the GUI thread before the entry is shared.
    QString name;
    nlohmann::ordered_json btninfo = nlohmann::ordered_json::object();
    // Progress record fields, safe to update from any thread.
    std::atomic<qint64> all_size{1};
    std::atomic<qint64> down_size{0};
    std::atomic<int> stop{0};
};

using DownRecordPtr = std::shared_ptr<DownRecord>;

// A queue entry for module `name` with its button state.
DownRecordPtr makeQueueEntry(const QString &name, const nlohmann::ordered_json &btninfo);
// A fresh progress record: all_size 1, down_size 0, stop 0.
DownRecordPtr makeProgressRecord();

// Map from module name to entry; every lookup, insertion and removal holds one lock.
class DownListMap {
public:
    // The entry of name, or null.
    DownRecordPtr find(const QString &name) const;
    bool contains(const QString &name) const;
    // Puts record under name, replacing any entry.
    void insert(const QString &name, DownRecordPtr record);
    // Puts record under name only when name has no entry; true when it did.
    bool insertIfAbsent(const QString &name, DownRecordPtr record);
    // Removes the entry of name and returns it (null when there was none).
    DownRecordPtr take(const QString &name);
    bool remove(const QString &name) { return take(name) != nullptr; }
    bool isEmpty() const;
    int size() const;
    // Names in the order they were first queued.
    QStringList names() const;
    // The entries in queue order, each kept alive by the copy.
    std::vector<std::pair<QString, DownRecordPtr>> entries() const;

private:
    mutable std::mutex lock_;
    std::vector<std::pair<QString, DownRecordPtr>> items_;  // queue order; lists stay short
};

class DownListProgress : public QObject {
    Q_OBJECT
public:
    explicit DownListProgress(QObject *parent = nullptr);

    DownListMap downList;

signals:
    // A module's download and installation finished; the argument is its queue entry.
    void down_done(DownRecordPtr entry);
    // A queued module was skipped or its download failed.
    void down_error(const QString &name);
};

Q_DECLARE_METATYPE(DownRecordPtr)

DownListProgress &downProgress();
extern DownListProgress &DownProgress;
