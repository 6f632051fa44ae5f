/*
 * Runs ScanLineFloodFill on small pictures written as text and checks the two results it fills in:
 * the spans of the region and the outline around it. Spans are listed by picture row, while the
 * outline has one more list at each end for the rows just above and below the picture. Two helpers
 * flatten these lists into sets of cells and check their structure on the way. The sets are then
 * compared with hand-written cells or with a simple breadth-first search.
 */
#include "common/canvas/floodfill.h"

#include "canvastesthelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <set>

namespace jorvane {
namespace {

using Cells = std::set<std::pair<int, int>>;

// A picture from rows of '#' (black) and '.' (white).
QImage pictureOf(const std::vector<const char *> &rows)
{
    // The width comes from the first row, so there must be at least one row and the others must be
    // no shorter, or the loop reads past their end.
    QImage image = whitePicture(int(strlen(rows[0])), int(rows.size()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rows[size_t(y)][x] == '#')
                image.setPixel(x, y, 0xFF000000u);
    return image;
}

// Left and Right are both inside the span. A pixel that turns up twice is reported here, since a
// set alone would hide it.
Cells spanCells(const TPFloodLineDynArray &spans)
{
    Cells c;
    for (size_t y = 0; y < spans.size(); ++y)
        for (const TFloodLine &s : spans[y]) {
            EXPECT_EQ(s.Y, int(y));
            for (int x = s.Left; x <= s.Right; ++x)
                EXPECT_TRUE(c.insert({x, s.Y}).second) << "pixel in two spans " << x << "," << s.Y;
        }
    return c;
}

// Outline entries are single pixels, and list i belongs to row i - 1, which gives row -1 a place
// at index 0.
Cells outlineCells(const TPFloodLineDynArray &outline)
{
    Cells c;
    for (size_t i = 0; i < outline.size(); ++i)
        for (const TFloodLine &s : outline[i]) {
            EXPECT_EQ(s.Left, s.Right);
            EXPECT_EQ(s.Y, int(i) - 1);
            EXPECT_TRUE(c.insert({s.Left, s.Y}).second);
        }
    return c;
}

// A second method: breadth-first search over the 4 neighbours; the outline is every
// 4-neighbour of the region outside it.
void reference(const QImage &image, TPoint seed, Cells &region, Cells &border)
{
    // The seed must lie inside the picture, as its pixel is read without a check.
    const QRgb c = image.pixel(seed.X, seed.Y);
    std::deque<std::pair<int, int>> todo{{seed.X, seed.Y}};
    region.insert({seed.X, seed.Y});
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        for (auto &k : d) {
            const int nx = x + k[0], ny = y + k[1];
            // The order matters: bounds first, then colour, and the insert last, so only matching
            // cells enter the region. The region also serves as the visited set, so a cell is
            // queued once.
            if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height()
                && image.pixel(nx, ny) == c && region.insert({nx, ny}).second)
                todo.push_back({nx, ny});
        }
    }
    // Cells beyond the picture's edge count as outline too, such as (-1, 0) beside a region in the
    // corner.
    for (auto [x, y] : region)
        for (auto &k : d)
            if (!region.count({x + k[0], y + k[1]}))
                border.insert({x + k[0], y + k[1]});
}

TEST(ScanLineFloodFill, OnePixelRegionInTheCorner)
{
    const QImage image = pictureOf({".#.", "#..", "..."});
    TPFloodLineDynArray spans, outline;
    ScanLineFloodFill(image, {0, 0}, clWhite, spans, outline);
    ASSERT_EQ(spans.size(), 3u);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(spans[0], (TFloodLineList{{0, 0, 0}}));
    EXPECT_TRUE(spans[1].empty() && spans[2].empty());
    EXPECT_EQ(outlineCells(outline), (Cells{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}));
}

TEST(ScanLineFloodFill, SeedOnAnotherColourOrOutsideGivesEmptyLists)
{
    const QImage image = pictureOf({"#..", "...", "..#", "..."});
    // A black pixel, then points to the left of, to the right of and below a picture 3 wide and 4
    // high.
    for (TPoint seed : {TPoint{0, 0}, TPoint{-1, 0}, TPoint{3, 1}, TPoint{1, 4}}) {
        // The spans start with an old entry, to show that the call clears what it is given and
        // resizes it to the picture.
        TPFloodLineDynArray spans{{{1, 1, 1}}}, outline;
        ScanLineFloodFill(image, seed, clWhite, spans, outline);
        ASSERT_EQ(spans.size(), 4u);
        ASSERT_EQ(outline.size(), 6u);
        EXPECT_TRUE(spanCells(spans).empty());
        EXPECT_TRUE(outlineCells(outline).empty());
    }
    TPFloodLineDynArray spans, outline;
    ScanLineFloodFill(image, {1, 1}, clBtnFace, spans, outline); // a desktop colour
    EXPECT_TRUE(spanCells(spans).empty());
}

TEST(ScanLineFloodFill, RegionsMatchABreadthFirstSearch)
{
    // A U filled from either arm, a region touching the bottom edge, diagonal neighbours
    // left apart, and a spiral whose rows are reached through many pushes.
    const std::vector<std::vector<const char *>> pictures = {
        {"#########", "#..#..#.#", "#..#..#.#", "#..####.#", "#.......#", "#########"},
        {".#.#.", "#.#.#", ".#.#.", "#.#.#"},
        {"..........", ".########.", ".#......#.", ".#.####.#.", ".#.#..#.#.",
         ".#.#.##.#.", ".#.#....#.", ".#.######.", ".#........", ".#########"},
    };
    for (const auto &rows : pictures) {
        const QImage image = pictureOf(rows);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Asking for the seed's own colour makes each pixel a valid seed, so the black
                // areas are filled and compared as well.
                const TColor c = PixelToColor(image.pixel(x, y));
                TPFloodLineDynArray spans, outline;
                ScanLineFloodFill(image, {x, y}, c, spans, outline);
                Cells region, border;
                reference(image, {x, y}, region, border);
                ASSERT_EQ(spanCells(spans), region) << rows[0] << " seed " << x << "," << y;
                ASSERT_EQ(outlineCells(outline), border);
            }
    }
}

TEST(ScanLineFloodFill, ARunReachedFromAboveAndBelowIsOneSpan)
{
    // (4, 1) is pushed from row 0 and again from row 2 before it is reached.
    const QImage image = pictureOf({".....", ".###.", "....."});
    TPFloodLineDynArray spans, outline;
    ScanLineFloodFill(image, {0, 0}, clWhite, spans, outline);
    // Row 1 has white only at x = 0 and x = 4, one span each; a repeated push must not add a
    // third. The total is 5 + 2 + 5 = 12 pixels.
    EXPECT_EQ(spans[1].size(), 2u);
    EXPECT_EQ(spanCells(spans).size(), 12u);
}

TEST(ScanLineFloodFill, TouchingTheBottomEdgeGivesOutlineBelow)
{
    const QImage image = pictureOf({"###", "#.#", "#.."});
    TPFloodLineDynArray spans, outline;
    ScanLineFloodFill(image, {1, 1}, clWhite, spans, outline);
    // Index 4 is row 3, just below the last picture row. Comparing the list itself also fixes the
    // order, right pixel first.
    EXPECT_EQ(outline[4], (TFloodLineList{{2, 2, 3}, {1, 1, 3}}));
}

TEST(ScanLineFloodFill, KeepsCoordinatesBeyondSixteenBits)
{
    // A one-row picture wider than 65,535 pixels, with a seed far to the right.
    QImage image(70000, 2, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    // The black pixel splits row 0 into two spans, both reached from the single run in row 1.
    image.setPixel(69990, 0, 0xFF000000u);
    TPFloodLineDynArray spans, outline;
    // Cut to 16 bits, the seed's 69995 would become 4459, and the span ends would be wrong in the
    // same way.
    ScanLineFloodFill(image, {69995, 1}, clWhite, spans, outline);
    EXPECT_EQ(spans[1], (TFloodLineList{{0, 69999, 1}}));
    EXPECT_EQ(spans[0], (TFloodLineList{{69991, 69999, 0}, {0, 69989, 0}}));
    const TFloodLineList &row0 = outline[1];
    // The black pixel touches filled pixels on its left, on its right and below, yet must be
    // listed once.
    EXPECT_EQ(std::count(row0.begin(), row0.end(), TFloodLine{69990, 69990, 0}), 1);
    // Row -1 has one outline pixel above each filled pixel of row 0: 69,990 left of the black
    // pixel and 9 right of it.
    EXPECT_EQ(outline[0].size(), 69990u + 9u);
}

} // namespace
} // namespace jorvane
