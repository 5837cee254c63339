/*
 * Shows a file first through ShowItems of the org.freedesktop.FileManager1 D-Bus service. When
 * there is no session bus or the call fails, it runs xdg-open on the file's folder with the
 * environment of an outside program.
 */
#include "platform/FileManager.h"

#include "platform/ChildEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

bool showInFileManager(const QString &path, QString *error)
{
    // Made absolute so the file URL below names the same file whatever the working folder is.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URLs and a startup id, passed empty here.
        call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
        // Blocks for up to 5 s; an error reply or a timeout falls through to xdg-open.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file manager service and no xdg-open");
        return false;
    }
    // xdg-open is given the folder, so the file itself is not selected on this path.
    const QString folder = QFileInfo(absolute).absolutePath();
    // Waited for, as the caller expects the file manager call to be over.
    QProcess process;
    // Outside: no KORA_ variable reaches the file manager.
    process.setProcessEnvironment(childEnvironment(ChildKind::Outside));
    process.start(opener, {folder});
    if (!process.waitForStarted(5000)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    // The result is not checked; a started opener counts as success even if it runs past 30 s.
    process.waitForFinished(30000);
    return true;
}

}  // namespace platform
