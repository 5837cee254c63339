#pragma once
// The file cache of one repository: finished files below one root folder at
// their path within the repository, with an index of each file's Path and
// Revision and a record of the snapshot's revision.
//
// The index is a log: every stored file appends one line, so a stop or a
// crash never loses a finished file and each file costs the same however
// many came before. Reading the index folds the log and, when it holds
// replaced or dropped lines, writes it back compacted.
#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace hub {

using Entry = nlohmann::ordered_json;

class ModelFileSystemCache {
public:
    // Rooted at root itself (a caller's own folder).
    explicit ModelFileSystemCache(const QString &root);
    // Rooted at cacheDir/owner/name.
    ModelFileSystemCache(const QString &cacheDir, const QString &owner, const QString &name);

    QString get_root_location() const { return root_; }

    // The index records ({"Path", "Revision"}) of the files the cache holds.
    QList<Entry> cached_files() const;
    // The revision of the last snapshot recorded here, or empty.
    QString cached_model_revision() const;
    // Records the snapshot's revision detail (a model's {Revision, CreatedAt}, a dataset's revision text).
    void save_model_version(const nlohmann::ordered_json &revisionDetail);

    // The index holds the entry's Path at its Revision and the file is there.
    // Throws HubError when the entry has no text Path or Revision.
    bool exists(const Entry &entry) const;
    std::optional<QString> get_file_by_path(const QString &path) const;
    std::optional<QString> get_file_by_info(const Entry &entry) const;

    // Moves tempFile to root/Path (replacing the cached file of that Path),
    // records it and returns the new full path. FileSystemError on failure.
    QString put_file(const Entry &entry, const QString &tempFile);

    // Bookkeeping names below the root that no repository file may take.
    static bool isReservedName(const QString &firstSegment);

    // Writes to the index file since this object was made, and their bytes.
    struct IndexWrites {
        int count = 0;
        qint64 bytes = 0;
    };
    IndexWrites indexWrites() const { return writes_; }

private:
    void load();
    void append(const nlohmann::ordered_json &record);
    void compact();
    QString indexPath() const;
    QString pathOf(const QString &repoPath) const;

    QString root_;
    QHash<QString, QString> index_;  // Path -> Revision
    IndexWrites writes_;
};

}  // namespace hub
