// The fill zone's model: its start from the window's default zone style, the seed point in
// world and pixel units, the region found from the seed (spans, outline, box), the fill
// itself, the hit test, the outline highlight and the seed marks.
#include "drawing/zones/fillzoneobject.h"

#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/drawhelpers.h"
#include "common/canvas/imagecanvas.h"
#include "common/canvas/patternbitmaps.h"
#include "common/maths/rounding.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace jorvane {

// ---------------------------------------------------------------- construction

TFillZoneObject::TFillZoneObject(IDrawingHost *owner, QImage *ownerBitmap)
    : FOwnerBitmap(ownerBitmap), FOwner(owner)
{
    // Without an owner the members keep their initial values.
    if (owner) {
        // A style record read from a file may hold anything: values out of range fall back.
        const TFillZoneStyleParam &s = owner->GraphParam().FillZoneStyle;
        // The style is set before the pictures on purpose: if the style asks for a picture or a
        // texture and the stored image is empty, the setters below turn it into bksColor.
        BkgStyle = s.BkgStyle <= bksTexture ? TBkgStyle(s.BkgStyle) : bksClear;
        TextureIndice = s.TextureIndice;
        TextureName = Char100ToStr(s.TextureName);
        BrushColor = s.BrushColor;
        StyleColor = s.StyleColor;
        StyleWidth = s.StyleWidth;
        BrushStyle = s.BrushStyle < MyBrushStyleCount ? TMyBrushStyle(s.BrushStyle) : mbsClear;
        BBkgBrushBitMapLocked = s.BBkgBrushBitMapLocked;
        SetBkgBrushBitMap(s.BkgBrushBitMap);
        SetTextureBitMap(s.TextureBitMap);
        BkgGradStyle = s.BkgGradStyle < GradientStyleCount ? TGradientStyle(s.BkgGradStyle)
                                                          : gsVerticalTop;
        BkgGradColorType = s.BkgGradColorType <= gctQuadriColor
                               ? TGradientColorType(s.BkgGradColorType)
                               : gctBiColor;
        BkgGradStartColor = s.BkgGradStartColor;
        BkgGradEndColor = s.BkgGradEndColor;
        BkgGradSup1Color = s.BkgGradSup1Color;
        BkgGradSup2Color = s.BkgGradSup2Color;
        BBkgGradPropagateForm = s.BBkgGradPropagateForm;
    }
    // Until the first Draw, GetBDrawnSomething tests the seed against the window's own picture.
    FTargetBitmap = ownerBitmap;
}

// Copies position, domain and style. The brush and texture pictures are duplicated by their
// setters, whereas the owner and the target bitmaps are pointers, so both zones then refer to the
// same ones. The spans, outline and box are not copied; Draw looks for the region when its own
// spans do not hold the seed.
void TFillZoneObject::Assign(const TFillZoneObject &s)
{
    FStartX = s.FStartX;
    FStartY = s.FStartY;
    FXMin = s.FXMin;
    FXMax = s.FXMax;
    FYMin = s.FYMin;
    FYMax = s.FYMax;
    Top = s.Top;
    Left = s.Left;
    FOwner = s.FOwner;
    FOwnerBitmap = s.FOwnerBitmap;
    DXI = s.DXI;
    DYI = s.DYI;
    BHandled = s.BHandled;
    BrushStyle = s.BrushStyle;
    BrushColor = s.BrushColor;
    StyleColor = s.StyleColor;
    StyleWidth = s.StyleWidth;
    BkgStyle = s.BkgStyle;
    SetTextureBitMap(s.TextureBitMap);
    TextureIndice = s.TextureIndice;
    TextureName = s.TextureName;
    BkgGradStyle = s.BkgGradStyle;
    BkgGradColorType = s.BkgGradColorType;
    BkgGradStartColor = s.BkgGradStartColor;
    BkgGradEndColor = s.BkgGradEndColor;
    BkgGradSup1Color = s.BkgGradSup1Color;
    BkgGradSup2Color = s.BkgGradSup2Color;
    BBkgGradPropagateForm = s.BBkgGradPropagateForm;
    BBkgBrushBitMapLocked = s.BBkgBrushBitMapLocked;
    SetBkgBrushBitMap(s.BkgBrushBitMap);
    // The picture setters may have changed the style of a zone that had none.
    BkgStyle = s.BkgStyle;
    FTargetBitmap = s.FTargetBitmap;
    // Only a valid rendering is worth copying. The flag is taken over after the picture setters,
    // because SetBkgBrushBitMap raises it and would make the copied rendering useless.
    if (!s.FRenderDirty)
        FRenderCache = s.FRenderCache.copy();
    FRenderDirty = s.FRenderDirty;
}

// Mirrors the constructor: what is stored here is what the next zone of the window starts with. A
// style field added to one must be added to the other. The pictures are copied so that the
// defaults do not depend on this zone's images.
void TFillZoneObject::StoreAsDefaultStyle()
{
    if (!FOwner)
        return;
    TFillZoneStyleParam &s = FOwner->GraphParam().FillZoneStyle;
    s.BkgStyle = BkgStyle;
    s.TextureIndice = TextureIndice;
    StrToChar100(TextureName, s.TextureName);
    s.BrushColor = BrushColor;
    s.StyleColor = StyleColor;
    s.StyleWidth = StyleWidth;
    s.BrushStyle = BrushStyle;
    s.BBkgBrushBitMapLocked = BBkgBrushBitMapLocked;
    s.BkgBrushBitMap = BkgBrushBitMap.isNull() ? QImage() : BkgBrushBitMap.copy();
    s.TextureBitMap = TextureBitMap.isNull() ? QImage() : TextureBitMap.copy();
    s.BkgGradStyle = BkgGradStyle;
    s.BkgGradColorType = BkgGradColorType;
    s.BkgGradStartColor = BkgGradStartColor;
    s.BkgGradEndColor = BkgGradEndColor;
    s.BkgGradSup1Color = BkgGradSup1Color;
    s.BkgGradSup2Color = BkgGradSup2Color;
    s.BBkgGradPropagateForm = BBkgGradPropagateForm;
}

// ---------------------------------------------------------------- geometry

void TFillZoneObject::updateScales(const QImage *picture)
{
    // With no picture or an empty domain the previous scales stay in force.
    if (!picture || FXMax == FXMin || FYMax == FYMin)
        return;
    // The domain spans width - 1 steps, so FXMax falls on the last column. For a picture 801 wide
    // and a domain from -10 to 10 the scale is 800 / 20 = 40 pixels per unit. A picture one pixel
    // wide gives a scale of 0, which is why divisions by the scales are guarded.
    FScaleX = (picture->width() - 1) / (FXMax - FXMin);
    FScaleY = (picture->height() - 1) / (FYMax - FYMin);
}

// With that scale, x = 0 falls on column 400 and x = 10 on column 800.
int TFillZoneObject::seedColumn(double x) const { return RoundToInt32((x - FXMin) * FScaleX); }
// Rows count downwards from FYMax, the opposite of world y.
int TFillZoneObject::seedRow(double y) const { return RoundToInt32((FYMax - y) * FScaleY); }

// The new bounds are stored even if they are empty, but then the seed's pixel keeps its last
// place, as no scale can be computed.
void TFillZoneObject::SetDomain(double xMin, double xMax, double yMin, double yMax)
{
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    if (xMax == xMin || yMax == yMin)
        return;
    updateScales(FOwnerBitmap);
    FSeedPixelX = seedColumn(FStartX + FOffsetX);
    FSeedPixelY = seedRow(FStartY + FOffsetY);
    Left = FSeedPixelX;
    Top = FSeedPixelY;
}

// Sets a new seed and drops any displacement of the old one. If the offsets were kept, Draw would
// add them to the new point.
void TFillZoneObject::SetStartPoint(double x, double y)
{
    FStartX = x;
    FStartY = y;
    updateScales(FOwnerBitmap);
    FSeedPixelX = seedColumn(x);
    FSeedPixelY = seedRow(y);
    Left = FSeedPixelX;
    Top = FSeedPixelY;
    FOffsetX = FOffsetY = 0;
    DXI = DYI = 0;
}

// A displacement in pixels, kept beside its world equivalent: at 40 pixels per unit a DXI of 20
// becomes an FOffsetX of 0.5. FStartX itself does not change, so successive calls replace the
// displacement instead of adding up.
void TFillZoneObject::SetDXI(int32_t value)
{
    DXI = value;
    updateScales(FOwnerBitmap);
    FSeedPixelX = seedColumn(FStartX) + DXI;
    FOffsetX = FScaleX != 0 ? DXI / FScaleX : 0;
}

void TFillZoneObject::SetDYI(int32_t value)
{
    DYI = value;
    updateScales(FOwnerBitmap);
    // DYI counts upwards: a positive value lowers the pixel row and raises the world y.
    FSeedPixelY = seedRow(FStartY) - DYI;
    FOffsetY = FScaleY != 0 ? DYI / FScaleY : 0;
}

// ---------------------------------------------------------------- style

void TFillZoneObject::SetBkgStyle(TBkgStyle value)
{
    // Leaving a picture or texture style releases its image, and the texture also loses its index.
    // Going back to such a style therefore needs the image to be set again.
    if (BkgStyle == bksBitMap && value != bksBitMap) {
        BkgBrushBitMap = QImage();
    } else if (BkgStyle == bksTexture && value != bksTexture) {
        TextureBitMap = QImage();
        TextureIndice = -1;
    }
    // Setting the style it already has keeps the rendering.
    if (value != BkgStyle)
        FRenderDirty = true;
    BkgStyle = value;
}

namespace {

// Assigns the field and raises the flag only on a real change, so an editor that writes back the
// same values does not force a new rendering. The flag is never lowered here.
template <typename T> void setStale(T &field, T value, bool &dirty)
{
    if (field != value)
        dirty = true;
    field = value;
}

} // namespace

void TFillZoneObject::SetBkgGradStyle(TGradientStyle v) { setStale(BkgGradStyle, v, FRenderDirty); }
void TFillZoneObject::SetBkgGradColorType(TGradientColorType v)
{
    setStale(BkgGradColorType, v, FRenderDirty);
}
void TFillZoneObject::SetBBkgGradPropagateForm(bool v)
{
    setStale(BBkgGradPropagateForm, v, FRenderDirty);
}
void TFillZoneObject::SetBkgGradStartColor(TColor v) { setStale(BkgGradStartColor, v, FRenderDirty); }
void TFillZoneObject::SetBkgGradEndColor(TColor v) { setStale(BkgGradEndColor, v, FRenderDirty); }
void TFillZoneObject::SetBkgGradSup1Color(TColor v) { setStale(BkgGradSup1Color, v, FRenderDirty); }
void TFillZoneObject::SetBkgGradSup2Color(TColor v) { setStale(BkgGradSup2Color, v, FRenderDirty); }
void TFillZoneObject::SetBBkgBrushBitMapLocked(bool v)
{
    setStale(BBkgBrushBitMapLocked, v, FRenderDirty);
}

// Keeps a copy of the picture. An empty one removes the brush, and a zone that was using it falls
// back to plain colour. The rendering is stale in both cases, as the pictures are not compared.
void TFillZoneObject::SetBkgBrushBitMap(const QImage &picture)
{
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        BkgBrushBitMap = picture.copy();
    } else {
        BkgBrushBitMap = QImage();
        if (BkgStyle == bksBitMap)
            BkgStyle = bksColor;
    }
    FRenderDirty = true;
}

// FRenderDirty is not touched: Draw gets texture brushes from TextureAtScale and calls RenderFill
// for gradients and pictures only.
void TFillZoneObject::SetTextureBitMap(const QImage &picture)
{
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        TextureBitMap = picture.copy();
    } else {
        TextureBitMap = QImage();
        if (BkgStyle == bksTexture)
            BkgStyle = bksColor;
    }
}

void TFillZoneObject::MarkUsedTextures(TArrayTTexture &textures) const
{
    MarkTextureUsed(TextureBitMap, BkgStyle == bksTexture, TextureIndice, TextureName, textures);
}

// ---------------------------------------------------------------- the region

bool TFillZoneObject::GetBDrawnSomething() const
{
    // Colours compared in RGB form: a pixel never holds a system colour.
    const TColor c = FSeedColor;
    const TColor pattern = ColorToRGBValue(StyleColor), back = ColorToRGBValue(BrushColor);
    // A pattern fill is pointless where it would leave the seed's colour as it is. Solid black on
    // a black seed draws nothing; a black hatch on white over a white seed does, because one of
    // its two colours differs. Gradients, pictures and textures count as drawing whatever the
    // seed's colour.
    const bool draws = (BrushStyle == mbsSolid && c != pattern) ||
                       (BrushStyle != mbsClear && BrushStyle != mbsSolid &&
                        (c != pattern || c != back)) ||
                       BkgStyle == bksGradient || BkgStyle == bksBitMap || BkgStyle == bksTexture;
    if (!draws || !FTargetBitmap)
        return false;
    // Uses the scales in force, so they must already belong to FTargetBitmap; Draw sets both
    // before asking.
    const int x = seedColumn(FStartX + FOffsetX), y = seedRow(FStartY + FOffsetY);
    return x >= 0 && y >= 0 && x < FTargetBitmap->width() && y < FTargetBitmap->height();
}

// Finds the region of the seed's colour on the window's picture, even when Draw is painting on
// another one.
void TFillZoneObject::BuildSpanMask()
{
    // The seed's pixel is read only once it is known to lie on the picture.
    const QImage *owner = FOwnerBitmap;
    const bool inside = owner && FSeedPixelX >= 0 && FSeedPixelY >= 0 &&
                        FSeedPixelX < owner->width() && FSeedPixelY < owner->height();
    if (!inside) {
        // A seed off the picture leaves an empty region that still has one row per picture line,
        // so lookups by row find nothing instead of the previous region.
        FSpans.assign(owner ? size_t(owner->height()) : 0, {});
        FOutline.assign(owner ? size_t(owner->height()) + 2 : 2, {});
        return;
    }
    const TColor c = PixelToColor(owner->pixel(FSeedPixelX, FSeedPixelY));
    ScanLineFloodFill(*owner, {FSeedPixelX, FSeedPixelY}, c, FSpans, FOutline);
}

// Encloses the outline with one pixel to spare on each side: an outline from column 10 to 50 gives
// 9 to 51. An empty outline gives an inverted box, 31999 to -31999.
void TFillZoneObject::ComputeZoneBox()
{
    int minX = 32000, minY = 32000, maxX = -32000, maxY = -32000;
    for (const TFloodLineList &row : FOutline)
        for (const TFloodLine &p : row) {
            minX = std::min({minX, p.Left, p.Right});
            maxX = std::max({maxX, p.Left, p.Right});
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    FZoneBox = {minX - 1, minY - 1, maxX + 1, maxY + 1};
}

// The ends of a span do not count: for a span from 10 to 20 the answer is true from 11 to 19. A
// span of one pixel counts as itself. A seed on an end thus makes Draw look for the region again.
bool TFillZoneObject::SeedInSpans(int x, int y) const
{
    if (y < 0 || size_t(y) >= FSpans.size())
        return false;
    for (const TFloodLine &s : FSpans[size_t(y)])
        if ((s.Left < x && x < s.Right) || (s.Left == s.Right && s.Left == x))
            return true;
    return false;
}

// The hit test, which unlike SeedInSpans includes the ends of a span. code is 0 on a hit and -1 on
// a miss, but it is left unchanged for a point off the picture, so callers must go by the returned
// value.
bool TFillZoneObject::PointInZone(int x, int y, int &code) const
{
    if (!FOwnerBitmap || x < 0 || y < 0 || x > FOwnerBitmap->width() - 1 ||
        y > FOwnerBitmap->height() - 1 || size_t(y) >= FSpans.size())
        return false;
    code = -1;
    for (const TFloodLine &s : FSpans[size_t(y)])
        if (s.Left <= x && x <= s.Right) {
            code = 0;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- the fill

void TFillZoneObject::Draw(QImage *target, double scale)
{
    // 1.
    if (!target || target->isNull())
        return;
    FTargetBitmap = target;
    // The scales are about to become those of the target. Methods that work on the window's
    // picture call updateScales(FOwnerBitmap) again for this reason.
    const bool onOwner = target == FOwnerBitmap;
    // 2.
    updateScales(target);
    const int x = seedColumn(FStartX + FOffsetX), y = seedRow(FStartY + FOffsetY);
    Left = x;
    Top = y;
    // The seed's pixel on the window's picture serves the region search and the marks, so painting
    // on a picture of another size must not move it.
    if (onOwner) {
        FSeedPixelX = x;
        FSeedPixelY = y;
    }
    // 3. The pixel under the seed, read only when the seed lies on the target.
    const bool inside = x >= 0 && y >= 0 && x < target->width() && y < target->height();
    // Has to be read before the fill covers it, and before GetBDrawnSomething, which compares it
    // with the brush colours.
    if (inside)
        FSeedColor = PixelToColor(target->pixel(x, y));
    BDrawnSomething = GetBDrawnSomething();
    // 4.
    bool rebuilt = false;
    // At any other scale the stored region and its box stay as they are, and the flood fill
    // further down works on the target directly.
    if (scale == 1) {
        const bool refillPass = FOwner && FOwner->ObjectTables().FillZoneRefill;
        // The region is looked for again in a refill pass if the zone paints, after a drawing that
        // painted nothing, or when the seed has left the known spans.
        if ((refillPass && BDrawnSomething) || FRefillNeeded || !SeedInSpans(x, y)) {
            FRefillNeeded = false;
            // ComputeZoneBox overwrites FZoneBox, so the old one is saved for the comparison.
            const TRect oldBox = FZoneBox;
            BuildSpanMask();
            ComputeZoneBox();
            // The rendering covers the box only: the same box keeps it (a gradient over the
            // whole graph takes far longer to paint than the region to find).
            if (oldBox.Left != FZoneBox.Left || oldBox.Top != FZoneBox.Top ||
                oldBox.Right != FZoneBox.Right || oldBox.Bottom != FZoneBox.Bottom)
                FRenderDirty = true;
            rebuilt = true;
        }
    }
    // 5.
    if (!BDrawnSomething) {
        // Nothing was painted, so the next drawing at scale 1 must not rely on the spans found so
        // far.
        FRefillNeeded = true;
        return;
    }
    // 6. The brush.
    QImage brush;
    // Pattern and texture brushes keep this origin; RenderFill is given it along with the scale.
    TPoint origin{0, 0};
    switch (BkgStyle) {
    // Both styles use the two-colour pattern. mbsClear does not get this far with them, because
    // GetBDrawnSomething has already answered false.
    case bksClear:
    case bksColor:
        brush = MakePatternBitmap(BrushStyleToIndex(BrushStyle), StyleColor, BrushColor, scale,
                                  StyleWidth);
        break;
    case bksTexture:
        brush = TextureAtScale(scale);
        break;
    case bksGradient:
    case bksBitMap:
        brush = RenderFill(origin, scale);
        break;
    // An unknown style leaves the brush null, and the test below then ends the drawing.
    default:
        break;
    }
    // 7. The region just found on this very picture is the one the flood fill would find.
    if (!inside || brush.isNull())
        return;
    // Spans kept from an earlier call may no longer match what has been drawn under the zone
    // since, so they are painted only if this call has just found them on the same picture.
    if (rebuilt && onOwner && FSeedPixelX == x && FSeedPixelY == y)
        PaintSpans(*target, FSpans, brush, origin);
    else
        ExtFloodFill(*target, {x, y}, brush, origin);
}

// ---------------------------------------------------------------- outline and marks

void TFillZoneObject::DrawZoneOutline(int halfWidth, int halfHeight, double minDistance,
                                      const TCanvasPen &pen)
{
    // Marks the region's outline on the window's picture with small rectangles at least
    // minDistance apart, then inverts the seed mark.
    if (!FOwnerBitmap)
        return;
    TImageCanvas canvas(FOwnerBitmap);
    canvas.Pen = pen;
    // The drawn pixels sorted into cells of minDistance: a new pixel is compared with the
    // pixels of its cell and the eight around it only.
    const double cell = minDistance > 1 ? minDistance : 1;
    // Squared distances are compared, which avoids a root. With a distance of 5 and a mark at (10,
    // 3), the pixel (13, 5) gives 9 + 4 = 13, below 25, and is skipped, while (14, 6) gives
    // exactly 25 and is drawn.
    const double d2 = minDistance * minDistance;
    std::unordered_map<int64_t, std::vector<TPoint>> drawn;
    // Packs both cell numbers into one key. The mask keeps a negative cy from spreading its sign
    // bits over the half that holds cx.
    auto key = [](int64_t cx, int64_t cy) {
        return int64_t((uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xFFFFFFFFu));
    };
    for (const TFloodLineList &row : FOutline)
        for (const TFloodLine &p : row) {
            // floor, not a plain cast, so that pixels just left of or above zero get cell -1
            // instead of sharing cell 0.
            const int64_t cx = int64_t(std::floor(p.Left / cell)),
                          cy = int64_t(std::floor(p.Y / cell));
            bool farEnough = true;
            for (int64_t i = cx - 1; i <= cx + 1 && farEnough; ++i)
                for (int64_t j = cy - 1; j <= cy + 1 && farEnough; ++j) {
                    const auto it = drawn.find(key(i, j));
                    if (it == drawn.end())
                        continue;
                    for (const TPoint &q : it->second) {
                        const double dx = double(q.X) - p.Left, dy = double(q.Y) - p.Y;
                        if (dx * dx + dy * dy < d2) {
                            farEnough = false;
                            break;
                        }
                    }
                }
            if (!farEnough)
                continue;
            // Only drawn pixels are recorded; a skipped one must not keep later ones away.
            drawn[key(cx, cy)].push_back({p.Left, p.Y});
            FillRectByLines(canvas, p.Left, p.Y, halfWidth, halfHeight);
        }
    ToggleSeedMark();
}

namespace {

// pmNot inverts the pixels beneath, so drawing the mark a second time at the same place takes it
// off. The functions below depend on this pairing.
void seedMark(QImage *picture, int x, int y)
{
    if (!picture)
        return;
    TImageCanvas canvas(picture);
    DrawCenterMarker(canvas, x, y, 12, clBlack, pmNot);
}

} // namespace

// Puts the mark only on the window's own picture, and only while ShowPopup has made it visible.
void TFillZoneObject::DrawSeedMark(QImage *bitmap)
{
    if (bitmap && bitmap == FOwnerBitmap && FSeedMarkVisible)
        seedMark(bitmap, FSeedPixelX, FSeedPixelY);
}

// Does not look at FSeedMarkVisible: ShowPopup calls it after lowering that flag, to take the mark
// off.
void TFillZoneObject::ToggleSeedMark() { seedMark(FOwnerBitmap, FSeedPixelX, FSeedPixelY); }

// Takes any image, but the mark goes to the seed's place on the window's picture.
void TFillZoneObject::DrawSeedMarker(QImage *image)
{
    if (!FSeedMarkVisible)
        return;
    updateScales(FOwnerBitmap);
    seedMark(image, FSeedPixelX, FSeedPixelY);
}

// Moves an inverted mark along with a seed that is being displaced. With the committed seed at
// (100, 50), going to (110, 50) draws a mark there; going on to (120, 50) inverts the one at 110
// again and draws at 120; returning to (100, 50) only removes the last one.
void TFillZoneObject::DrawPendingSeedMarker(QImage *image)
{
    if (!FSeedMarkVisible)
        return;
    // -32000 in both coordinates means that no mark has been shown yet.
    const bool shown = FShownMarkX != -32000 || FShownMarkY != -32000;
    if (shown && (FShownMarkX != FCommittedSeedX || FShownMarkY != FCommittedSeedY))
        seedMark(image, FShownMarkX, FShownMarkY);
    updateScales(FOwnerBitmap);
    FPendingMarkX = seedColumn(FStartX + FOffsetX);
    FPendingMarkY = seedRow(FStartY + FOffsetY);
    if (FPendingMarkX != FCommittedSeedX || FPendingMarkY != FCommittedSeedY)
        seedMark(image, FPendingMarkX, FPendingMarkY);
    // Remembered even if nothing was drawn; the test above then knows that a mark at the committed
    // place needs no removal.
    FShownMarkX = FPendingMarkX;
    FShownMarkY = FPendingMarkY;
}

// Opens the editor through the owner and then makes its result permanent. Both flags are set
// before the call, since drawing and editing during it depend on them.
void TFillZoneObject::ShowPopup(int x, int y)
{
    FEditorChanged = false;
    FSeedMarkVisible = true;
    if (FOwner)
        FOwner->ShowFillZonePopup(*this, x, y);
    // Lowered before the redraw, so that the fresh picture comes out without a mark.
    FSeedMarkVisible = false;
    // A redraw replaces the picture and the mark with it. If nothing changed, inverting the mark
    // once more is enough.
    if (FEditorChanged && FOwner)
        FOwner->Redraw();
    else
        ToggleSeedMark();
    FEditorChanged = false;
    // The seed moved in the editor becomes the seed.
    updateScales(FOwnerBitmap);
    // The inverse of seedColumn and seedRow: at 40 pixels per unit with FXMin = -10, column 420
    // gives 420 / 40 - 10 = 0.5. A scale of 0 leaves the start point alone.
    if (FScaleX != 0 && FScaleY != 0) {
        FStartX = FSeedPixelX / FScaleX + FXMin;
        FStartY = FYMax - FSeedPixelY / FScaleY;
    }
    // The seed's pixel already included the displacement, so it is cleared here; otherwise the
    // next Draw would add it again.
    DXI = DYI = 0;
    FOffsetX = FOffsetY = 0;
    if (FOwner) {
        FOwner->UnCheckTBToolBarInsererItems();
        // The style just edited becomes the one the constructor gives to the window's next zone.
        StoreAsDefaultStyle();
        FOwner->SetModified();
    }
}

} // namespace jorvane
