/*
 * Writes encrypted run-log entries and single log-id reports. set_logs takes the hour from the
 * clock, appends one encrypted line to that hour's file and then trims the folder down to
 * max_entries. set_logid writes the encrypted JSON form of a message to a file named by its MD5
 * hash and replaces any older file of that name. ensureFolders works out and creates both folders
 * through call_once at first use. The clock is read and replaced under a mutex, so setClock may
 * run while another thread logs.
 */
#include "module/tools/RunLogger.h"

#include "kit/core/PathJoin.h"
#include "kit/core/PyJson.h"
#include "kit/core/Console.h"
#include "module/tools/Encryptor.h"
#include "module/tools/StaticFileManager.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>
#include <nlohmann/json.hpp>

setRunLogger::setRunLogger(const QString &app_name, int max_entries)
    : app_name(app_name), max_entries(max_entries), clock_([] { return QDateTime::currentDateTime(); })
{
}

void setRunLogger::setClock(Clock clock)
{
    std::lock_guard guard(clockLock_);
    // An empty clock falls back to the current local time instead of leaving a callable that would
    // throw.
    clock_ = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

QString setRunLogger::_get_log_directory(const QString &name) const
{
    return kora::joinPath(platform::programDataFolder(), app_name, name);
}

void setRunLogger::ensureFolders() const
{
    // Runs once across all threads; later calls of directory() and dirlogid() reuse the stored
    // paths even if the data folder changes.
    std::call_once(foldersOnce_, [this] {
        directory_ = _get_log_directory();
        dirlogid_ = _get_log_directory(QStringLiteral("logid"));
        // A folder that can't be made shows up as a failed write later.
        QDir().mkpath(directory_);
        QDir().mkpath(dirlogid_);
    });
}

QString setRunLogger::directory() const
{
    ensureFolders();
    return directory_;
}

QString setRunLogger::dirlogid() const
{
    ensureFolders();
    return dirlogid_;
}

namespace {

// One line ended by CR LF, written and closed; false when any step failed.
bool writeLine(const QString &path, QIODevice::OpenMode mode, const QString &line, const char *notice)
{
    QFile file(path);
    if (!file.open(mode))
        return false;
    kora::consoleLine(QString::fromUtf8(notice) + path);
    // Encrypted text goes out as Latin-1 bytes plus CR LF, so "abc" becomes 5 bytes.
    const QByteArray bytes = line.toLatin1() + "\r\n";
    // A short write or a failed flush counts as a failed entry.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    // close() can still report an error that the earlier steps missed.
    return file.error() == QFileDevice::NoError;
}

}  // namespace

bool setRunLogger::set_logs(const QString &message)
{
    if (message.isEmpty())
        return true;
    try {
        QDateTime now;
        {
            std::lock_guard guard(clockLock_);
            // The clock is only called under the lock, so a concurrent setClock cannot swap it
            // mid-call.
            now = clock_();
        }
        const QString path = kora::joinPath(directory(), now.toString(QStringLiteral("yyyy_MM_dd_HH")) + QStringLiteral(".log"));
        const QString encrypted = Encryptor.encrypt(message);
        if (!writeLine(path, QIODevice::WriteOnly | QIODevice::Append, encrypted, "写入日志:"))
            return false;
        // Trimming happens only after a successful write.
        _maintain_log_file_count();
        return true;
    } catch (...) {
        return false;
    }
}

LogIdResult setRunLogger::set_logid(const QString &message)
{
    try {
        // The same message always maps to the same file name, and Truncate replaces what was
        // there.
        const QString path = kora::joinPath(dirlogid(), md5_string(message) + QStringLiteral(".log"));
        const QString json = QString::fromStdString(kora::pyJsonString(message.toStdString()));
        const QString encrypted = Encryptor.encrypt(json);
        if (!writeLine(path, QIODevice::WriteOnly | QIODevice::Truncate, encrypted, "写入logid日志:"))
            return {};
        return {path, encrypted};
    } catch (...) {
        return {};
    }
}

// With 23 entries and max_entries 20, the entries at sorted positions 0, 1 and 2 are deleted.
// Every entry counts here, hidden, system and non-.log ones included.
void setRunLogger::_maintain_log_file_count()
{
    const QString folder = directory();
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    // Code-point order (UTF-8 byte order), so hourly names sort oldest first.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    for (qsizetype i = 0; names.size() - i > max_entries; ++i)
        StaticFileManager::delete_file(kora::joinPath(folder, names[i]));
}

setRunLogger &setRunLoggerInstance()
{
    static setRunLogger instance(QStringLiteral("KoraAI"), 20);
    return instance;
}

setRunLogger &runLogger = setRunLoggerInstance();
