// The pictures of line widths: one-pixel lines centred on the pen, the caption "n pt(s)" and
// the line at mid-height, the ground that avoids the given colours.
#include "../../graph2d/graph2dfixture.h"
#include "graphwidgets/menus/thicknessicons.h"

#include <QFontMetrics>
#include <QPainter>

using namespace jorvane;

namespace {

using ThicknessIconTest = Graph2DFixture;

QFont iconFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

TEST_F(ThicknessIconTest, RectLineToDrawsOnePixelLinesCentredOnThePen)
{
    const struct {
        int Width;
        bool Horizontal;
        int First, Last; // rows (horizontal) or columns drawn
    } cases[] = {{4, true, 9, 12}, {3, true, 9, 11}, {1, true, 10, 10}, {2, false, 10, 11}, {5, false, 8, 12}};
    for (const auto &c : cases) {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setPen(QColor(0, 0, 255));
            RectLineTo(p, QPoint(10, 10), 20, 20, c.Width, c.Horizontal);
        }
        for (int across = 5; across < 16; ++across)
            for (int along = 8; along < 23; ++along) {
                const int x = c.Horizontal ? along : across, y = c.Horizontal ? across : along;
                // From the pen position to the end, the end left out.
                const bool drawn = across >= c.First && across <= c.Last && along >= 10 && along < 20;
                EXPECT_EQ(PixelColour(img, x, y) == clBlue, drawn)
                    << c.Width << (c.Horizontal ? " h " : " v ") << x << "," << y;
            }
    }
    QImage none(20, 20, QImage::Format_RGB32);
    none.fill(Qt::white);
    QPainter p(&none);
    p.setPen(Qt::black);
    RectLineTo(p, QPoint(2, 5), 15, 0, 0, true);
    p.end();
    EXPECT_EQ(none.pixel(5, 5), QColor(Qt::white).rgb());

    // A width far beyond the picture fills it and stops there.
    QImage wide(12, 12, QImage::Format_RGB32);
    DrawThicknessIcon(wide, 2000000000, clRed, false);
    EXPECT_EQ(PixelColour(wide, 0, 0), clRed);
    EXPECT_EQ(PixelColour(wide, 11, 11), clRed);
}

TEST_F(ThicknessIconTest, ThicknessIconsReadTheirWidthInPoints)
{
    const QFont font = iconFont();
    const QFontMetrics fm(font);
    const int start = fm.horizontalAdvance(QStringLiteral("9 pts")) + 5;
    // The text of each icon matches the text written alone, and not the other unit.
    const struct {
        int Width;
        const char *Text, *Wrong;
    } cases[] = {{1, "1 pt", "1 pts"}, {2, "2 pts", "2 pt"}, {9, "9 pts", "9 pt"}};
    for (const auto &c : cases) {
        QImage icon(100, 12, QImage::Format_RGB32);
        DrawThicknessIcon(icon, c.Width, clBlack, true);
        auto written = [&](const char *text) {
            QImage ref(100, 12, QImage::Format_RGB32);
            ref.fill(Qt::white);
            QPainter p(&ref);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPoint(1, (12 - fm.height()) / 2 + fm.ascent()), QString::fromUtf8(text));
            p.end();
            return ref.copy(0, 0, start - 1, 12);
        };
        const QImage text = icon.copy(0, 0, start - 1, 12);
        EXPECT_EQ(text, written(c.Text)) << c.Text;
        EXPECT_NE(text, written(c.Wrong)) << c.Text;
    }
}

TEST_F(ThicknessIconTest, TheLineRunsAtMidHeightToTheRightEdge)
{
    const int start = QFontMetrics(iconFont()).horizontalAdvance(QStringLiteral("9 pts")) + 5;
    QImage icon(100, 12, QImage::Format_RGB32);
    DrawThicknessIcon(icon, 3, clRed, true);
    for (int x = start; x < 100; ++x) {
        for (int y : {5, 6, 7})
            ASSERT_EQ(PixelColour(icon, x, y), clRed) << x << "," << y;
        for (int y : {4, 8})
            ASSERT_EQ(PixelColour(icon, x, y), clWhite) << x << "," << y;
    }
    EXPECT_NE(PixelColour(icon, start - 1, 6), clRed);

    // Without text the line starts at 0; white lines lie on fuchsia.
    QImage plain(12, 12, QImage::Format_RGB32);
    DrawThicknessIcon(plain, 2, clWhite, false);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(PixelColour(plain, x, 6), clWhite);
        EXPECT_EQ(PixelColour(plain, x, 7), clWhite);
        EXPECT_EQ(PixelColour(plain, x, 5), clFuchsia);
        EXPECT_EQ(PixelColour(plain, x, 8), clFuchsia);
    }
}

TEST_F(ThicknessIconTest, TheFreeMaskGroundAvoidsTheGivenColours)
{
    // The first free colour from (0, 255, 0) upwards is taken by green and by the list.
    const std::vector<TColor> avoid = {RGBColor(0, 254, 0), RGBColor(0, 253, 0)};
    QImage icon(12, 12, QImage::Format_RGB32);
    const TColor ground = DrawThicknessIconFreeMask(icon, 1, clLime, avoid);
    EXPECT_NE(ground, clLime);
    for (TColor c : avoid)
        EXPECT_NE(ground, c);
    EXPECT_EQ(PixelColour(icon, 0, 0), ground);
    EXPECT_EQ(PixelColour(icon, 0, 6), clLime);
    EXPECT_EQ(PixelColour(icon, 11, 6), clLime);
    EXPECT_EQ(PixelColour(icon, 5, 5), ground);
}

} // namespace
