/*
 * Starts the real test module through ProcessExample with per-case scripts that drive its output,
 * and checks how the runner reacts to what it prints. The checks cover the ready marker, the
 * restart marker, exit messages shown as message boxes, download progress written to the run log,
 * and chunks that fail to decode. Results are read from the signals on RunExeList and upDataBus,
 * the module's messages.jsonl, captured message boxes and the captured console. The later tests
 * drive ModulesPipeClient directly: late connection, stop during a retry wait, and writes to a
 * module that has died.
 */
#include "ModuleTestSupport.h"

#include "module/common/signals/SignalBus.h"
#include "module/common/signals/UpDataBus.h"
#include "module/common/utils/ModulesPipeClient.h"
#include "module/tools/RunLogger.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace moduletest;
using testenv::BoxAnswerer;

namespace {

// Counts newline-ended lines across every file in the run log directory. A file that cannot be
// opened adds nothing, so tests compare the count before and after a run.
int runLogEntries()
{
    int n = 0;
    const QDir dir(runLogger.directory());
    for (const QString &file : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            n += static_cast<int>(f.readAll().count('\n'));
    }
    return n;
}

// Converts through the external iconv program and returns the GBK bytes as hex. If iconv is
// missing or fails, the result is empty.
QString gbkHex(const char *utf8Text)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("GBK")});
    iconv.write(utf8Text);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return QString::fromLatin1(iconv.readAllStandardOutput().toHex());
}

// Script prefix for cases that expect the ready marker, and so one ready signal, after the pipe
// listener is up.
const QStringList kConnected = {QStringLiteral("listen"), QStringLiteral("out ##KoraMainReady##"), QStringLiteral("await"),
                                QStringLiteral("ignore")};

// Builds one expected line of messages.jsonl, with the value as a quoted string or as null.
QString message(const char *name, const char *value = nullptr)
{
    return value ? QStringLiteral("{\"name\": \"%1\", \"value\": \"%2\"}").arg(QLatin1String(name), QLatin1String(value))
                 : QStringLiteral("{\"name\": \"%1\", \"value\": null}").arg(QLatin1String(name));
}

struct MarkerTest : RunnerFixture {
    void TearDown() override
    {
        RunnerFixture::TearDown();
        // The retry interval is static, so tests that shorten it would otherwise leak the shorter
        // value into later tests.
        ModulesPipeClient::setRetryInterval(1000);
    }
};

}  // namespace

TEST_F(MarkerTest, ChunkTable)
{
    // Expected outcome per script: ready signals, whether Restart was ever set, messages and boxes
    // the module received, new run-log lines, and text that must appear on the console.
    struct Case {
        const char *name;
        QStringList script;
        int readySignals;
        bool restart;
        QStringList messages;
        QStringList boxes;
        int logEntries;
        const char *console;
    };
    // A complete ready line followed by bytes that do not decode. The ready marker must still
    // count once even though a decode error is printed.
    const QString garbled = QStringLiteral("outhex ") + QString::fromLatin1(QByteArray("##KoraMainReady##\n").toHex()) +
                            QStringLiteral("e4b8ade6");  // a character cut at the chunk's end
    const Case cases[] = {
        {"ready", kConnected, 1, false, {}, {}, 0, "通信管道链接成功"},
        {"restart", {QStringLiteral("out ##KoraMainRestart##")}, 0, true, {}, {}, 0, "Stdout: ##KoraMainRestart##"},
        {"exit-last", kConnected + QStringList{QStringLiteral("out ##EXIT_MODULE##MESSAGE##%E4%BD%A0%E5%A5%BD")}, 1, false,
         {message("EXIT")}, {QStringLiteral("你好")}, 0, "Stdout: ##EXIT_MODULE##"},
        {"exit-not-last", kConnected + QStringList{QStringLiteral("out ##EXIT_MODULE##MESSAGE##bye\\nmore")}, 1, false,
         {message("EXIT")}, {}, 0, "没有找到匹配项"},
        {"exit-incomplete", {QStringLiteral("out ##EXIT_MODULE##MESSAGE##%E4%BD%A0%E5")}, 0, false, {},
         {QStringLiteral("你") + QChar(0xFFFD)}, 0, "发送管道信息失败："},
        {"isdown-once",
         kConnected + QStringList{QStringLiteral("err a.bin:  45%|█| 450M/1G [00:10<00:12, 45.2MB/s]"), QStringLiteral("sleep 80"),
                                  QStringLiteral("err a.bin:  55%|█| 550M/1G [00:11<00:11, 45.2MB/s]")},
         1, false, {message("ISDOWN")}, {}, 2, "Stderr: a.bin:  55%"},
        {"shards-zero",
         kConnected + QStringList{QStringLiteral("err Loading checkpoint shards:   0%|          | 0/2 [00:00<?, ?it/s]")}, 1,
         false, {message("Loadingshards", "0")}, {}, 1, "Stderr: Loading checkpoint shards"},
        {"white-space", {QStringLiteral("err  \\n\\t "), QStringLiteral("sleep 80"), QStringLiteral("out   \\n")}, 0, false, {}, {}, 0,
         "Stderr: "},
        {"gbk", {QStringLiteral("outhex ") + gbkHex("模型加载完成，服务已经启动 ##KoraMainReady##\n")}, 1, false, {}, {}, 0,
         "Stdout: 模型加载完成，服务已经启动 ##KoraMainReady##"},
        {"garbled-stdout", {garbled}, 1, false, {}, {}, 0, "Stdout解码错误："},
        {"garbled-stderr", {QStringLiteral("errhex 818d8f909d")}, 0, false, {}, {}, 0, "Stderr 解码错误："},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Hyphens are dropped from the module name, so "exit-last" runs as "exitlast". Every
        // script ends with a short sleep and exit 0 so the runner always finishes.
        InstalledModule m = installModule(QString::fromLatin1(c.name).remove(u'-'), c.script + QStringList{QStringLiteral("sleep 150"),
                                                                                                         QStringLiteral("exit 0")});
        BoxAnswerer boxes;
        const int logBefore = runLogEntries();
        QSignalSpy closed(&RunExeList, &RunExeProcessList::clsoeLoadingSignal);
        QSignalSpy upRuns(&upDataBus, &UpDataSignalBus::upRuns);
        StdoutCapture console;
        QPointer<ProcessExample> runner = startModule(m.record);
        bool restart = false;
        // Restart is sampled every 5 ms and OR-ed in, because the runner is deleted after it ends
        // and the flag cannot be read later.
        while (runner && !runner->hasEnded()) {
            restart = restart || runner->Restart;
            QTest::qWait(5);
        }
        // A null QPointer shows the runner has deleted itself after ending.
        ASSERT_TRUE(QTest::qWaitFor([&] { return runner.isNull(); }, 5000));
        const QString printed = console.text();
        console.restore();
        EXPECT_EQ(closed.size() - 1, c.readySignals);  // the end adds one
        EXPECT_EQ(upRuns.size(), c.readySignals);
        EXPECT_EQ(restart, c.restart);
        EXPECT_EQ(m.messages(), c.messages);
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(runLogEntries() - logBefore, c.logEntries);
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.console))) << printed.toStdString();
    }
}

// The module prints ready, then starts listening 500 ms later. Connection is therefore expected
// between 400 and 1700 ms after the ready signal, which allows for the retry wait. Only the theme
// message sent after the connection reaches the module.
TEST_F(MarkerTest, LateListenerIsConnectedWithinASecondAndEarlierMessagesAreDropped)
{
    InstalledModule m = installModule(QStringLiteral("late"), {QStringLiteral("out ##KoraMainReady##"), QStringLiteral("sleep 500"),
                                                              QStringLiteral("listen"), QStringLiteral("hang")});
    StdoutCapture console;
    QElapsedTimer sinceReady;
    QSignalSpy upRuns(&upDataBus, &UpDataSignalBus::upRuns);
    QPointer<ProcessExample> runner = startModule(m.record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return upRuns.size() == 1; }, 5000));
    sinceReady.start();
    emit signalBus.krThemeSignal(QStringLiteral("DARK"));  // before the connection: lost
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner && runner->pipe_listener->isConnected(); }, 3000));
    EXPECT_GT(sinceReady.elapsed(), 400);
    EXPECT_LT(sinceReady.elapsed(), 1700);
    emit signalBus.krThemeSignal(QStringLiteral("LIGHT"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.messages().isEmpty(); }, 2000));
    EXPECT_EQ(m.messages(), QStringList{message("theme", "LIGHT")});
    const QString printed = console.text();
    EXPECT_TRUE(printed.contains(QStringLiteral("发送管道信息失败：")));
    EXPECT_TRUE(printed.contains(QStringLiteral("链接管道错误：")));
}

// With a 200 ms retry interval, stopping 50 ms in and then waiting 500 ms covers more than two
// intervals. A single connect error therefore shows that no retry happened after the stop.
TEST_F(MarkerTest, StopDuringTheWaitMakesNoFurtherAttempt)
{
    ModulesPipeClient::setRetryInterval(200);
    ModulesPipeClient client;
    client.pipe_name = QStringLiteral("nobody-listens");
    StdoutCapture console;
    client.start();
    QTest::qWait(50);
    client.stop();
    QTest::qWait(500);
    EXPECT_EQ(console.text().count(QStringLiteral("链接管道错误：")), 1);
    client.start();  // a stopped client never connects again
    QTest::qWait(50);
    EXPECT_FALSE(client.isConnecting());
    EXPECT_EQ(console.text().count(QStringLiteral("链接管道错误：")), 1);
}

// The module runs outside ProcessExample so it can be killed while the client stays connected.
// After the kill, three EXIT sends 20 ms apart must each fail quietly. At least two failures are
// printed, and the test only has to survive.
TEST_F(MarkerTest, WritingToAModuleThatHasGoneIsDroppedAndWeLive)
{
    InstalledModule m = installModule(QStringLiteral("vanishing"), {QStringLiteral("listen"), QStringLiteral("hang")});
    QProcess module;
    module.setWorkingDirectory(m.folder);
    module.start(m.file(m.name), {});
    ASSERT_TRUE(module.waitForStarted());
    ModulesPipeClient::setRetryInterval(100);
    ModulesPipeClient client;
    client.pipe_name = m.name;
    client.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.isConnected(); }, 5000));
    client.send_message(QStringLiteral("theme"), QStringLiteral("DARK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.messages().size() == 1; }, 2000));
    module.kill();
    ASSERT_TRUE(module.waitForFinished());
    StdoutCapture console;
    for (int i = 0; i < 3; ++i) {
        client.send_message(QStringLiteral("EXIT"));
        QTest::qWait(20);
    }
    EXPECT_GE(console.text().count(QStringLiteral("发送管道信息失败：")), 2);
}
