/*
 * Tests how `ErrorLogUp` turns an exception into an encrypted report. The report is written as a
 * line to the hourly run log and uploaded to the server at most once per ten seconds. Both the
 * logger's clock and the reporter's clock are fixed by the fixture, so the upload window and the
 * log file name can be controlled. Helpers wait for running requests to end before counting
 * uploads, and they decrypt the run log line by line.
 */
#include "ApiTestSupport.h"

#include "kit/core/PathJoin.h"
#include "module/tools/Encryptor.h"
#include "module/tools/ErrorLog.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/RunLogger.h"

#include <QDir>
#include <QFile>

using apitest::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// The server path that the error uploads are posted to.
const std::string kUpload = "/api/set/addErrorLog";

class ErrorReportTest : public apitest::ApiTest {
protected:
    // The run logger's clock fixes the hour, and with it the log file's name; the reporter's clock
    // reads `now`, which the tests move step by step.
    void SetUp() override
    {
        ApiTest::SetUp();
        hour = QDateTime(QDate(2026, 3, 4), QTime(5, 0, 0));
        runLogger.setClock([this] { return hour; });
        reporter.setClock([this] { return now; });
        logFile = kora::joinPath(runLogger.directory(), QStringLiteral("2026_03_04_05.log"));
        QFile::remove(logFile);
        // A test may leave a folder at the log path, so both a file and a folder there are
        // removed.
        QDir(logFile).removeRecursively();
    }
    // Only the logger's clock is reset here, since the reporter is destroyed along with the
    // fixture.
    void TearDown() override
    {
        runLogger.setClock(nullptr);
        ApiTest::TearDown();
    }

    // Reports a `ZeroDivisionError` with one traceback line and log id `id-1`, and returns the
    // encrypted report text.
    QString report(const QString &message = QStringLiteral("division by zero"))
    {
        return reporter.addException(QStringLiteral("ZeroDivisionError"), message,
                                     {QStringLiteral("  File \"main.py\", line 3, in <module>")}, QStringLiteral("id-1"));
    }
    size_t uploads()
    {
        // Uploads run in the background, so counting waits until no request is running; otherwise
        // a late upload would be missed.
        waitUntil([] { return HttpAjax::runningRequests() == 0; });
        return server.count("POST", kUpload);
    }
    QStringList logLines()
    {
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.isEmpty())
                lines.append(Encryptor.decrypt(QString::fromLatin1(l)).value_or(QStringLiteral("<undecryptable>")));
        return lines;
    }

    ErrorLogUp reporter;
    // Seconds on the reporter's clock, used to test the upload window.
    double now = 1000.0;
    QDateTime hour;
    QString logFile;
};

TEST_F(ErrorReportTest, UploadsAtMostOnceInTenSeconds)
{
    // (clock, uploaded so far after this report)
    const std::vector<std::pair<double, size_t>> steps = {
        {1000.0, 1},   // the first report is always sent
        {1003.0, 1},
        {1006.0, 1},
        {1011.0, 2},   // 11 s after the first upload; skipped reports do not move the window
        {1021.0, 2},   // exactly 10 s is not enough
        {1021.5, 3},
        {900.0, 3},    // clock set back
        {1031.0, 3},
        {1031.6, 4},
    };
    // Trace: uploads happen at 1000, 1011, 1021.5 and 1031.6, and each gap is more than 10 s after
    // the last upload. The report at 900 is refused because the difference is negative, and 1031
    // is only 9.5 s after 1021.5.
    for (const auto &[at, expected] : steps) {
        now = at;
        EXPECT_FALSE(report().isEmpty());
        EXPECT_EQ(uploads(), expected) << "at " << at;
    }
    // Every report reaches the run log, including the ones that are not uploaded.
    EXPECT_EQ(logLines().size(), int(steps.size()));

    const auto sent = server.requests("POST", kUpload);
    // The upload form starts with the encrypted message, followed by the log id, and it carries a
    // valid signature.
    EXPECT_EQ(sent[0].formNames().front(), "message_encrypt");
    EXPECT_EQ(sent[0].formNames()[1], "logid");
    EXPECT_EQ(sent[0].formValue("logid").value_or(""), "id-1");
    EXPECT_TRUE(api->signatureOk(sent[0]));
}

TEST_F(ErrorReportTest, ReportAndRunLogContent)
{
    const QString first = report(QStringLiteral("除数为零"));
    const QString second = report(QStringLiteral("除数为零"));
    // Encrypting the same report twice gives different text, so the encryption is not
    // deterministic.
    EXPECT_NE(first, second);

    const QString e = QStringLiteral("  File \"main.py\", line 3, in <module>\nZeroDivisionError: 除数为零\n");
    const auto plain = Encryptor.decrypt(first);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->startsWith(QStringLiteral("{\"error_message\": \"ZeroDivisionError: \\u9664\\u6570\\u4e3a\\u96f6\", \"e\": ")))
        << plain->toStdString();
    const Json parsed = Json::parse(plain->toStdString());
    std::vector<std::string> keys;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        keys.push_back(it.key());
    // The key order is fixed: error message, then the traceback text `e`, then the absolute path
    // of the reporting file.
    EXPECT_EQ(keys, std::vector<std::string>({"error_message", "e", "file"}));
    EXPECT_EQ(parsed["e"], e.toStdString());
    EXPECT_EQ(parsed["error_message"], "ZeroDivisionError: 除数为零");
    EXPECT_TRUE(QDir::isAbsolutePath(QString::fromStdString(parsed["file"].get<std::string>())));
    EXPECT_TRUE(QString::fromStdString(parsed["file"].get<std::string>()).endsWith(QStringLiteral("module/tools/ErrorLog")));

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // The traceback lines are followed by a `Type: message` line, and the logger prefixes the
    // whole text with `handle_stderr:`.
    EXPECT_EQ(lines[0], QStringLiteral("handle_stderr:\n") + e);

    // The second report falls within ten seconds of the first, so only one upload is made.
    ASSERT_EQ(uploads(), 1u);
    const auto sent = server.requests("POST", kUpload);
    EXPECT_EQ(QString::fromStdString(sent[0].formValue("message_encrypt").value_or("")), first);
}

TEST_F(ErrorReportTest, LastLine)
{
    // The error message is the last line; a single trailing newline is ignored.
    EXPECT_EQ(ErrorLogUp::extract_error_message(QStringLiteral("a\nb\nType: m\n")), QStringLiteral("Type: m"));
    EXPECT_EQ(ErrorLogUp::extract_error_message(QStringLiteral("a\nType: m")), QStringLiteral("Type: m"));
    // When the last line is blank, the message is empty, even though earlier lines hold text.
    EXPECT_EQ(ErrorLogUp::extract_error_message(QStringLiteral("only\n\n")), QString());
}

TEST_F(ErrorReportTest, UnwritableRunLogStillReportsAndUploads)
{
    // Making a folder at the hour's log path makes writing the log fail.
    ASSERT_TRUE(QDir().mkpath(logFile));  // a folder where the hour's file should go
    testing::internal::CaptureStdout();
    const QString encrypted = report();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Encryptor.decrypt(encrypted).has_value());
    EXPECT_EQ(uploads(), 1u);
    // The time of the last upload is recorded even when writing the log failed.
    EXPECT_EQ(reporter.error_uptime, 1000.0);
    QDir(logFile).removeRecursively();
}

}  // namespace
