// links: jv_drawing jv_documents Qt6::Gui
// A group of 500 members (shapes and labels) on a 1000 x 700 graph picture, redrawn unchanged,
// beside the same 500 objects drawn alone in the same order.
//
// A fill zone filling most of a 1000 x 700 graph picture (axes and a curve drawn over white)
// as the window's zone pass does it: the region found afresh, the brush made, the region
// painted. The picture is put back before each fill; that copy is timed apart so that it can
// be taken off. Then the window's pass of two zones over a picture redrawn unchanged: put back
// from the last fill, against filled every time.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/plaindrawinghost.h"
#include "drawing/text/textobject.h"
#include "common/program/options.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/zones/fillzonepass.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "support/benchmain.h"

#include <memory>
#include <vector>
#include <cmath>

using namespace jorvane;

namespace {


struct GroupBenchHost : TPlainDrawingHost {
    GroupBenchHost() : TPlainDrawingHost(1000, 700) {}
};

unsigned nextGroupRandom(unsigned &seed, unsigned n)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
}

// 250 shapes and 250 labels of the window, every one selected, depths 1..500.
struct GroupScene {
    GroupBenchHost host;
    GroupScene()
    {
        StrToChar100(QStringLiteral("DejaVu Sans"), host.Record.TextStyle.FontName);
        host.Record.TextStyle.FontSize = 10;
        TGraphObjectTables &tables = host.Tables;
        unsigned seed = 36;
        const TBitMapObjectType kinds[] = {botRectangle, botEllipse, botIsoTriangle, botPentaStar};
        for (int i = 0; i < 500; ++i) {
            const double x = nextGroupRandom(seed, 900), y = 60 + nextGroupRandom(seed, 620);
            if (i % 2 == 0) {
                auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kinds[(i / 2) % 4]);
                o->SetWorldWindow(0, 999, 0, 699);
                o->SetWorldRect(x, y, x + 20 + nextGroupRandom(seed, 60),
                                y - 20 - nextGroupRandom(seed, 40));
                o->SetBBkgColor(true);
                o->SetBkgStyle(bksColor);
                o->SetBkgBrushStyle(mbsSolid);
                o->SetBkgBrushColor(RGBColor(int(nextGroupRandom(seed, 256)), 120, 200));
                o->SetBBorder(i % 3 == 0);
                o->IZProf = i + 1;
                o->IsSelect = true;
                tables.BitMapObjects.push_back(std::move(o));
            } else {
                auto o = std::make_unique<TTextObject>(&host, &host.Bitmap,
                                                       QStringLiteral("Point %1").arg(i));
                o->SetWorldWindow(0, 999, 0, 699);
                o->SetPosition(x, y);
                o->SetBBkgColor(i % 3 != 0);
                o->IZProf = i + 1;
                o->IsSelect = true;
                tables.TextObjects.push_back(std::move(o));
            }
        }
        tables.RebuildTabBaseGraphObject();
    }
    // The objects alone, as a window draws them: by depth.
    void drawAlone()
    {
        for (TBaseGraphObject *o : host.Tables.TabBaseGraphObject) {
            if (o->GraphObjectType == gotTextObject)
                static_cast<TTextObject *>(o)->Draw(1);
            else
                static_cast<TBitMapObject *>(o)->Draw(1);
        }
    }
    TGroupObject *group()
    {
        auto g = std::make_unique<TGroupObject>(&host, &host.Bitmap);
        g->SetWorldWindow(0, 999, 0, 699);
        TGroupObject *p = g.get();
        host.Tables.GroupObjects.push_back(std::move(g));
        host.Tables.RebuildTabBaseGraphObject();
        p->GroupSelection();
        return p;
    }
};

void BM_GroupMembersAlone(benchmark::State &state)
{
    options().AntiAliasingOn = state.range(0) != 0;
    GroupScene scene;
    scene.drawAlone();
    for (auto _ : state) {
        scene.host.Bitmap.fill(Qt::white);
        scene.drawAlone();
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
    options().reset();
}
BENCHMARK(BM_GroupMembersAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GroupDraw(benchmark::State &state)
{
    options().AntiAliasingOn = state.range(0) != 0;
    GroupScene scene;
    scene.drawAlone(); // the labels measured as above
    TGroupObject *g = scene.group();
    if (g->FMemberTable.size() != 500) {
        state.SkipWithError("the group did not take the 500 objects");
        return;
    }
    g->Draw(1);
    for (auto _ : state) {
        scene.host.Bitmap.fill(Qt::white);
        g->Draw(1);
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
    options().reset();
}
BENCHMARK(BM_GroupDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct ZoneScene {
    TPlainDrawingHost host{1000, 700};
    QImage blank;
    std::unique_ptr<TFillZoneObject> zone;
    // half: the picture cut by its diagonal, the zone below it (half the picture, its box the
    // whole picture); else axes and a curve, the zone between them (about two thirds).
    explicit ZoneScene(bool half = false)
    {
        {
            QPainter p(&host.Bitmap);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::black);
            if (half) {
                p.drawLine(0, 0, 999, 699);
            } else {
                // Axes near the bottom left, a curve across the top.
                p.drawLine(0, 600, 999, 600);
                p.drawLine(60, 0, 60, 699);
                QPainterPath curve;
                curve.moveTo(0, 120);
                for (int x = 1; x < 1000; ++x)
                    curve.lineTo(x, 120 - 60 * std::sin(x / 80.0));
                p.drawPath(curve);
            }
        }
        blank = host.Bitmap.copy();
        zone = std::make_unique<TFillZoneObject>(&host, &host.Bitmap);
        zone->SetDomain(0, 999, 0, 699);
        if (half)
            zone->SetStartPoint(300, 200); // pixel (300, 499): below the diagonal
        else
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

// The first drawing of a diagonal two-colour gradient over half the picture.
void BM_ZoneGradientRenderHalf(benchmark::State &state)
{
    ZoneScene scene(true);
    scene.zone->SetBkgStyle(bksGradient);
    scene.zone->SetBkgGradStyle(gsDiagLTRBFromC);
    scene.zone->SetBkgGradColorType(gctBiColor);
    int64_t pixels = 0;
    for (auto _ : state) {
        scene.zone->FRenderDirty = true;
        scene.fill();
        pixels = 0;
        for (const auto &row : scene.zone->FSpans)
            for (const TFloodLine &s : row)
                pixels += s.Right - s.Left + 1;
    }
    state.counters["filled"] = double(pixels) / (1000.0 * 700.0);
}
BENCHMARK(BM_ZoneGradientRenderHalf)->Unit(benchmark::kMillisecond);

// The window's zone pass, a gradient over half the picture and a hatched zone above it, on a
// picture redrawn the same before each pass (the picture put back as above). Argument 1:
// nothing changed since the last pass, which gives back its picture; 0: the pass forgets it
// and fills again. "zone fills" counts the passes that filled, per redraw.
void BM_ZonePassRedraw(benchmark::State &state)
{
    ZoneScene scene(true);
    scene.zone->SetBkgStyle(bksGradient);
    scene.zone->SetBkgGradStyle(gsDiagLTRBFromC);
    scene.zone->SetBkgGradColorType(gctBiColor);
    auto above = std::make_unique<TFillZoneObject>(&scene.host, &scene.host.Bitmap);
    above->SetDomain(0, 999, 0, 699);
    above->SetStartPoint(700, 600); // pixel (700, 99): above the diagonal
    above->SetBkgStyle(bksColor);
    above->SetBrushStyle(mbsDiagCross);
    scene.host.Tables.FillZoneObjects.push_back(std::move(scene.zone));
    scene.host.Tables.FillZoneObjects.push_back(std::move(above));
    TFillZonePass pass;
    const bool unchanged = state.range(0) != 0;
    scene.host.Tables.FillZoneRefill = true;
    pass.Paint(scene.host.Tables.FillZoneObjects, scene.host.Bitmap);
    const int64_t before = pass.Filled;
    for (auto _ : state) {
        scene.host.Bitmap = scene.blank.copy();
        if (!unchanged)
            pass.Forget();
        pass.Paint(scene.host.Tables.FillZoneObjects, scene.host.Bitmap);
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
    scene.host.Tables.FillZoneRefill = false;
    state.counters["zone fills"] =
        benchmark::Counter(double(pass.Filled - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZonePassRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Labels measure and write their text: fonts need the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return RunBenchmarks(argc, argv);
}
