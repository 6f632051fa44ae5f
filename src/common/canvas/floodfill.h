#pragma once
// The region of a picture grown from a clicked pixel: the 4-connected pixels of one colour,
// found as horizontal spans row by row, with the outline pixels around them, so that a fill
// zone can paint its region in any brush and draw its outline without touching the picture.
#include "common/canvas/colors.h"
#include "common/maths/planetypes.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace jorvane {

// A span covers the pixels Left..Right of row Y; an outline pixel has Left = Right.
struct TFloodLine {
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Y = 0;
    friend bool operator==(const TFloodLine &, const TFloodLine &) = default;
};

// The nodes of one row, the most recently added first.
using TFloodLineList = std::vector<TFloodLine>;
using TPFloodLineDynArray = std::vector<TFloodLineList>;

// Spans: one list per row (index = row, 0 .. height - 1). Outline: one list per row from -1 to
// height (index = row + 1), so that the pixels just outside the picture have a place. The
// region is the set of pixels whose colour 0x00BBGGRR (alpha ignored) equals color; a seed
// outside the picture or on another colour gives empty lists.
void ScanLineFloodFill(const QImage &bitmap, TPoint seed, TColor color, TPFloodLineDynArray &spans,
                       TPFloodLineDynArray &outline);

// The pixels of the spans (within the target) painted with the brush picture tiled so that
// its pixel (0, 0) lands on origin and on every whole tile from there; nothing for a null
// brush.
void PaintSpans(QImage &target, const TPFloodLineDynArray &spans, const QImage &brush,
                TPoint origin);

// The flood fill of a picture: every pixel of the seed's exact colour 4-connected to the seed
// is painted with the brush (as PaintSpans). A seed outside the target or a null brush paints
// nothing.
void ExtFloodFill(QImage &target, TPoint seed, const QImage &brush, TPoint origin);

} // namespace jorvane
