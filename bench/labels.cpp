// links: jv_drawing jv_documents Qt6::Gui
// 100 three-line labels and 100 lines and arrows redrawn unchanged on a 1000 x 700 graph
// picture, on the smooth path and on the plain one. The fill of the picture is timed apart so
// that it can be taken off.
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/plaindrawinghost.h"
#include "drawing/text/textobject.h"

#include "common/program/options.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"

#include <QGuiApplication>

#include "support/benchmain.h"

#include <memory>
#include <vector>

using namespace jorvane;

namespace {

// The benchmarks draw on a 1000 x 700 graph.
struct BenchHost : TPlainDrawingHost {
    // The world windows set below, 0 to 999 by 0 to 699, match these pixel indices.
    BenchHost() : TPlainDrawingHost(1000, 700) {}
};

// Returns 0 to n - 1, for n above 0. The multiplication wraps by design, and the low 8 bits are
// dropped because they repeat with short periods. The same seed gives the same scene at each run.
unsigned nextRandom(unsigned &seed, unsigned n)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
}

struct ArrowScene {
    // Declared before the arrows, so it is destroyed after them: they are given pointers to it and
    // to its bitmap.
    BenchHost host;
    std::vector<std::unique_ptr<TArrowObject>> arrows;
    ArrowScene()
    {
        unsigned seed = 2026;
        for (int i = 0; i < 100; ++i) {
            auto o = std::make_unique<TArrowObject>(&host, &host.Bitmap);
            o->SetWorldWindow(0, 999, 0, 699);
            const double x = nextRandom(seed, 900), y = 50 + nextRandom(seed, 600);
            // The conversion to double comes before the subtraction; in unsigned arithmetic 30 -
            // 100 would wrap to a huge number instead of giving -70.
            const double dx = 20 + nextRandom(seed, 200), dy = double(nextRandom(seed, 200)) - 100;
            o->FLineWidth = 1 + i % 4;
            // The shift by 2 gives the two ends of an arrow different modes: i = 10 has 0 at the
            // start and 2 at the end.
            o->FStartArrowMode = uint8_t(i % 5);
            o->FEndArrowMode = uint8_t((i + 2) % 5);
            o->FStartArrowSize = 1 + i % 9;
            o->FEndArrowSize = 1 + (i / 3) % 9;
            o->LineColor = RGBColor(int(nextRandom(seed, 256)), 40, 90);
            o->SetPoints(x, y, x + dx, y + dy);
            arrows.push_back(std::move(o));
        }
    }
    void draw()
    {
        for (auto &o : arrows)
            o->Draw(true, 1);
    }
};

void BM_ArrowsRedraw(benchmark::State &state)
{
    options().AntiAliasingOn = state.range(0) != 0;
    ArrowScene scene;
    // A first drawing outside the timing, so the loop measures redraws only.
    scene.draw();
    for (auto _ : state) {
        // Without it the smooth edges would build up from pass to pass. BM_PictureFill gives its
        // cost.
        scene.host.Bitmap.fill(Qt::white);
        scene.draw();
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
    // Seconds per object, the fill included: a pass of 5 ms over 100 objects gives 0.00005, that
    // is 50 microseconds.
    state.counters["per_object_us"] =
        benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
    // Keeps the smoothing choice from reaching the next benchmark.
    options().reset();
}
BENCHMARK(BM_ArrowsRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct LabelScene {
    BenchHost host;
    std::vector<std::unique_ptr<TTextObject>> labels;
    LabelScene()
    {
        StrToChar100(QStringLiteral("DejaVu Sans"), host.Record.TextStyle.FontName);
        host.Record.TextStyle.FontSize = 11;
        unsigned seed = 77;
        for (int i = 0; i < 100; ++i) {
            // For i = 8 the lines end in 8, 1 and 24.
            auto o = std::make_unique<TTextObject>(
                &host, &host.Bitmap,
                QStringLiteral("Étiquette %1\r\nf(x) = x² - %2\r\naire %3").arg(i).arg(i % 7).arg(3 * i));
            o->SetWorldWindow(0, 999, 0, 699);
            o->SetPosition(nextRandom(seed, 880), 60 + nextRandom(seed, 630));
            // The differing divisors mix the styles: label 60 has a border, no background colour,
            // the gradient style and a tilt. Every tilted label also has a border, as a multiple
            // of 4 is even.
            o->SetBBorder(i % 2 == 0);
            o->SetBBkgColor(i % 3 != 0);
            o->SetBkgStyle(i % 5 == 0 ? bksGradient : bksColor);
            if (i % 4 == 0)
                o->SetTeta(0.3);
            labels.push_back(std::move(o));
        }
    }
    void draw()
    {
        for (auto &o : labels)
            o->Draw(1);
    }
};

void BM_LabelsRedraw(benchmark::State &state)
{
    options().AntiAliasingOn = state.range(0) != 0;
    LabelScene scene;
    scene.draw();
    for (auto _ : state) {
        scene.host.Bitmap.fill(Qt::white);
        scene.draw();
        benchmark::DoNotOptimize(scene.host.Bitmap.constBits());
    }
    state.counters["per_object_us"] =
        benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
    options().reset();
}
BENCHMARK(BM_LabelsRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Same picture size as the scenes, so this time can be subtracted from theirs.
void BM_PictureFill(benchmark::State &state)
{
    BenchHost host;
    for (auto _ : state) {
        host.Bitmap.fill(Qt::white);
        benchmark::DoNotOptimize(host.Bitmap.constBits());
    }
}
BENCHMARK(BM_PictureFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Labels measure and write their text: fonts need the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program name only, while RunBenchmarks gets the full arguments. QGuiApplication
    // keeps a reference to this count, so it must live as long as app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return RunBenchmarks(argc, argv);
}
