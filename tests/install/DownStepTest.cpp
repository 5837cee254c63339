/*
 * Checks the downstep path and field rules against tables of cases. pathRuleViolation and
 * joinBelow are run on the same values, so the rule and the join must agree on what is accepted:
 * backslashes read as separators, and a value that is absolute, carries a drive letter or climbs
 * above the base is refused with StepError. stepFolder is checked against the owner and name
 * folder layout. The field readers text, requiredText and isTrue are checked against one JSON-like
 * step record holding strings, numbers, a null and arrays.
 */
#include "module/views/pagedown/myDownIng/downMove/DownStep.h"

#include <gtest/gtest.h>

using namespace downstep;

TEST(DownStep, PathRuleReadsBackslashesAndRefusesEscapes)
{
    struct Case {
        const char *value;
        const char *joined;  // below /base, or nullptr when refused
    };
    // Accepted rows show the normalising: "a/./b//c" drops the "." and empty segments to give
    // "/base/a/b/c", while "..a" and "b.." are plain names, not parent steps. "a/.." is refused
    // even though it would end at the base itself.
    const Case cases[] = {
        {"", "/base"},
        {".", "/base"},
        {"sub", "/base/sub"},
        {"a\\b\\c.7z", "/base/a/b/c.7z"},
        {"a/./b//c", "/base/a/b/c"},
        {"..a/b..", "/base/..a/b.."},
        {"..", nullptr},
        {"a/../../x", nullptr},
        {"a\\..\\..\\x", nullptr},
        {"a/..", nullptr},
        {"/etc", nullptr},
        {"\\windows", nullptr},
        {"\\\\server\\share", nullptr},
        {"C:\\libs", nullptr},
        {"d:rel", nullptr},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        // Each case goes through both functions, so a value the rule accepts must also join, and a
        // value it refuses must also throw.
        if (c.joined) {
            EXPECT_TRUE(pathRuleViolation(value).isEmpty()) << c.value;
            EXPECT_EQ(joinBelow(QStringLiteral("/base"), value), QString::fromUtf8(c.joined)) << c.value;
        } else {
            EXPECT_FALSE(pathRuleViolation(value).isEmpty()) << c.value;
            EXPECT_THROW(joinBelow(QStringLiteral("/base"), value), StepError) << c.value;
        }
    }
    // A folder that is cleared must lie strictly below its base.
    for (const char *value : {"", ".", "./", "a/.."})
        EXPECT_THROW(joinStrictlyBelow(QStringLiteral("/base"), QString::fromUtf8(value)), StepError) << value;
    // A trailing slash on the base is not doubled: "/base/" with "cu118" gives "/base/cu118".
    EXPECT_EQ(joinStrictlyBelow(QStringLiteral("/base/"), QStringLiteral("cu118")), QStringLiteral("/base/cu118"));
    // Without an absolute base nothing is joined.
    EXPECT_THROW(joinBelow(QString(), QStringLiteral("x")), StepError);
    // A relative base such as "rel" is refused just like an empty one.
    EXPECT_THROW(joinBelow(QStringLiteral("rel"), QStringLiteral("x")), StepError);
}

TEST(DownStep, StepFolderFollowsTheEngineLayout)
{
    // Dots in the name part become "___", so "model.v1.5" under owner "owner" lands in
    // "owner/model___v1___5".
    EXPECT_EQ(stepFolder(QStringLiteral("/d/down_1"), QStringLiteral("owner/model.v1.5")),
              QStringLiteral("/d/down_1/owner/model___v1___5"));
    // An id with no slash is filed under a "default" owner folder.
    EXPECT_EQ(stepFolder(QStringLiteral("/d/down_1"), QStringLiteral("solo")), QStringLiteral("/d/down_1/default/solo"));
    // Refused ids cover more than one slash, parent steps, backslashes, the empty id and an
    // absolute path.
    for (const char *id : {"a/b/c", "../x", "a/..", "a\\b", "", "/abs"})
        EXPECT_THROW(stepFolder(QStringLiteral("/d/down_1"), QString::fromUtf8(id)), StepError) << id;
}

TEST(DownStep, FieldsAndTruthValues)
{
    // The record mixes every kind the readers must handle: a null, a non-string number, a string
    // "no", an empty string, zero, true, a one-item list and an empty array.
    const StepRecord step = {{"type", "libs"}, {"tips", nullptr}, {"size", 3}, {"yes", "no"}, {"empty", ""},
                             {"zero", 0},      {"one", 1},        {"t", true},  {"list", {1}}, {"none", StepRecord::array()}};
    EXPECT_EQ(text(step, "type"), QStringLiteral("libs"));
    // A null value and a missing key both read as an empty QString, not as an error.
    EXPECT_EQ(text(step, "tips"), QString());
    EXPECT_EQ(text(step, "missing"), QString());
    // A number under a text key throws rather than being turned into text; requiredText also
    // throws when the key is missing.
    EXPECT_THROW(text(step, "size"), StepError);
    EXPECT_THROW(requiredText(step, "missing"), StepError);
    // A non-empty string counts as true even when it says "no", as do nonzero numbers, true and a
    // non-empty list.
    for (const char *key : {"yes", "one", "t", "list"})
        EXPECT_TRUE(isTrue(step, key)) << key;
    // An empty string, zero, an empty array, null and a missing key all count as false.
    for (const char *key : {"empty", "zero", "none", "tips", "missing"})
        EXPECT_FALSE(isTrue(step, key)) << key;
    EXPECT_TRUE(stepPathViolation(step).isEmpty());
    // stepPathViolation applies the path rules to the checkname and id fields, so one bad field is
    // enough to be reported.
    EXPECT_FALSE(stepPathViolation({{"checkname", "../x"}}).isEmpty());
    EXPECT_FALSE(stepPathViolation({{"id", "a/b/c"}}).isEmpty());
}
