/*
 * Checks pyJsonDump's fixed text format and the depth limit that parseJson and pyJsonDump share.
 * Output keeps insertion order from ordered_json, puts a blank after each comma and colon, escapes
 * every non-ASCII character, and writes floats in shortest round-trip form.
 */
#include "kit/core/JsonParse.h"
#include "kit/core/PyJson.h"

#include <gtest/gtest.h>

using kora::pyJsonDump;
using kora::pyJsonFloat;
using nlohmann::ordered_json;

TEST(PyJson, SeparatorsOrderAndEscapes)
{
    ordered_json j;
    j["b"] = "a/b \"q\" \\ \n\t";
    j["a"] = {1, 2.5, true, nullptr};
    j["中"] = "😀é\x7f";
    j["empty"] = ordered_json::object();
    EXPECT_EQ(pyJsonDump(j),
              "{\"b\": \"a/b \\\"q\\\" \\\\ \\n\\t\", \"a\": [1, 2.5, true, null], "
              "\"\\u4e2d\": \"\\ud83d\\ude00\\u00e9\\u007f\", \"empty\": {}}");
}

TEST(PyJson, FloatsInShortestRoundTripForm)
{
    struct Case { double v; const char *text; };
    // Floats always show a point or an exponent; the exponent has a sign and at least two digits.
    // Exponent form starts below 1e-4 (0.00001 gives 1e-05) and from 1e16 up.
    const Case cases[] = {
        {1.0, "1.0"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {0.1, "0.1"}, {12.0, "12.0"}, {11.12, "11.12"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1e15, "1000000000000000.0"}, {1e16, "1e+16"},
        {123456789012345678.0, "1.2345678901234568e+17"}, {1.5e-7, "1.5e-07"}, {1e100, "1e+100"},
        {3.141592653589793, "3.141592653589793"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pyJsonFloat(c.v), c.text);
}

TEST(PyJson, LargeIntegersStayExact)
{
    // 2^53 + 1 and the largest unsigned 64-bit value print exactly, so integers are not routed
    // through double.
    ordered_json j = {{"n", 9007199254740993LL}, {"u", 18446744073709551615ULL}, {"neg", -5}};
    EXPECT_EQ(pyJsonDump(j), "{\"n\": 9007199254740993, \"u\": 18446744073709551615, \"neg\": -5}");
}

TEST(JsonParse, NestingBeyondTheLimitIsRefusedLikeMalformedText)
{
    auto nested = [](int depth, const std::string &inner = "1") {
        return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
    };
    // The limit counts nested arrays and objects alike; brackets inside strings do not count, and
    // a too-deep value anywhere fails the whole parse, even under a key never read.
    struct Case {
        std::string what, text;
        bool parsed;
    } cases[] = {
        {"128 levels", nested(kora::kJsonMaxDepth), true},
        {"129 levels", nested(kora::kJsonMaxDepth + 1), false},
        {"50000 levels", nested(50000), false},
        {"50000 levels of objects", [] {
             std::string t;
             for (int i = 0; i < 50000; ++i)
                 t += "{\"a\":";
             return t + "1" + std::string(50000, '}');
         }(), false},
        {"brackets inside strings do not count", "{\"k\": \"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}", true},
        {"deep value under a key never read", "{\"code\": 1, \"x\": " + nested(300) + "}", false},
        {"malformed", "{\"a\": ", false},
        {"empty", "", false},
    };
    // Refusal shows as an empty optional, the same as for malformed or empty text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kora::parseJson(c.text).has_value(), c.parsed);
    }
    // Writing refuses what reading would refuse.
    ordered_json deep = 1;
    // Wrapping 1 in kJsonMaxDepth arrays still writes; one more level throws std::length_error.
    for (int i = 0; i < kora::kJsonMaxDepth; ++i)
        deep = ordered_json::array({deep});
    EXPECT_NO_THROW(pyJsonDump(deep));
    deep = ordered_json::array({deep});
    EXPECT_THROW(pyJsonDump(deep), std::length_error);
}
