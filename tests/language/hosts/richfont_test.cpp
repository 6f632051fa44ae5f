/*
 * Checks that applying a font to character attributes makes them match it, and that the return
 * value tells whether anything changed.
 */
#include "language/hosts/richfont.h"

#include "common/text/fontstyles.h"

#include <gtest/gtest.h>

namespace jorvane {
namespace {

TEST(RichFont, ApplyThenMatch)
{
    const TRichCharFormat font{QStringLiteral("DejaVu Sans"), clNavy, 12, 0, fsItalic};
    const TRichCharFormat befores[] = {
        {QStringLiteral("DejaVu Sans"), clNavy, 9, 0, fsItalic},          // another size
        {QStringLiteral("DejaVu Sans"), clNavy, 12, 0, fsItalic | fsBold}, // bold as well
        {QStringLiteral("Courier"), clRed, 8, 1, 0},
    };
    // Taken by value, because applying the font changes the attributes.
    for (TRichCharFormat a : befores) {
        EXPECT_FALSE(AttributesMatchFont(a, font));
        EXPECT_TRUE(ApplyFontToAttributes(a, font));
        EXPECT_TRUE(AttributesMatchFont(a, font));
        EXPECT_EQ(a, font);
        // A second application finds nothing left to change.
        EXPECT_FALSE(ApplyFontToAttributes(a, font));
    }
}

} // namespace
} // namespace jorvane
