#pragma once
// A console progress bar for one transfer, shared by the part threads of a
// parallel download. Counting is lock-free; lines go to standard error at
// most twice a second.
#include <QString>

#include <atomic>
#include <mutex>

namespace hub {

class ConsoleProgress {
public:
    ConsoleProgress(const QString &caption, qint64 total);
    ~ConsoleProgress();
    ConsoleProgress(const ConsoleProgress &) = delete;
    ConsoleProgress &operator=(const ConsoleProgress &) = delete;

    void update(qint64 bytes);
    void close();
    qint64 value() const { return value_.load(std::memory_order_relaxed); }

private:
    void print(bool final);

    std::mutex printLock_;
    QString caption_;
    qint64 total_;
    std::atomic<qint64> value_{0};
    std::atomic<qint64> nextPrintMs_;
    bool closed_ = false;
};

// "12.3MB" style sizes with divisor 1024.
QString scaledSize(qint64 bytes);

}  // namespace hub
