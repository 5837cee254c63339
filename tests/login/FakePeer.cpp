// A stand-in for our other programs, chosen by the name it runs under:
//   KoraMain      writes what it was given into a new "run-N" file of the
//                 folder KORA_TEST_PEER_RECORD (arguments, working folder, the
//                 session token, whether its parent's environment holds the
//                 token) and exits with line N of that folder's "codes"
//                 ("crash": killed by a signal; no line: 0);
//   anything else sleeps until it is ended.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

int runAsMainProgram(int argc, char **argv)
{
    const QString folder = qEnvironmentVariable("KORA_TEST_PEER_RECORD");
    if (folder.isEmpty())
        return 3;
    int n = 1;
    while (QFile::exists(QStringLiteral("%1/run-%2").arg(folder).arg(n)))
        ++n;
    const QByteArray token = qgetenv("KORA_SESSION_TOKEN");
    QFile parentEnvironment(QStringLiteral("/proc/%1/environ").arg(::getppid()));
    const bool parentHasToken = !token.isEmpty() && parentEnvironment.open(QIODevice::ReadOnly)
                                && parentEnvironment.readAll().contains(token);
    QByteArray record;
    for (int i = 1; i < argc; ++i)
        record += QByteArray("arg=") + argv[i] + '\n';
    record += "cwd=" + QFile::encodeName(QDir::currentPath()) + '\n';
    record += "token=" + (qEnvironmentVariableIsSet("KORA_SESSION_TOKEN") ? token : QByteArray("<unset>")) + '\n';
    record += QByteArray("parent-has-token=") + (parentHasToken ? "yes" : "no") + '\n';
    // Written whole under another name first: a reader never sees half a record.
    const QString path = QStringLiteral("%1/run-%2").arg(folder).arg(n);
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly))
        return 3;
    out.write(record);
    out.close();
    QFile::rename(path + QStringLiteral(".part"), path);

    QFile codes(folder + QStringLiteral("/codes"));
    QByteArray code;
    if (codes.open(QIODevice::ReadOnly))
        code = codes.readAll().split('\n').value(n - 1).trimmed();
    if (code == "crash")
        ::raise(SIGKILL);
    return code.toInt();
}

}  // namespace

int main(int argc, char **argv)
{
    if (QFileInfo(QFile::decodeName(argv[0])).fileName() == QLatin1String("KoraMain"))
        return runAsMainProgram(argc, argv);
    for (;;)
        ::pause();
}
