// links: jv_drawing jv_documents Qt6::Gui
// A group of 500 members (shapes and labels) on a 1000 x 700 graph picture, redrawn unchanged,
// beside the same 500 objects drawn alone in the same order.
#include "drawing/bitmapobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/plaindrawinghost.h"
#include "drawing/textobject.h"

#include "common/options.h"
#include "common/textutils.h"
#include "documents/graphparam.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

} // namespace

int main(int argc, char **argv)
{
    // Labels measure and write their text: fonts need the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
