/*
 * Checks text helpers that test, cut, search and strip QStrings, with expected results written out
 * as literals. Each test calls the helpers directly and shares no state with the others. Much of
 * the weight is on edge cases: empty texts, null characters, positions outside the text and search
 * texts that do not occur. Positions in these helpers count from 1, unlike QString's own indices.
 */
#include "common/text/texthelpers.h"

#include <gtest/gtest.h>

using namespace jorvane;

TEST(TextHelpers, CharTests)
{
    EXPECT_TRUE(CharInStr(u'b', QStringLiteral("abc")));
    EXPECT_FALSE(CharInStr(u'z', QStringLiteral("abc")));
    EXPECT_FALSE(CharInStr(u'z', QString()));
    EXPECT_TRUE(StrIsAllChar(u'-', QStringLiteral("---")));
    EXPECT_FALSE(StrIsAllChar(u'-', QStringLiteral("--+")));
    // An empty text gives false, although a plain loop looking for a differing character would
    // find none and give true.
    EXPECT_FALSE(StrIsAllChar(u'-', QString()));
}

TEST(TextHelpers, BeforeAndAfter)
{
    struct {
        QString text;
        QChar c;
        QString before, after;
    } cases[] = {
        {QStringLiteral("sin(x)"), u'(', QStringLiteral("sin"), QStringLiteral("x)")},
        {QStringLiteral("abc"), u';', QStringLiteral("abc"), QString()},
        {QStringLiteral("abc;"), u';', QStringLiteral("abc"), QString()},
        {QStringLiteral(";abc"), u';', QString(), QStringLiteral("abc")},
        {QString(), u';', QString(), QString()},
        {QStringLiteral("abc"), QChar(), QString(), QString()},
    };
    for (const auto &c : cases) {
        // When the character is absent, the whole text counts as before it and nothing as after
        // it. A null character gives an empty result from both helpers.
        EXPECT_EQ(StrBeforeChar(c.text, c.c), c.before) << c.text.toStdString();
        EXPECT_EQ(StrAfterChar(c.text, c.c), c.after) << c.text.toStdString();
    }
    // The cut falls at whichever character comes first in the text, whatever the argument order:
    // here '[' wins although '(' is passed first.
    EXPECT_EQ(StrBeforeEitherChar(QStringLiteral("t[1](2)"), u'(', u'['), QStringLiteral("t"));
    EXPECT_EQ(StrBeforeEitherChar(QStringLiteral("f(2)[1]"), u'(', u'['), QStringLiteral("f"));
    EXPECT_EQ(StrBeforeEitherChar(QStringLiteral("abc"), u'(', u'['), QStringLiteral("abc"));
    EXPECT_EQ(StrBeforeEitherChar(QStringLiteral("abc"), QChar(), QChar()), QString());
    // One null character is ignored and the other still cuts; only when both are null is the
    // result empty.
    EXPECT_EQ(StrBeforeEitherChar(QStringLiteral("ab(c"), QChar(), u'('), QStringLiteral("ab"));
}

TEST(TextHelpers, RangesAndPositions)
{
    const QString t = QStringLiteral("abcdef");
    // Both ends are included, so 2 to 4 of "abcdef" is "bcd".
    EXPECT_EQ(StrCopyRange(2, 4, t), QStringLiteral("bcd"));
    EXPECT_EQ(StrCopyRange(1, 6, t), t);
    EXPECT_EQ(StrCopyRange(4, 3, t), QString());
    // A bound outside 1 to 6 returns the whole text instead of being clamped, while the reversed
    // range above gives an empty text.
    EXPECT_EQ(StrCopyRange(0, 3, t), t);
    EXPECT_EQ(StrCopyRange(2, 7, t), t);
    EXPECT_EQ(StrCopyRange(1, 1, QString()), QString());

    EXPECT_EQ(PosOfStr(t, QStringLiteral("cd")), 3);
    EXPECT_EQ(PosOfStr(t, QStringLiteral("a")), 1);
    // An empty search text is found at position 1; only a text that is absent gives -1.
    EXPECT_EQ(PosOfStr(t, QString()), 1);
    EXPECT_EQ(PosOfStr(t, QStringLiteral("x")), -1);
    EXPECT_EQ(PosOfStr(QStringLiteral("ab"), QStringLiteral("abc")), -1);
}

TEST(TextHelpers, Removals)
{
    const QString text = QStringLiteral("a b\u00A0c\r\nd\t\u00ABe\u00BB\"f\"");
    // Blanks here are the space and U+00A0; the tab and the line breaks stay.
    EXPECT_EQ(RemoveBlanks(text), QStringLiteral("abc\r\nd\t\u00ABe\u00BB\"f\""));
    EXPECT_EQ(RemoveBlanksAndBreaks(text), QStringLiteral("abcd\t\u00ABe\u00BB\"f\""));
    EXPECT_EQ(RemoveQuoteMarks(text), QStringLiteral("a b\u00A0c\r\nd\tef"));
}

TEST(TextHelpers, IndicesByLengthDescending)
{
    // Empty texts are left out; texts of one length keep their order.
    const QStringList texts{QStringLiteral("ab"), QString(), QStringLiteral("c"),
                            QStringLiteral("def"), QStringLiteral("gh"), QStringLiteral("i"),
                            QStringLiteral("jkl")};
    // The lengths are 2, 0, 1, 3, 2, 1, 3, so the threes (3, 6) come first, then the twos (0, 4),
    // then the ones (2, 5).
    EXPECT_EQ(IndicesByLengthDescending(texts), (std::vector<int>{3, 6, 0, 4, 2, 5}));
    EXPECT_TRUE(IndicesByLengthDescending({}).empty());
    EXPECT_TRUE(IndicesByLengthDescending({QString(), QString()}).empty());
}
