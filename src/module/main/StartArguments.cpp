/*
 * Parses the start command line into two process ids and an error text, formats the argument list
 * for the console with the third entry masked, and takes the session token out of the environment.
 * readStartArguments reads positions 1 and 2 through readInteger, which writes into the same
 * result, so the first failure's text is the one kept. takeSessionToken unsets the variable after
 * reading it, so only the first call sees the token.
 */
#include "module/main/StartArguments.h"

#include <QRegularExpression>

namespace kora {
namespace {

bool readInteger(const QStringList &arguments, int index, qint64 &out, QString &error)
{
    if (index >= arguments.size()) {
        error = QStringLiteral("list index out of range");
        return false;
    }
    // Allows whitespace around the number and one sign: " -42 " passes, while "4.2" and "" fail. A
    // match that overflows qint64, such as a twenty-digit number, still fails because toLongLong
    // then sets ok to false.
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    const QString text = arguments.at(index);
    bool ok = integer.match(text).hasMatch();
    const qint64 value = ok ? text.trimmed().toLongLong(&ok) : 0;
    if (!ok) {
        error = QStringLiteral("invalid literal for int() with base 10: '%1'").arg(text);
        return false;
    }
    out = value;
    return true;
}

}  // namespace

StartArguments readStartArguments(const QStringList &arguments)
{
    StartArguments result;
    if (readInteger(arguments, 1, result.launcherPID, result.error)
        && readInteger(arguments, 2, result.loginPID, result.error)) {
        // Only the existence of position 3 is checked, never its content. For example,
        // ["KoraMain","12","34"] reads both ids but still ends with an error.
        if (arguments.size() > 3)
            return result;
        result.error = QStringLiteral("list index out of range");
    }
    // Reached on any failure. launcherPID keeps its value when only the login pid or the third
    // position failed.
    result.loginPID = 0;
    return result;
}

QString argumentsForConsole(const QStringList &arguments)
{
    QStringList shown;
    for (int i = 0; i < arguments.size(); ++i)
        shown << (i == 3 ? QStringLiteral("-") : arguments.at(i));
    return QStringLiteral("['") + shown.join(QStringLiteral("', '")) + QStringLiteral("']");
}

QString takeSessionToken()
{
    const QString token = qEnvironmentVariable(kSessionTokenVariable);
    qunsetenv(kSessionTokenVariable);
    return token;
}

}  // namespace kora
