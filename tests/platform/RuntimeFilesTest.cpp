// What our programs leave in the runtime folder, removed only when none runs.
#include "platform/DataFolders.h"
#include "platform/ModuleProcesses.h"
#include "platform/NamedMutex.h"
#include "platform/RestoreChannel.h"
#include "platform/RuntimeFiles.h"
#include "support/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// This is the name of the main program's single-instance guard, as held in the second case below.
const QString kMainGuard = QStringLiteral("##||KORAAI_MAIN_MUTEX||##");

bool exists(const QString &path)
{
    // A symlink whose target is gone still counts as left behind, even though exists() follows the
    // link.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

}  // namespace

TEST(RuntimeFiles, GoOnlyWhenNoneOfOurProgramsRuns)
{
    struct Case {
        const char *name;
        // Starts what runs during the removal; it ends with the returned holder.
        std::function<std::shared_ptr<void>()> running;
        bool removed;
    };
    const Case cases[] = {
        {"nothing runs", [] { return std::shared_ptr<void>(); }, true},
        {"the main program holds its guard",
         [] {
             auto guard = std::make_shared<platform::NamedMutex>(kMainGuard);
             EXPECT_TRUE(guard->held());
             // The aliasing constructor shares ownership with the guard while the pointer stays
             // untyped.
             return std::shared_ptr<void>(guard, guard.get());
         },
         false},
        {"a module serves its pipe",
         [] {
             auto server = std::make_shared<QLocalServer>();
             const QString pipe = platform::modulePipePath(QStringLiteral("running"));
             // A leftover pipe file from an earlier run would make listen fail.
             QFile::remove(pipe);
             EXPECT_TRUE(server->listen(pipe));
             return std::shared_ptr<void>(server, server.get());
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString runtime = platform::runtimeFolder();
        { platform::NamedMutex ended(kMainGuard); }
        testenv::leaveStaleSocket(runtime + QStringLiteral("/main-restore.sock"));
        testenv::leaveStaleSocket(platform::modulePipePath(QStringLiteral("stopped")));
        const QStringList left{platform::NamedMutex::lockFilePath(kMainGuard), runtime + QStringLiteral("/main-restore.sock"),
                               platform::modulePipePath(QStringLiteral("stopped"))};
        std::shared_ptr<void> running = c.running();

        // The call returns true only when it removed the files. With a guard held or a pipe
        // served, everything stays.
        EXPECT_EQ(platform::removeRuntimeFilesWhenIdle(), c.removed);
        for (const QString &path : left)
            EXPECT_EQ(exists(path), !c.removed) << path.toStdString();
        EXPECT_EQ(exists(runtime), !c.removed);
        running.reset();
        // Once the running holder is released, a second call must succeed and take the runtime
        // folder with it.
        if (!c.removed) {
            EXPECT_TRUE(platform::removeRuntimeFilesWhenIdle());
        }
        EXPECT_FALSE(exists(runtime));
    }
}
