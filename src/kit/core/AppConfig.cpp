/*
 * Reads the program's settings from environment variables, each named by variableName, and checks
 * the settings that must have a given form. value returns the raw text, which is empty when the
 * variable is unset. required, webAddress, apiBaseUrl, aesKey and signOffset build on value and
 * throw ConfigError naming the variable but not its content.
 */
#include "kit/core/AppConfig.h"

#include <QUrl>

namespace kora {

const char *AppConfig::variableName(Setting setting)
{
    switch (setting) {
    case Setting::AesKey: return "KORA_AES_KEY";
    case Setting::SignPrefix: return "KORA_SIGN_PREFIX";
    case Setting::SignOffset: return "KORA_SIGN_OFFSET";
    case Setting::SignSuffix: return "KORA_SIGN_SUFFIX";
    case Setting::ApiBaseUrl: return "KORA_API_BASE_URL";
    case Setting::ApiDevBaseUrl: return "KORA_API_DEV_BASE_URL";
    case Setting::LoginBaseUrl: return "KORA_LOGIN_BASE_URL";
    case Setting::WebsiteUrl: return "KORA_WEBSITE_URL";
    case Setting::HubEndpoint: return "KORA_HUB_ENDPOINT";
    case Setting::CaBundle: return "KORA_CA_BUNDLE";
    case Setting::DevToken: return "KORA_DEV_TOKEN";
    case Setting::SevenZipProgram: return "KORA_7ZZ";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

QString AppConfig::value(Setting setting)
{
    return qEnvironmentVariable(variableName(setting));
}

QString AppConfig::required(Setting setting)
{
    // A variable that is set but empty counts as unset here.
    const QString v = value(setting);
    if (v.isEmpty())
        throw ConfigError(std::string("setting ") + variableName(setting) + " is not set");
    return v;
}

bool AppConfig::isWebAddress(const QString &text)
{
    // StrictMode makes QUrl reject text that is not strictly well formed, instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The address needs a host and no user information, so a form with credentials before the host
    // is refused even with an https scheme.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

QString AppConfig::webAddress(Setting setting)
{
    const QString v = value(setting).trimmed();
    if (!isWebAddress(v))
        throw ConfigError(std::string("setting ") + variableName(setting) +
                          " must be an absolute http or https address");
    return v;
}

QString AppConfig::apiBaseUrl(Setting setting)
{
    const QString v = value(setting).trimmed();
    // The path must end in "/api/" with the final slash, so a base ending in "/api" fails; a query
    // or fragment is refused even when the path fits.
    if (!isWebAddress(v) || !QUrl(v).path().endsWith(QLatin1String("/api/")) || v.contains(u'?') || v.contains(u'#'))
        throw ConfigError(std::string("setting ") + variableName(setting) +
                          " must be an absolute http or https address ending in \"/api/\"");
    return v;
}

QByteArray AppConfig::aesKey()
{
    const QString key = value(Setting::AesKey);
    bool ascii = true;
    for (QChar c : key)
        ascii = ascii && c.unicode() > 0x20 && c.unicode() < 0x7f;
    if (key.size() != 16 || !ascii)
        throw ConfigError("setting KORA_AES_KEY must hold exactly 16 ASCII characters");
    return key.toLatin1();
}

qint64 AppConfig::signOffset()
{
    bool ok = false;
    // Surrounding spaces are trimmed first; unset or empty text makes toLongLong report failure,
    // so that case throws as well.
    const qint64 n = value(Setting::SignOffset).trimmed().toLongLong(&ok);
    if (!ok)
        throw ConfigError("setting KORA_SIGN_OFFSET must be a whole number");
    return n;
}

}  // namespace kora
