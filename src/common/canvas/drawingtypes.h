#pragma once
// The styles of pens and brushes on our canvas and on the smooth drawing layer, with the
// values the files and settings store.
#include <cstdint>

namespace jorvane {

// Pen styles of the canvas.
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Raster operations of the canvas pen: what a painted pixel becomes from the pen colour P and
// the pixel's colour D.
enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// Brush styles of the canvas: a solid colour (or the brush picture when there is one), or none.
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

// Dash caps of the smooth layer.
enum TGDashCap : std::uint8_t { gdCapRound, gdCapSquare, gdCapTriangle };

// Dash styles of the smooth layer; gpsClear draws no outline at all.
enum TGPenStyle : std::uint8_t {
    gpsSolid, gpsVerySmallDot, gpsSmallDot, gpsDot, gpsDash, gpsDashDot, gpsDashDotDot, gpsClear
};

// The 47 fill patterns of shapes, frames, text boxes, fill zones and surfaces; the ordinal is
// what documents store.
enum TMyBrushStyle : std::uint8_t {
    mbsClear, mbsSolid, mbsHorizontal, mbsVertical, mbsCross, mbsFDiagonal, mbsBDiagonal,
    mbsDiagCross, mbsOpenSquares, mbsFullSquares, mbsOpenCircles, mbsFullCircles, mbsUpTriangles,
    mbsFullUpTriangles, mbsDownTriangles, mbsFullDownTriangles, mbs4Pourcent, mbs6p25Pourcent,
    mbs12p25Pourcent, mbs25Pourcent, mbs37p5Pourcent, mbs50Pourcent, mbs75Pourcent,
    mbs87p75Pourcent, mbs93p75Pourcent, mbs96Pourcent, mbsHorizontalH, mbsVerticalH, mbsCrossH,
    mbsFDiagonalH, mbsBDiagonalH, mbsDiagCrossH, mbsHorzWall, mbsVertWall, mbsHorzOndul,
    mbsVertOndul, mbsSmallConf, mbsBigConf, mbsTresse, mbsSmallChess, mbsMediumChess, mbsBigChess,
    mbsSmallBalls, mbsMediumBalls, mbsCarrelage, mbsHorzDash, mbsVertDash
};
inline constexpr int MyBrushStyleCount = 47;

} // namespace jorvane
