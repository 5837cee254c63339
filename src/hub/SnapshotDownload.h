#pragma once
// A whole model or dataset repository (or the files the patterns select) into
// its file cache, for a named download job.
#include "hub/FilePatterns.h"
#include "hub/HubHttp.h"

#include <QString>
#include <QVariant>

namespace hub {

struct SnapshotOptions {
    // Models: empty lets the hub choose; datasets: empty means "master".
    QString revision;
    QString cache_dir;
    QString local_dir;
    QVariant user_agent;
    bool local_files_only = false;
    CookieJar cookies;
    PatternParam ignore_file_pattern;
    PatternParam allow_file_pattern;
    PatternParam allow_patterns;
    PatternParam ignore_patterns;
    QString job_name;
};

// Both return the repository's local folder. They return normally when the
// job's stop flag ended the download; they throw when the hub fails, or when
// some files could not be fetched (SnapshotIncompleteError, after the others).
QString snapshot_download(const QString &model_id, const SnapshotOptions &options = {});
QString dataset_snapshot_download(const QString &dataset_id, const SnapshotOptions &options = {});

// The common body; the job name comes from the process-wide value.
QString _snapshot_download(const QString &repo_id, const QString &repo_type, const SnapshotOptions &options);

}  // namespace hub
