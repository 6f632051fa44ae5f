// links: jv_controls
// Fading the cut edges of a 600 x 400 drag picture: depth 20 on all four edges (the usual
// drag of an entry cut by the list's border fades one or two), and depth 400 on the top edge
// (every row blended). Reported per pixel of the picture.
#include "controls/pictures/dragpicture.h"

#include "support/benchmain.h"

#include <QImage>

using namespace jorvane;

namespace {

QImage Picture()
{
    QImage image(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

void Fade(benchmark::State &state, TFadeEdges edges, int depth)
{
    const QImage source = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = source.copy();
        state.ResumeTiming();
        FadeEdges(image, edges, depth, depth, TColor(0xE0F0FF));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ns/pixel"] = benchmark::Counter(
        double(state.iterations()) * 600 * 400,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FadeFourEdgesDepth20(benchmark::State &state) { Fade(state, feLeft | feTop | feRight | feBottom, 20); }
void BM_FadeTopWholePicture(benchmark::State &state) { Fade(state, feTop, 400); }
void BM_FadeLeftWholePicture(benchmark::State &state) { Fade(state, feLeft, 600); }

} // namespace

BENCHMARK(BM_FadeFourEdgesDepth20);
BENCHMARK(BM_FadeTopWholePicture);
BENCHMARK(BM_FadeLeftWholePicture);
JORVANE_BENCHMARK_MAIN()
