/*
 * Checks encoding detection and strict decoding into DetectedText, which carries an ok flag, the
 * text and an error message. Detection picks a name from the bytes; decoding then either succeeds
 * completely or fails with an empty text.
 */
#include "kit/core/DetectedText.h"

#include <gtest/gtest.h>

using namespace kora;

TEST(DetectedText, GuessThenDecodeStrictly)
{
    const QString chinese = QStringLiteral("正在加载模型权重，请稍候。模型文件较大，首次运行需要下载。");
    // Empty input falls back to utf-8.
    EXPECT_EQ(detectEncoding(QByteArray()), QStringLiteral("utf-8"));  // nothing to go on

    const DetectedText utf8 = decodeDetected(chinese.toUtf8());
    ASSERT_TRUE(utf8.ok) << utf8.error.toStdString();
    EXPECT_EQ(utf8.text, chinese);

    const DetectedText ascii = decodeDetected("Loading checkpoint shards: 50%");
    ASSERT_TRUE(ascii.ok);
    EXPECT_EQ(ascii.text, QStringLiteral("Loading checkpoint shards: 50%"));

    const DetectedText gbk = decodeStrict(QByteArray::fromHex("d5fdd4dacdeab3c9"), QStringLiteral("GB18030"));
    ASSERT_TRUE(gbk.ok);
    EXPECT_EQ(gbk.text, QStringLiteral("正在完成"));
}

TEST(DetectedText, BadSequencesAndUnknownNamesAreErrors)
{
    struct Case {
        QByteArray bytes;
        const char *encoding;
    };
    // An invalid continuation byte, a multibyte sequence cut at the end, a byte undefined in the
    // code page, and an unknown encoding name.
    const Case cases[] = {
        {QByteArray("ok \xc3\x28 bad"), "UTF-8"},
        {QByteArray("cut \xe4\xb8"), "UTF-8"},      // incomplete at the end
        {QByteArray("\x81"), "WINDOWS-1252"},        // undefined in that code page
        {QByteArray("text"), "NO-SUCH-ENCODING"},
    };
    for (const Case &c : cases) {
        const DetectedText result = decodeStrict(c.bytes, QString::fromLatin1(c.encoding));
        EXPECT_FALSE(result.ok) << c.encoding;
        EXPECT_FALSE(result.error.isEmpty()) << c.encoding;
        // A failed decode returns no partial text.
        EXPECT_TRUE(result.text.isEmpty());
    }
}
