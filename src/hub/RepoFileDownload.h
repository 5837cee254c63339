#pragma once
// One named file of a model or dataset repository into its file cache.
#include "hub/HubHttp.h"

#include <QString>
#include <QVariant>

namespace hub {

struct RepoFileOptions {
    QString revision;  // datasets: empty means "master"; models: the hub chooses
    QString cache_dir;
    QString local_dir;
    QVariant user_agent;
    bool local_files_only = false;
    CookieJar cookies;
};

// Return the file's path in the cache, or an empty text when the job's stop
// flag ended the dataset's page walk or the transfer (the partial data stays
// for a later resume).
QString dataset_file_download(const QString &dataset_id, const QString &file_path, const RepoFileOptions &options = {},
                              const QString &job_name = {});
QString model_file_download(const QString &model_id, const QString &file_path, const RepoFileOptions &options = {});

QString _repo_file_download(const QString &repo_id, const QString &file_path, const QString &repo_type,
                            const RepoFileOptions &options);

}  // namespace hub
