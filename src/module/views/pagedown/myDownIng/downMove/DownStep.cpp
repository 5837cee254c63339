/*
 * Reads text values out of step records and checks path values against the rule. unified turns
 * backslashes into slashes so Windows paths split and compare correctly. pathRuleViolation refuses
 * NUL, absolute, drive-named and ".." values. joinBelow applies that rule and then checks that the
 * cleaned result still lies under its base. joinStrictlyBelow, stepFolder and stepPathViolation
 * build on these, and every failure reaches the caller as StepError, with the repository helpers'
 * HubError rewrapped so callers catch one type.
 */
#include "module/views/pagedown/myDownIng/downMove/DownStep.h"

#include "hub/HubErrors.h"
#include "kit/core/JsonTruth.h"
#include "hub/RepoPaths.h"

#include <QDir>
#include <QStringList>

namespace downstep {
namespace {

// Returns a copy with every backslash turned into a slash: "lib\\x" becomes "lib/x", so the later
// splits and prefix tests see one separator.
QString unified(const QString &value)
{
    QString path = value;
    path.replace(u'\\', u'/');
    return path;
}

}  // namespace

QString text(const StepRecord &step, const char *key)
{
    // A non-object step, a missing key and an explicit null all give empty text, so optional keys
    // need no check at the caller.
    if (!step.is_object() || !step.contains(key) || step[key].is_null())
        return {};
    const auto &value = step[key];
    if (!value.is_string())
        throw StepError(QStringLiteral("step value %1 is not text").arg(QString::fromLatin1(key)));
    return QString::fromStdString(value.get<std::string>());
}

QString requiredText(const StepRecord &step, const char *key)
{
    // The presence check comes first because text alone would turn a missing key into empty text;
    // a key that is present but null still passes here and yields empty text.
    if (!step.is_object() || !step.contains(key))
        throw StepError(QStringLiteral("step lacks %1").arg(QString::fromLatin1(key)));
    return text(step, key);
}

bool isTrue(const StepRecord &step, const char *key)
{
    return kora::truthOf(step, key);
}

QString pathRuleViolation(const QString &value)
{
    const QString path = unified(value);
    if (path.contains(QChar(u'\0')))
        return QStringLiteral("path holds NUL: ") + value;
    if (path.startsWith(u'/'))
        return QStringLiteral("absolute path: ") + value;
    // Tested on the unified text, so "C:/x" and "c:\\x" are both refused, while "ab:c" passes
    // because index 1 must be the colon.
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        return QStringLiteral("path names a drive: ") + value;
    // Only a whole ".." segment is refused: "a/..b" splits into "a" and "..b" and passes, while
    // "a/../b" fails.
    if (path.split(u'/').contains(QStringLiteral("..")))
        return QStringLiteral("path leaves its folder: ") + value;
    return {};
}

QString joinBelow(const QString &base, const QString &value)
{
    // Requiring an absolute base keeps the join from ever being resolved against the process's
    // working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        throw StepError(QStringLiteral("no folder to join %1 below").arg(value));
    if (const QString why = pathRuleViolation(value); !why.isEmpty())
        throw StepError(why);
    const QString root = QDir::cleanPath(base);
    // Example: base "/data/m" and value "lib\\x" give "/data/m/lib/x"; "" or "." clean to
    // "/data/m", which equals root and is allowed.
    const QString joined = QDir::cleanPath(root + u'/' + unified(value));
    // The trailing slash keeps a sibling such as "/data/mod" from passing as if it lay below
    // "/data/m"; the endsWith test covers a root of "/", which cleanPath leaves as is.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (joined != root && !joined.startsWith(prefix))
        throw StepError(QStringLiteral("path leaves its folder: ") + value);
    return joined;
}

QString joinStrictlyBelow(const QString &base, const QString &value)
{
    const QString joined = joinBelow(base, value);
    // Compared with the cleaned base, the same form joinBelow returns for "" or ".", so exactly
    // those values are refused here.
    if (joined == QDir::cleanPath(base))
        throw StepError(QStringLiteral("path names no folder below its base: \"%1\"").arg(value));
    return joined;
}

QString stepFolder(const QString &downloadFolder, const QString &id)
{
    if (downloadFolder.isEmpty() || !QDir::isAbsolutePath(downloadFolder))
        throw StepError(QStringLiteral("no download folder"));
    try {
        // The HubError is rewrapped so that callers catch only StepError.
        return hub::repo_storage_folder(QDir::cleanPath(downloadFolder), id);
    } catch (const hub::HubError &error) {
        throw StepError(QString::fromStdString(error.what()));
    }
}

QString stepPathViolation(const StepRecord &step)
{
    if (!step.is_object())
        return QStringLiteral("step is not a record");
    for (const char *key : kPathKeys) {
        // A missing key is skipped, and so is a non-text value; text() throws on the latter once
        // it is read.
        if (!step.contains(key) || !step[key].is_string())
            continue;
        const QString value = QString::fromStdString(step[key].get<std::string>());
        if (const QString why = pathRuleViolation(value); !why.isEmpty())
            return QString::fromLatin1(key) + QStringLiteral(": ") + why;
        if (std::string_view(key) == "id") {
            try {
                // The parse result is discarded: only whether it throws matters, so an id must
                // both keep the path rule and parse as a repository id.
                hub::model_id_to_group_owner_name(value);
            } catch (const hub::HubError &error) {
                return QStringLiteral("id: ") + QString::fromStdString(error.what());
            }
        }
    }
    return {};
}

}  // namespace downstep
