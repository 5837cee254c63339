/*
 * Tests the runner that starts an installed module's program as a child process and ends it. Each
 * test builds a module with installModule and a small script of steps, then creates a
 * ProcessExample with startModule. It reads what the module program recorded through the
 * InstalledModule accessors started(), startInfo(), messages() and childPid(). Stops are driven by
 * emitting RunExeList.runProcessSignal or stopAllProcess. The tests then check the shared
 * RunExeList lists, its unRunItem and clsoeLoadingSignal signals, the message boxes, and the
 * console and run log. A QPointer turning null shows that the runner has deleted itself, and
 * ProcessExample::setDelays shortens the stop timings for tests that need a quick forced end.
 */
#include "ModuleTestSupport.h"

#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/tools/Encryptor.h"
#include "module/tools/RunLogger.h"
#include "module/common/globals/UnexpectedError.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>

using namespace moduletest;
using testenv::BoxAnswerer;

namespace {

// Fixture that adds waiting helpers and removes any unexpected-error handler a test installed.
struct RunnerTest : RunnerFixture {
    void TearDown() override
    {
        RunnerFixture::TearDown();
        // The handler is reset after the base tear down because a test's handler lambda captures a
        // local list by reference, and calling it after that test returns would write into a dead
        // object.
        setUnexpectedErrorHandler(nullptr);
    }

    // Waits until the module's program has written its start record.
    static bool waitStarted(const InstalledModule &m)
    {
        // Polls for up to 5 s. An empty object means the program has not written its start record
        // yet, so the result is false on timeout.
        return QTest::qWaitFor([&] { return !m.started().isEmpty(); }, 5000);
    }
    static bool waitGone(const QPointer<ProcessExample> &runner, int ms = 5000)
    {
        // A QPointer becomes null when the ProcessExample is destroyed, so this is how a test sees
        // the runner delete itself. It returns false if that has not happened within ms
        // milliseconds.
        return QTest::qWaitFor([&] { return runner.isNull(); }, ms);
    }
};

// Collects every non-empty line of every file in the run logger's directory, decrypted. A line
// that fails to decrypt is kept as a placeholder so it still counts and can still be searched.
QStringList runLogLines()
{
    QStringList plain;
    const QDir dir(runLogger.directory());
    for (const QString &file : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(file));
        // Files that cannot be opened are skipped instead of failing the test.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                plain << Encryptor.decrypt(line).value_or(QStringLiteral("<undecryptable>"));
    }
    return plain;
}

}  // namespace

TEST_F(RunnerTest, ModuleGetsOneArgumentThatDecryptsToItsStartInformation)
{
    // Every variable is set before startModule so that the child would inherit it if the runner
    // passed its environment on unchanged. The assertions below then prove that only the text key
    // reaches the module and that the token is not inherited.
    qputenv("KORA_SESSION_TOKEN", "handed-over-session-token");
    // Our own settings stay with us; the text key is shared with modules.
    const char *ours[] = {"KORA_SIGN_PREFIX", "KORA_SIGN_OFFSET", "KORA_SIGN_SUFFIX", "KORA_DEV_TOKEN", "KORA_HUB_ENDPOINT"};
    for (const char *variable : ours)
        qputenv(variable, "module-must-not-see-this");
    // The current key is remembered so that the cleanup below removes only a key this test set
    // itself.
    const QByteArray aesKey = qgetenv("KORA_AES_KEY");
    if (aesKey.isEmpty())
        qputenv("KORA_AES_KEY", "0123456789abcdef");
    // The script writes a progress line to stderr and then stays running. Later the progress text
    // must appear in the run log while the token must not.
    InstalledModule m = installModule(QStringLiteral("demo"), {QStringLiteral("err 进度 10%"), QStringLiteral("hang")});
    StdoutCapture console;
    QPointer<ProcessExample> runner = startModule(m.record);
    ASSERT_TRUE(waitStarted(m));
    // The short wait gives the runner's console output time to reach the capture before it is
    // read.
    QTest::qWait(100);
    const QString printed = console.text();
    console.restore();
    // The variables are removed before the assertions so that later tests start from the same
    // environment.
    qunsetenv("KORA_SESSION_TOKEN");
    for (const char *variable : ours)
        qunsetenv(variable);
    if (aesKey.isEmpty())
        qunsetenv("KORA_AES_KEY");

    const QJsonObject started = m.started();
    // The koraVariables array lists the KORA_ variables the module saw. The only entry allowed is
    // the shared text key.
    EXPECT_EQ(started.value(QStringLiteral("koraVariables")).toArray(), QJsonArray{QStringLiteral("KORA_AES_KEY")});
    EXPECT_EQ(started.value(QStringLiteral("argc")).toInt(), 1);
    EXPECT_EQ(QDir(started.value(QStringLiteral("cwd")).toString()).canonicalPath(), QDir(m.folder).canonicalPath());
    EXPECT_FALSE(started.value(QStringLiteral("tokenInherited")).toBool());
    const QJsonObject info = m.startInfo();
    // The start information carries 17 fields. Only some of them are checked one by one below.
    EXPECT_EQ(info.size(), 17);
    EXPECT_EQ(info.value(QStringLiteral("name")).toString(), QStringLiteral("demo"));
    EXPECT_EQ(info.value(QStringLiteral("installPath")).toString(), m.folder);
    EXPECT_EQ(info.value(QStringLiteral("token")).toString(), KoraGlobals.token);
    EXPECT_EQ(info.value(QStringLiteral("desc")).toString(), QStringLiteral("描述"));
    // The pid inside the start information is the host application's own pid, while processPid is
    // the child's pid, checked two lines below.
    EXPECT_EQ(info.value(QStringLiteral("pid")).toInteger(), QCoreApplication::applicationPid());
    ASSERT_TRUE(runner);
    // value_or(0) makes a runner that never recorded a pid fail this comparison instead of
    // dereferencing an empty optional.
    EXPECT_EQ(runner->processPid.value_or(0), started.value(QStringLiteral("pid")).toInteger());

    // Neither the argument nor the token reaches the console or the run log.
    EXPECT_TRUE(printed.contains(QStringLiteral("info_message::demo"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("启动成功 PID：")));
    const QStringList log = runLogLines();
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("进度 10%")));
    // Both the console text and the whole run log are checked for leaks of the token.
    for (const QString &text : {printed, log.join(u'\n')}) {
        EXPECT_FALSE(text.contains(KoraGlobals.token));
        EXPECT_FALSE(text.contains(QStringLiteral("%3A")));  // no encrypted text
    }
}

// Two ways a start is refused are covered: the program file deleted after install, and a record
// whose names climb out of the install folder.
TEST_F(RunnerTest, MissingProgramOrUnsafeNameEmptiesTheListsBeforeTheMessage)
{
    InstalledModule deleted = installModule(QStringLiteral("gone"), {});
    QFile::remove(deleted.file(QStringLiteral("gone")));
    InstalledModule unsafe = installModule(QStringLiteral("bad"), {});
    // Both the record name and the button name are changed so that neither one can still point at
    // a real program.
    unsafe.record["name"] = "../bad";
    unsafe.record["btninfo"]["name"] = "../bad";

    for (const InstalledModule *m : {&deleted, &unsafe}) {
        BoxAnswerer boxes;
        QList<int> modulesListed;  // when each box showed
        // The box callback records the runDataList size at the moment the box opens. Expecting {0}
        // proves the lists are emptied before the message is shown, not after it is closed.
        boxes.onOpen = [&](fluent::MessageBox *) { modulesListed << static_cast<int>(RunExeList.runDataList.size()); };
        QSignalSpy ended(&RunExeList, &RunExeProcessList::unRunItem);
        QPointer<ProcessExample> runner = startModule(m->record);
        // No waiting is needed because the box appears during startModule itself.
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, QStringLiteral("模块程序不存在，请检查是否被拦截或重新下载。"));
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("提示"));
        EXPECT_EQ(modulesListed, QList<int>{0});
        EXPECT_EQ(ended.size(), 1);
        EXPECT_TRUE(RunExeList.runProcessList.isEmpty());
        // Even a refused start deletes its runner.
        EXPECT_TRUE(waitGone(runner));
        EXPECT_TRUE(m->started().isEmpty());
    }
}

TEST_F(RunnerTest, StartFailuresAndCrashesAreShownOnceAsStartFailures)
{
    struct Case {
        const char *name;
        QStringList script;
        bool executable;
        const char *text;
    };
    // In the noexec case the program is replaced by plain text, so the start fails. In the crashes
    // case the program prints the ready marker, sleeps and then aborts, which shows the crash path
    // after a successful start.
    const Case cases[] = {
        {"noexec", {}, false, "模块不存在，请检查是否拦截或删除"},
        {"crashes", {QStringLiteral("out ##KoraMainReady##"), QStringLiteral("sleep 100"), QStringLiteral("abort")}, true,
         "进程奔溃"},
    };
    for (const Case &c : cases) {
        InstalledModule m = installModule(QString::fromLatin1(c.name), c.script);
        if (!c.executable) {
            // The file is removed and written again because a newly created file lacks the execute
            // permission the installed program had.
            QFile::remove(m.file(m.name));
            QFile plain(m.file(m.name));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.write("not a program");
        }
        BoxAnswerer boxes;
        QSignalSpy ended(&RunExeList, &RunExeProcessList::unRunItem);
        QSignalSpy closed(&RunExeList, &RunExeProcessList::clsoeLoadingSignal);
        QPointer<ProcessExample> runner = startModule(m.record);
        ASSERT_TRUE(waitGone(runner)) << c.name;
        ASSERT_EQ(boxes.seen.size(), 1) << c.name;
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("启动失败"));
        EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(ended.size(), 1);
        // A failed start emits the loading-closed signal once. A crash after the ready marker
        // emits it twice.
        EXPECT_EQ(closed.size(), c.executable ? 2 : 1);  // the ready marker, then the end
        EXPECT_TRUE(RunExeList.runDataList.empty());
    }
}

TEST_F(RunnerTest, ModuleThatEndsByItselfIsAnnouncedOnceWithoutABox)
{
    // The script ends on its own with exit code 3. The console line must carry that code, and no
    // box may appear.
    InstalledModule m = installModule(QStringLiteral("quick"), {QStringLiteral("exit 3")});
    BoxAnswerer boxes;
    StdoutCapture console;
    QSignalSpy ended(&RunExeList, &RunExeProcessList::unRunItem);
    QSignalSpy closed(&RunExeList, &RunExeProcessList::clsoeLoadingSignal);
    QPointer<ProcessExample> runner = startModule(m.record);
    ASSERT_TRUE(waitGone(runner));
    // The extra wait lets the final console line arrive after the runner is already gone.
    QTest::qWait(50);
    EXPECT_TRUE(console.text().contains(QStringLiteral("已停止运行 3")));
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toString(), QStringLiteral("quick"));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(RunExeList.runProcessList.isEmpty());
}

TEST_F(RunnerTest, StopBeforeReadyEndsTheModuleByForceWithoutExitAndOtherNamesAreIgnored)
{
    // The program sleeps before it listens, so a stop that arrives meanwhile cannot be delivered
    // to it as a message.
    InstalledModule m = installModule(QStringLiteral("slow"), {QStringLiteral("sleep 5000"), QStringLiteral("listen")});
    BoxAnswerer boxes;
    QPointer<ProcessExample> runner = startModule(m.record);
    ASSERT_TRUE(waitStarted(m));

    // A stop for another module's name must leave this runner and its process untouched, which is
    // checked after 400 ms.
    emit RunExeList.runProcessSignal(QStringLiteral("other"));
    QTest::qWait(400);
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->process->state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    // The runner has no pipe to send EXIT through. The elapsed time must fall between 2.1 s and
    // 3.5 s, which shows the process is ended by force after a waiting period and not at once.
    emit RunExeList.runProcessSignal(QStringLiteral("slow"));
    ASSERT_TRUE(waitGone(runner, 4000));
    EXPECT_GE(clock.elapsed(), 2100);
    EXPECT_LT(clock.elapsed(), 3500);
    // An empty message list proves that EXIT was never delivered.
    EXPECT_TRUE(m.messages().isEmpty());
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(RunnerTest, ExitObeyedIgnoredOrStopAllEndTheModuleWithoutABox)
{
    // Short delays keep each of the three cases below well within the 3 s wait.
    ProcessExample::setDelays(50, 500);
    enum class How { Obey, Ignore, StopAll };
    for (How how : {How::Obey, How::Ignore, How::StopAll}) {
        // The suffix (0, 1 or 2) gives each case its own module name, so entries left in the lists
        // by an earlier case cannot match.
        const QString name = QStringLiteral("stopme%1").arg(static_cast<int>(how));
        // The program either obeys or ignores EXIT, starts a child, opens its pipe, reports ready
        // and then waits. This puts it in the fully running state before the stop.
        InstalledModule m = installModule(
            name, {how == How::Ignore ? QStringLiteral("ignore") : QStringLiteral("obey"), QStringLiteral("spawn"),
                   QStringLiteral("listen"), QStringLiteral("out ##KoraMainReady##"), QStringLiteral("await"),
                   QStringLiteral("hang")});
        BoxAnswerer boxes;
        QPointer<ProcessExample> runner = startModule(m.record);
        // The test waits for the pipe connection, because only then can a named stop be sent as an
        // EXIT message.
        ASSERT_TRUE(QTest::qWaitFor([&] { return runner && runner->pipe_listener->isConnected(); }, 5000));
        const qint64 child = m.childPid();
        ASSERT_TRUE(processAlive(child));

        if (how == How::StopAll)
            emit RunExeList.stopAllProcess();
        else
            emit RunExeList.runProcessSignal(name);
        ASSERT_TRUE(waitGone(runner, 3000));
        EXPECT_TRUE(boxes.seen.isEmpty()) << name.toStdString();
        const QStringList got = m.messages();
        // stopAllProcess sends no EXIT message, while a named stop sends exactly one EXIT message
        // with a null value.
        if (how == How::StopAll)
            EXPECT_TRUE(got.isEmpty());
        else
            EXPECT_EQ(got, QStringList{QStringLiteral("{\"name\": \"EXIT\", \"value\": null}")});
        // A forced end takes the whole group; a module that obeys ends its own.
        if (how != How::Obey)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(child); }, 2000)) << name.toStdString();
        else
            ::kill(static_cast<pid_t>(child), SIGKILL);
    }
}

TEST_F(RunnerTest, RunnerStaysUntilTheExitMessageBoxIsClosed)
{
    // A 100 ms force delay makes the runner end while the exit box is still open.
    ProcessExample::setDelays(50, 100);
    // The program ignores EXIT, prints the exit-module marker with a message and hangs. The box
    // must show the text that follows the marker.
    InstalledModule m = installModule(
        QStringLiteral("leaving"),
        {QStringLiteral("ignore"), QStringLiteral("out ##EXIT_MODULE##MESSAGE##%E6%A8%A1%E5%9E%8B%E5%B7%B2%E8%BF%87%E6%9C%9F"),
         QStringLiteral("hang")});
    BoxAnswerer boxes;
    QPointer<ProcessExample> runner;
    bool aliveAfterEnd = false;
    QElapsedTimer endedFor;
    // The forced end runs while the box is open; keep it open a while after the runner's end.
    boxes.hold = [&] {
        if (!runner)
            return false;  // deleted under its own box
        if (!runner->hasEnded())
            return true;
        if (!endedFor.isValid())
            endedFor.start();
        if (endedFor.elapsed() < 150)
            return true;
        aliveAfterEnd = true;
        return false;
    };
    runner = startModule(m.record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("模型已过期"));
    EXPECT_TRUE(aliveAfterEnd);
    EXPECT_TRUE(waitGone(runner));
    // Only one box is shown, even though the runner also ends by force.
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST_F(RunnerTest, RestartMarkerStartsANewRunnerWithANewArgumentButNotAfterAStop)
{
    ProcessExample::setDelays(50, 300);
    InstalledModule m = installModule(QStringLiteral("again"), {QStringLiteral("out ##KoraMainRestart##"),
                                                                QStringLiteral("sleep 100"), QStringLiteral("exit 0")});
    QList<QPointer<ProcessExample>> restarted;
    QObject context;  // the connection ends with the test, also when an assertion ends it early
    // The lambda stands in for the main window: it checks that the restart carries the same
    // record, removes the script so the next run just exits, and starts that run.
    QObject::connect(&signalBus, &MainSignalBus::startModuleApp, &context,
                                             [&](const nlohmann::ordered_json &record) {
                                                 EXPECT_EQ(record, m.record);
                                                 // The next run ends by itself without asking again.
                                                 QFile::remove(m.file(QStringLiteral("script.txt")));
                                                 restarted << startModule(record);
                                             });
    QPointer<ProcessExample> first = startModule(m.record);
    ASSERT_TRUE(waitStarted(m));
    // The first run's argument is kept so that the restarted run can be shown to get a different
    // one.
    const QString firstArgument = m.started().value(QStringLiteral("json")).toString();
    ASSERT_TRUE(waitGone(first));
    ASSERT_EQ(restarted.size(), 1);
    ASSERT_TRUE(restarted[0]);
    // The running-process list must now point at the new runner and not at the first one, which
    // has been deleted.
    EXPECT_TRUE(RunExeList.runProcessList.value(QStringLiteral("again")) == restarted[0].data());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.started().value(QStringLiteral("json")).toString() != firstArgument; }, 5000));
    // The t value differs between the two arguments, so each start builds a fresh argument instead
    // of reusing the old one.
    EXPECT_NE(m.startInfo().value(QStringLiteral("t")).toDouble(),
              QJsonDocument::fromJson(firstArgument.toUtf8()).object().value(QStringLiteral("t")).toDouble());

    // A module that asked for a restart but is stopped stays stopped.
    QFile script(m.file(QStringLiteral("script.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // From here on each run asks for a restart and then hangs, so only a stop can end it.
    script.write("out ##KoraMainRestart##\nhang\n");
    script.close();
    emit RunExeList.runProcessSignal(QStringLiteral("again"));
    ASSERT_TRUE(waitGone(restarted[0]));
    QPointer<ProcessExample> third = startModule(m.record);
    // The Restart flag is set once the marker has been read. The stop that follows must win over
    // that flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return third && third->Restart; }, 15000));
    emit RunExeList.runProcessSignal(QStringLiteral("again"));
    ASSERT_TRUE(waitGone(third));
    EXPECT_EQ(restarted.size(), 1);  // only the first run's own end restarted it
}

// The stop request comes first; the module asks for a restart while it is
// being stopped. It stays stopped.
TEST_F(RunnerTest, RestartMarkerAfterAStopRequestIsIgnored)
{
    // A 600 ms force delay leaves room for the restart marker, printed 300 ms after start, to
    // arrive while the stop is in progress.
    ProcessExample::setDelays(50, 600);
    InstalledModule m = installModule(QStringLiteral("late"), {QStringLiteral("ignore"), QStringLiteral("sleep 300"),
                                                               QStringLiteral("out ##KoraMainRestart##"),
                                                               QStringLiteral("hang")});
    QSignalSpy starts(&signalBus, &MainSignalBus::startModuleApp);
    QPointer<ProcessExample> runner = startModule(m.record);
    ASSERT_TRUE(waitStarted(m));
    emit RunExeList.runProcessSignal(QStringLiteral("late"));
    ASSERT_TRUE(waitGone(runner));
    // No startModuleApp signal means the late marker did not start a new run.
    EXPECT_EQ(starts.size(), 0);
}

TEST_F(RunnerTest, MissingValueGoesToTheErrorHandlerOnceAndLeavesTheLists)
{
    InstalledModule m = installModule(QStringLiteral("partial"), {});
    // Removing one required field makes reading the record fail inside startModule.
    m.record.erase("iscpu");
    QStringList errors;
    setUnexpectedErrorHandler([&](const QString &, const QString &message) { errors << message; });
    QSignalSpy ended(&RunExeList, &RunExeProcessList::unRunItem);
    QPointer<ProcessExample> runner = startModule(m.record);
    // The error is reported once and synchronously, and the lists are left empty as if the module
    // never ran.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(RunExeList.runDataList.empty());
    EXPECT_TRUE(RunExeList.runProcessList.isEmpty());
    EXPECT_TRUE(waitGone(runner));
    EXPECT_TRUE(m.started().isEmpty());
}

TEST_F(RunnerTest, QuitEndsEveryModuleAndItsChildrenAtOnce)
{
    // Both modules ignore EXIT and spawn a child, so only a forced end of each process group can
    // stop all four processes.
    InstalledModule a = installModule(QStringLiteral("quitA"), {QStringLiteral("ignore"), QStringLiteral("spawn"), QStringLiteral("hang")});
    InstalledModule b = installModule(QStringLiteral("quitB"), {QStringLiteral("ignore"), QStringLiteral("spawn"), QStringLiteral("hang")});
    QPointer<ProcessExample> ra = startModule(a.record);
    QPointer<ProcessExample> rb = startModule(b.record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.childPid() && b.childPid(); }, 5000));
    const QList<qint64> pids = {a.started().value(QStringLiteral("pid")).toInteger(), a.childPid(),
                                b.started().value(QStringLiteral("pid")).toInteger(), b.childPid()};
    emit RunExeList.stopAllProcess();
    // endAllNow is called straight after the signal with no event-loop turn in between, so it
    // cannot rely on queued work.
    ProcessExample::endAllNow(3000);  // no event loop turn in between, as at quit
    // Each of the two modules and two children must be gone within 1 s.
    for (qint64 pid : pids)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(pid); }, 1000)) << pid;
}

TEST_F(RunnerTest, ThemeChangedBeforeTheStartIsTheOneTheModuleGets)
{
    InstalledModule m = installModule(QStringLiteral("themed"), {QStringLiteral("hang")});
    // The false argument creates the runner without starting it. The start is then triggered 300
    // ms later by a timer.
    QPointer<ProcessExample> runner = startModule(m.record, false);
    QTimer::singleShot(300, runner.data(), &ProcessExample::start_process);  // as the main window does
    QTest::qWait(100);
    // The theme changes at 100 ms, before the start. The start information must carry DARK.
    KoraGlobals.setTheme(QStringLiteral("DARK"));
    // The theme signal arrives while there is no pipe yet, so no message may reach the module.
    emit signalBus.krThemeSignal(QStringLiteral("DARK"));  // no pipe yet: dropped
    ASSERT_TRUE(waitStarted(m));
    EXPECT_EQ(m.startInfo().value(QStringLiteral("theme")).toString(), QStringLiteral("DARK"));
    EXPECT_TRUE(m.messages().isEmpty());
}
