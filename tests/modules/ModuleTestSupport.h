#pragma once
// Runs real module programs (kora-test-module under a module's name) the way
// the main window starts them and captures the console.
#include "module/common/globals/koraglobals.h"
#include "module/common/globals/runexe_globals.h"
#include "module/common/utils/ProcessExample.h"
#include "support/Console.h"
#include "support/Dialogs.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

namespace moduletest {

using testenv::StdoutCapture;

inline QString testModuleProgram()
{
    return QStringLiteral(TEST_MODULE_PROGRAM);
}

// One installed module: <root>/modules/<name>/<name> is the test module.
struct InstalledModule {
    QString name;
    QString folder;
    nlohmann::ordered_json record;

    QString file(const QString &fileName) const { return folder + u'/' + fileName; }
    QJsonObject started() const
    {
        QFile f(file(QStringLiteral("started.json")));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    QJsonObject startInfo() const
    {
        return QJsonDocument::fromJson(started().value(QStringLiteral("json")).toString().toUtf8()).object();
    }
    QStringList messages() const
    {
        QFile f(file(QStringLiteral("messages.jsonl")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return lines;
    }
    qint64 childPid() const
    {
        QFile f(file(QStringLiteral("child.pid")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
};

inline InstalledModule installModule(const QString &name, const QStringList &script)
{
    static int serial = 0;
    InstalledModule module;
    module.name = name;
    module.folder = testenv::root() + QStringLiteral("/modules%1/%2").arg(++serial).arg(name);
    QDir().mkpath(module.folder);
    QFile::link(testModuleProgram(), module.folder + u'/' + name);
    QFile f(module.folder + QStringLiteral("/script.txt"));
    if (f.open(QIODevice::WriteOnly))
        f.write(script.join(u'\n').toUtf8() + '\n');
    module.record = {
        {"name", name.toStdString()},
        {"id", 42},
        {"iscpu", false},
        {"torchnames", nlohmann::ordered_json::array({"torch-2.1"})},
        {"imgurl", nullptr},
        {"tags", nlohmann::ordered_json::array({"AI"})},
        {"btninfo",
         {{"name", name.toStdString()},
          {"title", "测试模块"},
          {"desc", "描述"},
          {"install_path", module.folder.toStdString()}}},
    };
    return module;
}

// The start-up data and globals a module start reads.
inline void setStartGlobals()
{
    KoraGlobals.app_self = nullptr;
    KoraGlobals.app_data = {{"appInfo", {{"setModuleIcon", false}, {"darkcolor", "#202020"}}}};
    KoraGlobals.token = QStringLiteral("secret-login-token-0123456789");
    KoraGlobals.setDeviceId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    KoraGlobals.savefilespath = QStringLiteral("/data/results");
    KoraGlobals.torchpath = QStringLiteral("/data/library/torchlibs");
    KoraGlobals.winId = 77;
    KoraGlobals.setTheme(QStringLiteral("LIGHT"));
}

// What the main window does for an accepted start request, without the
// 300 ms wait: enter the record and a new runner, then start.
inline QPointer<ProcessExample> startModule(const nlohmann::ordered_json &record, bool startNow = true)
{
    const QString name = QString::fromStdString(record.at("name").get<std::string>());
    RunExeList.runDataList[name.toStdString()] = record;
    auto *runner = new ProcessExample(record);
    RunExeList.runProcessList.insert(name, runner);
    QPointer<ProcessExample> guarded(runner);
    if (startNow)
        runner->start_process();
    return guarded;
}

inline bool processAlive(qint64 pid)
{
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    // A zombie no one has collected yet counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Ends whatever a test left running and empties the lists.
inline void cleanUpRunners()
{
    ProcessExample::endAllNow(3000);
    QTest::qWait(20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunExeList.runProcessList.clear();
    RunExeList.runDataList = nlohmann::ordered_json::object();
}

// Tests that start modules: the start globals and short runner delays
// before each, whatever it left running ended after it.
struct RunnerFixture : ::testing::Test {
    void SetUp() override
    {
        setStartGlobals();
        ProcessExample::setDelays(200, 2000);
    }
    void TearDown() override { cleanUpRunners(); }
};

}  // namespace moduletest
