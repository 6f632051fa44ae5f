// links: jv_catalogue jv_settings jv_controls jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The table viewer's tree of a large table: building the nodes of a 250 x 200 matrix (50,000
// leaves, the largest table there is) with their labels, as the viewer does when it opens.
#include "catalogue/tableeditor.h"
#include "common/program/dialogs.h"
#include "values/evalstate.h"

#include <QApplication>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

SilentDialogs quiet;

void application()
{
    static bool made = [] {
        static int argc = 1;
        static char name[] = "bench_tableeditor";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        setDialogs(&quiet);
        return true;
    }();
    (void)made;
}

TDynVarArray matrix(int rows, int columns)
{
    TDynVarArray t;
    for (int r = 0; r < rows; ++r) {
        TDynVarArray &row = t.AppendChild();
        for (int c = 0; c < columns; ++c)
            row.AppendChild(TDynVarArray(TComplexData(r + c * 0.25, r % 3 == 0 ? -1.5 : 0)));
    }
    return t;
}

void BM_BuildTree50000Leaves(benchmark::State &state)
{
    application();
    const TDynVarArray table = matrix(250, 200);
    TFVisuTable form;
    form.SetDynVarTab(&table);
    form.SetDynVarTabName(QStringLiteral("M"));
    for (auto _ : state) {
        form.TreeView1->hide(); // every build counts its leaves, as the first one does
        form.BuildTree();
    }
    state.counters["per_leaf"] = benchmark::Counter(
        double(form.LastLeafCount) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(QStringLiteral("%1 leaves").arg(form.LastLeafCount).toStdString());
}

} // namespace

BENCHMARK(BM_BuildTree50000Leaves)->Unit(benchmark::kMillisecond);

JORVANE_BENCHMARK_MAIN()
