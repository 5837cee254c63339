/*
 * Checks the install worker that runs a JSON plan of download steps. Each step's files wait in a
 * per-step cache folder, plain or as a 7z archive, and must be moved or unpacked into the install,
 * library or torch folders. Each test builds an old install and the step folders, runs the plan
 * through the fixture's runPlan or runWorker, and compares whole trees afterwards. Every run
 * should end in a single success or failure report. Any failure must leave the old install as it
 * was. Subclasses and a scripted 7zz tool, selected through the KORA_7ZZ environment variable,
 * inject a failing merge, a cancel and a full disk.
 */
#include "install/InstallFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace installtest;

namespace {

// Adds to the install fixture helpers for seeding an old install, packing archives and building
// plan steps.
class Worker : public InstallFolders {
protected:
    // A previous install the tests expect to find untouched after a failure.
    void putOldInstall()
    {
        writeFile(install + QStringLiteral("/demo"), "old program");
        writeFile(install + QStringLiteral("/config/user.ini"), "mine");
    }
    // The sorted relative paths that treeOf gives for the tree putOldInstall writes.
    QStringList oldInstallTree() const
    {
        return {QStringLiteral("config"), QStringLiteral("config/user.ini"), QStringLiteral("demo")};
    }

    // An archive made from files (path → content) at archivePath.
    void archiveOf(const QString &archivePath, const QMap<QString, QByteArray> &files, const QString &password)
    {
        // Each archive is packed from a fresh pack-N folder, so files from earlier archives never
        // slip in.
        const QString from = tmp.filePath(QStringLiteral("pack-%1").arg(++packs_));
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(from + u'/' + it.key(), it.value());
        // Collects each distinct first path segment, e.g. {"demo", "_internal/a.txt"} gives
        // "_internal" and "demo", so the archive holds whole top-level folders.
        QStringList tops;
        for (const QString &path : files.keys())
            if (!tops.contains(path.section(u'/', 0, 0)))
                tops << path.section(u'/', 0, 0);
        // -mhe=on also encrypts the archive's file names whenever a password is given.
        makeArchive(archivePath, from, tops, password, {QStringLiteral("-mhe=on")});
    }

    // A step whose files are moved as they are: filename is empty and BtoPath names the target
    // sub-folder inside the install.
    static Json plainStep(const char *id, const char *toPath)
    {
        return {{"type", "model"}, {"downtype", "model"}, {"id", id}, {"filename", ""}, {"BtoPath", toPath}, {"tips", "t"}};
    }

    // A step whose single file is an archive, unpacked with the given password.
    static Json archiveStep(const char *type, const char *id, const char *file, const char *password)
    {
        return {{"type", type}, {"downtype", "model"}, {"id", id}, {"filename", file}, {"iszip", true}, {"password", password}};
    }

private:
    // Counts archives packed so far; it numbers the pack folders.
    int packs_ = 0;
};

}  // namespace

TEST_F(Worker, EveryStepKindEndsUpInItsPlace)
{
    putOldInstall();
    // A libs step finds its archive under libspath/<libname>.
    archiveOf(KoraGlobals.libspath + QStringLiteral("/cuda/libcuda.7z"), {{QStringLiteral("lib/cuda.so"), "cuda"}},
              QStringLiteral("lib-pass"));
    // The test pairs step id "vendor/torch.2" with step folder "torch___2", and "vendor/app.v1"
    // with "app___v1".
    archiveOf(stepFolder(QStringLiteral("vendor"), QStringLiteral("torch___2")) + QStringLiteral("/torch.7z"),
              {{QStringLiteral("torch/x.py"), "torch"}}, QString());
    // An earlier torch install in t2; the result shows it is replaced by the archive's contents.
    writeFile(KoraGlobals.torchpath + QStringLiteral("/t2/old.txt"), "old torch");
    archiveOf(stepFolder(QStringLiteral("vendor"), QStringLiteral("app___v1")) + QStringLiteral("/app.7z"),
              {{QStringLiteral("demo"), "new program"}, {QStringLiteral("_internal/a.txt"), "from archive"}},
              QStringLiteral("密码"));
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("weights")) + QStringLiteral("/w.bin"), "weights");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("weights")) + QStringLiteral("/sub/x"), "x");
    // This later step also writes _internal/a.txt, and its copy must win over the archive's.
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("extra")) + QStringLiteral("/_internal/a.txt"), "later step");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("extra")) + QStringLiteral("/_internal/b.txt"), "b");

    Json libs = archiveStep("libs", "vendor/cudalib", "libcuda.7z", "lib-pass");
    libs["libname"] = "cuda";
    Json torch = archiveStep("torchlibs", "vendor/torch.2", "torch.7z", "");
    torch["dirname"] = "t2";
    Json app = archiveStep("model", "vendor/app.v1", "app.7z", "密码");
    // iszip given as the string "yes" still unpacks the archive, since demo ends up as "new
    // program".
    app["iszip"] = "yes";
    // The backslash in "models\\big" ends up as the nested folder models/big.
    const Json plan = {libs, torch, app, plainStep("vendor/weights", "models\\big"), plainStep("vendor/extra", "")};

    // A whole plan gives one report only, true when every step succeeded.
    EXPECT_EQ(runPlan(plan), std::vector<bool>{true});
    EXPECT_EQ(treeOf(install),
              QStringList({QStringLiteral("_internal"), QStringLiteral("_internal/a.txt"), QStringLiteral("_internal/b.txt"),
                           QStringLiteral("demo"), QStringLiteral("lib"), QStringLiteral("lib/cuda.so"),
                           QStringLiteral("models"), QStringLiteral("models/big"), QStringLiteral("models/big/sub"),
                           QStringLiteral("models/big/sub/x"), QStringLiteral("models/big/w.bin")}))
        << treeOf(install).join(u' ').toStdString();
    EXPECT_EQ(readFile(install + QStringLiteral("/_internal/a.txt")), QByteArray("later step"));
    EXPECT_EQ(readFile(install + QStringLiteral("/demo")), QByteArray("new program"));
    EXPECT_EQ(treeOf(KoraGlobals.torchpath + QStringLiteral("/t2")),
              QStringList({QStringLiteral("torch"), QStringLiteral("torch/x.py")}));
    // The libs archive stays where it was after unpacking, and the whole cache root is removed.
    EXPECT_TRUE(existsAt(KoraGlobals.libspath + QStringLiteral("/cuda/libcuda.7z")));
    EXPECT_FALSE(existsAt(cacheRoot));
    // Keeps only the top-level names of modules: only demo must remain there, with no cache folder
    // left.
    EXPECT_EQ(treeOf(modules).filter(QRegularExpression(QStringLiteral("^[^/]*$"))), QStringList{QStringLiteral("demo")});
}

TEST_F(Worker, UnsafePathsAndFolderValuesFailBeforeAnythingIsDeleted)
{
    putOldInstall();
    writeFile(KoraGlobals.torchpath + QStringLiteral("/keep.txt"), "shared");
    writeFile(KoraGlobals.torchpath + QStringLiteral("/t2/old.txt"), "old torch");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("torch")) + QStringLiteral("/torch.7z"), "x");
    struct Case {
        const char *key;
        const char *value;
    };
    // Each case breaks one field: ids with parent, absolute, drive or three-part paths; filenames
    // that climb out of their folder or are empty; torch folder names that are empty, "." or
    // escape upwards; and absolute or climbing BtoPath values.
    const Case cases[] = {
        {"id", "../x"}, {"id", "/abs/x"}, {"id", "a/b/c"}, {"id", "C:\\x"},
        {"filename", "..\\..\\x.7z"}, {"filename", "/etc/passwd"}, {"filename", ""},
        {"dirname", ""}, {"dirname", "."}, {"dirname", "t2/../.."}, {"dirname", "D:\\t"},
        {"BtoPath", "/etc"}, {"BtoPath", "..\\up"},
    };
    for (const Case &c : cases) {
        Json step = archiveStep("torchlibs", "vendor/torch", "torch.7z", "");
        step["dirname"] = "t2";
        if (std::string_view(c.key) == "BtoPath") {
            // BtoPath is checked on a plain move step, so these cases start from plainStep
            // instead.
            step = plainStep("vendor/torch", "");
        }
        step[c.key] = c.value;
        EXPECT_EQ(runPlan(Json::array({step})), std::vector<bool>{false}) << c.key << "=" << c.value;
        EXPECT_EQ(treeOf(install), oldInstallTree()) << c.key << "=" << c.value;
        EXPECT_EQ(readFile(KoraGlobals.torchpath + QStringLiteral("/t2/old.txt")), QByteArray("old torch"))
            << c.key << "=" << c.value;
        EXPECT_TRUE(existsAt(KoraGlobals.torchpath + QStringLiteral("/keep.txt")));
        // The cache folder still exists after each refused plan.
        EXPECT_TRUE(existsAt(cache));
    }
}

TEST_F(Worker, FolderGuardsRefuseForeignFolders)
{
    putOldInstall();
    const QString base = tmp.filePath(QStringLiteral("D/KoraAImodules"));
    struct Case {
        QString fileDir;
        QString cacheDir;
    };
    // Bad install or cache folders: relative paths, a module under another base, modules itself or
    // a folder above it, the cache root itself, a cache folder name not in the down_<n> form, and
    // a cache folder under another tree.
    const Case cases[] = {
        {QStringLiteral("demo"), cache},
        {base + QStringLiteral("/demo"), cache},
        {modules, cache},
        {modules + QStringLiteral("/cachedowns"), cache},
        {modules + QStringLiteral("/.."), cache},
        {install, cacheRoot},
        {install, cacheRoot + QStringLiteral("/down_x1")},
        {install, base + QStringLiteral("/cachedowns/down_1")},
        {install, tmp.filePath(QStringLiteral("other/modules/cachedowns/down_1"))},
        {install, QStringLiteral("modules/cachedowns/down_1")},
    };
    for (const Case &c : cases) {
        DownMoveFileThread worker;
        EXPECT_EQ(runWorker(worker, Json::array({plainStep("vendor/x", "")}), c.fileDir, c.cacheDir),
                  std::vector<bool>{false})
            << c.fileDir.toStdString() << " " << c.cacheDir.toStdString();
        EXPECT_EQ(treeOf(install), oldInstallTree());
        // A refused run must not create any temporary folder in the cache.
        EXPECT_TRUE(treeOf(cache).isEmpty()) << "no temporary folder is made";
    }
}

TEST_F(Worker, FailedArchiveLeavesLaterStepsAndTheInstallAlone)
{
    putOldInstall();
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("first")) + QStringLiteral("/one.txt"), "1");
    archiveOf(stepFolder(QStringLiteral("vendor"), QStringLiteral("app")) + QStringLiteral("/app.7z"),
              {{QStringLiteral("demo"), "new"}}, QStringLiteral("right"));
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("last")) + QStringLiteral("/three.txt"), "3");
    // The middle step's password is wrong, so unpacking fails after the first step has run.
    const Json plan = {plainStep("vendor/first", ""), archiveStep("model", "vendor/app", "app.7z", "wrong"),
                       plainStep("vendor/last", "")};
    testing::internal::CaptureStdout();
    const auto reports = runPlan(plan);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reports, std::vector<bool>{false});
    // The console must show the unpack failure but never the password given in the step.
    EXPECT_NE(console.find("解压失败："), std::string::npos);
    EXPECT_EQ(console.find("wrong"), std::string::npos) << "the password is never printed";
    EXPECT_EQ(treeOf(install), oldInstallTree());
    // The step after the failure is never processed, so its file stays in its step folder.
    EXPECT_TRUE(existsAt(stepFolder(QStringLiteral("vendor"), QStringLiteral("last")) + QStringLiteral("/three.txt")));
    // The first step's file stays in the temporary cache folder and is not merged into the
    // install.
    EXPECT_EQ(treeOf(cache).filter(QStringLiteral("one.txt")).size(), 1) << "kept in the temporary folder";
}

TEST_F(Worker, MissingRequiredFieldsFailOnce)
{
    putOldInstall();
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("x")) + QStringLiteral("/f"), "f");
    Json noBtoPath = plainStep("vendor/x", "");
    noBtoPath.erase("BtoPath");
    Json noType = archiveStep("model", "vendor/x", "f", "");
    noType.erase("type");
    Json noPassword = archiveStep("model", "vendor/x", "f", "");
    noPassword.erase("password");
    // A libs step with no libname fails like the steps with erased keys.
    Json noLibname = archiveStep("libs", "vendor/x", "f", "");
    for (const Json &step : {noBtoPath, noType, noPassword, noLibname}) {
        EXPECT_EQ(runPlan(Json::array({step})), std::vector<bool>{false}) << step.dump();
        EXPECT_EQ(treeOf(install), oldInstallTree());
    }
    // A plan that is an object and not an array also fails with one report.
    EXPECT_EQ(runPlan(Json::object()), std::vector<bool>{false}) << "a plan that is no list";
}

namespace {

// Fails the final merge after its first entry has been moved.
class FailingMerge : public DownMoveFileThread {
public:
    // Set by the test to the install path, so only the final merge into it is made to fail.
    QString installFolder;
    // Other moves run normally. The merge into the install moves one entry, then throws, so the
    // worker has to undo a half-finished merge.
    void start_move(const QString &AtoPath, const QString &BtoPath) override
    {
        if (BtoPath != installFolder) {
            DownMoveFileThread::start_move(AtoPath, BtoPath);
            return;
        }
        QDir().mkpath(BtoPath);
        // value(0) gives an empty name when AtoPath has no entries.
        const QString first = QDir(AtoPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).value(0);
        QFile::rename(AtoPath + u'/' + first, BtoPath + u'/' + first);
        throw std::runtime_error("disk full");
    }
};

}  // namespace

TEST_F(Worker, ErrorMidMergeGivesOneFailureAndTheOldInstallBack)
{
    putOldInstall();
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("app")) + QStringLiteral("/a.txt"), "a");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("app")) + QStringLiteral("/b.txt"), "b");
    FailingMerge worker;
    worker.installFolder = install;
    EXPECT_EQ(runWorker(worker, Json::array({plainStep("vendor/app", "")}), install, cache), std::vector<bool>{false});
    EXPECT_EQ(treeOf(install), oldInstallTree());
    EXPECT_EQ(readFile(install + QStringLiteral("/demo")), QByteArray("old program"));
    // Hidden entries are listed too, so a leftover dot-folder from the undo would also fail the
    // check.
    EXPECT_EQ(QDir(modules).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("cachedowns"), QStringLiteral("demo")}));
}

TEST_F(Worker, UpdateMergesInPlaceAndKeepsConfig)
{
    writeFile(install + QStringLiteral("/config/user.ini"), "mine");
    writeFile(install + QStringLiteral("/keep.txt"), "kept");
    writeFile(install + QStringLiteral("/_internal/old.txt"), "old");
    writeFile(install + QStringLiteral("/_internal/sub/old"), "old");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("base")) + QStringLiteral("/config/user.ini"), "default");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("base")) + QStringLiteral("/_internal/new.txt"), "new");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("base")) + QStringLiteral("/_internal/sub/new"), "new");
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("patch")) + QStringLiteral("/config/extra.ini"), "extra");
    Json patch = plainStep("vendor/patch", "");
    // Marks the second step as an update, which makes the worker merge into the existing install.
    patch["type"] = "updown";
    DownMoveFileThread worker;
    EXPECT_EQ(runWorker(worker, Json::array({plainStep("vendor/base", ""), patch}), install, cache), std::vector<bool>{true});
    EXPECT_TRUE(worker.is_update);
    EXPECT_EQ(treeOf(install),
              QStringList({QStringLiteral("_internal"), QStringLiteral("_internal/new.txt"), QStringLiteral("_internal/old.txt"),
                           QStringLiteral("_internal/sub"), QStringLiteral("_internal/sub/new"), QStringLiteral("config"),
                           QStringLiteral("config/user.ini"), QStringLiteral("keep.txt")}))
        << treeOf(install).join(u' ').toStdString();
    // The existing config/user.ini keeps "mine" over the step's "default". config/extra.ini is not
    // installed, and files the steps do not carry (keep.txt, _internal/old.txt) stay.
    EXPECT_EQ(readFile(install + QStringLiteral("/config/user.ini")), QByteArray("mine"));
    EXPECT_FALSE(existsAt(cacheRoot));
}

namespace {

// For its lifetime, makes the worker run a shell script in place of 7zz: it writes the script,
// makes it executable for the owner and points KORA_7ZZ at it. The destructor clears the variable
// again.
class ToolInPlace {
public:
    explicit ToolInPlace(const QString &path, const QByteArray &script)
    {
        writeFile(path, "#!/bin/sh\n" + script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KORA_7ZZ", path.toLocal8Bit());
    }
    ~ToolInPlace() { qunsetenv("KORA_7ZZ"); }
};

}  // namespace

TEST_F(Worker, CancelEndsTheRunning7zz)
{
    putOldInstall();
    writeFile(stepFolder(QStringLiteral("vendor"), QStringLiteral("app")) + QStringLiteral("/app.7z"), "x");
    const QString pidFile = tmp.filePath(QStringLiteral("pid"));
    ToolInPlace tool(tmp.filePath(QStringLiteral("tool/7zz")),
                     QStringLiteral("echo $$ > '%1.tmp'; mv '%1.tmp' '%1'; exec sleep 60\n").arg(pidFile).toUtf8());
    DownMoveFileThread worker;
    QSignalSpy spy(&worker, &DownMoveFileThread::movefinished);
    worker.set_data(Json::array({archiveStep("model", "vendor/app", "app.7z", "pw")}), install, cache);
    QElapsedTimer timer;
    timer.start();
    worker.start();
    // Polls for the pid file for up to 20 seconds, which shows the tool is running.
    while (!QFileInfo::exists(pidFile) && timer.elapsed() < 20000)
        QThread::msleep(10);
    const pid_t pid = readFile(pidFile).trimmed().toInt();
    // Cancels while the tool is still sleeping; the worker must end it and report a single
    // failure.
    worker.cancel();
    ASSERT_TRUE(worker.wait(20000));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    ASSERT_GT(pid, 0);
    // kill with signal 0 only tests whether the process exists; a nonzero result means it is gone.
    EXPECT_NE(::kill(pid, 0), 0) << "7zz still runs";
    EXPECT_EQ(treeOf(install), oldInstallTree());
}

TEST_F(Worker, FullDiskFailsAndKeepsTheInstall)
{
    putOldInstall();
    // A 3 MiB file (3 << 20), larger than the 1 MiB limit set below, so writing it out fails.
    QByteArray noise(3 << 20, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    archiveOf(stepFolder(QStringLiteral("vendor"), QStringLiteral("app")) + QStringLiteral("/app.7z"),
              {{QStringLiteral("demo"), "new"}, {QStringLiteral("big.bin"), noise}}, QStringLiteral("pw"));
    // A file-size limit that 7zz inherits stands in for a full volume.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is saved so it can be restored after the run.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 1 << 20 bytes: any single file written above 1 MiB fails.
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 7zz process started here inherits the lowered limit and fails writing big.bin; the old
    // install must survive.
    const auto reports = runPlan(Json::array({archiveStep("model", "vendor/app", "app.7z", "pw")}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(treeOf(install), oldInstallTree());
    EXPECT_EQ(readFile(install + QStringLiteral("/demo")), QByteArray("old program"));
}
