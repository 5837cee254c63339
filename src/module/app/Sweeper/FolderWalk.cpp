/*
 * Recursive walks over a folder tree, built on a single listing function. The two walks differ
 * only in whether a folder is visited before or after its sub-folders. Entries are sorted by name,
 * so each level is descended in name order.
 */
#include "module/app/Sweeper/FolderWalk.h"

#include <QDir>

#include <optional>

namespace sweeper {
namespace {

std::optional<FolderListing> listFolder(const QString &path)
{
    const QFileInfo info(path);
    // A non-folder, a link to a folder or an unreadable folder gives no listing, so a walk started
    // there visits nothing.
    if (!info.isDir() || info.isSymLink() || !info.isReadable())
        return std::nullopt;
    FolderListing listing;
    listing.path = path;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries)
        (entry.isDir() ? listing.folders : listing.files) << entry;
    return listing;
}

QString below(const FolderListing &parent, const QFileInfo &entry)
{
    return parent.path + u'/' + entry.fileName();
}

}  // namespace

void walkTopDown(const QString &top, const FolderVisit &visit)
{
    const std::optional<FolderListing> listing = listFolder(top);
    if (!listing)
        return;
    visit(*listing);
    for (const QFileInfo &folder : listing->folders)
        if (!folder.isSymLink())
            walkTopDown(below(*listing, folder), visit);
}

void walkBottomUp(const QString &top, const FolderVisit &visit)
{
    const std::optional<FolderListing> listing = listFolder(top);
    if (!listing)
        return;
    for (const QFileInfo &folder : listing->folders)
        if (!folder.isSymLink())
            walkBottomUp(below(*listing, folder), visit);
    visit(*listing);
}

}  // namespace sweeper
