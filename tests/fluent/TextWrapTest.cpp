#include "kit/fluent/TextWrap.h"

#include <QStringList>

#include <gtest/gtest.h>

using fluent::TextWrap;

TEST(TextWrapTest, CellWidths)
{
    struct Case
    {
        char32_t cp;
        int width;
    };
    const Case cases[] = {
        {U'a', 1}, {U' ', 1}, {U'中', 2}, {U'，', 2}, {U'Ａ', 2}, {U'ｱ', 1},  // half-width katakana
        {U'가', 2}, {U'\u0301', 0}, {U'😀', 2}, {U'é', 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextWrap::charWidth(c.cp), c.width) << std::hex << uint32_t(c.cp);
    EXPECT_EQ(TextWrap::textWidth(QString::fromUtf8("ab中文")), 6);
}

TEST(TextWrapTest, WrapTable)
{
    struct Case
    {
        const char *text;
        double width;
        bool once;
        const char *expected;
        bool wrapped;
    };
    const Case cases[] = {
        // fits: unchanged
        {"hello world", 20, false, "hello world", false},
        // ASCII breaks at the last blank that fits
        {"hello big world", 10, false, "hello big\nworld", true},
        // a word longer than the line is cut
        {"abcdefghij", 4, false, "abcd\nefgh\nij", true},
        // CJK counts two cells a character
        {"中文文本换行测试", 6, false, "中文文\n本换行\n测试", true},
        // mixed: the wide character does not fit at the end of a line
        {"ab中文cd", 5, false, "ab中\n文cd", true},
        // every line of a multi-line text is wrapped
        {"aaaa bbbb\ncc\n一二三四", 4, false, "aaaa\nbbbb\ncc\n一二\n三四", true},
        // once: only the first overlong line is broken, once
        {"aaaa bbbb cccc\n一二三四", 4, true, "aaaa\nbbbb cccc\n一二三四", true},
        // fractional widths are cut down
        {"abcdef", 3.9, false, "abc\ndef", true},
        // empty text
        {"", 10, false, "", false},
    };
    for (const Case &c : cases) {
        const auto [text, wrapped] = TextWrap::wrap(QString::fromUtf8(c.text), c.width, c.once);
        EXPECT_EQ(text.toStdString(), c.expected) << c.text;
        EXPECT_EQ(wrapped, c.wrapped) << c.text;
    }
}

TEST(TextWrapTest, NoLineLongerThanWidth)
{
    const QString text = QString::fromUtf8("柯拉AI模块商店 is a store of AI modules, 每个模块都可以一键安装并运行。");
    for (int width : {1, 2, 5, 9, 30}) {
        const auto [wrapped, changed] = TextWrap::wrap(text, width, false);
        EXPECT_TRUE(changed);
        for (const QString &line : wrapped.split('\n'))
            EXPECT_LE(TextWrap::textWidth(line), std::max(width, 2)) << width << " " << line.toStdString();
        // nothing is lost but the blanks at the breaks
        QString squeezed = wrapped;
        squeezed.remove('\n').remove(' ');
        QString original = text;
        original.remove(' ');
        EXPECT_EQ(squeezed, original);
    }
}
