/*
 * Checks font style conversions, exact colour replacement, the centre marker and a few colour and
 * point calculations. The drawing tests read single pixels back from small white pictures, and the
 * marker test also confirms that the canvas gets its pen and pen position back.
 */
#include "common/canvas/drawhelpers.h"
#include "common/text/fontstyles.h"

#include "canvastesthelpers.h"

#include <gtest/gtest.h>

#include <numbers>

namespace jorvane {
namespace {

TEST(FontStyles, IntegerForms)
{
    const TFontStyles boldUnderline = fsBold | fsUnderline;
    EXPECT_EQ(FontStylesToInt(boldUnderline), 5);
    // Each style has its own hex digit here: bold 0x1, italic 0x10, underline 0x100, strikeout
    // 0x1000.
    EXPECT_EQ(FontStylesToHexFlags(boldUnderline), 0x101);
    EXPECT_EQ(FontStylesToHexFlags(fsItalic | fsStrikeOut), 0x1010);
    // Only the low four bits are read, so this does not reverse the hex form: 0x101 keeps bold and
    // loses underline.
    EXPECT_EQ(IntToFontStyles(0x101), TFontStyles(fsBold));
    EXPECT_EQ(IntToFontStyles(0xFF), TFontStyles(15));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(FontStylesToInt(IntToFontStyles(n)), n);
}

TEST(DrawHelpers, ReplaceBitmapColorExactMatchesOnly)
{
    QImage image = whitePicture(3, 2);
    // One step away from pure blue, to prove that near matches are left alone.
    image.setPixel(1, 0, 0xFF0000FEu);
    image.setPixel(2, 1, 0xFF0000FFu);
    ReplaceBitmapColor(image, clWhite, clRed);
    EXPECT_EQ(colorAt(image, 0, 0), clRed);
    EXPECT_EQ(image.pixel(1, 0), 0xFF0000FEu);
    // A TColor has red in its low byte, a picture pixel has blue there, so the colour must be
    // converted before it is compared.
    ReplaceBitmapColor(image, clBlue, clLime); // 0x0000FF as a picture pixel
    EXPECT_EQ(colorAt(image, 2, 1), clLime);
    EXPECT_EQ(image.pixel(1, 0), 0xFF0000FEu);
}

TEST(DrawHelpers, CenterMarker)
{
    for (int size : {10, 4}) {
        QImage image = whitePicture(21, 21);
        TImageCanvas canvas(&image);
        canvas.Pen.Color = clRed;
        // Width and position are set away from their usual values so that a missing restore shows.
        canvas.Pen.Width = 3;
        canvas.PenPos = {1, 2};
        DrawCenterMarker(canvas, 10, 10, size, clBlack, pmCopy);
        EXPECT_EQ(canvas.Pen.Color, clRed);
        EXPECT_EQ(canvas.Pen.Width, 3);
        EXPECT_EQ(canvas.PenPos.X, 1);
        // Arms: pixels 3 to 5 out for size 10, none for size 4; the circle within 2.
        for (int d = 3; d <= 7; ++d) {
            const bool arm = size == 10 && d <= 5;
            EXPECT_EQ(colorAt(image, 10, 10 - d) == clBlack, arm) << size << " " << d;
            EXPECT_EQ(colorAt(image, 10, 10 + d) == clBlack, arm);
            EXPECT_EQ(colorAt(image, 10 - d, 10) == clBlack, arm);
            EXPECT_EQ(colorAt(image, 10 + d, 10) == clBlack, arm);
        }
        EXPECT_EQ(colorAt(image, 10, 8), clBlack);
        EXPECT_EQ(colorAt(image, 10, 10), clWhite);
    }
    // Xor twice leaves nothing.
    QImage image = whitePicture(21, 21);
    TImageCanvas canvas(&image);
    DrawCenterMarker(canvas, 10, 10, 12, clRed, pmXor);
    EXPECT_NE(image, whitePicture(21, 21));
    DrawCenterMarker(canvas, 10, 10, 12, clRed, pmXor);
    EXPECT_EQ(image, whitePicture(21, 21));
}

TEST(DrawHelpers, ColoursAndPoints)
{
    EXPECT_EQ(PackARGB(0x12, 0x34, 0x56, 0x78), 0x78123456u);
    // Each channel keeps its low byte: 257 becomes 1 and -1 becomes FF.
    EXPECT_EQ(PackARGB(256 + 1, -1, 2, 255), 0xFF01FF02u);
    EXPECT_EQ(FindColorNotInList(0, {0x00FF00, 0xFFFFFF}), 0xFF00FF00u);
    // The search begins one above the given colour, so that colour is not returned although the
    // list lacks it; 01 is taken and 02 is free.
    EXPECT_EQ(FindColorNotInList(0xFF00FF00u, {0xFF00FF01u}), 0xFF00FF02u);
    EXPECT_EQ(FindColorNotInList(0xFF00FF00u, {0xFF00FF01u, 0xFF00FF02u}), 0xFF00FF03u);

    // With y growing downwards, a positive angle turns anticlockwise on the screen.
    const TPoint p = RotatePointAround({10, 0}, {0, 0}, std::numbers::pi / 2);
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, -10);
    // A half turn mirrors through the centre: 2 x 1.5 - 5 = -2 and 2 x 2.5 - 2 = 3.
    const TPoint q = RotatePointAround({5, 2}, {1.5, 2.5}, std::numbers::pi);
    EXPECT_EQ(q.X, -2);
    EXPECT_EQ(q.Y, 3);
    EXPECT_EQ(ComputeFloatRadix(), 2);
}

} // namespace
} // namespace jorvane
