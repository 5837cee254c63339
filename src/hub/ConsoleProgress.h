#pragma once
// A console progress bar for one transfer, shared by the part threads of a
// parallel download. Lines go to standard error at most twice a second.
#include <QElapsedTimer>
#include <QString>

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
    qint64 value() const;

private:
    void print(bool final);

    mutable std::mutex lock_;
    QString caption_;
    qint64 total_;
    qint64 value_ = 0;
    bool closed_ = false;
    QElapsedTimer sincePrint_;
};

// "12.3MB" style sizes with divisor 1024.
QString scaledSize(qint64 bytes);

}  // namespace hub
