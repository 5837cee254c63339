#pragma once
#include <QString>
#include <QStringList>

namespace kora {

// Joins path parts with the system's separator, adding one only where the text
// built so far is not empty and does not already end in a separator.
QString joinPath(const QString &first, const QStringList &rest);
inline QString joinPath(const QString &a, const QString &b) { return joinPath(a, QStringList{b}); }
inline QString joinPath(const QString &a, const QString &b, const QString &c) { return joinPath(a, QStringList{b, c}); }

}  // namespace kora
