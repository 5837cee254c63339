#pragma once
// A running SHA-256 digest (OpenSSL, which uses the CPU's SHA instructions),
// fed while a file arrives so the check needs no second pass over the file.
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace kora {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void update(QByteArrayView bytes);
    // Starts over, as for an empty input.
    void reset();
    // Bytes fed since the start.
    qint64 length() const { return length_; }
    // Lower-case hex of the bytes fed so far; the digest can go on afterwards.
    QString hex() const;

    // Feeds the first `length` bytes of the file at path; std::runtime_error
    // when it can't be read or is shorter.
    void updateFromFile(const QString &path, qint64 length);

private:
    struct Context;
    std::unique_ptr<Context> ctx_;
    qint64 length_ = 0;
};

// SHA-256 of a whole file as lower-case hex; std::runtime_error when unreadable.
QString sha256OfFile(const QString &path);

}  // namespace kora
