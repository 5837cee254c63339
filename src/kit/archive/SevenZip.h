#pragma once
// Unpacks a 7z archive into a folder with the 7zz program, after a listing
// check that refuses every entry that could land outside the folder or
// delete something in it, and an archive whose listed sizes add up to more
// than the target's volume has free. Blocking; run it on a worker thread.
#include "kit/archive/ToolRun.h"

#include <QString>

namespace archive {

struct ExtractResult {
    bool ok = false;
    QString error;  // why not, when !ok; never holds the password
};

class SevenZip {
public:
    ExtractResult extract(const QString &archivePath, const QString &password, const QString &target);

    // From any thread: ends a running extraction (it then fails) and refuses later ones.
    void cancel() { tool_.cancel(); }

private:
    ExtractResult checkArchive(const QString &archivePath, const QString &password, const QString &target);

    ToolRun tool_;
};

}  // namespace archive
