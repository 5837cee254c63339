#pragma once
// Moves a folder's contents into a target folder that may hold an earlier
// install: what the target lacks is moved over whole, a file replaces
// whatever has its name, a top-level folder found in both is merged one
// level deep (its files replace theirs, its sub-folders replace theirs whole).
// Within one volume every move is a rename. Throws FileOperationError when a
// folder can't be made or an entry can't be moved.
#include <QString>

namespace downmove {

// keepTargetConfig: a top-level "config" folder of the source stays where it
// is, so the target's own "config" keeps what the module wrote there.
void mergeTree(const QString &source, const QString &target, bool keepTargetConfig);

// Moves one entry (file, link or whole folder) to a free path: a rename, or
// across volumes a copy followed by deleting the source.
void moveEntry(const QString &source, const QString &target);

}  // namespace downmove
