/*
 * Defines the hub log category, strips the scheme and host from URLs before they are logged, and
 * prints each console line whole under one shared mutex.
 */
#include "hub/HubLog.h"

#include <QUrl>

#include <cstdio>
#include <mutex>

namespace hub {

Q_LOGGING_CATEGORY(hubLog, "kora.hub")

QString loggableUrl(const QString &url)
{
    const QUrl parsed(url);
    // Text that does not parse, or has no host, comes back unchanged.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return url;
    QString text = parsed.path(QUrl::FullyEncoded);
    if (parsed.hasQuery())
        text += u'?' + parsed.query(QUrl::FullyEncoded);
    return text;
}

void consoleLine(const QString &text)
{
    static std::mutex lock;
    const QByteArray bytes = text.toUtf8();
    std::lock_guard guard(lock);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace hub
