// links: jv_graph3d jv_graphwidgets jv_catalogue jv_drawing jv_controls jv_settings jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The 3D window's picture of sin(x)*cos(y) on 100 x 100 steps at 640 x 480, frame on, drawn
// with OpenGL off screen (run it under xvfb-run; llvmpipe): the first frame of the process
// (the context and its framebuffer made), the full redraw from sampling to read-back, the full
// redraw of a surface kept, and the quick redraw (camera only, from cache).
#include "common/program/dialogs.h"
#include "documents/graphparam.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/languagesetup.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "controls/entries/entryrichedit.h"

#include <QApplication>
#include <QElapsedTimer>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_render3d";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

// The window with its surface drawn once; the time of that first frame.
TFGraphiques3D *window(double *firstFrameMs = nullptr)
{
    static TFGraphiques3D *w = nullptr;
    static double first = 0;
    if (!w) {
        app();
        SetUpLanguage();
        static SilentDialogs quiet;
        setDialogs(&quiet);
        graphParams().Initialize(GraphFontDefault(false));
        TFunctionDefaults3D &d = graphParams().GraphParam3D.FunctionStyle3D;
        d.NXStep = d.NYStep = 100;
        QElapsedTimer clock;
        clock.start();
        w = CreateFGraphiques3D();
        w->SetImageSize(640, 480);
        w->RichEditFonction->SetAllText(QStringLiteral("sin(x)*cos(y)"), w->RichEditFonction->TypingFormat());
        w->RichEditFonction_OnKeyPress(13);
        first = double(clock.nsecsElapsed()) / 1e6;
    }
    if (firstFrameMs)
        *firstFrameMs = first;
    return w->SceneRendered ? w : nullptr;
}

void BM_FirstFrame(benchmark::State &state)
{
    double ms = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(window(&ms));
    if (!window()) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    state.counters["ms"] = ms;
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullRedrawSampled(benchmark::State &state)
{
    TFGraphiques3D *w = window();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    CFcomposite &f = *w->Functions.Functions[0];
    const std::int64_t before = f.SurfaceEvaluations;
    for (auto _ : state) {
        f.SetToRecompute(true);
        w->bmpDrawing();
        benchmark::DoNotOptimize(w->GraphBitmapImage.constBits());
    }
    state.counters["evaluations"] = double(f.SurfaceEvaluations - before) / double(state.iterations());
}
BENCHMARK(BM_FullRedrawSampled)->Unit(benchmark::kMillisecond);

void BM_FullRedrawKept(benchmark::State &state)
{
    TFGraphiques3D *w = window();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        w->bmpDrawing();
        benchmark::DoNotOptimize(w->GraphBitmapImage.constBits());
    }
}
BENCHMARK(BM_FullRedrawKept)->Unit(benchmark::kMillisecond);

void BM_QuickRedraw(benchmark::State &state)
{
    TFGraphiques3D *w = window();
    if (!w) {
        state.SkipWithError("no OpenGL: run under xvfb-run");
        return;
    }
    float phi = 0;
    for (auto _ : state) {
        // The camera turns about the target, as a mouse drag turns it.
        phi += 0.01f;
        w->Params.CameraPositionX = 12.0f * std::cos(phi);
        w->Params.CameraPositionY = 12.0f * std::sin(phi);
        w->QuickBmpDrawing();
        benchmark::DoNotOptimize(w->GraphBitmapImage.constBits());
    }
}
BENCHMARK(BM_QuickRedraw)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
