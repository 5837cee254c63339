/*
 * Reads the hub's endpoint from the application settings, and derives the cache folders from the
 * platform's data folder and the user-agent text from system info.
 */
#include "hub/HubConfig.h"

#include "hub/HubErrors.h"
#include "kit/core/AppConfig.h"
#include "kit/core/PathJoin.h"
#include "platform/DataFolders.h"

#include <QSysInfo>
#include <QVariantMap>

namespace hub {

QString get_endpoint()
{
    QString endpoint;
    try {
        endpoint = kora::AppConfig::webAddress(kora::Setting::HubEndpoint);
    } catch (const kora::ConfigError &e) {
        throw HubError(QString::fromUtf8(e.what()));
    }
    // Every trailing slash is removed, so an address ending in "//" loses both and paths can be
    // appended with a leading "/".
    while (endpoint.endsWith(u'/'))
        endpoint.chop(1);
    return endpoint;
}

QString hubCacheFolder()
{
    return kora::joinPath(platform::appDataFolder(), QStringLiteral("KoraAI"), QStringLiteral("hubcache"));
}

QString get_model_cache_root()
{
    return kora::joinPath(hubCacheFolder(), QStringLiteral("hub"));
}

QString get_dataset_cache_root()
{
    return kora::joinPath(hubCacheFolder(), QStringLiteral("datasets"));
}

QString get_user_agent(const QVariant &userAgent)
{
    QString text = QStringLiteral("kora-hub/%1; cpu/%2; os/%3")
                       .arg(QStringLiteral(KORA_VERSION), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelType());
    // Map fields are appended in the map's key order, each as "; key/value", so {"a": "1"} adds ";
    // a/1". Any other non-empty value is appended as a single text.
    if (userAgent.typeId() == QMetaType::QVariantMap) {
        const QVariantMap fields = userAgent.toMap();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            text += QStringLiteral("; %1/%2").arg(it.key(), it.value().toString());
    } else if (userAgent.isValid() && !userAgent.toString().isEmpty()) {
        text += QStringLiteral("; ") + userAgent.toString();
    }
    return text;
}

}  // namespace hub
