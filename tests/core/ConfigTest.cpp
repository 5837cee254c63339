/*
 * Checks .env loading and how AppConfig reads and validates its environment settings: the AES key,
 * the sign offset and web addresses. Each test that changes a variable saves it first and restores
 * or unsets it at the end, so later tests see the test environment's values.
 */
#include "kit/core/AppConfig.h"
#include "kit/core/DotEnv.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kora;

TEST(DotEnv, LoadsWithoutOverridingSetVariables)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral(".env"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Covers a comment line, an unquoted value with a trailing comment, an export prefix, a
    // double-quoted value holding #, a single-quoted value, a variable already set, a line without
    // =, and a name starting with a digit.
    f.write("# comment\n"
            "KORA_T_PLAIN=plain value # trailing comment\n"
            "export KORA_T_EXPORTED=yes\n"
            "KORA_T_QUOTED=\"a # not a comment\"\n"
            "KORA_T_SINGLE='x y'\n"
            "KORA_T_SET=from-file\n"
            "not a line\n"
            "1BAD=skip\n");
    f.close();
    qputenv("KORA_T_SET", "from-env");

    // Five lines are valid assignments but KORA_T_SET is already set and keeps its value, so the
    // returned count of 4 counts only variables actually set; a missing file yields 0.
    EXPECT_EQ(loadDotEnv(file), 4);
    EXPECT_EQ(qEnvironmentVariable("KORA_T_PLAIN"), QStringLiteral("plain value"));
    EXPECT_EQ(qEnvironmentVariable("KORA_T_EXPORTED"), QStringLiteral("yes"));
    EXPECT_EQ(qEnvironmentVariable("KORA_T_QUOTED"), QStringLiteral("a # not a comment"));
    EXPECT_EQ(qEnvironmentVariable("KORA_T_SINGLE"), QStringLiteral("x y"));
    EXPECT_EQ(qEnvironmentVariable("KORA_T_SET"), QStringLiteral("from-env"));
    EXPECT_EQ(loadDotEnv(dir.filePath(QStringLiteral("missing"))), 0);
}

TEST(AppConfig, AesKeyMustBeSixteenAsciiCharacters)
{
    EXPECT_EQ(AppConfig::aesKey(), QByteArray(testenv::kAesKey));
    const QByteArray saved = qgetenv("KORA_AES_KEY");
    // Rejected: empty, 5 characters, 17 characters, and 16 characters whose last one is not ASCII.
    for (const char *bad : {"", "short", "0123456789abcdef0", "0123456789abcde\xc3\xa9"}) {
        qputenv("KORA_AES_KEY", bad);
        EXPECT_THROW(AppConfig::aesKey(), ConfigError) << bad;
    }
    // An unset key is an error too, not an empty key.
    qunsetenv("KORA_AES_KEY");
    EXPECT_THROW(AppConfig::aesKey(), ConfigError);
    qputenv("KORA_AES_KEY", saved);
}

TEST(AppConfig, SignOffsetIsANumber)
{
    EXPECT_EQ(AppConfig::signOffset(), testenv::kSignOffset);
    const QByteArray saved = qgetenv("KORA_SIGN_OFFSET");
    // Trailing non-digits make the whole value invalid.
    qputenv("KORA_SIGN_OFFSET", "12x");
    EXPECT_THROW(AppConfig::signOffset(), ConfigError);
    qputenv("KORA_SIGN_OFFSET", saved);
}

TEST(AppConfig, AddressSettingsMustBeWebAddresses)
{
    // A web address needs an http or https scheme in any case, a host and no user info. An API
    // base also needs a path ending in /api/ and no query; an address like /v2/ passes as web but
    // not as API.
    struct Case {
        const char *value;
        bool web, api;
    } cases[] = {
        {"", false, false},
        {"get/", false, false},
        {"/api/", false, false},
        {"api.example.test/api/", false, false},
        {"ftp://api.example.test/api/", false, false},
        {"http:///api/", false, false},
        {"http://user:pw@api.example.test/api/", false, false},
        {"https://api.example.test", true, false},
        {"https://api.example.test/v2/", true, false},
        {"https://api.example.test/api/?x=1", true, false},
        {"https://api.example.test/api/", true, true},
        {"HTTP://127.0.0.1:8080/kora/api/", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("KORA_LOGIN_BASE_URL", c.value);
        qputenv("KORA_API_BASE_URL", c.value);
        if (c.web) {
            // A valid web address is returned unchanged.
            EXPECT_EQ(AppConfig::webAddress(Setting::LoginBaseUrl), QString::fromUtf8(c.value));
        } else {
            EXPECT_THROW(AppConfig::webAddress(Setting::LoginBaseUrl), ConfigError);
        }
        try {
            AppConfig::apiBaseUrl(Setting::ApiBaseUrl);
            EXPECT_TRUE(c.api);
        } catch (const ConfigError &e) {
            EXPECT_FALSE(c.api);
            // The setting is named; its value never appears.
            EXPECT_NE(std::string(e.what()).find("KORA_API_BASE_URL"), std::string::npos);
            // Only values containing "example" are looked for in the message, since short values
            // such as "" or "get/" could appear in any text.
            if (std::string(c.value).find("example") != std::string::npos) {
                EXPECT_EQ(std::string(e.what()).find(c.value), std::string::npos);
            }
        }
    }
    qunsetenv("KORA_LOGIN_BASE_URL");
    qunsetenv("KORA_API_BASE_URL");
}
