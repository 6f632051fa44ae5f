/*
 * Checks how colour values are resolved, inverted, lightened and written as text. System colours
 * are looked up in a table shared by the whole program, so tests that change an entry rely on the
 * fixture to put the defaults back.
 */
#include <gtest/gtest.h>

#include "common/canvas/colors.h"

using namespace jorvane;

class Colors : public ::testing::Test
{
protected:
    void TearDown() override { systemColors().reset(); }
};

TEST_F(Colors, SystemColoursResolveThroughTheTable)
{
    EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
    // Red sits in the lowest byte, so 1, 2, 3 reads as 0x030201.
    EXPECT_EQ(ColorToRGBValue(RGBColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(ColorToRGBValue(clWindow), clWhite); // plain default
    // Entry 15 is the 0x0F in the low byte of clBtnFace.
    systemColors().setRgb(15, RGBColor(10, 20, 30));
    EXPECT_EQ(ColorToRGBValue(clBtnFace), RGBColor(10, 20, 30));
    EXPECT_EQ(ColorToRGBValue(SystemColor(200)), clBlack); // no such system colour
}

TEST_F(Colors, InvertBrightnessLighten)
{
    EXPECT_EQ(InvertColor(RGBColor(1, 2, 3)), RGBColor(254, 253, 252));
    EXPECT_EQ(InvertColor(clWhite), clBlack);
    EXPECT_EQ(InvertColor(0x7F000000), clWhite); // the upper byte is dropped
    // Entry 5 serves clWindow, so the checks below see 10, 20, 30 instead of white, even where no
    // lightening is asked for.
    systemColors().setRgb(5, RGBColor(10, 20, 30));
    EXPECT_EQ(InvertColor(clWindow), RGBColor(245, 235, 225));

    EXPECT_EQ(ColorBrightness(clWhite), 765);
    EXPECT_EQ(ColorBrightness(RGBColor(1, 2, 3)), 6);
    EXPECT_EQ(ColorBrightness(clWindow), 60);

    const TColor c = RGBColor(10, 100, 250);
    EXPECT_EQ(LightenColor(c, 100), clWhite);
    EXPECT_EQ(LightenColor(c, -100), clBlack);
    EXPECT_EQ(LightenColor(c, 0), c);
    EXPECT_EQ(LightenColor(clWindow, 0), RGBColor(10, 20, 30));
    // 20 % is 51 per channel, kept within 0..255
    EXPECT_EQ(LightenColor(c, 20), RGBColor(61, 151, 255));
    // 10 - 51 would be negative and stops at 0.
    EXPECT_EQ(LightenColor(c, -20), RGBColor(0, 49, 199));
    EXPECT_EQ(LightenColor(c, 1e30f), clWhite);
}

TEST_F(Colors, RvbTextUsesSignedDivision)
{
    EXPECT_EQ(ColorToRVBText(RGBColor(1, 2, 3)), QStringLiteral("RVB=(1, 2, 3)"));
    EXPECT_EQ(ColorToRVBText(clWhite), QStringLiteral("RVB=(255, 255, 255)"));
    // 0xFF00000F = -16777201 = -255 x 65536 - 65521, and -65521 = -255 x 256 - 241
    EXPECT_EQ(ColorToRVBText(clBtnFace), QStringLiteral("RVB=(-241, -255, -255)"));
}
