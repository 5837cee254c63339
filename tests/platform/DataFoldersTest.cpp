/*
 * Checks where the platform layer puts its folders. The app and program data folders come from
 * their own variable, then XDG, then HOME. The runtime folder must be a directory private to its
 * owner, and the empty string is given when a link stands in its place. EnvValue sets each
 * variable for one scope and restores it after.
 */
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

// Sets (or with nothing, unsets) an environment variable for one scope.
class EnvValue {
public:
    EnvValue(const char *name, std::optional<QByteArray> value) : name_(name)
    {
        // The earlier value is saved first so the destructor can put it back, or unset the
        // variable if it had none.
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvValue()
    {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }

private:
    // Held as a pointer, so the name must outlive the object; the tests pass literals.
    const char *name_;
    std::optional<QByteArray> saved_;
};

}  // namespace

TEST(DataFolders, VariableThenXdgThenHome)
{
    using Opt = std::optional<QByteArray>;
    struct Case {
        const char *what;
        Opt own;   // APPDATA / PROGRAMDATA
        Opt xdg;   // XDG_DATA_HOME / XDG_STATE_HOME
        Opt home;
        const char *appData;
        const char *programData;
    };
    // Each case sets both own variables, and both XDG ones, to one value. For example, "/v//app/"
    // comes back as "/v/app", while an empty or relative value falls through to the next source.
    const Case cases[] = {
        {"own variable wins", "/v/app", "/x", "/h", "/v/app", "/v/app"},
        {"own variable cleaned", "/v//app/", "/x", "/h", "/v/app", "/v/app"},
        {"empty counts as unset", "", "/x", "/h", "/x", "/x"},
        {"relative counts as unset", "rel/app", "/x", "/h", "/x", "/x"},
        {"relative XDG too", std::nullopt, "x", "/h", "/h/.local/share", "/h/.local/state"},
        {"all unset", std::nullopt, std::nullopt, "/h", "/h/.local/share", "/h/.local/state"},
    };
    for (const Case &c : cases) {
        // All five are restored at the end of each pass, in reverse order of construction.
        EnvValue a("APPDATA", c.own), p("PROGRAMDATA", c.own);
        EnvValue xd("XDG_DATA_HOME", c.xdg), xs("XDG_STATE_HOME", c.xdg);
        EnvValue h("HOME", c.home);
        EXPECT_EQ(platform::appDataFolder(), QString::fromLatin1(c.appData)) << c.what;
        EXPECT_EQ(platform::programDataFolder(), QString::fromLatin1(c.programData)) << c.what;
    }
}

TEST(DataFolders, RuntimeFolderIsPrivate)
{
    const QString folder = platform::runtimeFolder();
    EXPECT_TRUE(folder.startsWith(testenv::root()));
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    // The user bits are masked out, so the rest must be exactly owner read, write and execute,
    // with no group or other bits.
    EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DataFolders, RuntimeFolderInTheTempFolderMustBeOurOwn)
{
    QTemporaryDir tmp;
    EnvValue runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvValue tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    // With XDG_RUNTIME_DIR unset, the folder is "kora-" followed by the numeric user id, placed
    // under TMPDIR.
    const QString expected = tmp.filePath(QStringLiteral("kora-%1").arg(::getuid()));

    // Made private even when it was there, open to all, before.
    ASSERT_TRUE(QDir().mkpath(expected));
    // The folder already exists and is open to all; the call must narrow it to its owner.
    QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                        | QFile::WriteOther | QFile::ExeOther);
    EXPECT_EQ(platform::runtimeFolder(), expected);
    EXPECT_EQ(QFileInfo(expected).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A link put there in its place (by anyone) is not used, nor is its target changed.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::ExeOther);
    // A link at the expected path to a folder others can read: the call returns an empty string
    // and leaves the target's ReadOther bit as it was.
    ASSERT_TRUE(QFile::link(elsewhere, expected));
    EXPECT_EQ(platform::runtimeFolder(), QString());
    EXPECT_TRUE(QFileInfo(elsewhere).permissions() & QFile::ReadOther);
}
