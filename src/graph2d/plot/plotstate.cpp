/*
 * Matches the window's sample caches to its function list and turns cached parametric samples into
 * pixel polylines. CheckSampleCaches picks the entry that can serve each function by comparing
 * keys and expression texts; the helpers before it shift, drop or invalidate entries.
 * MakeDynPointArrayCaseParamFComposite goes through slotPixel, which reads the Draw fields of the
 * plot state, so a redraw must set those fields before it asks for polylines. The caches hold
 * values in user units, hence the same samples can be placed again under another vertical scale.
 */
#include "graph2d/plot/plotstate.h"

#include <cmath>

#include "common/maths/rounding.h"
#include "graph2d/plot/graphstate.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// Pixel of a cached value slot with the drawing fields of the last redraw.
TPoint slotPixel(const TPlotState2D &p, const TGraphState2D &g, const TSampleSet &m, int slot)
{
    // Cached abscissas include XScale, so it is divided out first: X = 3 with XScale 2, XMin -1
    // and 100 pixels per unit gives (1.5 + 1) * 100 = column 250. The clamp below keeps far values
    // from wrapping when they are narrowed to 32 bits.
    const double column = (m.X[size_t(slot)] * p.DrawInvXScale - g.XMin) * p.DrawScaleX;
    const double row = double(p.DrawOriginPY) - m.Values[size_t(slot)].Real * p.DrawInvYScale * p.DrawScaleY;
    return TPoint{int32_t(std::clamp<int64_t>(RoundToInt64(column), INT32_MIN, INT32_MAX)),
                  int32_t(std::clamp<int64_t>(RoundToInt64(row), INT32_MIN, INT32_MAX))};
}

bool samePoint(TPoint a, TPoint b)
{
    return a.X == b.X && a.Y == b.Y;
}

} // namespace

void BmpDrawingMemFuncArraysSetLength(TPlotState2D &p, int n)
{
    p.Mem.resize(size_t(std::max(n, 0)));
}

void BmpDrawingMemFuncArraysAssign(TPlotState2D &p, int dest, int src)
{
    if (dest < 0 || src < 0 || size_t(dest) >= p.Mem.size() || size_t(src) >= p.Mem.size())
        return;
    p.Mem[size_t(dest)] = p.Mem[size_t(src)];
    auto &poly = p.MemParamPolylines;
    if (size_t(dest) < poly.size() && size_t(src) < poly.size())
        poly[size_t(dest)] = poly[size_t(src)];
}

void RemoveSampleCacheEntry(TPlotState2D &p, int r)
{
    const int n = int(p.Mem.size());
    if (r < 0 || r >= n)
        return;
    // Copying upwards from r overwrites the removed entry: with n = 4 and r = 1, entries 2 and 3
    // land in 1 and 2, then the last one is cut off.
    for (int k = r; k <= n - 2; ++k)
        BmpDrawingMemFuncArraysAssign(p, k, k + 1);
    BmpDrawingMemFuncArraysSetLength(p, n - 1);
    if (p.MemParamPolylines.size() > size_t(n - 1))
        p.MemParamPolylines.resize(size_t(n - 1));
}

void ClearBmpDrawingMemFuncArrays(TPlotState2D &p, TGraphFunctionList &functions)
{
    functions.Functions.clear();
    functions.FunctionOrder.clear();
    functions.EntryFunctionPairs.clear();
    p.Mem.clear();
    p.MemParamPolylines.clear();
    p.PictureIncomplete = false;
}

bool &RedrawAfterDocumentLoad()
{
    static bool afterLoad = false;
    return afterLoad;
}

void ClearSampleCacheKey(TPlotState2D &p, const QString &expressionText)
{
    // Only the text is emptied. CheckSampleCaches ignores entries without text, so the function is
    // computed again although its samples stay in place.
    for (TSampleSet &m : p.Mem)
        if (m.Expression == expressionText)
            m.Expression.clear();
}

void MakeDynPointArrayCaseParamFComposite(TPlotState2D &p, const TGraphState2D &g,
                                          TGraphFunctionList &functions)
{
    const int count = functions.FunctionCount();
    p.MemParamPolylines.assign(size_t(count), {});
    for (int f = 0; f < count && size_t(f) < p.Mem.size(); ++f) {
        if (functions.Functions[size_t(f)]->GetNature() != fnParam2D)
            continue;
        const TSampleSet &m = p.Mem[size_t(f)];
        std::vector<TPolyline> &lines = p.MemParamPolylines[size_t(f)];
        if (m.PixelIndex.size() < 2)
            continue;
        TPoint last{-32000, -32000};
        bool gap = false;
        TPolyline *current = nullptr;
        const size_t positions = std::min(m.PixelIndex.size(), m.ValueIndex.size());
        for (size_t j = 0; j + 1 < positions; ++j) {
            // A segment is dropped only when both ends are undrawable; the next usable segment
            // then starts a new polyline, so no line bridges the hole.
            if (m.PixelIndex[j] <= 0 && m.PixelIndex[j + 1] <= 0) {
                gap = true;
                continue;
            }
            if (gap || !current) {
                lines.emplace_back();
                current = &lines.back();
                gap = false;
            }
            // Indices are 1-based, so 0 (no value) becomes -1 and is refused below.
            const int a = m.ValueIndex[j] - 1, b = m.ValueIndex[j + 1] - 1;
            const int slotCount = int(std::min(m.Values.size(), m.X.size()));
            if (a < 0 || b < 0 || a >= slotCount || b >= slotCount)
                continue;
            const TPoint P = slotPixel(p, g, m, a);
            if (samePoint(P, last))
                continue;
            current->push_back(P);
            const TPoint Q = slotPixel(p, g, m, b);
            if (!samePoint(Q, P)) {
                current->push_back(Q);
                last = Q;
            } else {
                last = P;
            }
        }
    }
}

TCacheCheck CheckSampleCaches(TPlotState2D &p, const TGraphState2D &g, TGraphFunctionList &functions,
                              int width)
{
    const int count = functions.FunctionCount();
    TCacheCheck c;
    c.NeedsCompute.assign(size_t(count), true);
    c.CacheIndex.assign(size_t(count), 0);
    const bool numberModeReal = evalState().BNumberModeReal;
    if (p.LastNumberModeReal != numberModeReal)
        p.UseCachedSamples = false;
    if (count > 0 && !p.Mem.empty() && p.LastNumberModeReal == numberModeReal) {
        std::vector<QString> texts;
        texts.reserve(size_t(count));
        for (const CFcompositePtr &f : functions.Functions)
            texts.push_back(f->GetExpressionText());
        for (size_t j = 0; j < p.Mem.size(); ++j) {
            const TSampleKey &key = p.Mem[j].Key;
            // The comparison is exact, and the vertical fields of the key are deliberately left
            // out of it.
            if (key.XMin != g.XMin || key.XMax != g.XMax || key.XScale != g.XScale || key.Width != width)
                continue;
            for (int k = 0; k < count; ++k) {
                // One entry may serve several functions with the same text. When several entries
                // match, the last wins: matches at 0 and 2 leave CacheIndex 2.
                if (!p.Mem[j].Expression.isEmpty() && texts[size_t(k)] == p.Mem[j].Expression) {
                    c.NeedsCompute[size_t(k)] = false;
                    c.CacheIndex[size_t(k)] = int(j);
                }
            }
        }
    }
    // Stored last, because the tests above need the mode of the previous redraw.
    p.LastNumberModeReal = numberModeReal;
    return c;
}

} // namespace jorvane
