#pragma once
// Walking and deleting folder trees by open folder handles. Once a folder is
// open, everything below it is reached relative to its handle and no link is
// ever followed, so a folder swapped for a link while a walk runs sends
// neither a listing nor a deletion anywhere else.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// An open folder; closes itself.
class FolderHandle {
public:
    FolderHandle() = default;
    explicit FolderHandle(int fd) : fd_(fd) {}
    FolderHandle(FolderHandle &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    ~FolderHandle();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// A folder opened together with the folder that holds it.
struct OpenedFolder {
    FolderHandle holder;  // the folder one level up, when it could be opened
    FolderHandle folder;  // the folder itself, when it could be opened
    QByteArray name;      // its name inside holder
    int error = 0;        // why folder is not open (errno); 0 when it is
};

// Opens the folder at an absolute path. Its last `unfollowed` components (at
// least 1) are opened one by one from the folder above them, each refused
// when it is a link; the components before them resolve as usual.
OpenedFolder openFolder(const QString &path, int unfollowed = 1);

// The sub-folder name of an open folder; not open (errno set) when it is a
// link, no folder, or can't be opened.
FolderHandle openSubFolder(const FolderHandle &parent, const QByteArray &name);

struct FolderEntry {
    QByteArray name;
    qint64 size = 0;  // of a regular file; 0 for everything else (links too)
};

struct FolderListing {
    QString path;                     // the start path with the names walked through
    const FolderHandle *handle = nullptr;
    std::vector<FolderEntry> files;   // every entry that is no real folder, links included
    std::vector<FolderEntry> folders; // real folders
};

// The entries of an open folder, sorted by name; none when it can't be read.
std::optional<FolderListing> listFolder(const FolderHandle &folder, const QString &path);

using FolderVisit = std::function<void(const FolderListing &)>;

// Each folder at and below top, parents first. A sub-folder that can't be
// opened (no access, gone, or a link by now) is passed over in silence.
void walkTopDown(const FolderHandle &top, const QString &topPath, const FolderVisit &visit);
// Each folder at and below top, sub-folders before their parent and top last;
// a folder's entries are read before anything below it is visited.
void walkBottomUp(const FolderHandle &top, const QString &topPath, const FolderVisit &visit);

// The regular files and links below an open folder, at every depth.
qint64 countFilesBelow(const FolderHandle &top);

// Why a removal stopped.
struct RemoveError {
    int error = 0;
    QString path;
};

// Removes the entry name of folder: a file or a link itself, a folder with
// everything in it. Inside a removed tree a folder whose permissions block
// the removal is given owner access and the step tried once more; with
// grantHolder the same holds for folder itself. An entry that is gone counts
// as removed. path names the entry in errors.
std::optional<RemoveError> removeEntryTree(const FolderHandle &folder, const QByteArray &name, const QString &path,
                                           bool grantHolder = false);

// Removes one entry that is no folder (a link itself); errno when it fails.
bool removeFileEntry(const FolderHandle &folder, const QByteArray &name);

}  // namespace platform
