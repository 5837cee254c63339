#include "platform/UrlOpener.h"

#include "platform/ChildEnvironment.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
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
    QProcess process;
    process.setProgram(opener);
    process.setArguments({url.toString(QUrl::FullyEncoded)});
    process.setProcessEnvironment(childEnvironment(ChildKind::Outside));
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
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
