#pragma once
// Where the hub is and where its files go by default.
#include <QString>
#include <QVariant>

namespace hub {

// The hub's address (setting HubEndpoint) without a trailing "/"; HubError naming the
// setting when it is unset or not an absolute http or https address.
QString get_endpoint();

// The hub client's cache folder and its default roots for models ("hub") and datasets ("datasets").
QString hubCacheFolder();
QString get_model_cache_root();
QString get_dataset_cache_root();

// Text of the "user-agent" header. userAgent: empty, a text, or a map of extra fields.
QString get_user_agent(const QVariant &userAgent = {});

}  // namespace hub
