// links: jv_graph3d jv_graphwidgets jv_catalogue jv_drawing jv_controls jv_settings jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// One step of a drag that turns the 3D view and one step of a drag that moves a selected shape
// (the move handler: the orbit or the move, the quick redraw of a draft with OpenGL and the
// paint) with 3 surfaces of 100 x 100 nodes and 200 shapes over them at 1000 x 700, frame on
// (run it under xvfb-run; llvmpipe); and a right click's analysis of what lies under the
// point (the picking passes).
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "documents/graphparam.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/engine/languagesetup.h"
#include "controls/entries/entryrichedit.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"

#include <QApplication>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

TFGraphiques3D *mouseWindow()
{
    static TFGraphiques3D *w = nullptr;
    if (!w) {
        static int argc = 1;
        static char name[] = "bench_mouse3d";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        SetUpLanguage();
        static SilentDialogs quiet;
        setDialogs(&quiet);
        graphParams().Initialize(GraphFontDefault(false));
        TFunctionDefaults3D &d = graphParams().GraphParam3D.FunctionStyle3D;
        d.NXStep = d.NYStep = 99;
        w = CreateFGraphiques3D();
        w->SetImageSize(1000, 700);
        w->Functions.AddFunctions = true;
        for (const char *f : {"sin(x)*cos(y)", "x*y/8", "2-(x*x+y*y)/8"}) {
            w->RichEditFonction->SetAllText(QString::fromLatin1(f), w->RichEditFonction->TypingFormat());
            w->RichEditFonction_OnKeyPress(13);
        }
        // 200 filled rectangles on a grid of 20 x 10 across the picture, the last one selected
        // in the middle of the picture, in front.
        const TGraph3DState &p = w->Params;
        const double dx = (p.XMax - p.XMin) / 20, dy = (p.YMax - p.YMin) / 10;
        for (int k = 0; k < 200; ++k) {
            auto o = std::make_unique<TBitMapObject>(w, &w->GraphBitmapImage, botRectangle);
            o->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
            const double left = k == 199 ? -dx : p.XMin + (k % 20 + 0.2) * dx;
            const double top = k == 199 ? dy : p.YMax - (k / 20 + 0.2) * dy;
            o->SetWorldRect(left, top, left + (k == 199 ? 2 : 0.6) * dx, top - (k == 199 ? 2 : 0.6) * dy);
            o->SetBBkgColor(true);
            o->SetBkgStyle(bksColor);
            o->SetBkgBrushColor(TColor(0x2040C0 + k));
            o->SetBkgBrushStyleColor(TColor(0x2040C0 + k));
            o->IZProf = k + 1;
            o->IsSelect = k == 199;
            w->Objects.Tables.BitMapObjects.push_back(std::move(o));
        }
        w->UpdateTabBaseGraphObject();
        w->QuickBmpDrawing();
    }
    return w->SceneRendered && w->NbFComposite() == 3 ? w : nullptr;
}

void BM_OrbitStep(benchmark::State &state)
{
    TFGraphiques3D *w = mouseWindow();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    // Pressed between the shapes, so that the drag turns the view.
    w->FGraphiques_OnMouseDown(Qt::LeftButton, 100, 140);
    int k = 0;
    for (auto _ : state) {
        // Back and forth, so that every move changes both coordinates.
        ++k;
        const int x = 100 + (k % 2 ? 3 : 0), y = 140 + (k % 2 ? 2 : 0);
        w->FGraphiques_OnMouseMove(Qt::LeftButton, x, y);
    }
    w->FGraphiques_OnMouseUp(Qt::LeftButton, 100, 140);
    state.counters["rendered"] = w->SceneRendered;
}
BENCHMARK(BM_OrbitStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShapeDragStep(benchmark::State &state)
{
    TFGraphiques3D *w = mouseWindow();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    // Argument 0: the shape follows as an outline over the picture (the default dragging mode);
    // 1: it is drawn whole, the picture made again from the cached surfaces at each step.
    const unsigned char mode = options().DRAGGINGMODE;
    options().DRAGGINGMODE = state.range(0) == 0 ? 1 : 0;
    // The press on the selected shape in the middle starts its drag.
    w->FGraphiques_OnMouseDown(Qt::LeftButton, 500, 350);
    if (!w->Overlay.ObjectDragging) {
        state.SkipWithError("the press took no shape");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        ++k;
        const int x = 500 + (k % 2 ? 3 : 0), y = 350 + (k % 2 ? 2 : 0);
        w->FGraphiques_OnMouseMove(Qt::LeftButton, x, y);
    }
    w->FGraphiques_OnMouseUp(Qt::LeftButton, 500, 350);
    options().DRAGGINGMODE = mode;
    state.counters["shapes"] = double(w->Objects.Tables.BitMapObjects.size());
}
BENCHMARK(BM_ShapeDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RightClickAnalysis(benchmark::State &state)
{
    TFGraphiques3D *w = mouseWindow();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    TPointAnalysis3D hit;
    for (auto _ : state) {
        w->AnalysePoint(500, 350, hit);
        benchmark::DoNotOptimize(hit.Hit.Flags);
    }
    state.counters["surfaces"] = double(hit.FunctionFlags.size());
}
BENCHMARK(BM_RightClickAnalysis)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
