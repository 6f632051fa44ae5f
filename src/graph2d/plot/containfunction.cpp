#include "graph2d/plot/containfunction.h"

#include <algorithm>

#include "common/maths/planegeometry.h"
#include "graph2d/plot/plotstate.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

namespace {

// The curve of a function of x passes near (x, y) when two samples at most 2 * tol columns
// apart (the first in columns x - tol .. x + tol - 1, the second at or right of it, up to
// x + tol) span the rows y - tol .. y + tol between them: one is not above the band and one is
// not below it. Walking the columns from the right and remembering whether a sample already
// seen lies not above, not below or within the band answers for every first sample at once.
bool nearCurve(const TSampleSet &m, int x, int y, int tol)
{
    const int64_t columns = int64_t(m.PixelIndex.size());
    const size_t slotCount = std::min(m.PixelX.size(), m.PixelY.size());
    const int64_t low = int64_t(y) - tol, high = int64_t(y) + tol;
    bool anyNotAbove = false, anyNotBelow = false, anyInside = false;
    for (int i = tol; i >= -tol; --i) {
        const int64_t c = int64_t(x) + i;
        if (c < 0 || c >= columns)
            continue;
        const int32_t idx = m.PixelIndex[size_t(c)];
        if (idx <= 0 || size_t(idx) > slotCount)
            continue;
        const int64_t row = m.PixelY[size_t(idx - 1)];
        const bool notAbove = row >= low, notBelow = row <= high;
        anyNotAbove = anyNotAbove || notAbove;
        anyNotBelow = anyNotBelow || notBelow;
        anyInside = anyInside || (notAbove && notBelow);
        if (i == tol)
            continue; // the rightmost column only closes pairs
        if (anyInside || (notAbove && anyNotBelow) || (notBelow && anyNotAbove))
            return true;
    }
    return false;
}

bool nearPolylines(const std::vector<TPolyline> &lines, int x, int y, int tol)
{
    const TPoint p{x, y};
    for (const TPolyline &l : lines) {
        if (l.empty())
            continue;
        const int n = int(l.size());
        if (PointNearPolygonEdge(p, l.data(), n, tol))
            return true;
        // The closing edge, drawn or not.
        const TPoint closing[2] = {l.back(), l.front()};
        if (n > 1 && PointNearPolygonEdge(p, closing, 2, tol))
            return true;
    }
    return false;
}

// A point symbol drawn at a kept sample covers (x, y).
bool onPointSymbol(const TSampleSet &m, int x, int y, int radius, double extent)
{
    const size_t slotCount = std::min(m.PixelX.size(), m.PixelY.size());
    const double e2 = extent * extent;
    double lastX = -1000, lastY = -1000;
    // The symbol's square from (sx - radius, sy - radius) to (sx + radius, sy + radius), right
    // and bottom edges open, widened by one pixel on every side.
    const int64_t px = x, py = y, r = radius;
    for (int32_t idx : m.PixelIndex) {
        if (idx <= 0 || size_t(idx) > slotCount)
            continue;
        const int32_t sx = m.PixelX[size_t(idx - 1)], sy = m.PixelY[size_t(idx - 1)];
        const double dx = sx - lastX, dy = sy - lastY;
        if (dx * dx + dy * dy <= e2)
            continue;
        lastX = sx;
        lastY = sy;
        if (sx - r - 1 <= px && px <= sx + r && sy - r - 1 <= py && py <= sy + r)
            return true;
    }
    return false;
}

} // namespace

bool ContainFunction(const TPlotState2D &plot, const TGraphFunctionList &functions, int x, int y,
                     int n, int radius, int tolerance)
{
    if (n < 0 || n >= functions.FunctionCount() || !functions.Functions[size_t(n)])
        return false;
    const CFcomposite &f = *functions.Functions[size_t(n)];
    // A function the last redraw did not sample has no positions: it is not under the mouse.
    const TSampleSet *m = size_t(n) < plot.Mem.size() ? &plot.Mem[size_t(n)] : nullptr;
    if (tolerance > 0) {
        if (f.Nature == fnParam2D) {
            if (size_t(n) < plot.MemParamPolylines.size()
                && nearPolylines(plot.MemParamPolylines[size_t(n)], x, y, tolerance))
                return true;
        } else if (m && nearCurve(*m, x, y, tolerance)) {
            return true;
        }
    }
    if (radius >= 1 && m)
        return onPointSymbol(*m, x, y, radius, f.GetPointSymbolExtent());
    return false;
}

} // namespace jorvane
