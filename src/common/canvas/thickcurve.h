#pragma once
// Smooth curves more than one pixel wide (round joins, flat ends), drawn with the very pixels
// of the painter's own stroke but at a fraction of its cost.
//
// The painter strokes a wide polyline by building its outline with an arc at every joint
// (trigonometry at each of the thousand joints of a plotted curve) and then fills that outline
// as one piece, which its rasteriser handles in ever smaller bands once the outline is long.
// Here the outline is built the painter's way with plain arithmetic, the curve is filled in
// bands of columns (each band filled from the part of the curve that reaches it), and the
// coverage found is kept: a curve drawn again from the same samples is only blended.
#include <QImage>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

namespace jorvane {

// The coverages of recent curves of one function, keyed by everything they depend on.
class TThickCurveCache {
public:
    TThickCurveCache();
    ~TThickCurveCache();
    TThickCurveCache(const TThickCurveCache &) = delete;
    TThickCurveCache &operator=(const TThickCurveCache &) = delete;

    // Curves whose coverage was found afresh / taken from the cache (tests and benchmarks).
    int64_t Built = 0, Reused = 0;

    struct Entry;

private:
    friend bool DrawThickCurve(QImage &, const std::vector<QPointF> &, int, QRgb,
                               TThickCurveCache *);
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t clock_ = 0;
};

// Draws the open polyline (pixel centres at whole coordinates, consecutive points distinct)
// `width` pixels wide in the opaque colour on a picture of format RGB32, anti-aliased, as the
// painter strokes it with round joins and flat caps. False (nothing drawn) when the picture,
// the width or the points are not of that kind: the caller strokes it then.
bool DrawThickCurve(QImage &picture, const std::vector<QPointF> &points, int width, QRgb colour,
                    TThickCurveCache *cache = nullptr);

} // namespace jorvane
