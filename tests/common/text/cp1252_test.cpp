#include <gtest/gtest.h>

#include "common/text/cp1252.h"

using namespace jorvane;

// Reference: the published Windows-1252 code chart.
TEST(Cp1252, BytesMapToTheCharacterChart)
{
    const struct { uint8_t byte; char16_t ch; } cases[] = {
        {0x00, 0x0000}, {0x41, u'A'}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A},
        {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x91, 0x2018}, {0x96, 0x2013},
        {0x99, 0x2122}, {0x9C, 0x0153}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xB0, 0x00B0},
        {0xE9, 0x00E9}, {0xFF, 0x00FF},
        // undefined in the chart: kept as the control character of the same code
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252ToChar(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(CharToCp1252(c.ch), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteSequenceSurvivesAReadAndAWrite)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252ToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(StringToCp1252(text), all);
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks)
{
    // U+0080 and U+0095 are C1 controls the chart replaces by other characters
    EXPECT_EQ(CharToCp1252(0x0080), '?');
    EXPECT_EQ(CharToCp1252(0x0095), '?');
    EXPECT_EQ(CharToCp1252(0x03C0), '?'); // pi
    EXPECT_EQ(StringToCp1252(QStringLiteral("été 5 €")), QByteArray("\xE9t\xE9 5 \x80"));
    // a character outside the basic plane is one character, hence one '?'
    EXPECT_EQ(StringToCp1252(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
    EXPECT_EQ(StringToCp1252(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_TRUE(StringToCp1252(QString()).isEmpty());
}
