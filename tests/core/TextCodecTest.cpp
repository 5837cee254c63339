/*
 * Checks percent and form encoding and decoding, and a lenient but checked base64 decoder.
 * Encoding works on UTF-8 bytes with uppercase hex; decoding turns runs of escapes back into UTF-8
 * text.
 */
#include "kit/core/TextCodec.h"

#include <gtest/gtest.h>

using namespace kora;

TEST(PercentEncode, KeepsOnlyUnreservedAndSafeCharacters)
{
    struct Case { QString in; QString safe; QString out; };
    // Letters, digits and - . _ ~ are kept along with the safe set; all else, % and + included, is
    // encoded byte by byte. With the default empty safe set even / is encoded.
    const Case cases[] = {
        {QStringLiteral("a b:c/d%e+f=g~h_i.j-k"), QStringLiteral("/"), QStringLiteral("a%20b%3Ac/d%25e%2Bf%3Dg~h_i.j-k")},
        {QStringLiteral("a/b"), QString(), QStringLiteral("a%2Fb")},
        {QStringLiteral("中"), QStringLiteral("/"), QStringLiteral("%E4%B8%AD")},
        {QStringLiteral("😀"), QString(), QStringLiteral("%F0%9F%98%80")},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(percentEncode(c.in, c.safe), c.out) << c.in.toStdString();
}

TEST(FormEncode, BlankAsPlusAndOrderKept)
{
    const FormPairs pairs = {{QStringLiteral("z"), QStringLiteral("a b")},
                             {QStringLiteral("a"), QStringLiteral("1/2%")},
                             {QStringLiteral("m"), QString()}};
    // Pairs keep their given order, blanks become +, and an empty value still yields "m=".
    EXPECT_EQ(formEncode(pairs), QByteArray("z=a+b&a=1%2F2%25&m="));
}

TEST(PercentDecode, RunsBecomeUtf8AndBadEscapesStay)
{
    // Adjacent escapes are gathered into one byte run before UTF-8 decoding, so the three escapes
    // form one character.
    EXPECT_EQ(percentDecode(QStringLiteral("%E4%B8%AD%20x")), QStringLiteral("中 x"));
    EXPECT_EQ(percentDecode(QStringLiteral("100%")), QStringLiteral("100%"));
    // Escapes that are incomplete or not hex are kept as written; lowercase hex is accepted.
    EXPECT_EQ(percentDecode(QStringLiteral("%zz%4")), QStringLiteral("%zz%4"));
    EXPECT_EQ(percentDecode(QStringLiteral("%e4%b8%ad")), QStringLiteral("中"));
    // A byte that is not valid UTF-8 becomes U+FFFD.
    EXPECT_EQ(percentDecode(QStringLiteral("%FFa")), QString(QChar(0xFFFD)) + u'a');
    // + becomes a blank before escapes are decoded, so %2B still yields +.
    EXPECT_EQ(formDecode(QStringLiteral("a+b%2B")), QStringLiteral("a b+"));
}

TEST(Base64Decode, FollowsTheLenientButCheckedRules)
{
    struct Case { QString in; std::optional<QByteArray> out; };
    // Padding is required, ASCII outside the alphabet is skipped, input after padding that
    // completes a group is ignored, and a non-ASCII character or a dangling character fails with
    // nullopt; empty input gives empty bytes.
    const Case cases[] = {
        {QStringLiteral("QUJD"), QByteArray("ABC")},
        {QStringLiteral("QUI="), QByteArray("AB")},
        {QStringLiteral("QQ=="), QByteArray("A")},
        {QStringLiteral("Q U\nJ*D"), QByteArray("ABC")},   // non-alphabet ASCII skipped
        {QStringLiteral("QQ==QUJD"), QByteArray("A")},     // data after completed padding ignored
        {QStringLiteral("QQ"), std::nullopt},              // missing padding
        {QStringLiteral("QUJDR"), std::nullopt},           // one character too many
        {QStringLiteral("QUI"), std::nullopt},
        {QStringLiteral("QUJD中"), std::nullopt},          // outside ASCII
        {QString(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(base64Decode(c.in), c.out) << c.in.toStdString();
}

TEST(Base64, RoundTrip)
{
    QByteArray bytes;
    // All 256 byte values must survive encoding then decoding.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
}
