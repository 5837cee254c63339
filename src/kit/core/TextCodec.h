#pragma once
// Text encodings as the vendor's services and the module programs expect them:
// percent-encoding with a chosen set of safe characters, form encoding, and
// Base64 and percent decoders that fail (or replace) exactly where those peers do.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kora {

using FormPairs = QList<std::pair<QString, QString>>;

// Letters, digits and "_.-~" always stay; so does every ASCII character in
// safe. Everything else becomes "%XX" per UTF-8 byte, hex digits upper case.
QString percentEncode(const QString &text, QStringView safe = u"/");
QByteArray percentEncodeBytes(const QByteArray &bytes, QByteArrayView safe = "/");

// Form encoding of one value: as percentEncode with nothing else safe, but a blank becomes "+".
QString formQuote(const QString &text, QStringView safe = u"");
// "k=v&k=v" in the order given.
QByteArray formEncode(const FormPairs &pairs);

// "%XX" runs become bytes read as UTF-8, invalid sequences as U+FFFD; a "%"
// not followed by two hex digits stays as it is. Never fails.
QString percentDecode(const QString &text);
// As percentDecode, with "+" read as a blank first.
QString formDecode(const QString &text);

// Standard Base64 without line breaks.
QString base64Encode(const QByteArray &bytes);
// Base64 decoding that skips ASCII characters outside the alphabet and fails
// on a character outside ASCII or on a length or padding that does not fit.
std::optional<QByteArray> base64Decode(QStringView text);

}  // namespace kora
