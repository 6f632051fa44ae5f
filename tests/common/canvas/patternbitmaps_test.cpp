/*
 * Checks the ready-made 20 x 20 pattern pictures, the bitmaps MakePatternBitmap builds from a
 * style, two colours, a zoom and a size, the menu index conversions and a grid line. The
 * ready-made pictures are held against a table of repeat distances and black pixel counts, and one
 * of them then serves as the reference for its recoloured, enlarged form. Generated bitmaps are
 * judged by their dimensions first, because the pixel positions checked afterwards depend on them.
 */
#include "common/canvas/patternbitmaps.h"

#include "canvastesthelpers.h"

#include <gtest/gtest.h>

namespace jorvane {
namespace {

// Counts pixels whose colour is pure black. The mask drops the alpha byte, so opacity plays no
// part, and a null image gives 0 because the loops never start.
int blackCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

TEST(PatternPictures, CountsAndPeriods)
{
    // Periods are in pixels; black is the count over a whole picture of 400. For mbs6p25Pourcent
    // that is 25, since 25 / 400 = 6.25 %.
    struct Row {
        int style, periodX, periodY, black;
    };
    const Row rows[] = {
        {mbs4Pourcent, 10, 10, 16},      {mbs96Pourcent, 10, 10, 384},
        {mbs6p25Pourcent, 4, 8, 25},     {mbs93p75Pourcent, 4, 8, 375},
        {mbs12p25Pourcent, 4, 4, 50},    {mbs87p75Pourcent, 4, 4, 350},
        {mbs25Pourcent, 4, 4, 100},      {mbs37p5Pourcent, 4, 4, 150},
        {mbs50Pourcent, 2, 2, 200},      {mbs75Pourcent, 2, 2, 300},
        {mbsHorizontalH, 10, 10, 40},    {mbsVerticalH, 10, 10, 40},
        {mbsFDiagonalH, 10, 10, 40},     {mbsBDiagonalH, 10, 10, 40},
        {mbsCrossH, 10, 10, 36},         {mbsDiagCrossH, 10, 10, 36},
        {mbsHorzWall, 10, 10, 112},      {mbsVertWall, 10, 10, 112},
        {mbsHorzOndul, 10, 10, 80},      {mbsVertOndul, 10, 10, 80},
        {mbsSmallConf, 20, 20, 40},      {mbsBigConf, 20, 20, 112},
        {mbsTresse, 20, 20, 121},        {mbsSmallChess, 4, 4, 200},
        {mbsMediumChess, 10, 10, 200},   {mbsBigChess, 20, 20, 200},
        {mbsSmallBalls, 10, 10, 160},    {mbsMediumBalls, 10, 10, 192},
        {mbsCarrelage, 20, 20, 96},      {mbsHorzDash, 4, 4, 300},
        {mbsVertDash, 4, 4, 300},
    };
    const std::vector<QImage> &pictures = TBImageListMotifsSup();
    // Stops the test on a wrong length, as the rows below index the list directly.
    ASSERT_EQ(pictures.size(), 31u);
    // Together with the count of 31 at the end, this shows that the table names each picture once,
    // with no style repeated or left out.
    std::set<int> seen;
    for (const Row &r : rows) {
        seen.insert(r.style);
        // The list starts at mbs4Pourcent, so a style's place is its distance from that one.
        const QImage &p = pictures[size_t(r.style - mbs4Pourcent)];
        ASSERT_EQ(p.size(), QSize(20, 20));
        EXPECT_EQ(blackCount(p), r.black) << r.style;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb c = p.pixel(x, y);
                ASSERT_TRUE(c == 0xFF000000u || c == 0xFFFFFFFFu);
                // A period that does not divide 20 (8 down) holds within the picture.
                if (x + r.periodX < 20 || 20 % r.periodX == 0) {
                    // The index wraps round the edge, which also proves that copies join when laid
                    // side by side: with a period of 4, column 18 is compared with column 2.
                    ASSERT_EQ(c, p.pixel((x + r.periodX) % 20, y)) << r.style;
                }
                // With a period of 8 the wrap is not used, because 20 % 8 is 4: rows 0 to 11 are
                // compared with rows 8 to 19 and the rest are skipped.
                if (y + r.periodY < 20 || 20 % r.periodY == 0) {
                    ASSERT_EQ(c, p.pixel(x, (y + r.periodY) % 20)) << r.style;
                }
            }
    }
    EXPECT_EQ(seen.size(), 31u);
    // The tiles the table gives, and the one the 6.25 % pattern is made of.
    const QImage &p37 = pictures[size_t(mbs37p5Pourcent - mbs4Pourcent)];
    // Six of the 16 cells are set, which is 37.5 %, and the 25 tiles in a picture give the 150
    // black pixels of the table.
    const char *tile37[4] = {"1010", "0001", "1010", "0100"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p37.pixel(x, y) == 0xFF000000u, tile37[y][x] == '1');
    const QImage &p6 = pictures[size_t(mbs6p25Pourcent - mbs4Pourcent)];
    // Two dots in a tile of 4 x 8 make 2 / 32 = 6.25 %. The white pixel at (1, 5) shows that the
    // dots of the lower half are shifted sideways, so the tile cannot be cut to 4 x 4.
    EXPECT_EQ(p6.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(p6.pixel(3, 5), 0xFF000000u);
    EXPECT_EQ(p6.pixel(1, 5), 0xFFFFFFFFu);
    const QImage &vd = pictures[size_t(mbsVertDash - mbs4Pourcent)];
    EXPECT_EQ(vd.pixel(0, 1), 0xFF000000u); // the horizontal dash's first row, turned
    EXPECT_EQ(vd.pixel(1, 0), 0xFFFFFFFFu);
}

// The rows (or columns) in the colour, of a whole picture.
std::vector<int> fullRows(const QImage &image, TColor color)
{
    // Row numbers are collected from top to bottom, so a comparison with the result checks both
    // the thickness and the place of a line. One pixel of another colour excludes its row.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        bool all = true;
        for (int x = 0; x < image.width(); ++x)
            all = all && colorAt(image, x, y) == color;
        if (all)
            rows.push_back(y);
    }
    return rows;
}

TEST(MakePatternBitmap, DrawnCells)
{
    // The clear style has nothing to draw and yields a null image, not an empty cell.
    EXPECT_TRUE(MakePatternBitmap(mbsClear, clRed, clWhite, 1, 1).isNull());
    const QImage solid = MakePatternBitmap(mbsSolid, clRed, clWhite, 1, 1);
    // The basic cell is 9 pixels a side and grows with zoom times size, hence 27 and 18 below.
    ASSERT_EQ(solid.size(), QSize(9, 9));
    EXPECT_EQ(fullRows(solid, clRed).size(), 9u);
    const QImage h3 = MakePatternBitmap(mbsHorizontal, clBlue, clWhite, 3, 1);
    ASSERT_EQ(h3.size(), QSize(27, 27));
    // The line is as thick as the unit and centred: 12 rows, 3 of line, 12 rows.
    EXPECT_EQ(fullRows(h3, clBlue), (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(fullRows(h3, clWhite).size(), 24u);
    const QImage h2 = MakePatternBitmap(mbsHorizontal, clBlue, clWhite, 1, 2); // zoom x size
    ASSERT_EQ(h2.size(), QSize(18, 18));
    EXPECT_EQ(fullRows(h2, clBlue), (std::vector<int>{8, 9}));
    // The forward diagonal of one unit: the main diagonal of the 9-pixel cell.
    const QImage f1 = MakePatternBitmap(mbsFDiagonal, clBlack, clWhite, 1, 1);
    // Nine black pixels in all, and the loop finds nine on the diagonal, so there are none
    // elsewhere.
    EXPECT_EQ(blackCount(f1), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(colorAt(f1, i, i), clBlack);
    // At 3 units the diagonal is 3 pixels across and continues into the next cell: every
    // row of the cell holds 3 pattern pixels.
    const QImage f3 = MakePatternBitmap(mbsFDiagonal, clBlack, clWhite, 3, 1);
    ASSERT_EQ(f3.size(), QSize(27, 27));
    for (int y = 0; y < 27; ++y) {
        int n = 0;
        for (int x = 0; x < 27; ++x)
            n += colorAt(f3, x, y) == clBlack;
        EXPECT_EQ(n, 3) << y;
    }
    // Full triangles are filled inside their outline; open ones are not.
    const QImage open = MakePatternBitmap(mbsUpTriangles, clBlack, clWhite, 2, 1);
    const QImage full = MakePatternBitmap(mbsFullUpTriangles, clBlack, clWhite, 2, 1);
    ASSERT_EQ(full.size(), QSize(18, 18));
    // The middle of the 18-pixel cell lies within the triangle's outline, so only the filled style
    // may colour it, while (1, 1) lies outside the outline.
    EXPECT_EQ(colorAt(open, 9, 9), clWhite);
    EXPECT_EQ(colorAt(full, 9, 9), clBlack);
    EXPECT_EQ(colorAt(full, 1, 1), clWhite);
    const QImage circle = MakePatternBitmap(mbsFullCircles, clBlack, clWhite, 1, 1);
    EXPECT_EQ(colorAt(circle, 4, 4), clBlack);
    EXPECT_EQ(colorAt(circle, 0, 0), clWhite);
}

TEST(MakePatternBitmap, PicturesRecolouredAndScaled)
{
    const QImage &chess = TBImageListMotifsSup()[size_t(mbs50Pourcent - mbs4Pourcent)];
    // The 50 % pattern grows with the zoom only.
    const QImage a = MakePatternBitmap(mbs50Pourcent, clRed, clYellow, 1, 5);
    // The size of 5 has no effect here; only the zoom of 3 further down enlarges the picture, to
    // 60.
    ASSERT_EQ(a.size(), QSize(20, 20));
    EXPECT_EQ(colorAt(a, 0, 0), clRed);
    EXPECT_EQ(colorAt(a, 1, 0), clYellow);
    const QImage b = MakePatternBitmap(mbs50Pourcent, clRed, clYellow, 3, 5);
    ASSERT_EQ(b.size(), QSize(60, 60));
    // Each source pixel must become a solid block of 3 x 3, so dividing by 3 leads back to it: (7,
    // 4) comes from (2, 1).
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(colorAt(b, x, y),
                      chess.pixel(x / 3, y / 3) == 0xFF000000u ? clRed : clYellow);
    // A white pattern stays white, on magenta too.
    for (TColor back : {clFuchsia, clNavy, clWhite}) {
        // Pixel (0, 0) belongs to the pattern and (1, 0) to the ground. With white as the pattern
        // colour, each must still get its own colour.
        const QImage w = MakePatternBitmap(mbs50Pourcent, clWhite, back, 1, 1);
        EXPECT_EQ(colorAt(w, 0, 0), clWhite) << back;
        EXPECT_EQ(colorAt(w, 1, 0), back) << back;
    }
    // Styles of the picture list drawn at larger units.
    const QImage balls = MakePatternBitmap(mbsSmallBalls, clRed, clWhite, 2, 1);
    // Enlarging the stored picture at zoom 2 would give 40 x 40; a side of 20 shows that the cell
    // was drawn anew. The other styles below have cell sizes of their own.
    EXPECT_EQ(balls.size(), QSize(20, 20));
    EXPECT_EQ(colorAt(balls, 6, 6), clRed);
    const QImage wave = MakePatternBitmap(mbsHorzOndul, clRed, clWhite, 1, 3);
    EXPECT_EQ(wave.size(), QSize(30, 20));
    const QImage braid = MakePatternBitmap(mbsTresse, clRed, clWhite, 2, 1);
    EXPECT_EQ(braid.size(), QSize(16, 16));
    const QImage diag = MakePatternBitmap(mbsFDiagonalH, clRed, clWhite, 2, 1);
    EXPECT_EQ(diag.size(), QSize(10, 20));
    EXPECT_EQ(colorAt(diag, 5, 5), clRed);
    // Ten rows below a pattern pixel there is ground, so the cell needs its full height of 20.
    EXPECT_EQ(colorAt(diag, 5, 15), clWhite);
    // Diamonds: pattern at the centre, ground in the corners.
    const QImage tiles = MakePatternBitmap(mbsCarrelage, clRed, clWhite, 1, 1);
    // Only a square is asked for, and the centre is taken from the returned size, so the test does
    // not fix this cell's side.
    EXPECT_EQ(tiles.width(), tiles.height());
    EXPECT_EQ(colorAt(tiles, tiles.width() / 2, tiles.height() / 2), clRed);
    EXPECT_EQ(colorAt(tiles, 0, 0), clWhite);
}

TEST(MakePatternBitmap, RefusesHugeBitmaps)
{
    // A cell of 9 x 1000 = 9000 pixels a side is refused with a null image.
    EXPECT_TRUE(MakePatternBitmap(mbsHorizontal, clRed, clWhite, 1, 1000).isNull());
    EXPECT_TRUE(MakePatternBitmap(mbsTresse, clRed, clWhite, 100, 100).isNull());
    // This size would overflow a 32-bit integer once multiplied by a cell width, so a wrapped,
    // small-looking result must not get through.
    EXPECT_TRUE(MakePatternBitmap(mbsCarrelage, clRed, clWhite, 1, 2000000000).isNull());
    EXPECT_TRUE(MakePatternBitmap(mbsSolid, clRed, clWhite, 1e300, 1).isNull());
    // Comparisons with NaN are false, so a plain test for too large would not stop it.
    EXPECT_TRUE(MakePatternBitmap(mbsVertDash, clRed, clWhite, std::nan(""), 1).isNull());
    // One past the last style, mbsVertDash, whose index is 46.
    EXPECT_TRUE(MakePatternBitmap(47, clRed, clWhite, 1, 1).isNull());
    EXPECT_TRUE(MakePatternBitmap(mbsVertDash, clRed, clWhite, 205, 1).isNull()); // 4100 a side
    // The same style at 20 x 50 = 1000 a side is still made, so the refusal above depends on the
    // size and not on the style.
    EXPECT_EQ(MakePatternBitmap(mbsVertDash, clRed, clWhite, 50, 1).size(), QSize(1000, 1000));
}

TEST(PatternMenus, IndexConversions)
{
    // Item 16 is one past the last entry and falls back to the clear style, as 0 and -1 do. The
    // opposite conversion reports an unknown style as -1 instead.
    EXPECT_EQ(ItemIndexToBrushStyle(16), mbsClear);
    EXPECT_EQ(ItemIndexToBrushStyle(0), mbsClear);
    EXPECT_EQ(ItemIndexToBrushStyle(-1), mbsClear);
    EXPECT_EQ(ItemIndexToBrushStyle(15), mbsFullDownTriangles);
    EXPECT_EQ(ItemIndexToBrushStyle(1), mbsSolid);
    EXPECT_EQ(BrushStyleToIndex(47), -1);
    EXPECT_EQ(BrushStyleToIndex(-1), -1);
    EXPECT_EQ(BrushStyleToIndex(mbsVertDash), 46);
}

TEST(ScaledGridLine, IncludesTheEndPoint)
{
    QImage image = whitePicture(20, 20);
    TImageCanvas canvas(&image);
    // Cells of 3, grid offset (1, 1): from (3, 3) shifted by (-1, 0) to (9, 9) and one more.
    ScaledGridLine(canvas, 2, 2, 0, 1, 1, 1, 3, 4, 4);
    // The start cell gives (2 - 1) x 3 = 3, and the shift moves x to 2.
    EXPECT_EQ(colorAt(image, 2, 3), clBlack);
    EXPECT_EQ(colorAt(image, 9, 9), clBlack);
    EXPECT_EQ(colorAt(image, 10, 10), clWhite);
    // A canvas line leaves out its last pixel, so the line is drawn one step further, to (10, 10).
    // That paints the end point (9, 9), leaves (10, 10) white and puts the pen there.
    EXPECT_EQ(canvas.PenPos.X, 10);
}

} // namespace
} // namespace jorvane
