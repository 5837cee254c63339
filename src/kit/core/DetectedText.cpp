/*
 * Guesses the character encoding of a chunk of bytes with uchardet, then converts the bytes to
 * text with iconv, stopping at the first byte that is not valid in that encoding. The detector and
 * the converter are scoped owners that free the uchardet and iconv handles on every return path.
 * The output buffer grows whenever iconv reports it is full, and the shift state is flushed before
 * the text is built.
 */
#include "kit/core/DetectedText.h"

#include <uchardet.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace kora {
namespace {

// Lets unique_ptr free the detector with uchardet_delete.
struct DetectorDeleter {
    void operator()(uchardet *d) const { uchardet_delete(d); }
};

// Holds an iconv descriptor converting from the named encoding to UTF-8; copying is forbidden, so
// the descriptor is closed exactly once.
struct Converter {
    iconv_t cd;
    explicit Converter(const QByteArray &from) : cd(iconv_open("UTF-8", from.constData())) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    // iconv_open signals failure with (iconv_t)-1, so only a descriptor that really opened gets
    // closed.
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

DetectedText failure(const QString &encoding, const QString &error)
{
    DetectedText result;
    result.encoding = encoding;
    result.error = error;
    return result;
}

}  // namespace

QString detectEncoding(const QByteArray &bytes)
{
    std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
    // If no detector can be created, UTF-8 is assumed, just as when the detector names no
    // encoding.
    if (!detector)
        return QStringLiteral("utf-8");
    uchardet_handle_data(detector.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    uchardet_data_end(detector.get());
    const char *name = uchardet_get_charset(detector.get());
    if (name == nullptr || *name == '\0')
        return QStringLiteral("utf-8");
    return QString::fromLatin1(name);
}

DetectedText decodeStrict(const QByteArray &bytes, const QString &encoding)
{
    Converter converter(encoding.toLatin1());
    if (!converter.valid())
        return failure(encoding, QStringLiteral("unknown encoding: %1").arg(encoding));

    QByteArray input = bytes;  // iconv takes a non-const input pointer
    char *in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    // UTF-8 output is at most four bytes per input byte for every encoding here.
    QByteArray output(static_cast<qsizetype>(inLeft * 4 + 16), Qt::Uninitialized);
    char *out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());

    while (inLeft > 0) {
        // A successful call leaves inLeft at 0, so continue ends the loop.
        if (iconv(converter.cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            continue;
        const int err = errno;
        // The offset of the first byte iconv could not take, counted from the start of the input;
        // for 10 bytes with inLeft 3 it is 7.
        const qsizetype position = input.size() - static_cast<qsizetype>(inLeft);
        // The output buffer is full: it is doubled and out is pointed again at the same offset,
        // because resize may move the data. For example, size 56 with 4 left gives used 52, new
        // size 112 and outLeft 60.
        if (err == E2BIG) {
            const qsizetype used = output.size() - static_cast<qsizetype>(outLeft);
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = static_cast<size_t>(output.size() - used);
            continue;
        }
        // The message gives the offending byte as two lowercase hex digits together with its
        // offset.
        if (err == EILSEQ)
            return failure(encoding, QStringLiteral("'%1' codec can't decode byte 0x%2 in position %3")
                                         .arg(encoding)
                                         .arg(static_cast<uint>(static_cast<unsigned char>(input.at(position))), 2, 16, QChar(u'0'))
                                         .arg(position));
        if (err == EINVAL)
            return failure(encoding, QStringLiteral("'%1' codec can't decode the incomplete sequence at position %2")
                                         .arg(encoding)
                                         .arg(position));
        // Any other errno is reported with the system's message for it.
        return failure(encoding, QString::fromLocal8Bit(std::strerror(err)));
    }
    // Flush any shift state of stateful encodings.
    if (iconv(converter.cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        return failure(encoding, QString::fromLocal8Bit(std::strerror(errno)));

    // Drops the unused tail, so the text holds only the bytes iconv wrote.
    output.resize(output.size() - static_cast<qsizetype>(outLeft));
    DetectedText result;
    result.ok = true;
    result.encoding = encoding;
    result.text = QString::fromUtf8(output);
    return result;
}

DetectedText decodeDetected(const QByteArray &bytes)
{
    return decodeStrict(bytes, detectEncoding(bytes));
}

}  // namespace kora
