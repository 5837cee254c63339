#include "platform/ModuleProcesses.h"

#include "platform/DataFolders.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace platform {

QString modulePipePath(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return {};
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return {};
    const QString folder = privateFolder(runtime + QStringLiteral("/pipes"));
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

void leadOwnProcessGroup(QProcess &process)
{
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool endProcessTree(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return false;
    const qint64 pid = process.processId();
    if (pid <= 1)
        return false;
    // While QProcess has not collected the leader, its pid (and so the group
    // id) belongs to our child alone.
    if (::kill(static_cast<pid_t>(-pid), SIGKILL) == 0)
        return true;
    return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

}  // namespace platform
