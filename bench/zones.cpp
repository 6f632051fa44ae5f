// links: jv_drawing jv_documents Qt6::Gui
// A fill zone filling most of a 1000 x 700 graph picture (axes and a curve drawn over white)
// as the window's zone pass does it: the region found afresh, the brush made, the region
// painted. The picture is put back before each fill; that copy is timed apart so that it can
// be taken off.
#include "drawing/fillzoneobject.h"
#include "drawing/objecttables.h"
#include "drawing/plaindrawinghost.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace jorvane;

namespace {

struct ZoneScene {
    TPlainDrawingHost host{1000, 700};
    QImage blank;
    std::unique_ptr<TFillZoneObject> zone;
    ZoneScene()
    {
        {
            QPainter p(&host.Bitmap);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::black);
            // Axes near the bottom left, a curve across the top.
            p.drawLine(0, 600, 999, 600);
            p.drawLine(60, 0, 60, 699);
            QPainterPath curve;
            curve.moveTo(0, 120);
            for (int x = 1; x < 1000; ++x)
                curve.lineTo(x, 120 - 60 * std::sin(x / 80.0));
            p.drawPath(curve);
        }
        blank = host.Bitmap.copy();
        zone = std::make_unique<TFillZoneObject>(&host, &host.Bitmap);
        zone->SetDomain(0, 999, 0, 699);
        // Between the axes and the curve: about two thirds of the picture.
        zone->SetStartPoint(500, 350);
    }
    void fill()
    {
        host.Bitmap = blank.copy();
        host.Tables.FillZoneRefill = true;
        zone->Draw(&host.Bitmap, 1);
        host.Tables.FillZoneRefill = false;
    }
};

void BM_ZonePictureReset(benchmark::State &state)
{
    ZoneScene scene;
    for (auto _ : state) {
        scene.host.Bitmap = scene.blank.copy();
        benchmark::DoNotOptimize(scene.host.Bitmap.bits());
    }
}
BENCHMARK(BM_ZonePictureReset)->Unit(benchmark::kMillisecond);

void BM_ZoneSolidFill(benchmark::State &state)
{
    ZoneScene scene;
    scene.zone->SetBkgStyle(bksColor);
    scene.zone->SetBrushStyle(mbsSolid);
    scene.zone->SetStyleColor(clRed);
    int64_t pixels = 0;
    for (auto _ : state) {
        scene.fill();
        pixels = 0;
        for (const auto &row : scene.zone->FSpans)
            for (const TFloodLine &s : row)
                pixels += s.Right - s.Left + 1;
    }
    state.counters["filled"] = double(pixels) / (1000.0 * 700.0);
}
BENCHMARK(BM_ZoneSolidFill)->Unit(benchmark::kMillisecond);

void BM_ZonePatternFill(benchmark::State &state)
{
    ZoneScene scene;
    scene.zone->SetBkgStyle(bksColor);
    scene.zone->SetBrushStyle(mbsDiagCross);
    scene.zone->SetStyleColor(clBlue);
    scene.zone->SetBrushColor(clYellow);
    for (auto _ : state)
        scene.fill();
}
BENCHMARK(BM_ZonePatternFill)->Unit(benchmark::kMillisecond);

// The redraw of a gradient zone whose region keeps its box: the rendering is reused.
void BM_ZoneGradientFill(benchmark::State &state)
{
    ZoneScene scene;
    scene.zone->SetBkgStyle(bksGradient);
    scene.zone->SetBkgGradStyle(gsDiagLTRBFromC);
    scene.zone->SetBkgGradColorType(gctQuadriColor);
    scene.fill();
    for (auto _ : state)
        scene.fill();
}
BENCHMARK(BM_ZoneGradientFill)->Unit(benchmark::kMillisecond);

// The first drawing of a gradient zone (or after a change of style or region): the 101 bands
// painted over the region's box, vertical and diagonal.
void BM_ZoneGradientRender(benchmark::State &state)
{
    ZoneScene scene;
    scene.zone->SetBkgStyle(bksGradient);
    scene.zone->SetBkgGradStyle(state.range(0) ? gsDiagLTRBFromC : gsVerticalTop);
    scene.zone->SetBkgGradColorType(gctQuadriColor);
    for (auto _ : state) {
        scene.zone->FRenderDirty = true;
        scene.fill();
    }
}
BENCHMARK(BM_ZoneGradientRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
