// links: jv_graph3d jv_graphwidgets jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// The text export of a 3D window's surfaces: three explicit surfaces of 201 × 201 nodes in the
// own layout (x, y and z of every node: 363,609 numbers) formatted as the export dialog's
// SaveTab does and written to a file through the save helper.
#include "graph3d/tables/valuetables3d.h"
#include "values/evalstate.h"

#include <QTemporaryDir>

#include "support/benchmain.h"

#include <cmath>

namespace {

using namespace jorvane;

void BM_SaveTab3D(benchmark::State &state)
{
    evalState().reset();
    const int surfaces = 3, nodes = 201;
    std::vector<TFuncData3DArrayArray> grids(surfaces);
    std::vector<TTabSurface3D> list(surfaces);
    for (int s = 0; s < surfaces; ++s) {
        TFuncData3DArrayArray &g = grids[size_t(s)];
        g.assign(nodes, TFuncData3DArray(nodes));
        for (int j = 0; j < nodes; ++j)
            for (int k = 0; k < nodes; ++k)
                g[size_t(j)][size_t(k)].Z = float(std::sin(0.05 * j * (s + 1)) * std::cos(0.03 * k) * 1000.0);
        TTabSurface3D &t = list[size_t(s)];
        t.Text = QStringLiteral("f%1").arg(s);
        t.Explicit = &g;
        t.Min[0] = -10, t.Max[0] = 10, t.Steps[0] = nodes - 1;
        t.Min[1] = -5, t.Max[1] = 5, t.Steps[1] = nodes - 1;
    }
    const TTabSave3DOptions o; // own layout, scientific, width 21, precision 15, x, y, z
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench3d.txt"));
    for (auto _ : state) {
        QString text;
        AppendTabSaveBlocks3D(text, o, list, -1, u"\r\n");
        const bool ok = WriteTabText(path, text);
        benchmark::DoNotOptimize(ok);
    }
    // items_per_second: numbers written per second.
    state.SetItemsProcessed(state.iterations() * int64_t(3) * surfaces * nodes * nodes);
}
BENCHMARK(BM_SaveTab3D)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
