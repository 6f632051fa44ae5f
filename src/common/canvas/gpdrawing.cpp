/*
 * Draws lines, circles, polygons, curves, textured fills and rotated pictures with QPainter. The
 * setters write one shared settings object that the drawing routines read on each call, so dash
 * style, caps and texture options must be set before drawing and stay in force until changed.
 * Outline colour and width come from the canvas's pen. Polylines, curves and textured polygons
 * first pass through FigureBuilder, which keeps their points on or near the picture; strokeFigure
 * then draws the outline, except for thick smooth solid curves that DrawThickCurve accepts.
 */
#include "common/canvas/gpdrawing.h"

#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "common/canvas/thickcurve.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace jorvane {

// One object, built at the first call and shared by all callers: a change made for one drawing
// affects the later ones until it is set again.
TGPSettings &gpSettings()
{
    static TGPSettings settings;
    return settings;
}

void SetGPDashStyle(TGPenStyle style)
{
    gpSettings().GPDashStyle = style;
}

// Square is stored as a flat cap, which GetGPDashCap turns back into square. A value outside the
// three leaves the setting unchanged.
void SetGPDashCap(uint8_t cap)
{
    switch (cap) {
    case gdCapRound: gpSettings().GPDashCap = gpDashCapRound; break;
    case gdCapSquare: gpSettings().GPDashCap = gpDashCapFlat; break;
    case gdCapTriangle: gpSettings().GPDashCap = gpDashCapTriangle; break;
    default: break;
    }
}

TGDashCap GetGPDashCap()
{
    switch (gpSettings().GPDashCap) {
    case gpDashCapTriangle: return gdCapTriangle;
    case gpDashCapRound: return gdCapRound;
    default: return gdCapSquare;
    }
}

namespace {

// Leaves cap untouched for an index outside 0..5, so the two setters below, which ignore the
// result, keep their previous cap on such a value.
bool lineCapOf(int endStyle, TGPLineCap &cap)
{
    static const TGPLineCap caps[6] = {gpLineCapRoundAnchor, gpLineCapSquareAnchor,
                                       gpLineCapArrowAnchor, gpLineCapFlat,
                                       gpLineCapDiamondAnchor, gpLineCapTriangle};
    if (endStyle < 0 || endStyle > 5)
        return false;
    cap = caps[endStyle];
    return true;
}

} // namespace

void SetGPStartCap(int endStyle)
{
    lineCapOf(endStyle, gpSettings().GPStartCap);
}

void SetGPEndCap(int endStyle)
{
    lineCapOf(endStyle, gpSettings().GPEndCap);
}

void SetGPTextureUseOpacity(bool use)
{
    gpSettings().GPTextureUseOpacity = use;
}

void SetGPTextureTransparency(float t)
{
    // std::clamp would let a NaN through, so it is taken as no transparency. What is stored is the
    // opacity: 0.25 gives 0.75.
    if (std::isnan(t))
        t = 0;
    gpSettings().GPTextureOpacity = 1.0f - std::clamp(t, 0.0f, 1.0f);
}

void SetGPTextureOrigin(double x, double y)
{
    gpSettings().GPTextureOrigin = {x, y};
}

TGPenStyle PenStyleToGPenStyle(TPenStyle style)
{
    switch (style) {
    case psDash: return gpsDash;
    case psDot: return gpsDot;
    case psDashDot: return gpsDashDot;
    case psDashDotDot: return gpsDashDotDot;
    case psClear: return gpsClear;
    // Takes psInsideFrame along with psSolid, as the smooth layer has no matching style.
    default: return gpsSolid;
    }
}

TPenStyle GPenStyleToPenStyle(TGPenStyle style)
{
    switch (style) {
    // The three dot sizes become one style, so gpsVerySmallDot sent through both conversions comes
    // back as gpsDot.
    case gpsVerySmallDot:
    case gpsSmallDot:
    case gpsDot: return psDot;
    case gpsDash: return psDash;
    case gpsDashDot: return psDashDot;
    case gpsDashDotDot: return psDashDotDot;
    case gpsClear: return psClear;
    default: return psSolid;
    }
}

// Lengths are in pen widths, the unit of QPen: {9, 6, 3, 6} at width 2 draws 18 on, 12 off, 6 on,
// 12 off. Solid and clear both give an empty list, so callers must test for gpsClear themselves.
QList<qreal> GPDashArray(TGPenStyle style)
{
    switch (style) {
    case gpsVerySmallDot: return {1, 1};
    case gpsSmallDot: return {2, 2};
    case gpsDot: return {3, 3};
    case gpsDash: return {18, 6};
    case gpsDashDot: return {9, 6, 3, 6};
    case gpsDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

namespace {

QColor qcolor(TColor c)
{
    return QColor::fromRgb(ColorToPixel(c));
}

qreal penWidthOf(const TImageCanvas &canvas)
{
    // Qt treats width 0 as a cosmetic pen, so widths below 1 are raised to 1.
    return qreal(std::max(1, canvas.Pen.Width));
}

// A painter on the canvas's picture with whole coordinates at pixel centres.
bool beginPainter(QPainter &p, TImageCanvas &canvas, bool antiAlias)
{
    // False without a picture or when the painter cannot start; the callers then draw nothing with
    // it.
    if (!canvas.Image() || !p.begin(canvas.Image()))
        return false;
    p.setRenderHint(QPainter::Antialiasing, antiAlias);
    // Without smoothing, a hair off the centres so that pixels on an edge fall one way.
    const qreal offset = antiAlias ? 0.5 : 0.5 - 1.0 / 4096;
    p.translate(offset, offset);
    return true;
}

// The outline pen: the canvas colour and width, the dash array of the style, and its dash cap
// when there is one. Qt lays caps outside each dash, so round caps take one width from the
// dash and give it to the gap, as the dashes keep their length when capped.
QPen outlinePen(const TImageCanvas &canvas, bool withDashes, Qt::PenJoinStyle join)
{
    QPen pen(qcolor(canvas.Pen.Color), penWidthOf(canvas));
    pen.setJoinStyle(join);
    pen.setCapStyle(Qt::FlatCap);
    const TGPSettings &s = gpSettings();
    QList<qreal> dashes = withDashes ? GPDashArray(s.GPDashStyle) : QList<qreal>();
    if (!dashes.isEmpty()) {
        if (s.GPDashCap == gpDashCapRound) {
            pen.setCapStyle(Qt::RoundCap);
            for (qsizetype i = 0; i + 1 < dashes.size(); i += 2) {
                // The 0.001 keeps each dash above zero: {3, 3} becomes {2, 4} and {1, 1} becomes
                // {0.001, 1.999}.
                const qreal take = std::min<qreal>(1, dashes[i] - 0.001);
                dashes[i] -= take;
                dashes[i + 1] += take;
            }
        }
        pen.setDashPattern(dashes);
    }
    return pen;
}

// The anchor and triangle caps drawn by hand at End, the line arriving from From.
void drawLineCap(QPainter &p, TGPLineCap cap, QPointF from, QPointF end, qreal w, QColor colour)
{
    if (cap == gpLineCapFlat)
        return;
    QPointF d = end - from;
    const qreal len = std::hypot(d.x(), d.y());
    // A line of no length has no direction, so its cap points right. The negated test also catches
    // a NaN length.
    if (!(len > 0))
        d = QPointF(1, 0);
    else
        d /= len;
    const QPointF n(-d.y(), d.x());
    // The cap needs its own brush and no pen; restoring afterwards gives the caller its own back.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    switch (cap) {
    // w is the radius here, so the disc is twice as wide as the line.
    case gpLineCapRoundAnchor: p.drawEllipse(end, w, w); break;
    case gpLineCapSquareAnchor:
        p.drawPolygon(QPolygonF({end + (d + n) * w, end + (n - d) * w, end - (d + n) * w,
                                 end + (d - n) * w}));
        break;
    case gpLineCapDiamondAnchor:
        p.drawPolygon(QPolygonF({end + d * w * 1.5, end + n * w * 1.5, end - d * w * 1.5,
                                 end - n * w * 1.5}));
        break;
    case gpLineCapArrowAnchor:
        // The tip lies one width past the end, the base two widths before it and three widths
        // across.
        p.drawPolygon(QPolygonF({end + d * w, end - d * w * 2 + n * w * 1.5,
                                 end - d * w * 2 - n * w * 1.5}));
        break;
    case gpLineCapTriangle:
        p.drawPolygon(QPolygonF({end + n * (w / 2), end + d * (w / 2), end - n * (w / 2)}));
        break;
    default: break;
    }
    p.restore();
}

void drawEndCaps(QPainter &p, const std::vector<QPointF> &pts, qreal w, QColor colour)
{
    if (pts.size() < 2)
        return;
    const TGPSettings &s = gpSettings();
    // Each cap is aimed by its neighbouring point, so the start cap points away from the second
    // point.
    drawLineCap(p, s.GPStartCap, pts[1], pts[0], w, colour);
    drawLineCap(p, s.GPEndCap, pts[pts.size() - 2], pts.back(), w, colour);
}

// ---- Clipped figures ------------------------------------------------------------------------

struct Figure {
    std::vector<QPointF> points;
    // Set when the first and last input points coincide exactly. It chooses between polygon and
    // polyline and decides whether a texture may fill the figure.
    bool closed = false;
};

// One bit per side of the picture, so two masks sharing a bit mean two points beyond the same
// edge.
enum : unsigned { BeyondLeft = 1, BeyondRight = 2, BeyondTop = 4, BeyondBottom = 8 };

class FigureBuilder {
public:
    // The limits are the centres of the last pixels, where beginPainter puts whole coordinates:
    // width 100 gives m_right = 99.
    FigureBuilder(int width, int height) : m_right(width - 1.0), m_bottom(height - 1.0) {}

    // Clips one segment at a time and joins the pieces in order. Fewer than two input points give
    // an empty figure.
    Figure build(const TDynArrayTDPoint &in)
    {
        Figure f;
        const size_t n = in.size();
        f.closed = n > 1 && in.front().X == in.back().X && in.front().Y == in.back().Y;
        f.points.reserve(2 * n + 4);
        for (size_t i = 0; i + 1 < n; ++i) {
            // Clipping moves these copies to the picture's edge; the input keeps the true ends,
            // which hold needs for a missed segment.
            TDPoint a = in[i], b = in[i + 1];
            bool visible, startCut, endCut;
            ClipDSegmentToRect(a, b, visible, 0, m_right, 0, m_bottom, startCut, endCut);
            bool dropped = false;
            if (!visible) {
                // A segment that misses the picture runs along the margin instead of far away.
                a = hold(in[i]);
                b = hold(in[i + 1]);
                dropped = true;
            }
            // Must come before the add, so that a corner lands between the last point and this
            // one.
            if (!f.points.empty())
                link(f.points, toQ(a));
            add(f.points, toQ(a));
            // The ends of a missed segment may lie beyond different edges, so a corner may be
            // needed between them too.
            if (dropped)
                link(f.points, toQ(b));
            add(f.points, toQ(b));
        }
        // drawPolygon joins the last point to the first, a side the loop has not checked for a
        // corner.
        if (f.closed && f.points.size() > 2)
            link(f.points, f.points.front());
        return f;
    }

private:
    static QPointF toQ(TDPoint p) { return {p.X, p.Y}; }

    TDPoint hold(TDPoint p) const
    {
        return {std::clamp(p.X, -14.0, m_right + 14), std::clamp(p.Y, -14.0, m_bottom + 14)};
    }

    unsigned sides(QPointF p) const
    {
        return (p.x() < 0 ? BeyondLeft : 0u) | (p.x() > m_right ? BeyondRight : 0u) |
               (p.y() < 0 ? BeyondTop : 0u) | (p.y() > m_bottom ? BeyondBottom : 0u);
    }

    static bool same(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

    static void add(std::vector<QPointF> &pts, QPointF p)
    {
        // Neighbouring segments share an end, which would otherwise be stored twice.
        if (pts.empty() || !same(pts.back(), p))
            pts.push_back(p);
    }

    // Between two points outside the picture beyond neighbouring edges, the corner of the
    // margin between those edges, so that the figure goes round the picture, not across it.
    void link(std::vector<QPointF> &pts, QPointF next) const
    {
        const QPointF prev = pts.back();
        if (same(prev, next))
            return;
        const unsigned a = sides(prev), b = sides(next);
        // No detour is needed when either point is within the picture, or when both lie beyond the
        // same edge, as the straight line between them then stays outside.
        if (a == 0 || b == 0 || (a & b) != 0)
            return;
        const unsigned horizontal = BeyondLeft | BeyondRight, vertical = BeyondTop | BeyondBottom;
        unsigned h = 0, v = 0;
        // On a 100 x 100 picture, (-14, 50) followed by (50, -14) gives left and top, hence the
        // corner (-14, -14).
        if ((a & horizontal) && (b & vertical)) {
            h = a & horizontal;
            v = b & vertical;
        } else if ((b & horizontal) && (a & vertical)) {
            h = b & horizontal;
            v = a & vertical;
        } else {
            // Opposite edges, such as left and right alone, have no single corner between them, so
            // the straight line stands.
            return;
        }
        pts.push_back({h == BeyondLeft ? -14.0 : m_right + 14, v == BeyondTop ? -14.0 : m_bottom + 14});
    }

    double m_right, m_bottom;
};

void strokeFigure(QPainter &p, const TImageCanvas &canvas, const Figure &f, bool roundJoins)
{
    if (f.points.size() < 2)
        return;
    const bool dashed = !GPDashArray(gpSettings().GPDashStyle).isEmpty();
    p.setPen(outlinePen(canvas, true, roundJoins ? Qt::RoundJoin : Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // As a polygon, a closed figure gets a join at its first vertex instead of two loose ends.
    if (f.closed)
        p.drawPolygon(f.points.data(), int(f.points.size()), Qt::OddEvenFill);
    else
        p.drawPolyline(f.points.data(), int(f.points.size()));
    // An open solid line gets no cap here and ends flat, as outlinePen sets it.
    if (dashed && !f.closed)
        drawEndCaps(p, f.points, penWidthOf(canvas), qcolor(canvas.Pen.Color));
}

} // namespace

void GPDrawLine(TImageCanvas &canvas, TDPoint p1, TDPoint p2, bool antiAlias)
{
    if (gpSettings().GPDashStyle == gpsClear)
        return;
    QPainter p;
    if (!beginPainter(p, canvas, antiAlias))
        return;
    QPen pen = outlinePen(canvas, true, Qt::MiterJoin);
    p.setPen(pen);
    const std::vector<QPointF> pts{{p1.X, p1.Y}, {p2.X, p2.Y}};
    p.drawLine(pts[0], pts[1]);
    // Unlike in strokeFigure, the caps are drawn on solid lines too.
    drawEndCaps(p, pts, penWidthOf(canvas), qcolor(canvas.Pen.Color));
}

namespace {

// A null fill leaves the inside unpainted; together with gpsClear, nothing shows.
void drawRound(TImageCanvas &canvas, TDPoint centre, double radius, const QColor *fill,
               bool antiAlias)
{
    QPainter p;
    if (!beginPainter(p, canvas, antiAlias))
        return;
    p.setPen(gpSettings().GPDashStyle == gpsClear ? QPen(Qt::NoPen)
                                                  : outlinePen(canvas, true, Qt::MiterJoin));
    p.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(centre.X, centre.Y), radius, radius);
}

} // namespace

// The fill takes the pen's colour, whereas GPDrawDisc is given a separate one.
void GPDrawCircle(TImageCanvas &canvas, TDPoint centre, double radius, bool fill, bool antiAlias)
{
    const QColor colour = qcolor(canvas.Pen.Color);
    drawRound(canvas, centre, radius, fill ? &colour : nullptr, antiAlias);
}

void GPDrawDisc(TImageCanvas &canvas, TDPoint centre, double radius, TColor fillColor,
                bool antiAlias)
{
    const QColor colour = qcolor(fillColor);
    drawRound(canvas, centre, radius, &colour, antiAlias);
}

void GPDrawPolygon(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool fill, bool antiAlias)
{
    if (points.empty())
        return;
    QPainter p;
    if (!beginPainter(p, canvas, antiAlias))
        return;
    QPolygonF poly;
    poly.reserve(qsizetype(points.size()));
    for (const TDPoint &pt : points)
        poly << QPointF(pt.X, pt.Y);
    // Filled first, so that the outline lies on top of the fill's edge.
    if (fill) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(canvas.Pen.Color));
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    if (gpSettings().GPDashStyle != gpsClear) {
        p.setBrush(Qt::NoBrush);
        p.setPen(outlinePen(canvas, true, Qt::MiterJoin));
        // The fill closes itself but this line does not: the last side is outlined when the points
        // end by repeating the first.
        p.drawPolyline(poly);
    }
}

void GPDrawTriangle(TImageCanvas &canvas, int X, int Y, const TPoint points[3], double scale,
                    TColor fillColor)
{
    QPainter p;
    if (!beginPainter(p, canvas, gpSettings().GPSmoothing))
        return;
    QPolygonF poly;
    // Offsets are rounded before the centre is added, so the triangle has the same shape at each
    // position: offset 3 at scale 1.5 gives 4.5, rounded to 4.
    for (int i = 0; i < 3; ++i)
        poly << QPointF(RoundToInt32(points[i].X * scale) + double(X),
                        RoundToInt32(points[i].Y * scale) + double(Y));
    // Of the dash styles, just gpsClear has an effect here; the others all give a solid outline.
    if (gpSettings().GPDashStyle == gpsClear)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(qcolor(canvas.Pen.Color), penWidthOf(canvas), Qt::SolidLine, Qt::FlatCap,
                      Qt::MiterJoin));
    p.setBrush(qcolor(fillColor));
    p.drawPolygon(poly, Qt::OddEvenFill);
}

void GPDrawDiagonalCross(TImageCanvas &canvas, int X, int Y, int R)
{
    QPainter p;
    if (!beginPainter(p, canvas, gpSettings().GPSmoothing))
        return;
    // The cross is solid whatever the dash style, and is drawn even for gpsClear.
    p.setPen(QPen(qcolor(canvas.Pen.Color), penWidthOf(canvas), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(X - R, Y - R), QPointF(X + R, Y + R));
    p.drawLine(QPointF(X - R, Y + R), QPointF(X + R, Y - R));
}

void GPDrawPolyline(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool roundJoins)
{
    // The picture is tested before its size is used for clipping.
    if (gpSettings().GPDashStyle == gpsClear || points.empty() || !canvas.Image())
        return;
    const Figure f = FigureBuilder(canvas.Width(), canvas.Height()).build(points);
    QPainter p;
    if (!beginPainter(p, canvas, gpSettings().GPSmoothing))
        return;
    strokeFigure(p, canvas, f, roundJoins);
}

void GPDrawCurve(TImageCanvas &canvas, const TDynArrayTDPoint &points, TThickCurveCache *cache)
{
    if (gpSettings().GPDashStyle == gpsClear || points.empty() || !canvas.Image())
        return;
    const Figure f = FigureBuilder(canvas.Width(), canvas.Height()).build(points);
    const TGPSettings &s = gpSettings();
    // DrawThickCurve works directly on the picture, so it is tried before a painter is opened on
    // it. If a condition fails or it returns false, Qt strokes the same figure below.
    if (s.GPSmoothing && s.GPDashStyle == gpsSolid && canvas.Pen.Width >= 2 && !f.closed
        && DrawThickCurve(*canvas.Image(), f.points, canvas.Pen.Width,
                          ColorToPixel(canvas.Pen.Color), cache))
        return;
    QPainter p;
    if (!beginPainter(p, canvas, s.GPSmoothing))
        return;
    strokeFigure(p, canvas, f, true);
}

void GPFillPolygonTextured(TImageCanvas &canvas, const TDynArrayTDPoint &points, bool roundJoins)
{
    if (points.empty() || !canvas.Image())
        return;
    const Figure f = FigureBuilder(canvas.Width(), canvas.Height()).build(points);
    QPainter p;
    if (!beginPainter(p, canvas, gpSettings().GPSmoothing))
        return;
    const TGPSettings &s = gpSettings();
    // An open figure, or a brush without a picture, skips the fill and goes on to the outline.
    if (f.closed && f.points.size() > 2 && !canvas.Brush.Bitmap.isNull()) {
        QBrush texture(canvas.Brush.Bitmap);
        // Shifts the tiling so that a tile's corner falls on the texture origin.
        texture.setTransform(QTransform::fromTranslate(s.GPTextureOrigin.X, s.GPTextureOrigin.Y));
        // Opacity and clip belong to the fill; the matching restore keeps them off the outline.
        p.save();
        if (s.GPTextureUseOpacity)
            p.setOpacity(s.GPTextureOpacity);
        p.setPen(Qt::NoPen);
        p.setBrush(texture);
        // Filled in bands of a few rows: Qt hands a fill of many spans to its thread pool,
        // whose hand-offs cost more than the fill of one object's box. Band edges lie on
        // pixel edges, so the pixels are those of one fill.
        const QTransform world = p.worldTransform();
        const QRectF bounds = world.mapRect(QPolygonF(QList<QPointF>(f.points.begin(), f.points.end())).boundingRect());
        // The extra rows leave room for rounding at the bounds, and the limits keep the bands on
        // the canvas.
        const int top = std::max(0, int(std::floor(bounds.top())) - 1);
        const int bottom = std::min(canvas.Height(), int(std::ceil(bounds.bottom())) + 2);
        constexpr int BandRows = 12;
        for (int y = top; y < bottom; y += BandRows) {
            // The clip is given in whole picture rows, so the half-pixel shift is lifted while it
            // is set. With top 5 and bottom 30, the bands have 12, 12 and 1 rows.
            p.setWorldTransform(QTransform());
            p.setClipRect(QRect(0, y, canvas.Width(), std::min(BandRows, bottom - y)));
            p.setWorldTransform(world);
            p.drawPolygon(f.points.data(), int(f.points.size()), Qt::OddEvenFill);
        }
        p.restore();
    }
    if (s.GPDashStyle != gpsClear)
        strokeFigure(p, canvas, f, roundJoins);
}

// Pixel q of the source lands on pixel p of the destination, and the source is turned by angle
// (radians, counter-clockwise on the screen) about that point.
void GPDrawRotatedBitmap(QImage &dest, const QImage &source, TDPoint p, TDPoint q, double angle)
{
    if (dest.isNull() || source.isNull())
        return;
    QPainter painter;
    if (!painter.begin(&dest))
        return;
    // An angle of pi/2 gives 1. Anything within 1e-10 of a whole number is snapped to exact
    // multiples of 90 degrees.
    const double quarters = angle * 2 / std::numbers::pi;
    const bool quarterTurn = std::fabs(quarters - std::round(quarters)) < 1e-10;
    // At quarter turns the pixels land on pixels: no smoothing, so that they stay sharp.
    const double degrees = quarterTurn ? std::round(quarters) * 90.0 : angle * 180 / std::numbers::pi;
    painter.setRenderHint(QPainter::Antialiasing, !quarterTurn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !quarterTurn);
    // Qt applies these steps to a point in reverse order: q moves to the origin, the turn follows,
    // then the move to p. The halves make pixel centres meet, and the minus is there because Qt
    // turns clockwise with y downwards.
    painter.translate(p.X + 0.5, p.Y + 0.5);
    painter.rotate(-degrees);
    painter.translate(-(q.X + 0.5), -(q.Y + 0.5));
    // The texture opacity applies to this picture too, when its use is switched on.
    if (gpSettings().GPTextureUseOpacity)
        painter.setOpacity(gpSettings().GPTextureOpacity);
    painter.drawImage(QPointF(0, 0), source);
}

} // namespace jorvane
