#pragma once
// The encrypted text shared with the login program and the module programs:
// AES-128-CBC with a fresh random IV and PKCS#7 padding over the
// percent-encoded text, written as percent-encoded "Base64(IV):Base64(cipher)".
#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

enum class DecryptFailure {
    None,
    NotOneColon,       // no ":" or more than one after percent-decoding
    BadBase64,         // a part is not valid Base64
    BadIvLength,       // the IV is not 16 bytes
    BadCipherLength,   // the cipher text is not a whole number of blocks
    BadPadding,        // empty result or padding that does not check out
    BadUtf8,           // the plain bytes are not UTF-8
};

class SymmetricEncryptor {
public:
    // Uses the configured key, read at first use; kora::ConfigError is thrown
    // by encrypt/decrypt while no valid key is configured.
    SymmetricEncryptor();
    // A fixed key of 16 bytes; kora::ConfigError for any other length.
    explicit SymmetricEncryptor(const QByteArray &key);

    QString encrypt(const QString &message) const;
    // As encrypt, with the given 16-byte IV instead of a random one.
    QString encryptWithIv(const QString &message, const QByteArray &iv) const;

    // The plain text, or nothing when iv_ct is not a valid encrypted text
    // under this key (why in *failure). Accepts the text before its final
    // percent-encoding too.
    std::optional<QString> decrypt(const QString &iv_ct, DecryptFailure *failure = nullptr) const;
    // A byte array holding the ASCII characters of an encrypted text.
    std::optional<QString> decrypt(const QByteArray &iv_ct, DecryptFailure *failure = nullptr) const;

    QByteArray key() const;

private:
    mutable std::once_flag keyOnce_;
    mutable QByteArray key_;
    bool configured_ = false;
};

SymmetricEncryptor &symmetricEncryptor();
extern SymmetricEncryptor &Encryptor;

// 32 lower-case hex digits: the MD5 of the UTF-8 bytes of input_string.
QString md5_string(const QString &input_string);
