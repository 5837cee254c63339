/*
 * Decides whether a name can stand as exactly one path component; the picture check adds one rule
 * on top of the file-name check.
 */
#include "kit/core/SafeName.h"

namespace kora {

bool isSafePathComponent(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == '/' || u == '\\' || u == ':')
            return false;
    }
    return true;
}

bool isSafePictureName(const QString &name)
{
    if (!isSafeFileName(name))
        return false;
    // Any character other than a dot passes, so names made of dots alone, such as "...", fail.
    for (QChar c : name)
        if (c != u'.')
            return true;
    return false;
}

}  // namespace kora
