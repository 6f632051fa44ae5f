// links: jv_graph2d jv_controls jv_settings jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The whole redraw of a 2D graph (background, grid, axes, five curves anti-aliased, labels)
// into a picture 1000 x 700: with the caches cleared, so that every function is sampled, and
// from the caches; curves one pixel wide (the default), two and five. Clearing the caches also
// drops the coverages kept of the thick curves, so that they are outlined and filled afresh.
#include "common/program/options.h"
#include "common/canvas/thickcurve.h"
#include "graph2d/plot/redraw2d.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include <QGuiApplication>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

const char *const Formulas[] = {
    "sin(x)", "x^3-2*x", "1/(1+x^2)", "cos(x)*cos(2*x)+sin(3*x)", "sqrt(abs(x))",
};

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_redraw2d";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *a = new QGuiApplication(argc, argv); // text needs fonts
    return *a;
}

// Curves of `width` pixels (1, the default width of a new function, unless said).
bool prepare(TGraph2DCore &core, int width = 1)
{
    app();
    static bool done = false;
    if (!done) {
        SetUpLanguage();
        done = true;
    }
    evalState().reset();
    options().AntiAliasingOn = true;
    core.ImageWidth = 1000;
    core.ImageHeight = 700;
    core.Graph.BGrid = true;
    core.Graph.GridStyle = psSolid;
    core.Graph.YMin = -3;
    core.Graph.YMax = 3;
    core.Graph.RefDY = 0.5;
    for (const char *formula : Formulas) {
        CFcompositePtr f(new CFcomposite);
        if (!CompileExpression(QString::fromUtf8(formula), *f))
            return false;
        f->Width = width;
        core.Functions.Functions.push_back(std::move(f));
        core.Functions.FunctionOrder.push_back(core.Functions.FunctionCount() - 1);
    }
    return true;
}

void BM_RedrawClearedCaches(benchmark::State &state)
{
    TGraph2DCore core;
    if (!prepare(core, int(state.range(0)))) {
        state.SkipWithError("compilation failed");
        return;
    }
    for (auto _ : state) {
        core.Plot.Mem.clear();
        for (const CFcompositePtr &f : core.Functions.Functions)
            f->CurveStrokes.reset();
        core.bmpDrawing();
        benchmark::DoNotOptimize(core.Plot.GraphBitmap.constBits());
    }
    state.counters["evaluations"] = double(core.LastEvaluations);
}
// The argument is the curves' width in pixels.
BENCHMARK(BM_RedrawClearedCaches)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// Redraws from the caches of a first full redraw, curves `width` pixels wide, smooth or not.
void redrawFromCaches(benchmark::State &state, int width, bool antiAlias)
{
    TGraph2DCore core;
    if (!prepare(core, width)) {
        state.SkipWithError("compilation failed");
        return;
    }
    options().AntiAliasingOn = antiAlias;
    core.bmpDrawing();
    const auto strokes = [&core](bool built) {
        int64_t n = 0;
        for (const CFcompositePtr &f : core.Functions.Functions)
            if (f->CurveStrokes)
                n += built ? f->CurveStrokes->Built : f->CurveStrokes->Reused;
        return n;
    };
    const int64_t builtBefore = strokes(true);
    for (auto _ : state) {
        core.RedrawFromCaches();
        benchmark::DoNotOptimize(core.Plot.GraphBitmap.constBits());
    }
    // Thick curves outlined afresh and taken from their coverage, per redraw.
    state.counters["strokes built"] =
        benchmark::Counter(double(strokes(true) - builtBefore), benchmark::Counter::kAvgIterations);
    state.counters["strokes reused"] =
        benchmark::Counter(double(strokes(false)), benchmark::Counter::kAvgIterations);
    options().AntiAliasingOn = true;
}

void BM_RedrawFromCaches(benchmark::State &state)
{
    redrawFromCaches(state, 1, true);
}
BENCHMARK(BM_RedrawFromCaches)->Unit(benchmark::kMillisecond);

// Curves two pixels wide: the smooth layer strokes them as filled outlines.
void BM_RedrawFromCachesWidth2(benchmark::State &state)
{
    redrawFromCaches(state, 2, true);
}
BENCHMARK(BM_RedrawFromCachesWidth2)->Unit(benchmark::kMillisecond);

void BM_RedrawFromCachesWidth5(benchmark::State &state)
{
    redrawFromCaches(state, 5, true);
}
BENCHMARK(BM_RedrawFromCachesWidth5)->Unit(benchmark::kMillisecond);

// The same from the caches without anti-aliasing: what the smooth curves cost.
void BM_RedrawFromCachesAliased(benchmark::State &state)
{
    redrawFromCaches(state, 1, false);
}
BENCHMARK(BM_RedrawFromCachesAliased)->Unit(benchmark::kMillisecond);

// The frame alone (no function): background, grid, marks, axes and labels.
void BM_RedrawFrameOnly(benchmark::State &state)
{
    TGraph2DCore core;
    if (!prepare(core)) {
        state.SkipWithError("compilation failed");
        return;
    }
    core.Functions.Functions.clear();
    core.Functions.FunctionOrder.clear();
    for (auto _ : state) {
        core.bmpDrawing();
        benchmark::DoNotOptimize(core.Plot.GraphBitmap.constBits());
    }
}
BENCHMARK(BM_RedrawFrameOnly)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
