// links: jv_graph2d jv_controls jv_settings jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The hit test of a drawn function under the mouse, on the caches of a real redraw of
// sin(3x) over 2,000 columns: tolerance 7 pixels, point-symbol radius 4. Points on the curve
// stop at the first column pair; points off it examine every column pair and walk all the
// samples for the point symbols (the worst case of a mouse over the graph).
#include "graph2d/plot/containfunction.h"
#include "graph2d/plot/redraw2d.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include <QGuiApplication>

#include "support/benchmain.h"

#include <cstdlib>

namespace {

using namespace jorvane;

constexpr int Columns = 2000;
constexpr int Height = 700;

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_containfunction";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return *a;
}

TGraph2DCore &core()
{
    static TGraph2DCore *c = [] {
        app();
        SetUpLanguage();
        evalState().reset();
        auto *k = new TGraph2DCore;
        k->ImageWidth = Columns;
        k->ImageHeight = Height;
        k->Graph.YMin = -2;
        k->Graph.YMax = 2;
        CFcompositePtr f(new CFcomposite);
        if (!CompileExpression(QStringLiteral("sin(3*x)"), *f))
            std::abort();
        k->Functions.Functions.push_back(std::move(f));
        k->Functions.FunctionOrder.push_back(0);
        k->bmpDrawing();
        if (k->Plot.Mem.empty() || k->Plot.Mem[0].PixelIndex.size() < size_t(Columns))
            std::abort();
        return k;
    }();
    return *c;
}

// The row of the curve at column c, read from the caches.
int curveRow(const TSampleSet &m, int c)
{
    const int32_t idx = m.PixelIndex[size_t(c)];
    return idx > 0 ? m.PixelY[size_t(idx - 1)] : Height / 2;
}

void BM_ContainFunctionOnCurve(benchmark::State &state)
{
    TGraph2DCore &k = core();
    const TSampleSet &m = k.Plot.Mem[0];
    int c = 0;
    for (auto _ : state) {
        c = (c + 37) % Columns;
        benchmark::DoNotOptimize(ContainFunction(k.Plot, k.Functions, c, curveRow(m, c) + 3, 0, 4, 7));
    }
}
BENCHMARK(BM_ContainFunctionOnCurve);

void BM_ContainFunctionMiss(benchmark::State &state)
{
    TGraph2DCore &k = core();
    const TSampleSet &m = k.Plot.Mem[0];
    int c = 0;
    int hits = 0;
    for (auto _ : state) {
        c = (c + 37) % Columns;
        // 60 pixels off the curve, on the side away from its extremes.
        const int row = curveRow(m, c);
        const int at = row < Height / 2 ? row + 60 : row - 60;
        hits += ContainFunction(k.Plot, k.Functions, c, at, 0, 4, 7);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ContainFunctionMiss);

} // namespace

JORVANE_BENCHMARK_MAIN()
