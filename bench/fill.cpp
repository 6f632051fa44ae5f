// links: jv_common
// The scan-line flood fill of a 1000 x 1000 picture of one colour and of a comb of 100 teeth
// (every tooth reached from the back of the comb), and a dashed line of 1,000 pixels and width
// 9 drawn in xor by the thick line engine (reported per painted pixel).
#include "common/canvas/floodfill.h"
#include "common/canvas/patternline.h"

#include "support/benchmain.h"

namespace {

using namespace jorvane;

void BM_FloodFillPlain(benchmark::State &state)
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    TPFloodLineDynArray spans, outline;
    for (auto _ : state) {
        ScanLineFloodFill(image, {500, 500}, clWhite, spans, outline);
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FloodFillPlain)->Unit(benchmark::kMillisecond);

// 100 white teeth 5 pixels wide separated by black gaps of 5, joined by a white back row band.
void BM_FloodFillComb(benchmark::State &state)
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    for (int y = 0; y < 990; ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(image.scanLine(y));
        for (int x = 0; x < 1000; ++x)
            if (x % 10 >= 5)
                row[x] = 0xFF000000u;
    }
    TPFloodLineDynArray spans, outline;
    for (auto _ : state) {
        ScanLineFloodFill(image, {0, 999}, clWhite, spans, outline);
        benchmark::DoNotOptimize(spans.data());
    }
}
BENCHMARK(BM_FloodFillComb)->Unit(benchmark::kMillisecond);

void BM_PatternLineXor(benchmark::State &state)
{
    QImage image(1100, 1100, QImage::Format_RGB32);
    image.fill(0xFF808080u);
    TImageCanvas canvas(&image);
    canvas.Pen.Width = 9;
    canvas.Pen.Style = TPenStyle(state.range(0));
    canvas.Pen.Mode = pmXor;
    canvas.Pen.Color = clWhite;
    const double angle = 0.3;
    // Painted pixels of one line: those the xor changed.
    QImage before = image;
    DrawPatternLine(canvas, {20, 20}, 0, 1000, angle, false, InsideStartDisc, InsideEndDisc);
    int64_t painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixel(x, y) != before.pixel(x, y);
    for (auto _ : state)
        DrawPatternLine(canvas, {20, 20}, 0, 1000, angle, false, InsideStartDisc, InsideEndDisc);
    state.counters["painted"] = double(painted);
    using C = benchmark::Counter;
    state.counters["ns/pixel"] = C(double(painted) * 1e-9, C::kIsIterationInvariantRate | C::kInvert);
}
BENCHMARK(BM_PatternLineXor)->Arg(psDash)->Arg(psSolid)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
