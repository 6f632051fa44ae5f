// The label drawn on a picture: its background, its lines in a font turned with it, and its
// border, either straight on the target or, for the modes that let the graph through, on a
// work picture of the visible part that is then combined with the target. And the label
// alone in a picture of its own size for the clipboard.
#include "drawing/text/textobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapeframe.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "platform/qtcolor.h"
#include "platform/systemhelpers.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <new>

namespace jorvane {

namespace {

// The integer nearest to a pen width, held within what a canvas can draw.
// What a line shows: a first line made of the break itself draws nothing.
QString shownLine(const QString &line)
{
    QString s = line;
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

// The border box of the label's box: K outside on every side, one pixel less at the top and
// left for an even pen.
TDRect borderBox(const TDRect &r0, int k, int e)
{
    return MakeDRect(r0.Left - k + e, r0.Top - k + e, r0.Right + k, r0.Bottom + k);
}

} // namespace

int TTextObject::Escapement() const
{
    return RoundToInt32(Teta * 10 * 360 / TwoPi);
}

void TTextObject::Draw(double scale)
{
    DrawToBitmap(FBitmap, scale);
}

void TTextObject::drawLines(QImage &picture, const QFont &font, TDPoint shift, TDPoint centre)
{
    if (picture.isNull())
        return;
    QStringList lines;
    SplitLines(Text, lines);
    const size_t n = std::min({size_t(lines.size()), FLineWidths.size(), FLineHeights.size()});
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColorOf(Font.Color));
    painter.setRenderHint(QPainter::TextAntialiasing, options().AntiAliasingOn);
    const int ascent = QFontMetrics(font).ascent();
    const double degrees = -Teta * 180 / std::numbers::pi; // counter-clockwise on the screen
    int64_t y = int64_t(FPixelY) + FMarginY / 2;
    for (size_t i = 0; i < n; ++i) {
        const int x = lineLeft(i, FPixelX);
        const QString s = shownLine(lines[qsizetype(i)]);
        if (!s.isEmpty()) {
            // The line starts at the turned image of its top-left corner and runs along the
            // turned base line, unclipped.
            TDynArrayTPoint corner;
            const int px = RoundToInt32(x + shift.X), py = RoundToInt32(y + shift.Y);
            RotatedRectPolygon(nullptr, TRect{px, py, ClampToInt32(int64_t(px) + 20), ClampToInt32(int64_t(py) + 20)},
                               corner, Teta, centre);
            painter.save();
            painter.translate(corner[0].X, corner[0].Y);
            painter.rotate(degrees);
            painter.drawText(0, ascent, s);
            painter.restore();
        }
        y += FLineHeights[i];
    }
}

void TTextObject::drawBorder(QImage *bitmap, TImageCanvas &canvas, const TDRect &v, int width,
                             TDPoint centre)
{
    canvas.Pen.Color = BorderColor;
    if (options().AntiAliasingOn) {
        SetGPDashStyle(BorderStyle);
        SetGPDashCap(BorderDashCap);
    }
    canvas.Pen.Style = psSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = width;
    canvas.Brush.Bitmap = QImage();
    canvas.Brush.Style = bsClear;
    TDynArrayTDPoint outline;
    ShapeRectangle(bitmap, &canvas, v, Teta, outline, centre);
}

void TTextObject::DrawToBitmap(QImage *bitmap, double scale)
{
    // 1.
    if (!bitmap || bitmap->isNull())
        return;
    const bool antiAlias = options().AntiAliasingOn;
    // 2, 3. Smooth resampling follows the option unless the angle is a quarter turn.
    const double quarters = Teta * 2 / std::numbers::pi;
    if (std::fabs(quarters - RoundHalfEven(quarters)) > 1e-10)
        SetNiceImageRotation(antiAlias);
    if (antiAlias != FLastAntiAliasing || FNiceImageRotation != FLastNiceImageRotation)
        FBkgHasChanged = true;
    FLastAntiAliasing = antiAlias;
    FLastNiceImageRotation = FNiceImageRotation;
    // 5. An empty world window places nothing.
    if (FXMax == FXMin || FYMax == FYMin)
        return;
    updateScales(bitmap);
    updatePixelAnchor();
    // 6. A label moving in outline mode skips the repaints it asked for itself.
    if (FRepainting && options().DRAGGINGMODE != 0)
        return;
    // 7, 8. The drawing font and the measures.
    const double factor = scale * (bitmap == FBitmap ? FontZoomRatio() : 1.0);
    const QFont font = DrawingFont(factor);
    const bool keepCorner =
        IsBeingModified && FMeasuredScaleX == FScaleX && FMeasuredScaleY == FScaleY;
    if (FNeedsMeasure || FMeasuredScaleX != FScaleX || FMeasuredScaleY != FScaleY)
        Measure(bitmap, font, keepCorner);
    FMeasuredScaleX = FScaleX;
    FMeasuredScaleY = FScaleY;
    // 9.
    FPixelRect = UpdatePixelRect(bitmap);
    updatePixelBox();
    // 10. The border box.
    const TDRect &box = FPixelBox;
    const TDRect r0 = MakeDRect(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
    const int rounded = penWidth(BorderWidth * scale);
    const int J = BBorder ? rounded : 0;
    const int K = BBorder ? J / 2 + 1 : 0;
    const int E = BBorder && J % 2 == 0 ? 1 : 0;
    const TDRect V = borderBox(r0, K, E);
    // 11. Nothing of it on the target: nothing is touched.
    TRect bounds;
    GetRotatedBounds(InflatedDRect(V, J / 2 + 1, J / 2 + 1), FCenter, bounds, Teta);
    if (!RectsOverlap(bounds, TRect{0, 0, bitmap->width(), bitmap->height()}))
        return;

    TImageCanvas canvas(bitmap);
    const TColor back = FOwner ? FOwner->GraphBackColor() : clWhite;
    if (CopyMode == cmmSrcCopy) {
        // 13. Straight on the target.
        if (BBorder || BBkgColor) {
            const int K2 = J / 2 + 1, E2 = rounded % 2 == 0 ? 1 : 0;
            const TDRect Q = borderBox(r0, K2, E2);
            canvas.Pen.Mode = pmCopy;
            if (BBkgColor)
                RenderFill(bitmap, &canvas, Q, Teta, scale, FCenter, back);
        }
        canvas.Brush.Bitmap = QImage();
        canvas.Brush.Style = bsClear;
        drawLines(*bitmap, font, {0, 0}, FCenter);
    } else {
        // 14. On a work picture of the visible part, then combined with the target.
        const TFillBox fb = FrameFillBox(TFillFrame(V), Teta, FCenter, bitmap->width(),
                                         bitmap->height(), 0);
        if (!fb.Empty()) {
            const TRect G = DRectToRect(fb.X);
            try {
                QImage T = NewFillPicture(G.Right - G.Left, G.Bottom - G.Top);
                if (!T.isNull()) {
                    T.fill(0xFFFFFFFFu);
                    // Moved by whole pixels, so that the lines land where a direct drawing
                    // would put them.
                    const TDPoint shift{-double(G.Left), -double(G.Top)};
                    const TDPoint c{FCenter.X + shift.X, FCenter.Y + shift.Y};
                    if (BBkgColor) {
                        TImageCanvas tc(&T);
                        tc.Pen = TCanvasPen{clBlack, 1, psSolid, pmCopy};
                        tc.Brush.Style = bsClear;
                        RenderFill(&T, &tc, MakeDRect(V.Left + shift.X, V.Top + shift.Y,
                                                      V.Right + shift.X, V.Bottom + shift.Y),
                                   Teta, scale, c, back);
                    }
                    drawLines(T, font, shift, c);
                    if (FNiceImageRotation && antiAlias && BBkgColor) {
                        TDynArrayTDPoint outline;
                        ShapeRectangle(nullptr, nullptr, V, Teta, outline, FCenter);
                        canvas.Brush.Style = bsSolid;
                        canvas.Brush.Bitmap = T;
                        canvas.Brush.Origin = {G.Left, G.Top};
                        SetGPTextureOrigin(G.Left, G.Top);
                        SetGPTextureUseOpacity(GetTranslucide());
                        SetGPTextureTransparency(TranslucideStrength);
                        canvas.Pen.Style = psClear;
                        GPFillPolygonTextured(canvas, outline, false);
                        canvas.Brush.Bitmap = QImage();
                        SetGPTextureUseOpacity(false);
                    } else {
                        AndPictureInto(*bitmap, T, G.Left, G.Top);
                    }
                }
            } catch (const TFillResourceError &) {
                fillFailed(bitmap == FBitmap);
            } catch (const std::bad_alloc &) {
                fillFailed(bitmap == FBitmap);
            }
        }
    }
    // 15. The border.
    if (BBorder)
        drawBorder(bitmap, canvas, V, J, FCenter);
    // 16.
    GetFrameBox(FFrameBox);
}

void TTextObject::RenderClipboardPicture(QImage *bitmap)
{
    if (!bitmap)
        return;
    // The world window changes while the picture is made: it comes back on every way out.
    struct WindowKeeper {
        TTextObject &o;
        double xMin, xMax, yMin, yMax;
        ~WindowKeeper()
        {
            o.SetWorldWindow(xMin, xMax, yMin, yMax);
            o.FExporting = false;
            o.FBkgHasChanged = true;
        }
    } keeper{*this, FXMin, FXMax, FYMin, FYMax};
    // 1.
    FBkgHasChanged = true;
    if (FXMax == FXMin || FYMax == FYMin || !FBitmap)
        return;
    // 2. A label larger than the screen is made at a smaller zoom.
    updatePixelBox();
    TRect turned;
    GetRotatedBounds(FPixelBox, FCenter, turned, Teta);
    const int e = std::max(turned.Right - turned.Left, turned.Bottom - turned.Top);
    const int screen = ScreenHeight();
    if (screen > 0 && e > screen) {
        const double f = double(e) / screen;
        SetWorldWindow(FXMin, FXMin + (FXMax - FXMin) * f, FYMin, FYMin + (FYMax - FYMin) * f);
    }
    // 3 - 5.
    updateScales(FBitmap);
    updatePixelAnchor();
    FExporting = true;
    const QFont font = DrawingFont(FontZoomRatio());
    if (FNeedsMeasure || FMeasuredScaleX != FScaleX || FMeasuredScaleY != FScaleY)
        Measure(FBitmap, font, FMeasuredScaleX == FScaleX && FMeasuredScaleY == FScaleY);
    FMeasuredScaleX = FScaleX;
    FMeasuredScaleY = FScaleY;
    // 6. The geometry of the graph picture: the new picture is still empty and has no scale.
    FPixelRect = UpdatePixelRect(FBitmap);
    updatePixelBox();
    // 7, 8.
    const int J = BBorder ? BorderWidth : 0;
    const int K = BBorder ? J / 2 + 1 : 0;
    const int E = BBorder && J % 2 == 0 ? 1 : 0;
    const TDRect r0 = MakeDRect(FPixelRect.Left, FPixelRect.Top, FPixelRect.Right + 1,
                                FPixelRect.Bottom + 1);
    const TDRect V = borderBox(r0, K, E);
    int m = 0;
    if (BBorder) {
        const double pi = std::numbers::pi;
        const bool right = Teta == 0 || Teta == pi / 2 || Teta == pi || Teta == 3 * pi / 2;
        m = right ? BorderWidth : RoundToInt32(BorderWidth * std::sqrt(2.0));
    }
    // 9. The picture covers the turned border box.
    TDynArrayTDPoint outline;
    ShapeRectangle(nullptr, nullptr, V, Teta, outline, FCenter);
    const TRect P = PointsBoundsRect(DPointsToPoints(outline));
    const int64_t w = int64_t(P.Right) - P.Left + m, h = int64_t(P.Bottom) - P.Top + m;
    if (w <= 0 || h <= 0 || w * h > (int64_t(1) << 28))
        return;
    *bitmap = QImage(int(w), int(h), QImage::Format_RGB32);
    if (bitmap->isNull())
        return;
    bitmap->fill(0xFFFFFFFFu);
    // 10.
    const TDPoint s{double(m / 2 - P.Left), double(m / 2 - P.Top)};
    const TDPoint c{FCenter.X + s.X, FCenter.Y + s.Y};
    TDRect v = MakeDRect(V.Left + s.X, V.Top + s.Y, V.Right + s.X, V.Bottom + s.Y);
    if (!BBorder)
        v = InflatedDRect(v, 1, 1);
    // 11, 12.
    TImageCanvas canvas(bitmap);
    canvas.Brush.Style = bsClear;
    canvas.Pen.Style = psClear;
    canvas.Pen.Mode = pmCopy;
    if (BBkgColor)
        RenderFill(bitmap, &canvas, v, Teta, 1, c, clWhite);
    // 13. Always opaque text on white: the copy mode is not applied.
    canvas.Brush.Bitmap = QImage();
    canvas.Brush.Style = bsClear;
    drawLines(*bitmap, font, s, c);
    // 14.
    if (BBorder)
        drawBorder(bitmap, canvas, v, J, c);
}

} // namespace jorvane
