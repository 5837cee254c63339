#pragma once
// Fixed values of the hub client and the download engine.
#include <QString>

#include <QtGlobal>

namespace hub {

inline constexpr qint64 API_FILE_DOWNLOAD_CHUNK_SIZE = 1048576;
inline constexpr int API_FILE_DOWNLOAD_RETRY_TIMES = 5;
inline constexpr int API_FILE_DOWNLOAD_TIMEOUT = 60;  // seconds
inline constexpr qint64 PART_SIZE = 160LL * 1024 * 1024;
inline constexpr int MAX_PARALLEL_PARTS = 4;
inline constexpr int DATASET_PAGE_SIZE = 100;

inline const char *const FILE_HASH = "Sha256";
inline const QString TEMPORARY_FOLDER_NAME = QStringLiteral("._____temp");

inline const QString REPO_TYPE_MODEL = QStringLiteral("model");
inline const QString REPO_TYPE_DATASET = QStringLiteral("dataset");
inline const QString DEFAULT_MODEL_REVISION;  // empty: the hub picks
inline const QString DEFAULT_DATASET_REVISION = QStringLiteral("master");

// Owner of a repository id that names none.
inline const QString DEFAULT_GROUP = QStringLiteral("default");

}  // namespace hub
