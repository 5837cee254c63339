// `cmake --install` of this build into a fresh prefix: exactly the tree that
// ships, a command link that works from anywhere, and a valid desktop entry.
#include "launcher/LauncherTestSupport.h"

#include "support/InstallBuild.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

// The folder under the prefix that holds the launcher and drivers, as set by the build.
const QString kFolder = QStringLiteral(KORA_INSTALL_FOLDER);

// Installs this build into prefix. It returns an error text, which is empty on success, as every
// caller checks.
QString install(const QString &prefix)
{
    return testenv::installBuild(QStringLiteral(CMAKE_PROGRAM), QStringLiteral(BUILD_FOLDER), prefix);
}

// Every file and link below folder, relative to it.
QStringList treeOf(const QString &folder)
{
    // Hidden and System entries are included so that .env.example and the bin link appear. Folders
    // are not listed, and the list is sorted so that comparisons do not depend on iteration order.
    QStringList all;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}

// readlink does not add a terminating null, so exactly n bytes are used. The result is empty when
// path is not a link or cannot be read. A link target longer than the buffer is cut at 4096 bytes.
QString linkText(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QString::fromLocal8Bit(buffer, n);
}

// The values of a desktop entry's keys, string escapes undone.
QMap<QString, QString> entryValues(const QString &file)
{
    // Group headers and lines with no key before '=' are skipped. A backslash followed by s
    // becomes a space and by n a newline; any other escaped character is kept as is, so "a\\;b"
    // gives "a;b". A repeated key keeps its last value.
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(testenv::readFile(file)).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || line.startsWith(u'['))
            continue;
        QString value;
        const QString raw = line.mid(eq + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar next = raw[++i];
                value += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next;
            } else {
                value += raw[i];
            }
        }
        values.insert(line.left(eq), value);
    }
    return values;
}

// The program an Exec value starts: its quotes and the escapes inside undone.
QString execProgram(QString exec)
{
    // %% is undone first. An unquoted value is returned whole. A quoted value loses its first and
    // last characters, so it must end with its closing quote. Each backslash makes the following
    // character literal; for example, "/a \"b\"/K" in quotes gives /a "b"/K.
    exec.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (!exec.startsWith(u'"'))
        return exec;
    QString program;
    for (qsizetype i = 1; i + 1 < exec.size(); ++i)
        program += exec[i] == u'\\' ? exec[++i] : exec[i];
    return program;
}

// The install runs once per suite. Its error is kept, so each test fails with that message rather
// than looking into a half-built prefix.
class InstallLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = std::make_unique<QTemporaryDir>();
        installError = install(prefix->path());
    }
    static void TearDownTestSuite() { prefix.reset(); }
    void SetUp() override { ASSERT_TRUE(installError.isEmpty()) << installError.toStdString(); }

    static QString at(const QString &relative) { return prefix->filePath(relative); }

    static std::unique_ptr<QTemporaryDir> prefix;
    static QString installError;
};

std::unique_ptr<QTemporaryDir> InstallLayout::prefix;
QString InstallLayout::installError;

}  // namespace

TEST_F(InstallLayout, HoldsExactlyTheProgramsTheirFilesTheLinkTheEntryAndTheIcons)
{
    QStringList expected = {
        QStringLiteral("bin/kora-ai"),
        kFolder + QStringLiteral("/KoraLauncher"),
        kFolder + QStringLiteral("/drivers/.env.example"),
        kFolder + QStringLiteral("/drivers/KoraMain"),
        kFolder + QStringLiteral("/drivers/Sweeper"),
        kFolder + QStringLiteral("/drivers/static/res/install_ok.wav"),
        kFolder + QStringLiteral("/drivers/static/res/logo.png"),
        QStringLiteral("share/applications/kora-ai.desktop"),
    };
    // The login program is expected only when the build has one.
    if (HAS_LOGIN_PROGRAM)
        expected << kFolder + QStringLiteral("/drivers/KoraLogin");
    expected.sort();
    QStringList found, icons;
    // Icons are set apart because their sizes vary; they are checked against a pattern further
    // down instead of a fixed list.
    for (const QString &file : treeOf(prefix->path()))
        (file.startsWith(QStringLiteral("share/icons/")) ? icons : found) << file;
    // Both lists are joined into one string so that a failure shows the two trees side by side.
    EXPECT_EQ(found.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    for (const QString &program : {kFolder + QStringLiteral("/KoraLauncher"), kFolder + QStringLiteral("/drivers/KoraMain"),
                                   kFolder + QStringLiteral("/drivers/Sweeper")})
        EXPECT_TRUE(QFileInfo(at(program)).isExecutable()) << program.toStdString();

    // Square PNGs in the theme's size folders, 16 to 256.
    const QRegularExpression iconPath(QStringLiteral("^share/icons/hicolor/(\\d+)x(\\d+)/apps/kora-ai\\.png$"));
    QList<int> sizes;
    for (const QString &icon : icons) {
        // Each icon must sit in an NxN folder and be an N×N image; for example,
        // 48x48/apps/kora-ai.png must be 48 by 48.
        const QRegularExpressionMatch m = iconPath.match(icon);
        ASSERT_TRUE(m.hasMatch()) << icon.toStdString();
        const int size = m.captured(1).toInt();
        EXPECT_EQ(m.captured(2).toInt(), size);
        EXPECT_EQ(QImage(at(icon)).size(), QSize(size, size)) << icon.toStdString();
        sizes << size;
    }
    // Only the smallest (16) and largest (256) sizes are fixed; the sizes between them may vary.
    std::sort(sizes.begin(), sizes.end());
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.front(), 16);
    EXPECT_EQ(sizes.back(), 256);
}

TEST_F(InstallLayout, TheCommandIsARelativeLinkToTheLauncher)
{
    // The link text is relative to bin, and the canonical-path check confirms that it resolves to
    // the launcher itself.
    EXPECT_EQ(linkText(at(QStringLiteral("bin/kora-ai"))), QStringLiteral("../") + kFolder + QStringLiteral("/KoraLauncher"));
    EXPECT_EQ(QFileInfo(at(QStringLiteral("bin/kora-ai"))).canonicalFilePath(),
              QFileInfo(at(kFolder + QStringLiteral("/KoraLauncher"))).canonicalFilePath());
}

TEST(InstallLink, StartedElsewhereStartsTheLoginProgramInDrivers)
{
    // A tree of its own: the login program is replaced by the stand-in.
    QTemporaryDir prefix;
    ASSERT_EQ(install(prefix.path()), QString());
    const QString drivers = prefix.filePath(kFolder + QStringLiteral("/drivers"));
    launchertest::copyProgram(QStringLiteral(FAKE_LOGIN_PROGRAM), drivers + QStringLiteral("/KoraLogin"));
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FAKE_LOGIN_ENDS_LAUNCHER"), QStringLiteral("now"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher.setProcessEnvironment(env);
    // The launcher is started through the link from another folder, so it must resolve its real
    // folder through the link to find drivers.
    launcher.setWorkingDirectory(testenv::root());
    launcher.start(prefix.filePath(QStringLiteral("bin/kora-ai")), {});
    ASSERT_TRUE(launcher.waitForStarted());
    // The pid is read while the launcher still runs; QProcess gives 0 once the process has ended.
    const qint64 pid = launcher.processId();
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launchertest::killResult(drivers), QStringLiteral("killed"));
    const auto record = launchertest::loginRecord(drivers);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, QStringList{QString::number(pid)});
    EXPECT_EQ(record->workingFolder, QDir(drivers).canonicalPath());
}

// The stripped install that the README shows leaves nothing in the build
// folder but CMake's own record of what it installed, so an install run as
// root leaves no files there that the build's owner can't remove; what it
// makes on the way goes into a temporary folder of its own, removed again.
TEST(InstallStaging, LeavesNothingInTheBuildFolderOrTheTemporaryFolder)
{
    const QString build = QStringLiteral(BUILD_FOLDER);
    // What tests running meanwhile may write, and the record the install rewrites.
    const QStringList others = {QStringLiteral("test-output"), QStringLiteral("Testing"), QStringLiteral("tests"),
                                QStringLiteral("run"), QStringLiteral("stage"), QStringLiteral("install_manifest.txt")};
    QTemporaryDir prefix;
    QTemporaryDir temporary;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The install's own temporary files go to a private folder, which must be empty afterwards.
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    // A file counts as written if it was modified or created at or after this moment.
    const QDateTime start = QDateTime::currentDateTime();
    ASSERT_EQ(testenv::installBuild(QStringLiteral(CMAKE_PROGRAM), build, prefix.path(), {QStringLiteral("--strip")},
                                    env),
              QString());
    EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("bin/kora-ai"))).isSymLink());
    EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("share/applications/kora-ai.desktop"))).isFile());

    QStringList written;
    QDirIterator it(build, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(build).relativeFilePath(it.next());
        // Entries are skipped by their first path component. For example,
        // Testing/Temporary/LastTest.log is skipped under Testing, and install_manifest.txt under
        // its own name.
        if (others.contains(path.section(u'/', 0, 0)))
            continue;
        const QFileInfo file(it.filePath());
        if (file.lastModified() >= start || file.birthTime() >= start)
            written << path;
    }
    // The expected value is empty, so a failure prints the offending paths.
    EXPECT_EQ(written.join(u' ').toStdString(), "");
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString(),
              "");
}

TEST(InstallEntry, IsValidAndNamesTheLauncherByItsPrefix)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    // A prefix with characters that the entry must quote or escape.
    for (const QString &name : {QStringLiteral("plain"), QStringLiteral("with space, 100% \"odd\" $x")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir holder;
        const QString prefix = holder.filePath(name);
        ASSERT_EQ(install(prefix), QString());
        const QString entry = prefix + QStringLiteral("/share/applications/kora-ai.desktop");
        QProcess validate;
        // Merged channels put all of the validator's messages into the failure text.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

        const QMap<QString, QString> values = entryValues(entry);
        const QString folder = prefix + u'/' + kFolder;
        EXPECT_EQ(values.value(QStringLiteral("Icon")), QStringLiteral("kora-ai"));
        EXPECT_EQ(values.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        EXPECT_EQ(values.value(QStringLiteral("Path")).toStdString(), folder.toStdString());
        // The decoded Exec program must be the launcher's full path under the odd prefix, and Path
        // must be its folder.
        EXPECT_EQ(execProgram(values.value(QStringLiteral("Exec"))).toStdString(),
                  (folder + QStringLiteral("/KoraLauncher")).toStdString());
    }
}
