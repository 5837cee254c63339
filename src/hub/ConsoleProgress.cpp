#include "hub/ConsoleProgress.h"

#include <cstdio>

namespace hub {

QString scaledSize(qint64 bytes)
{
    static const char *units[] = {"B", "kB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', unit == 0 ? 0 : 2) + QLatin1String(units[unit]);
}

ConsoleProgress::ConsoleProgress(const QString &caption, qint64 total) : caption_(caption), total_(total)
{
    sincePrint_.start();
}

ConsoleProgress::~ConsoleProgress()
{
    close();
}

void ConsoleProgress::update(qint64 bytes)
{
    std::lock_guard guard(lock_);
    value_ += bytes;
    if (!closed_ && sincePrint_.elapsed() >= 500)
        print(false);
}

void ConsoleProgress::close()
{
    std::lock_guard guard(lock_);
    if (closed_)
        return;
    closed_ = true;
    print(true);
}

qint64 ConsoleProgress::value() const
{
    std::lock_guard guard(lock_);
    return value_;
}

void ConsoleProgress::print(bool final)
{
    sincePrint_.restart();
    const int percent = total_ > 0 ? int(value_ * 100 / total_) : 0;
    const QByteArray line = QStringLiteral("%1: %2% %3/%4%5")
                                .arg(caption_, QStringLiteral("%1").arg(percent, 3), scaledSize(value_),
                                     scaledSize(total_), final ? QStringLiteral("\n") : QStringLiteral("\r"))
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace hub
