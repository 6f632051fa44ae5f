#pragma once
// Samples become ink: the curve, isolated dots, point symbols and error bars of every plotted
// function, drawn either column by column while the sampling pass runs, or all at once from a
// set of samples (the window's caches or the arrays of the pass).
#include <vector>

#include "common/canvas/colors.h"
#include "common/canvas/imagecanvas.h"
#include "graph2d/plot/plotsampling.h"
#include "graph2d/plot/plotstate.h"

namespace jorvane {

struct TGraphFunctionList;

// Where and how the samples are drawn.
struct TCurveView {
    int W = 0, H = 0;      // size of the picture drawn
    double S = 1.0;        // print scale (1 on screen)
    double Kx = 1, Ky = 1; // pixels per unit
    int64_t Oy = 0;        // row of y = 0
    double XMin = 0, InvXScale = 1, InvYScale = 1;
    TColor BackColor = clWhite;
    bool ExpertMode = false; // every pair of defined samples joined
    bool AntiAlias = false;
    // Printing from the screen samples: columns and rows (pixel slots and error lengths
    // included) multiplied by these.
    float StretchX = 1.0f, StretchY = 1.0f;
    bool Printing = false;
};

// A filled dot of a curve `width` pixels wide at (x, y): one pixel for width 1, else a disc of
// radius width div 2, less one when the width is even, times the scale.
void DrawDot(TImageCanvas &canvas, int x, int y, double scale, int width, TColor colour,
             bool antiAlias);

// Every function of the list, in drawing order, from `sets` (index-aligned with the list).
// Fast draws one-pixel lines in the canvas's pen mode; otherwise each function's width, dash
// style and cap.
void DrawSampleSets(TImageCanvas &canvas, const TCurveView &view, TGraphFunctionList &functions,
                    const std::vector<TSampleSet> &sets, bool fast);

// From the window's caches. When printing from the screen samples, `view` must carry the
// screen picture's scales and the stretch factors (PrintStretchView).
void DrawFunctionCurves(TImageCanvas &canvas, const TCurveView &view, const TPlotState2D &plot,
                        TGraphFunctionList &functions, bool fast);
// From the arrays of a pass, at the pass's own scales.
void DrawPassCurves(TImageCanvas &canvas, const TCurveView &view, const TSamplingPass &pass,
                    TGraphFunctionList &functions, bool fast);

// The view that stretches the screen picture's samples (screenW x screenH, window bounds
// xMin .. xMax, yMin .. yMax) onto a picture printW x printH drawn at print scale s.
TCurveView PrintStretchView(TCurveView base, int screenW, int screenH, double xMin, double xMax,
                            double yMin, double yMax, int printW, int printH, double s);

// The progressive drawing of the sampling pass: give it as TSamplingInput::DrawColumn.
class TProgressiveCurves {
public:
    TProgressiveCurves(TImageCanvas &canvas, const TCurveView &view, TGraphFunctionList &functions);
    void operator()(const TPlotColumn &column);

private:
    void symbol(int f, const TPlotSample &s, bool discrete);

    TImageCanvas &canvas_;
    TCurveView view_;
    TGraphFunctionList &functions_;
    std::vector<TDPoint> lastSymbol_;
};

} // namespace jorvane
