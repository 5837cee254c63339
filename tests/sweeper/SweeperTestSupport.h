#pragma once
// Module folders on disk for the remover's tests, and runs of its workers.
#include "module/app/Sweeper/FolderSizeCalculator.h"
#include "module/app/Sweeper/UninstallFoldersThread.h"
#include "support/Files.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace sweepertest {

inline constexpr qint64 kGiB = qint64(1) << 30;

// A file of that size whose blocks are never written (costs no disk space).
inline void sparseFile(const QString &path, qint64 size)
{
    testenv::writeFile(path, QByteArray());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(size));
}

// count files in one folder below modules: count entries (the folder too).
inline void moduleWithFiles(const QString &modules, int count)
{
    for (int i = 0; i < count; ++i)
        testenv::writeFile(modules + QStringLiteral("/demo/f%1").arg(i), "x");
}

inline std::pair<int, int> countOf(const QStringList &paths)
{
    sweeper::FolderSizeCalculator count(paths);
    QSignalSpy result(&count, &sweeper::FolderSizeCalculator::result_ready);
    count.start();
    count.wait();
    if (result.size() != 1) {
        ADD_FAILURE() << "result_ready came " << result.size() << " times";
        return {-1, -1};
    }
    return {result.front().at(0).toInt(), result.front().at(1).toInt()};
}

// A file that not even root can delete: marked immutable where the file
// system allows it, else kept on a read-only file system mounted in its folder.
// skipReason() is empty when one of the two worked.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString &path) : path_(path)
    {
        testenv::writeFile(path);
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0) {
            how_ = How::Immutable;
            return;
        }
        QFile::remove(path);
        const QString folder = QFileInfo(path).path();
        auto mount = [](const QStringList &args) { return QProcess::execute(QStringLiteral("mount"), args) == 0; };
        if (mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), folder})) {
            how_ = How::Mounted;
            testenv::writeFile(path);
            if (mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}))
                return;
            release();
        }
        reason_ = "neither chattr +i nor a read-only mount works here (needs root)";
    }
    ~UndeletableFile() { release(); }
    UndeletableFile(const UndeletableFile &) = delete;
    UndeletableFile &operator=(const UndeletableFile &) = delete;

    const char *skipReason() const { return how_ == How::None ? reason_ : ""; }

private:
    void release()
    {
        if (how_ == How::Immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        else if (how_ == How::Mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), QFileInfo(path_).path()});
        how_ = How::None;
    }

    enum class How { None, Immutable, Mounted };
    QString path_;
    How how_ = How::None;
    const char *reason_ = "";
};

struct Report {
    int progress;
    QString path;
};

struct DeletionRun {
    std::vector<Report> reports;
    int finished = 0;
    std::vector<sweeper::LeftFolder> leftovers;
};

// onReport runs on the deletion's thread at each report, before it goes on.
inline DeletionRun deleteFolders(const QStringList &folders, int total,
                                 const std::function<void(const Report &)> &onReport = {})
{
    sweeper::UninstallFoldersThread deletion(folders, total);
    DeletionRun run;
    QObject::connect(&deletion, &sweeper::UninstallFoldersThread::progress_changed, &deletion,
                     [&](int progress, const QString &path) {
                         run.reports.push_back({progress, path});
                         if (onReport)
                             onReport(run.reports.back());
                     },
                     Qt::DirectConnection);
    QObject::connect(&deletion, &sweeper::UninstallFoldersThread::finished, &deletion, [&] { ++run.finished; },
                     Qt::DirectConnection);
    deletion.start();
    deletion.wait();
    run.leftovers = deletion.leftovers();
    return run;
}

inline std::vector<int> percents(const DeletionRun &run)
{
    std::vector<int> all;
    for (const Report &r : run.reports)
        all.push_back(r.progress);
    return all;
}

}  // namespace sweepertest
