#pragma once
// Stand-in for the shared module actions until they land: the same names and
// signatures, in the page's namespace so that nothing else links against
// them, doing only what the detail page needs to run.
#include "module/common/globals/ModuleRecord.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace pagedetail {

using UnexpectedErrorHandler = std::function<void(const QString &type, const QString &message)>;
void setUnexpectedErrorHandler(UnexpectedErrorHandler handler);
void reportUnexpectedError(const QString &type, const QString &message);

class OpenBtnButton
{
public:
    OpenBtnButton() = delete;
    static void clickButton(const ModuleRecord &item);
};

class OpenFavButton
{
public:
    using Json = nlohmann::ordered_json;
    using FailureCallback = std::function<void()>;
    OpenFavButton() = delete;
    static void httpPost(const QString &types, const Json &id, const QObject *context = nullptr,
                         FailureCallback onFailure = {});
};

}  // namespace pagedetail
