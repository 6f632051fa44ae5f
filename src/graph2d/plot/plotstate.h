#pragma once
// What a 2D graph window keeps for its redraw between two redraws: the geometry of the last
// picture, the redraw state, and for every plotted function a cache of the samples of its last
// computation. A redraw takes a function's samples from its cache while nothing they depend on
// changed (x bounds, XScale, picture width, expression text, real or complex mode), so a
// vertical zoom or pan, a colour or an object change evaluates nothing.
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "common/maths/planetypes.h"
#include "values/complexdata.h"

namespace jorvane {

struct TGraphFunctionList;
class TGraphState2D;

// What the samples of a computation depend on.
struct TSampleKey {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0, XScale = 0, YScale = 0, Width = 0, Height = 0;
};

// The samples of one function: a cache entry, or what a pass computes. A function of n columns
// has sample positions 0 .. n (column i joins positions i - 1 and i) and two slots per column
// (2i - 2 and 2i - 1, 0-based, for its left and right sample).
struct TSampleSet {
    std::vector<int32_t> PixelIndex; // per position: 1-based pixel slot, 0 not drawable
    std::vector<int32_t> PixelX, PixelY;
    std::vector<int32_t> PixelErrStat, PixelErrSystUp, PixelErrSystDown; // points with errors only
    std::vector<int32_t> ValueIndex; // per position: 1-based value slot, 0 no value
    std::vector<double> X;     // abscissa (real part of x(t) for a parametric curve)
    std::vector<double> XImag; // imaginary part of x(t), parametric curves only
    std::vector<TComplexData> Values;
    std::vector<double> ErrStat, ErrSystUp, ErrSystDown; // points with errors only
    double MaxValue = -1.7e308, MinValue = 1.7e308;
    TSampleKey Key;
    QString Expression;
    // Positions 0 .. Computed - 1 were evaluated by the pass that made the set: one of them
    // without a value slot has no value and is not evaluated again. 0 when unknown (samples
    // read from a document): a position without value is then evaluated again.
    int32_t Computed = 0;
    // The sample one column beyond the picture (position n of a function of x): evaluated,
    // counted in the extremes, never drawn nor stored in the slots; kept here so that a
    // redraw from the caches need not evaluate it again.
    bool HasEdge = false;
    TComplexData EdgeValue;
    double EdgeX = 0;
};

using TPolyline = std::vector<TPoint>;

// The window fields of the plotting core.
struct TPlotState2D {
    QImage GraphBitmap;
    QImage PrintBitmap;
    bool Printing = false;
    bool PrintAborted = false;
    uint8_t DrawingState = 0; // 0 idle, 1 a redraw runs, 2 a restart is requested
    int32_t RedrawCount = 0;
    bool UseCachedSamples = false;
    // The last screen pass ended before its last column (the Stop button, the window closed):
    // the picture shows the functions only up to the column reached, and the next full redraw
    // resumes from the caches.
    bool PictureIncomplete = false;
    bool LastNumberModeReal = false;
    // Set while sampling; the integral operators read them through plottingState().
    bool PlotFirstSample = false, PlotNextSample = false;
    int32_t PlotFunctionIndex = 0, PlotColumn = 0;
    // Slot of this window in plottingState(): 0 main 2D window, 1 its clone.
    int PlottingSlot = 0;

    int32_t ScreenWidth = 0, ScreenHeight = 0;
    int32_t PixelWidth = 0, PixelHeight = 0;
    int64_t OriginPX = 0, OriginPY = 0;
    double PixPerUnitX = 1, PixPerUnitY = 1, UnitPerPixX = 1, UnitPerPixY = 1;
    double DrawScaleX = 1, DrawScaleY = 1, DrawInvXScale = 1, DrawInvYScale = 1;
    int64_t DrawOriginPY = 0;
    double PrintReduction = 2.0;

    // The caches, one entry per function of the window's list, index-aligned with it.
    std::vector<TSampleSet> Mem;
    // Pixel polylines of the parametric curves, rebuilt from the caches; entries of other
    // functions are empty.
    std::vector<std::vector<TPolyline>> MemParamPolylines;
    // The arrays of the last sampling pass, kept for the next one so that a redraw does not
    // allocate them again.
    std::vector<TSampleSet> SpareSets;
};

// Every cache array to n entries, keeping the first ones (the polylines are left alone).
void BmpDrawingMemFuncArraysSetLength(TPlotState2D &p, int n);
// Entry src copied over entry dest (both must exist).
void BmpDrawingMemFuncArraysAssign(TPlotState2D &p, int dest, int src);
// Removes function r of the caches: the later entries move down.
void RemoveSampleCacheEntry(TPlotState2D &p, int r);
// Removes every function of the window and empties the caches.
void ClearBmpDrawingMemFuncArrays(TPlotState2D &p, TGraphFunctionList &functions);
// Up around the first redraw after a document was read (with the window's UseCachedSamples):
// the curves are drawn from the samples the document held and the parametric polylines are
// built again from them, nothing is evaluated.
bool &RedrawAfterDocumentLoad();
// Forgets the samples kept under this expression text.
void ClearSampleCacheKey(TPlotState2D &p, const QString &expressionText);
// Rebuilds the pixel polylines of the parametric curves from the caches.
void MakeDynPointArrayCaseParamFComposite(TPlotState2D &p, const TGraphState2D &g,
                                          TGraphFunctionList &functions);

// Which functions a redraw must evaluate again, and which cache entry serves the others.
struct TCacheCheck {
    std::vector<bool> NeedsCompute;
    std::vector<int> CacheIndex;
};
// At the start of a full redraw of a picture `width` pixels wide.
TCacheCheck CheckSampleCaches(TPlotState2D &p, const TGraphState2D &g, TGraphFunctionList &functions,
                              int width);

} // namespace jorvane
