/*
 * Tests SymmetricEncryptor and md5_string. It covers round trips, the shape of the encrypted text,
 * agreement with the openssl command line, and the failure reason for each kind of malformed
 * input. The encrypted text checked here is the percent-encoding of base64(IV), a colon and
 * base64(cipher). The cipher is AES-128-CBC with PKCS#7 padding over the percent-encoded UTF-8 of
 * the plain text. Helpers build raw cipher blocks with a fixed IV, so decrypt can be fed inputs
 * the encryptor would never produce. One test unsets and restores the process-wide KORA_AES_KEY
 * variable.
 */
#include "kit/core/AppConfig.h"
#include "kit/core/TextCodec.h"
#include "module/tools/Encryptor.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// Fixed 16-byte IV shared by rawEncrypt, joined and the openssl comparison, so their outputs are
// reproducible.
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// Built on the test key, so it decrypts what rawEncrypt and the openssl command build with that
// same key.
SymmetricEncryptor testEncryptor()
{
    return SymmetricEncryptor(QByteArray(testenv::kAesKey));
}

// Raw AES-128-CBC without padding, to build cipher texts the encryptor never makes.
QByteArray rawEncrypt(const QByteArray &plain, const QByteArray &key = testenv::kAesKey)
{
    // With padding turned off below, the cipher is exactly as long as plain; every caller here
    // passes one 16-byte block whose last bytes decide what decrypt's padding check sees.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(kIv.constData()));
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // One spare block of room; with padding off the final call writes nothing, and the truncate
    // keeps only the len + tail bytes written, 16 for a 16-byte input.
    QByteArray out(plain.size() + 16, '\0');
    int len = 0, tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                      reinterpret_cast<const unsigned char *>(plain.constData()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(len + tail);
    return out;
}

// Joins IV and cipher as base64 with a bare colon and no outer percent-encoding; decrypt accepts
// this form too.
QString joined(const QByteArray &iv, const QByteArray &cipher)
{
    return kora::base64Encode(iv) + u':' + kora::base64Encode(cipher);
}

// The cipher text bytes inside an encrypted text.
QByteArray cipherOf(const QString &encrypted)
{
    // section(u':', 1) takes only the field after the first colon; a base64 failure becomes an
    // empty array, so size checks on it see 0.
    return kora::base64Decode(kora::percentDecode(encrypted).section(u':', 1)).value_or(QByteArray());
}

}  // namespace

// Covers the empty string, colons, literal and invalid percent sequences, URL characters, CJK
// text, emoji and line breaks, each decrypted from both the QString and the byte form.
TEST(Encryptor, RoundTripsTextsOfEveryKind)
{
    const SymmetricEncryptor enc = testEncryptor();
    const QStringList texts = {
        QString(),
        QStringLiteral("0123456789abcdef"),
        QStringLiteral("with  blanks and\ttabs "),
        QStringLiteral("a:b::c"),
        QStringLiteral("100% sure %41 %zz"),
        QStringLiteral("1+1=2 & a/b?c#d"),
        QStringLiteral("中文 テキスト 한국어"),
        QStringLiteral("emoji 😀🎉 end"),
        QStringLiteral("line\r\nbreaks\n"),
    };
    for (const QString &text : texts) {
        const QString encrypted = enc.encrypt(text);
        const std::optional<QString> back = enc.decrypt(encrypted);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(*back, text);
        // The encrypted text is plain ASCII, so toLatin1 loses nothing and the byte-array overload
        // must give the same text.
        EXPECT_EQ(enc.decrypt(encrypted.toLatin1()), text) << "byte-array form";
    }
}

TEST(Encryptor, EncryptedTextHasTheSharedForm)
{
    const SymmetricEncryptor enc = testEncryptor();
    // 22 IV characters, the IV's padding and the colon, then the cipher text
    // with "+" and "=" encoded; nothing else outside the safe set.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9/]|%2B){22}%3D%3D%3A([A-Za-z0-9/]|%2B|%3D)+$"));
    // Empty text percent-encodes to zero bytes and PKCS#7 adds a whole 16-byte block; 16 bytes
    // base64-encode to 24 characters ending in two '=', hence the trailing %3D%3D.
    const QString empty = enc.encrypt(QString());
    EXPECT_TRUE(form.match(empty).hasMatch()) << empty.toStdString();
    EXPECT_EQ(cipherOf(empty).size(), 16);
    EXPECT_TRUE(empty.endsWith(QStringLiteral("%3D%3D")));

    // Sixteen ASCII letters stay 16 bytes after percent-encoding, and a multiple of the block size
    // gets a whole extra block, giving 32 cipher bytes.
    const QString sixteen = enc.encrypt(QStringLiteral("abcdefghijklmnop"));
    EXPECT_TRUE(form.match(sixteen).hasMatch());
    EXPECT_EQ(cipherOf(sixteen).size(), 32) << "a whole padding block is added";
    // A blank is three bytes once percent-encoded: 6 blanks are 18 bytes, two blocks of cipher.
    EXPECT_EQ(cipherOf(enc.encrypt(QStringLiteral("      "))).size(), 32);

    const QString again = enc.encrypt(QStringLiteral("abcdefghijklmnop"));
    EXPECT_NE(sixteen, again) << "every call draws a fresh IV";
    // The first 22 characters are the IV itself, so this compares the IVs and not just the whole
    // texts.
    EXPECT_NE(sixteen.left(22), again.left(22));
}

TEST(Encryptor, MatchesOpensslWithAFixedIv)
{
    const SymmetricEncryptor enc = testEncryptor();
    const QString plain = QStringLiteral("hello world: 100%");
    // encryptWithIv takes the IV from the caller, so the output is deterministic and can be
    // compared with a recorded openssl result.
    const QString encrypted = enc.encryptWithIv(plain, kIv);
    // Made once with: openssl enc -aes-128-cbc -K <key hex> -iv 000102..0f -nosalt -base64 -A
    EXPECT_EQ(encrypted, QStringLiteral("AAECAwQFBgcICQoLDA0ODw%3D%3D%3A35PMgtGegAPSEs0Ioi7nQ5sMdkQJk3ffsG0Bck/3lCM%3D"));

    // The live comparison needs the openssl binary on PATH; without it the test is skipped after
    // the recorded check has already run.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "no openssl command for the live comparison";
    const QStringList texts = {QString(), QStringLiteral("0123456789abcdef"), QStringLiteral("中文+emoji😀 :/%")};
    for (const QString &text : texts) {
        QProcess process;
        process.start(openssl, {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-K"),
                                QString::fromLatin1(QByteArray(testenv::kAesKey).toHex()), QStringLiteral("-iv"),
                                QString::fromLatin1(kIv.toHex()), QStringLiteral("-nosalt"), QStringLiteral("-base64"),
                                QStringLiteral("-A")});
        ASSERT_TRUE(process.waitForStarted());
        // openssl gets the percent-encoded UTF-8, the same bytes the encryptor encrypts, so both
        // ciphers must match byte for byte.
        process.write(kora::percentEncode(text).toUtf8());
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished());
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // -A gives one base64 line and trimmed drops its newline; prefixing the IV and colon and
        // then percent-encoding the whole rebuilds the form encrypt produces.
        const QString expected = kora::base64Encode(kIv) + u':' + QString::fromLatin1(process.readAllStandardOutput().trimmed());
        EXPECT_EQ(enc.encryptWithIv(text, kIv), kora::percentEncode(expected)) << text.toStdString();
    }
}

TEST(Encryptor, AcceptsTheJoinedTextButNotADoubleEncodedOne)
{
    const SymmetricEncryptor enc = testEncryptor();
    const QString encrypted = enc.encrypt(QStringLiteral("token value"));
    // Base64 and the colon hold no '%', so decoding an already decoded joined text changes nothing
    // and it decrypts as well.
    EXPECT_EQ(enc.decrypt(kora::percentDecode(encrypted)), QStringLiteral("token value"));
    DecryptFailure why = DecryptFailure::None;
    // Encoding twice turns each '%' into %25, so one decode leaves %3A where the colon should be
    // and the one-colon check fails first.
    EXPECT_FALSE(enc.decrypt(kora::percentEncode(encrypted), &why).has_value());
    EXPECT_EQ(why, DecryptFailure::NotOneColon);
}

TEST(Encryptor, EveryMalformedInputFails)
{
    const SymmetricEncryptor enc = testEncryptor();
    // Thirteen bytes of value 13 after "abc" are valid PKCS#7 padding, so this block decrypts to
    // "abc" and each case below breaks one rule around it.
    const QByteArray block = rawEncrypt(QByteArray("abc") + QByteArray(13, '\x0d'));
    ASSERT_EQ(enc.decrypt(joined(kIv, block)), QStringLiteral("abc")) << "the crafted block itself is valid";

    struct Case {
        const char *what;
        QString input;
        DecryptFailure failure;
    };
    // Each case expects the reason for the rule it breaks. An empty cipher passes the length
    // check, since 0 is a multiple of 16, and fails at padding, while 15 bytes fail the length
    // check. Padding values 0 and 17 fall outside 1 to 16, and "uneven" ends in 3 but the bytes
    // before it are 2 and 3. The two UTF-8 cases have valid 14-byte padding, leaving invalid bytes
    // or a multibyte sequence missing its last byte.
    const Case cases[] = {
        {"no colon", kora::base64Encode(kIv) + kora::base64Encode(block), DecryptFailure::NotOneColon},
        {"two colons", joined(kIv, block) + u':', DecryptFailure::NotOneColon},
        {"empty", QString(), DecryptFailure::NotOneColon},
        {"base64 length", kora::base64Encode(kIv) + QStringLiteral(":abcde"), DecryptFailure::BadBase64},
        {"base64 padding", kora::base64Encode(kIv) + QStringLiteral(":ab=c"), DecryptFailure::BadBase64},
        {"non-ASCII in base64", kora::base64Encode(kIv) + QStringLiteral(":é") + kora::base64Encode(block), DecryptFailure::BadBase64},
        {"short IV", joined(kIv.left(8), block), DecryptFailure::BadIvLength},
        {"long IV", joined(kIv + kIv, block), DecryptFailure::BadIvLength},
        {"truncated cipher", joined(kIv, block.left(15)), DecryptFailure::BadCipherLength},
        {"no cipher", joined(kIv, QByteArray()), DecryptFailure::BadPadding},
        {"padding byte 0", joined(kIv, rawEncrypt(QByteArray(16, '\0'))), DecryptFailure::BadPadding},
        {"padding byte 17", joined(kIv, rawEncrypt(QByteArray(16, '\x11'))), DecryptFailure::BadPadding},
        {"uneven padding", joined(kIv, rawEncrypt(QByteArray("abcdefghijklm\x02\x03\x03", 16))), DecryptFailure::BadPadding},
        {"not UTF-8", joined(kIv, rawEncrypt(QByteArray("\xff\xfe", 2) + QByteArray(14, '\x0e'))), DecryptFailure::BadUtf8},
        {"cut UTF-8", joined(kIv, rawEncrypt(QByteArray("\xe4\xb8", 2) + QByteArray(14, '\x0e'))), DecryptFailure::BadUtf8},
    };
    for (const Case &c : cases) {
        // why starts at None, so a decrypt that fails without setting a reason shows up as a
        // mismatch.
        DecryptFailure why = DecryptFailure::None;
        EXPECT_FALSE(enc.decrypt(c.input, &why).has_value()) << c.what;
        EXPECT_EQ(why, c.failure) << c.what;
    }

    // Another key fails at the padding or the UTF-8 check.
    const SymmetricEncryptor other(QByteArray("fedcba9876543210"));
    // A wrong key yields pseudo-random plain blocks that pass the padding check only by chance (a
    // last byte of 1 alone is about one in 256), so requiring 19 of 20 failures leaves room for
    // one such pass.
    int failed = 0;
    for (int i = 0; i < 20; ++i)
        failed += other.decrypt(enc.encrypt(QStringLiteral("secret %1").arg(i))).has_value() ? 0 : 1;
    EXPECT_GE(failed, 19);
}

TEST(Encryptor, NeedsAValidConfiguredKey)
{
    // Five bytes are no AES-128 key, and the constructor throws ConfigError at once rather than at
    // first use.
    EXPECT_THROW(SymmetricEncryptor(QByteArray("short")), kora::ConfigError);

    const QByteArray saved = qgetenv("KORA_AES_KEY");
    qunsetenv("KORA_AES_KEY");
    // Default-constructed, it looks the key up at use rather than at construction, so with the
    // variable unset both calls throw.
    SymmetricEncryptor unconfigured;
    EXPECT_THROW(unconfigured.encrypt(QStringLiteral("x")), kora::ConfigError);
    EXPECT_THROW(unconfigured.decrypt(QStringLiteral("x")), kora::ConfigError);
    // Configured later (as by the ".env" file at start): picked up at the next use.
    qputenv("KORA_AES_KEY", saved);
    // The same object now encrypts with the restored variable, and testEncryptor decrypts the
    // result, so both hold the same key.
    const QString encrypted = unconfigured.encrypt(QStringLiteral("later"));
    EXPECT_EQ(testEncryptor().decrypt(encrypted), QStringLiteral("later"));
    // The shared instance uses the configured key.
    EXPECT_EQ(Encryptor.decrypt(encrypted), QStringLiteral("later"));
}

TEST(Md5, MatchesTheReferenceVectors)
{
    const std::pair<const char *, const char *> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},  // over the UTF-8 bytes
    };
    // md5_string hashes the UTF-8 bytes and returns 32 lowercase hex characters; the 80-character
    // input spans two 64-byte MD5 blocks.
    for (const auto &[input, digest] : vectors)
        EXPECT_EQ(md5_string(QString::fromUtf8(input)), QString::fromLatin1(digest)) << input;
}
