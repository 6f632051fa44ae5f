// The text inside a shape: its lines, the measure of the text block, the block's frame, the
// turned outlines of its lines, and its drawing. The text turns with the object about the
// centre of its frame and grows with the graph's zoom; each line is written unclipped from its
// turned top-left corner, the painter turned by the font's escapement.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapeframe.h"
#include "drawing/text/textink.h"

#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "platform/qtcolor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// Text taller than this many pixels is drawn at this height: its measure writes it whole on a
// scratch picture, which would otherwise grow without limit with the zoom.
constexpr int MaxTextPixels = 1000;

// The text block about c, its sides rounded.
TRect blockRect(const TBitMapObject &o, TDPoint c)
{
    return {RoundToInt32(c.X - o.FTextWidth / 2.0), RoundToInt32(c.Y - o.FTextHeight / 2.0),
            RoundToInt32(c.X + o.FTextWidth / 2.0), RoundToInt32(c.Y + o.FTextHeight / 2.0)};
}

// The factor of the zoom since the object was first placed: the mean of both axes.
double zoomFactor(const TBitMapObject &o)
{
    if (o.FPixPerUnitX == o.FInitPixPerUnitX && o.FPixPerUnitY == o.FInitPixPerUnitY)
        return 1.0;
    // Not placed yet: no scale to compare with.
    if (o.FInitPixPerUnitX == 0 || o.FInitPixPerUnitY == 0)
        return 1.0;
    const double k = (o.FPixPerUnitX / o.FInitPixPerUnitX + o.FPixPerUnitY / o.FInitPixPerUnitY) * 0.5;
    return std::isfinite(k) ? k : 1.0;
}

// The top-left corners of the first `count` lines, before the turn; heights are the line
// heights summed downwards.
TDynArrayTPoint linePositions(const TBitMapObject &o, TDPoint c,
                              const std::vector<int32_t> &heights, size_t count)
{
    const TRect t = blockRect(o, c);
    TDynArrayTPoint at(count);
    int64_t y = int64_t(t.Top) + o.FLineGap / 2;
    for (size_t i = 0; i < count; ++i) {
        const int32_t w = i < o.FLineWidths.size() ? o.FLineWidths[i] : 0;
        int64_t x = t.Left;
        switch (o.TextAlignement) {
        case taLeftJustify: x += o.FCharWidth; break;
        case taRightJustify: x += int64_t(o.FTextWidth) + o.FCharWidth - w; break;
        default: x += (int64_t(o.FTextWidth) - w) / 2 + o.FCharWidth; break;
        }
        at[i] = {int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                 int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
        if (i < heights.size())
            y += heights[i];
    }
    return at;
}

// The text scale and font: the font at the factor k, its escapement, and the layout measured
// again when it is stale or was measured at another height.
QFont textFont(TBitMapObject &o, double k)
{
    QFont font = ObjectQFont(o.TextFont);
    const int32_t pixels = o.TextFontPixelSize(k);
    font.setPixelSize(pixels);
    o.FTextEscapement = TBitMapObject::TextEscapement(o.Teta);
    if (o.FTextChanged || pixels != o.FTextLayoutPixels)
        o.MeasureTextLayout(font);
    o.FLastPixPerUnitX = o.FPixPerUnitX;
    o.FLastPixPerUnitY = o.FPixPerUnitY;
    return font;
}

} // namespace

void TBitMapObject::SplitTextLines(const QString &text, QStringList &lines)
{
    lines.clear();
    if (text.isEmpty())
        return;
    qsizetype i = 1;
    if (text.size() >= 2 && text[0] == u'\r' && text[1] == u'\n') {
        lines.append(text.left(2));
        if (text.size() > 2)
            lines.append(QString());
        i = 2;
    } else {
        lines.append(QString(text[0]));
    }
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r')
            lines.append(QString());
        else if (ch != u'\n')
            lines.last().append(ch);
    }
}

int32_t TBitMapObject::TextEscapement(double teta)
{
    return RoundToInt32(teta * 10 * 360 / (2 * std::numbers::pi));
}

int32_t TBitMapObject::TextFontPixelSize(double k) const
{
    // The font's height at the factor, rounded once: the size in points scaled and rounded
    // would be a coarser height.
    const double pixels = RoundHalfEven(ObjectQFont(TextFont).pixelSize() * k);
    if (!(pixels >= 1))
        return 1;
    return int32_t(std::min<double>(pixels, MaxTextPixels));
}

void TBitMapObject::MeasureTextLayout(const QFont &font)
{
    if (FXMax == FXMin || FYMax == FYMin)
        return;
    QStringList lines;
    SplitTextLines(Text, lines);
    const size_t n = size_t(lines.size());
    FLineWidths.assign(n, 0);
    FLineHeights.assign(n, 0);
    FLineInkWidths.assign(n, 0);
    FLineInkHeights.assign(n, 0);
    // One bounds record for every measure: an empty line keeps the edges of the one before.
    TTextInkBounds ink;
    MeasureTextInkBounds(QStringLiteral("o"), font, TextFont.Color, ink);
    FCharWidth = ink.Width();
    FLineGap = ink.Height() / 8;
    MeasureTextInkBounds(QStringLiteral("oo"), font, TextFont.Color, ink);
    const int32_t spare = ink.Right - ink.Left; // the ink width of "oo" less one
    int32_t w = 0, h = 2 * FLineGap, widest = FTextInkWidth, sum = 0;
    for (size_t i = 0; i < n; ++i) {
        MeasureTextInkBounds(lines[qsizetype(i)], font, TextFont.Color, ink);
        FLineWidths[i] = ink.Width() + spare;
        FLineHeights[i] = FLineInkHeights[i] = ink.Height();
        FLineInkWidths[i] = ink.Width();
        w = std::max(w, FLineWidths[i]);
        h += ink.Height();
        sum += ink.Height();
        widest = std::max(widest, ink.Width());
    }
    FTextChanged = false;
    FTextWidth = FTextBlockWidth = std::max(w, 1);
    FTextHeight = FTextBlockHeight = std::max(h, 1);
    FTextInkWidth = std::max(widest, 0);
    FTextInkHeight = std::max(sum, 0);
    FTextLayoutPixels = font.pixelSize();
}

void TBitMapObject::TextFrameRect(TDRect &rect)
{
    updateScales();
    textFont(*this, zoomFactor(*this));
    const TDPoint c = frameCentre(FRealPixelRect);
    rect = MakeDRect(c.X - FTextWidth / 2.0, c.Y - FTextHeight / 2.0, c.X + FTextWidth / 2.0,
                     c.Y + FTextHeight / 2.0);
}

void TBitMapObject::TextLineOutlines(const TDRect &pixelRect, TDynArrayArrayTPoint &outlines,
                                     TDPoint centre, double teta) const
{
    const size_t n = FLineInkWidths.size();
    const TDynArrayTPoint at = linePositions(*this, frameCentre(pixelRect), FLineInkHeights, n);
    outlines.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const int32_t inkHeight = i < FLineInkHeights.size() ? FLineInkHeights[i] : 0;
        const TRect r{at[i].X - 1, at[i].Y - 1, at[i].X + FLineInkWidths[i],
                      at[i].Y + inkHeight + 1};
        RotatedRectPolygon(nullptr, r, outlines[i], teta, centre);
    }
}

void TBitMapObject::DrawShapeText(const TDRect &pixelRect, QImage *bitmap, double scale)
{
    if (!bitmap || bitmap->isNull())
        return;
    if (FSelfRepaint && options().DRAGGINGMODE == 1)
        return;
    const double k = (bitmap == FGraphBitmap ? zoomFactor(*this) : 1.0) * scale;
    const QFont font = textFont(*this, k);
    const TDPoint c = frameCentre(pixelRect);
    FTextRect = MakeDRect(c.X - FTextWidth / 2.0, c.Y - FTextHeight / 2.0, c.X + FTextWidth / 2.0,
                          c.Y + FTextHeight / 2.0);

    // Whether any of it shows.
    const int32_t K = BBorder ? RoundToInt32(scale * BorderWidth) : 0;
    const TRect t = blockRect(*this, c);
    TRect bounds;
    RotatedFrameBounds(InflatedDRect(MakeDRect(t.Left, t.Top, double(t.Right) + 1,
                                               double(t.Bottom) + 1),
                                     K / 2 + 1, K / 2 + 1),
                       c, bounds, Teta);
    const TRect whole{0, 0, bitmap->width(), bitmap->height()};
    if (!RectsOverlap(bounds, whole))
        return;

    QStringList lines;
    SplitTextLines(Text, lines);
    const size_t n = std::min(size_t(lines.size()), FLineWidths.size());
    const TDynArrayTPoint at = linePositions(*this, c, FLineHeights, n);
    const QFontMetrics metrics(font);
    const double degrees = -FTextEscapement / 10.0; // the painter turns clockwise
    const auto writeLines = [&](QPainter &p, int dx, int dy) {
        p.setFont(font);
        p.setPen(QColorOf(TextFont.Color));
        p.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < n; ++i) {
            TDynArrayTPoint corner;
            RotatedRectPolygon(nullptr, {at[i].X, at[i].Y, at[i].X + 20, at[i].Y + 20}, corner,
                               Teta, c);
            p.save();
            p.translate(double(corner[0].X) - dx, double(corner[0].Y) - dy);
            p.rotate(degrees);
            p.drawText(QPointF(0, metrics.ascent()), lines[qsizetype(i)]);
            p.restore();
        }
    };

    if (CopyMode == cmmSrcCopy) {
        QPainter p(bitmap);
        writeLines(p, 0, 0);
        return;
    }
    // Written apart on white, then and-ed onto the picture: white lets the graph through. The
    // working picture covers the turned block where the picture shows it.
    TRect box;
    RotatedFrameBounds(RectToDRect(t), c, box, Teta);
    box = {std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, whole.Right),
           std::min(box.Bottom, whole.Bottom)};
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    QImage work;
    try {
        work = NewFillPicture(box.Right - box.Left, box.Bottom - box.Top);
    } catch (const TFillResourceError &) {
        return;
    }
    if (work.isNull())
        return;
    work.fill(0xFFFFFFFFu);
    {
        QPainter p(&work);
        writeLines(p, box.Left, box.Top);
    }
    AndPictureInto(*bitmap, work, box.Left, box.Top);
}

} // namespace jorvane
