// links: jv_graphwidgets jv_drawing jv_controls jv_settings jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// The fill chooser's pattern grid: drawing the 47 pattern thumbnails again, as a colour or
// width change does (goal: well under half a millisecond per thumbnail).
#include "graphwidgets/fills/texturebox.h"

#include <QApplication>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

TMyTextureBox &box()
{
    static int argc = 1;
    static char name[] = "bench_fillchooser";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *a = new QApplication(argc, argv);
    (void)a;
    static TMyTextureBox *b = [] {
        auto *form = new TMyTextureBox;
        form->SetBkgBrushStyleColor(RGBColor(0, 0, 255));
        form->SetBkgBrushColor(RGBColor(255, 255, 0));
        form->SetBkgBrushStyleWidth(2);
        return form;
    }();
    return *b;
}

// One pass over the 47 thumbnails; the figure per thumbnail is the time divided by 47.
void BM_DrawPatternThumbs(benchmark::State &state)
{
    TMyTextureBox &b = box();
    int width = 1;
    for (auto _ : state) {
        b.BkgBrushStyleWidth = width;
        width = width % 9 + 1;
        b.DrawPatternThumbs();
    }
    state.counters["per_thumbnail"] =
        benchmark::Counter(double(state.iterations()) * 47, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPatternThumbs)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
