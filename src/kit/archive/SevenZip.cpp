/*
 * Unpacks a 7z archive with the 7zz tool only after a separate inspection pass approves it.
 * extract checks its inputs, then checkArchive lists the archive, refuses unsafe entries and
 * archives larger than the target's free space, and reads every link's target out of the archive
 * to check it; only then does the real unpack run. Every step reports failure as an ExtractResult
 * with a reason rather than throwing.
 */
#include "kit/archive/SevenZip.h"

#include "kit/archive/ArchiveListing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace archive {
namespace {

// Link targets are read in batches of names, to keep argument lists short.
constexpr qsizetype kNamesPerRead = 200;

QString failureText(const ToolOutcome &outcome)
{
    if (!outcome.errorText.isEmpty())
        return outcome.errorText;
    return QStringLiteral("7zz exit code %1").arg(outcome.exitCode);
}

bool succeeded(const ToolOutcome &outcome)
{
    return outcome.started && !outcome.cancelled && outcome.exitCode == 0;
}

// Bytes free to this user on the volume that will hold folder (which need
// not exist yet); nothing when it can't be measured.
std::optional<qint64> freeBytesFor(const QString &folder)
{
    QString probe = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Walks up to the nearest existing ancestor, since the target may not exist yet; reaching the
    // top without one gives no measure.
    while (!QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return std::nullopt;
        probe = parent;
    }
    const QStorageInfo volume(probe);
    if (!volume.isValid() || !volume.isReady() || volume.bytesAvailable() < 0)
        return std::nullopt;
    return volume.bytesAvailable();
}

// Why the unpacked entries can't fit, or empty when they can (or the volume
// can't be measured).
QString roomShortage(const QList<ListedEntry> &entries, const QString &target)
{
    qint64 needed = 0;
    // Sizes are summed saturating at the qint64 maximum and a negative size counts as 0, so no
    // listing can wrap the total below the free space.
    for (const ListedEntry &entry : entries)
        needed = entry.size > std::numeric_limits<qint64>::max() - needed ? std::numeric_limits<qint64>::max()
                                                                           : needed + std::max<qint64>(entry.size, 0);
    const std::optional<qint64> free = freeBytesFor(target);
    if (!free || needed <= *free)
        return {};
    return QStringLiteral("the archive unpacks to %1 bytes, the target's volume has %2 free").arg(needed).arg(*free);
}

}  // namespace

ExtractResult SevenZip::checkArchive(const QString &archivePath, const QString &password, const QString &target)
{
    const ToolOutcome listing =
        tool_.run({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-t7z"), QStringLiteral("--"), archivePath},
                password);
    // A failed listing returns the tool's error text, or its exit code when there is none.
    if (!succeeded(listing))
        return {false, failureText(listing)};
    const QList<ListedEntry> entries = parseListing(QString::fromUtf8(listing.out));
    if (const QString why = unsafeListingReason(entries); !why.isEmpty())
        return {false, why};
    // A bomb of regular files would fill the disk before 7zz failed.
    if (const QString why = roomShortage(entries, target); !why.isEmpty())
        return {false, why};

    QList<ListedEntry> links;
    for (const ListedEntry &entry : entries)
        if (entry.kind == ListedEntry::Kind::Link)
            links.append(entry);
    // The targets come out in archive order, one after another: their listed
    // sizes split them, and a total that differs means the names matched more.
    for (qsizetype first = 0; first < links.size(); first += kNamesPerRead) {
        const QList<ListedEntry> batch = links.mid(first, kNamesPerRead);
        QStringList arguments{QStringLiteral("e"), QStringLiteral("-so"), QStringLiteral("-spd"),
                              QStringLiteral("-t7z"), QStringLiteral("--"), archivePath};
        qint64 expected = 0;
        for (const ListedEntry &link : batch) {
            // Names follow "--", so none is read as a switch.
            arguments << link.path;
            expected += link.size;
        }
        const ToolOutcome read = tool_.run(arguments, password);
        if (!succeeded(read))
            return {false, failureText(read)};
        if (read.out.size() != expected)
            return {false, QStringLiteral("link targets do not match the listing")};
        // The output is cut by listed sizes: sizes 5 and 7 give bytes 0 to 4 as the first target
        // and 5 to 11 as the second.
        qint64 offset = 0;
        for (const ListedEntry &link : batch) {
            const QString linkTarget = QString::fromUtf8(read.out.mid(offset, link.size));
            offset += link.size;
            if (const QString why = unsafeLinkTargetReason(linkTarget); !why.isEmpty())
                return {false, link.path + QStringLiteral(": ") + why};
        }
    }
    return {true, {}};
}

ExtractResult SevenZip::extract(const QString &archivePath, const QString &password, const QString &target)
{
    // Checks that need no tool run come first; a refused password, empty target or missing archive
    // never starts 7zz.
    if (password.contains(u'\n') || password.contains(u'\r') || password.contains(QChar(u'\0')))
        return {false, QStringLiteral("the password holds a line break or NUL")};
    if (target.isEmpty())
        return {false, QStringLiteral("no target folder")};
    if (!QFileInfo(archivePath).isFile())
        return {false, QStringLiteral("archive not found: ") + archivePath};

    // The unpack runs only after the full check passes, with -y so 7zz answers its own prompts and
    // -bso0 and -bsp0 silencing normal output and progress.
    if (const ExtractResult checked = checkArchive(archivePath, password, target); !checked.ok)
        return checked;
    const ToolOutcome unpacked = tool_.run({QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bso0"),
                                          QStringLiteral("-bsp0"), QStringLiteral("-t7z"),
                                          QStringLiteral("-o") + target, QStringLiteral("--"), archivePath},
                                         password);
    if (!succeeded(unpacked))
        return {false, failureText(unpacked)};
    return {true, {}};
}

}  // namespace archive
