#pragma once
// The text of a fetched web page: decoded by the charset its answer declares,
// else by a charset that its first 1024 bytes declare in a <meta> tag, else
// as UTF-8 when the bytes are valid UTF-8, else by the detector's guess.
#include <QByteArray>
#include <QString>

namespace pageweb {

QString decodePage(const QByteArray &body, const QByteArray &declaredCharset);

// The charset named by a <meta charset> or http-equiv tag in the first 1024
// bytes, or empty.
QByteArray metaCharset(const QByteArray &body);

}  // namespace pageweb
