/*
 * Wraps an OpenSSL EVP digest context in a class that is fed bytes piece by piece and can report
 * the hex digest at any point without ending the stream. updateFromFile reads a file in
 * one-megabyte blocks through update, and sha256OfFile uses it for a whole file. Every failure to
 * set up, read or finish a digest surfaces as std::runtime_error.
 */
#include "kit/core/Sha256.h"

#include <QFile>

#include <openssl/evp.h>

#include <stdexcept>

namespace kora {

struct Sha256::Context {
    // Owns the context and frees it with EVP_MD_CTX_free; a null result from EVP_MD_CTX_new is
    // caught in reset and turned into an exception.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

Sha256::Sha256() : ctx_(std::make_unique<Context>())
{
    reset();
}

Sha256::~Sha256() = default;

void Sha256::reset()
{
    if (!ctx_->md || EVP_DigestInit_ex(ctx_->md.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    // The byte count is cleared with the digest, so length() always matches what the current
    // digest has taken in.
    length_ = 0;
}

void Sha256::update(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    EVP_DigestUpdate(ctx_->md.get(), bytes.data(), size_t(bytes.size()));
    length_ += bytes.size();
}

QString Sha256::hex() const
{
    // Finish a copy, so the running digest can take more bytes.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> copy(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), ctx_->md.get()) != 1 || EVP_DigestFinal_ex(copy.get(), digest, &size) != 1)
        throw std::runtime_error("SHA-256 is not available");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex());
}

void Sha256::updateFromFile(const QString &path, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    constexpr qint64 block = 1024 * 1024;
    QByteArray buffer(block, Qt::Uninitialized);
    while (length > 0) {
        const qint64 n = file.read(buffer.data(), std::min(block, length));
        // Zero bytes before length is used up means the file ended early and is reported as "file
        // too short"; a negative count carries Qt's error string instead.
        if (n <= 0)
            throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                         .arg(path, n < 0 ? file.errorString() : QStringLiteral("file too short"))
                                         .toStdString());
        update(QByteArrayView(buffer.constData(), n));
        length -= n;
    }
}

QString sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    Sha256 digest;
    // The length is the size seen when this open succeeded; updateFromFile opens the path again
    // and must read exactly that many bytes.
    digest.updateFromFile(path, file.size());
    return digest.hex();
}

}  // namespace kora
