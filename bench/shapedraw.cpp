// links: jv_drawing jv_documents
// 50 turned shapes with gradient fills on a 1000 x 700 graph picture: the first drawing builds
// every fill bitmap, a redraw of the unchanged objects lays the cached fills again.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/plaindrawinghost.h"

#include "documents/graphparam.h"

#include "support/benchmain.h"

#include <memory>
#include <vector>

using namespace jorvane;

namespace {

// The benchmarks draw on a 1000 x 700 graph.
struct BenchHost : TPlainDrawingHost {
    BenchHost() : TPlainDrawingHost(1000, 700) {}
};

// The host is declared before the objects, so it is built first and destroyed last: the objects
// are given its address and that of its bitmap, and must not outlive them. For the same reason a
// filled scene should stay where it was built.
struct Scene {
    BenchHost host;
    std::vector<std::unique_ptr<TBitMapObject>> objects;
    Scene()
    {
        const TBitMapObjectType kinds[] = {botRectangle, botEllipse, botPentaStar, botHexagone,
                                           botRoundRect};
        unsigned seed = 2024;
        // Gives a number from 0 to n - 1, with n above zero. The seed is fixed, so both benchmarks
        // get the same scene. The low 8 bits are dropped because they repeat soonest in such a
        // generator.
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % unsigned(n));
        };
        for (int i = 0; i < 50; ++i) {
            auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kinds[i % 5]);
            o->SetWorldWindow(0, 999, 0, 699);
            // The top edge y lies in 100..699 and the box goes down from it by h. The right edge
            // can reach 849 + 199 = 1048, so a shape may cross the border of the picture.
            const double x = next(850), y = 100 + next(600), w = 60 + next(140), h = 40 + next(100);
            o->SetWorldRect(x, y, x + w, y - h);
            o->SetTeta(0.1 + 0.05 * i);
            o->SetBBkgColor(true);
            o->SetBkgStyle(bksGradient);
            o->SetBkgGradStyle(TGradientStyle(i % GradientStyleCount));
            o->SetBkgGradStartColor(RGBColor(next(256), next(256), next(256)));
            o->SetBkgGradEndColor(RGBColor(next(256), next(256), next(256)));
            o->SetBBorder(true);
            o->SetBorderWidth(2);
            objects.push_back(std::move(o));
        }
    }
    void draw()
    {
        host.Bitmap.fill(Qt::white);
        for (auto &o : objects)
            o->Draw(1);
    }
};

void BM_FirstDrawing(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state) {
        // Marked again in each iteration; otherwise only the first one would build the fills and
        // the rest would time the cached redraw.
        for (auto &o : scene.objects)
            o->SetFBkgHasChanged(true);
        scene.draw();
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
}
BENCHMARK(BM_FirstDrawing)->Unit(benchmark::kMillisecond);

void BM_RedrawUnchanged(benchmark::State &state)
{
    Scene scene;
    // This drawing is outside the timing and fills the caches.
    scene.draw();
    for (auto _ : state) {
        scene.draw();
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
}
BENCHMARK(BM_RedrawUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
