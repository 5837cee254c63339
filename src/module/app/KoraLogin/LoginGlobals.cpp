/*
 * Holds the login program's process-wide values and uses command-line argument 1 to end the
 * launcher process it names. The launcher id is read from KoraLoginArguments, so that list must be
 * filled before kill_process runs. decimalArgument checks the text against a pattern before
 * converting it, so " 12" or "1e3" is refused with a fixed error message. kill_process writes each
 * failure to the console and returns without ending anything.
 */
#include "module/app/KoraLogin/LoginGlobals.h"

#include "kit/core/Console.h"
#include "platform/Processes.h"

#include <QRegularExpression>

QString KoraLoginHost;
std::optional<QString> KoraToken;
kora::http::HeaderList KoraloginHeaders;
QStringList KoraLoginArguments;

namespace kora::login {

std::optional<qint64> decimalArgument(const QString &text, QString *error)
{
    // The anchors reject empty text, spaces and anything other than one optional sign followed by
    // digits.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = decimal.match(text).hasMatch();
    // A number that matches but overflows qint64, such as 99999999999999999999, sets ok back to
    // false and takes the error path.
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("invalid literal for int() with base 10: '%1'").arg(text);
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> launcherArgument(QString *error)
{
    // Index 0 is the program itself, so a launcher id needs at least two entries.
    if (KoraLoginArguments.size() < 2) {
        if (error)
            *error = QStringLiteral("list index out of range");
        return std::nullopt;
    }
    return decimalArgument(KoraLoginArguments.at(1), error);
}

}  // namespace kora::login

void kill_process()
{
    QString why;
    const std::optional<qint64> pid = kora::login::launcherArgument(&why);
    if (!pid) {
        kora::consoleLine(QStringLiteral("没有启动器进程 PID ") + why);
        return;
    }
    const platform::KillResult result = platform::killOwnProgram(*pid);
    if (!result.killed) {
        kora::consoleLine(QStringLiteral("没有启动器进程 PID ") + result.message);
        return;
    }
    // The argument is printed as it was written, so "+42" is shown as "+42", not as 42.
    kora::consoleLine(QStringLiteral("成功关闭进程 PID ") + KoraLoginArguments.at(1));
}
