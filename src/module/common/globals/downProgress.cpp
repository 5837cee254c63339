/*
 * Builds the two kinds of download-list records and keeps them in a name-keyed list guarded by one
 * mutex. Lookups scan a vector linearly, so entries stay in the order they were first added. A
 * replacing insert keeps that order. take hands the shared record back to the caller. The signal
 * object registers the record pointer type so that pointer can travel over queued connections
 * between threads.
 */
#include "module/common/globals/downProgress.h"

#include <algorithm>

// The entry is filled in before it is returned, so no other thread sees it half set.
DownRecordPtr makeQueueEntry(const QString &name, const nlohmann::ordered_json &btninfo)
{
    auto entry = std::make_shared<DownRecord>(DownRecord::Queued);
    entry->name = name;
    entry->btninfo = btninfo;
    return entry;
}

DownRecordPtr makeProgressRecord()
{
    return std::make_shared<DownRecord>(DownRecord::Downloading);
}

namespace {

// Returns the first pair whose name matches. insert and insertIfAbsent never add a second pair for
// a name, so at most one can match.
template <typename Items>
auto findIn(Items &items, const QString &name)
{
    return std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.first == name; });
}

}  // namespace

DownRecordPtr DownListMap::find(const QString &name) const
{
    std::lock_guard guard(lock_);
    auto it = findIn(items_, name);
    // A missing name gives null rather than an empty record, so callers must test the result.
    return it == items_.end() ? nullptr : it->second;
}

bool DownListMap::contains(const QString &name) const
{
    std::lock_guard guard(lock_);
    return findIn(items_, name) != items_.end();
}

void DownListMap::insert(const QString &name, DownRecordPtr record)
{
    std::lock_guard guard(lock_);
    auto it = findIn(items_, name);
    if (it != items_.end())
        it->second = std::move(record);  // a replaced entry keeps its place in the queue
    else
        items_.emplace_back(name, std::move(record));
}

// The check and the append happen under one lock. Two threads racing on the same name therefore
// add it only once, which a contains() followed by insert() could not promise.
bool DownListMap::insertIfAbsent(const QString &name, DownRecordPtr record)
{
    std::lock_guard guard(lock_);
    if (findIn(items_, name) != items_.end())
        return false;
    items_.emplace_back(name, std::move(record));
    return true;
}

DownRecordPtr DownListMap::take(const QString &name)
{
    DownRecordPtr taken;
    {
        std::lock_guard guard(lock_);
        auto it = findIn(items_, name);
        if (it == items_.end())
            return nullptr;
        // The pointer is moved out under the lock and returned after the lock is released. A
        // worker that already holds a copy keeps the record alive.
        taken = std::move(it->second);
        items_.erase(it);
    }
    return taken;
}

bool DownListMap::isEmpty() const
{
    std::lock_guard guard(lock_);
    return items_.empty();
}

int DownListMap::size() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

QStringList DownListMap::names() const
{
    std::lock_guard guard(lock_);
    QStringList out;
    for (const auto &item : items_)
        out << item.first;
    return out;
}

std::vector<std::pair<QString, DownRecordPtr>> DownListMap::entries() const
{
    std::lock_guard guard(lock_);
    // Copies the vector under the lock. Each pointer in the copy keeps its record alive after the
    // lock is gone.
    return items_;
}

DownListProgress::DownListProgress(QObject *parent) : QObject(parent)
{
    // Without this registration, down_done could not be delivered across threads through a queued
    // connection.
    qRegisterMetaType<DownRecordPtr>("DownRecordPtr");
}

DownListProgress &downProgress()
{
    static DownListProgress instance;
    return instance;
}

// Bound during static initialisation through the function, so the function-local instance exists
// before the reference does.
DownListProgress &DownProgress = downProgress();

#include "moc_downProgress.cpp"
