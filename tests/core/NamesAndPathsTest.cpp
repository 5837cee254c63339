/*
 * Checks name checks for module and picture names, path joining and lexical cleaning of folder
 * paths.
 */
#include "kit/core/PathClean.h"
#include "kit/core/PathJoin.h"
#include "kit/core/SafeName.h"

#include <gtest/gtest.h>

using namespace kora;

TEST(SafeName, OneHarmlessPathComponent)
{
    // Dots are fine when they are not the whole name, as are non-ASCII letters and blanks.
    for (const char *good : {"sd-webui", "模块", "a.b", "..a", "name with blank"})
        EXPECT_TRUE(isSafeModuleName(QString::fromUtf8(good))) << good;
    // Rejected: empty, . and .., either slash, a colon, a newline, a NUL character and a traversal
    // prefix.
    const QString bad[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                           QStringLiteral("a\\b"), QStringLiteral("c:x"), QStringLiteral("a\nb"),
                           QString(QChar(0)) + u'a', QStringLiteral("../x")};
    for (const QString &name : bad)
        EXPECT_FALSE(isSafeModuleName(name)) << name.toStdString();
    // A picture name also may not be dots alone.
    EXPECT_TRUE(isSafePictureName(QStringLiteral("..a.png")));
    for (const QString &name : {QStringLiteral("..."), QStringLiteral("a/b.png"), QString()})
        EXPECT_FALSE(isSafePictureName(name)) << name.toStdString();
}

TEST(PathJoin, SeparatorOnlyWhereNeeded)
{
    EXPECT_EQ(joinPath(QStringLiteral("/data/KoraAImodules"), QStringLiteral("modules"), QStringLiteral("abc")),
              QStringLiteral("/data/KoraAImodules/modules/abc"));
    // No separator is added when the base already ends in / or a backslash, and an empty base
    // yields the part alone.
    EXPECT_EQ(joinPath(QStringLiteral("/"), QStringLiteral("modules")), QStringLiteral("/modules"));
    EXPECT_EQ(joinPath(QString(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(joinPath(QStringLiteral("a\\"), QStringLiteral("b")), QStringLiteral("a\\b"));
}

TEST(CleanFolderPath, CollapsesDotsAndSeparatorsButKeepsBackslashesAndCase)
{
    // Repeated and trailing separators collapse, . is dropped and .. removes the previous part.
    // Above the root .. vanishes, but in a relative path it stays, and a relative path cleaned to
    // nothing becomes "."; backslashes and case are left alone.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"/", "/"},
        {"//", "/"},
        {"/a//b///c/", "/a/b/c"},
        {"/a/./b/.", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/../../a", "/a"},
        {"/a/..", "/"},
        {"/A\\b/C", "/A\\b/C"},
        {"a/../..", ".."},
        {"a/..", "."},
        {"./a/", "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kora::cleanFolderPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
