// links: jv_graph3d jv_drawing jv_controls jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// Opening a 3D window's share of a document against sampling its surfaces afresh: two
// surfaces of 317 x 317 = 100,489 nodes each. Sampling evaluates every node and meshes the
// surfaces; opening reads the functions with their grids (twice, as a document open checks
// the whole share before it reads it into the window), makes their surfaces and meshes them
// from the grids.
//
// Figures on one core: sampling about 82 ms, opening about 7.3 ms (1/11); opening in a
// program whose heap gives its freed memory back to the system (no KeepFreedMemoryForReuse)
// about 10.5 ms, most of the difference being fresh pages zero-filled by the system.
#include "documents/graphparam.h"
#include "graph3d/documents/documentshare3d.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/languagesetup.h"
#include "language/hosts/graphhost.h"

#include "support/benchmain.h"

namespace {

using namespace jorvane;

constexpr int Steps = 316;

// A 3D window's functions and their surfaces, without the window.
struct SurfaceSet {
    TGraphFunctionList List;
    TGraph3DState State;
    TGraph3DFunctions Functions{List, State};
};

struct Document3D {
    SurfaceSet Sampled;
    QByteArray Share; // the functions' section of the share, grids included
    bool Ready = false;

    Document3D()
    {
        SetUpLanguage();
        graphParams().Initialize(GraphFontDefault(true));
        for (const char *text : {"sin(x)*cos(y)", "exp(-(x^2+y^2)/4)*cos(3*x)+sqrt(x^2+y^2)"}) {
            CFcompositePtr f(new CFcomposite(&Sampled.Functions));
            if (!CompileExpression(QString::fromLatin1(text), *f))
                return;
            f->NXStep = f->NYStep = Steps;
            Sampled.List.Functions.push_back(std::move(f));
            Sampled.List.FunctionOrder.push_back(int(Sampled.List.Functions.size()) - 1);
            if (!Sampled.Functions.MakeHeightField(int(Sampled.List.Functions.size()) - 1))
                return;
        }
        Sampled.Functions.BuildHeightFields();
        BinaryWriter f(&Share);
        WriteFunctionShare3D(f, QStringLiteral("bench.jdf"), Sampled.List, TDocumentLists3D(), TGraphLayout3D());
        Ready = Sampled.List.Functions[0]->HeightCache.size() == size_t(Steps + 1);
    }
};

// The document, or none when its set-up failed (the benchmark then says so).
Document3D *document3D(benchmark::State &state)
{
    static Document3D d;
    if (!d.Ready) {
        state.SkipWithError("set-up failed");
        return nullptr;
    }
    return &d;
}

// The share read into a window's functions and their surfaces made, not yet built.
void readInto(SurfaceSet &set, const QByteArray &bytes)
{
    BinaryReader f(bytes);
    TFunctionShare3D share;
    ReadFunctionShare3D(f, QStringLiteral("bench.jdf"), QStringLiteral("documentJorvane2.1.1"), &set.Functions,
                        share);
    set.List.Functions = std::move(share.Functions);
    set.List.FunctionOrder = std::move(share.FunctionOrder);
    for (int i = 0; i < set.List.FunctionCount(); ++i)
        set.Functions.MakeHeightField(i, false);
}

// Sampled afresh: the functions read as the document holds them, their surfaces made and
// every node evaluated, as when the grids are not used.
void BM_SampleTwoSurfaces(benchmark::State &state)
{
    Document3D *document = document3D(state);
    if (!document)
        return;
    Document3D &d = *document;
    double evaluations = 0;
    for (auto _ : state) {
        SurfaceSet sampled;
        readInto(sampled, d.Share);
        sampled.Functions.BuildHeightFields();
        evaluations = double(sampled.List.Functions[0]->SurfaceEvaluations + sampled.List.Functions[1]->SurfaceEvaluations);
    }
    state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_SampleTwoSurfaces)->Unit(benchmark::kMillisecond);

void BM_OpenTwoSurfaces(benchmark::State &state)
{
    Document3D *document = document3D(state);
    if (!document)
        return;
    Document3D &d = *document;
    double evaluations = 0;
    for (auto _ : state) {
        {
            // The check, into no window.
            BinaryReader f(d.Share);
            TFunctionShare3D checked;
            ReadFunctionShare3D(f, QStringLiteral("bench.jdf"), QStringLiteral("documentJorvane2.1.1"), nullptr,
                                checked, false);
        }
        SurfaceSet opened;
        readInto(opened, d.Share);
        opened.Functions.RedrawFromCache = true;
        opened.Functions.BuildHeightFields();
        benchmark::DoNotOptimize(opened.Functions.TabHeightField.back()->Mesh().CellCount());
        evaluations = double(opened.List.Functions[0]->SurfaceEvaluations + opened.List.Functions[1]->SurfaceEvaluations);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["bytes"] = double(d.Share.size());
}
BENCHMARK(BM_OpenTwoSurfaces)->Unit(benchmark::kMillisecond);

// The parts of the open: one read of the section, and the surfaces meshed from the grids.
void BM_ReadShareOnce(benchmark::State &state)
{
    Document3D *document = document3D(state);
    if (!document)
        return;
    Document3D &d = *document;
    for (auto _ : state) {
        BinaryReader f(d.Share);
        TFunctionShare3D share;
        ReadFunctionShare3D(f, QStringLiteral("bench.jdf"), QStringLiteral("documentJorvane2.1.1"), nullptr, share);
        benchmark::DoNotOptimize(share.Functions.size());
    }
}
BENCHMARK(BM_ReadShareOnce)->Unit(benchmark::kMillisecond);

void BM_MeshFromGrids(benchmark::State &state)
{
    Document3D *document = document3D(state);
    if (!document)
        return;
    Document3D &d = *document;
    d.Sampled.Functions.RedrawFromCache = true;
    for (auto _ : state) {
        for (auto &field : d.Sampled.Functions.TabHeightField)
            field->StructureChanged();
        d.Sampled.Functions.BuildHeightFields();
    }
    d.Sampled.Functions.RedrawFromCache = false;
}
BENCHMARK(BM_MeshFromGrids)->Unit(benchmark::kMillisecond);

} // namespace

// With the program's heap policy: the memory of the surfaces of one iteration is used again
// by the next, as that of the surfaces a document replaces is by the new ones.
JORVANE_BENCHMARK_MAIN()
