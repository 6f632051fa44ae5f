// The fill of a shape or picture object: a fill bitmap covering the visible part of the turned
// frame, built for its style (colour or pattern, gradient, picture, texture, the object's own
// picture), cached while nothing changes, and laid on the target as the brush of the shape's
// outline; then the border.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/fills/fillpictures.h"
#include "drawing/fills/gradientfill.h"
#include "drawing/fills/gradientramp.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "common/files/pictures.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// Modes whose picture is shown with its colours inverted. RenderFill inverts the part it has cut
// out, so the stored source picture stays as it was loaded.
bool isInvertedMode(TMyCopyMode m)
{
    return m == cmmNotSrcCopy || m == cmmSrcInvert || m == cmmGrayScaleInvert ||
           m == cmmGrayScaleInvertTransparent;
}

bool isGreyMode(TMyCopyMode m)
{
    // The test goes by the order of the enumeration: cmmGrayScale and whatever is declared after
    // it count as grey, so a new mode's place in the list decides how it is treated here.
    return m >= cmmGrayScale;
}

bool smoothRotation(const TBitMapObject &o)
{
    return o.NiceImageRotation && options().AntiAliasingOn;
}

// What a fill run changes on the object and the canvas, put back on every way out.
class FillRun {
public:
    // The members are copied before FFillRendering goes up, so they hold the state from before the
    // run. RenderFill has to create the object before its first change to BkgStyle, pen or brush.
    FillRun(TBitMapObject &o, TImageCanvas &canvas)
        : m_o(o), m_canvas(canvas), m_pen(canvas.Pen), m_brush(canvas.Brush), m_style(o.BkgStyle),
          m_radii(o.FShapeRadii), m_centre(o.FShapeCenter)
    {
        o.FFillRendering = true;
    }
    // endFill may already have run before the border; running it again just writes the same saved
    // values. The brush bitmap is emptied after the brush is put back, so the canvas leaves the
    // run without a picture in its brush even if it came with one.
    ~FillRun()
    {
        endFill();
        m_o.BkgStyle = m_style;
        m_canvas.Pen = m_pen;
        m_canvas.Brush = m_brush;
        m_canvas.Brush.Bitmap = QImage();
    }
    // The values the shape routines wrote while filling go back to what they were.
    void endFill()
    {
        m_o.FShapeRadii = m_radii;
        m_o.FShapeCenter = m_centre;
        m_o.FFillRendering = false;
    }
    // The style at entry. BkgStyle itself is switched to bksClear during the passes, so the run
    // decides by this copy.
    TBkgStyle style() const { return m_style; }

private:
    TBitMapObject &m_o;
    TImageCanvas &m_canvas;
    TCanvasPen m_pen;
    TCanvasBrush m_brush;
    TBkgStyle m_style;
    TDPoint m_radii, m_centre;
};

} // namespace

// Builds the colour table that GradientColorAt reads. The table is a snapshot of the type and the
// four colours, so it has to be prepared again after one of them changes.
void TBitMapObject::PrepareGradientSteps(int n)
{
    FGradientColors = GradientStepColors(n, BkgGradColorType, BkgGradStartColor, BkgGradSup1Color,
                                         BkgGradSup2Color, BkgGradEndColor);
}

TColor TBitMapObject::GradientColorAt(int i) const
{
    return GradientStepColorAt(FGradientColors, i, BkgGradStartColor);
}

// Draws the fill and then the border. The run first works out whether the cached picture is stale,
// then either lays the cached one or builds a new one in the box of the visible part, and finally
// outlines the shape. The picture reaches the target through DrawShape, which cuts it to the
// outline. The bitmap may be null, in which case the canvas image gives the target size; the
// canvas and its image are required.
void TBitMapObject::RenderFill(QImage *bitmap, TImageCanvas *canvas, const TDRect &pixelRect,
                               double teta, TDPoint centre, double param, double paramSup,
                               const TDynArrayTDPoint &paramArray,
                               const TDynArrayTDPoint &paramSupArray, double scale, bool fillPass,
                               TColor backColor)
{
    (void)fillPass; // the fill passes always draw the shape as filled
    if (!canvas || !canvas->Image())
        return;
    // 1. Entry and staleness.
    if (backColor != FTransparentColor && BitMapObjectType != botGraphBackground) {
        // The turned picture is built over backColor, so a colour other than the one the last run
        // left in FTransparentColor makes both caches stale: FHasChanged stands for FRenderBitmap,
        // FBkgHasChanged for FFillBitmap.
        FHasChanged = true;
        FBkgHasChanged = true;
    }
    if (FOwner && !FOwner->Is3D() && FOwner->BitMapObjectGraphBackGround())
        backColor = clWhite;
    // A border pass sets a dash style; it is cleared here at the start of the next run, before a
    // fill pass draws.
    SetGPDashStyle(gpsClear);
    const TFillFrame frame(pixelRect);
    FillRun run(*this, *canvas);
    const TBkgStyle style = run.style();
    const QImage *target = bitmap ? bitmap : canvas->Image();
    const int tw = target->width(), th = target->height();
    const bool smooth = smoothRotation(*this);

    auto drawThrough = [&](double fillScale, bool pass) {
        DrawShape(bitmap, canvas, pixelRect, teta, centre, param, paramSup, paramArray,
                  paramSupArray, fillScale, pass, clWhite);
    };
    // The fill bitmap laid on the target as the brush of the shape's outline.
    auto paintThrough = [&](const QImage &fill, const TFillBox &box, bool pass) {
        // A fill that rounds to nothing has no tile to repeat: only the border is drawn.
        if (fill.isNull() || box.Empty())
            return;
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Bitmap = fill;
        // The remainder keeps the tile in phase: an origin of 250 with a fill 100 wide becomes 50,
        // which repeats at the same places. The null test above also keeps the divisor from being
        // zero.
        canvas->Brush.Origin = {box.Origin.X % fill.width(), box.Origin.Y % fill.height()};
        SetGPTextureOrigin(-box.Shift.X, -box.Shift.Y);
        // From here to the end of the pass the brush carries the fill. The style stays cleared
        // afterwards, and the FillRun puts the object's own one back.
        BkgStyle = bksClear;
        SetGPTextureUseOpacity(FTranslucide);
        SetGPTextureTransparency(TranslucideStrength);
        drawThrough(scale, pass);
        canvas->Brush.Bitmap = QImage();
    };
    // The same box the style's fill bitmap was built for.
    auto fillBox = [&](TBkgStyle s) -> TFillBox {
        // A cached picture is placed by the box computed here, so this choice and the one made
        // while building must stay the same; otherwise the cached fill would land shifted against
        // the outline.
        if (s == bksBitMapSource)
            return FrameFillBox(frame, teta, centre, tw, th, 1);
        // A locked brush picture has a frame of its own, derived from the picture, so the box
        // comes from the turned bounds of that frame and not from those of the object's.
        if (s == bksBitMap && BBkgBrushBitMapLocked && !BkgBrushBitMap.isNull()) {
            const TDRect B = RotatedFrameBox(LockedFillFrame(frame, BkgBrushBitMap).Rect, teta, centre);
            return FrameFillBox(frame, teta, centre, tw, th, 0, &B);
        }
        if (s == bksGradient) {
            TGradientFill g;
            g.Style = BkgGradStyle;
            g.PropagateForm = BBkgGradPropagateForm;
            // A gradient that follows the shape and runs between centre and border is sized by the
            // bounds of the real outline, which need not match the frame. The other gradients go
            // by the frame.
            if (FollowsShape(g) && (g.Style == gsCenterToBorder || g.Style == gsBorderToCenter)) {
                TDynArrayTDPoint outline;
                BuildOutline(pixelRect, centre, outline, paramSupArray, paramArray, paramSup, param,
                             teta);
                const TDRect bounds = DPointsBoundsRect(outline);
                return GradientFillBox(g, frame, teta, centre, tw, th, &bounds);
            }
            return GradientFillBox(g, frame, teta, centre, tw, th, nullptr);
        }
        return FrameFillBox(frame, teta, centre, tw, th, 0);
    };

    // 7. A frame sticking out of the target is built afresh, and once more back inside.
    const bool paintable = (style == bksBitMap && !BkgBrushBitMap.isNull()) ||
                           (style == bksBitMapSource && !BitMapSource.isNull()) ||
                           (style == bksTexture && !TextureBitMap.isNull() && TextureIndice >= 0) ||
                           style == bksColor || style == bksGradient;
    if (paintable) {
        // Only the visible part of a fill is built, so a frame cut by the target needs a new
        // picture whenever it moves. A frame reaching from -20 to 80 is clipped at 0, the left
        // edges differ, and both caches are marked stale.
        const TDRect B = RotatedFrameBox(pixelRect, teta, centre);
        const TDRect V = ClipToTarget(B, tw, th);
        if (V.Left != B.Left || V.Top != B.Top || V.Right != B.Right || V.Bottom != B.Bottom) {
            FBkgHasChanged = true;
            FHasChanged = true;
            FFillClipped = true;
        } else if (FFillClipped) {
            // First run wholly inside again: the cached picture holds just the part that was
            // visible, so it is rebuilt once. With FFillClipped down, later runs can use the
            // cache.
            FBkgHasChanged = true;
            FHasChanged = true;
            FFillClipped = false;
        }
    }

    // Caches hold pictures made at scale 1, so another scale builds its own and stores nothing.
    // The object's own picture enters this branch in either case, because it keeps a separate
    // cache and makes its own test below.
    if ((!FBkgHasChanged && scale == 1) || style == bksBitMapSource) {
        if (style != bksBitMapSource) {
            // From the cache.
            if (!FFillBitmap.isNull()) {
                // The local QImage shares the pixels and keeps them alive should the member be
                // reassigned while the shape is drawn.
                const QImage cached = FFillBitmap;
                paintThrough(cached, fillBox(style), false);
            }
        } else if (!BitMapSource.isNull()) {
            // At scale 1 the old picture is dropped before the build. If the box is empty or no
            // picture can be allocated, FRenderBitmap then stays null instead of showing an
            // earlier state.
            if (FHasChanged || FBkgHasChanged || scale != 1) {
                // The object's own picture, built afresh.
                if (scale == 1)
                    FRenderBitmap = QImage();
                BkgStyle = bksClear;
                const TFillBox box = fillBox(bksBitMapSource);
                const bool transparent = IsTransparentCopyMode(CopyMode);
                const bool inverted = isInvertedMode(CopyMode);
                // The grey copy may not exist; the coloured source then stands in for it.
                const QImage &source = isGreyMode(CopyMode) && !FGrayBitMapSource.isNull()
                                           ? FGrayBitMapSource
                                           : BitMapSource;
                // Source pixels per unit of the unturned frame: a picture 400 wide on a frame 200
                // wide gives 2.
                const double fx = source.width() / frame.Wr, fy = source.height() / frame.Hr;
                if (!box.Empty()) {
                    QImage P = NewFillPicture(RoundedFillSide(box.E.Right - box.E.Left),
                                              RoundedFillSide(box.E.Bottom - box.E.Top));
                    if (!P.isNull()) {
                        if (transparent && BBkgColor) {
                            // The object's own fill, unturned, under the picture.
                            P.fill(0xFFFFFFFFu);
                            const TDRect &E = box.E;
                            // The frame in the coordinates of P: with the frame at 120 and the box
                            // starting at 100, the left edge is at 20. The frame's minimum and
                            // size carry no mirroring, so OrientDRect brings it back.
                            TDRect D = MakeDRect(frame.minX - E.Left, frame.minY - E.Top,
                                                 frame.minX + frame.Wr - E.Left,
                                                 frame.minY + frame.Hr - E.Top);
                            D = OrientDRect(D, frame.IsMirroredX(), frame.IsMirroredY());
                            // The own fill is never the picture itself (that would never end).
                            if (FSavedBkgStyle != bksClear && FSavedBkgStyle != bksBitMapSource) {
                                BkgStyle = FSavedBkgStyle;
                                TImageCanvas pc(&P);
                                pc.Pen.Style = psClear;
                                // The angle is 0 because TurnedFill later turns fill and picture
                                // together; passing teta here would turn the fill twice.
                                RenderFill(&P, &pc, D, 0, {centre.X - E.Left, centre.Y - E.Top},
                                           param, paramSup, paramArray, paramSupArray, scale, true,
                                           clWhite);
                            }
                            // The inner run ends by putting BkgStyle back to FSavedBkgStyle and
                            // may have changed the texture settings, so style, opacity and
                            // strength are set again for the picture.
                            BkgStyle = bksClear;
                            SetGPTextureUseOpacity(FTranslucide);
                            SetGPTextureTransparency(TranslucideStrength);
                            QImage T = VisibleFillPart(source, box, frame, fx, fy);
                            // An inverted mode shows the picture inverted over the fill too.
                            if (inverted)
                                T.invertPixels();
                            if (smooth) {
                                const TDPoint c{P.width() / 2.0, P.height() / 2.0};
                                GPDrawRotatedBitmap(P, T, c, c, 0);
                            } else {
                                AndPictureInto(P, T, 0, 0);
                            }
                        } else {
                            if (!(transparent && BBkgColor))
                                SetGPTextureUseOpacity(false);
                            P = VisibleFillPart(source, box, frame, fx, fy);
                            if (inverted)
                                P.invertPixels();
                        }
                        // Opacity is off while turning, and paintThrough sets it again from
                        // FTranslucide when the result is laid on the target. Left on, it could
                        // weaken the picture twice.
                        SetGPTextureUseOpacity(false);
                        const QImage Q = TurnedFill(P, box, teta, backColor, smooth);
                        paintThrough(Q, box, true);
                        if (scale == 1)
                            FRenderBitmap = Q;
                    }
                }
                BkgStyle = style;
                FHasChanged = false;
            } else if (!FRenderBitmap.isNull()) {
                const QImage cached = FRenderBitmap;
                paintThrough(cached, fillBox(bksBitMapSource), false);
            }
        }
    } else {
        // Built afresh for the style.
        if (scale == 1)
            FFillBitmap = QImage();
        // If nothing is built below, fill stays null, the target gets no fill, and the border is
        // still drawn.
        const TFillBox box = fillBox(style);
        QImage fill;
        if (!box.Empty()) {
            switch (style) {
            case bksGradient: {
                TGradientFill g;
                g.Style = BkgGradStyle;
                g.ColorType = BkgGradColorType;
                g.Start = BkgGradStartColor;
                g.End = BkgGradEndColor;
                g.Sup1 = BkgGradSup1Color;
                g.Sup2 = BkgGradSup2Color;
                g.Steps = FGradientSteps;
                g.Scale = scale;
                g.PropagateForm = BBkgGradPropagateForm;
                fill = NewFillPicture(box.Width, box.Height);
                fill.fill(ColorToPixel(backColor));
                // The bands are drawn with DrawShape on rectangles that are not the object's
                // frame. The handle positions are kept and put back, so that those passes cannot
                // leave them on a band.
                const TPoint handle = FParamHandle, handleSup = FParamSupHandle;
                PaintGradientBands(
                    fill, g, frame, teta, centre, box,
                    [&](TImageCanvas &c, const TDRect &band, TDPoint bandCentre) {
                        const TBkgStyle kept = BkgStyle;
                        BkgStyle = bksClear;
                        SetGPTextureUseOpacity(FTranslucide);
                        SetGPTextureTransparency(TranslucideStrength);
                        DrawShape(nullptr, &c, band, teta, bandCentre, param, paramSup, paramArray,
                                  paramSupArray, scale, true, clWhite);
                        BkgStyle = kept;
                    });
                FParamHandle = handle;
                FParamSupHandle = handleSup;
                break;
            }
            case bksBitMap: {
                if (BkgBrushBitMap.isNull())
                    break;
                // At another scale the picture is resampled to the object's scaled size: a width
                // of 200 at scale 2 gives 400 pixels. The lower limit of 1 keeps a tiny object
                // from asking for an empty picture.
                QImage picture = BkgBrushBitMap;
                if (scale != 1)
                    picture = BkgBrushBitMap.scaled(std::max(1, RoundedFillSide(Width * scale)),
                                                    std::max(1, RoundedFillSide(Height * scale)),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const TFillFrame sized =
                    BBkgBrushBitMapLocked ? LockedFillFrame(frame, picture) : frame;
                // The ratios stretch the picture over the frame in use: 300 pixels on a width of
                // 150 step 2 pixels per unit. A locked picture is measured against its own frame
                // instead of the object's.
                const QImage part = VisibleFillPart(picture, box, frame, picture.width() / sized.Wr,
                                                picture.height() / sized.Hr);
                fill = TurnedFill(part, box, teta, backColor, smooth);
                break;
            }
            case bksTexture:
            case bksColor: {
                QImage tile;
                if (style == bksTexture) {
                    if (TextureBitMap.isNull() || TextureIndice < 0)
                        break;
                    tile = TextureBitMap;
                    if (scale != 1)
                        tile = TextureBitMap.scaled(
                            std::max(1, RoundedFillSide(TextureBitMap.width() * scale)),
                            std::max(1, RoundedFillSide(TextureBitMap.height() * scale)),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                } else {
                    tile = MakePatternBitmap(BrushStyleToIndex(BkgBrushStyle), BkgBrushStyleColor,
                                             BkgBrushColor, scale, BkgBrushStyleWidth);
                }
                if (tile.isNull())
                    break;
                // The tile is mirrored before it is repeated, so the pattern flips with the frame
                // while the tiling below needs no mirrored case.
                if (frame.IsMirroredX() || frame.IsMirroredY()) {
                    QImage mirrored;
                    CopyBitmapFlipped(mirrored, tile, frame.IsMirroredX(), frame.IsMirroredY());
                    tile = mirrored;
                }
                QImage part = NewFillPicture(RoundedFillSide(box.E.Right - box.E.Left),
                                             RoundedFillSide(box.E.Bottom - box.E.Top));
                if (part.isNull())
                    break;
                // The tiles start at the frame's corner and move with the object.
                const TRect S = FillSourceRect(box, frame, 1, 1);
                // S is the box measured from the frame's corner at one pixel per unit. An S.Left
                // of 30 starts the tiling at -30, so the part begins 30 pixels into the pattern.
                TileInto(part, tile, {-S.Left, -S.Top});
                fill = TurnedFill(part, box, teta, backColor, smooth);
                break;
            }
            default: break;
            }
        }
        if (!fill.isNull()) {
            paintThrough(fill, box, true);
            if (scale == 1)
                FFillBitmap = fill;
        }
        // The flag goes down even when no fill could be built. Later runs then find an empty cache
        // and paint no fill, so whatever supplies a missing picture has to raise the flag again.
        if (scale == 1)
            FBkgHasChanged = false;
    }

    // The border.
    run.endFill();
    // The graph background has no border, and a picture object showing another style than its own
    // picture gets one only when smoothing is on.
    if (BBorder && BitMapObjectType != botGraphBackground &&
        !(BitMapObjectType == botBitMap && style != bksBitMapSource && !smooth)) {
        BkgStyle = bksClear;
        canvas->Brush.Style = bsClear;
        canvas->Brush.Bitmap = QImage();
        canvas->Pen.Color = BorderColor;
        if (options().AntiAliasingOn) {
            SetGPDashStyle(BorderStyle);
            SetGPDashCap(BorderDashCap);
        }
        canvas->Pen.Style = psSolid; // borders on the plain path are always solid
        // Halves round to the even side, so 2.5 becomes 2 and 3.5 becomes 4. The clamp comes
        // before the conversion to int and keeps a huge scaled width within its range.
        canvas->Pen.Width = int(std::clamp(RoundHalfEven(BorderWidth * scale), 0.0, 1e4));
        drawThrough(scale, false);
    }
    FTransparentColor = backColor;
}

} // namespace jorvane
