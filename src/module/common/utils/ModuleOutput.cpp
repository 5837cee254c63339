/*
 * Turns raw chunks of a module's output into text and recognises progress lines and the exit
 * marker in that text. readChunk comes first. The other functions take its trimmed text and test
 * it as one piece.
 */
#include "module/common/utils/ModuleOutput.h"

#include "kit/core/DetectedText.h"
#include "kit/core/TextCodec.h"

#include <QRegularExpression>

namespace moduleoutput {

ChunkText readChunk(const QByteArray &bytes)
{
    ChunkText chunk;
    const kora::DetectedText detected = kora::decodeDetected(bytes);
    // On success the decoded text is used as it stands, trimmed.
    if (detected.ok) {
        chunk.decoded = true;
        chunk.text = detected.text.trimmed();
        return chunk;
    }
    chunk.error = detected.error;
    // The fallback drops every byte of 0x80 or above. For example, "ready" followed by two high
    // bytes yields "ready", so ASCII markers survive a failed decode.
    QByteArray ascii;
    ascii.reserve(bytes.size());
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x80)
            ascii += c;
    chunk.text = QString::fromLatin1(ascii).trimmed();
    return chunk;
}

bool check_download_status(const QString &text)
{
    static const QRegularExpression percent(QStringLiteral("\\d+%"));
    static const QRegularExpression speed(QStringLiteral("\\d+(?:\\.\\d+)?[kKmM][bB]/s"));
    static const QRegularExpression size(QStringLiteral("\\d+(\\.\\d+)?M[Bb]"));
    // For example, in " 45%|####| 5.6MB/12.5MB [00:03<00:04, 1.9MB/s]" the percentage, the "<" and
    // the speed "1.9MB/s" all match, so the result is true. Without the "<", it is false.
    const bool hasPercent = percent.match(text).hasMatch();
    const bool hasLessThan = text.contains(u'<');
    if (!hasPercent && !hasLessThan)
        return false;
    return hasPercent && hasLessThan && (speed.match(text).hasMatch() || size.match(text).hasMatch());
}

std::optional<QString> check_checkpoint_shards_status(const QString &text)
{
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    // Only the first match counts. "Loading checkpoint shards:  50%|" gives "50".
    const QRegularExpressionMatch match = percent.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QString> exitModuleMessage(const QString &text)
{
    // With no multiline option, "$" matches only at the end of the text and "." never crosses a
    // newline, so the marker must sit on the last line. For example,
    // "##EXIT_MODULE##MESSAGE##disk%20full" yields "disk full".
    static const QRegularExpression message(QStringLiteral("##EXIT_MODULE##MESSAGE##(.*)$"));
    const QRegularExpressionMatch match = message.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return kora::percentDecode(match.captured(1));
}

}  // namespace moduleoutput
