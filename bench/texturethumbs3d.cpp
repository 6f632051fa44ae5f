// links: jv_graph3d jv_graphwidgets jv_catalogue jv_drawing jv_controls jv_settings jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// The texture page of the 3D surface dialog: the 150 thumbnails of a full library of 512 x 512
// pictures built again, as at show and after the manager (goal: under 2 ms per thumbnail).
#include "graph3d/tools/texture3ddialog.h"
#include "graphwidgets/fills/texturebox.h"

#include <QApplication>
#include <QPainter>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

TMyTexture3DBox &box()
{
    static int argc = 1;
    static char name[] = "bench_texturethumbs3d";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *a = new QApplication(argc, argv);
    (void)a;
    static TMyTexture3DBox *b = [] {
        auto *form = new TMyTexture3DBox(nullptr);
        TArrayTTexture list;
        for (int i = 0; i < 150; ++i) {
            TTexture t;
            t.Bitmap = QImage(512, 512, QImage::Format_RGB32);
            QPainter p(&t.Bitmap);
            p.fillRect(t.Bitmap.rect(), QColor(i, 255 - i, (7 * i) % 256));
            p.setPen(Qt::black);
            for (int k = 0; k < 512; k += 16)
                p.drawLine(0, k, 511, 511 - k);
            t.Name = QStringLiteral("tex%1.jpg").arg(i);
            t.Index = i;
            list.push_back(t);
        }
        form->SetTabTextures(list);
        return form;
    }();
    return *b;
}

// One pass builds the 150 thumbnails; the figure per thumbnail is the time divided by 150.
void BM_BuildTextureThumbnails(benchmark::State &state)
{
    TMyTexture3DBox &b = box();
    for (auto _ : state) {
        state.PauseTiming();
        for (TFillThumb *t : b.TextureThumbs)
            delete t;
        b.TextureThumbs.clear();
        state.ResumeTiming();
        b.BuildTextureThumbs();
    }
    state.counters["per_thumbnail"] =
        benchmark::Counter(double(state.iterations()) * 150, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildTextureThumbnails)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
