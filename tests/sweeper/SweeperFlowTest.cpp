// The remover's whole flow in this process, with the process end put in by
// the test: keep, remove (count, question, deletion, clean-up), and every
// way out with its exit code and what it leaves behind.
#include "SweeperTestSupport.h"

#include "module/app/Sweeper/Sweeper.h"
#include "module/common/globals/ProcessEnd.h"
#include "module/common/utils/RegSetting.h"
#include "platform/DataFolders.h"
#include "platform/ModuleProcesses.h"
#include "platform/NamedMutex.h"
#include "platform/OneRootVolume.h"
#include "support/Dialogs.h"
#include "support/Pictures.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace sweepertest;
using sweeper::Sweeper;
using testenv::existsAt;
using testenv::writeFile;

namespace {

// The expected texts are non-ASCII literals, so they are read explicitly as UTF-8.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Only key names are compared, not stored values, so tests check which records survive rather than
// what they hold.
QStringList keysOf(toolRegSetting &scope)
{
    return scope.get_all_settings().keys();
}

// Each test gets a fresh temporary disk with one base folder holding a module and a sibling
// cachedowns folder, plus stored records that point at that base. The process end is replaced, so
// exit codes collect in codes and the test process keeps running. Message boxes are answered by
// steps queued with onQuestion, in the order they were queued.
class SweeperFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // modules is the folder the remover deletes; cachedowns sits beside it in the same base,
        // and the tests expect it to survive.
        base = disk.filePath(QStringLiteral("one/KoraAImodules"));
        modules = base + QStringLiteral("/modules");
        writeFile(modules + QStringLiteral("/demo/demo"));
        writeFile(base + QStringLiteral("/cachedowns/keep.txt"));
        store({{QStringLiteral("demo"), base}});
    }

    // The records and data folders that a run of the client leaves.
    void store(const QVariantMap &modulePaths)
    {
        // All three scopes are cleared first, so every loop iteration starts from the same five
        // window keys, one installed module and the given paths, whatever an earlier case removed.
        for (toolRegSetting *scope : {&RegWindowSettings, &RegInstalled, &RegModulespath})
            scope->clearSettings();
        // These are five window keys: Keep must leave only theme, and expectUntouched counts all
        // five.
        for (const char *key : {"token", "minimized", "windowHeight", "windowWidth", "theme"})
            RegWindowSettings.setValue(QString::fromLatin1(key), QStringLiteral("1"));
        RegInstalled.setValue(QStringLiteral("demo"), QStringLiteral("7"));
        for (auto it = modulePaths.cbegin(); it != modulePaths.cend(); ++it)
            RegModulespath.setValue(it.key(), it.value());
        // One file in each data folder creates that folder, so existsAt on the folder shows
        // whether the remover deleted it.
        writeFile(userData + QStringLiteral("/cache/images/a.png"));
        writeFile(machineData + QStringLiteral("/logs/a.log"));
    }

    // What every declined or cancelled flow must leave: all records, the module file and both data
    // folders.
    void expectUntouched()
    {
        EXPECT_EQ(keysOf(RegWindowSettings).size(), 5);
        EXPECT_EQ(keysOf(RegInstalled), QStringList{QStringLiteral("demo")});
        EXPECT_FALSE(keysOf(RegModulespath).isEmpty());
        EXPECT_TRUE(existsAt(modules + QStringLiteral("/demo/demo")));
        EXPECT_TRUE(existsAt(userData));
        EXPECT_TRUE(existsAt(machineData));
    }

    // In the remove flows the end comes after questions and deletion threads have run, so the
    // event loop is run for up to 60 s.
    bool ended() { return testenv::waitUntil([&] { return !codes.empty(); }, 60000); }

    // Answers the question once it shows.
    void onQuestion(std::function<void(QMessageBox *)> act)
    {
        // Returns false when no message box is open yet, so the step does not count as done before
        // the question appears.
        script.add([act](QWidget *) {
            QMessageBox *box = testenv::takeOpenDialog<QMessageBox>(nullptr);
            if (!box)
                return false;
            act(box);
            return true;
        });
    }

    // radioButton_2 is the remove option; without this click the window takes the keep path, as
    // the Keep test shows.
    static void chooseRemove(Sweeper &window)
    {
        window.radioButton_2->click();
    }

    QTemporaryDir disk;
    QString base, modules;
    // Built from APPDATA and PROGRAMDATA, which testenv::prepare() points below the temporary
    // root.
    const QString userData = qEnvironmentVariable("APPDATA") + QStringLiteral("/KoraAI");
    const QString machineData = qEnvironmentVariable("PROGRAMDATA") + QStringLiteral("/KoraAI");
    std::vector<int> codes;
    // While the fixture lives, each exit the remover asks for is appended to codes, so one test
    // can run several windows and then read their codes.
    kora::ScopedProcessEnd end{[this](int code) { codes.push_back(code); }};
    testenv::DialogScript script{nullptr, testenv::DialogScript::Others::Leave};
};

}  // namespace

TEST_F(SweeperFlow, KeepForgetsOnlyTheLoginAndWindowSize)
{
    // Both checkbox states: Keep ignores the box, removes token, minimized, windowHeight and
    // windowWidth, and exits with 0.
    for (bool box : {false, true}) {
        SCOPED_TRACE(box);
        codes.clear();
        store({{QStringLiteral("demo"), base}});
        Sweeper window;
        window.show();
        window.checkBox->setChecked(box);
        // Keep finishes inside the click, so codes is checked without waiting.
        QTest::mouseClick(window.pushButton, Qt::LeftButton);
        EXPECT_EQ(codes, std::vector<int>{0});
        EXPECT_EQ(keysOf(RegWindowSettings), QStringList{QStringLiteral("theme")});
        EXPECT_EQ(keysOf(RegInstalled), QStringList{QStringLiteral("demo")});
        EXPECT_EQ(keysOf(RegModulespath), QStringList{QStringLiteral("demo")});
        EXPECT_TRUE(existsAt(modules + QStringLiteral("/demo/demo")));
        EXPECT_TRUE(existsAt(userData));
        EXPECT_TRUE(existsAt(machineData));
    }
}

TEST_F(SweeperFlow, RemovingWithNothingToCountClearsTheRecordsAndDataFolders)
{
    struct Case {
        const char *name;
        QVariantMap modulePaths;
        bool box;
    };
    // If no base is stored, or none that is stored exists, there is nothing to count: no question
    // appears and the exit is immediate.
    const Case cases[] = {
        {"no base folders stored", {}, false},
        {"no base folders stored, box checked", {}, true},
        {"no stored base exists", {{QStringLiteral("demo"), disk.filePath(QStringLiteral("gone/KoraAImodules"))}}, false},
        {"no stored base exists, box checked",
         {{QStringLiteral("demo"), disk.filePath(QStringLiteral("gone/KoraAImodules"))}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        store(c.modulePaths);
        Sweeper window;
        window.show();
        chooseRemove(window);
        window.checkBox->setChecked(c.box);
        QTest::mouseClick(window.pushButton, Qt::LeftButton);
        EXPECT_EQ(codes, std::vector<int>{0});
        // No message box showed up that the script did not expect.
        EXPECT_EQ(script.unexpected, 0);
        EXPECT_TRUE(keysOf(RegInstalled).isEmpty());
        // The box decides whether window settings and module paths go; with no paths stored, the
        // paths scope is empty either way.
        EXPECT_EQ(keysOf(RegWindowSettings).isEmpty(), c.box);
        EXPECT_EQ(keysOf(RegModulespath).isEmpty(), c.box || c.modulePaths.isEmpty());
        EXPECT_FALSE(existsAt(userData));
        EXPECT_FALSE(existsAt(machineData));
        // Here the stored paths never name the base that holds the module, so the module stays.
        EXPECT_TRUE(existsAt(modules + QStringLiteral("/demo/demo")));
    }
}

TEST_F(SweeperFlow, ListsTheModulesFolderOfEachPickedBaseOnce)
{
    // The base directly under this folder must still be listed once OneRootVolume below has made
    // the folder the root of a volume.
    const QString root = disk.filePath(QStringLiteral("volume"));
    QDir().mkpath(root + QStringLiteral("/KoraAImodules"));
    // These two folders differ only in case; on a case-sensitive file system they are separate
    // bases, and both are listed.
    const QString upper = disk.filePath(QStringLiteral("Case/KoraAImodules"));
    const QString lower = disk.filePath(QStringLiteral("case/KoraAImodules"));
    QDir().mkpath(upper);
    QDir().mkpath(lower);
    // What the guard refuses: any other folder, a link to a base, a base whose "modules" is a link.
    const QString home = disk.filePath(QStringLiteral("home"));
    writeFile(home + QStringLiteral("/modules/mine.txt"));
    const QString linkedBase = disk.filePath(QStringLiteral("linked/KoraAImodules"));
    QDir().mkpath(disk.filePath(QStringLiteral("linked")));
    QFile::link(base, linkedBase);
    const QString linkedModules = disk.filePath(QStringLiteral("modlink/KoraAImodules"));
    QDir().mkpath(linkedModules);
    QFile::link(home + QStringLiteral("/modules"), linkedModules + QStringLiteral("/modules"));

    // The a_ to i_ key prefixes fix the map's sorted order, and final_paths follows that order.
    // The missing base, the trailing-slash duplicate of base, the home folder, the linked base and
    // the base with a linked modules folder all drop out.
    store({{QStringLiteral("a_root"), root},
           {QStringLiteral("b_missing"), disk.filePath(QStringLiteral("gone/KoraAImodules"))},
           {QStringLiteral("c_same"), base},
           {QStringLiteral("d_same"), base + QStringLiteral("/")},
           {QStringLiteral("e_upper"), upper},
           {QStringLiteral("f_lower"), lower},
           {QStringLiteral("g_home"), home},
           {QStringLiteral("h_linked"), linkedBase},
           {QStringLiteral("i_modlink"), linkedModules}});
    platformtest::OneRootVolume volume(root);

    QString question;
    onQuestion([&](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    Sweeper window;
    window.show();
    chooseRemove(window);
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    // Four entries: the volume root's modules, base's modules, then upper and lower, each listed
    // once.
    EXPECT_EQ(window.final_paths, QStringList({root + QStringLiteral("/KoraAImodules/modules"), modules,
                                               upper + QStringLiteral("/modules"), lower + QStringLiteral("/modules")}));
    ASSERT_TRUE(ended());
    EXPECT_EQ(codes, std::vector<int>{66});
    // The bases hold only empty folders, so the question shows 0 GB; answering No ends with 66 and
    // changes nothing.
    EXPECT_EQ(question, text("您确定要删除所有已安装的模块吗，模块总大小约0GB?"));
    expectUntouched();
    // The file reached through the linked modules folder is untouched.
    EXPECT_TRUE(existsAt(home + QStringLiteral("/modules/mine.txt")));
}

TEST_F(SweeperFlow, RemovingAllAsksWithTheSizeThenDeletesAndClearsEverything)
{
    // A sparse file has a 12.9 GiB size but takes little disk space. The question shows 12, so the
    // size is cut down to whole gigabytes, not rounded.
    sparseFile(modules + QStringLiteral("/demo/weights.bin"), qint64(12.9 * kGiB));
    QString question, title;
    bool countingState = false;
    Sweeper window;
    onQuestion([&](QMessageBox *box) {
        question = box->text();
        title = box->windowTitle();
        // Captured while the question is open: Next is disabled and shows the counting text, both
        // options are locked, and Cancel and the box stay usable.
        countingState = !window.pushButton->isEnabled()
            && window.pushButton->text() == text("正在计算模块大小，请稍等") && !window.radioButton->isEnabled()
            && !window.radioButton_2->isEnabled() && window.pushButton_2->isEnabled() && window.checkBox->isEnabled();
        // The box may still be changed while the question is open.
        window.checkBox->setChecked(true);
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), text("是"));
        EXPECT_EQ(box->button(QMessageBox::No)->text(), text("否"));
        // The box was checked during the question, and that still takes effect: the checks below
        // expect the window settings cleared.
        box->button(QMessageBox::Yes)->click();
    });
    window.show();
    chooseRemove(window);
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    ASSERT_TRUE(ended());

    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(question, text("您确定要删除所有已安装的模块吗，模块总大小约12GB?"));
    EXPECT_EQ(title, text("确认卸载"));
    EXPECT_TRUE(countingState);
    // Only the modules folder goes; cachedowns in the same base stays.
    EXPECT_FALSE(existsAt(modules));
    EXPECT_TRUE(existsAt(base + QStringLiteral("/cachedowns/keep.txt")));
    EXPECT_TRUE(keysOf(RegInstalled).isEmpty());
    EXPECT_TRUE(keysOf(RegModulespath).isEmpty());
    EXPECT_TRUE(keysOf(RegWindowSettings).isEmpty());
    EXPECT_FALSE(existsAt(userData));
    EXPECT_FALSE(existsAt(machineData));
    // Progress ends at 100, and the label keeps the text of the last deletion step.
    EXPECT_EQ(window.progressBar_2->value(), 100);
    EXPECT_EQ(window.label_4->text(), QStringLiteral("delete torch libs .."));
}

TEST_F(SweeperFlow, CloseIsIgnoredWhileDeleting)
{
    for (int i = 0; i < 50; ++i)
        writeFile(modules + QStringLiteral("/demo/part%1").arg(i));
    onQuestion([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    Sweeper window;
    window.show();
    chooseRemove(window);
    // Skips the count: final_paths and getFolderDone(51, 0) are set by hand, 51 being the 50 parts
    // plus demo/demo, and the queued Yes starts the deletion before the event loop runs.
    window.final_paths = {modules};
    window.getFolderDone(51, 0);

    // The deletion has started; its reports wait for the event loop.
    EXPECT_TRUE(window.delete_thread);
    EXPECT_FALSE(window.groupBox->isVisible());
    EXPECT_TRUE(window.frame_2->isVisible());
    EXPECT_EQ(window.pushButton->text(), text("正在卸载模块"));
    for (QWidget *w : QList<QWidget *>{window.pushButton, window.pushButton_2, window.radioButton,
                                       window.radioButton_2, window.checkBox})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A close while deleting is ignored: the window stays visible and no exit is recorded.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(codes.empty());
    // Layouts settle without delivering the deletion's reports.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testenv::savePicture(window.grab().toImage(), QStringLiteral("sweeper"), QStringLiteral("deleting"));

    ASSERT_TRUE(ended());
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(existsAt(modules));
    EXPECT_TRUE(keysOf(RegInstalled).isEmpty());
    // The box is unchecked here, so the installed record goes but the module path stays.
    EXPECT_EQ(keysOf(RegModulespath), QStringList{QStringLiteral("demo")});
    testenv::savePicture(window.grab().toImage(), QStringLiteral("sweeper"), QStringLiteral("deleted"));
}

TEST_F(SweeperFlow, CancelNoOrCloseBeforeYesEndWith66AndChangeNothing)
{
    struct Case {
        const char *name;
        bool remove;                                          // Next with the remove option first
        std::function<void(Sweeper &)> atChoice;              // else at the question
        std::function<void(Sweeper &, QMessageBox *)> atQuestion;
    };
    const Case cases[] = {
        {"Cancel", false, [](Sweeper &w) { QTest::mouseClick(w.pushButton_2, Qt::LeftButton); }, {}},
        {"window closed", false, [](Sweeper &w) { w.close(); }, {}},
        {"No", true, {}, [](Sweeper &, QMessageBox *b) { b->button(QMessageBox::No)->click(); }},
        {"question closed", true, {}, [](Sweeper &, QMessageBox *b) { b->close(); }},
        {"window closed at the question", true, {},
         [](Sweeper &w, QMessageBox *b) {
             w.close();
             b->close();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        store({{QStringLiteral("demo"), base}});
        Sweeper window;
        window.show();
        // The remove cases end from the question, after the event loop has run, so the test waits
        // for the exit code and then for the script to finish its step.
        if (c.remove) {
            onQuestion([&](QMessageBox *box) { c.atQuestion(window, box); });
            chooseRemove(window);
            QTest::mouseClick(window.pushButton, Qt::LeftButton);
            ASSERT_TRUE(ended());
            EXPECT_TRUE(testenv::waitUntil([&] { return script.done(); }));
        } else {
            // The choice cases end inside the click or the close.
            c.atChoice(window);
        }
        EXPECT_EQ(codes, std::vector<int>{66});
        // No deletion thread was ever created.
        EXPECT_FALSE(window.delete_thread);
        expectUntouched();
    }
}

TEST_F(SweeperFlow, WhatCantBeDeletedIsShownAndItsModuleStaysOnRecord)
{
    store({{QStringLiteral("demo"), base}, {QStringLiteral("other"), base}});
    RegInstalled.setValue(QStringLiteral("other"), QStringLiteral("3"));
    writeFile(modules + QStringLiteral("/other/other"));
    UndeletableFile held(modules + QStringLiteral("/demo/held/locked.bin"));
    // A non-empty skip reason means this system cannot keep the file from being deleted, so the
    // test cannot run here.
    if (*held.skipReason())
        GTEST_SKIP() << held.skipReason();

    onQuestion([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    QString told, title;
    int codesAtTheBox = -1;
    // This second step runs after the Yes step above and answers the report of what remained.
    onQuestion([&](QMessageBox *box) {
        told = box->text();
        title = box->windowTitle();
        // The number of codes when the report shows proves it appears before the process end.
        codesAtTheBox = int(codes.size());
        testenv::savePicture(box->grab().toImage(), QStringLiteral("sweeper"), QStringLiteral("leftovers"));
        box->button(QMessageBox::Ok)->click();
    });
    Sweeper window;
    window.show();
    chooseRemove(window);
    window.checkBox->setChecked(true);
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    ASSERT_TRUE(ended());

    // Told before the end, with the folder and the number of files that stayed.
    EXPECT_EQ(codesAtTheBox, 0);
    EXPECT_EQ(title, text("卸载未完成"));
    // Leftovers are reported per module folder with their remaining file count: here 1, for
    // locked.bin.
    EXPECT_TRUE(told.contains(modules + QStringLiteral("/demo（剩余 1 个文件）"))) << told.toStdString();
    // The other module was fully removed, so it is not named.
    EXPECT_FALSE(told.contains(QStringLiteral("/other"))) << told.toStdString();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(existsAt(modules + QStringLiteral("/other")));
    EXPECT_TRUE(existsAt(modules + QStringLiteral("/demo/held/locked.bin")));
    // The module still on disk keeps its record and its base folder; the rest is cleared.
    EXPECT_EQ(keysOf(RegInstalled), QStringList{QStringLiteral("demo")});
    EXPECT_EQ(keysOf(RegModulespath), QStringList{QStringLiteral("demo")});
    EXPECT_TRUE(keysOf(RegWindowSettings).isEmpty());
    EXPECT_FALSE(existsAt(userData));
}

TEST_F(SweeperFlow, ABaseReplacedByALinkAtTheQuestionSendsNothingThere)
{
    const QString outside = disk.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/modules/demo/precious"), "keep");
    onQuestion([&](QMessageBox *box) {
        // Between the count and the deletion, the base is moved and a link to an outside folder
        // takes its place; the deletion must not follow that link.
        ASSERT_TRUE(QDir().rename(base, disk.filePath(QStringLiteral("moved"))));
        ASSERT_TRUE(QFile::link(outside, base));
        box->button(QMessageBox::Yes)->click();
    });
    QString told;
    onQuestion([&](QMessageBox *box) {
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Sweeper window;
    window.show();
    chooseRemove(window);
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    ASSERT_TRUE(ended());
    EXPECT_EQ(testenv::readFile(outside + QStringLiteral("/modules/demo/precious")), "keep");
    // The real module, now under moved, also stays: nothing under the old path was deleted.
    EXPECT_TRUE(existsAt(disk.filePath(QStringLiteral("moved/modules/demo/demo"))));
    // The report names the modules path that could not be removed.
    EXPECT_TRUE(told.contains(modules)) << told.toStdString();
    // The module was not removed, so its installed record is kept.
    EXPECT_EQ(keysOf(RegInstalled), QStringList{QStringLiteral("demo")});
}

TEST_F(SweeperFlow, RemovingAllTakesAwayWhatItEmptied)
{
    // Empties the base except for modules, so that once modules is deleted the base is empty and
    // can go too.
    QDir(base + QStringLiteral("/cachedowns")).removeRecursively();
    // What the programs leave in the runtime folder once they have ended: a
    // guard's lock file, the restore socket and a stopped module's pipe.
    { platform::NamedMutex guard(QStringLiteral("##||KORAAI_MAIN_MUTEX||##")); }
    // The runtime folder, holding only these leftovers, must be removed by the run.
    const QString runtime = platform::runtimeFolder();
    for (const QString &socket : {runtime + QStringLiteral("/main-restore.sock"), platform::modulePipePath(QStringLiteral("demo"))})
        testenv::leaveStaleSocket(socket);
    // Guards the test's meaning: the folder must hold something before the run.
    ASSERT_FALSE(QDir(runtime).isEmpty());
    // The file names are read before the run, because afterwards the files themselves must be
    // gone, not just emptied.
    const QStringList settingsFiles{RegInstalled.fileName(), RegModulespath.fileName(), RegWindowSettings.fileName()};
    for (const QString &file : settingsFiles)
        ASSERT_TRUE(existsAt(file)) << file.toStdString();

    onQuestion([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    Sweeper window;
    window.show();
    chooseRemove(window);
    window.checkBox->setChecked(true);
    QTest::mouseClick(window.pushButton, Qt::LeftButton);
    ASSERT_TRUE(ended());
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(existsAt(base));
    // Only the base goes; its parent folder stays.
    EXPECT_TRUE(existsAt(QFileInfo(base).path()));
    for (const QString &file : settingsFiles)
        EXPECT_FALSE(existsAt(file)) << file.toStdString();
    EXPECT_FALSE(existsAt(runtime));
}
