// links: jv_graph2d jv_controls jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// The sampling pass of a 2D graph: five functions over a picture 1000 pixels wide, against the
// 5,005 bare evaluations it makes, and the same pass served from the caches.
#include "graph2d/plot/graphstate.h"
#include "graph2d/plot/plotsampling.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/hosts/graphhost.h"
#include "language/optable/operatortable.h"
#include "operators/builtinhandlers.h"
#include "values/evalstate.h"

#include "support/benchmain.h"

#include <cmath>

namespace {

using namespace jorvane;

constexpr int W = 1000;
constexpr int H = 600;

const char *const Formulas[] = {
    "sin(x)", "x^3-2*x", "1/(1+x^2)", "cos(x)*cos(2*x)+sin(3*x)", "sqrt(abs(x))",
};

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitOperatorTables();
    RegisterBuiltInHandlers();
}

bool compileAll(TGraphFunctionList &list)
{
    for (const char *formula : Formulas) {
        CFcompositePtr f(new CFcomposite);
        if (!CompileExpression(QString::fromUtf8(formula), *f))
            return false;
        list.Functions.push_back(std::move(f));
        list.FunctionOrder.push_back(list.FunctionCount() - 1);
    }
    return true;
}

TSamplingInput input(const TGraphState2D &g)
{
    TSamplingInput in;
    in.W = W;
    in.H = H;
    in.Kx = (W - 1) / (g.XMax - g.XMin);
    in.Ky = (H - 1) / (g.YMax - g.YMin);
    in.Oy = int64_t(std::nearbyint(g.YMax * in.Ky));
    return in;
}

// The evaluations a pass makes, bare: W + 1 positions per function, with the two contexts.
void BM_BareEvaluations(benchmark::State &state)
{
    setUp();
    evalState().reset();
    TGraphFunctionList list;
    if (!compileAll(list)) {
        state.SkipWithError("compilation failed");
        return;
    }
    TGraphState2D g;
    const double dx = (g.XMax - g.XMin) / (W - 1);
    TTableResult table;
    TComplexData r;
    double sum = 0;
    for (auto _ : state) {
        for (int k = 0; k <= W; ++k) {
            const TComplexData a(k * dx + g.XMin, 0.0), next((k + 1) * dx + g.XMin, 0.0);
            for (const CFcompositePtr &f : list.Functions) {
                evalState().clearErrors();
                Evaluate(*f, a, a, next, table, r);
                sum += r.Real;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["evaluations"] = double(list.FunctionCount() * (W + 1));
}

// Sampling passes of the five functions; `cached`: after a first committed pass, the y range
// changes, so every sample comes from the caches.
void runPasses(benchmark::State &state, bool cached)
{
    setUp();
    evalState().reset();
    TGraphFunctionList list;
    if (!compileAll(list)) {
        state.SkipWithError("compilation failed");
        return;
    }
    TGraphState2D g;
    TPlotState2D plot;
    if (cached) {
        const TCacheCheck c = CheckSampleCaches(plot, g, list, W);
        TSamplingPass first(plot, g, list, c, input(g));
        first.Run();
        CommitSampleCaches(plot, g, list, first);
        g.YMin = -3;
        g.YMax = 3;
    }
    const TSamplingInput in = input(g);
    int64_t evaluations = 0;
    for (auto _ : state) {
        if (!cached)
            plot.Mem.clear();
        const TCacheCheck c = CheckSampleCaches(plot, g, list, W);
        TSamplingPass pass(plot, g, list, c, in);
        pass.Run();
        evaluations = pass.Evaluations;
        benchmark::DoNotOptimize(pass.Sets.data());
    }
    state.counters["evaluations"] = double(evaluations);
}

// A full pass that evaluates every function.
void BM_SamplingPass(benchmark::State &state)
{
    runPasses(state, false);
}

// A vertical change: the pass takes every sample from the caches.
void BM_CachedPass(benchmark::State &state)
{
    runPasses(state, true);
}

} // namespace

BENCHMARK(BM_BareEvaluations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplingPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedPass)->Unit(benchmark::kMicrosecond);

JORVANE_BENCHMARK_MAIN()
