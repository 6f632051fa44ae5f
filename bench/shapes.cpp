// links: jv_drawing
// 100 shapes of mixed kinds spread over a 400 x 300 picture, turned by 0.3: each one's outline
// built and a point hit-tested against it, as a redraw with mouse hit tests does.
#include "drawing/shapes/shapes.h"

#include "common/maths/planegeometry.h"

#include "support/benchmain.h"

using namespace jorvane;

namespace {

struct Shape {
    TBitMapObjectType Kind;
    TShapeRequest Request;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> out;
    unsigned seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    // The loop counts the shapes kept, not i, because two kinds are skipped; i therefore runs past
    // 99 before there are 100 shapes.
    for (int i = 0; out.size() < 100; ++i) {
        const auto kind = TBitMapObjectType(i % BitMapObjectTypeCount);
        if (kind == botNone || kind == botFromClipBoard)
            continue;
        Shape s{kind, {}};
        // Sides are 20..119 by 20..99, so a box can end at 299 + 119 = 418, a little outside the
        // picture.
        const int left = next(300), top = next(220), w = 20 + next(100), h = 20 + next(80);
        s.Request.Box = MakeDRect(left, top, left + w, top + h);
        s.Request.Angle = 0.3;
        // Dividing by 2.0 keeps the half pixel: left 10 and width 25 give 22.5, where whole
        // division would give 22.
        s.Request.Centre = {left + w / 2.0, top + h / 2.0};
        s.Request.Param = 0.3;
        s.Request.ParamSup = 0.8;
        s.Request.ParamArray = {{0, 0}, {1, 0.2}, {0.7, 1}, {0.1, 0.8}};
        s.Request.Smooth = true;
        out.push_back(std::move(s));
    }
    return out;
}

void BM_OutlineAndHitTest(benchmark::State &state)
{
    std::vector<Shape> all = shapes();
    int hits = 0;
    for (auto _ : state) {
        for (Shape &s : all) {
            // The requests are used again in every iteration, so the outline of the previous one
            // is emptied first.
            s.Request.Outline.clear();
            RunShapeRoutine(s.Kind, s.Request);
            const TDynArrayTPoint poly = DPointsToPoints(s.Request.Outline);
            // The point tested is the shape's own centre, converted to whole pixels like the
            // outline.
            const TPoint mouse = DPointToPoint(s.Request.Centre);
            hits += PointInPolygon(mouse, poly.data(), int(poly.size()));
        }
        // The count runs on over the iterations; it is there to keep the work from being optimised
        // away.
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OutlineAndHitTest)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
