#pragma once
// The rules an offered installer passes before it is started, shared by the
// main program's update dialog and the login program:
//   * it was offered from an https address;
//   * it is a regular file (a complete download: the downloader only ever
//     renames a finished file onto its name);
//   * when the offer carries a SHA-256, the file has that digest.
// The installer always lies directly in the per-user update folder, under the
// last part of the offer's file name.
#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace installer {

// Where installers are downloaded: <data folder>/KoraAI/update/temp.
QString updateFolder();

// The offer's file name cut at its last "/" or "\"; empty when what remains
// is no safe file name ("", ".", "..", a control character, ...).
QString installerFileName(const QString &exename);

// The installer's full path in the update folder; empty when the file name
// is refused.
QString installerPath(const QString &exename);

bool isHttpsAddress(const QString &url);

// The digest an offer carries under key: nothing when it carries none
// (missing, null or an empty text); its text; or, for a value of another
// type, an empty text, which no file matches.
std::optional<QString> offeredSha256(const nlohmann::ordered_json &offer, const char *key = "sha256");

// Why the file at path may not be started as the installer offered from
// downurl; empty when it may. Never throws.
QString refusal(const QString &downurl, const QString &path, const std::optional<QString> &sha256);

}  // namespace installer
