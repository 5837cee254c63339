/*
 * Interprets answers from the web API. Code 1003 marks a refusal, and its msg is shown when it is
 * non-empty text; otherwise a fixed fallback text is used. sendFailureText first parses the raw
 * answer text, so text that doesn't parse or isn't an object gets the retry text, and an object
 * without code 1003 gets nothing. reportNoAnswer passes the no-answer text and the configured
 * website to the unexpected-error handler.
 */
#include "module/tools/ApiAnswer.h"

#include "kit/core/AppConfig.h"
#include "kit/core/JsonParse.h"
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

namespace {

bool isRefusal(const nlohmann::ordered_json &envelope)
{
    if (!envelope.is_object())
        return false;
    const auto code = envelope.find("code");
    // The code is compared as a double, so 1003 and 1003.0 both count while the text "1003" does
    // not.
    return code != envelope.end() && code->is_number() && code->get<double>() == 1003;
}

// The answer's msg when it is a text that says something.
std::optional<QString> messageOf(const nlohmann::ordered_json &envelope)
{
    const auto msg = envelope.find("msg");
    if (msg != envelope.end() && msg->is_string() && !msg->get<std::string>().empty())
        return QString::fromStdString(msg->get<std::string>());
    return std::nullopt;
}

}  // namespace

std::optional<QString> refusalText(const nlohmann::ordered_json &envelope)
{
    if (!isRefusal(envelope))
        return std::nullopt;
    return messageOf(envelope).value_or(QStringLiteral("数据获取失败 请重试"));
}

std::optional<QString> sendFailureText(const QString &answer)
{
    const QString retry = QStringLiteral("接口请求失败，请重试！");
    const std::optional<nlohmann::ordered_json> envelope = kora::parseJson(answer.toStdString());
    // A failed request's "null" is not an object, so a missing answer ends up here.
    if (!envelope || !envelope->is_object())
        return retry;
    // Any object without code 1003 counts as accepted.
    if (!isRefusal(*envelope))
        return std::nullopt;
    return messageOf(*envelope).value_or(retry);
}

}  // namespace webapi
