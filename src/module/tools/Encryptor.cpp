/*
 * Encrypts and decrypts texts with AES-128-CBC through OpenSSL's EVP calls, doing the block
 * padding by hand. encryptWithIv percent-encodes the message, pads it, encrypts it, joins Base64
 * of the IV and the cipher with ':' and percent-encodes the result. decrypt undoes these steps in
 * reverse order and names the first check that fails. The shared default instance reads its key
 * from AppConfig at first use. md5_string is a separate hex-digest helper.
 */
#include "module/tools/Encryptor.h"

#include "kit/core/AppConfig.h"
#include "kit/core/TextCodec.h"

#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kBlock = 16;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const auto *u8(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// Raw AES-128-CBC without padding; the caller pads and unpads.
QByteArray aesCbc(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &in)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, u8(key), u8(iv), encrypt ? 1 : 0) != 1)
        throw std::runtime_error("AES setup failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(in.size() + kBlock, Qt::Uninitialized);
    int len = 0;
    int tail = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len, u8(in), static_cast<int>(in.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1)
        throw std::runtime_error("AES failed");
    out.truncate(len + tail);
    return out;
}

QByteArray checkedKey(const QByteArray &key)
{
    // EVP reads exactly 16 key bytes for AES-128, so any other length is refused here rather than
    // read short or ignored in part.
    if (key.size() != kBlock)
        throw kora::ConfigError("the AES key must be 16 bytes");
    return key;
}

std::optional<QString> fail(DecryptFailure why, DecryptFailure *failure)
{
    if (failure)
        *failure = why;
    return std::nullopt;
}

}  // namespace

SymmetricEncryptor::SymmetricEncryptor() = default;

SymmetricEncryptor::SymmetricEncryptor(const QByteArray &key) : key_(checkedKey(key)), configured_(true) {}

QByteArray SymmetricEncryptor::key() const
{
    if (!configured_) {
        // A failed read leaves the flag unset, so a key configured later is picked up.
        std::call_once(keyOnce_, [this] { key_ = checkedKey(kora::AppConfig::aesKey()); });
    }
    return key_;
}

QString SymmetricEncryptor::encrypt(const QString &message) const
{
    QByteArray iv(kBlock, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kBlock) != 1)
        throw std::runtime_error("no random bytes for the IV");
    return encryptWithIv(message, iv);
}

QString SymmetricEncryptor::encryptWithIv(const QString &message, const QByteArray &iv) const
{
    if (iv.size() != kBlock)
        throw std::invalid_argument("the IV must be 16 bytes");
    QByteArray plain = kora::percentEncode(message).toUtf8();
    // The pad is always 1 to 16 bytes, each holding its own count: 20 bytes gives 20 % 16 = 4, so
    // 12 bytes of 12 make 32; an exact 16 gets a whole extra block of 16s.
    const int pad = kBlock - static_cast<int>(plain.size() % kBlock);
    plain.append(pad, static_cast<char>(pad));
    const QByteArray cipher = aesCbc(true, key(), iv, plain);
    const QString joined = kora::base64Encode(iv) + u':' + kora::base64Encode(cipher);
    return kora::percentEncode(joined);
}

std::optional<QString> SymmetricEncryptor::decrypt(const QByteArray &iv_ct, DecryptFailure *failure) const
{
    return decrypt(QString::fromUtf8(iv_ct), failure);
}

std::optional<QString> SymmetricEncryptor::decrypt(const QString &iv_ct, DecryptFailure *failure) const
{
    if (failure)
        *failure = DecryptFailure::None;
    // The key is fetched before any parsing, so an unconfigured key throws ConfigError even for
    // malformed input instead of returning a failure.
    const QByteArray aesKey = key();

    const QString joined = kora::percentDecode(iv_ct);
    const auto parts = joined.split(u':');
    if (parts.size() != 2)
        return fail(DecryptFailure::NotOneColon, failure);
    const std::optional<QByteArray> iv = kora::base64Decode(parts[0]);
    const std::optional<QByteArray> cipher = kora::base64Decode(parts[1]);
    if (!iv || !cipher)
        return fail(DecryptFailure::BadBase64, failure);
    if (iv->size() != kBlock)
        return fail(DecryptFailure::BadIvLength, failure);
    if (cipher->size() % kBlock != 0)
        return fail(DecryptFailure::BadCipherLength, failure);

    QByteArray plain = aesCbc(false, aesKey, *iv, *cipher);
    // Reached only for an empty cipher part, since any whole block decrypts to 16 bytes.
    if (plain.isEmpty())
        return fail(DecryptFailure::BadPadding, failure);
    const int pad = static_cast<unsigned char>(plain.back());
    // The last byte names the pad length, and every byte of that tail must equal it: a tail of 03
    // 03 03 drops three bytes, while a last byte of 0 or above 16 is rejected.
    if (pad == 0 || pad > kBlock || pad > plain.size())
        return fail(DecryptFailure::BadPadding, failure);
    for (qsizetype i = plain.size() - pad; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain[i]) != pad)
            return fail(DecryptFailure::BadPadding, failure);
    }
    plain.chop(pad);

    // With the stateless decoder, hasError reports bad byte sequences instead of quietly turning
    // them into replacement characters; a leading BOM is dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(plain);
    if (utf8.hasError())
        return fail(DecryptFailure::BadUtf8, failure);
    // Undoes the percent-encoding that encryptWithIv applied to the message before padding.
    return kora::percentDecode(text);
}

SymmetricEncryptor &symmetricEncryptor()
{
    static SymmetricEncryptor instance;
    return instance;
}

// Bound during static initialization to the function-local instance, which is created by that
// first call.
SymmetricEncryptor &Encryptor = symmetricEncryptor();

QString md5_string(const QString &input_string)
{
    const QByteArray bytes = input_string.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    // MD5 yields 16 digest bytes, which become 32 lower-case hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), size).toHex());
}
