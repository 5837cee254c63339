#pragma once
// The one walk over a module folder that the size count and the deletion
// share, so that the deletion ends at exactly the total the count gave.
// A folder's entries divide into sub-folders (a link to a folder among them,
// never entered) and files (everything else, links to files too). A folder
// that can't be listed (no access, gone) is passed over in silence.
#include <QFileInfoList>
#include <QString>

#include <functional>

namespace sweeper {

struct FolderListing {
    QString path;
    QFileInfoList files;
    QFileInfoList folders;
};

using FolderVisit = std::function<void(const FolderListing &)>;

// Each folder at and below top, parents before their sub-folders.
void walkTopDown(const QString &top, const FolderVisit &visit);
// Each folder at and below top, sub-folders before their parent and top last;
// a folder's entries are read before anything below it is visited.
void walkBottomUp(const QString &top, const FolderVisit &visit);

}  // namespace sweeper
