/*
 * Tests setRunLogger, which writes encrypted log entries into per-hour files under a per-app data
 * folder and keeps that folder to a bounded number of entries. It also stores single reports in
 * files named by the digest of their message. Each test builds its own logger under its own app
 * name, so folders don't overlap. A fixed clock is injected through setClock, so the hour and with
 * it the file name are known. Entries are read back with the shared Encryptor, so the logger and
 * the test rely on the same configured key.
 */
#include "kit/core/PyJson.h"
#include "module/tools/Encryptor.h"
#include "module/tools/RunLogger.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

QDateTime at(int day, int hour, int minute, int second)
{
    // Builds a local time in one fixed month; only the day and the time vary between tests.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns empty when the file can't be opened, so a missing file shows up as an empty read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString &folder)
{
    // Lists files, folders and hidden entries sorted by name, so stray files and subfolders show
    // up in the counts.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A logger of its own per test, so tests don't share folders.
struct Logger {
    explicit Logger(const char *name) : log(QString::fromLatin1(name)) {}
    // Replaces the logger's clock with one that always returns t.
    void setTime(const QDateTime &t) { log.setClock([t] { return t; }); }
    setRunLogger log;
};

void touch(const QString &path)
{
    QFile file(path);
    // An ASSERT in a void helper ends only the helper, not the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(RunLog, FoldersLieInTheMachineDataFolder)
{
    Logger l("FolderApp");
    const QString base = platform::programDataFolder();
    ASSERT_TRUE(base.startsWith(testenv::root()));
    // The folders are the app's logs and logid under the program data folder, and both exist once
    // the logger is constructed.
    EXPECT_EQ(l.log.directory(), base + QStringLiteral("/FolderApp/logs"));
    EXPECT_EQ(l.log.dirlogid(), base + QStringLiteral("/FolderApp/logid"));
    EXPECT_TRUE(QDir(l.log.directory()).exists());
    EXPECT_TRUE(QDir(l.log.dirlogid()).exists());
    EXPECT_EQ(runLogger.app_name, QStringLiteral("KoraAI"));
    EXPECT_EQ(runLogger.max_entries, 20);
    EXPECT_EQ(runLogger.directory(), base + QStringLiteral("/KoraAI/logs"));
}

TEST(RunLog, EntriesGoToTheFileOfTheirHourAsDecryptableCrlfLines)
{
    Logger l("HourApp");
    l.setTime(at(5, 13, 59, 59));
    // At 13:59:59 both entries go to the hour-13 file; one second later the third opens the
    // hour-14 file, since names end in year_month_day_hour.
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("handle_stderr:\nfirst")));
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("second 中文")));
    l.setTime(at(5, 14, 0, 0));
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("third")));

    EXPECT_EQ(entriesOf(l.log.directory()), (QStringList{QStringLiteral("2026_03_05_13.log"), QStringLiteral("2026_03_05_14.log")}));
    // Splitting on '\n' gives two CRLF-ended lines and an empty tail; the newline inside the first
    // message doesn't split it, since the encrypted line holds no line break.
    const QList<QByteArray> lines = readAll(l.log.directory() + QStringLiteral("/2026_03_05_13.log")).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    ASSERT_TRUE(lines[0].endsWith('\r') && lines[1].endsWith('\r'));
    // chopped(1) removes the '\r' before decrypting.
    EXPECT_EQ(Encryptor.decrypt(lines[0].chopped(1)), QStringLiteral("handle_stderr:\nfirst"));
    EXPECT_EQ(Encryptor.decrypt(lines[1].chopped(1)), QStringLiteral("second 中文"));
    EXPECT_EQ(Encryptor.decrypt(readAll(l.log.directory() + QStringLiteral("/2026_03_05_14.log")).trimmed()),
              QStringLiteral("third"));
}

TEST(RunLog, KeepsAtMostTwentyEntriesOldestNameFirst)
{
    Logger l("TrimApp");
    const QString dir = l.log.directory();
    // Twenty empty files for hours 00 to 19 fill the folder to the limit.
    for (int hour = 0; hour < 20; ++hour)
        touch(dir + QStringLiteral("/2026_03_01_%1.log").arg(hour, 2, 10, QChar(u'0')));

    // An entry in an hour that has a file deletes nothing.
    l.setTime(at(1, 19, 30, 0));
    // Hour 19 already has a file, so the entry is appended there, the count stays 20 and nothing
    // is deleted.
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("same hour")));
    EXPECT_EQ(entriesOf(dir).size(), 20);

    // A new hour makes the 21st and the first name goes.
    l.setTime(at(1, 20, 0, 0));
    // Hour 20 makes a 21st entry, and the first name, hour 00, is deleted to get back to 20.
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("new hour")));
    QStringList entries = entriesOf(dir);
    EXPECT_EQ(entries.size(), 20);
    EXPECT_FALSE(entries.contains(QStringLiteral("2026_03_01_00.log")));
    EXPECT_TRUE(entries.contains(QStringLiteral("2026_03_01_20.log")));

    // A stray file counts and goes when it sorts first.
    touch(dir + QStringLiteral("/2000 stray"));
    l.setTime(at(1, 20, 30, 0));
    // The stray name sorts before the hour files, so it is the one extra that goes, and hour 01
    // stays.
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("after stray")));
    entries = entriesOf(dir);
    EXPECT_EQ(entries.size(), 20);
    EXPECT_FALSE(entries.contains(QStringLiteral("2000 stray")));
    EXPECT_TRUE(entries.contains(QStringLiteral("2026_03_01_01.log"))) << "only as many go as are too many";

    // A subfolder counts too but can't be deleted as a file: it stays, and the
    // entry after it in name order is left alone this time.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("1999_sub")));
    l.setTime(at(1, 20, 45, 0));
    ASSERT_TRUE(l.log.set_logs(QStringLiteral("after subfolder")));
    entries = entriesOf(dir);
    EXPECT_EQ(entries.size(), 21);
    EXPECT_TRUE(entries.contains(QStringLiteral("1999_sub")));
    EXPECT_TRUE(entries.contains(QStringLiteral("2026_03_01_01.log")));

    // Nothing to write: nothing written and nothing trimmed.
    l.setTime(at(1, 23, 0, 0));
    // Null and empty messages both return true but create no hour-23 file and trim nothing.
    EXPECT_TRUE(l.log.set_logs(QString()));
    EXPECT_TRUE(l.log.set_logs(QStringLiteral("")));
    EXPECT_EQ(entriesOf(dir), entries);
}

TEST(RunLog, SingleReportsAreNamedByTheirDigest)
{
    Logger l("IdApp");
    const QString message = QStringLiteral("启动失败\nTraceback \"x\"");
    const LogIdResult first = l.log.set_logid(message);
    const LogIdResult second = l.log.set_logid(message);
    // The report file is the md5 of the message plus ".log" in the logid folder, so one message
    // always maps to one file.
    EXPECT_EQ(first.path, l.log.dirlogid() + u'/' + md5_string(message) + QStringLiteral(".log"));
    EXPECT_EQ(second.path, first.path);
    // Each report is encrypted with a fresh IV, so the two encrypted texts differ even for one
    // message.
    EXPECT_NE(second.encrypted, first.encrypted);

    // The second report overwrites the first: the file holds one encrypted line ending in CRLF.
    EXPECT_EQ(readAll(first.path), second.encrypted.toLatin1() + "\r\n") << "the file holds only the second report";
    const std::optional<QString> json = Encryptor.decrypt(second.encrypted);
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json, QStringLiteral("\"\\u542f\\u52a8\\u5931\\u8d25\\nTraceback \\\"x\\\"\""));
    EXPECT_EQ(QString::fromStdString(kora::pyJsonString(message.toStdString())), *json);
}

TEST(RunLog, AFailedWriteIsReportedNotThrown)
{
    Logger l("GoneApp");
    const QString base = QFileInfo(l.log.directory()).absolutePath();
    ASSERT_TRUE(QDir(base).removeRecursively());

    // With the app folder removed, set_logs returns false instead of throwing.
    EXPECT_FALSE(l.log.set_logs(QStringLiteral("lost")));
    EXPECT_FALSE(QDir(l.log.directory()).exists()) << "a removed folder is not made again";
    // set_logid reports the failure with an empty path and empty encrypted text.
    const LogIdResult id = l.log.set_logid(QStringLiteral("lost too"));
    EXPECT_TRUE(id.path.isEmpty());
    EXPECT_TRUE(id.encrypted.isEmpty());
}
