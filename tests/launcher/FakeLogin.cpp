// Stands in for the login program in the launcher's tests. Records its
// arguments and working folder beside itself (login-record.txt), then, when
// FAKE_LOGIN_ENDS_LAUNCHER says so, ends the launcher by the pid it was
// given: "now", or once the file that the variable names exists. The result
// of that goes to login-kill.txt.
#include "platform/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

void writeAtomically(const QString &path, const QByteArray &content)
{
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(content);
    file.close();
    QFile::remove(path);
    QFile::rename(file.fileName(), path);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments().mid(1);
    QByteArray record = "cwd=" + QDir::currentPath().toUtf8() + '\n';
    for (const QString &arg : args)
        record += "arg=" + arg.toUtf8() + '\n';
    writeAtomically(folder + QStringLiteral("/login-record.txt"), record);

    const QString mode = qEnvironmentVariable("FAKE_LOGIN_ENDS_LAUNCHER");
    if (mode.isEmpty() || args.isEmpty())
        return 0;
    if (mode != QStringLiteral("now")) {
        for (int i = 0; i < 1200 && !QFileInfo::exists(mode); ++i)
            QThread::msleep(50);
    }
    const platform::KillResult result = platform::killOwnProgram(args.first().toLongLong());
    writeAtomically(folder + QStringLiteral("/login-kill.txt"),
                    result.killed ? QByteArray("killed\n") : "refused: " + result.message.toUtf8() + '\n');
    return 0;
}
