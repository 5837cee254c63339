/*
 * Turns a caught exception into its type, its text and a trace for error reports. It also masks
 * secrets: remembered ones in one process-wide list, plus the current login token, which is read
 * on every call.
 */
#include "module/main/ErrorText.h"

#include "kit/core/TypeName.h"
#include "module/common/globals/koraglobals.h"

#include <cxxabi.h>
#include <typeinfo>

namespace kora {
namespace {

QStringList &rememberedSecrets()
{
    // A function-local static, made on first use; the list only grows.
    static QStringList secrets;
    return secrets;
}

}  // namespace

void rememberSecret(const QString &secret)
{
    // Empty texts are skipped, since replacing an empty string would change the text everywhere;
    // duplicates are skipped too.
    if (!secret.isEmpty() && !rememberedSecrets().contains(secret))
        rememberedSecrets() << secret;
}

ErrorText describeException(const std::exception_ptr &error, const QString &where)
{
    ErrorText text;
    text.trace << QStringLiteral("mainWindow.") + where;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text.type = readableTypeName(typeid(e));
        text.value = QString::fromUtf8(e.what());
    } catch (...) {
        // For a non-std exception, the Itanium ABI still gives the type in flight; it may be null.
        const std::type_info *type = abi::__cxa_current_exception_type();
        text.type = type ? readableTypeName(*type) : QStringLiteral("unknown");
        text.value = QStringLiteral("unknown error");
    }
    text.value = withoutSecrets(text.value);
    return text;
}

QString withoutSecrets(const QString &text)
{
    QString out = text;
    QStringList secrets = rememberedSecrets();
    secrets << KoraGlobals.token;
    for (const QString &secret : secrets)
        if (!secret.isEmpty())
            out.replace(secret, QStringLiteral("***"));
    return out;
}

bool isDeletedObjectError(const QString &type, const QString &value)
{
    return type == QLatin1String("std::runtime_error") && value.contains(QLatin1String("has been deleted"));
}

}  // namespace kora
