#pragma once
// The rules an offered installer passes before it is started, shared by the
// main program's update dialog and the login program:
//   * it was offered from an https address;
//   * it is a regular file (a complete download: the downloader only ever
//     renames a finished file onto its name);
//   * when the offer carries a SHA-256, the file has that digest. The
//     downloader checks a fresh download itself, off the GUI thread, before
//     the file takes its name; a file already present is used only when the
//     offer carries a digest and the file has it (reusable()), since nothing
//     else tells an earlier offer's installer from this one's.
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

// A SHA-256 as an offer must give it: 64 hex digits, any case.
bool isSha256Text(const QString &sha256);

// Why the file at path may not be started as the installer offered from
// downurl, the digest aside (an address that isn't https, no regular file);
// empty when it may. Reads no content.
QString startRefusal(const QString &downurl, const QString &path);

// Why the file at path may not be started as the installer offered from
// downurl; empty when it may. Hashes the file when a digest is given. Never
// throws.
QString refusal(const QString &downurl, const QString &path, const std::optional<QString> &sha256);

// A file present at path may be started without a download: the offer
// carries a digest and the file passes refusal() with it.
bool reusable(const QString &downurl, const QString &path, const std::optional<QString> &sha256);

}  // namespace installer
