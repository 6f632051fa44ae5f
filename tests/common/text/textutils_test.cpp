/*
 * Checks conversion between QString and a fixed field of 100 bytes, then search, replacement,
 * character filters, shortening and the unwrapping of lines. The field test reuses one array so
 * that leftovers of an earlier, longer text would show. The other tests are plain calls compared
 * with literal results, many of them on empty or oversized input.
 */
#include <gtest/gtest.h>

#include "common/text/textutils.h"

using namespace jorvane;

TEST(TextUtils, Char100Field)
{
    TChar100 field;
    field.fill('#');
    // Of 150 characters only 99 fit, because the last byte is kept for the closing 0.
    StrToChar100(QString(150, QLatin1Char('a')), field);
    EXPECT_EQ(field[98], 'a');
    EXPECT_EQ(field[99], 0);
    EXPECT_EQ(Char100ToStr(field), QString(99, QLatin1Char('a')));

    StrToChar100(QStringLiteral("Été €"), field);
    // Each character takes one byte: É is 0xC9 and the euro sign 0x80, as in Windows-1252. The
    // five characters fill bytes 0 to 4, so byte 5 ends the text.
    EXPECT_EQ(field[0], 0xC9);
    EXPECT_EQ(field[4], 0x80);
    EXPECT_EQ(field[5], 0);
    EXPECT_EQ(field[50], 0); // nothing of the earlier text is left behind
    EXPECT_EQ(Char100ToStr(field), QStringLiteral("Été €"));

    field.fill('z'); // no 0 byte at all
    EXPECT_EQ(Char100ToStr(field), QString(100, QLatin1Char('z')));
}

TEST(TextUtils, SearchAndReplace)
{
    EXPECT_EQ(StrAfterStr(QStringLiteral("f(x)=x+1"), QStringLiteral("=")), QStringLiteral("x+1"));
    // The cut comes after the first match, so later ones stay in the result.
    EXPECT_EQ(StrAfterStr(QStringLiteral("a=b=c"), QStringLiteral("=")), QStringLiteral("b=c"));
    EXPECT_EQ(StrAfterStr(QStringLiteral("abc"), QStringLiteral("c")), QString());
    EXPECT_EQ(StrAfterStr(QStringLiteral("abc"), QStringLiteral("x")), QString());
    EXPECT_EQ(StrAfterStr(QStringLiteral("abc"), QString()), QString());
    EXPECT_TRUE(ContainsStr(QStringLiteral("abc"), QStringLiteral("bc")));
    EXPECT_FALSE(ContainsStr(QStringLiteral("abc"), QStringLiteral("BC")));
    // An empty search text counts as not contained, whereas QString::contains would return true.
    EXPECT_FALSE(ContainsStr(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(ContainsStr(QString(), QStringLiteral("a")));

    // The arguments are search text, subject, replacement. Matches do not overlap: "aaaaa" holds
    // "aa" at 0 and 2, and the last "a" is left over.
    EXPECT_EQ(ReplaceAllStr(QStringLiteral("aa"), QStringLiteral("aaaaa"), QStringLiteral("b")), QStringLiteral("bba"));
    // The replacement contains the search text, so inserted text must not be searched again or the
    // work would never end.
    EXPECT_EQ(ReplaceAllStr(QStringLiteral("x"), QStringLiteral("x+x"), QStringLiteral("xx")), QStringLiteral("xx+xx"));
    EXPECT_EQ(ReplaceAllStr(QString(), QStringLiteral("abc"), QStringLiteral("z")), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceAllStr(QStringLiteral("abcd"), QStringLiteral("abc"), QStringLiteral("z")), QStringLiteral("abc"));
}

TEST(TextUtils, CharacterFilters)
{
    EXPECT_TRUE(StrOnlyOfChars(u"  \n", BlankChars));
    EXPECT_TRUE(StrOnlyOfChars(u"\u00A0\r\n", BlankChars));
    EXPECT_FALSE(StrOnlyOfChars(u"a", BlankChars));
    EXPECT_FALSE(StrOnlyOfChars(u" a ", BlankChars));
    EXPECT_FALSE(StrOnlyOfChars(u"", BlankChars));

    EXPECT_EQ(StrWithoutBars(QStringLiteral("|a||b|")), QStringLiteral("ab"));
    // The tab, the line breaks and U+00A0 go, but the wide space U+2003 stays.
    EXPECT_EQ(StrWithoutBlanks(QStringLiteral(" a\tb\r\n\u00A0c\u2003")), QStringLiteral("abc\u2003"));
    EXPECT_EQ(StrWithoutBlanks(QString(QChar(1)) + QStringLiteral("!")), QStringLiteral("!"));
}

TEST(TextUtils, ShortenAndUnwrap)
{
    // The limit counts the three dots: 11 characters with a limit of 10 become 7 plus "...".
    EXPECT_EQ(ShortenText(10, QStringLiteral("abcdefghijk")), QStringLiteral("abcdefg..."));
    EXPECT_EQ(ShortenText(10, QStringLiteral("abcdefghij")), QStringLiteral("abcdefghij"));
    // A limit smaller than the dots themselves still gives all three.
    EXPECT_EQ(ShortenText(2, QStringLiteral("abc")), QStringLiteral("..."));

    // A single return between texts becomes a space, a double one shrinks to one return, and the
    // one at the end stays.
    EXPECT_EQ(UnwrapLines(QStringLiteral("a\rb\r\rc\r")), QStringLiteral("a b\r c\r"));
    EXPECT_EQ(UnwrapLines(QStringLiteral("a\r\nb")), QStringLiteral("a \nb"));
    // This return is single and not at the end, yet it is kept, so the space rule has exceptions.
    EXPECT_EQ(UnwrapLines(QStringLiteral("t:= [1;\r2]")), QStringLiteral("t:= [1;\r2]"));
    EXPECT_EQ(UnwrapLines(QString()), QString());
}
