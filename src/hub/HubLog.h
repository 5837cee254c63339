#pragma once
// The hub client's logger (warnings, debug lines, errors) and the engine's
// plain console lines.
#include <QLoggingCategory>
#include <QString>

namespace hub {

Q_DECLARE_LOGGING_CATEGORY(hubLog)

// The address without scheme and host: the hub's endpoint is a setting and
// stays out of logs and error texts.
QString loggableUrl(const QString &url);

// One plain line on standard output, flushed at once.
void consoleLine(const QString &text);

}  // namespace hub
