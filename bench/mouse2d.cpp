// links: jv_graph2d jv_drawing jv_controls jv_settings jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// A drag step on the 2D graph: one mouse move over the graph image while a shape is dragged
// (the shape moved, the graph redrawn from the cached samples, the picture painted), with
// 200 shapes and 5 functions on a 1000 x 700 graph; the dragging mode that redraws the graph
// at each move, and the one that draws an outline only.
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "documents/graphparam.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/engine/languagesetup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

const char *const Formulas[] = {
    "sin(x)", "x^3-2*x", "1/(1+x^2)", "cos(x)*cos(2*x)+sin(3*x)", "sqrt(abs(x))",
};

TFGraphiques *window()
{
    static TFGraphiques *w = [] {
        static int argc = 1;
        static char name[] = "bench_mouse2d";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        SetUpLanguage();
        graphParams().Initialize(GraphFontDefault(false));
        TFGraphiques *g = CreateFGraphiques();
        g->SetImageSize(1000, 700);
        g->Redraw();
        for (const char *formula : Formulas) {
            g->RichEditFonction->SetAllText(QString::fromUtf8(formula), g->RichEditFonction->TypingFormat());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(g->RichEditFonction, &enter);
        }
        // 200 shapes of five kinds over the graph, in rows; the one dragged lies in front.
        const TBitMapObjectType kinds[] = {botRectangle, botEllipse, botPentaStar, botRoundRect, botHexagone};
        const TGraphState2D &s = g->Core.Graph;
        for (int i = 0; i < 200; ++i) {
            auto o = std::make_unique<TBitMapObject>(g, g->GraphBitmap(), kinds[(i + 1) % 5]);
            o->SetWorldWindow(s.XMin, s.XMax, s.YMin, s.YMax);
            const double x = s.XMin + (s.XMax - s.XMin) * ((i % 20) + 0.2) / 20;
            const double y = s.YMax - (s.YMax - s.YMin) * ((i / 20) + 0.2) / 10;
            o->SetWorldRect(x, y, x + (s.XMax - s.XMin) / 30, y - (s.YMax - s.YMin) / 15);
            o->BBkgColor = true; // filled: picked anywhere inside
            o->IZProf = i + 1;
            g->ObjectTables().BitMapObjects.push_back(std::move(o));
        }
        g->Redraw();
        return g;
    }();
    return w;
}

void send(QWidget *image, QEvent::Type type, int x, int y, Qt::MouseButtons held)
{
    const QPointF p(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, image->mapToGlobal(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &event);
}

// dragMode: the dragging-mode option (1: outlines only while dragging).
void dragStep(benchmark::State &state, int dragMode)
{
    TFGraphiques *w = window();
    options().DRAGGINGMODE = dragMode;
    TBitMapObject &shape = *w->ObjectTables().BitMapObjects.back();
    // Every run starts from the same place: the shape where it was made, unselected.
    static const TDRect home = shape.FWorldRect;
    shape.SetWorldRect(home.Left, home.Top, home.Right, home.Bottom);
    shape.IsSelect = false;
    w->Redraw();
    const int x0 = (shape.FPixelRect.Left + shape.FPixelRect.Right) / 2;
    const int y0 = (shape.FPixelRect.Top + shape.FPixelRect.Bottom) / 2;
    QWidget *image = w->ImageGraphique;
    send(image, QEvent::MouseButtonPress, x0, y0, Qt::LeftButton);
    if (!w->ObjectInteraction) {
        state.SkipWithError("the press did not pick the shape");
        return;
    }
    const int64_t redraws = w->Core.RedrawsStarted;
    int step = 0;
    for (auto _ : state) {
        ++step;
        send(image, QEvent::MouseMove, x0 - 40 + step % 80, y0 - 20 + step % 40, Qt::LeftButton);
    }
    state.counters["redraws per move"] =
        double(w->Core.RedrawsStarted - redraws) / double(std::max<int64_t>(1, state.iterations()));
    send(image, QEvent::MouseButtonRelease, x0, y0, Qt::NoButton);
}

void BM_DragStepRedraw(benchmark::State &state) { dragStep(state, 0); }
void BM_DragStepOutline(benchmark::State &state) { dragStep(state, 1); }
BENCHMARK(BM_DragStepRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOutline)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
