// links: jv_graph3d jv_controls jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// The surface of a 3D window: sin(x)*cos(y) on 100 x 100 steps (10,201 nodes) built through
// the window's handlers and the height field's mesh, against the 10,201 bare Evaluate2 calls
// it makes, and the same surface rebuilt from the node cache.
#include "documents/graphparam.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "language/hosts/graphhost.h"
#include "values/evalstate.h"

#include "support/benchmain.h"

namespace {

using namespace jorvane;

constexpr int Steps = 100;

// A 3D window holding the one surface.
struct SurfaceWindow {
    TGraphFunctionList List;
    TGraph3DState State;
    TGraph3DFunctions Functions{List, State};
    bool Ready = false;

    SurfaceWindow()
    {
        SetUpLanguage();
        graphParams().Initialize(GraphFontDefault(true));
        CFcompositePtr f(new CFcomposite(&Functions));
        if (!CompileExpression(QStringLiteral("sin(x)*cos(y)"), *f))
            return;
        f->NXStep = f->NYStep = Steps;
        List.Functions.push_back(std::move(f));
        List.FunctionOrder.push_back(0);
        Ready = Functions.MakeHeightField(0);
    }
    CFcomposite &Function() { return *List.Functions.front(); }
    TGLExtHeightField &Field() { return *Functions.TabHeightField.front(); }
};

SurfaceWindow &surfaceWindow()
{
    static SurfaceWindow window;
    return window;
}

// The evaluations of a computing pass, bare: at the nodes the field walks to.
void BM_BareEvaluate2(benchmark::State &state)
{
    SurfaceWindow &w = surfaceWindow();
    if (!w.Ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    const TSamplingWalk wx = w.Field().XSamplingScale().Walk(), wy = w.Field().YSamplingScale().Walk();
    CFcomposite &f = w.Function();
    TTableResult table;
    TComplexData r;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i <= Steps; ++i) {
            for (int j = 0; j <= Steps; ++j) {
                const TComplexData a(wx.At(i), 0.0), b(wy.At(j), 0.0);
                Evaluate2(f, a, b, a, a, table, r);
                sum += r.Real;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["nodes"] = double((Steps + 1) * (Steps + 1));
}
BENCHMARK(BM_BareEvaluate2)->Unit(benchmark::kMicrosecond);

// A full rebuild: the start and end handlers, one computing node a node, and the mesh.
void BM_SurfaceComputed(benchmark::State &state)
{
    SurfaceWindow &w = surfaceWindow();
    if (!w.Ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    w.Functions.RedrawFromCache = false;
    for (auto _ : state) {
        w.Field().StructureChanged();
        w.Functions.BuildHeightFields();
    }
    state.counters["cells"] = double(w.Field().Mesh().CellCount());
}
BENCHMARK(BM_SurfaceComputed)->Unit(benchmark::kMicrosecond);

// The same surface replayed from the node cache (a colour or view change).
void BM_SurfaceFromCache(benchmark::State &state)
{
    SurfaceWindow &w = surfaceWindow();
    if (!w.Ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    w.Field().StructureChanged();
    w.Functions.RedrawFromCache = false;
    w.Functions.BuildHeightFields();
    w.Functions.RedrawFromCache = true;
    for (auto _ : state) {
        w.Field().StructureChanged();
        w.Functions.BuildHeightFields();
    }
    w.Functions.RedrawFromCache = false;
    state.counters["cells"] = double(w.Field().Mesh().CellCount());
}
BENCHMARK(BM_SurfaceFromCache)->Unit(benchmark::kMicrosecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
