#pragma once
// What a module program tells the main program through its output: three
// markers on standard output, download and checkpoint-loading progress on its
// error output. Every test applies to one chunk's text as a whole.
#include <QByteArray>
#include <QString>

#include <optional>

namespace moduleoutput {

inline constexpr char16_t kReadyMarker[] = u"##KoraMainReady##";
inline constexpr char16_t kRestartMarker[] = u"##KoraMainRestart##";
inline constexpr char16_t kExitMarker[] = u"##EXIT_MODULE##MESSAGE##";
inline constexpr char16_t kCheckpointText[] = u"Loading checkpoint shards";

struct ChunkText {
    bool decoded = false;
    QString text;   // decoded and trimmed; when not decoded, the ASCII of the raw bytes, trimmed
    QString error;  // why it could not be decoded
};

// Guesses the chunk's encoding, decodes it strictly and trims white space.
// A chunk that fails still yields its ASCII characters, so the ASCII markers
// of a module whose other output is garbled are not lost.
ChunkText readChunk(const QByteArray &bytes);

// A percentage and a "<" together with a speed in kB/MB per second or a size in MB.
bool check_download_status(const QString &text);
// The digits of the first "N%" in the text.
std::optional<QString> check_checkpoint_shards_status(const QString &text);
// The URL-unquoted text after the exit marker, when the marker stands on the
// text's last line.
std::optional<QString> exitModuleMessage(const QString &text);

}  // namespace moduleoutput
