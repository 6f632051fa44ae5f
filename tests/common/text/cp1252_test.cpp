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

// What a text keeps of its characters before it goes to a file: every character the chart has
// stays, every other one is left out (a character outside the basic plane as one), and a letter
// followed by a combining accent becomes the accented letter when the chart has it.
TEST(Cp1252, ATextKeepsExactlyTheCharactersTheChartHolds)
{
    const struct {
        const char *text, *kept, *keptOut;
    } cases[] = {
        {"racine r\u00E9elle de p \u2248 2.0946", "racine r\u00E9elle de p  2.0946", "\u2248"},
        {"a \u2192 b", "a  b", "\u2192"},
        {"x\xF0\x9F\x98\x80y", "xy", "\xF0\x9F\x98\x80"},   // an emoji: two UTF-16 units
        {"\u6F22\u5B57 ok", " ok", "\u6F22\u5B57"},         // CJK, one run left out
        {"\u00E9t\u00E9 5 \u20AC \u0153uvre \u2026 \u201Cq\u201D", "\u00E9t\u00E9 5 \u20AC \u0153uvre \u2026 \u201Cq\u201D", ""},
        {"?", "?", ""},
        {"e\u0301te", "\u00E9te", ""},                      // a decomposed é
        {"A\u030Angstr\u00F6m", "\u00C5ngstr\u00F6m", ""},
        {"e\u0302\u0301", "\u00EA", "\u0301"},              // ế: ê is the closest the chart has
        {"\u0301a", "a", "\u0301"},                          // an accent without its letter
        {"\u2248\u0301", "", "\u2248\u0301"},                // an accent on a letter left out
        {"\u0080\u0081", "\u0081", "\u0080"},                // U+0081 has byte 81, U+0080 none
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QString keptOut;
        EXPECT_EQ(KeepCp1252(text, &keptOut), QString::fromUtf8(c.kept)) << c.text;
        EXPECT_EQ(keptOut, QString::fromUtf8(c.keptOut)) << c.text;
        // What is kept is what a file gives back.
        const QString kept = KeepCp1252(text);
        EXPECT_EQ(Cp1252ToString(StringToCp1252(kept)), kept) << c.text;
        EXPECT_EQ(Cp1252HoldsAll(text), keptOut.isEmpty() && kept == text) << c.text;
    }
    // A lone half of a pair is no character.
    QString keptOut;
    EXPECT_EQ(KeepCp1252(QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), &keptOut), QStringLiteral("ab"));
    EXPECT_EQ(keptOut, QString(QChar(0xD83D)));
}

TEST(Cp1252, ChangesAreInOrderApartAndKeepTheMarksAskedFor)
{
    // The marks a text document holds for its paragraphs stay.
    const QString text = QString::fromUtf8("a\u2248\u2029e\u0301\xF0\x9F\x98\x80\u2192b");
    const std::vector<TCp1252Change> changes = Cp1252Changes(text, u"\u2029");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Start, 1);
    EXPECT_EQ(changes[0].Length, 1);
    EXPECT_TRUE(changes[0].Replacement.isNull());
    EXPECT_EQ(changes[1].Start, 3);
    EXPECT_EQ(changes[1].Length, 2);
    EXPECT_EQ(changes[1].Replacement, QChar(0xE9));
    // the emoji and the arrow: one run
    EXPECT_EQ(changes[2].Start, 5);
    EXPECT_EQ(changes[2].Length, 3);
    EXPECT_TRUE(changes[2].Replacement.isNull());
    EXPECT_EQ(ApplyCp1252Changes(text, changes), QString::fromUtf8("a\u2029\u00E9b"));
    // Without the mark asked for, it goes too.
    EXPECT_EQ(KeepCp1252(text), QStringLiteral("a\u00E9b"));
}
