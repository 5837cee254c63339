/*
 * Static helpers for volume roots, for module folders stored in settings and for ending our own
 * processes. get_largest_drive caches the root list in KoraGlobals.drivesList. The parent-path
 * helper works on text alone, accepting '/' or '\' and keeping a drive-letter prefix such as "C:".
 */
#include "module/tools/Funcutils.h"

#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"
#include "module/common/globals/koraglobals.h"
#include "module/common/utils/RegSetting.h"
#include "kit/core/Console.h"
#include "platform/Processes.h"
#include "platform/Volumes.h"

std::optional<QString> toolFuncutils::get_largest_drive()
{
    const platform::VolumeProvider &volumes = platform::volumes();
    // The list is filled once and reused afterwards, even if volumes are added later. An empty
    // answer from roots() is asked for again on the next call.
    if (KoraGlobals.drivesList.isEmpty())
        KoraGlobals.drivesList = volumes.roots();
    const QStringList roots = KoraGlobals.drivesList;
    // A sole system root is returned without measuring its free space.
    if (roots.size() == 1 && roots.front() == platform::systemDriveRoot())
        return roots.front();

    std::optional<QString> best;
    qint64 bestFree = 0;
    for (const QString &root : roots) {
        const std::optional<qint64> free = volumes.freeBytes(root);
        // The strict comparison keeps the earlier root on a tie, and starting from 0 means a root
        // with no free bytes is never chosen.
        if (free && *free > bestFree) {
            best = root;
            bestFree = *free;
        }
    }
    return best;
}

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// "C:" of a drive-letter path; empty elsewhere.
QString drivePrefix(const QString &path)
{
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80)
        return path.left(2);
    return {};
}

// Drops the last name and then the separators before it, keeping the drive prefix. "C:\a\b"
// becomes "C:\a", "C:\" stays "C:\" because a lone separator is kept, and "C:name" becomes "C:".
QString parentOf(const QString &path)
{
    const QString drive = drivePrefix(path);
    const QString rest = path.mid(drive.size());
    qsizetype cut = rest.size();
    while (cut > 0 && !isSeparator(rest[cut - 1]))
        --cut;
    QString head = rest.left(cut);
    qsizetype end = head.size();
    while (end > 0 && isSeparator(head[end - 1]))
        --end;
    if (end > 0)
        head.truncate(end);  // only separators left means a root, which stays
    return drive + head;
}

}  // namespace

QString toolFuncutils::get_parent_directory(const QString &path, int level)
{
    QString out = path;
    for (int i = 0; i < level; ++i)
        out = parentOf(out);
    return out;
}

std::optional<QString> toolFuncutils::get_install_path(const QString &name)
{
    if (name.isEmpty() || !kora::isSafeModuleName(name))
        return std::nullopt;
    const QVariant stored = RegModulespath.getValue(name);
    if (!stored.isValid())
        return std::nullopt;
    const QString base = stored.toString();
    // An empty stored folder is returned as is rather than joined with "modules" and the name.
    if (base.isEmpty())
        return base;
    return kora::joinPath(base, QStringLiteral("modules"), name);
}

bool toolFuncutils::on_kill_pid(qint64 pid)
{
    // Zero is refused before the platform is asked to kill anything.
    if (pid == 0)
        return false;
    const platform::KillResult result = platform::killOwnProgram(pid);
    if (!result.killed) {
        kora::consoleLine(QStringLiteral("关闭进程失败 PID ") + result.message);
        return false;
    }
    kora::consoleLine(QStringLiteral("Process %1 has been terminated.").arg(pid));
    kora::consoleLine(QStringLiteral("成功关闭进程 PID %1").arg(pid));
    return true;
}

toolFuncutils &toolFuncutilsInstance()
{
    static toolFuncutils instance;
    return instance;
}

toolFuncutils &funcutils = toolFuncutilsInstance();
