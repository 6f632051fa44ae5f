#pragma once
// The smooth drawing layer: lines, circles, polygons, textured fills and turned pictures drawn
// with QPainter (anti-aliased on request) onto a canvas's picture, with the canvas's pen
// colour, pen width and brush, and the module settings below (dash style, dash cap, line caps,
// texture opacity and origin, smoothing). Coordinates are doubles in pixels, a whole number
// being a pixel's centre. Every caller sets what it needs right before a drawing call.
#include "common/canvas/drawingtypes.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"

#include <QImage>

namespace jorvane {

// Caps of a line's two ends, as the settings store them.
enum TGPLineCap : uint8_t {
    gpLineCapFlat = 0,
    gpLineCapTriangle = 3,
    gpLineCapSquareAnchor = 17,
    gpLineCapRoundAnchor = 18,
    gpLineCapDiamondAnchor = 19,
    gpLineCapArrowAnchor = 20
};

// Caps of each dash.
enum TGPDashCapValue : uint8_t { gpDashCapFlat = 0, gpDashCapRound = 2, gpDashCapTriangle = 3 };

struct TGPSettings {
    TGPenStyle GPDashStyle = gpsClear;
    TGPDashCapValue GPDashCap = gpDashCapFlat;
    TGPLineCap GPStartCap = gpLineCapFlat;
    TGPLineCap GPEndCap = gpLineCapFlat;
    bool GPTextureUseOpacity = true;
    float GPTextureOpacity = 0.23f;
    TDPoint GPTextureOrigin{0, 0};
    bool GPSmoothing = true;
    void reset() { *this = TGPSettings(); }
};
TGPSettings &gpSettings();

void SetGPDashStyle(TGPenStyle style);
// gdCapRound: round dashes, gdCapSquare: flat, gdCapTriangle: triangular; other values leave it.
void SetGPDashCap(uint8_t cap);
TGDashCap GetGPDashCap();
// End styles 0..5: round anchor, square anchor, arrow anchor, flat, diamond anchor, triangle;
// other values leave the setting.
void SetGPStartCap(int endStyle);
void SetGPEndCap(int endStyle);
void SetGPTextureUseOpacity(bool use);
// T held within [0, 1]; the opacity becomes 1 - T.
void SetGPTextureTransparency(float t);
void SetGPTextureOrigin(double x, double y);
TGPenStyle PenStyleToGPenStyle(TPenStyle style);
TPenStyle GPenStyleToPenStyle(TGPenStyle style);

// The dash array of a style in pen widths; empty for solid and clear.
QList<qreal> GPDashArray(TGPenStyle style);

void GPDrawLine(TImageCanvas &canvas, TDPoint p1, TDPoint p2, bool antiAlias);
void GPDrawCircle(TImageCanvas &canvas, TDPoint centre, double radius, bool fill, bool antiAlias);
void GPDrawDisc(TImageCanvas &canvas, TDPoint centre, double radius, TColor fillColor,
                bool antiAlias);
void GPDrawPolygon(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool fill, bool antiAlias);
void GPDrawTriangle(TImageCanvas &canvas, int X, int Y, const TPoint points[3], double scale,
                    TColor fillColor);
void GPDrawDiagonalCross(TImageCanvas &canvas, int X, int Y, int R);
// The polyline clipped at the picture (segments cut 14 pixels beyond its edges).
void GPDrawPolyline(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool roundJoins);
class TThickCurveCache;
// A plotted curve: GPDrawPolyline with round joins. A smooth solid one wider than a pixel is
// drawn with the same pixels by the thick-curve layer, which keeps its coverage in `cache`
// (may be null) for the next drawing of the same points.
void GPDrawCurve(TImageCanvas &canvas, const TDynArrayTDPoint &points, TThickCurveCache *cache);
// A closed figure (last point equal to the first) filled with the brush picture as a texture,
// then outlined like GPDrawPolyline; an open one only outlined.
void GPFillPolygonTextured(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool roundJoins);
// Source turned by Angle (radians, counter-clockwise on screen) about dest's pixel P, source's
// pixel Q landing on P.
void GPDrawRotatedBitmap(QImage &dest, const QImage &source, TDPoint p, TDPoint q, double angle);

} // namespace jorvane
