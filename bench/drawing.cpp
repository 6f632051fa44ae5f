// links: jv_language
// A function's curve of 1,000 points across a 1000 x 700 picture, drawn fast (one-pixel lines
// of the canvas) and smooth (the anti-aliased layer), widths 1 and 3, solid and dash-dot; beside
// it the same polyline drawn by a bare QPainter, aliased and anti-aliased.
#include "common/canvas/gpdrawing.h"
#include "language/compiled/cfcomposite.h"

#include <QPainter>
#include <QPolygonF>

#include "support/benchmain.h"

#include <cmath>

using namespace jorvane;

namespace {

constexpr int W = 1000, H = 700, N = 1000;

// Since W and N are both 1000, x comes to i * 999 / 999 = i, one point for each pixel column from
// 0 to 999. The product of sine and cosine stays within -1 and 1, so y stays between 50 and 650,
// inside the 700 rows.
TDynArrayTDPoint curve()
{
    TDynArrayTDPoint p;
    for (int i = 0; i < N; ++i) {
        const double x = i * (W - 1.0) / (N - 1);
        p.push_back({x, 350 - 300 * std::sin(x / 40) * std::cos(x / 170)});
    }
    return p;
}

QImage whiteImage()
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    return image;
}

TGPenStyle styleOf(int64_t arg)
{
    return arg ? gpsDashDot : gpsSolid;
}

void DrawCurveFast(benchmark::State &state)
{
    const TDynArrayTDPoint points = curve();
    QImage image = whiteImage();
    // The canvas is given the image's address, so the image is declared first and outlives it.
    TImageCanvas canvas(&image);
    CFcomposite f;
    f.Color = clBlue;
    f.Width = 1;
    // The image is whitened once, before the timing; each iteration draws over the curve left by
    // the one before.
    for (auto _ : state) {
        f.DrawCurve(canvas, points, 1, true);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DrawCurveFast)->Unit(benchmark::kMicrosecond);

void QPainterAliased(benchmark::State &state)
{
    const TDynArrayTDPoint points = curve();
    QPolygonF poly;
    for (const TDPoint &p : points)
        poly << QPointF(p.X, p.Y);
    QImage image = whiteImage();
    for (auto _ : state) {
        // Opening and ending the painter inside the loop counts its set-up in the time, and the
        // drawing is finished before the pixels are looked at.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawPolyline(poly);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(QPainterAliased)->Unit(benchmark::kMicrosecond);

// Arguments: width, dash-dot (1) or solid (0).
void DrawCurveSmooth(benchmark::State &state)
{
    const TDynArrayTDPoint points = curve();
    QImage image = whiteImage();
    TImageCanvas canvas(&image);
    CFcomposite f;
    f.Color = clBlue;
    f.Width = int(state.range(0));
    f.LineStyle = styleOf(state.range(1));
    f.DashCap = gdCapSquare;
    // These settings are reached through a global accessor, so they are reset before the loop
    // rather than taken as an earlier benchmark left them.
    gpSettings().reset();
    for (auto _ : state) {
        f.DrawCurve(canvas, points, 1, false);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// Four runs: widths 1 and 3, each solid and dash-dot.
BENCHMARK(DrawCurveSmooth)->ArgsProduct({{1, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

void QPainterAntialiased(benchmark::State &state)
{
    const TDynArrayTDPoint points = curve();
    QPolygonF poly;
    for (const TDPoint &p : points)
        poly << QPointF(p.X, p.Y);
    QImage image = whiteImage();
    QPen pen(Qt::blue, qreal(state.range(0)));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    // Qt measures dash patterns in pen widths, so a dash of 4 is 4 pixels long at width 1 and 12
    // at width 3.
    if (state.range(1))
        pen.setDashPattern(GPDashArray(gpsDashDot));
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.drawPolyline(poly);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The argument pairs must match those of DrawCurveSmooth for the figures to be compared row by
// row.
BENCHMARK(QPainterAntialiased)->ArgsProduct({{1, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
