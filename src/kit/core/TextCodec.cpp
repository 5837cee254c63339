/*
 * Implements the percent, form and Base64 codecs. The encoders work on UTF-8 bytes: percentEncode
 * and formQuote turn their safe sets into ASCII byte lists and share percentEncodeBytes, and
 * formEncode joins formQuote results. The decoders scan one character at a time: percentDecode
 * gathers runs of %XX bytes before reading them as UTF-8, and base64Decode tracks its position
 * within each four-character group.
 */
#include "kit/core/TextCodec.h"

namespace kora {
namespace {

bool alwaysSafe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '~';
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters of safe at or above U+0080 are dropped, so only ASCII can ever be kept unencoded.
QByteArray safeBytes(QStringView safe)
{
    QByteArray out;
    for (QChar c : safe)
        if (c.unicode() < 0x80)
            out.append(char(c.unicode()));
    return out;
}

}  // namespace

QByteArray percentEncodeBytes(const QByteArray &bytes, QByteArrayView safe)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes at or above 0x80 never match safe, so every UTF-8 byte of a non-ASCII character is
        // escaped: "é" (C3 A9) becomes "%C3%A9".
        if (alwaysSafe(c) || (c < 0x80 && safe.contains(ch))) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    return out;
}

QString percentEncode(const QString &text, QStringView safe)
{
    return QString::fromLatin1(percentEncodeBytes(text.toUtf8(), safeBytes(safe)));
}

QString formQuote(const QString &text, QStringView safe)
{
    QByteArray allowed = safeBytes(safe);
    // The blank passes unescaped and becomes "+" afterwards; a literal "+" is not always-safe, so
    // with an empty safe "a b+c" encodes as "a+b%2Bc".
    allowed.append(' ');
    QByteArray encoded = percentEncodeBytes(text.toUtf8(), allowed);
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QByteArray formEncode(const FormPairs &pairs)
{
    QByteArray out;
    for (const auto &[key, value] : pairs) {
        if (!out.isEmpty())
            out.append('&');
        out.append(formQuote(key).toLatin1());
        out.append('=');
        out.append(formQuote(value).toLatin1());
    }
    return out;
}

QString percentDecode(const QString &text)
{
    if (!text.contains(u'%'))
        return text;
    QString out;
    out.reserve(text.size());
    QByteArray run;
    // Decoding a whole run at once keeps multi-byte sequences such as "%C3%A9" together as one
    // character.
    auto flush = [&] {
        if (!run.isEmpty()) {
            out.append(QString::fromUtf8(run));
            run.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Two characters must follow the "%": a trailing "%4" is copied as plain text.
        if (text[i] == u'%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1].unicode());
            const int lo = hexValue(text[i + 2].unicode());
            if (hi >= 0 && lo >= 0) {
                run.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        flush();
        out.append(text[i]);
    }
    flush();
    return out;
}

QString formDecode(const QString &text)
{
    // Plus signs are swapped before decoding, so an escaped "%2B" still comes out as "+".
    QString plus = text;
    plus.replace(u'+', u' ');
    return percentDecode(plus);
}

QString base64Encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> base64Decode(QStringView text)
{
    auto value = [](char16_t c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };

    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    int quadPos = 0;
    int pads = 0;
    unsigned leftChar = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (c == '=') {
            // Padding ends the data once it completes a group; stray padding
            // before two data characters is skipped like any other non-alphabet byte.
            if (quadPos >= 2 && quadPos + ++pads >= 4)
                return out;
            continue;
        }
        const int v = value(c);
        if (v < 0)
            continue;
        pads = 0;
        switch (quadPos) {
        case 0:
            quadPos = 1;
            leftChar = unsigned(v);
            break;
        case 1:
            quadPos = 2;
            // Each data character carries six bits: in "TWFu", T=19 and W=22 give
            // (19<<2)|(22>>4)=77, leaving 22&15=6 toward the next byte; the whole group yields
            // "Man".
            out.append(char(((leftChar << 2) | (unsigned(v) >> 4)) & 0xFF));
            leftChar = unsigned(v) & 0x0F;
            break;
        case 2:
            quadPos = 3;
            out.append(char(((leftChar << 4) | (unsigned(v) >> 2)) & 0xFF));
            leftChar = unsigned(v) & 0x03;
            break;
        default:
            quadPos = 0;
            out.append(char(((leftChar << 6) | unsigned(v)) & 0xFF));
            leftChar = 0;
            break;
        }
    }
    // A group left open without padding fails: "TWE" is rejected while "TWE=" decodes to the two
    // bytes "Ma".
    if (quadPos != 0)
        return std::nullopt;
    return out;
}

}  // namespace kora
