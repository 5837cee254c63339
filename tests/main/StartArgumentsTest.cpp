// The main program's command line and its console form.
#include "module/main/StartArguments.h"
#include "kit/core/JsonTruth.h"
#include "kit/core/AppConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace kora;

TEST(StartArguments, Table)
{
    const struct {
        QStringList arguments;
        qint64 launcher, login;
        bool error;
    } cases[] = {
        {{"KoraMain"}, 0, 0, true},
        {{"KoraMain", "12", "34"}, 12, 0, true},
        {{"KoraMain", "abc", "34", "-"}, 0, 0, true},
        {{"KoraMain", "12", "x", "-"}, 12, 0, true},
        {{"KoraMain", "12", "-5", "-"}, 12, -5, false},
        {{"KoraMain", "12", "34", "-", "more"}, 12, 34, false},
        {{"KoraMain", " 7 ", "+8", "-"}, 7, 8, false},
        {{"KoraMain", "1.5", "34", "-"}, 0, 0, true},
    };
    // Each field is checked on its own, and the command line is printed with any failure.
    for (const auto &c : cases) {
        const StartArguments read = readStartArguments(c.arguments);
        EXPECT_EQ(read.launcherPID, c.launcher) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(read.loginPID, c.login) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(!read.error.isEmpty(), c.error) << c.arguments.join(u' ').toStdString();
    }
}

// Only the third argument is replaced by "-". The others stay in place, quoted, in a bracketed
// list.
TEST(StartArguments, ConsoleFormHidesTheThirdPosition)
{
    EXPECT_EQ(argumentsForConsole({"KoraMain", "1", "2", "secret", "4"}), QStringLiteral("['KoraMain', '1', '2', '-', '4']"));
}

// The token is returned once and the variable is unset afterwards.
TEST(StartArguments, SessionTokenLeavesTheEnvironment)
{
    qputenv(kSessionTokenVariable, "tok");
    EXPECT_EQ(takeSessionToken(), QStringLiteral("tok"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kSessionTokenVariable));
}

// Null, false, zero, the empty string, the empty array and the empty object count as false. The
// string "0" and non-empty containers count as true. A missing key is false. Only http and https
// addresses with a host pass isWebAddress.
TEST(ServerValues, TruthAndWebAddresses)
{
    using Json = nlohmann::ordered_json;
    for (const Json &v : {Json(nullptr), Json(false), Json(0), Json(0.0), Json(""), Json::array(), Json::object()})
        EXPECT_FALSE(isTruthy(v)) << v.dump();
    for (const Json &v : {Json(true), Json(1), Json("0"), Json::array({0}), Json{{"a", 0}}})
        EXPECT_TRUE(isTruthy(v)) << v.dump();
    EXPECT_FALSE(truthOf(Json::object(), "alert"));
    EXPECT_TRUE(kora::AppConfig::isWebAddress(QStringLiteral("https://example.com/a")));
    EXPECT_TRUE(kora::AppConfig::isWebAddress(QStringLiteral("http://127.0.0.1:8080/")));
    for (const char *bad : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "", "https://", "ftp://x/y"})
        EXPECT_FALSE(kora::AppConfig::isWebAddress(QString::fromUtf8(bad))) << bad;
}
