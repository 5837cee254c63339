#pragma once
// What the entry does when building the main window fails: one report file,
// a top-most box naming it, the launcher and the login program ended, and
// the process ended with code 0.
#include "module/main/ErrorText.h"

namespace kora {

// The box text; without a report path when the report could not be written.
QString startupFailureMessage(const QString &reportPath);
// The clipboard text of the box's OK.
QString startupFailureClipboard(const QString &reportPath, const QString &encrypted);

[[noreturn]] void handleStartupFailure(const ErrorText &error);

}  // namespace kora
