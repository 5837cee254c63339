/*
 * Joins parts with "/" unless the text so far is empty or ends in "/" or "\"; joinPath("a\\", "b")
 * gives "a\b".
 */
#include "kit/core/PathJoin.h"

namespace kora {

QString joinPath(const QString &first, const QStringList &rest)
{
    QString out = first;
    for (const QString &part : rest) {
        if (!out.isEmpty() && !out.endsWith(u'/') && !out.endsWith(u'\\'))
            out += u'/';
        out += part;
    }
    return out;
}

}  // namespace kora
