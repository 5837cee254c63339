/*
 * Looks up xdg-open on the PATH at each use and, when it exists, makes one UrlOpener, owned by the
 * application object, the handler for http, https and mailto addresses.
 */
#include "platform/UrlOpener.h"

#include "platform/Processes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStandardPaths>

namespace platform {
namespace {

QString desktopOpener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

}  // namespace

bool UrlOpener::open(const QUrl &url)
{
    const QString opener = desktopOpener();
    if (opener.isEmpty() || !url.isValid())
        return false;
    // The fully encoded form keeps spaces and other special characters percent-encoded inside the
    // single argument.
    return startProgram(opener, {url.toString(QUrl::FullyEncoded)}).started;
}

void openUrlsThroughDesktopOpener()
{
    if (desktopOpener().isEmpty())
        return;
    auto *opener = new UrlOpener(QCoreApplication::instance());
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), opener, "open");
}

}  // namespace platform

#include "moc_UrlOpener.cpp"
