#pragma once
// Module folders on disk for the remover's tests, and runs of its workers.
#include "module/app/Sweeper/FolderSizeCalculator.h"
#include "module/app/Sweeper/UninstallFoldersThread.h"
#include "support/Files.h"

#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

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

struct Report {
    int progress;
    QString path;
};

struct DeletionRun {
    std::vector<Report> reports;
    int finished = 0;
};

inline DeletionRun deleteFolders(const QStringList &folders, int total)
{
    sweeper::UninstallFoldersThread deletion(folders, total);
    DeletionRun run;
    QObject::connect(&deletion, &sweeper::UninstallFoldersThread::progress_changed, &deletion,
                     [&](int progress, const QString &path) { run.reports.push_back({progress, path}); },
                     Qt::DirectConnection);
    QObject::connect(&deletion, &sweeper::UninstallFoldersThread::finished, &deletion, [&] { ++run.finished; },
                     Qt::DirectConnection);
    deletion.start();
    deletion.wait();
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
