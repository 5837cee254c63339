// What the pages make of a web API answer: a refusal and its text.
#include "module/tools/ApiAnswer.h"

#include <gtest/gtest.h>

#include <optional>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A refusal needs a numeric code equal to 1003, so 1003.0 counts but the string "1003" does not.
// Its text is msg when msg is a non-empty string, and the standard text otherwise. Any other
// answer, including a non-object, gives no refusal.
TEST(ApiAnswer, OnlyCode1003IsARefusalAndAlwaysHasAText)
{
    const QString standard = QStringLiteral("数据获取失败 请重试");
    const struct {
        const char *answer;
        std::optional<QString> text;
    } cases[] = {
        {R"({"code":1003,"msg":"次数已用完"})", QStringLiteral("次数已用完")},
        {R"({"code":1003.0,"msg":"次数已用完"})", QStringLiteral("次数已用完")},
        {R"({"code":1003})", standard},
        {R"({"code":1003,"msg":""})", standard},
        {R"({"code":1003,"msg":7})", standard},
        {R"({"code":200,"msg":"ok"})", std::nullopt},
        {R"({"code":"1003","msg":"x"})", std::nullopt},
        {R"({"msg":"x"})", std::nullopt},
        {R"([1003])", std::nullopt},
    };
    // The raw answer is printed with a failing case.
    for (const auto &c : cases)
        EXPECT_EQ(webapi::refusalText(Json::parse(c.answer)), c.text) << c.answer;
}
