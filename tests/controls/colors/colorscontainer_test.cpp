/*
 * Checks the palette container: a fixed block of standard colours followed by a limited number of
 * recent ones, with a small picture for each. Colours, names and pictures are tied by index, and
 * new colours enter through AddColor. Each test builds its own container, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "../../platform/qtapp.h"
#include "controls/colors/colorscontainer.h"

using namespace jorvane;

TEST(ColorsContainer, StandardColoursAndRecentOnes)
{
    TestApp app;
    TColorsContainer p;
    ASSERT_EQ(p.Count(), 40);
    EXPECT_EQ(p.FirstCustom(), 40);
    // The 40 standard colours leave room for 16 recent ones.
    EXPECT_EQ(p.Capacity(), 56);
    EXPECT_EQ(DefaultColorNames().at(16), QStringLiteral("Rouge pur"));
    EXPECT_EQ(p.Colors.at(16), RGBColor(255, 0, 0));
    EXPECT_EQ(DefaultColorNames().at(9), QStringLiteral("Orange"));
    EXPECT_EQ(p.Colors.at(9), RGBColor(255, 124, 128));
    // Red is already at index 16, so adding it changes nothing.
    p.AddColor(RGBColor(255, 0, 0));
    EXPECT_EQ(p.Count(), 40);

    // Seventeen colours go into 16 places, so the first, with blue 1, drops out: index 40 ends
    // with blue 2 and index 55 with blue 17.
    for (int i = 0; i < 17; ++i)
        p.AddColor(RGBColor(1, 2, i + 1));
    ASSERT_EQ(p.Count(), 56);
    EXPECT_EQ(p.Swatches.size(), 56);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p.Colors.at(40 + i), RGBColor(1, 2, i + 2));
    // The last standard colour is still white, so making room removed only a recent one.
    EXPECT_EQ(p.Colors.at(39), RGBColor(255, 255, 255));
}

TEST(ColorsContainer, SwatchesAndSystemColours)
{
    TestApp app;
    TColorsContainer p;
    // A system colour is stored as its current RGB value, not as its code.
    p.AddColor(clBtnFace);
    EXPECT_EQ(p.Colors.last(), ColorToRGBValue(clBtnFace));
    const QImage s = p.GetColorBitmap(RGBColor(0, 0, 255));
    ASSERT_EQ(s.size(), QSize(12, 12));
    EXPECT_EQ(QColor(s.pixel(5, 5)), QColor(0, 0, 255));
    // Opposite corners are grey because a border surrounds the colour.
    EXPECT_EQ(QColor(s.pixel(0, 0)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(s.pixel(11, 11)), QColor(128, 128, 128));
    // Painting over the returned image must leave the stored swatch alone; blue is at index 13.
    QImage copy = p.GetColorBitmap(RGBColor(0, 0, 255));
    copy.fill(Qt::black);
    EXPECT_EQ(QColor(p.Swatches.at(13).pixel(5, 5)), QColor(0, 0, 255));
    // Looked up by code, a system colour is drawn afresh.
    const QImage sys = p.GetColorBitmap(clBtnFace);
    EXPECT_EQ(QColor(sys.pixel(5, 5)).rgb() & 0xFFFFFF,
              QColor(RedOf(ColorToRGBValue(clBtnFace)), GreenOf(ColorToRGBValue(clBtnFace)),
                     BlueOf(ColorToRGBValue(clBtnFace))).rgb() & 0xFFFFFF);
}
