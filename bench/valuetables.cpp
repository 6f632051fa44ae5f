// links: jv_graph2d jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// The text export of the drawn functions' values: ten functions of 2,000 samples each in the
// general layout (x, real and imaginary parts: 60,000 numbers) formatted and written to a file
// through the save helper.
#include "graph2d/tables/valuetables2d.h"
#include "values/evalstate.h"

#include <QTemporaryDir>

#include "support/benchmain.h"

#include <cmath>

namespace {

using namespace jorvane;

void BM_SaveTab(benchmark::State &state)
{
    evalState().reset();
    const int functions = 10, samplesPerFunction = 2000;
    std::vector<TSampleSet> sets(functions);
    for (int f = 0; f < functions; ++f) {
        TSampleSet &m = sets[size_t(f)];
        for (int k = 0; k < samplesPerFunction; ++k) {
            m.ValueIndex.push_back(k + 1);
            const double x = -10.0 + 20.0 * k / (samplesPerFunction - 1);
            m.X.push_back(x);
            TComplexData v;
            v.Real = std::sin(x * (f + 1)) * 1000.0;
            v.Imaginary = f % 2 ? std::cos(x) : 0.0;
            m.Values.push_back(v);
        }
    }
    std::vector<TTabFunction> list(functions);
    for (int f = 0; f < functions; ++f) {
        list[size_t(f)].Text = QStringLiteral("f%1").arg(f);
        list[size_t(f)].Samples = &sets[size_t(f)];
    }
    TTabSaveOptions o;
    o.BTabSaveJFormat = false;
    o.BTabSaveName = o.BTabSaveNumber = o.BTabSaveDescription = true;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.txt"));
    for (auto _ : state) {
        const bool ok = WriteTabSaveFile(path, o, list);
        benchmark::DoNotOptimize(ok);
    }
    // items_per_second: numbers written per second.
    state.SetItemsProcessed(state.iterations() * int64_t(3) * functions * samplesPerFunction);
}
BENCHMARK(BM_SaveTab)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
