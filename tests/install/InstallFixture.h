#pragma once
// A module's folders for the install worker: <base>/modules/demo as the
// install folder, its download folder under cachedowns, and the shared
// library and torch folders.
#include "install/ArchiveFixture.h"
#include "module/common/globals/koraglobals.h"
#include "module/views/pagedown/myDownIng/downMove/DownMoveFileThread.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace installtest {

using Json = nlohmann::ordered_json;

class InstallFolders : public testing::Test {
protected:
    QTemporaryDir tmp;
    QString modules;
    QString install;
    QString cacheRoot;
    QString cache;

    void SetUp() override
    {
        modules = tmp.filePath(QStringLiteral("D/KoraAImodules/modules"));
        install = modules + QStringLiteral("/demo");
        cacheRoot = modules + QStringLiteral("/cachedowns");
        cache = cacheRoot + QStringLiteral("/down_1700000000");
        KoraGlobals.libspath = tmp.filePath(QStringLiteral("appdata/KoraAI/library/Libs"));
        KoraGlobals.torchpath = tmp.filePath(QStringLiteral("appdata/KoraAI/library/torchlibs"));
        QDir().mkpath(KoraGlobals.libspath);
        QDir().mkpath(KoraGlobals.torchpath);
        QDir().mkpath(cache);
    }

    // The folder a step with this id was fetched into.
    QString stepFolder(const QString &owner, const QString &folderName) const
    {
        return cache + u'/' + owner + u'/' + folderName;
    }

    // Runs the worker to its end; the values movefinished carried.
    static std::vector<bool> runWorker(DownMoveFileThread &worker, const Json &plan, const QString &fileDir,
                                       const QString &cacheDir)
    {
        QSignalSpy spy(&worker, &DownMoveFileThread::movefinished);
        worker.set_data(plan, fileDir, cacheDir);
        worker.start();
        worker.wait();
        std::vector<bool> reports;
        for (const QList<QVariant> &args : spy)
            reports.push_back(args.at(0).toBool());
        return reports;
    }

    std::vector<bool> runPlan(const Json &plan)
    {
        DownMoveFileThread worker;
        return runWorker(worker, plan, install, cache);
    }
};

}  // namespace installtest
