/*
 * Draws sampled functions on a canvas as joined lines (PenMode 0), point symbols (1) or both (2).
 * DrawSampleSets, DrawFunctionCurves and DrawPassCurves all go through drawSets, which follows the
 * drawing order of the function list, wraps each sample set in a SetReader and hands it to
 * drawFunction. TProgressiveCurves draws column by column instead, from the samples it is called
 * with, and remembers the last symbol of each function between calls. PrintStretchView prepares a
 * view that enlarges screen samples to a printed size. In the sample sets, slot numbers start at 1
 * and 0 means no sample.
 */
#include "graph2d/plot/plotcurves.h"

#include <algorithm>
#include <climits>

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

namespace {

// Stands for "no symbol yet": it lies so far outside the picture (about 1414 pixels from the
// origin) that the overlap test lets the first symbol through.
const TDPoint kNoSymbol{-1000.0, -1000.0};

// A symbol unless it would overlap the last one drawn (discrete functions draw them all).
void drawSymbol(TImageCanvas &canvas, CFcomposite &f, const TCurveView &view, TDPoint &last,
                bool discrete, int x, int y, int stat, int up, int down)
{
    // An extent of 6 drops a symbol 6 pixels away and keeps one 7 pixels away. The last position
    // moves only when a symbol is drawn, so dense samples are thinned out evenly rather than all
    // dropped.
    const double ext = f.GetPointSymbolExtent();
    const double dx = x - last.X, dy = y - last.Y;
    if (!discrete && dx * dx + dy * dy <= ext * ext)
        return;
    f.DrawPointSymbol(canvas, x, y, stat, up, down, view.S, view.BackColor);
    last = TDPoint{double(x), double(y)};
}

int stretched(int v, float factor)
{
    return factor == 1.0f ? v : RoundToInt32(double(v) * double(factor));
}

// The samples of one function as the renderers read them.
struct SetReader {
    const TSampleSet &m;
    const TCurveView &view;
    bool param, discrete;
    // 1 when the last position is read twice: cached arrays of a function of x shorter than
    // the picture's W + 1 positions (as older documents keep them), drawn on the screen.
    int repeatLast = 0;

    int stored() const { return int(m.ValueIndex.size()); }
    int positions() const { return stored() + repeatLast; }
    // Maps the repeated position back to the last stored sample: 500 stored and one repeated make
    // position 500 read entry 499. Needs at least one stored entry, which drawFunction ensures by
    // refusing fewer than two positions.
    size_t at(int k) const { return size_t(std::min(k, stored() - 1)); }
    int value(int k) const { return m.ValueIndex[at(k)]; }
    int pixel(int k) const { return at(k) < m.PixelIndex.size() ? m.PixelIndex[at(k)] : 0; }
    bool valid(int slot, size_t size) const { return slot >= 1 && size_t(slot) <= size; }
    double re(int k) const { return m.Values[size_t(value(k) - 1)].Real; }
    // Computes the position from the value, not from the pixel arrays, so samples outside the
    // picture get one too. A function of x uses its position number as column; a parametric one
    // converts its stored X. With Oy = 100, Ky = 100 and InvYScale = 1, a value of 0.5 falls on
    // row 50, then the stretch applies. Needs a non-zero value slot.
    TDPoint point(int k) const
    {
        const size_t v = size_t(value(k) - 1);
        const double col = param ? (m.X[v] * view.InvXScale - view.XMin) * view.Kx : double(k);
        const double row = double(view.Oy) - m.Values[v].Real * view.InvYScale * view.Ky;
        return TDPoint{col * double(view.StretchX), row * double(view.StretchY)};
    }
    struct Pix {
        int x, y, err[3];
    };
    // Error lengths stay 0 unless the function is discrete and has them stored for this slot.
    Pix pix(int slot) const
    {
        const size_t p = size_t(slot - 1);
        Pix r{stretched(m.PixelX[p], view.StretchX), stretched(m.PixelY[p], view.StretchY), {0, 0, 0}};
        if (discrete && p < m.PixelErrStat.size()) {
            r.err[0] = stretched(m.PixelErrStat[p], view.StretchY);
            r.err[1] = stretched(m.PixelErrSystUp[p], view.StretchY);
            r.err[2] = stretched(m.PixelErrSystDown[p], view.StretchY);
        }
        return r;
    }
};

void drawFunction(TImageCanvas &canvas, const TCurveView &view, CFcomposite &f,
                  const SetReader &r, bool fast)
{
    const int n = r.positions();
    if (n < 2 || r.m.PixelIndex.size() < size_t(r.stored()))
        return;
    // Every slot index read below must lie within the arrays.
    for (int k = 0; k < r.stored(); ++k) {
        // One bad slot drops the whole function: re, point and pix index the arrays without any
        // check of their own.
        if (r.value(k) != 0 && !r.valid(r.value(k), std::min(r.m.Values.size(), r.m.X.size())))
            return;
        if (r.pixel(k) != 0
            && !r.valid(r.pixel(k), std::min(r.m.PixelX.size(), r.m.PixelY.size())))
            return;
    }
    const int mode = f.PenMode;
    if (mode == 0 || mode == 2) {
        // Holds the two ends of each accepted segment in turn, so an inner point appears twice. It
        // is drawn as one curve when the line breaks or the samples end.
        TDynArrayTDPoint run;
        auto flush = [&] {
            if (run.size() > 1)
                f.DrawCurve(canvas, run, view.S, fast);
            run.clear();
        };
        int prevSign = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const bool v0 = r.value(k) != 0, v1 = r.value(k + 1) != 0;
            // Two positions in a row without a value end the run; a single one adds no segment but
            // leaves the run open.
            if (!v0 && !v1) {
                flush();
            } else if (v0 && v1) {
                const double d = r.re(k + 1) - r.re(k);
                const int sign = (d > 0) - (d < 0);
                // Outside expert mode, a change of direction with an end that has no pixel counts
                // as a jump, not as part of the curve. Near a pole, values rising to 50 and then
                // falling to -50 give signs 1 and -1, product -1, so the line is cut. The first
                // segment passes because prevSign is 0.
                const bool accepted = view.ExpertMode || (r.pixel(k) > 0 && r.pixel(k + 1) > 0)
                                      || sign * prevSign >= 0;
                prevSign = sign;
                if (!accepted) {
                    flush();
                    continue;
                }
                TDPoint a = r.point(k), b = r.point(k + 1);
                bool visible = false;
                // The rectangle is the target size, since point has already applied the stretch.
                // Note the argument order: the second ordinate comes after the bounds.
                ClipSegmentToRect(a.X, b.X, a.Y, 0, view.W - 1, 0, view.H - 1, b.Y, visible);
                if (visible) {
                    run.push_back(a);
                    run.push_back(b);
                } else {
                    flush();
                }
            }
        }
        flush();
        // A value next to a missing one gets a dot, so that a lone sample, which forms no segment,
        // still shows.
        if (!r.param) {
            const int width = int(RoundHalfEven(f.Width * view.S));
            for (int k = 0; k + 1 < n; ++k) {
                const int p0 = r.pixel(k), p1 = r.pixel(k + 1);
                if (p0 == 0 && p1 == 0)
                    continue;
                const bool v0 = r.value(k) != 0, v1 = r.value(k + 1) != 0;
                if (v0 == v1)
                    continue;
                const int slot = v0 ? p0 : p1;
                if (slot == 0)
                    continue;
                const auto p = r.pix(slot);
                DrawDot(canvas, p.x, p.y, view.S, width, f.Color, view.AntiAlias);
            }
        }
    }
    // Comes after the lines so that in mode 2 the symbols lie on top of them.
    if (mode == 1 || mode == 2) {
        TDPoint last = kNoSymbol;
        for (int k = 0; k + 1 < n; ++k) {
            const int p0 = r.pixel(k), p1 = r.pixel(k + 1);
            if (p0 == 0 && p1 == 0)
                continue;
            // A side without a pixel borrows the other one. Both then coincide, and the second
            // symbol is dropped by the equal-column test in mode 2 or, for functions that are not
            // discrete, by the overlap test.
            const auto left = r.pix(p0 ? p0 : p1), right = r.pix(p1 ? p1 : p0);
            drawSymbol(canvas, f, view, last, r.discrete, left.x, left.y, left.err[0],
                       left.err[1], left.err[2]);
            if (mode == 2 && left.x == right.x)
                continue;
            drawSymbol(canvas, f, view, last, r.discrete, right.x, right.y, right.err[0],
                       right.err[1], right.err[2]);
        }
    }
}

void drawSets(TImageCanvas &canvas, const TCurveView &view, TGraphFunctionList &functions,
              const std::vector<TSampleSet> &sets, const std::vector<TFCompositeNature> *natures,
              bool fast, bool fromCaches = false)
{
    const int count = functions.FunctionCount();
    for (int fi : functions.FunctionOrder) {
        if (fi < 0 || fi >= count || size_t(fi) >= sets.size() || !functions.Functions[size_t(fi)])
            continue;
        CFcomposite &f = *functions.Functions[size_t(fi)];
        // A sampling pass brings the natures its samples were taken with; these win over the
        // function's current nature, which decides how the arrays are read.
        const TFCompositeNature nature =
            natures && size_t(fi) < natures->size() ? (*natures)[size_t(fi)] : f.Nature;
        SetReader r{sets[size_t(fi)], view, nature == fnParam2D, nature == fnDiscret};
        if (fromCaches && !view.Printing && !r.param && r.stored() >= 1
            && r.stored() < view.W + 1)
            r.repeatLast = 1;
        drawFunction(canvas, view, f, r, fast);
    }
}

} // namespace

void DrawDot(TImageCanvas &canvas, int x, int y, double scale, int width, TColor colour,
             bool antiAlias)
{
    if (width <= 1) {
        if (x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height())
            canvas.SetPixel(x, y, colour);
        return;
    }
    TCanvasStateSaver saver(canvas);
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    canvas.Brush.Style = bsSolid;
    // Keeps the diameter 2 * radius + 1 within the width: 5 gives radius 2, while 4 gives 1.
    int radius = width / 2;
    if (width % 2 == 0)
        --radius;
    if (antiAlias)
        GPDrawDisc(canvas, TDPoint{double(x), double(y)}, RoundHalfEven(radius * scale), colour, true);
    else
        DrawSolidCircle(canvas, x, y, radius);
}

void DrawSampleSets(TImageCanvas &canvas, const TCurveView &view, TGraphFunctionList &functions,
                    const std::vector<TSampleSet> &sets, bool fast)
{
    drawSets(canvas, view, functions, sets, nullptr, fast);
}

void DrawFunctionCurves(TImageCanvas &canvas, const TCurveView &view, const TPlotState2D &plot,
                        TGraphFunctionList &functions, bool fast)
{
    drawSets(canvas, view, functions, plot.Mem, nullptr, fast, true);
}

void DrawPassCurves(TImageCanvas &canvas, const TCurveView &view, const TSamplingPass &pass,
                    TGraphFunctionList &functions, bool fast)
{
    // The samples of a pass are drawn at the very positions they hold, so any stretch of the
    // caller's view is removed from the copy.
    TCurveView v = view;
    v.StretchX = v.StretchY = 1.0f;
    drawSets(canvas, v, functions, pass.Sets, &pass.Natures, fast);
}

TCurveView PrintStretchView(TCurveView base, int screenW, int screenH, double xMin, double xMax,
                            double yMin, double yMax, int printW, int printH, double s)
{
    // An empty screen or domain, or a bound that is not a number, returns the view unchanged and
    // avoids dividing by zero.
    if (screenW < 1 || screenH < 1 || !(xMax > xMin) || !(yMax > yMin))
        return base;
    // Scales stay in screen pixels, as the stored samples are; the stretch brings both to the
    // page. A screen 501 wide over -10 to 10 gives Kx = 25, so x = 0 is column 250; printed 2004
    // wide, the stretch is 4 and the column 1000.
    base.Kx = (screenW - 1) / (xMax - xMin);
    base.Ky = (screenH - 1) / (yMax - yMin);
    base.Oy = RoundToInt64(yMax * base.Ky);
    base.StretchX = float(double(printW) / screenW);
    base.StretchY = float(double(printH) / screenH);
    base.W = printW;
    base.H = printH;
    base.S = s;
    return base;
}

TProgressiveCurves::TProgressiveCurves(TImageCanvas &canvas, const TCurveView &view,
                                       TGraphFunctionList &functions)
    : canvas_(canvas), view_(view), functions_(functions),
      lastSymbol_(size_t(functions.FunctionCount()), kNoSymbol)
{
}

void TProgressiveCurves::symbol(int f, const TPlotSample &s, bool discrete)
{
    // Error lengths are 64-bit here and are clamped, since a plain conversion could wrap to a
    // wrong length.
    auto err = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    drawSymbol(canvas_, *functions_.Functions[size_t(f)], view_, lastSymbol_[size_t(f)], discrete,
               int(s.PX), int(s.PY), err(s.ErrLen[0]), err(s.ErrLen[1]), err(s.ErrLen[2]));
}

void TProgressiveCurves::operator()(const TPlotColumn &c)
{
    if (c.Function < 0 || c.Function >= functions_.FunctionCount() || !c.Left || !c.Right
        || !functions_.Functions[size_t(c.Function)])
        return;
    // The function list may have grown since construction.
    if (size_t(c.Function) >= lastSymbol_.size())
        lastSymbol_.resize(size_t(functions_.FunctionCount()), kNoSymbol);
    // Column 1 starts a new sweep of the function, so the symbol left by the previous one must not
    // suppress the first.
    if (c.Column == 1)
        lastSymbol_[size_t(c.Function)] = kNoSymbol;
    CFcomposite &f = *functions_.Functions[size_t(c.Function)];
    const bool discrete = f.Nature == fnDiscret;
    const TPlotSample &l = *c.Left, &r = *c.Right;
    const int mode = f.PenMode;
    if (mode == 0 || mode == 2) {
        // Only pairs with both ends drawable are joined; unlike drawFunction, nothing is clipped
        // at the border here.
        if (l.Drawable && r.Drawable) {
            f.DrawSegment(canvas_, int(l.PX), int(r.PX), int(l.PY), int(r.PY), view_.S, true);
            if (mode == 2) {
                symbol(c.Function, l, discrete);
                symbol(c.Function, r, discrete);
            }
        } else if ((l.Drawable || r.Drawable) && !discrete) {
            // With a single drawable end a dot marks it; a discrete function draws nothing for
            // such a column in modes 0 and 2.
            const TPlotSample &s = l.Drawable ? l : r;
            DrawDot(canvas_, int(s.PX), int(s.PY), view_.S, int(RoundHalfEven(f.Width * view_.S)),
                    f.Color, view_.AntiAlias);
            if (mode == 2)
                symbol(c.Function, s, discrete);
        }
    } else if (mode == 1) {
        if (l.Drawable)
            symbol(c.Function, l, discrete);
        if (r.Drawable)
            symbol(c.Function, r, discrete);
    }
}

} // namespace jorvane
