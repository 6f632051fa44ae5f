// The hit test of a drawn function on hand-made sample caches: columns, rows and polylines
// placed so that the answer follows from the geometry alone.
#include <gtest/gtest.h>

#include "common/maths/planegeometry.h"
#include "graph2d/plot/containfunction.h"
#include "graph2d/plot/plotstate.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"

using namespace jorvane;

namespace {

struct Caches {
    TPlotState2D plot;
    TGraphFunctionList functions;
    // A function of x with one sample per listed column (row per column; -1: none).
    void curve(const std::vector<int> &rows, TFCompositeNature nature = fnContinuous)
    {
        CFcompositePtr f(new CFcomposite);
        f->Nature = nature;
        functions.Functions.push_back(std::move(f));
        TSampleSet m;
        for (size_t c = 0; c < rows.size(); ++c) {
            if (rows[c] < 0) {
                m.PixelIndex.push_back(0);
                continue;
            }
            m.PixelX.push_back(int32_t(c));
            m.PixelY.push_back(rows[c]);
            m.PixelIndex.push_back(int32_t(m.PixelX.size()));
        }
        plot.Mem.push_back(std::move(m));
        plot.MemParamPolylines.emplace_back();
    }
    bool hit(int px, int py, int n, int radius, int tol) const
    {
        return ContainFunction(plot, functions, px, py, n, radius, tol);
    }
};

TEST(ContainFunction, AFlatCurveIsHitWithinTheToleranceBand)
{
    Caches k;
    k.curve(std::vector<int>(51, 100));
    struct Case {
        int px, py, tol;
        bool hit;
    };
    const Case cases[] = {
        {20, 100, 1, true},  {20, 107, 7, true},  {20, 108, 7, false}, {20, 93, 7, true},
        {20, 92, 7, false},  {20, 100, 0, false}, // no tolerance, no point symbols
        {57, 100, 7, true},  // column 50 is the last: first sample at offset -7, second at -7
        {58, 100, 7, false}, // every column of the window lies beyond the map
        {-7, 100, 7, false}, // column 0 at offset 7 can only close a pair
        {-6, 100, 7, true},  // column 0 at offset 6 opens one
    };
    for (const Case &c : cases)
        EXPECT_EQ(k.hit(c.px, c.py, 0, 0, c.tol), c.hit) << c.px << "," << c.py << " tol " << c.tol;
    // No function there, or one the redraw left without samples.
    EXPECT_FALSE(k.hit(20, 100, 1, 0, 7));
    EXPECT_FALSE(k.hit(20, 100, -1, 0, 7));
    k.functions.Functions.push_back(CFcompositePtr(new CFcomposite));
    EXPECT_FALSE(k.hit(20, 100, 1, 3, 7));
}

TEST(ContainFunction, AJumpBetweenAdjacentColumnsSpansEveryRowBetween)
{
    Caches k;
    std::vector<int> rows(40, 10);
    for (size_t c = 21; c < rows.size(); ++c)
        rows[c] = 200;
    k.curve(rows);
    // Between rows 10 and 200 at columns 20 and 21: any row between is on the curve.
    for (int row : {50, 105, 190})
        EXPECT_TRUE(k.hit(20, row, 0, 0, 1)) << row;
    // Left of the jump by more than the tolerance: only the flat part.
    EXPECT_FALSE(k.hit(10, 105, 0, 0, 3));
    EXPECT_TRUE(k.hit(18, 105, 0, 0, 3));  // columns 15 .. 21: 20 and 21 both in the window
    EXPECT_FALSE(k.hit(25, 105, 0, 0, 3)); // columns 22 .. 28: all at row 200
    // A gap in the map: the columns around it still pair across it.
    std::vector<int> gap(40, 10);
    for (size_t c = 15; c < 25; ++c)
        gap[c] = -1;
    k.curve(gap);
    EXPECT_FALSE(k.hit(20, 10, 1, 0, 4)); // columns 16 .. 24 hold nothing
    EXPECT_FALSE(k.hit(20, 10, 1, 0, 5)); // columns 15 .. 25: 25 can only close a pair
    EXPECT_TRUE(k.hit(20, 10, 1, 0, 6));  // columns 14 .. 26: 14 opens one
}

TEST(ContainFunction, AParametricCurveIsClosedByItsLastEdge)
{
    Caches k;
    k.curve({}, fnParam2D);
    k.plot.MemParamPolylines[0] = {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}};
    EXPECT_TRUE(k.hit(30, 11, 0, 0, 2));  // drawn edge
    EXPECT_TRUE(k.hit(11, 30, 0, 0, 2));  // the closing edge, never drawn
    EXPECT_FALSE(k.hit(30, 30, 0, 0, 2)); // inside, far from every edge
    EXPECT_FALSE(k.hit(14, 30, 0, 0, 2));
}

TEST(ContainFunction, PointSymbolsAreHitWithinTheRadiusOfTheKeptSamples)
{
    // Samples at columns 100 and 101, drawn at x 100 and 105 (rows 100).
    Caches k;
    k.curve({});
    TSampleSet &m = k.plot.Mem[0];
    m.PixelIndex.assign(102, 0);
    m.PixelX = {100, 105};
    m.PixelY = {100, 100};
    m.PixelIndex[100] = 1;
    m.PixelIndex[101] = 2;
    // Without symbols (extent 0) both samples count; the square from x - 3 to x + 3 with its
    // right edge open, widened by one pixel, covers x - 4 .. x + 3.
    EXPECT_TRUE(k.hit(108, 100, 0, 3, 0));
    EXPECT_FALSE(k.hit(109, 100, 0, 3, 0));
    EXPECT_TRUE(k.hit(96, 97, 0, 3, 0));
    EXPECT_FALSE(k.hit(95, 100, 0, 3, 0));
    EXPECT_FALSE(k.hit(108, 100, 0, 0, 0)); // radius 0: no symbol test
    // Symbols 10 pixels wide: the second sample lies within 10 of the first and is not drawn.
    CFcomposite &f = *k.functions.Functions[0];
    f.PenMode = 1;
    f.PointSymbolExtent = 10;
    EXPECT_FALSE(k.hit(108, 100, 0, 3, 0));
    EXPECT_TRUE(k.hit(103, 100, 0, 3, 0));
}

} // namespace
