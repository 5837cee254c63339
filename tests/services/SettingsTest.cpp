/*
 * Checks the file-backed settings store toolRegSetting: where the shared instances keep their
 * files, how absent keys and defaults are answered, what type values have when read back, that a
 * second process sees each change at once, and that the file and its folder are owner-only. Each
 * test builds stores on a named scope, and two stores on one scope are expected to share a file,
 * so a reader made after a writer sees the writer's values. runProbe starts a separate helper
 * program, so the cross-process checks use a real second process.
 */
#include "module/common/utils/RegSetting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the helper named by SETTINGS_PROBE and returns its standard output. A run that exceeds 30
// seconds or exits non-zero yields "<probe failed>", which matches none of the expected outputs,
// so the calling check fails with a readable value instead of hanging.
QString runProbe(const QStringList &arguments)
{
    QProcess probe;
    probe.start(QStringLiteral(SETTINGS_PROBE), arguments);
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("<probe failed>");
    return QString::fromUtf8(probe.readAllStandardOutput());
}

}  // namespace

TEST(Settings, SharedInstancesLiveInTheUsersConfigFolder)
{
    // The shared instances exist before the test folders are set up; they
    // must still store below the folders in effect at first use.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // If the config folder were not under the test root, the path checks below would be made
    // against the real user's settings.
    ASSERT_TRUE(config.startsWith(testenv::root()));
    // Each pair is a shared store and the scope it must report. Its file is expected at
    // <config>/<application folder>/<scope>.conf.
    const std::pair<toolRegSetting *, const char *> instances[] = {
        {&RegWindowSettings, "WindowSettings"}, {&RegInstalled, "Installed"}, {&RegModulespath, "ModulesPath"}};
    for (const auto &[store, scope] : instances) {
        EXPECT_EQ(store->scope(), QString::fromLatin1(scope));
        // Both sides are made absolute, so a relative or unnormalised fileName() cannot cause a
        // false mismatch.
        EXPECT_EQ(QFileInfo(store->fileName()).absoluteFilePath(),
                  QDir(config).absoluteFilePath(QStringLiteral("Vantoro/%1.conf").arg(QString::fromLatin1(scope))));
    }
    // The default name must be the same folder name used in the paths checked above.
    EXPECT_EQ(RegWindowSettings.default_name, QStringLiteral("Vantoro"));
}

TEST(Settings, AbsentKeysAndDefaults)
{
    toolRegSetting store(nullptr, QStringLiteral("DefaultsScope"));
    // The one-argument read of an absent key gives an invalid QVariant. The two-argument form
    // returns its default exactly as passed.
    EXPECT_FALSE(store.getValue(QStringLiteral("missing")).isValid());
    EXPECT_EQ(store.getValue(QStringLiteral("missing"), 0), QVariant(0));
    EXPECT_TRUE(store.get_all_settings().isEmpty());

    store.setValue(QStringLiteral("a"), QStringLiteral("x"));
    store.setValue(QStringLiteral("b"), 2);
    // Removing a key that is not there changes nothing, so the count below is still 2, for "a" and
    // "b".
    store.removeValue(QStringLiteral("not-there"));
    EXPECT_EQ(store.get_all_settings().size(), 2);
    store.removeValue(QStringLiteral("a"));
    EXPECT_EQ(store.getValue(QStringLiteral("a"), QStringLiteral("dflt")), QVariant(QStringLiteral("dflt")));

    // After clearing, every read falls back to its default and the map of all settings is empty.
    store.clearSettings();
    EXPECT_EQ(store.getValue(QStringLiteral("b"), 7), QVariant(7));
    EXPECT_TRUE(store.get_all_settings().isEmpty());
}

TEST(Settings, ValuesComeBackAsTheFileKeepsThem)
{
    toolRegSetting writer(nullptr, QStringLiteral("FormsScope"));
    writer.setValue(QStringLiteral("windowWidth"), 1080);
    writer.setValue(QStringLiteral("vercode"), QStringLiteral("15"));
    writer.setValue(QStringLiteral("minimized"), true);
    // The token holds percent escapes, '/' and '+'. It is stored as bytes and must read back as
    // the identical text.
    const QString token = QStringLiteral("AbC%2B%3D%3D%3Axyz/+");
    writer.setValue(QStringLiteral("token"), token.toUtf8());

    // A second store on the same scope reads what the first wrote.
    toolRegSetting reader(nullptr, QStringLiteral("FormsScope"));
    const QVariant width = reader.getValue(QStringLiteral("windowWidth"));
    // The integer 1080 comes back as the QString "1080". toInt() still recovers 1080.
    EXPECT_EQ(width.typeId(), QMetaType::QString) << "file-based settings give numbers back as text";
    EXPECT_EQ(width.toString(), QStringLiteral("1080"));
    EXPECT_EQ(width.toInt(), 1080);
    // The writing object's own read also gives text, so no typed copy of the value survives in it.
    EXPECT_EQ(writer.getValue(QStringLiteral("windowWidth")), QVariant(QStringLiteral("1080"))) << "same for the writer";
    EXPECT_EQ(reader.getValue(QStringLiteral("vercode")).toInt(), 15);
    // A bool written as true reads back as the text "true".
    EXPECT_EQ(reader.getValue(QStringLiteral("minimized")), QVariant(QStringLiteral("true")));
    EXPECT_EQ(reader.getValue(QStringLiteral("absent"), 0), QVariant(0)) << "a default is given back as passed";
    // A token stored as bytes reads as the same text a text writer would have stored.
    EXPECT_EQ(reader.getValue(QStringLiteral("token")).toString(), token);

    const QVariantMap all = reader.get_all_settings();
    // QVariantMap is ordered by key, so the keys come back sorted: "minimized" < "token" <
    // "vercode" < "windowWidth".
    EXPECT_EQ(all.keys(), (QStringList{QStringLiteral("minimized"), QStringLiteral("token"), QStringLiteral("vercode"),
                           QStringLiteral("windowWidth")}));
    EXPECT_EQ(all.value(QStringLiteral("windowWidth")), QVariant(QStringLiteral("1080")));
}

TEST(Settings, AnotherProgramSeesEveryChangeAtOnce)
{
    toolRegSetting store(nullptr, QStringLiteral("Installed"));
    store.setValue(QStringLiteral("moduleA"), 12);
    // The probe opens its own store on "Installed" and must already see the 12 written here.
    EXPECT_EQ(runProbe({QStringLiteral("get"), QStringLiteral("Installed"), QStringLiteral("moduleA")}), QStringLiteral("12"));

    // Written by the other program while this one holds its store open.
    EXPECT_EQ(runProbe({QStringLiteral("set"), QStringLiteral("Installed"), QStringLiteral("moduleB"), QStringLiteral("7")}),
              QString());
    // This store stays open while the probe writes moduleB, and it must read "7" without being
    // reopened. The count of 2 is moduleA plus moduleB.
    EXPECT_EQ(store.getValue(QStringLiteral("moduleB")).toString(), QStringLiteral("7"));
    EXPECT_EQ(store.get_all_settings().size(), 2);

    store.removeValue(QStringLiteral("moduleA"));
    EXPECT_EQ(runProbe({QStringLiteral("get"), QStringLiteral("Installed"), QStringLiteral("moduleA")}), QStringLiteral("<none>"));
    store.clearSettings();
    EXPECT_EQ(runProbe({QStringLiteral("get"), QStringLiteral("Installed"), QStringLiteral("moduleB")}), QStringLiteral("<none>"));
}

TEST(Settings, FileIsReadableByItsOwnerOnly)
{
    toolRegSetting store(nullptr, QStringLiteral("PrivateScope"));
    store.setValue(QStringLiteral("token"), QByteArray("secret"));
    const QFileInfo file(store.fileName());
    ASSERT_TRUE(file.exists());
    // ReadUser and WriteUser describe the current user's access, so they are masked out. What
    // remains must be exactly read and write for the owner, with nothing for group or others.
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The folder holding the file must be rwx for the owner only.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A later write keeps it so.
    store.setValue(QStringLiteral("other"), 1);
    // The mode is checked again after a second write to the same file.
    EXPECT_EQ(QFileInfo(store.fileName()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}
