/*
 * Tests the key button from its calculations up to the widget. The free functions that split
 * captions, build gradients and place glyphs and lines are checked on plain values; the painted
 * face and the mouse handling need a widget and so a TestApp.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "../../platform/qtapp.h"
#include "controls/widgets/keybutton.h"

using namespace jorvane;

TEST(KeyButton, CaptionLinesBreakOnlyWhenSomethingFollows)
{
    // The source text holds a backslash followed by n, not a line feed. At the end of a caption
    // those two characters stay as text, and an empty caption still gives one empty line.
    EXPECT_EQ(SplitKeyCaption(QStringLiteral("1\\n&")), QStringList({QStringLiteral("1"), QStringLiteral("&")}));
    EXPECT_EQ(SplitKeyCaption(QStringLiteral("ab\\n")), QStringList{QStringLiteral("ab\\n")});
    EXPECT_EQ(SplitKeyCaption(QStringLiteral("a\\nb\\nc")).size(), 3);
    EXPECT_EQ(SplitKeyCaption(QString()), QStringList{QString()});
}

TEST(KeyButton, GradientRunsFromNearThroughFaceToFar)
{
    const TColor a = RGBColor(0, 0, 0), f = RGBColor(100, 100, 100), b = RGBColor(200, 200, 200);
    // Size 10 gives 11 colours with the face at H = 5. Entry 1 is 100 * 1/5 = 20, and entry 7 is
    // 100 + 100 * 2/5 = 140.
    const QList<TColor> c = KeyGradientColors(a, f, b, 10);
    ASSERT_EQ(c.size(), 11);
    EXPECT_EQ(c[0], a);
    EXPECT_EQ(c[5], f);
    EXPECT_EQ(c[10], b);
    EXPECT_EQ(c[1], RGBColor(20, 20, 20));
    EXPECT_EQ(c[7], RGBColor(140, 140, 140));
    // H = 5/2 rounded half to even = 2.
    const QList<TColor> odd = KeyGradientColors(a, f, b, 5);
    EXPECT_EQ(odd[2], f);
    EXPECT_EQ(odd[5], b);
}

TEST(KeyButton, FlatGradientsDoNotDivideByZero)
{
    const TColor a = RGBColor(10, 20, 30), f = RGBColor(40, 50, 60), b = RGBColor(70, 80, 90);
    EXPECT_EQ(KeyGradientColors(a, f, b, 0), QList<TColor>{a});
    // Half of 1 rounds to the even 0, so the part from near to face has no steps and the face
    // colour does not appear. A negative size gives an empty list.
    const QList<TColor> one = KeyGradientColors(a, f, b, 1);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[0], a);
    EXPECT_EQ(one[1], b);
    EXPECT_TRUE(KeyGradientColors(a, f, b, -1).isEmpty());

    // A key squeezed to no inner height still paints.
    TestApp app;
    TKeyButton key;
    key.SetStyle(kbVerticalDown);
    for (int h : {0, 1, 2, 3}) {
        key.resize(40, h);
        EXPECT_EQ(key.Render().height(), h);
    }
}

TEST(KeyButton, VerticalDownFaceShowsHighlightAtTheBottom)
{
    TestApp app;
    TKeyButton key;
    key.resize(40, 22);
    key.HighLightColor = RGBColor(255, 255, 255);
    key.ShadowColor = RGBColor(0, 0, 0);
    key.SetColor(RGBColor(128, 128, 128));
    key.SetStyle(kbVerticalDown);
    // Keeps the caption off the pixels read below.
    key.DrawCaption = false;
    const QImage img = key.Render();
    // Inner face rows 1..20: the bottom row keeps index 0 (highlight), the row at distance
    // H = 10 from it the face colour.
    EXPECT_EQ(QColor(img.pixel(20, 20)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(img.pixel(20, 10)), QColor(128, 128, 128));
}

TEST(KeyButton, AutoCheckTogglesOnLeftPressOnlyWhenEnabled)
{
    TestApp app;
    TKeyButton key;
    key.resize(40, 23);
    key.AutoCheck = true;
    int clicks = 0, downs = 0;
    key.OnClick = [&](TKeyButton *) { ++clicks; };
    key.OnMouseDown = [&](TKeyButton *, Qt::MouseButton) { ++downs; };
    // sendEvent delivers at once, so the counters can be read right after each call. The release
    // carries NoButton as the held buttons, as Qt does for a real one.
    auto press = [&](Qt::MouseButton button) {
        const QPointF p(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, p, key.mapToGlobal(p), button, button, Qt::NoModifier);
        QApplication::sendEvent(&key, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, key.mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&key, &up);
    };
    press(Qt::LeftButton);
    EXPECT_TRUE(key.Checked());
    EXPECT_EQ(clicks, 1);
    press(Qt::RightButton);
    EXPECT_TRUE(key.Checked());
    EXPECT_EQ(downs, 1);
    press(Qt::LeftButton);
    EXPECT_FALSE(key.Checked());
    key.SetKeyEnabled(false);
    press(Qt::LeftButton);
    EXPECT_FALSE(key.Checked());
    // Still 2: the right press and the press on the disabled key did not count as clicks.
    EXPECT_EQ(clicks, 2);
    key.SetGlyphMargin(-1);
    EXPECT_EQ(key.GlyphMargin(), 0);
}

TEST(KeyButton, GlyphAndCaptionPositions)
{
    const QSize key(40, 30), g(10, 6);
    // Centre is (40 - 10) / 2 = 15 and (30 - 6) / 2 = 12; bottom right is 40 - 10 - 2 = 28 and 30
    // - 6 - 2 = 22.
    EXPECT_EQ(KeyGlyphPosition(etCenter, key, g, 2), QPoint(15, 12));
    EXPECT_EQ(KeyGlyphPosition(etBottomRight, key, g, 2), QPoint(28, 22));
    EXPECT_EQ(KeyGlyphPosition(etTopLeft, key, g, 2), QPoint(2, 2));
    const QList<QSize> lines{QSize(8, 10), QSize(12, 10)};
    // Lines are centred one by one, (40 - 8) / 2 = 16 and (40 - 12) / 2 = 14, while the block of
    // 20 starts at (30 - 20) / 2 = 5.
    EXPECT_EQ(KeyCaptionLinePosition(etCenter, key, lines, 0, 2), QPoint(16, 5));
    EXPECT_EQ(KeyCaptionLinePosition(etCenter, key, lines, 1, 2), QPoint(14, 15));
    EXPECT_EQ(KeyCaptionLinePosition(etTop, key, lines, 1, 2), QPoint(14, 12));
    // The numbers fit the widest line and one pixel beyond the margin: 40 - 12 - 3 = 25 and 30 -
    // 20 - 3 = 7.
    EXPECT_EQ(KeyCaptionLinePosition(etBottomRight, key, lines, 0, 2), QPoint(25, 7));
}
