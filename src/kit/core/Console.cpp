/*
 * Writes one line to standard output as UTF-8 with a newline and flushes it at once.
 */
#include "kit/core/Console.h"

#include <cstdio>

namespace kora {

void consoleLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace kora
