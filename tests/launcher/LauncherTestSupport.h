#pragma once
// Copies laid out as the launcher expects them: X/KoraLauncher beside
// X/drivers/KoraLogin (a stand-in that records how it was started) and
// X/drivers/static/res/logo.png.
#include "support/Files.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace launchertest {

// Copies program to target (an executable file of that name).
inline void copyProgram(const QString &program, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(program, target)) << target.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline QString logoSource()
{
    return QStringLiteral(KORA_LOGO_FILE);
}

inline void putLogo(const QString &drivers)
{
    QDir().mkpath(drivers + QStringLiteral("/static/res"));
    ASSERT_TRUE(QFile::copy(logoSource(), drivers + QStringLiteral("/static/res/logo.png")));
}

// X/drivers with the stand-in login program and the logo.
inline void putDrivers(const QString &folder, bool withLogin = true, bool withLogo = true)
{
    const QString drivers = folder + QStringLiteral("/drivers");
    QDir().mkpath(drivers);
    if (withLogin)
        copyProgram(QStringLiteral(FAKE_LOGIN_PROGRAM), drivers + QStringLiteral("/KoraLogin"));
    if (withLogo)
        putLogo(drivers);
}

struct LoginRecord {
    QString workingFolder;
    QStringList arguments;
};

// How the stand-in in drivers was started; nothing until it has run.
inline std::optional<LoginRecord> loginRecord(const QString &drivers)
{
    QFile file(drivers + QStringLiteral("/login-record.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LoginRecord record;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("cwd="))
            record.workingFolder = QString::fromUtf8(line.mid(4));
        else if (line.startsWith("arg="))
            record.arguments << QString::fromUtf8(line.mid(4));
    }
    return record;
}

// What the stand-in's end of the launcher gave: "killed" or why not; waits
// for it a while (the launcher is gone a moment before the stand-in writes).
inline QString killResult(const QString &drivers)
{
    const QString file = drivers + QStringLiteral("/login-kill.txt");
    testenv::waitUntil([&] { return QFile::exists(file); }, 20000);
    return QString::fromUtf8(testenv::readFile(file)).trimmed();
}

}  // namespace launchertest
