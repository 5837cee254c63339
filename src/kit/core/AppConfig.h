#pragma once
// Secrets and addresses come from the environment (or the ".env" beside the
// program, loaded into it at start); none of them is written in the code.
#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace kora {

enum class Setting {
    AesKey,          // 16 characters shared with the server side and the modules
    SignPrefix,      // request signature constants shared with the server
    SignOffset,
    SignSuffix,
    ApiBaseUrl,      // web API, release run
    ApiDevBaseUrl,   // web API, development run
    LoginBaseUrl,    // login service
    WebsiteUrl,      // the product's web site
    HubEndpoint,     // model hub
    CaBundle,        // optional extra trust store (PEM file)
    DevToken,        // login token of a development run
    SevenZipProgram, // optional absolute path of the 7zz program (else 7zz from PATH)
};

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppConfig {
public:
    // Name of the environment variable behind a setting.
    static const char *variableName(Setting setting);
    // The setting's text; empty when unset.
    static QString value(Setting setting);
    // The AES-128 key bytes; ConfigError when missing or not 16 ASCII characters.
    static QByteArray aesKey();
    // The signature's integer; ConfigError when missing or not a number.
    static qint64 signOffset();
    // A required text setting; ConfigError when unset.
    static QString required(Setting setting);

    // Address settings. Both throw ConfigError naming the setting (never its
    // value) when it is unset or not of that form.
    // An absolute http or https URL with a host.
    static QString webAddress(Setting setting);
    // A web API base URL: a web address whose path ends in "/api/".
    static QString apiBaseUrl(Setting setting);
    static bool isWebAddress(const QString &text);
};

}  // namespace kora
