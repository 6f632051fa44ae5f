#pragma once
// The sampling pass of a full redraw: every plotted function becomes samples, a pair per pixel
// column for a function of x and a pair per parameter step for a parametric curve. The pass is
// column-major (all functions advance together, in drawing order), so a pass stopped early
// leaves every function computed up to the same column; its samples become the caches
// (CommitSampleCaches) and the next pass with the same keys resumes there.
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "graph2d/plot/plotstate.h"
#include "language/engine/commondecl.h"
#include "language/engine/evaluator.h"
#include "values/complexdata.h"

namespace jorvane {

struct EvalState;
struct PlottingSlot;

// One sample of a pass.
struct TPlotSample {
    TComplexData Value;
    double X = 0;     // abscissa (real part of x(t) for a parametric curve)
    double XImag = 0; // imaginary part of x(t)
    double Err[3] = {0, 0, 0}; // statistical, upper and lower systematic errors
    int64_t PX = 0, PY = 0;    // pixel column and row; row -1 off scale
    int64_t ErrLen[3] = {0, 0, 0}; // error-bar lengths in pixels; -1 off scale
    bool HasError = false;
    bool Drawable = false;
    bool Stored = false;
};

// One column of one function, as the curve drawing receives it while the pass runs.
struct TPlotColumn {
    int Function = 0; // index in the window's list
    int Column = 0;   // 1 .. the function's column count
    const TPlotSample *Left = nullptr;
    const TPlotSample *Right = nullptr;
};

struct TSamplingInput {
    QImage *Picture = nullptr; // the picture being drawn (the curve drawing's business)
    int W = 0, H = 0;          // its size
    double S = 1.0;            // print scale (1 on screen)
    double Kx = 1, Ky = 1;     // pixels per unit
    int64_t Oy = 0;            // row of y = 0
    // Called before each function of each column; false ends the pass there.
    std::function<bool()> Check;
    // Progressive drawing of a column; may be empty.
    std::function<void(const TPlotColumn &)> DrawColumn;
};

class TSamplingPass {
public:
    TSamplingPass(TPlotState2D &plot, const TGraphState2D &graph, TGraphFunctionList &functions,
                  const TCacheCheck &check, const TSamplingInput &input);
    ~TSamplingPass();
    TSamplingPass(const TSamplingPass &) = delete;
    TSamplingPass &operator=(const TSamplingPass &) = delete;

    // Runs the pass; false when the check ended it before the last column.
    bool Run();

    // Per function, in the order of the window's list.
    std::vector<TSampleSet> Sets;
    std::vector<TFCompositeNature> Natures;
    std::vector<int> Columns; // n of each function
    std::vector<bool> Failed;
    // Extremes of the real part of the last function over the samples of the pass (computed
    // or cached), for the report; 1e308 and -1e308 when none.
    double ReportMin = 1e308, ReportMax = -1e308;
    // Columns in which the last function has a drawable sample.
    int DrawableColumns = 0;
    // Evaluations made (tests and benchmarks).
    int64_t Evaluations = 0;

private:
    void prepare();
    bool wholeFromCache(int f) const;
    void runFromCache(int f);
    void plainFromCache(int f, const TSampleSet &cache);
    void computeSample(int f, int k, bool first, TPlotSample &s);
    void evaluate(int f, int k, TPlotSample &s);
    void finishSample(int f, TPlotSample &s, int k);
    void placeSample(int f, TPlotSample &s, int k) const;
    void countDrawable(int f, const TPlotSample &left, const TPlotSample &right);
    void storePixels(int f, int i, const TPlotSample &left, const TPlotSample &right);
    void store(int f, int i, const TPlotSample &left, const TPlotSample &right);
    void setFlags(bool first, int f, int column);

    TPlotState2D &plot_;
    const TGraphState2D &graph_;
    TGraphFunctionList &functions_;
    TCacheCheck check_;
    TSamplingInput in_;
    EvalState &es_;
    PlottingSlot *slot_ = nullptr; // this window's entry in plottingState()
    std::vector<TPlotSample> samples_; // two per function: a column's left and right
    std::vector<TPointEvaluator> points_; // each function's evaluator, found on its first sample
    std::vector<TComplexData> tMin_, tMax_;
    std::vector<uint8_t> discrete_, param_;
    std::vector<uint8_t> fromCache_; // served whole from its cache before the columns
    std::vector<int32_t> rows_;      // plainFromCache's rows
    double lmax_ = 0, lmin_ = 0, dx_ = 1, invXScale_ = 1, invYScale_ = 1;
};

// The pass's samples become the window's caches, then the parametric polylines are rebuilt.
void CommitSampleCaches(TPlotState2D &plot, const TGraphState2D &graph,
                        TGraphFunctionList &functions, TSamplingPass &pass);

// Columns of a parametric curve of `points` points drawn at print scale s: fewer than 2 points
// count as 2, and the columns are round((points - 1) * s), at least 1.
int ParametricColumns(int points, double s);

} // namespace jorvane
