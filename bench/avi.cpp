// links: jv_platform jv_common
// The AVI recorder writing one 800 x 600 frame of a shaded graph picture, uncompressed and as
// Motion-JPEG at quality 75 (the file is started again every 50 frames, outside the timing,
// so that the disk is not filled), and the reading of the headers and index of a file of
// 1,000 frames.
#include "platform/avireader.h"
#include "platform/avirecorder.h"

#include <QPainter>
#include <QTemporaryDir>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

// Something like a rendered surface: smooth shades, a grid and a few curves.
QImage graphPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(40 + x * 180 / w, 60 + y * 150 / h, 200 - (x + y) * 120 / (w + h));
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    for (int x = 0; x < w; x += 40)
        p.drawLine(x, 0, x + h / 3, h);
    for (int y = 0; y < h; y += 30)
        p.drawLine(0, y, w, y + 40);
    p.setPen(QPen(QColor(250, 250, 250), 2));
    p.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
    return image;
}

void recordFrames(benchmark::State &state, uint32_t handler, uint32_t quality)
{
    QTemporaryDir dir;
    const QImage picture = graphPicture(800, 600);
    TAVIRecorder recorder;
    recorder.OverWritePrompt = false;
    recorder.SetSizeRestriction(srNoRestriction);
    recorder.SetWidth(800);
    recorder.SetHeight(600);
    recorder.UseOwnCompressOptions = true;
    recorder.OwnCompressOptions.fccHandler = handler;
    recorder.OwnCompressOptions.dwQuality = quality;
    recorder.Filename = dir.filePath(QStringLiteral("bench.avi"));
    recorder.CreateAviFile();
    for (auto _ : state) {
        if (recorder.FrameIndex() == 50) {
            state.PauseTiming();
            recorder.CloseAviFile(true);
            recorder.CreateAviFile();
            state.ResumeTiming();
        }
        if (!recorder.AddBitmapFrame(picture)) {
            state.SkipWithError("frame not written");
            break;
        }
    }
    if (recorder.Recording())
        recorder.CloseAviFile(true);
}

void BM_AviDibFrame800x600(benchmark::State &state)
{
    recordFrames(state, MakeFourCC("DIB "), 10000);
}
BENCHMARK(BM_AviDibFrame800x600)->Unit(benchmark::kMillisecond);

void BM_AviMjpgFrame800x600Quality75(benchmark::State &state)
{
    recordFrames(state, MakeFourCC("MJPG"), 7500);
}
BENCHMARK(BM_AviMjpgFrame800x600Quality75)->Unit(benchmark::kMillisecond);

void BM_AviIndexRead1000Frames(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("index.avi"));
    {
        TAVIRecorder recorder;
        recorder.OverWritePrompt = false;
        recorder.SetSizeRestriction(srNoRestriction);
        recorder.SetWidth(16);
        recorder.SetHeight(12);
        recorder.Compressor = TAVICompressor::acNone;
        recorder.Filename = file;
        recorder.CreateAviFile();
        const QImage picture = graphPicture(16, 12);
        for (int i = 0; i < 1000; ++i)
            recorder.AddBitmapFrame(picture);
        recorder.CloseAviFile();
    }
    for (auto _ : state) {
        TAviReader reader;
        if (!reader.Open(file) || reader.FrameCount() != 1000) {
            state.SkipWithError("index not read");
            break;
        }
        benchmark::DoNotOptimize(reader.Video().Frames.data());
    }
}
BENCHMARK(BM_AviIndexRead1000Frames)->Unit(benchmark::kMillisecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
