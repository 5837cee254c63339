/*
 * Parses the text of a 7z technical listing into entries and decides whether they may be unpacked.
 * parseListing hands each entry's attribute text to kindOf; unsafeListingReason then applies
 * unsafePathReason to every path, refuses anti-items and special files, and catches a link whose
 * name also appears as another entry. unsafeLinkTargetReason is applied separately to targets once
 * they have been read.
 */
#include "kit/archive/ArchiveListing.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace archive {
namespace {

// "A -rw-r--r--", "D drwxr-xr-x", "A" (no Unix mode), "" (none stored).
ListedEntry::Kind kindOf(const QString &attributes)
{
    static const QRegularExpression unixMode(QStringLiteral("^([-dlpcbsD])[-rwxsStT]{9}$"));
    QString windowsLetters;
    // A Unix mode token decides the kind at once; every other token is kept as Windows attribute
    // letters. "D drwxr-xr-x" gives Folder from its second token, "A" alone gives File.
    for (const QString &token : attributes.split(u' ', Qt::SkipEmptyParts)) {
        const auto match = unixMode.match(token);
        if (match.hasMatch()) {
            const QChar type = match.captured(1).at(0);
            if (type == u'-')
                return ListedEntry::Kind::File;
            if (type == u'd')
                return ListedEntry::Kind::Folder;
            if (type == u'l')
                return ListedEntry::Kind::Link;
            return ListedEntry::Kind::Other;  // FIFO, device or socket
        }
        windowsLetters += token;
    }
    // A Windows reparse point (junction or link) has no Unix mode to read.
    if (windowsLetters.contains(u'L'))
        return ListedEntry::Kind::Other;
    return windowsLetters.contains(u'D') ? ListedEntry::Kind::Folder : ListedEntry::Kind::File;
}

QStringList segmentsOf(const QString &path)
{
    // Backslashes count as separators, so "a\\..\\b" is caught as a ".." segment too.
    QString unified = path;
    unified.replace(u'\\', u'/');
    return unified.split(u'/');
}

bool hasDrivePrefix(const QString &path)
{
    // Matches "C:foo" or "c:\\x", which have no leading separator for startsAbsolute to see.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

bool startsAbsolute(const QString &path)
{
    return path.startsWith(u'/') || path.startsWith(u'\\');
}

}  // namespace

QList<ListedEntry> parseListing(const QString &text)
{
    QList<ListedEntry> entries;
    const QStringList lines = text.split(u'\n');
    bool inEntries = false;
    ListedEntry current;
    bool open = false;
    // An entry is appended only once its block ends: at a blank line, at the next Path, or at the
    // end of the text.
    auto flush = [&] {
        if (open)
            entries.append(current);
        open = false;
    };
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!inEntries) {
            inEntries = line == QStringLiteral("----------");
            continue;
        }
        if (line.isEmpty()) {
            flush();
            continue;
        }
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        // Lines without " = " carry no field and are ignored, as are fields before the first Path.
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 3);
        if (key == QStringLiteral("Path")) {
            flush();
            current = ListedEntry{};
            current.path = value;
            open = true;
        } else if (!open) {
            continue;
        } else if (key == QStringLiteral("Attributes")) {
            current.kind = kindOf(value);
        } else if (key == QStringLiteral("Size")) {
            current.size = value.toLongLong();
        } else if (key == QStringLiteral("Anti")) {
            current.anti = value == QStringLiteral("+");
        } else if (key == QStringLiteral("Folder") && value == QStringLiteral("+")
                   && current.kind == ListedEntry::Kind::File) {
            // "Folder = +" only turns an entry still marked File into a folder, so a Link or Other
            // kind from Attributes is kept.
            current.kind = ListedEntry::Kind::Folder;
        }
    }
    flush();
    return entries;
}

QString unsafePathReason(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("empty entry name");
    if (startsAbsolute(path))
        return QStringLiteral("absolute entry path: ") + path;
    if (hasDrivePrefix(path))
        return QStringLiteral("entry path with a drive: ") + path;
    if (segmentsOf(path).contains(QStringLiteral("..")))
        return QStringLiteral("entry path leaves the target: ") + path;
    return {};
}

QString unsafeLinkTargetReason(const QString &target)
{
    if (target.isEmpty())
        return QStringLiteral("empty link target");
    if (startsAbsolute(target) || hasDrivePrefix(target))
        return QStringLiteral("absolute link target: ") + target;
    if (segmentsOf(target).contains(QStringLiteral("..")))
        return QStringLiteral("link target with \"..\": ") + target;
    return {};
}

QString unsafeListingReason(const QList<ListedEntry> &entries)
{
    QSet<QString> linkPaths;
    QSet<QString> seen;
    QSet<QString> repeated;
    for (const ListedEntry &entry : entries) {
        // The first offending entry ends the check; an anti-item is refused outright, since it
        // would delete in the target.
        if (entry.anti)
            return QStringLiteral("anti-item: ") + entry.path;
        if (const QString why = unsafePathReason(entry.path); !why.isEmpty())
            return why;
        if (entry.kind == ListedEntry::Kind::Other)
            return QStringLiteral("entry is neither file, folder nor link: ") + entry.path;
        if (entry.kind == ListedEntry::Kind::Link)
            linkPaths.insert(entry.path);
        // Repeated names are only recorded here; they matter just when the name is also a link's.
        if (seen.contains(entry.path))
            repeated.insert(entry.path);
        seen.insert(entry.path);
    }
    // A link's target is read by its name; a second entry of that name would
    // be read with it.
    for (const QString &path : linkPaths)
        if (repeated.contains(path))
            return QStringLiteral("link stored twice: ") + path;
    return {};
}

}  // namespace archive
