/*
 * Runs the sampling of plotted functions on expressions compiled by the language itself and counts
 * the evaluations made. A simulated redraw checks the sample caches, runs a sampling pass over the
 * positions they lack and commits the result, so the number returned by pass() tells what was
 * reused. The tests then change the bounds, the functions or the number mode between redraws, or
 * stop a pass halfway. Others read the stored samples, or draw the curves and look at pixels. The
 * language keeps its state in globals, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

#include "common/program/dialogs.h"
#include "graph2d/plot/graphstate.h"
#include "graph2d/plot/plotcurves.h"
#include "graph2d/plot/plotsampling.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/commondecl.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/hosts/graphhost.h"
#include "language/optable/helptables.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatortable.h"
#include "operators/builtinhandlers.h"
#include "operators/operatorhandler.h"
#include "operators/plottingstate.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

struct QuietDialogs final : IDialogs {
    void ShowMessage(const QString &, const QString &) override {}
    // Answers OK at once, so no message box can hold up a test.
    int MessageDlgDSA(int, const QString &, const QString &, TMsgDlgType, int) override { return mrOk; }
    void BusyChanged(bool) override {}
};

// A window's plotting state with functions compiled by the language.
class PlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDialogs(&dialogs);
        // These tables are global and may hold what an earlier test left. They are emptied before
        // InitOperatorTables fills them, and the handlers are likewise cleared before they are
        // registered.
        operatorTableHooks() = TOperatorTableHooks();
        sharedDeclarations().reset();
        helpLists().reset();
        operatorTable().reset();
        definitionStore().reset();
        InitOperatorTables();
        evalState().reset();
        lnState().reset();
        evaluatorState().reset();
        plottingState().reset();
        ClearOperatorHandlers();
        RegisterBuiltInHandlers();
        RegisterOperatorMemoryHandlers();
        // A pass compares this with the current mode and evaluates everything again when they
        // differ, so both start equal.
        plot.LastNumberModeReal = evalState().BNumberModeReal;
    }
    void TearDown() override
    {
        list.Functions.clear();
        ClearReductionPlans();
        ClearOperatorHandlers();
        evalState().reset();
        // The dialogs object is a member of the fixture, so the global pointer must not outlive
        // it.
        setDialogs(nullptr);
    }

    void add(const char *entry)
    {
        CFcompositePtr f(new CFcomposite);
        // A failed assertion only leaves this helper: the test goes on with the function missing
        // from the list.
        ASSERT_TRUE(CompileExpression(QString::fromUtf8(entry), *f)) << entry;
        list.Functions.push_back(std::move(f));
        list.FunctionOrder.push_back(list.FunctionCount() - 1);
    }

    // x times a table of constants: a table result [x * c0; x * c1; ...].
    void addScaledTable(std::initializer_list<double> factors)
    {
        // The 7 is a placeholder: its token is found by its text and turned into a reference to
        // the table, which gives a table result without having to write one in the language.
        add("x*7");
        CFcomposite &f = *list.Functions.back();
        TDynVarArray table;
        for (double v : factors)
            table.AppendChild(TDynVarArray(TComplexData(v, 0)));
        for (int i = 0; i < f.TokenCount; ++i) {
            if (f.TokenTexts[i] == QLatin1String("7")) {
                f.TokenPointers[size_t(i)] = f.AddTable(table);
                f.TokenKinds[size_t(i)] = ot_Tableau;
            }
        }
    }

    void remove(int r)
    {
        // The drawing order is rebuilt as 0, 1, 2 and so on, so a custom order is lost. The same
        // index must leave the caches too, since plot.Mem runs parallel to the function list.
        list.Functions.erase(list.Functions.begin() + r);
        list.FunctionOrder.clear();
        for (int k = 0; k < list.FunctionCount(); ++k)
            list.FunctionOrder.push_back(k);
        RemoveSampleCacheEntry(plot, r);
    }

    TSamplingInput input(int W, int H) const
    {
        TSamplingInput in;
        in.W = W;
        in.H = H;
        // W positions span W - 1 intervals: 640 columns over [-10, 10] give 639 / 20 = 31.95
        // pixels per unit. The domain must not be empty, as its width is the divisor.
        in.Kx = (W - 1) / (g.XMax - g.XMin);
        in.Ky = (H - 1) / (g.YMax - g.YMin);
        in.Oy = int64_t(std::nearbyint(g.YMax * in.Ky));
        return in;
    }

    // One full redraw's sampling: cache check, pass, commit. The evaluations it made.
    int64_t pass(int W = 640, int H = 480, std::function<bool()> check = {},
                 std::function<void(const TPlotColumn &)> draw = {})
    {
        // Must come before the pass, which takes the outcome to know which samples it can reuse.
        const TCacheCheck c = CheckSampleCaches(plot, g, list, W);
        TSamplingInput in = input(W, H);
        in.Check = std::move(check);
        in.DrawColumn = std::move(draw);
        last = std::make_unique<TSamplingPass>(plot, g, list, c, in);
        last->Run();
        // Commits a stopped pass as well, which lets the next one continue from its samples.
        CommitSampleCaches(plot, g, list, *last);
        return last->Evaluations;
    }

    static int storedValues(const TSampleSet &m)
    {
        // Entries of ValueIndex are slot numbers plus one, and 0 marks a position without a stored
        // value.
        int n = 0;
        for (int32_t v : m.ValueIndex)
            n += v >= 1;
        return n;
    }

    QuietDialogs dialogs;
    TGraphState2D g;
    TPlotState2D plot;
    TGraphFunctionList list;
    std::unique_ptr<TSamplingPass> last;
};

} // namespace

TEST_F(PlotTest, AFunctionOfXIsEvaluatedAtWPlusOnePositionsAndStoredAtW)
{
    add("x");
    // Positions 0 to 640 are evaluated. The last lies one column beyond XMax: it counts towards
    // the extremes but gets no slot, so its index stays 0.
    EXPECT_EQ(pass(640, 480), 641);
    const TSampleSet &m = plot.Mem[0];
    EXPECT_EQ(storedValues(m), 640);
    EXPECT_EQ(m.ValueIndex[640], 0);
    // Position k holds x = XMin + k (XMax - XMin) / (W - 1), the value of x itself.
    for (int k : {0, 1, 319, 639}) {
        const int slot = m.ValueIndex[size_t(k)] - 1;
        ASSERT_GE(slot, 0);
        const double x = -10 + k * 20.0 / 639;
        EXPECT_NEAR(m.X[size_t(slot)], x, 1e-12);
        EXPECT_NEAR(m.Values[size_t(slot)].Real, x, 1e-12);
    }
    // The extremes include the sample one column beyond XMax.
    EXPECT_NEAR(m.MinValue, -10, 1e-12);
    // About 10.031, just past the right bound of 10.
    EXPECT_NEAR(m.MaxValue, -10 + 640 * 20.0 / 639, 1e-12);
    EXPECT_NEAR(last->ReportMax, m.MaxValue, 0);
    // y = x leaves the picture of [-1, 1] but stays on scale within 100 times the bounds.
    const int p = m.PixelIndex[320] - 1;
    ASSERT_GE(p, 0);
    EXPECT_EQ(m.PixelX[size_t(p)], 320);
    EXPECT_EQ(m.PixelIndex[0], 0);
}

TEST_F(PlotTest, WhatTheCachesDependOn)
{
    add("x^2");
    add("sin(x)");
    ASSERT_EQ(pass(), 2 * 641);

    // The changes add up, each row starting from the state the previous one left. Vertical changes
    // only place the stored values anew, while horizontal ones move the positions and cost a full
    // evaluation of both functions. The last row repeats width 500 to show that the row before it
    // filled the caches.
    struct Change {
        const char *what;
        std::function<void()> apply;
        int64_t evaluations;
        int width;
    } changes[] = {
        {"YMin", [&] { g.YMin = -5; }, 0, 640},
        {"YMax", [&] { g.YMax = 50; }, 0, 640},
        {"YScale", [&] { g.YScale = 3; }, 0, 640},
        {"XMin", [&] { g.XMin = -7; }, 2 * 641, 640},
        {"XMax", [&] { g.XMax = 7; }, 2 * 641, 640},
        {"XScale", [&] { g.XScale = 2; }, 2 * 641, 640},
        {"width", [] {}, 2 * 501, 500},
        {"nothing", [] {}, 0, 500},
    };
    for (const Change &c : changes) {
        c.apply();
        EXPECT_EQ(pass(c.width), c.evaluations) << c.what;
    }
}

TEST_F(PlotTest, ANewTextIsEvaluatedAloneAndAModeSwitchEvaluatesEverythingOnce)
{
    add("x^2");
    add("sin(x)");
    pass();
    list.Functions[1].reset(new CFcomposite);
    ASSERT_TRUE(CompileExpression(QStringLiteral("cos(x)"), *list.Functions[1]));
    // Only the replaced function is evaluated; x^2 keeps its samples, otherwise this would be
    // 1282.
    EXPECT_EQ(pass(), 641);
    EXPECT_EQ(plot.Mem[1].Expression, list.Functions[1]->GetExpressionText());

    evalState().BNumberModeReal = !evalState().BNumberModeReal;
    EXPECT_EQ(pass(), 2 * 641);
    EXPECT_EQ(pass(), 0);

    // The key is cleared by expression text, so the other function stays cached.
    ClearSampleCacheKey(plot, list.Functions[0]->GetExpressionText());
    EXPECT_EQ(pass(), 641);
}

TEST_F(PlotTest, RemovingTheMiddleFunctionKeepsTheOthersAligned)
{
    add("x");
    add("x^2");
    add("x^3");
    pass(200, 100);
    const QString third = list.Functions[2]->GetExpressionText();
    remove(1);
    ASSERT_EQ(plot.Mem.size(), 2u);
    EXPECT_EQ(plot.Mem[1].Expression, third);
    // The function from index 2 now sits at index 1 in both the list and the caches. Had only one
    // of them moved, its text would not match its samples and they would be evaluated again.
    EXPECT_EQ(pass(200, 100), 0);
    // The third function's samples are x^3.
    const TSampleSet &m = plot.Mem[1];
    const int slot = m.ValueIndex[150] - 1;
    ASSERT_GE(slot, 0);
    const double x = m.X[size_t(slot)];
    EXPECT_NEAR(m.Values[size_t(slot)].Real, x * x * x, 1e-9);
}

TEST_F(PlotTest, AStoppedPassResumesWhereItStopped)
{
    add("x^2");
    int calls = 0;
    // The check allows 300 columns. Position 0 is evaluated along with column 1, which makes 301,
    // and the resumed pass does the remaining columns 301 to 640.
    EXPECT_EQ(pass(640, 480, [&] { return ++calls <= 300; }), 301); // columns 1 .. 300
    EXPECT_EQ(storedValues(plot.Mem[0]), 301);
    EXPECT_EQ(pass(), 640 - 300);
    EXPECT_EQ(storedValues(plot.Mem[0]), 640);
    EXPECT_EQ(pass(), 0);
}

TEST_F(PlotTest, ColumnMajorOrderFollowsTheDrawingOrder)
{
    add("x");
    add("2*x");
    // Within a column the second function comes first. Columns are the outer loop, so both curves
    // advance together.
    list.FunctionOrder = {1, 0};
    std::vector<std::pair<int, int>> seen;
    int mirrored = 0;
    pass(4, 10, {}, [&](const TPlotColumn &c) {
        seen.emplace_back(c.Column, c.Function);
        // The operators see which curve and which kind of sample is being evaluated.
        const PlottingSlot &slot = plottingState().Slots[0];
        // Adds one only when the column, the curve and both sample flags agree, so four columns of
        // two functions must reach 8.
        mirrored += plot.PlotColumn == c.Column && plot.PlotFunctionIndex == c.Function &&
                    slot.Curve == c.Function && slot.LaterSample && !slot.FirstSample;
    });
    const std::vector<std::pair<int, int>> want = {{1, 1}, {1, 0}, {2, 1}, {2, 0},
                                                   {3, 1}, {3, 0}, {4, 1}, {4, 0}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(mirrored, 8);
    // The flags describe a sample in progress and must be down again once the pass is over.
    EXPECT_FALSE(plot.PlotFirstSample || plot.PlotNextSample);
    EXPECT_FALSE(plottingState().Slots[0].LaterSample);
    EXPECT_EQ(plottingState().Slots[0].IntegAllowed.size(), 2u);
}

TEST_F(PlotTest, TableResultsCarryErrorsOrFailTheFunction)
{
    addScaledTable({1, 0.5});          // [x; x/2]: the value and its statistical error
    addScaledTable({1, 0.25, 2});      // [x; x/4; 2x]: the two systematic errors
    addScaledTable({1, 2, 3, 4, 5});   // five elements
    std::vector<TPlotSample> rights[3];
    // Column k delivers its right sample at position k, so entry k - 1 of the list belongs to
    // position k. The failed function still gets its callbacks, with the samples marked as errors.
    pass(20, 20, {}, [&](const TPlotColumn &c) { rights[c.Function].push_back(*c.Right); });
    ASSERT_EQ(rights[0].size(), 20u);
    const TPlotSample &a = rights[0][14]; // position 15: x = -10 + 15 * 20 / 19
    EXPECT_DOUBLE_EQ(a.Value.Real, a.X);
    EXPECT_DOUBLE_EQ(a.Err[0], a.X / 2);
    EXPECT_FALSE(a.HasError);
    const TPlotSample &b = rights[1][14];
    // With three elements the statistical slot stays 0 and the other two fill the systematic ones;
    // the number of elements decides where they go.
    EXPECT_EQ(b.Err[0], 0);
    EXPECT_DOUBLE_EQ(b.Err[1], b.X / 4);
    EXPECT_DOUBLE_EQ(b.Err[2], 2 * b.X);
    // Five elements: the first evaluation fails the function, the rest are not evaluated.
    EXPECT_TRUE(last->Failed[2]);
    EXPECT_TRUE(rights[2][5].HasError);
    EXPECT_EQ(storedValues(plot.Mem[2]), 0);
    // At width 20 the two good functions take 21 evaluations each, the failed one a single
    // evaluation: 43.
    EXPECT_EQ(last->Evaluations, 2 * 21 + 1);
    EXPECT_EQ(evalState().ErrorText, "erreur machine");
}

TEST_F(PlotTest, UndefinedAndOffScaleSamples)
{
    g.YMin = -1;
    g.YMax = 1;
    add("sqrt(x)");
    add("1000/x");
    // Real mode is what leaves sqrt without a value for negative x. LastNumberModeReal is set
    // alongside so that the passes see no mode switch.
    evalState().BNumberModeReal = true;
    plot.LastNumberModeReal = true;
    std::vector<TPlotSample> rights[2];
    // With 21 columns over [-10, 10], position k holds x = k - 10: position 3 is -7 and position
    // 15 is 5.
    pass(21, 21, {}, [&](const TPlotColumn &c) { rights[c.Function].push_back(*c.Right); });
    // sqrt has no real value left of 0: neither stored nor drawn.
    const TSampleSet &root = plot.Mem[0];
    EXPECT_EQ(root.ValueIndex[3], 0);
    EXPECT_EQ(root.PixelIndex[3], 0);
    EXPECT_GE(root.ValueIndex[15], 1);
    // 1000/x at x = 1 is beyond 100 times both bounds: kept as a value, never drawn.
    const TPlotSample &offScale = rights[1][10]; // position 11: x = -10 + 11 = 1
    EXPECT_EQ(offScale.X, 1);
    EXPECT_EQ(offScale.PY, -1);
    EXPECT_FALSE(offScale.Drawable);
    EXPECT_TRUE(offScale.Stored);
    EXPECT_GE(plot.Mem[1].ValueIndex[11], 1);
    // Undefined positions are known: a redraw from the caches evaluates nothing.
    EXPECT_EQ(pass(21, 21), 0);
}

TEST(ParametricColumns, AtLeastTwoPointsAndTheLastSampleAtTheEnd)
{
    // The results follow round((points - 1) * factor), raised to at least 1. So 5 points at 0.01
    // give 0.04, which rounds to 0 and becomes 1.
    EXPECT_EQ(ParametricColumns(1, 1.0), 1);
    EXPECT_EQ(ParametricColumns(0, 1.0), 1);
    EXPECT_EQ(ParametricColumns(200, 1.0), 199);
    EXPECT_EQ(ParametricColumns(200, 2.5), 498); // round(199 * 2.5 = 497.5) to even
    EXPECT_EQ(ParametricColumns(5, 0.01), 1);
}

TEST_F(PlotTest, ASquareIsDrawnWhereItsValuesFall)
{
    // 201 x 151 pixels over [-2, 2] x [-1, 5]: 50 pixels per unit across, 25 down, y = 0 on
    // row 125; so (-2, 4), (-1, 1) and (0, 0) fall on (0, 25), (50, 100) and (100, 125).
    g.XMin = -2;
    g.XMax = 2;
    g.YMin = -1;
    g.YMax = 5;
    add("x^2");
    const int W = 201, H = 151;
    const int ink[][2] = {{0, 25}, {50, 100}, {100, 125}, {150, 100}};
    // Places a misplaced curve could hit: (0, 4), (-2, 0), (-1, 0) and (0, 1) in graph units, all
    // off the parabola.
    const int blank[][2] = {{100, 25}, {0, 125}, {50, 125}, {100, 100}};
    auto check = [&](const QImage &img, const char *how) {
        for (const auto &p : ink)
            EXPECT_NE(img.pixel(p[0], p[1]) & 0xFFFFFF, 0xFFFFFFu) << how << ' ' << p[0];
        for (const auto &p : blank)
            EXPECT_EQ(img.pixel(p[0], p[1]) & 0xFFFFFF, 0xFFFFFFu) << how << ' ' << p[0];
    };
    auto whitePicture = [&] {
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    };
    TSamplingInput in = input(W, H);
    // The view takes its scale and origin from the sampling input, so samples and drawing agree on
    // the pixel grid.
    TCurveView view;
    view.W = W;
    view.H = H;
    view.Kx = in.Kx;
    view.Ky = in.Ky;
    view.Oy = in.Oy;
    view.XMin = g.XMin;

    // Drawn column by column while the pass runs ...
    QImage progressive = whitePicture();
    TImageCanvas pc(&progressive);
    TProgressiveCurves draw(pc, view, list);
    // This pass also fills last and plot, which the two drawings below read; it has to run first.
    pass(W, H, {}, [&](const TPlotColumn &c) { draw(c); });
    check(progressive, "progressive");
    // ... from the pass's arrays, and from the caches it left.
    QImage fromPass = whitePicture();
    TImageCanvas fp(&fromPass);
    DrawPassCurves(fp, view, *last, list, true);
    check(fromPass, "pass");
    QImage fromCaches = whitePicture();
    TImageCanvas fc(&fromCaches);
    DrawFunctionCurves(fc, view, plot, list, true);
    check(fromCaches, "caches");
    // Stretched onto a picture twice as large, the curve follows.
    QImage printed(2 * W, 2 * H, QImage::Format_RGB32);
    printed.fill(Qt::white);
    TImageCanvas pr(&printed);
    DrawFunctionCurves(pr, PrintStretchView(view, W, H, g.XMin, g.XMax, g.YMin, g.YMax, 2 * W,
                                            2 * H, 2.0),
                       plot, list, true);
    // Twice the position of the vertex at (100, 125). The pixel after it doubles the blank one at
    // (100, 25).
    EXPECT_NE(printed.pixel(200, 250) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(printed.pixel(200, 50) & 0xFFFFFF, 0xFFFFFFu);
}

// A redraw served from the caches after a vertical change gives the same arrays, extremes and
// counts as a redraw that evaluates everything again at the new scale.
TEST_F(PlotTest, ACachedPassEqualsAFreshOne)
{
    evalState().BNumberModeReal = true;
    plot.LastNumberModeReal = true;
    add("sqrt(x)");       // undefined left of 0
    add("1000/x");        // off scale near 0
    addScaledTable({1, 0.25, 2}); // error bars
    add("x^2");
    // Values is left out of the tuple and compared separately, element by element on the real
    // part.
    const auto arrays = [](const TSampleSet &m) {
        return std::make_tuple(m.PixelIndex, m.PixelX, m.PixelY, m.PixelErrStat, m.PixelErrSystUp,
                               m.PixelErrSystDown, m.ValueIndex, m.X, m.ErrStat, m.ErrSystUp,
                               m.ErrSystDown, m.Computed, m.HasEdge, m.EdgeX, m.MaxValue, m.MinValue);
    };
    // Progressive drawing sees each column of each function once, with the pass's samples.
    std::vector<TPlotSample> drawn[4];
    const auto draw = [&](const TPlotColumn &c) {
        drawn[c.Function].push_back(*c.Right);
    };
    // The ranges differ in kind: a wide one, one narrower than most curves, and one without y = 0,
    // whose row then lies outside the picture.
    for (auto bounds : {std::pair{-3.0, 40.0}, std::pair{-0.5, 0.5}, std::pair{20.0, 30.0}}) {
        g.YMin = -10;
        g.YMax = 10;
        // Places the pixels at another vertical scale first, so the cached pass below has to place
        // them all anew.
        pass(101, 81);
        g.YMin = bounds.first;
        g.YMax = bounds.second;
        for (auto &d : drawn)
            d.clear();
        ASSERT_EQ(pass(101, 81, {}, draw), 0);
        for (int f = 0; f < 4; ++f) {
            ASSERT_EQ(drawn[f].size(), 101u);
            const TSampleSet &m = plot.Mem[size_t(f)];
            for (int k = 1; k <= 101; ++k) {
                const TPlotSample &s = drawn[f][size_t(k - 1)];
                // Pixel rows are stored in pairs, the right sample of column k at index 2k - 1:
                // column 3 reads index 5. The array is read only for a drawable sample; for others
                // the row is compared with itself.
                EXPECT_EQ(s.PY, s.Drawable ? m.PixelY[size_t(2 * k - 1)] : s.PY) << f << " " << k;
                EXPECT_EQ(s.Stored, m.ValueIndex[size_t(k)] >= 1) << f << " " << k;
            }
        }
        // Copied because the later passes rewrite plot.Mem.
        const std::vector<TSampleSet> cached = plot.Mem;
        const double cachedMin = last->ReportMin, cachedMax = last->ReportMax;
        const int cachedColumns = last->DrawableColumns;
        const auto expectSameAsCached = [&](const char *how) {
            ASSERT_EQ(cached.size(), plot.Mem.size());
            for (size_t f = 0; f < cached.size(); ++f) {
                EXPECT_TRUE(arrays(cached[f]) == arrays(plot.Mem[f])) << how << f << " " << bounds.first;
                // The sizes must match before the loop indexes both arrays; a mismatch leaves the
                // lambda, not the test.
                ASSERT_EQ(cached[f].Values.size(), plot.Mem[f].Values.size());
                for (size_t i = 0; i < cached[f].Values.size(); ++i)
                    ASSERT_EQ(cached[f].Values[i].Real, plot.Mem[f].Values[i].Real) << f << " " << i;
            }
            EXPECT_EQ(cachedMin, last->ReportMin) << how;
            EXPECT_EQ(cachedMax, last->ReportMax) << how;
            EXPECT_EQ(cachedColumns, last->DrawableColumns) << how;
        };
        // Without progressive drawing, plain curves are placed in a loop of their own.
        g.YMin = -10;
        g.YMax = 10;
        pass(101, 81);
        g.YMin = bounds.first;
        g.YMax = bounds.second;
        ASSERT_EQ(pass(101, 81), 0);
        expectSameAsCached("undrawn ");
        // Without stored samples the next pass has to evaluate, at the same bounds as the cached
        // one.
        plot.Mem.clear();
        ASSERT_GT(pass(101, 81), 0);
        expectSameAsCached("fresh ");
        // Equal counts of zero would prove nothing, so some columns must be drawable.
        EXPECT_GT(cachedColumns, 0);
    }
}
