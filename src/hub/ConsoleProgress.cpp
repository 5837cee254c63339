/*
 * Counts bytes added from several threads and rewrites one progress line on standard error. update
 * adds to an atomic total and lets one caller per half-second window print a line ending in a
 * carriage return; close, also run by the destructor, prints one final line ending in a newline
 * and stops all later printing.
 */
#include "hub/ConsoleProgress.h"

#include <chrono>
#include <cstdio>

namespace hub {
namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QString scaledSize(qint64 bytes)
{
    static const char *units[] = {"B", "kB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    // Units stop at TB; bytes print without decimals, larger units with two: 512 gives 512B, 1536
    // gives 1.50kB.
    return QString::number(value, 'f', unit == 0 ? 0 : 2) + QLatin1String(units[unit]);
}

ConsoleProgress::ConsoleProgress(const QString &caption, qint64 total)
    : caption_(caption), total_(total), nextPrintMs_(nowMs() + 500)
{
}

ConsoleProgress::~ConsoleProgress()
{
    close();
}

void ConsoleProgress::update(qint64 bytes)
{
    value_.fetch_add(bytes, std::memory_order_relaxed);
    qint64 due = nextPrintMs_.load(std::memory_order_relaxed);
    const qint64 now = nowMs();
    // Of the threads that find the deadline passed, only the one whose exchange succeeds prints;
    // the others return.
    if (now < due || !nextPrintMs_.compare_exchange_strong(due, now + 500))
        return;
    std::lock_guard guard(printLock_);
    if (!closed_)
        print(false);
}

void ConsoleProgress::close()
{
    std::lock_guard guard(printLock_);
    if (closed_)
        return;
    closed_ = true;
    print(true);
}

void ConsoleProgress::print(bool final)
{
    const qint64 value = value_.load();
    const int percent = total_ > 0 ? int(value * 100 / total_) : 0;
    const QByteArray line = QStringLiteral("%1: %2% %3/%4%5")
                                .arg(caption_, QStringLiteral("%1").arg(percent, 3), scaledSize(value),
                                     scaledSize(total_), final ? QStringLiteral("\n") : QStringLiteral("\r"))
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace hub
