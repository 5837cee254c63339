/*
 * Polls /proc every 10 ms on a thread that the constructor starts and the destructor stops and
 * joins. On each round it rereads every process's command line and acts only on lines that changed
 * since that pid's last accepted read. For each such line it resolves the executable and rereads
 * the line to make sure the two belong together. Under the mutex it then adds a leak entry for
 * each secret found and a ProcessSeen entry when the executable lies below a watched folder.
 * seen() and leaks() return copies taken under the same mutex, and hasEnded works on its own from
 * /proc/<pid>/stat.
 */
#include "ProcessWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>

#include <chrono>
#include <cctype>
#include <dirent.h>

namespace e2e {
namespace {

QByteArray readSmallFile(const QByteArray &path)
{
    QFile file(QString::fromLocal8Bit(path));
    // An unreadable file gives an empty array; an empty command line (exited process, kernel
    // thread) is skipped by the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<qint64> runningPids()
{
    QList<qint64> pids;
    DIR *proc = opendir("/proc");
    if (!proc)
        return pids;
    while (const dirent *entry = readdir(proc)) {
        // Only all-digit names are processes, so entries such as "self" or "sys" fall out here.
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            pids.append(QByteArray(entry->d_name).toLongLong());
    }
    closedir(proc);
    return pids;
}

}  // namespace

ProcessWatch::ProcessWatch(QStringList folders, QList<QByteArray> secrets)
    : folders_(std::move(folders)), secrets_(std::move(secrets))
{
    thread_ = std::thread([this] {
        // Every command line is read again on each round: a process shows
        // its parent's until it has started its own program.
        QHash<qint64, QByteArray> lastLine;
        while (!stop_.load()) {
            for (qint64 pid : runningPids()) {
                const QByteArray cmdline = "/proc/" + QByteArray::number(pid) + "/cmdline";
                const QByteArray line = readSmallFile(cmdline);
                if (line.isEmpty() || lastLine.value(pid) == line)
                    continue;
                // Empty when the link cannot be read, in which case a leak is reported as "pid N"
                // instead.
                const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
                // A program that started in between is read on the next round.
                if (readSmallFile(cmdline) != line)
                    continue;
                lastLine.insert(pid, line);
                QMutexLocker lock(&mutex_);
                for (const QByteArray &secret : secrets_)
                    if (line.contains(secret))
                        leaks_.append(program.isEmpty() ? QStringLiteral("pid %1").arg(pid) : program);
                for (const QString &folder : folders_) {
                    // The added '/' keeps folder "/opt/a" from matching "/opt/ab/x".
                    if (program.startsWith(folder + u'/')) {
                        QStringList arguments;
                        // cmdline is NUL-separated with a trailing NUL: "ls\0-l\0" splits to "ls",
                        // "-l", "" and the empty last part is dropped below.
                        for (const QByteArray &part : line.split('\0'))
                            arguments << QString::fromLocal8Bit(part);
                        if (line.endsWith('\0'))
                            arguments.removeLast();
                        seen_.append({pid, program, arguments});
                        // One entry per process even when several folders contain the program.
                        break;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

ProcessWatch::~ProcessWatch()
{
    // Seen by the thread at the top of its next round, so join waits at most for one scan plus the
    // sleep.
    stop_.store(true);
    thread_.join();
}

QList<ProcessSeen> ProcessWatch::seen() const
{
    QMutexLocker lock(&mutex_);
    return seen_;
}

QStringList ProcessWatch::leaks() const
{
    QMutexLocker lock(&mutex_);
    return leaks_;
}

bool ProcessWatch::hasEnded(qint64 pid)
{
    const QByteArray stat = readSmallFile("/proc/" + QByteArray::number(pid) + "/stat");
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const qsizetype close = stat.lastIndexOf(')');
    // A missing or truncated stat file counts as ended.
    if (close < 0 || close + 2 >= stat.size())
        return true;
    // For "42 (a) b) S 1" the last ')' is the name's end and close + 2 lands on 'S'.
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace e2e
