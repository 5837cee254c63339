#pragma once
// Text of unknown encoding, as the module programs write it: the encoding is
// guessed over the whole chunk, then the bytes are decoded strictly.
#include <QByteArray>
#include <QString>

namespace kora {

struct DetectedText {
    bool ok = false;
    QString text;      // the decoded text when ok
    QString encoding;  // the name the guess gave ("utf-8" when it named none)
    QString error;     // why decoding failed when not ok
};

// The detector's guess over all of bytes, "utf-8" when it names none.
QString detectEncoding(const QByteArray &bytes);

// Decodes bytes in the given encoding; an unknown name, a byte sequence that
// is not valid in it, or an incomplete sequence at the end is an error.
DetectedText decodeStrict(const QByteArray &bytes, const QString &encoding);

// detectEncoding, then decodeStrict.
DetectedText decodeDetected(const QByteArray &bytes);

}  // namespace kora
