#include "module/tools/ApiAnswer.h"

#include "kit/core/AppConfig.h"
#include "module/common/globals/UnexpectedError.h"

#include <nlohmann/json.hpp>

namespace webapi {

QString noAnswerText()
{
    return QStringLiteral("获取软件数据失败，请检查网络是否正常。");
}

void reportNoAnswer()
{
    reportUnexpectedError(QStringLiteral("Exception"),
                          noAnswerText() + QStringLiteral("官网：") + kora::AppConfig::value(kora::Setting::WebsiteUrl));
}

std::optional<QString> refusalText(const nlohmann::ordered_json &envelope)
{
    if (!envelope.is_object())
        return std::nullopt;
    const auto code = envelope.find("code");
    if (code == envelope.end() || !code->is_number() || code->get<double>() != 1003)
        return std::nullopt;
    const auto msg = envelope.find("msg");
    if (msg != envelope.end() && msg->is_string() && !msg->get<std::string>().empty())
        return QString::fromStdString(msg->get<std::string>());
    return QStringLiteral("数据获取失败 请重试");
}

}  // namespace webapi
