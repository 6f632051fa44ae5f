/*
 * Checks the 2D redraw by reading back the picture it leaves. A test puts bounds and compiled
 * functions into a bare TGraph2DCore, calls bmpDrawing() and compares GraphBitmap column by column
 * with the same formula computed here. A progress host made for the tests calls back in the middle
 * of a pass, which lets them stop it, close the window, ask for a restart or start a second redraw
 * from within it. The evaluation counts then show what the sample caches saved. The last tests
 * cover the highlights and hints of the picture's elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graph2d/plot/redraw2d.h"
#include "graphwidgets/panels/shapepanelkinds.h"
#include "graph2d/plot/plotsampling.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"

using namespace jorvane;

namespace {

// Answers the wait window: Update runs the test's action at every column shown.
class WaitHost final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &, bool) override { return 0; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool, int) override {}
    void UpdateWaitWindow(const QString &, bool, int value, bool, double, bool) override
    {
        ++updates;
        if (OnUpdate)
            OnUpdate(value);
    }
    int ShowWaitWindow(const QString &caption, bool) override
    {
        Caption = caption;
        ++shown;
        return 0;
    }
    void CloseWaitWindow(int) override { ++closed; }
    // Called with the value of the wait window, where 500 is half way. When it is empty the pass
    // runs undisturbed, so tests set it to nullptr before the redraw that has to finish. It runs
    // inside bmpDrawing(), so what it changes in core meets a pass still under way.
    std::function<void(int)> OnUpdate;
    QString Caption;
    int shown = 0, closed = 0, updates = 0;
};

// Draws with a core of its own, 201 by 101 pixels: 200 steps across and 100 down, so that bounds
// such as -4 and 4 put the columns exactly 0.04 apart.
class Redraw2DTest : public Graph2DFixture {
protected:
    void SetUp() override
    {
        Graph2DFixture::SetUp();
        core.ImageWidth = 201;
        core.ImageHeight = 101;
        // No text over the curves, so that every column can be checked.
        core.Graph.BLabelXValues = core.Graph.BLabelYValues = false;
        core.Graph.LabelAxeXValue.clear();
        core.Graph.LabelAxeYValue.clear();
    }
    void TearDown() override
    {
        // The compiled functions are released while the base fixture is still set up; core itself
        // is a member and lives on after TearDown().
        core.Functions.Functions.clear();
        Graph2DFixture::TearDown();
    }
    void add(const char *entry, TColor colour = clRed)
    {
        CFcompositePtr f(new CFcomposite);
        // A failed ASSERT leaves only this helper, not the test that called it, and the function
        // is then missing from the list.
        ASSERT_TRUE(CompileExpression(QString::fromUtf8(entry), *f)) << entry;
        f->Color = colour;
        f->Width = 1;
        core.Functions.Functions.push_back(std::move(f));
        // The order list holds indices into Functions counted from 0, so it is filled after the
        // push: the first function adds 0.
        core.Functions.FunctionOrder.push_back(core.Functions.FunctionCount() - 1);
    }
    // Columns 0 .. W - 1 where the picture holds the function's colour within a row of the
    // sample of p(x).
    int columnsOnCurve(const std::function<double(double)> &p, TColor colour, int from = 0,
                       int to = -1, int *eligible = nullptr) const
    {
        const QImage &img = core.Plot.GraphBitmap;
        const TGraphState2D &g = core.Graph;
        if (to < 0)
            to = img.width() - 1;
        // The first and last columns lie on the bounds themselves, hence one step less than there
        // are pixels: 201 columns over -4 to 4 give 25 per unit, and column 150 is x = 2.
        const double kx = (img.width() - 1) / (g.XMax - g.XMin);
        const double ky = (img.height() - 1) / (g.YMax - g.YMin);
        int n = 0;
        for (int c = from; c <= to; ++c) {
            const double y = p(g.XMin + c / kx);
            const int row = int(std::lround((g.YMax - y) * ky));
            // The top and bottom rows are left out, since the colour may be matched one row away
            // and that neighbour could lie outside the picture. eligible is added to, not set, so
            // the caller starts it at 0. p has to be finite, because lround has no defined result
            // otherwise.
            const bool inside = row >= 1 && row < img.height() - 1;
            if (eligible)
                *eligible += inside;
            if (inside && ColourNear(img, c, row, colour))
                ++n;

        }
        return n;
    }
    TGraph2DCore core;
};

} // namespace

TEST_F(Redraw2DTest, ParabolaOnTheAxesWithItsExtremes)
{
    // With 100 rows over 30 units, x^2 = 16 at the edges lands on row 13 and the minimum on row
    // 67, so the curve stays inside the picture over its whole width.
    core.Graph.YMin = -10;
    core.Graph.YMax = 20;
    core.Graph.RefDY = 5;
    core.Graph.XMin = -4;
    core.Graph.XMax = 4;
    core.Graph.RefDX = 1;
    add("x^2");
    core.bmpDrawing();
    const QImage &img = core.Plot.GraphBitmap;
    ASSERT_EQ(img.width(), 201);
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    // Every column where x^2 lies inside the picture carries the curve.
    int inside = 0;
    EXPECT_EQ(columnsOnCurve([](double x) { return x * x; }, clRed, 0, -1, &inside), inside);
    EXPECT_GT(inside, 190);
    // The axes in their colour: the x axis at y = 0, the y axis at x = 0.
    const int row0 = 67, col0 = 100;
    EXPECT_EQ(core.Axes.AxisRow, row0);
    EXPECT_EQ(core.Axes.AxisColumn, col0);
    for (int x : {3, 50, 90, 197})
        EXPECT_EQ(PixelColour(img, x, row0), core.Graph.GraphAxeXColor) << x;
    for (int y : {3, 30, 60})
        EXPECT_EQ(PixelColour(img, col0, y), core.Graph.GraphAxeYColor) << y;
    // min 0 (at x = 0 exactly, column 100); max at the sample one column beyond the
    // picture, x = 4.04.
    EXPECT_EQ(core.Report.Fmin, QStringLiteral(" min  = 0 "));
    EXPECT_EQ(core.Report.Fmax, QStringLiteral(" max = 16.3216 "));
    EXPECT_TRUE(core.Report.EnPlus.isEmpty());
    EXPECT_EQ(core.Report.Color, clRed);
    // Both are back to 0 when a redraw ends, also after the nested and the restarted pass of later
    // tests.
    EXPECT_EQ(core.Plot.DrawingState, 0);
    EXPECT_EQ(core.Plot.RedrawCount, 0);
    EXPECT_FALSE(core.Plot.UseCachedSamples);
    // A redraw from the caches evaluates nothing and gives the same picture.
    const QImage before = img.copy();
    core.RedrawFromCaches();
    EXPECT_EQ(core.Plot.GraphBitmap, before);
}

TEST_F(Redraw2DTest, ReportTextsWithoutFunctionAndForAnUndefinedFunction)
{
    core.Graph.GraphBackColor = RGBColor(10, 20, 30);
    core.bmpDrawing();
    EXPECT_EQ(core.Report.Fmax, QStringLiteral(" aucune fonction "));
    EXPECT_EQ(core.Report.Fmin, QStringLiteral(" tracée "));
    EXPECT_TRUE(core.Report.EnPlus.isEmpty());
    // With nothing drawn the report takes the inverse of the background, 255 minus each channel:
    // 10, 20, 30 give 245, 235, 225.
    EXPECT_EQ(core.Report.Color, RGBColor(245, 235, 225));

    // -1 - x^2 is below zero for every real x, so in real mode the root has no value anywhere in
    // the domain; complex numbers would give it one. The three report texts below read on as one
    // sentence.
    evalState().BNumberModeReal = true;
    add("sqrt(-1-x^2)");
    core.bmpDrawing();
    EXPECT_EQ(core.Report.Fmax, QStringLiteral(" fonction infinie ou non-définie "));
    EXPECT_EQ(core.Report.Fmin, QStringLiteral(" sur l'ensemble de ce "));
    EXPECT_EQ(core.Report.EnPlus, QStringLiteral(" domaine des abscisses ! "));
}

TEST_F(Redraw2DTest, AVerticalChangeIsDrawnFromTheCachesAtTheNewScale)
{
    core.Graph.XMin = -4;
    core.Graph.XMax = 4;
    core.Graph.YMin = -10;
    core.Graph.YMax = 20;
    add("x^2");
    core.bmpDrawing();
    ASSERT_GT(core.LastEvaluations, 0);
    // Only the y bounds change and the samples belong to x, so the new picture needs no
    // evaluation. The curve now leaves the top near |x| = 3.15, which keeps 157 columns to check.
    core.Graph.YMin = -2;
    core.Graph.YMax = 10;
    core.bmpDrawing();
    EXPECT_EQ(core.LastEvaluations, 0);
    int inside = 0;
    EXPECT_EQ(columnsOnCurve([](double x) { return x * x; }, clRed, 0, -1, &inside), inside);
    EXPECT_GT(inside, 100);
}

TEST_F(Redraw2DTest, BoundsWithoutScaleDrawTheBackgroundOnly)
{
    add("x");
    core.Graph.GraphBackColor = RGBColor(1, 2, 3);
    // A scale needs finite bounds in rising order and a finite distance between them. The bounds
    // of the last case are valid one by one, but 1e308 - (-1e308) exceeds the largest double and
    // becomes infinite. The function is added to show that it is not drawn either.
    struct Bounds {
        double xmin, xmax, ymin, ymax;
    } cases[] = {{1, 1, -1, 1},    {2, 1, -1, 1},       {-1, 1, 1, -1},
                 {NAN, 1, -1, 1},  {-1, INFINITY, -1, 1}, {-1, 1, -INFINITY, 1},
                 {-1e308, 1e308, -1, 1}};
    for (const Bounds &b : cases) {
        core.Graph.XMin = b.xmin;
        core.Graph.XMax = b.xmax;
        core.Graph.YMin = b.ymin;
        core.Graph.YMax = b.ymax;
        core.bmpDrawing();
        EXPECT_TRUE(core.LastScaleInvalid) << b.xmin << " " << b.xmax;
        const QImage &img = core.Plot.GraphBitmap;
        bool plain = true;
        for (int y = 0; y < img.height() && plain; ++y)
            for (int x = 0; x < img.width() && plain; ++x)
                plain = PixelColour(img, x, y) == RGBColor(1, 2, 3);
        EXPECT_TRUE(plain) << b.xmin << " " << b.xmax;
        EXPECT_EQ(core.Plot.DrawingState, 0);
    }
}

TEST_F(Redraw2DTest, StopKeepsTheCurveUpToTheColumnAndTheNextRedrawResumes)
{
    WaitHost host;
    setProgressHost(&host);
    core.WaitAfterMs = -1; // shown at once, so that Stop can be pressed
    core.WaitProjectedMs = -1;
    core.RepaintProjectedMs = 1 << 30;
    // The flag is raised from inside the pass, half way, hence after about 100 of the 201 columns.
    host.OnUpdate = [](int value) {
        if (value >= 500) // half way
            stopFlags().WaitStopFlag = true;
    };
    add("x/10");
    core.bmpDrawing();
    EXPECT_EQ(host.Caption, QStringLiteral("Veuillez patienter..."));
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.closed, 1);
    // Computed tells how far the samples of the first function reach. The range from 90 to 110
    // leaves room for the exact column at which the stop takes effect.
    const int reached = core.Plot.Mem.at(0).Computed;
    EXPECT_GT(reached, 90);
    EXPECT_LT(reached, 110);
    auto line = [](double x) { return x / 10; };
    // The margins of a few columns leave open whether the last piece before the stop was drawn.
    EXPECT_GE(columnsOnCurve(line, clRed, 0, reached - 3), reached - 5);
    EXPECT_EQ(columnsOnCurve(line, clRed, reached + 2, 200), 0);

    host.OnUpdate = nullptr;
    stopFlags().reset();
    core.bmpDrawing();
    // Only the columns after the stop are left, with two evaluations of slack: if 100 were
    // reached, at most 103 are allowed.
    EXPECT_LE(core.LastEvaluations, 201 - reached + 2);
    int eligible = 0;
    EXPECT_EQ(columnsOnCurve(line, clRed, 0, -1, &eligible), eligible);
    EXPECT_GT(eligible, 190);
}

// A pass cut short (Stop, the window closing) leaves a picture its window is told is
// incomplete, and the next full redraw evaluates only the positions the first did not reach,
// for a function of x as for a parametric curve: every position is evaluated once in all.
TEST_F(Redraw2DTest, APassCutShortIsIncompleteUntilTheNextRedrawEvaluatesTheRest)
{
    // Told keeps the messages in order, so the test sees how often the window was told as well as
    // what.
    struct CompletenessWindow final : IRedrawWindow2D {
        std::vector<bool> Told;
        void PictureCompleteness(bool incomplete) override { Told.push_back(incomplete); }
    } window;
    core.Window = &window;
    WaitHost host;
    setProgressHost(&host);
    core.WaitAfterMs = -1;
    core.WaitProjectedMs = -1;
    core.RepaintProjectedMs = 1 << 30;
    const struct {
        const char *entry;
        int positions; // 201 columns of x: 202 positions; 101 points of t
        bool closing;
    } cases[] = {{"x/10", 202, false}, {"x/10", 202, true}, {"param(t;t/20;-10;10;101;t)", 101, false}};
    for (const auto &c : cases) {
        // Starts each case without functions or samples; the second x/10 could otherwise reuse
        // those of the first and evaluate nothing.
        core.ClearBmpDrawingMemFuncArrays();
        add(c.entry);
        window.Told.clear();
        // At 300 about 60 of the 202 positions are done, or 30 of the 101 points of the parametric
        // curve, which is well clear of the margins of 10 checked below.
        host.OnUpdate = [&](int value) {
            if (value < 300)
                return;
            if (c.closing)
                core.Closing = true;
            else
                stopFlags().WaitStopFlag = true;
        };
        core.bmpDrawing();
        const int64_t first = core.LastEvaluations;
        EXPECT_GT(first, 10) << c.entry;
        EXPECT_LT(first, c.positions - 10) << c.entry;
        EXPECT_TRUE(core.Plot.PictureIncomplete) << c.entry;
        EXPECT_EQ(window.Told, std::vector<bool>{true}) << c.entry;

        host.OnUpdate = nullptr;
        core.Closing = false;
        stopFlags().reset();
        core.bmpDrawing();
        // For x the two passes together make 202 evaluations, the 201 columns and one position
        // beyond the picture. One more would mean a sample computed twice, one less a gap.
        EXPECT_EQ(first + core.LastEvaluations, c.positions) << c.entry;
        EXPECT_FALSE(core.Plot.PictureIncomplete) << c.entry;
        EXPECT_EQ(window.Told, (std::vector<bool>{true, false})) << c.entry;
        // A redraw from the caches alone keeps the picture complete.
        core.RedrawFromCaches();
        EXPECT_EQ(window.Told.back(), false) << c.entry;
    }
    // window is local and gone before core is, so core must not keep its address.
    core.Window = nullptr;
}

TEST_F(Redraw2DTest, ARedrawStartedWhileOnePumpsWins)
{
    WaitHost host;
    setProgressHost(&host);
    core.WaitAfterMs = -1;
    core.WaitProjectedMs = -1;
    core.RepaintProjectedMs = 1 << 30;
    add("x/10", clRed);
    bool nested = false;
    host.OnUpdate = [&](int value) {
        if (value >= 300 && !nested) {
            // Set before the inner call, because the inner redraw reports its progress to this
            // same action and would otherwise start yet another one.
            nested = true;
            core.Functions.Functions[0]->Color = clBlue; // only the newer redraw sees it
            core.bmpDrawing();
        }
    };
    core.bmpDrawing();
    ASSERT_TRUE(nested);
    EXPECT_EQ(core.Plot.RedrawCount, 0);
    EXPECT_EQ(core.Plot.DrawingState, 0);
    auto line = [](double x) { return x / 10; };
    int eligible = 0;
    EXPECT_EQ(columnsOnCurve(line, clBlue, 0, -1, &eligible), eligible);
    EXPECT_GT(eligible, 190);
    // No red may remain: the outer pass goes on after the inner one has returned and must not draw
    // its older colour over the blue curve.
    EXPECT_EQ(columnsOnCurve(line, clRed), 0);
}

TEST_F(Redraw2DTest, ARestartAskedForKeepsTheSamplesComputedSoFar)
{
    WaitHost host;
    setProgressHost(&host);
    core.WaitAfterMs = -1;
    core.WaitProjectedMs = -1;
    core.RepaintProjectedMs = 1 << 30;
    add("x/10");
    core.bmpDrawing(); // a first picture, from which the function is then removed
    core.ClearBmpDrawingMemFuncArrays();
    add("x/5", clGreen);
    const QImage before = core.Plot.GraphBitmap.copy();
    host.OnUpdate = [this](int value) {
        // The state is 1 while a pass runs, and 2 asks it to give way. Testing for 1 makes the
        // request only once.
        if (value >= 500 && core.Plot.DrawingState == 1)
            core.Plot.DrawingState = 2; // the domain changed meanwhile: give way
    };
    core.bmpDrawing();
    // The pass gave way without starting again by itself: the state is back to 0 and the samples
    // end about half way.
    EXPECT_EQ(core.Plot.DrawingState, 0);
    EXPECT_EQ(core.Plot.RedrawCount, 0);
    const int reached = core.Plot.Mem.at(0).Computed;
    EXPECT_GT(reached, 90);
    EXPECT_LT(reached, 110);
    // The caller redraws: only the rest is evaluated.
    host.OnUpdate = nullptr;
    core.bmpDrawing();
    EXPECT_LE(core.LastEvaluations, 201 - reached + 2);
    int eligible = 0;
    EXPECT_EQ(columnsOnCurve([](double x) { return x / 5; }, clGreen, 0, -1, &eligible), eligible);
    EXPECT_NE(core.Plot.GraphBitmap, before);
}

TEST_F(Redraw2DTest, HighlightsInvertAndASecondCallRestores)
{
    add("x/10");
    core.bmpDrawing();
    const QImage clean = core.Plot.GraphBitmap.copy();
    struct Case {
        std::vector<int> flags;
        int axisEnd;
    } cases[] = {{{1}, 0}, {{2}, 0}, {{5}, 0}, {{6}, 0}, {{3}, 0}, {{7, 8}, 0},
                 {{9, 10}, 0}, {{4}, 1}, {{4}, 3}};
    for (const Case &c : cases) {
        TGraphHit hit;
        for (int f : c.flags)
            hit.Flags[size_t(f)] = true;
        hit.AxisEnd = c.axisEnd;
        // The highlight inverts pixels in place, so the same call draws and removes it. Each call
        // needs its pair, or the next case would start from a changed picture. The list names
        // functions by number, counted from 1.
        core.GraphSelectObject(hit, {1});
        EXPECT_NE(core.Plot.GraphBitmap, clean) << c.flags.front();
        core.GraphSelectObject(hit, {1});
        EXPECT_EQ(core.Plot.GraphBitmap, clean) << c.flags.front();
    }
    // The axis end wins over every other element: flags 4 and 1 draw the triangle alone.
    TGraphHit end;
    end.Flags[4] = true;
    end.AxisEnd = 0;
    core.GraphSelectObject(end, {});
    const QImage triangle = core.Plot.GraphBitmap.copy();
    core.GraphSelectObject(end, {});
    TGraphHit both = end;
    both.Flags[1] = true;
    core.GraphSelectObject(both, {});
    EXPECT_EQ(core.Plot.GraphBitmap, triangle);
    core.GraphSelectObject(both, {});
    // The plain graph alone draws nothing.
    TGraphHit plain;
    plain.Flags[0] = true;
    core.GraphSelectObject(plain, {});
    EXPECT_EQ(core.Plot.GraphBitmap, clean);
}

TEST_F(Redraw2DTest, HintsOfTheGraphElements)
{
    add("x/10");
    core.bmpDrawing();
    const QString tail = QStringLiteral("\n\r(click droit pour modifier)");
    TGraphHit hit;
    hit.Flags[1] = true;
    // A hint needs the first argument false and the second true. The next two calls change one of
    // them each and get an empty text.
    EXPECT_EQ(core.ImageGraphiqueHint(false, true, hit, {}), QStringLiteral("axe X") + tail);
    EXPECT_TRUE(core.ImageGraphiqueHint(false, false, hit, {}).isEmpty());
    EXPECT_TRUE(core.ImageGraphiqueHint(true, true, hit, {}).isEmpty());
    hit.Flags[4] = true;
    hit.AxisEnd = 2;
    // Flag 1 is still set from above, so this also shows that the end of an axis wins over the
    // axis itself.
    EXPECT_EQ(core.ImageGraphiqueHint(false, true, hit, {}), QStringLiteral("maximum de l'axe Y") + tail);
    TGraphHit curve;
    curve.Flags[3] = true;
    EXPECT_EQ(core.ImageGraphiqueHint(false, true, curve, {1}),
              QStringLiteral("F1 [ x/10 ]") + tail);
    TGraphHit plain;
    plain.Flags[0] = true;
    EXPECT_TRUE(core.ImageGraphiqueHint(false, true, plain, {}).isEmpty());
    EXPECT_EQ(BitMapObjectTypeNames().size(), BitMapObjectTypeCount + 1);
    EXPECT_EQ(BitMapObjectTypeNames().at(botGraphBackground), QStringLiteral("arrière-plan"));
    EXPECT_EQ(BitMapObjectTypeNames().at(botEquiTriangleH), QStringLiteral("Triangle équilatéral"));
}
