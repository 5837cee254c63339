/*
 * Decodes a page body by trying charsets from most to least explicit. It tries the declared
 * charset first, then the one a <meta> tag names, then UTF-8. Each of these is accepted only when
 * decodeStrict reports ok. After those come the detector's guess and, last, a lossy UTF-8 read.
 * Every result loses a leading byte order mark.
 */
#include "module/common/widgets/pageweb/PageText.h"

#include "kit/core/DetectedText.h"

#include <QRegularExpression>

#include <optional>

namespace pageweb {

namespace {

std::optional<QString> strictly(const QByteArray &body, const QByteArray &charset)
{
    // An empty charset, such as no declared charset or no <meta> match, skips this step.
    if (charset.isEmpty())
        return std::nullopt;
    kora::DetectedText decoded = kora::decodeStrict(body, QString::fromLatin1(charset));
    if (!decoded.ok)
        return std::nullopt;
    return decoded.text;
}

QString withoutByteOrderMark(QString text)
{
    // A leading mark would hide the markup from the label's rich-text test.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace

QByteArray metaCharset(const QByteArray &body)
{
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII markup is found whatever the page's
    // encoding. For example, <meta http-equiv="Content-Type" content="text/html; charset=gbk">
    // captures gbk.
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(body.left(1024)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QString decodePage(const QByteArray &body, const QByteArray &declaredCharset)
{
    if (const auto text = strictly(body, declaredCharset))
        return withoutByteOrderMark(*text);
    if (const auto text = strictly(body, metaCharset(body)))
        return withoutByteOrderMark(*text);
    if (const auto text = strictly(body, "UTF-8"))
        return withoutByteOrderMark(*text);
    const kora::DetectedText guessed = kora::decodeDetected(body);
    if (guessed.ok)
        return withoutByteOrderMark(guessed.text);
    return withoutByteOrderMark(QString::fromUtf8(body));
}

}  // namespace pageweb
