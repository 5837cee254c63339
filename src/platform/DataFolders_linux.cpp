/*
 * Chooses data folders from environment variables, counting only absolute values, with XDG
 * variables and home-relative defaults behind the Windows names. runtimeFolder goes through
 * privateFolder, which returns a folder only when it belongs to this user and has mode 0700.
 */
#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// An empty or relative value counts as unset: a relative base would put data
// below whatever the working folder happens to be.
QString absoluteEnv(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return {};
    // For example, "/home/u//data/" becomes "/home/u/data".
    return QDir::cleanPath(value);
}

QString homeFolder()
{
    const QString home = absoluteEnv("HOME");
    // Used when HOME is unset, empty or relative.
    return home.isEmpty() ? QDir::homePath() : home;
}

}  // namespace

QString appDataFolder()
{
    // For example, with APPDATA relative and XDG_DATA_HOME unset, the result is HOME +
    // "/.local/share".
    if (QString v = absoluteEnv("APPDATA"); !v.isEmpty())
        return v;
    if (QString v = absoluteEnv("XDG_DATA_HOME"); !v.isEmpty())
        return v;
    return homeFolder() + QStringLiteral("/.local/share");
}

QString programDataFolder()
{
    if (QString v = absoluteEnv("PROGRAMDATA"); !v.isEmpty())
        return v;
    if (QString v = absoluteEnv("XDG_STATE_HOME"); !v.isEmpty())
        return v;
    return homeFolder() + QStringLiteral("/.local/state");
}

QString runtimeFolder()
{
    QString base = absoluteEnv("XDG_RUNTIME_DIR");
    QString dir = base.isEmpty()
        ? QDir::tempPath() + QStringLiteral("/kora-") + QString::number(::getuid())
        : base + QStringLiteral("/kora");
    return privateFolder(dir);
}

QString privateFolder(const QString &dir)
{
    // The parents are made with the default mode; only dir itself is created owner-only.
    QDir().mkpath(QFileInfo(dir).path());
    const QByteArray native = QFile::encodeName(dir);
    // EEXIST is allowed; the checks below decide whether the existing entry can be used.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat does not follow a link, so a link by that name fails S_ISDIR; the folder must also
    // belong to this uid.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // Masking with 07777 includes the setuid, setgid and sticky bits, so a mode of 0755 or 01700
    // is reset to 0700.
    if ((st.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
        return {};
    return dir;
}

}  // namespace platform
