#pragma once
// Runs the main program as a real process: the CMake target
// KoraMainTestVariant (KoraMain plus the dialog answerer of DialogAutoAnswer.h;
// a test program that uses this header adds it as a dependency and defines
// KORAMAIN_PROGRAM="$<TARGET_FILE:KoraMainTestVariant>"), copied into an
// installation layout of its own ("install/drivers/KoraMain", so no ".env" of
// the build folder applies), against the fake web API, with every dialog
// answered and written to its output (KORA_TEST_DIALOG_ANSWERS).
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "module/common/utils/RegSetting.h"
#include "support/PeerProcess.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace maintest {

inline QString installFolder()
{
    return testenv::root() + QStringLiteral("/install");
}

inline QString driversFolder()
{
    return installFolder() + QStringLiteral("/drivers");
}

inline QString mainProgram()
{
    const QString target = driversFolder() + QStringLiteral("/KoraMain");
    if (!QFile::exists(target)) {
        QDir().mkpath(driversFolder());
        QFile::copy(QString::fromUtf8(KORAMAIN_PROGRAM), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return target;
}

// A copy of a long sleeper under the given file name, made once.
inline QString placeSleeper(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    if (!QFile::exists(path))
        QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The sleeper running as a stand-in peer program whose pid the main program
// may or may not end.
class Peer : public testenv::PeerProcess
{
public:
    Peer(const QString &folder, const QString &name)
        : testenv::PeerProcess(placeSleeper(folder, name), {QStringLiteral("600")})
    {
    }
};

struct RunOptions {
    QStringList arguments;
    QString sessionToken;
    QString answers = QStringLiteral("ok");
    bool development = false;
};

class MainProcess
{
public:
    MainProcess(const std::string &apiBase, const RunOptions &options)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORA_API_BASE_URL"), QString::fromStdString(apiBase));
        env.insert(QStringLiteral("KORA_API_DEV_BASE_URL"), QString::fromStdString(apiBase));
        env.insert(QStringLiteral("KORA_TEST_DIALOG_ANSWERS"), options.answers);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KORA_SESSION_TOKEN"));
        env.remove(QStringLiteral("IS_KORAAI_ENV"));
        if (!options.sessionToken.isEmpty())
            env.insert(QStringLiteral("KORA_SESSION_TOKEN"), options.sessionToken);
        if (options.development) {
            env.insert(QStringLiteral("IS_KORAAI_ENV"), QStringLiteral("MAINDEV"));
            env.insert(QStringLiteral("KORA_DEV_TOKEN"), options.sessionToken);
        }
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(driversFolder());
        process_.start(mainProgram(), options.arguments);
        process_.waitForStarted();
    }
    ~MainProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    qint64 pid() const { return process_.processId(); }
    // Waits for the end; the exit code, or -1 on time-out or crash.
    int exitCode(int timeoutMs = 20000)
    {
        if (!process_.waitForFinished(timeoutMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        collect();
        return process_.exitCode();
    }
    // Everything written so far, both streams.
    QString output()
    {
        collect();
        return output_;
    }
    bool outputContains(const QString &text, int timeoutMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output().contains(text)) {
            if (timer.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning)
                return output().contains(text);
            process_.waitForReadyRead(50);
        }
        return true;
    }
    void terminate()
    {
        process_.terminate();
        process_.waitForFinished();
        collect();
    }

private:
    void collect()
    {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        output_ += QString::fromUtf8(process_.readAllStandardError());
    }

    QProcess process_;
    QString output_;
};

class MainProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        api = std::make_unique<fakeserver::FakeWebApi>(
            server, fakeserver::WebApiOptions{testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix});
        server.start();
        RegWindowSettings.clearSettings();
        QFile::remove(driversFolder() + QStringLiteral("/KoraLogin"));
    }
    void TearDown() override { server.stop(); }

    // A start as the login program makes it: launcher pid, login pid, "-".
    RunOptions loginStart(qint64 launcher, qint64 login, const QString &token = QStringLiteral("session-token-42"))
    {
        RunOptions options;
        options.arguments = {QString::number(launcher), QString::number(login), QStringLiteral("-")};
        options.sessionToken = token;
        return options;
    }
    // Waits until the running main window has stored its process id.
    bool windowShown(const MainProcess &main)
    {
        return testenv::waitUntil(
            [&] { return RegWindowSettings.getValue(QStringLiteral("mainPid")).toLongLong() == main.pid(); }, 15000);
    }

    fakeserver::FakeServer server;
    std::unique_ptr<fakeserver::FakeWebApi> api;
};

}  // namespace maintest
