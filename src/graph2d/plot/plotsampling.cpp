/*
 * Samples every listed function of a 2D graph at the column boundaries of the picture and turns
 * the values into pixel rows, reusing cached values where they still stand. The constructor sizes
 * the arrays; Run then finishes the functions wholly covered by their cache and advances the
 * others together, column by column. A computed sample passes through computeSample, evaluate if
 * no cache answers, finishSample and placeSample, then store. Column i joins positions i - 1 and i
 * and owns slots 2i - 2 and 2i - 1; the index arrays hold slot + 1, with 0 for no slot. The caches
 * in plot_.Mem are read throughout the pass, so CommitSampleCaches may replace them only after
 * Run.
 */
#include "graph2d/plot/plotsampling.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/maths/domainnodes.h"
#include "common/maths/rounding.h"
#include "graph2d/plot/graphstate.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "language/hosts/graphhost.h"
#include "numerics/dftint.h"
#include "operators/plottingstate.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

const QString &UndefinedText()
{
    static const QString text = QStringLiteral("f non définie");
    return text;
}

// True when none of the three error channels holds a text. evaluate uses it to tell a malformed
// result from a point that already reported its own error.
bool noErrorText(const EvalState &es)
{
    return es.ErrorText.isEmpty() && es.MathErrorText.isEmpty() && es.DeferredErrorText.isEmpty();
}


// The upper bound is inclusive: callers pass size - 1, so a picture of width 0 gives last = -1 and
// nothing is in range.
bool inRange(int64_t v, int64_t last)
{
    return v >= 0 && v <= last;
}

// Uses assign rather than resize, because the arrays are reused between passes and values left
// from the previous one must be overwritten too.
void setSize(std::vector<int32_t> &v, size_t n) { v.assign(n, 0); }
void setSize(std::vector<double> &v, size_t n) { v.assign(n, 0.0); }

// A set as a new one, its arrays emptied but keeping their memory.
void resetKeepingArrays(TSampleSet &m)
{
    for (auto *v : {&m.PixelIndex, &m.PixelX, &m.PixelY, &m.PixelErrStat, &m.PixelErrSystUp,
                    &m.PixelErrSystDown, &m.ValueIndex})
        v->clear();
    for (auto *v : {&m.X, &m.XImag, &m.ErrStat, &m.ErrSystUp, &m.ErrSystDown})
        v->clear();
    m.Values.clear();
    // The scalar fields are taken from a default-constructed set, so the reset follows the
    // defaults of the type; a scalar field added to TSampleSet needs a line here as well.
    const TSampleSet fresh;
    m.MaxValue = fresh.MaxValue;
    m.MinValue = fresh.MinValue;
    m.Key = fresh.Key;
    m.Expression.clear();
    m.Computed = fresh.Computed;
    m.HasEdge = fresh.HasEdge;
    m.EdgeValue = fresh.EdgeValue;
    m.EdgeX = fresh.EdgeX;
}

} // namespace

// Number of equal steps in a parameter's range: 101 points at scale 1 give 100 columns, at scale
// 2.5 they give 250. The result is at least 1 and at most ten million.
int ParametricColumns(int points, double s)
{
    // Fewer than 2 points would divide the parameter range by zero.
    const int n = std::max(points, 2) - 1;
    const double columns = RoundHalfEven(double(n) * s);
    // The negated comparison also catches NaN, which would pass a plain "less than 1" test and
    // reach the conversion to int.
    if (!(columns >= 1.0))
        return 1;
    return int(std::min(columns, 1e7));
}

TSamplingPass::TSamplingPass(TPlotState2D &plot, const TGraphState2D &graph,
                             TGraphFunctionList &functions, const TCacheCheck &check,
                             const TSamplingInput &input)
    : plot_(plot), graph_(graph), functions_(functions), check_(check), in_(input),
      es_(evalState())
{
    prepare();
}

// Hands the arrays back to the plot so that the next pass can reuse their memory. Sets must
// therefore be copied or drawn before the pass is destroyed.
TSamplingPass::~TSamplingPass()
{
    plot_.SpareSets = std::move(Sets);
}

// Sizes and clears everything that Run indexes without bounds checks, and decides for each
// function whether its cache will serve the whole curve.
void TSamplingPass::prepare()
{
    const size_t count = size_t(functions_.FunctionCount());
    check_.NeedsCompute.resize(count, true);
    check_.CacheIndex.resize(count, 0);
    // Beyond this loop, NeedsCompute being false guarantees a valid index into plot_.Mem; the
    // later accesses rely on it without checking again.
    for (size_t f = 0; f < count; ++f) // an entry that no longer exists serves nobody
        if (check_.CacheIndex[f] < 0 || size_t(check_.CacheIndex[f]) >= plot_.Mem.size())
            check_.NeedsCompute[f] = true;
    Sets = std::move(plot_.SpareSets);
    plot_.SpareSets.clear();
    Sets.resize(count);
    for (TSampleSet &m : Sets)
        resetKeepingArrays(m);
    Natures.assign(count, fnContinuous);
    Columns.assign(count, 0);
    Failed.assign(count, false);
    points_.assign(count, TPointEvaluator());
    samples_.assign(2 * count, TPlotSample());
    tMin_.assign(count, ComplexZero);
    tMax_.assign(count, ComplexZero);
    discrete_.assign(count, 0);
    param_.assign(count, 0);
    fromCache_.assign(count, 0);

    // Limits for values too far off the picture to be given a row. placeSample requires both to be
    // exceeded, so the larger one decides: with y from -10 to 40 the cut is at 4000 on either
    // side.
    lmax_ = std::fabs(100 * graph_.YMax);
    lmin_ = std::fabs(100 * graph_.YMin);
    dx_ = 1.0 / in_.Kx;
    invXScale_ = 1.0 / graph_.XScale;
    invYScale_ = 1.0 / graph_.YScale;
    const TSampleKey key{graph_.XMin, graph_.XMax, graph_.YMin, graph_.YMax,
                         graph_.XScale, graph_.YScale, double(in_.W), double(in_.H)};

    std::vector<uint8_t> listed(count, 0); // functions out of the drawing order are not drawn
    for (int f : functions_.FunctionOrder)
        if (f >= 0 && size_t(f) < count)
            listed[size_t(f)] = 1;
    // wholeFromCache reads Columns, param_ and discrete_ of the function, so these are filled in
    // before it is called.
    for (size_t f = 0; f < count; ++f) {
        CFcomposite &fn = *functions_.Functions[f];
        const TFCompositeNature nature = fn.GetNature();
        Natures[f] = nature;
        param_[f] = nature == fnParam2D;
        discrete_[f] = nature == fnDiscret;
        int n = std::max(in_.W, 0);
        if (param_[f]) {
            n = ParametricColumns(fn.NTStep, in_.S);
            tMin_[f] = fn.TMin;
            tMax_[f] = fn.TMax;
        }
        Columns[f] = n;
        fromCache_[f] = listed[f] && wholeFromCache(int(f));
        TSampleSet &m = Sets[f];
        // n columns have n + 1 boundaries, but each column keeps its own two ends: 3 columns need
        // 4 positions and 6 slots.
        const size_t slotCount = 2 * size_t(n), positions = size_t(n) + 1;
        setSize(m.PixelIndex, positions);
        setSize(m.PixelX, slotCount);
        setSize(m.PixelY, slotCount);
        if (discrete_[f])
            for (auto *v : {&m.PixelErrStat, &m.PixelErrSystUp, &m.PixelErrSystDown})
                setSize(*v, slotCount);
        if (!fromCache_[f]) { // else copied from the cache
            setSize(m.ValueIndex, positions);
            setSize(m.X, slotCount);
            m.Values.assign(slotCount, ComplexZero);
            if (param_[f])
                setSize(m.XImag, slotCount);
            if (discrete_[f])
                for (auto *v : {&m.ErrStat, &m.ErrSystUp, &m.ErrSystDown})
                    setSize(*v, slotCount);
        }
        m.Key = key;
        m.Expression = fn.GetExpressionText();
        // A reused curve starts from the extremes of its cache. The whole-cache path does not work
        // them out again, and finishSample can only widen them.
        if (check_.NeedsCompute[f]) {
            fn.HistPointCount = 0; // the evaluator raises it again
        } else {
            const TSampleSet &cached = plot_.Mem[size_t(check_.CacheIndex[f])];
            m.MaxValue = cached.MaxValue;
            m.MinValue = cached.MinValue;
        }
    }
    plottingState().StartDrawingPass(plot_.PlottingSlot, int(count));
    // slot_ is set only for a valid slot number; setFlags and Run test it before writing.
    if (plot_.PlottingSlot >= 0 && plot_.PlottingSlot < PlottingSlotCount)
        slot_ = &plottingState().Slots[size_t(plot_.PlottingSlot)];
}

// Publishes which sample is being evaluated, both in the plot state and in the plotting slot.
// Position 0 is the first sample, and it is announced under column 1, since Run has already set
// the column.
void TSamplingPass::setFlags(bool first, int f, int column)
{
    plot_.PlotFirstSample = first;
    plot_.PlotNextSample = !first;
    plot_.PlotFunctionIndex = f;
    plot_.PlotColumn = column;
    if (slot_) {
        slot_->FirstSample = first;
        slot_->LaterSample = !first;
        slot_->Curve = f;
    }
}

// The sample's pixel, error-bar lengths and whether it is drawn and stored.
[[gnu::always_inline]] inline void TSamplingPass::placeSample(int f, TPlotSample &s, int k) const
{
    // Read once: the compiler cannot tell that writing the sample leaves them alone.
    const bool param = param_[size_t(f)];
    // Rows count downwards, hence the subtraction from Oy: with Oy = 200, Ky = 20 and a scaled y
    // of 3 the row is 200 - 60 = 140. Error lengths use the same scale without the origin, and
    // their sign is dropped.
    const double invY = invYScale_, ky = in_.Ky;
    const double y = s.Value.Real * invY;
    const bool offScale = std::fabs(y) > lmax_ && std::fabs(y) > lmin_;
    int64_t px = k, py = -1;
    if (offScale) {
        s.ErrLen[0] = s.ErrLen[1] = s.ErrLen[2] = -1;
    } else {
        py = RoundToInt64(double(in_.Oy) - y * ky);
        for (int e = 0; e < 3; ++e) // most samples carry no error: no rounding for them
            s.ErrLen[e] = s.Err[e] == 0 ? 0 : RoundToInt64(std::fabs(s.Err[e]) * invY * ky);
    }
    // A parametric point takes its column from its own x, not from its position k, so successive
    // samples may move left or leave the picture.
    if (param)
        px = RoundToInt64((s.X * invXScale_ - graph_.XMin) * in_.Kx);
    // For a function of x, position W lies one past the last pixel column. It is therefore neither
    // drawable nor stored, and its value survives only through the edge fields.
    const bool inColumns = inRange(px, in_.W - 1);
    s.PX = px;
    s.PY = py;
    s.Drawable = !s.HasError && !offScale && inColumns && inRange(py, in_.H - 1);
    // Being stored is looser than being drawable: a value above or below the picture is kept for
    // the cache, and a parametric point is kept even outside the columns.
    s.Stored = !s.HasError && (inColumns || param);
}

// A function whose cache holds every position of this pass (same columns, every one computed)
// needs no evaluation, flags, error texts or checks: its values are the cache's, and only the
// rows are placed again. It is done, and drawn progressively, before the columns of the others
// (the picture drawn progressively is a preview: the finished one is drawn again in order).
bool TSamplingPass::wholeFromCache(int f) const
{
    const size_t fi = size_t(f);
    if (check_.NeedsCompute[fi])
        return false;
    const TSampleSet &c = plot_.Mem[size_t(check_.CacheIndex[fi])];
    const size_t n = size_t(Columns[fi]), slotCount = 2 * n;
    const auto fits = [&](const auto &v) { return v.size() == slotCount; };
    // Computed counts positions, so a complete curve of n columns has n + 1 of them, hence the
    // strict comparison. The sizes must match exactly because runFromCache copies the arrays whole
    // and reads them without bounds checks. A function that fails this test can still take single
    // samples from its cache in computeSample.
    return n >= 1 && c.Computed > int64_t(n) && c.ValueIndex.size() == n + 1 && fits(c.Values)
           && fits(c.X) && (!param_[fi] || fits(c.XImag))
           && (!discrete_[fi] || (fits(c.ErrStat) && fits(c.ErrSystUp) && fits(c.ErrSystDown)));
}

void TSamplingPass::runFromCache(int f)
{
    const size_t fi = size_t(f);
    const TSampleSet &c = plot_.Mem[size_t(check_.CacheIndex[fi])];
    TSampleSet &m = Sets[fi];
    const int n = Columns[fi];
    // Values and their indexes are copied together, since the indexes refer to slots of these very
    // arrays. The pixel arrays are not copied: they are rebuilt for the origin and scales of this
    // pass.
    m.Values = c.Values;
    m.X = c.X;
    m.ValueIndex = c.ValueIndex;
    if (param_[fi])
        m.XImag = c.XImag;
    if (discrete_[fi]) {
        m.ErrStat = c.ErrStat;
        m.ErrSystUp = c.ErrSystUp;
        m.ErrSystDown = c.ErrSystDown;
    }
    if (!param_[fi] && c.HasEdge) {
        m.HasEdge = true;
        m.EdgeValue = c.EdgeValue;
        m.EdgeX = c.EdgeX;
    }
    m.Computed = n + 1;
    // The tight loop builds no TPlotSample objects, so it is usable only when no column callback
    // needs them and there are no error lengths or parametric x to place.
    if (!param_[fi] && !discrete_[fi] && !in_.DrawColumn) {
        plainFromCache(f, c);
        return;
    }
    // The reported range and the count of drawable columns follow the last function of the list,
    // not the last in drawing order.
    const bool last = f == functions_.FunctionCount() - 1;
    const bool param = param_[fi], discrete = discrete_[fi];
    // Every field the placing and storing read is set here or by placeSample.
    const auto load = [&](int k, TPlotSample &s) {
        s.Value = ComplexZero;
        s.X = s.XImag = 0;
        s.Err[0] = s.Err[1] = s.Err[2] = 0;
        s.HasError = false;
        const int32_t v = c.ValueIndex[size_t(k)];
        if (v >= 1) {
            const size_t slot = size_t(v - 1);
            s.Value = c.Values[slot];
            s.X = c.X[slot];
            if (param)
                s.XImag = c.XImag[slot];
            if (discrete) {
                s.Err[0] = c.ErrStat[slot];
                s.Err[1] = c.ErrSystUp[slot];
                s.Err[2] = c.ErrSystDown[slot];
            }
        } else if (!param && k == n && c.HasEdge) {
            s.Value = c.EdgeValue;
            s.X = c.EdgeX;
        } else {
            // The mark keeps the zero value set above from being drawn or counted in the reported
            // range.
            s.HasError = true; // computed without a value
        }
        placeSample(f, s, k);
        if (last && !s.HasError) {
            const double re = s.Value.Real;
            if (re < ReportMin && re > -1e308) ReportMin = re;
            if (re > ReportMax && re < 1e308) ReportMax = re;
        }
    };
    // Two samples taking turns, as in the columns of a computed pass.
    TPlotSample two[2];
    // Position 0 is loaded ahead of the loop. Column 1 then reads two[0] as left and fills two[1];
    // column 2 reads two[1] as left and overwrites two[0], so each position is loaded once.
    load(0, two[0]);
    for (int i = 1; i <= n; ++i) {
        const TPlotSample &left = two[1 - (i & 1)];
        TPlotSample &right = two[i & 1];
        load(i, right);
        if (in_.DrawColumn)
            in_.DrawColumn(TPlotColumn{f, i, &left, &right});
        countDrawable(f, left, right);
        storePixels(f, i, left, right);
    }
}

// The same for a plain curve (neither parametric nor with error bars) when nothing is drawn
// while the pass runs: the rows are placed in one tight loop, then paired into the pixel slots.
// The results are those of placeSample and storePixels.
void TSamplingPass::plainFromCache(int f, const TSampleSet &c)
{
    const size_t fi = size_t(f);
    TSampleSet &m = Sets[fi];
    const int n = Columns[fi];
    const bool last = f == functions_.FunctionCount() - 1;
    rows_.resize(size_t(n) + 1);
    int32_t *rows = rows_.data(); // the row of a drawable sample, else -1
    const int32_t *index = c.ValueIndex.data();
    const TComplexData *values = c.Values.data();
    const double invY = invYScale_, ky = in_.Ky, oy = double(in_.Oy), lmax = lmax_, lmin = lmin_;
    const int64_t lastRow = in_.H - 1;
    // Position W has no pixel column, so with n = W = 800 the last position that can get a row is
    // 799. Position 800 still counts in the reported range through the edge value.
    const int lastColumn = std::min(n, in_.W - 1);
    double reportMin = ReportMin, reportMax = ReportMax;
    for (int k = 0; k <= n; ++k) {
        const int32_t v = index[k];
        double re;
        if (v >= 1)
            re = values[v - 1].Real;
        else if (k == n && c.HasEdge)
            re = c.EdgeValue.Real;
        else { // computed without a value
            rows[k] = -1;
            continue;
        }
        // These tests must stay the same as in finishSample and runFromCache, so that the reported
        // range does not depend on the path taken. NaN fails both comparisons, and values at or
        // beyond 1e308 are left out.
        if (last) {
            if (re < reportMin && re > -1e308) reportMin = re;
            if (re > reportMax && re < 1e308) reportMax = re;
        }
        const double y = re * invY;
        const bool offScale = std::fabs(y) > lmax && std::fabs(y) > lmin;
        const int64_t py = offScale ? -1 : RoundToInt64(oy - y * ky);
        rows[k] = k <= lastColumn && py >= 0 && py <= lastRow ? int32_t(py) : -1;
    }
    ReportMin = reportMin;
    ReportMax = reportMax;
    int32_t *pixelX = m.PixelX.data(), *pixelY = m.PixelY.data(), *pixelIndex = m.PixelIndex.data();
    int drawable = 0;
    for (int i = 1; i <= n; ++i) {
        const int32_t left = rows[i - 1], right = rows[i];
        const int32_t ls = 2 * i - 2, rs = 2 * i - 1;
        // A boundary shared by two drawable columns is written twice and the later index wins:
        // position 2 is first the right end of column 2 (slot 3, index 4), then the left end of
        // column 3 (slot 4, index 5). Both slots hold the same pixel.
        if (left >= 0 && right >= 0) {
            pixelX[ls] = i - 1;
            pixelY[ls] = left;
            pixelX[rs] = i;
            pixelY[rs] = right;
            pixelIndex[i - 1] = ls + 1;
            pixelIndex[i] = rs + 1;
        } else if (left >= 0) {
            // With a single drawable end, the point fills both slots. The pair thus stays complete
            // and describes a segment of no length instead of a line to a sample that cannot be
            // drawn.
            pixelX[ls] = pixelX[rs] = i - 1;
            pixelY[ls] = pixelY[rs] = left;
            pixelIndex[i - 1] = rs + 1;
        } else if (right >= 0) {
            pixelX[ls] = pixelX[rs] = i;
            pixelY[ls] = pixelY[rs] = right;
            pixelIndex[i] = rs + 1;
        } else {
            // Nothing is written, so the zeros from prepare remain and the position indexes, not
            // the slot contents, tell that no pixel exists here.
            continue;
        }
        ++drawable;
    }
    if (last)
        DrawableColumns += drawable;
}

// Returns false when the check stops the pass. The sets then hold the columns done so far, and
// Computed tells how far each function got.
bool TSamplingPass::Run()
{
    const int count = functions_.FunctionCount();
    int maxColumns = 0; // of the functions left for the columns
    for (int f = 0; f < count; ++f) {
        if (fromCache_[size_t(f)])
            runFromCache(f);
        else
            maxColumns = std::max(maxColumns, Columns[size_t(f)]);
    }
    bool completed = true;
    // All functions advance by one column before any goes on to the next; a function with fewer
    // columns simply drops out once i exceeds its own number.
    for (int i = 1; i <= maxColumns && completed; ++i) {
        for (int f : functions_.FunctionOrder) {
            if (f < 0 || f >= count || Columns[size_t(f)] < i || fromCache_[size_t(f)])
                continue;
            // The check sees the column and function it is asked about.
            plot_.PlotColumn = i;
            plot_.PlotFunctionIndex = f;
            // The check comes before this function's indexes are touched, so a stop leaves its
            // previous column intact. Functions earlier in the order may then be one column ahead
            // of the later ones.
            if (in_.Check && !in_.Check()) {
                completed = false;
                break;
            }
            const int n = Columns[size_t(f)];
            TSampleSet &m = Sets[size_t(f)];
            // Position i - 1 may already carry the index written by the previous column. Clearing
            // it loses nothing: left is that same sample, and store writes it again if it
            // qualifies. Position i is cleared only in the last column, as no later column would
            // do it.
            m.PixelIndex[size_t(i - 1)] = 0;
            m.ValueIndex[size_t(i - 1)] = 0;
            if (i == n) {
                m.PixelIndex[size_t(i)] = 0;
                m.ValueIndex[size_t(i)] = 0;
            }
            // The two samples of a function take turns: column i's right one is column i + 1's
            // left one.
            TPlotSample &left = samples_[2 * size_t(f) + size_t(1 - (i & 1))];
            TPlotSample &right = samples_[2 * size_t(f) + size_t(i & 1)];
            if (i == 1)
                computeSample(f, 0, true, left);
            computeSample(f, i, false, right);
            if (in_.DrawColumn)
                in_.DrawColumn(TPlotColumn{f, i, &left, &right});
            countDrawable(f, left, right);
            store(f, i, left, right);
            // Column i completes positions 0 to i, which makes i + 1 of them.
            m.Computed = i + 1;
            // The function is marked as up to date only after its last column, so a stopped pass
            // leaves it due for recomputing.
            if (i == n && check_.NeedsCompute[size_t(f)])
                functions_.Functions[size_t(f)]->SetToRecompute(false);
        }
    }
    // Lowered after a stop as well as after a full run, so that later evaluations are not taken
    // for samples of a curve.
    plot_.PlotFirstSample = plot_.PlotNextSample = false;
    if (slot_)
        slot_->FirstSample = slot_->LaterSample = false;
    return completed;
}

// Produces position k from the cache if it can, otherwise by evaluation, then settles errors and
// placing the same way for both. After a pass stopped at column 40, Computed is 41: positions 0 to
// 40 are answered by the cache, with or without a value, and evaluation resumes at 41.
void TSamplingPass::computeSample(int f, int k, bool first, TPlotSample &s)
{
    s = TPlotSample();
    setFlags(first, f, plot_.PlotColumn);
    EvalState &es = es_;
    // HasError is deduced from the error texts below, so a text left by the previous sample would
    // condemn this one.
    es.clearErrors();
    const size_t fi = size_t(f);
    bool fromCache = false;
    if (!check_.NeedsCompute[fi]) {
        const TSampleSet &c = plot_.Mem[size_t(check_.CacheIndex[fi])];
        const size_t pos = size_t(k);
        const size_t slotCount = std::min(c.Values.size(), c.X.size());
        // The cache may come from an incomplete pass or have arrays of other lengths, so position
        // and slot are both checked here, unlike in runFromCache. Optional arrays that are too
        // short leave their fields at the default.
        if (pos < c.ValueIndex.size() && c.ValueIndex[pos] >= 1 && size_t(c.ValueIndex[pos]) <= slotCount) {
            const size_t slot = size_t(c.ValueIndex[pos] - 1);
            s.Value = c.Values[slot];
            s.X = c.X[slot];
            if (param_[fi] && slot < c.XImag.size())
                s.XImag = c.XImag[slot];
            if (discrete_[fi]) {
                if (slot < c.ErrStat.size()) s.Err[0] = c.ErrStat[slot];
                if (slot < c.ErrSystUp.size()) s.Err[1] = c.ErrSystUp[slot];
                if (slot < c.ErrSystDown.size()) s.Err[2] = c.ErrSystDown[slot];
            }
            fromCache = true;
        } else if (!param_[fi] && k == Columns[fi] && c.HasEdge && c.Computed > k) {
            // The right edge was never given a slot, so it is looked up in its own fields,
            // provided the earlier pass got that far.
            s.Value = c.EdgeValue;
            s.X = c.EdgeX;
            fromCache = true;
        } else if (param_[fi] && c.Computed == 0 ? pos < c.ValueIndex.size() : k < c.Computed) {
            // Computed by an earlier pass, without value. A curve read from a document does not
            // say how far it was computed: its positions without value stay so; one whose pass
            // was stopped is resumed where it stopped, as a function of x is.
            es.ErrorText = UndefinedText();
            fromCache = true;
        }
    }
    if (!fromCache)
        evaluate(f, k, s);
    // Merges the three channels into one, an ordinary error text taking precedence over a
    // mathematical one and that over a deferred one.
    if (es.ErrorText.isEmpty()) {
        if (!es.MathErrorText.isEmpty())
            es.ErrorText = es.MathErrorText;
        else if (!es.DeferredErrorText.isEmpty())
            es.ErrorText = es.DeferredErrorText;
    }
    s.HasError = !es.ErrorText.isEmpty();
    // An evaluation may have left a value behind before failing; it is wiped so that it cannot be
    // used.
    if (s.HasError)
        s.Value = ComplexZero;
    finishSample(f, s, k);
}

// Computes one sample through the function's point evaluator and sorts the result into value, x
// and errors. Failures are reported through the error text, never by an exception from the
// evaluation itself.
void TSamplingPass::evaluate(int f, int k, TPlotSample &s)
{
    const size_t fi = size_t(f);
    EvalState &es = es_;
    TComplexData arg, ctx1, ctx2;
    // Position k of the parameter's domain cut into equal steps is the domain's node.
    if (param_[fi]) {
        const double n = Columns[fi];
        const TComplexData t(DomainNode(tMin_[fi].Real, tMax_[fi].Real, n, k),
                             DomainNode(tMin_[fi].Imaginary, tMax_[fi].Imaginary, n, k));
        StoreWhole(arg, t.Real * graph_.XScale, t.Imaginary * graph_.XScale);
    } else {
        // s.X stays in graph units while the argument is multiplied by the axis scale. With Kx =
        // 50 and XMin = -5, position 100 gives X = 100/50 - 5 = -3. The two context values are the
        // arguments of this position and of the next one.
        s.X = k * dx_ + graph_.XMin;
        const double a = s.X * graph_.XScale;
        StoreWhole(arg, a, 0.0);
        StoreWhole(ctx1, a, 0.0);
        StoreWhole(ctx2, ((k + 1) * dx_ + graph_.XMin) * graph_.XScale, 0.0);
    }
    // Once a function has failed as a whole, its remaining positions get the error at once instead
    // of repeating the failure for each column.
    if (Failed[fi]) {
        es.ErrorText = MachineErrorText();
        return;
    }
    CFcomposite &fn = *functions_.Functions[fi];
    TTableResult table;
    TComplexData value;
    try {
        RewindDFTIntCache();
        ++Evaluations;
        if (points_.size() <= fi)
            points_.resize(fi + 1);
        TPointEvaluator &point = points_[fi];
        // The evaluator is kept from sample to sample and rebuilt only when it is not yet bound to
        // this function.
        if (point.Function() != &fn)
            point = TPointEvaluator(&fn);
        point.Evaluate(arg, ctx1, ctx2, table, value);
        if (param_[fi]) {
            // A parametric function must return a pair, x then y. Any other shape condemns the
            // whole curve, unless an error text shows that only this point went wrong.
            if (table && table->Count() == 2) {
                const TComplexData x = table->GetChild(0)->Value;
                s.X = x.Real;
                s.XImag = x.Imaginary;
                value = table->GetChild(1)->Value;
            } else if (noErrorText(es)) {
                Failed[fi] = true;
                es.ErrorText = MachineErrorText();
            }
        } else if (table) {
            // The number of entries decides their meaning: 1 is the value alone, 2 adds a
            // statistical error, 3 adds upper and lower systematic errors, 4 has the statistical
            // error followed by both systematic ones. Any other count fails the function unless an
            // error was already reported.
            const int n = table->Count();
            auto re = [&](int i) { return table->GetChild(i)->Value.Real; };
            if (n >= 1 && n <= 4)
                value = table->GetChild(0)->Value;
            if (n == 2) {
                s.Err[0] = re(1);
            } else if (n == 3) {
                s.Err[1] = re(1);
                s.Err[2] = re(2);
            } else if (n == 4) {
                s.Err[0] = re(1);
                s.Err[1] = re(2);
                s.Err[2] = re(3);
            } else if (n != 1 && noErrorText(es)) {
                Failed[fi] = true;
                es.ErrorText = MachineErrorText();
            }
        }
        s.Value = value;
    } catch (...) {
        // An exception that comes with an error text spoils this point only; one without a text
        // marks the whole function as failed.
        if (es.ErrorText.isEmpty()) {
            Failed[fi] = true;
            es.ErrorText = MachineErrorText();
        }
    }
}

void TSamplingPass::countDrawable(int f, const TPlotSample &left, const TPlotSample &right)
{
    if (f == functions_.FunctionCount() - 1 && (left.Drawable || right.Drawable))
        ++DrawableColumns;
}

// Updates the extremes, places the sample and keeps the right edge. Off-scale values count in the
// extremes too, since only errors are excluded.
void TSamplingPass::finishSample(int f, TPlotSample &s, int k)
{
    const size_t fi = size_t(f);
    TSampleSet &m = Sets[fi];
    const double re = s.Value.Real;
    if (!s.HasError) {
        if (re > m.MaxValue) m.MaxValue = re;
        if (re < m.MinValue) m.MinValue = re;
    }
    if (f == functions_.FunctionCount() - 1 && !s.HasError) {
        if (re < ReportMin && re > -1e308) ReportMin = re;
        if (re > ReportMax && re < 1e308) ReportMax = re;
    }
    placeSample(f, s, k);
    // Position n of a function of x is refused by store, so its value is saved here for a later
    // pass to reuse.
    if (!param_[fi] && k == Columns[fi] && !s.HasError) {
        m.HasEdge = true;
        m.EdgeValue = s.Value;
        m.EdgeX = s.X;
    }
}

// Writes the pixel pair of column i. Only drawable samples are written, so their column and row
// fit in 32 bits; error lengths have no such bound and are clamped.
void TSamplingPass::storePixels(int f, int i, const TPlotSample &left, const TPlotSample &right)
{
    const size_t fi = size_t(f);
    TSampleSet &m = Sets[fi];
    const size_t ls = size_t(2 * i - 2), rs = size_t(2 * i - 1);
    auto putPixel = [&](size_t slot, const TPlotSample &s) {
        m.PixelX[slot] = int32_t(s.PX);
        m.PixelY[slot] = int32_t(s.PY);
        if (discrete_[fi]) {
            m.PixelErrStat[slot] = int32_t(std::clamp<int64_t>(s.ErrLen[0], INT32_MIN, INT32_MAX));
            m.PixelErrSystUp[slot] = int32_t(std::clamp<int64_t>(s.ErrLen[1], INT32_MIN, INT32_MAX));
            m.PixelErrSystDown[slot] = int32_t(std::clamp<int64_t>(s.ErrLen[2], INT32_MIN, INT32_MAX));
        }
    };
    if (left.Drawable && right.Drawable) {
        putPixel(ls, left);
        putPixel(rs, right);
        m.PixelIndex[size_t(i - 1)] = int32_t(ls + 1);
        m.PixelIndex[size_t(i)] = int32_t(rs + 1);
    } else if (left.Drawable) {
        putPixel(ls, left);
        putPixel(rs, left);
        m.PixelIndex[size_t(i - 1)] = int32_t(rs + 1);
    } else if (right.Drawable) {
        putPixel(ls, right);
        putPixel(rs, right);
        m.PixelIndex[size_t(i)] = int32_t(rs + 1);
    }
}

// Unlike pixels, values are stored one end at a time and never doubled: if only the right end
// qualifies, the left slot keeps its zeros and no index points to it.
void TSamplingPass::store(int f, int i, const TPlotSample &left, const TPlotSample &right)
{
    storePixels(f, i, left, right);
    const size_t fi = size_t(f);
    TSampleSet &m = Sets[fi];
    const size_t ls = size_t(2 * i - 2), rs = size_t(2 * i - 1);
    auto putValue = [&](size_t slot, const TPlotSample &s) {
        m.Values[slot] = s.Value;
        m.X[slot] = s.X;
        if (param_[fi])
            m.XImag[slot] = s.XImag;
        if (discrete_[fi]) {
            m.ErrStat[slot] = s.Err[0];
            m.ErrSystUp[slot] = s.Err[1];
            m.ErrSystDown[slot] = s.Err[2];
        }
    };
    if (left.Stored) {
        putValue(ls, left);
        m.ValueIndex[size_t(i - 1)] = int32_t(ls + 1);
    }
    if (right.Stored) {
        putValue(rs, right);
        m.ValueIndex[size_t(i)] = int32_t(rs + 1);
    }
}

// Makes the samples of the pass the new caches. The sets are copied, not moved, because the pass
// still owns its arrays and can be drawn from afterwards.
void CommitSampleCaches(TPlotState2D &plot, const TGraphState2D &graph,
                        TGraphFunctionList &functions, TSamplingPass &pass)
{
    plot.Mem = pass.Sets;
    MakeDynPointArrayCaseParamFComposite(plot, graph, functions);
}

} // namespace jorvane
