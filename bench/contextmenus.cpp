// links: jv_graph2d jv_drawing jv_controls jv_settings jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The element pick that runs on every mouse move over the 2D graph (hint and hand cursor, no
// menu): 10 functions, 200 shapes, a 1000 x 700 graph, anti-aliasing off and on. The pointer
// walks a grid of points over the whole graph, so that the figure is an average over places
// near the axes, near the curves, on the shapes and on empty background.
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "documents/graphparam.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/engine/languagesetup.h"

#include <QApplication>
#include <QKeyEvent>

#include "support/benchmain.h"

#include <vector>

namespace {

using namespace jorvane;

const char *const Formulas[] = {
    "sin(x)",          "x^3-2*x", "1/(1+x^2)", "cos(x)*cos(2*x)+sin(3*x)", "sqrt(abs(x))",
    "x/5",             "exp(-x^2)", "sin(2*x)/2", "abs(x)-3",            "0.5",
};

TFGraphiques *window()
{
    static TFGraphiques *w = [] {
        static int argc = 1;
        static char name[] = "bench_contextmenus";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        SetUpLanguage();
        graphParams().Initialize(GraphFontDefault(false));
        TFGraphiques *g = CreateFGraphiques();
        g->SetImageSize(1000, 700);
        g->Core.Graph.SetXMin(-5);
        g->Core.Graph.SetXMax(5);
        g->Core.Graph.SetYMin(-4);
        g->Core.Graph.SetYMax(4);
        g->Core.Graph.SetDX(0.5);
        g->Core.Graph.SetDY(0.5);
        g->Redraw();
        g->cmdModeSuperpo_OnClick();
        for (const char *formula : Formulas) {
            g->RichEditFonction->SetAllText(QString::fromUtf8(formula), g->RichEditFonction->TypingFormat());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(g->RichEditFonction, &enter);
        }
        // 200 shapes of five kinds over the graph, in rows.
        const TBitMapObjectType kinds[] = {botRectangle, botEllipse, botPentaStar, botRoundRect, botHexagone};
        const TGraphState2D &s = g->Core.Graph;
        for (int i = 0; i < 200; ++i) {
            auto o = std::make_unique<TBitMapObject>(g, g->GraphBitmap(), kinds[i % 5]);
            o->SetWorldWindow(s.XMin, s.XMax, s.YMin, s.YMax);
            const double x = s.XMin + (s.XMax - s.XMin) * ((i % 20) + 0.2) / 20;
            const double y = s.YMax - (s.YMax - s.YMin) * ((i / 20) + 0.2) / 10;
            o->SetWorldRect(x, y, x + (s.XMax - s.XMin) / 30, y - (s.YMax - s.YMin) / 15);
            o->BBkgColor = true;
            o->IZProf = i + 1;
            g->ObjectTables().BitMapObjects.push_back(std::move(o));
        }
        g->ObjectTables().RebuildTabBaseGraphObject();
        g->Redraw();
        return g;
    }();
    return w;
}

// A grid of 37 x 26 points over the picture.
std::vector<QPoint> points()
{
    std::vector<QPoint> p;
    for (int y = 3; y < 700; y += 27)
        for (int x = 2; x < 1000; x += 27)
            p.emplace_back(x, y);
    return p;
}

void hoverPick(benchmark::State &state, bool antiAliasing)
{
    TFGraphiques *w = window();
    options().AntiAliasingOn = antiAliasing;
    w->Redraw();
    if (w->Core.Functions.FunctionCount() != 10 || w->ObjectTables().BitMapObjects.size() != 200) {
        state.SkipWithError("the graph was not set up");
        return;
    }
    const std::vector<QPoint> grid = points();
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const QPoint p = grid[i++ % grid.size()];
        hits += w->ImageGraphiquePopups(p.x(), p.y(), false) ? 1 : 0;
    }
    state.counters["hit share"] = double(hits) / double(std::max<int64_t>(1, state.iterations()));
}

void BM_HoverPick(benchmark::State &state) { hoverPick(state, false); }
void BM_HoverPickAntiAliased(benchmark::State &state) { hoverPick(state, true); }
BENCHMARK(BM_HoverPick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverPickAntiAliased)->Unit(benchmark::kMicrosecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
