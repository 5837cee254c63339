#pragma once
// The technical listing of a 7z archive ("7zz l -slt") and the check that
// keeps an archive from writing anywhere but below its target folder: 7zz
// itself rewrites hostile names silently, so this check is the only guard.
#include <QList>
#include <QString>

namespace archive {

struct ListedEntry {
    enum class Kind { File, Folder, Link, Other };
    QString path;
    Kind kind = Kind::File;
    qint64 size = 0;
    bool anti = false;  // an anti-item deletes its match in the target
};

// The entries of a "-slt" listing, in archive order; the archive's own block
// before the "----------" line is skipped.
QList<ListedEntry> parseListing(const QString &text);

// Why an entry path may not be unpacked, or empty when it may: absolute, a
// drive prefix or a ".." segment ("\\" counts as a separator).
QString unsafePathReason(const QString &path);

// Why a link target may not be unpacked, or empty when it may: absolute, a
// drive prefix, any ".." segment or empty.
QString unsafeLinkTargetReason(const QString &target);

// Why the listed entries may not be unpacked as they are, or empty; link
// targets are checked apart, after they have been read.
QString unsafeListingReason(const QList<ListedEntry> &entries);

}  // namespace archive
