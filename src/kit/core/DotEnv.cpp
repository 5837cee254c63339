/*
 * Reads simple KEY=VALUE lines from a file into the process environment without replacing
 * variables that are already set. Each line is trimmed; blank lines and "#" lines are skipped, and
 * an "export " prefix is dropped. The key must look like a shell variable name, and the value goes
 * through unquote.
 */
#include "kit/core/DotEnv.h"

#include "platform/Processes.h"

#include <QFile>
#include <QRegularExpression>

namespace kora {
namespace {

QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        const bool doubleQuoted = value.front() == u'"';
        value = value.mid(1, value.size() - 2);
        if (doubleQuoted) {
            value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        return value;
    }
    // An unquoted value ends at a comment that follows white space.
    static const QRegularExpression comment(QStringLiteral("\\s+#.*$"));
    value.remove(comment);
    return value.trimmed();
}

}  // namespace

int loadDotEnv(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    static const QRegularExpression keyPattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    int count = 0;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QStringLiteral("export ")))
            line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // -1 means there is no "=", and 0 means the name before it is empty; either way the line
        // is skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!keyPattern.match(key).hasMatch())
            continue;
        const QByteArray name = key.toUtf8();
        // The test is whether the variable is set, so even an empty existing variable wins over
        // the file.
        if (qEnvironmentVariableIsSet(name.constData()))
            continue;
        qputenv(name.constData(), unquote(line.mid(eq + 1)).toUtf8());
        ++count;
    }
    return count;
}

int loadDotEnvBesideProgram()
{
    // An empty folder means nothing is loaded and 0 is returned.
    const QString folder = platform::currentProgramFolder();
    if (folder.isEmpty())
        return 0;
    return loadDotEnv(folder + QStringLiteral("/.env"));
}

}  // namespace kora
