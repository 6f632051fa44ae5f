// The drag data of the pads and which edits take it; what a calculator key dropped inserts.
#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

#include "../platform/qtapp.h"
#include "catalogue/operatorpads.h"

using namespace jorvane;

// Checks the pads' drag data by round trip: MakePadMimeData writes a pad kind, PadDropKind reads
// it back, and PadDropAccepted decides from the kind and the sort of edit. The second test feeds
// captions to CalculatorDropTexts and compares the whole inserted text with the part that ends at
// the caret, first as a template, then with a registered member in example mode.
TEST(PadDrops, TheDragNamesItsPadAndTheXAndYEditsRefuseCommandsAndTables)
{
    testApplication();
    for (int kind = 0; kind < PadKindCount; ++kind) {
        std::unique_ptr<QMimeData> data(MakePadMimeData(kind));
        EXPECT_EQ(PadDropKind(data.get()), kind);
        EXPECT_TRUE(PadDropAccepted(kind, false));
        EXPECT_EQ(PadDropAccepted(kind, true), kind != pkTableaux && kind != pkCommandes) << kind;
    }
    QMimeData text;
    text.setText(QStringLiteral("cos(x)"));
    EXPECT_EQ(PadDropKind(&text), -1);
    EXPECT_EQ(PadDropKind(nullptr), -1);
    QMimeData bad;
    // The right format is not enough: the payload must also name a pad kind, so "9" and "x" give
    // -1 like plain text.
    bad.setData(QString::fromLatin1(PadButtonMimeType), "9");
    EXPECT_EQ(PadDropKind(&bad), -1);
    bad.setData(QString::fromLatin1(PadButtonMimeType), "x");
    EXPECT_EQ(PadDropKind(&bad), -1);
    // Without a member of that kind nothing takes the drop.
    EXPECT_FALSE(HandPadDrop(pkStandard, nullptr));
}

TEST(PadDrops, CalculatorKeysInsertTheirTemplateWithTheCaretInside)
{
    struct Case {
        const char *caption, *text, *head;
    };
    // Operands go and separators stay: "atan2(x; y)" becomes "atan2(;)" with the caret after "(".
    // For "x!" the head is empty, so the caret stands before the "!".
    const Case cases[] = {{"cos(x)", "cos()", "cos("},   {"(", "()", "("},
                          {"x!", "!", ""},               {"atan2(x; y)", "atan2(;)", "atan2("},
                          {"div(x; y)", "div(;)", "div("}, {"x/y", "/", "/"},
                          {"E", "E", "E"}};
    for (const Case &c : cases) {
        const TInsertTexts t = CalculatorDropTexts(QString::fromUtf8(c.caption));
        EXPECT_EQ(t.InsertText, QString::fromUtf8(c.text)) << c.caption;
        EXPECT_EQ(t.HeadText, QString::fromUtf8(c.head)) << c.caption;
    }
    // In insert-example mode the drag carries the example, inserted whole.
    TPadSwitches calculator;
    calculator.InsertExampleMode = true;
    RegisterPadMember(&calculator);
    const TInsertTexts t = CalculatorDropTexts(QStringLiteral("cos(pi/3)"));
    UnregisterPadMember(&calculator);
    EXPECT_EQ(t.InsertText, QStringLiteral("cos(pi/3)"));
    EXPECT_EQ(t.HeadText, QStringLiteral("cos(pi/3)"));
}
