#pragma once
// The login program's process-wide values: written once by the start-up,
// before any worker runs, and only read afterwards.
#include "kit/http/HttpTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

// The login program's own version code.
inline constexpr int KoraloginVersion = 2115;

// Login-service base URL: scheme and host, no trailing slash; paths are appended.
extern QString KoraLoginHost;
// The token stored by an earlier run, in clear; none when nothing usable is
// stored. Sent as the field "token" of every login-service request.
extern std::optional<QString> KoraToken;
// The headers of the status poll, built at start.
extern kora::http::HeaderList KoraloginHeaders;
// The command line as the program was started; argument 1 is the launcher's
// process id. The application object itself gets none of it.
extern QStringList KoraLoginArguments;

// Ends the launcher whose process id is argument 1; only one of our own
// programs is ever ended. Harmless when there is no launcher.
void kill_process();

namespace kora::login {

// A whole number as the command line writes it (decimal, optional sign);
// nothing otherwise, with the reason in *error.
std::optional<qint64> decimalArgument(const QString &text, QString *error = nullptr);

// Argument 1 as a decimal number; nothing (with the reason) when it is
// missing or not one.
std::optional<qint64> launcherArgument(QString *error = nullptr);

}  // namespace kora::login
