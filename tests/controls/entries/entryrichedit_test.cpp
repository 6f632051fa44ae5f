#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include "../../platform/qtapp.h"
#include "controls/entries/entryrichedit.h"

using namespace jorvane;

namespace {

// The width the box gives its first line of text, as laid out.
double FirstLineWidth(TEntryRichEdit &box)
{
    box.document()->adjustSize();
    const QTextLayout *layout = box.document()->firstBlock().layout();
    return layout && layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0.0;
}

// A fresh box's typing format, read and set again (as the typing look does after each key),
// keeps the box's font: the characters typed next are as wide as the font draws them, not
// those of a 1-point font.
TEST(EntryRichEditTest, AFreshBoxsTypingFormatKeepsItsFontWhenSetAgain)
{
    testApplication();
    TEntryRichEdit box(QStringLiteral("box"));
    QFont font = box.font();
    font.setPointSize(12);
    box.setFont(font);

    const TRichCharFormat typing = box.TypingFormat();
    EXPECT_EQ(typing.Size, 12);
    EXPECT_FALSE(typing.Name.isEmpty());

    box.SetTypingFormat(typing);
    box.InsertText(0, QStringLiteral("sin(x)*cos(y)"), box.TypingFormat());
    const double expected = QFontMetricsF(font).horizontalAdvance(QStringLiteral("sin(x)*cos(y)"));
    EXPECT_GT(FirstLineWidth(box), 0.8 * expected);
    EXPECT_EQ(box.CharFormatAt(0).Size, 12);

    // A format without a size (never given one) draws in the box's font too.
    TRichCharFormat unsized = typing;
    unsized.Size = 0;
    box.SetAllText(QStringLiteral("sin(x)*cos(y)"), unsized);
    EXPECT_GT(FirstLineWidth(box), 0.8 * expected);
}

} // namespace
