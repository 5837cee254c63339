#pragma once
// What the login tests share: the fake login service over HTTPS with a test
// CA, the process-wide values set as the start-up sets them, and stand-in
// programs (a recording KoraMain, a sleeping KoraLauncher) laid out on disk.
#include "fakeserver/FakeLoginService.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/TestPki.h"
#include "module/app/KoraLogin/LoginGlobals.h"
#include "module/app/KoraLogin/LoginService.h"
#include "module/common/utils/RegSetting.h"
#include "module/tools/Encryptor.h"
#include "support/PeerProcess.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace logintest {

using Json = nlohmann::ordered_json;

// One test CA for the whole program, trusted through the CA bundle setting.
inline const fakeserver::TestPki &testPki()
{
    static const fakeserver::TestPki pki = [] {
        fakeserver::TestPki made = fakeserver::makeTestPki((testenv::root() + QStringLiteral("/pki")).toStdString());
        qputenv("KORA_CA_BUNDLE", QByteArray::fromStdString(made.caFile));
        return made;
    }();
    return pki;
}

// The fake login service on an HTTPS server of its own.
struct LoginServer {
    LoginServer() : server({.https = true, .pki = testPki()}), login(server) { server.start(); }
    ~LoginServer() { server.stop(); }
    std::string base() const { return login.baseUrl(); }

    fakeserver::FakeServer server;
    fakeserver::FakeLoginService login;
};

// The process-wide values as the start-up leaves them.
inline void setProcessValues(const std::string &base, std::optional<QString> token = std::nullopt,
                             QStringList arguments = {QStringLiteral("KoraLogin")})
{
    KoraLoginHost = QString::fromStdString(base);
    KoraToken = std::move(token);
    KoraloginHeaders = kora::login::serviceHeaders(kora::login::unixSeconds());
    KoraLoginArguments = std::move(arguments);
}

// An envelope as the login service writes it.
inline std::string envelope(const Json &data, std::optional<int> code = 1001, const std::string &msg = "ok")
{
    Json answer = Json::object();
    if (code)
        answer["code"] = *code;
    answer["msg"] = msg;
    answer["data"] = data;
    return answer.dump();
}

// The encrypted form of a token, as the settings store keeps it.
inline QString encrypted(const QString &token)
{
    return Encryptor.encrypt(token);
}

inline QString storedToken()
{
    const std::optional<QString> clear =
        Encryptor.decrypt(RegWindowSettings.getValue(QStringLiteral("token")).toString());
    return clear.value_or(QStringLiteral("<none>"));
}

// A built program copied to path, executable by its owner.
inline QString placeProgram(const QString &from, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(from, path)) << path.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The stand-in program placed at path, running until it is ended.
class Peer : public testenv::PeerProcess {
public:
    explicit Peer(const QString &path)
        : testenv::PeerProcess(placeProgram(QString::fromUtf8(FAKE_PEER_PROGRAM), path), {})
    {
    }
};

// The runs of the recording KoraMain stand-in, one folder per test.
class MainRuns {
public:
    explicit MainRuns(const QString &folder) : folder_(folder)
    {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        qputenv("KORA_TEST_PEER_RECORD", QFile::encodeName(folder_));
    }
    // Exit codes of the runs in order ("crash" for a signal).
    void setCodes(const QStringList &codes)
    {
        QFile file(folder_ + QStringLiteral("/codes"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(codes.join(u'\n').toUtf8());
    }
    int count() const
    {
        int n = 0;
        while (QFile::exists(QStringLiteral("%1/run-%2").arg(folder_).arg(n + 1)))
            ++n;
        return n;
    }
    bool waitForRuns(int n, int ms = 15000) const
    {
        return testenv::waitUntil([&] { return count() >= n; }, ms);
    }
    // The values of one key of run n (1-based), in order.
    QStringList values(int n, const QString &key) const
    {
        QFile file(QStringLiteral("%1/run-%2").arg(folder_).arg(n));
        QStringList found;
        if (!file.open(QIODevice::ReadOnly))
            return found;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.startsWith(key + u'='))
                found << line.mid(key.size() + 1);
        return found;
    }
    QString value(int n, const QString &key) const { return values(n, key).value(0); }

private:
    QString folder_;
};

}  // namespace logintest
