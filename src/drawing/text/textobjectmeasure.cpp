// The label's lines and measures: the text split into lines, each line's ink measured in the
// zoomed font, the box and its frame derived from them, the start corner kept in place while
// the text grows, and the outlines that groups and the rubber band read.
#include "drawing/text/textobject.h"
#include "drawing/text/textink.h"
#include "drawing/shapes/shapeframe.h"

#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

// Cuts the text at each carriage return. Past the first character a line feed is dropped, so
// "ab\r\ncd" gives "ab" and "cd", while "a\nb" stays the single line "ab".
void TTextObject::SplitLines(const QString &s, QStringList &lines)
{
    lines.clear();
    if (s.isEmpty())
        return;
    int i = 0;
    // With "\r\nabc" the list becomes "\r\n" and "abc". The empty line is added only when
    // something follows, because the loop below appends to the last line and must not write into
    // the break itself.
    if (s.size() >= 2 && s[0] == u'\r' && s[1] == u'\n') {
        // A text that starts with a line break keeps it as its first (empty-looking) line.
        lines.append(s.left(2));
        i = 2;
        if (s.size() > 2)
            lines.append(QString());
    } else {
        lines.append(QString(s[0]));
        i = 1;
    }
    for (; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'\r')
            lines.append(QString());
        else if (ch != u'\n')
            lines.last().append(ch);
    }
}

// Scales the pixel size by the zoom factor. The product is capped at 1e6 before rounding and
// raised to at least 1; an infinite or NaN product also ends as 1.
QFont TTextObject::DrawingFont(double factor) const
{
    QFont f = ObjectQFont(Font, 1.0);
    if (factor != 1) {
        const double pixels = f.pixelSize() * factor;
        f.setPixelSize(std::isfinite(pixels) ? std::max(1, RoundToInt32(std::min(pixels, 1e6)))
                                             : 1);
    }
    return f;
}

// Derives the label's pixel size from the ink of its lines. On an empty domain it returns with
// FNeedsMeasure untouched, so a later call measures again. The scales come first, since the anchor
// and the pixel box are computed from them.
void TTextObject::Measure(const QImage *picture, const QFont &font, bool keepCorner)
{
    if (FXMax == FXMin || FYMax == FYMin)
        return;
    updateScales(picture);
    updatePixelAnchor();
    updatePixelBox();

    QStringList lines;
    SplitLines(Text, lines);
    const size_t n = size_t(lines.size());
    FLineWidths.assign(n, 0);
    FLineHeights.assign(n, 0);
    FLineInkWidths.assign(n, 0);
    FLineInkHeights.assign(n, 0);

    // One set of ink edges chained through "o" and every line: a line whose scans find
    // nothing takes the measures of the one before it.
    TTextInkBounds ink;
    MeasureTextInkBounds(QStringLiteral("o"), font, Font.Color, ink);
    FMarginX = ink.Width();
    FMarginY = ink.Height() / 8;
    TTextInkBounds oo;
    // The width of "oo" gives every line its side room, on top of the ink.
    MeasureTextInkBounds(QStringLiteral("oo"), font, Font.Color, oo);
    const int woo = oo.Width();

    int width = 1, inkWidth = 0, sumHeights = 0;
    for (size_t i = 0; i < n; ++i) {
        MeasureTextInkBounds(lines[qsizetype(i)], font, Font.Color, ink);
        FLineWidths[i] = ink.Width() + woo - 1;
        FLineHeights[i] = FLineInkHeights[i] = ink.Height();
        FLineInkWidths[i] = ink.Width();
        width = std::max(width, FLineWidths[i]);
        inkWidth = std::max(inkWidth, FLineInkWidths[i]);
        sumHeights += FLineHeights[i];
    }
    const int height = std::max(1, 2 * FMarginY + sumHeights);
    FNeedsMeasure = false;
    // FLastWidth and FLastHeight must still hold the previous size here, and FOldCenter must be
    // saved first: KeepCornerOnResize starts from it and overwrites FCenter.
    if (keepCorner && (width != FLastWidth || height != FLastHeight)) {
        FOldCenter = FCenter;
        KeepCornerOnResize(true, width - FLastWidth, height - FLastHeight);
    }
    FLastWidth = TWidth = width;
    FLastHeight = THeight = height;
    FInkWidth = std::max(0, inkWidth);
    FInkHeight = std::max(0, sumHeights);
}

// Measures only when the label is marked stale or the scales differ from those of the last
// measure, then records the scales for the next comparison.
void TTextObject::measureForDrawing(const QImage *picture, double factor, bool keepCorner)
{
    if (FNeedsMeasure || FMeasuredScaleX != FScaleX || FMeasuredScaleY != FScaleY)
        Measure(picture, DrawingFont(factor), keepCorner);
    FMeasuredScaleX = FScaleX;
    FMeasuredScaleY = FScaleY;
}

void TTextObject::Remeasure()
{
    const double ratio = FontZoomRatio();
    // The corner is held only while the label is edited at an unchanged scale. A zoom also changes
    // the pixel size, and that must not be taken for growth of the text.
    const bool keepCorner =
        IsBeingModified && FMeasuredScaleX == FScaleX && FMeasuredScaleY == FScaleY;
    measureForDrawing(FBitmap, ratio, keepCorner);
}

// Moves the anchor and the centre so that the start corner of a turned label stays put when its
// size changes by dw and dh. The anchor belongs to the unturned box, which turns about its centre,
// so it has to shift whenever Teta is not zero.
void TTextObject::KeepCornerOnResize(bool givenInObjectFrame, double dw, double dh)
{
    if (dw == 0 && dh == 0)
        return;
    updateScales(FBitmap, true);
    const double c = std::cos(Teta), s = std::sin(Teta);
    double u = dw, v = dh;
    if (!givenInObjectFrame) {
        u = dw * c - dh * s;
        v = dw * s + dh * c;
    }
    // P and Q are the growth turned by Teta. If the growth was not given in the object's frame,
    // the turn above cancels this one and P, Q equal dw, dh.
    const double P = u * c + v * s;
    const double Q = -u * s + v * c;
    // For a quarter turn with dw = 10 and dh = 0, P = 0 and Q = -10, so the anchor moves by -5 in
    // both pixel directions and the centre by 0 and -5. The pixels are taken before FWorldX and
    // FWorldY change; afterwards the shift would count twice.
    FPixelX = RoundToInt32((FWorldX + FDWorldX - FXMin) * FScaleX) + RoundToInt32((P - u) / 2);
    FPixelY = RoundToInt32((FYMax - (FWorldY + FDWorldY)) * FScaleY) - RoundToInt32(-(Q - v) / 2);
    Left = FPixelX;
    Top = FPixelY;
    FCenter = {FOldCenter.X + P / 2, FOldCenter.Y + Q / 2};
    if (FScaleX != 0)
        FWorldX += (P - u) / 2 / FScaleX;
    if (FScaleY != 0)
        FWorldY += -(Q - v) / 2 / FScaleY;
}

// ---------------------------------------------------------------- frame boxes

void TTextObject::GetFrameBox(TDRect &r) const
{
    // The border lies outside the text box. Right and bottom are one past the last pixel, hence
    // the + 1.
    const double b = BBorder ? BorderWidth : 0;
    const double x = (FWorldX + FDWorldX - FXMin) * FScaleX;
    const double y = (FYMax - FWorldY - FDWorldY) * FScaleY;
    r = MakeDRect(x - b, y - b, x + TWidth + 1 + b, y + THeight + 1 + b);
}

void TTextObject::GetFrameBoxNorm(TDRect &r)
{
    // FFrameBox keeps the box with its exclusive right and bottom, while the caller receives it
    // one less on both sides.
    GetFrameBox(r);
    FFrameBox = r;
    r.Right -= 1;
    r.Bottom -= 1;
}

void TTextObject::GetFrameRect(TDRect &r)
{
    // During a repaint in a dragging mode, or on an empty domain, the box comes from the measures
    // already held. Otherwise the scales are refreshed first, because keepCorner compares them
    // with the measured ones.
    if (!(FRepainting && options().DRAGGINGMODE != 0) && FXMax != FXMin && FYMax != FYMin) {
        updateScales(FBitmap);
        updatePixelAnchor();
        const bool keepCorner =
            IsBeingModified && FMeasuredScaleX == FScaleX && FMeasuredScaleY == FScaleY;
        measureForDrawing(FBitmap, FontZoomRatio(), keepCorner);
        FPixelRect = UpdatePixelRect(FBitmap);
        updatePixelBox();
    }
    GetFrameBox(r);
}

// Line positions are summed in 64 bits and held in the pixel range: a label's sizes come from
// a file and its place may lie at the ends of the range.
int TTextObject::lineLeft(size_t i, int left) const
{
    // The widest line has no free room. In a box 52 wide with a margin of 6, a line of width 32
    // has 20 free: it starts at left + 6, + 16 or + 26 for left, centre or right alignment.
    const int64_t free = int64_t(TWidth) - FLineWidths[i];
    if (TextAlignement == taRightJustify)
        return ClampToInt32(left + free + FMarginX);
    if (TextAlignement == taCenter)
        return ClampToInt32(left + free / 2 + FMarginX);
    return ClampToInt32(int64_t(left) + FMarginX);
}

void TTextObject::GetLinePolygons(const TDRect &box, TDynArrayArrayTPoint &polys,
                                  double angle) const
{
    const TDPoint c{(box.Left + box.Right - 1) / 2, (box.Top + box.Bottom - 1) / 2};
    // The border is equal on opposite sides, so going back from the centre by half the text size
    // finds the text corner with or without a border.
    const int left = RoundToInt32(c.X - TWidth / 2.0);
    const int top = RoundToInt32(c.Y - THeight / 2.0);
    const size_t n = std::min({FLineWidths.size(), FLineInkWidths.size(), FLineInkHeights.size()});
    polys.assign(n, TDynArrayTPoint());
    int64_t y = int64_t(top) + FMarginY / 2;
    for (size_t i = 0; i < n; ++i) {
        const int64_t x = lineLeft(i, left);
        const TRect ink{ClampToInt32(x - 1), ClampToInt32(y - 1), ClampToInt32(x + FLineInkWidths[i]),
                        ClampToInt32(y + FLineInkHeights[i] + 1)};
        // Every line turns about the common centre c, so the lines keep their places relative to
        // one another.
        RotatedRectPolygon(nullptr, ink, polys[i], angle, c);
        y += FLineInkHeights[i];
    }
}

void TTextObject::PointsBounds(const TDynArrayTPoint &points, TRect &r)
{
    // The rectangle starts inverted so that the first point sets its sides; with no points it
    // stays inverted.
    r = TRect{1000000, 1000000, -1000000, -1000000};
    for (const TPoint &p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
}

void TTextObject::GetRotatedBounds(const TDRect &box, const TDPoint &centre, TRect &r,
                                   double angle) const
{
    TDynArrayTDPoint outline;
    ShapeRectangle(nullptr, nullptr, box, angle, outline, centre);
    PointsBounds(DPointsToPoints(outline), r);
}

// ---------------------------------------------------------------- outlines

namespace {

void appendPolygons(const TDynArrayArrayTPoint &polys, TDynArrayTDPoint &points)
{
    for (const TDynArrayTPoint &poly : polys)
        for (const TPoint &p : poly)
            points.push_back(PointToDPoint(p));
}

} // namespace

// A label with text but neither background nor border is outlined line by line, one with either of
// them by its whole box. With none of the three, points is left empty.
void TTextObject::collectOutline(TDynArrayTDPoint &points, bool withBorder)
{
    points.clear();
    TDRect box;
    GetFrameBoxNorm(box);
    if (GetBHasText() && !BBkgColor && !BBorder) {
        TDynArrayArrayTPoint polys;
        GetLinePolygons(box, polys, Teta);
        appendPolygons(polys, points);
    } else if (BBkgColor || BBorder) {
        if (withBorder) {
            // A border of 4 pushes the outline out by 3 on each side, no border by 1.
            const double w = (BBorder ? BorderWidth : 0) / 2 + 1;
            box = InflatedDRect(box, w, w);
        }
        ShapeRectangle(nullptr, nullptr, box, Teta, points, FCenter);
    }
}

void TTextObject::GetOutline(TDynArrayTDPoint &points)
{
    collectOutline(points, false);
}

void TTextObject::GetMovedFrameOutline(TDynArrayTDPoint &points)
{
    collectOutline(points, false);
}

void TTextObject::GetOutlineWithBorder(TDynArrayTDPoint &points)
{
    collectOutline(points, true);
}

} // namespace jorvane
