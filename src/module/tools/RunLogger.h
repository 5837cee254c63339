#pragma once
// The encrypted run log: one file per local hour in "KoraAI/logs" of the
// per-machine data folder, one encrypted line per entry, at most max_entries
// entries left in that folder; single reports in "KoraAI/logid", named by the
// MD5 of their text. Nothing here throws: failures come back as results.
#include <QDateTime>
#include <QString>

#include <functional>
#include <mutex>

struct LogIdResult {
    QString path;       // the file written; empty when writing failed
    QString encrypted;  // the encrypted text written into it
};

class setRunLogger {
public:
    using Clock = std::function<QDateTime()>;

    // The folders are worked out (and created) at first use from the
    // per-machine data folder in effect then.
    explicit setRunLogger(const QString &app_name = QStringLiteral("KoraAI"), int max_entries = 20);

    const QString app_name;
    const int max_entries;

    // Local time source for the hour of an entry; tests put in a fixed clock.
    void setClock(Clock clock);

    QString directory() const;  // run-log folder
    QString dirlogid() const;   // log-id folder
    // Per-machine data folder, app_name and name joined.
    QString _get_log_directory(const QString &name = QStringLiteral("logs")) const;

    // Appends the encrypted message to the current hour's file and trims the
    // folder. An empty message does nothing. False when the entry could not
    // be written (nothing trimmed then).
    bool set_logs(const QString &message);
    // Writes the encrypted JSON string of message to <md5>.log in dirlogid.
    LogIdResult set_logid(const QString &message);
    // Deletes entries, first in name order, while more than max_entries remain.
    void _maintain_log_file_count();

private:
    void ensureFolders() const;

    mutable std::once_flag foldersOnce_;
    mutable QString directory_;
    mutable QString dirlogid_;
    mutable std::mutex clockLock_;
    Clock clock_;
};

setRunLogger &setRunLoggerInstance();
extern setRunLogger &runLogger;
