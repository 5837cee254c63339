/*
 * Checks what the main program hands a module and reads back from it. moduleStartInfo builds the
 * start JSON from a module record and the KoraGlobals values that setStartGlobals fills in.
 * pyJsonDump then fixes its text, and moduleStartArgument turns it into an encrypted command-line
 * argument. Further tables cover the pipe's wire form of messages and the moduleoutput parsers for
 * progress lines, exit messages and output chunks.
 */
#include "ModuleTestSupport.h"

#include "kit/core/PyJson.h"
#include "module/common/utils/ModuleOutput.h"
#include "module/common/utils/ModuleStartInfo.h"
#include "module/common/utils/ModulesPipeClient.h"
#include "module/tools/Encryptor.h"

using namespace moduletest;

namespace {

// Non-ASCII names, an embedded quote and an emoji exercise the escaping in the dumped text.
nlohmann::ordered_json chineseRecord()
{
    return {
        {"name", "视频抠图"},
        {"id", 1007},
        {"iscpu", 1},
        {"torchnames", {"torch-2.1.0", "cu118"}},
        {"imgurl", "/cache/pic/视频.png"},
        {"btninfo",
         {{"name", "视频抠图"}, {"title", "视频抠图"}, {"desc", "一键\"抠\"图 😀"}, {"install_path", "/opt/m/modules/视频抠图"}}},
    };
}

}  // namespace

TEST(ModuleStartInfo, GoldenTextWithFixedTimeAndGlobals)
{
    setStartGlobals();
    KoraGlobals.setTheme(QStringLiteral("DARK"));
    const std::string text = kora::pyJsonDump(modulestart::moduleStartInfo(chineseRecord(), 1700000000.0));
    const std::string pid = std::to_string(QCoreApplication::applicationPid());
    EXPECT_EQ(text,
              "{\"t\": 1700000000.0, \"name\": \"\\u89c6\\u9891\\u62a0\\u56fe\", \"moduleId\": 1007, \"theme\": \"DARK\", "
              "\"token\": \"secret-login-token-0123456789\", \"installPath\": \"/opt/m/modules/\\u89c6\\u9891\\u62a0\\u56fe\", "
              "\"deviceId\": \"0123456789abcdef0123456789abcdef\", \"modelPath\": null, \"moduleicon\": \"\", "
              "\"savefilespath\": \"/data/results\", \"iscpu\": 1, \"desc\": \"\\u4e00\\u952e\\\"\\u62a0\\\"\\u56fe \\ud83d\\ude00\", "
              "\"torchPath\": \"/data/library/torchlibs\", \"torchNames\": [\"torch-2.1.0\", \"cu118\"], \"darkcolor\": \"#202020\", "
              "\"winId\": 77, \"pid\": " + pid + "}");
    const std::string fraction = kora::pyJsonDump(modulestart::moduleStartInfo(chineseRecord(), 1700000000.25));
    // A time of 1700000000.25 keeps its fraction at the front of the text.
    EXPECT_EQ(fraction.rfind("{\"t\": 1700000000.25, ", 0), 0u) << fraction;

    // No theme at all counts as the light one.
    KoraGlobals.setTheme(std::nullopt);
    EXPECT_EQ(modulestart::moduleStartInfo(chineseRecord(), 1.0).at("theme"), "LIGHT");
    // Puts the theme back to LIGHT for later tests.
    KoraGlobals.setTheme(QStringLiteral("LIGHT"));
}

TEST(ModuleStartInfo, ModuleIconFollowsTheStartUpFlag)
{
    setStartGlobals();
    struct Case {
        nlohmann::ordered_json flag;
        nlohmann::ordered_json imgurl;
        nlohmann::ordered_json expected;
    };
    // When the flag is truthy (true or 1), imgurl is copied as-is, including null. When it is
    // false or 0, the icon is the empty string.
    const Case cases[] = {
        {false, "/cache/a.png", ""},
        {true, "/cache/a.png", "/cache/a.png"},
        {true, nullptr, nullptr},
        {1, "/cache/a.png", "/cache/a.png"},
        {0, "/cache/a.png", ""},
    };
    for (const Case &c : cases) {
        KoraGlobals.app_data["appInfo"]["setModuleIcon"] = c.flag;
        nlohmann::ordered_json record = chineseRecord();
        record["imgurl"] = c.imgurl;
        EXPECT_EQ(modulestart::moduleStartInfo(record, 1.0).at("moduleicon"), c.expected) << c.flag.dump();
    }
}

// Two arguments from the same info differ, yet each decrypts to exactly pyJsonText(info). The
// argument must contain no space or double quote.
TEST(ModuleStartInfo, ArgumentDecryptsBackAndDiffersEveryTime)
{
    setStartGlobals();
    const auto info = modulestart::moduleStartInfo(chineseRecord(), 5.5);
    const QString a = modulestart::moduleStartArgument(info);
    const QString b = modulestart::moduleStartArgument(info);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(u' ') || a.contains(u'"'));
    EXPECT_EQ(Encryptor.decrypt(a).value_or(QString()), kora::pyJsonText(info));
}

// Removing any required record key, btninfo's install_path, or all of app_data must raise a json
// exception rather than produce a default.
TEST(ModuleStartInfo, MissingValuesThrowInsteadOfBeingMadeUp)
{
    setStartGlobals();
    for (const char *key : {"id", "iscpu", "torchnames", "btninfo"}) {
        nlohmann::ordered_json record = chineseRecord();
        record.erase(key);
        EXPECT_THROW(modulestart::moduleStartInfo(record, 1.0), nlohmann::json::exception) << key;
    }
    nlohmann::ordered_json record = chineseRecord();
    record["btninfo"].erase("install_path");
    EXPECT_THROW(modulestart::moduleStartInfo(record, 1.0), nlohmann::json::exception);
    KoraGlobals.app_data = nlohmann::ordered_json::object();
    EXPECT_THROW(modulestart::moduleStartInfo(chineseRecord(), 1.0), nlohmann::json::exception);
}

// A missing value is written as null and a given value as a quoted string. The whole message is
// percent-encoded.
TEST(ModulePipeWire, MessagesAreTheQuotedJsonObjects)
{
    EXPECT_EQ(ModulesPipeClient::wireMessage(QStringLiteral("EXIT"), std::nullopt),
              "%7B%22name%22%3A%20%22EXIT%22%2C%20%22value%22%3A%20null%7D");
    EXPECT_EQ(ModulesPipeClient::wireMessage(QStringLiteral("theme"), QStringLiteral("DARK")),
              "%7B%22name%22%3A%20%22theme%22%2C%20%22value%22%3A%20%22DARK%22%7D");
    EXPECT_EQ(ModulesPipeClient::wireMessage(QStringLiteral("Loadingshards"), QStringLiteral("50")),
              "%7B%22name%22%3A%20%22Loadingshards%22%2C%20%22value%22%3A%20%2250%22%7D");
    EXPECT_EQ(ModulesPipeClient::wireMessage(QStringLiteral("ISDOWN"), std::nullopt),
              "%7B%22name%22%3A%20%22ISDOWN%22%2C%20%22value%22%3A%20null%7D");
}

TEST(ModuleOutputChecks, DownloadAndCheckpointProgressTable)
{
    struct Case {
        const char *text;
        bool download;
        std::optional<QString> percent;
    };
    // In this table, download is true only where a percent, a size in MB or G, and a "<" all
    // appear. The percent is the digit run before "%" in any line, kept as written ("007" stays
    // "007"). Without "%" the result is nullopt.
    const Case cases[] = {
        {"model.bin:  45%|████      | 450M/1.00G [00:10<00:12, 45.2MB/s]", true, QStringLiteral("45")},
        {"Downloading: 7%|▋ | 70.0MB [00:01<00:20, 1.5kb/s]", true, QStringLiteral("7")},
        {"Loading checkpoint shards:  50%|█████     | 1/2 [00:03<00:03,  3.10s/it]", false, QStringLiteral("50")},
        {"Loading checkpoint shards:   0%|          | 0/2 [00:00<?, ?it/s]", false, QStringLiteral("0")},
        {"size 12.5MB only, 30% done", false, QStringLiteral("30")},
        {"eta <1s at 3 MB/s", false, std::nullopt},
        {"007% of 10MB <", true, QStringLiteral("007")},
        {"", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(moduleoutput::check_download_status(text), c.download) << c.text;
        EXPECT_EQ(moduleoutput::check_checkpoint_shards_status(text), c.percent) << c.text;
    }
}

TEST(ModuleOutputChecks, ExitMessageOnlyOnTheLastLine)
{
    struct Case {
        const char *text;
        std::optional<QString> message;
    };
    // The marker counts only on the last line. What follows it is percent-decoded, with "+" kept
    // literally and a cut sequence becoming U+FFFD. An empty remainder gives an empty string, not
    // nullopt.
    const Case cases[] = {
        {"##EXIT_MODULE##MESSAGE##%E6%98%BE%E5%AD%98%E4%B8%8D%E8%B6%B3", QStringLiteral("显存不足")},
        {"line one\n##EXIT_MODULE##MESSAGE##a+b%20c", QStringLiteral("a+b c")},
        {"##EXIT_MODULE##MESSAGE##%E6%98%BE%E5", QStringLiteral("显") + QChar(0xFFFD)},
        {"##EXIT_MODULE##MESSAGE##bye\nmore output", std::nullopt},
        {"##EXIT_MODULE##MESSAGE##", QString()},
        {"nothing here", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(moduleoutput::exitModuleMessage(QString::fromUtf8(c.text)), c.message) << c.text;
}

TEST(ModuleOutputChecks, ChunksAreDetectedDecodedStrictlyAndTrimmed)
{
    const QByteArray gbk = QByteArray::fromHex("d5fdd4dacdeab3c9cab6b1f0c8cecef1");  // 正在完成识别任务 in GBK
    struct Case {
        QByteArray bytes;
        bool decoded;
        QString text;
    };
    // Chunks are trimmed, and whitespace alone gives empty text. When decoding fails, decoded is
    // false but the text still holds the readable ready line.
    const Case cases[] = {
        {"  ##KoraMainReady##\r\n", true, QStringLiteral("##KoraMainReady##")},
        {QStringLiteral("模型加载完成，准备就绪\n").toUtf8(), true, QStringLiteral("模型加载完成，准备就绪")},
        {gbk + "\n", true, QStringLiteral("正在完成识别任务")},
        {" \n\t ", true, QString()},
        // A character cut at the chunk's end, and bytes no encoding is named for.
        {QByteArray("##KoraMainReady##\n") + QByteArray::fromHex("e4b8ade6"), false, QStringLiteral("##KoraMainReady##")},
        {QByteArray("##KoraMainReady##\n") + QByteArray::fromHex("818d8f909d"), false, QStringLiteral("##KoraMainReady##")},
    };
    for (const Case &c : cases) {
        const moduleoutput::ChunkText chunk = moduleoutput::readChunk(c.bytes);
        EXPECT_EQ(chunk.decoded, c.decoded) << c.bytes.toHex().toStdString() << " " << chunk.error.toStdString();
        EXPECT_EQ(chunk.text, c.text) << c.bytes.toHex().toStdString();
    }
}
