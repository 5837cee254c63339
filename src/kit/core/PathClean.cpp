/*
 * Reduces a "/"-separated path to its plain form purely as text, without touching the file system;
 * for example "a/./b/../c/" becomes "a/c", "/../x" becomes "/x" and "../a/.." becomes "..".
 */
#include "kit/core/PathClean.h"

#include <QStringList>

namespace kora {

QString cleanFolderPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const bool absolute = path.startsWith(u'/');
    QStringList kept;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            // A ".." removes the part kept before it; with nothing before it, it is dropped in an
            // absolute path and kept in a relative one, also after earlier kept ".." parts.
            if (!kept.isEmpty() && kept.back() != QStringLiteral(".."))
                kept.removeLast();
            else if (!absolute)
                kept << part;  // a relative path keeps what it can't resolve
            continue;
        }
        kept << part;
    }
    const QString joined = kept.join(u'/');
    if (absolute)
        return u'/' + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

}  // namespace kora
