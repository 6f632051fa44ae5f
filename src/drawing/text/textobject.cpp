// The text label's data: its start from the window's label style, its setters, the mapping of
// its world anchor to the graph picture's pixels, its angles and its copies.
#include "drawing/text/textobject.h"

#include "drawing/bitmap/bitmapobject.h" // IsTransparentCopyMode, TranslucidePartner, ReduceObjectAngle
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapeframe.h"

#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "drawing/objects/pixeladd.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// An enumeration read from a record: values out of range give the fallback.
// A translucency strength brought into 0..1; NaN gives 0.
float unitStrength(double value)
{
    // The test is negated because NaN fails every comparison: a plain value < 0 would let it
    // through. So -0.5 gives 0, 0.4 stays and 1.7 gives 1.
    if (!(value >= 0))
        return 0;
    return value > 1 ? 1.0f : float(value);
}

} // namespace

// ---------------------------------------------------------------- construction

TTextObject::TTextObject(IDrawingHost *owner, QImage *graphBitmap, const QString &text)
{
    FBkgClipped = false;
    FLastAntiAliasing = options().AntiAliasingOn;
    FOwner = owner;
    FGroup = nullptr;
    FKeepScale = false;
    GraphObjectType = gotTextObject;
    // One level above the highest the owner reports, so a new label starts in front of the owner's
    // objects. A label without an owner starts at level 1.
    IZProf = owner ? owner->MaxObjectLevel() + 1 : 1;
    BkgBrushBitMap = QImage();
    TextureBitMap = QImage();
    FOwnerForm = owner;
    Text = text;
    // Without an owner there is no style record, and the style members keep the values they had on
    // entry to this body.
    if (owner) {
        const TTextStyleParam &s = owner->GraphParam().TextStyle;
        // The style's own text is used only when the caller passed none.
        if (text.isEmpty())
            Text = Char100ToStr(s.Text);
        Font.Name = Char100ToStr(s.FontName);
        Font.Size = s.FontSize;
        Font.Color = s.FontColor;
        Font.Style = IntToFontStyles(s.FontStyle);
        // The character set is not part of the style record as used here; it is asked of the owner
        // for the family name just read.
        Font.Charset = owner->FontCharset(Font.Name);
        BkgStyle = enumOf<TBkgStyle>(s.BkgStyle, 6, bksColor);
        BkgColor = s.BkgColor;
        MBkgStyle = enumOf<TMyBrushStyle>(s.MBkgStyle, MyBrushStyleCount, mbsSolid);
        BkgStyleColor = s.BkgStyleColor;
        BkgStyleWidth = s.BkgStyleWidth;
        BBkgColor = s.BBkgColor;
        TextAlignement = enumOf<TAlignment>(s.TextAlignement, 3, taLeftJustify);
        CopyMode = enumOf<TMyCopyMode>(s.CopyMode, MyCopyModeCount, cmmSrcCopy);
        BBorder = s.BBorder;
        BorderColor = s.BorderColor;
        BorderWidth = s.BorderWidth;
        // This must follow the CopyMode line, because the setter compares the flag with the
        // current copy mode and replaces the mode by its partner when the two disagree.
        SetTranslucide(s.Translucide);
        // A style record read from a file may hold anything: the strength stays within 0..1.
        TranslucideStrength = unitStrength(s.TranslucideStrength);
        SetNiceImageRotation(s.NiceImageRotation);
        BorderStyle = enumOf<TGPenStyle>(s.BorderStyle, 8, gpsSolid);
        BorderDashCap = enumOf<TGDashCap>(s.BorderDashCap, 3, gdCapSquare);
        BBkgBrushBitMapLocked = s.BBkgBrushBitMapLocked;
        // BkgStyle and BBkgColor have to be set already: if the style asks for a brush picture and
        // the record holds none, this call falls back to bksColor and turns the background off.
        SetBkgBrushBitMap(s.BkgBrushBitMap);
        SetTextureBitMap(s.TextureBitMap);
        BkgGradStyle = enumOf<TGradientStyle>(s.BkgGradStyle, GradientStyleCount, gsVerticalTop);
        BkgGradColorType = enumOf<TGradientColorType>(s.BkgGradColorType, 3, gctBiColor);
        BkgGradStartColor = s.BkgGradStartColor;
        BkgGradEndColor = s.BkgGradEndColor;
        BkgGradSup1Color = s.BkgGradSup1Color;
        BkgGradSup2Color = s.BkgGradSup2Color;
        BBkgGradPropagateForm = s.BBkgGradPropagateForm;
        TextureIndice = s.TextureIndice;
        TextureName = Char100ToStr(s.TextureName);
        SetBkgBrushBitMap(s.BkgBrushBitMap);
    }
    FBkgCache = QImage();
    FWorldX = FWorldY = 0;
    FDWorldX = FDWorldY = 0;
    DXI = DYI = 0;
    FPixelBox = TDRect();
    Top = Left = TWidth = THeight = 0;
    FXMin = FXMax = FYMin = FYMax = 0;
    IsBeingModified = false;
    DontDrawSelect = false;
    FBitmap = graphBitmap;
    BHandled = true;
    StartDragging = RotateStartDragging = FRepainting = false;
    FUseFocus = options().DRAGGINGMODE == 1;
    FHandleRadius = 3.0;
    // Width and height were just zeroed, so the label has no usable size until a measure has run.
    FNeedsMeasure = true;
    Teta = FTetaStart = 0;
    FLastWidth = FLastHeight = 0;
    // Zero in both means that no reference scale has been taken yet. SetWorldWindow fills them on
    // its first usable window, and until then FontZoomRatio answers 1.
    FRefScaleX = FRefScaleY = 0;
    FMeasuredScaleX = FScaleX;
    FMeasuredScaleY = FScaleY;
    FShownDragFrame = TDRect();
    FGradientSteps = 100;
    FBkgHasChanged = true;
}

TTextObject::~TTextObject() = default;

// ---------------------------------------------------------------- properties

#define JV_TEXT_STALE_SETTER(Name, Type, Field)                                                 \
    void TTextObject::Name(Type value)                                                          \
    {                                                                                           \
        if (value != Field)                                                                     \
            markStale();                                                                        \
        Field = value;                                                                          \
    }
// Each setter generated here compares before it assigns, so markStale runs only for a real change
// and giving the same value again has no effect.
JV_TEXT_STALE_SETTER(SetBkgColor, TColor, BkgColor)
JV_TEXT_STALE_SETTER(SetMBkgStyle, TMyBrushStyle, MBkgStyle)
JV_TEXT_STALE_SETTER(SetBkgStyleColor, TColor, BkgStyleColor)
JV_TEXT_STALE_SETTER(SetBkgStyleWidth, int32_t, BkgStyleWidth)
JV_TEXT_STALE_SETTER(SetBorderWidth, int32_t, BorderWidth)
JV_TEXT_STALE_SETTER(SetBkgGradStyle, TGradientStyle, BkgGradStyle)
JV_TEXT_STALE_SETTER(SetBkgGradColorType, TGradientColorType, BkgGradColorType)
JV_TEXT_STALE_SETTER(SetBBkgGradPropagateForm, bool, BBkgGradPropagateForm)
JV_TEXT_STALE_SETTER(SetBkgGradStartColor, TColor, BkgGradStartColor)
JV_TEXT_STALE_SETTER(SetBkgGradEndColor, TColor, BkgGradEndColor)
JV_TEXT_STALE_SETTER(SetBkgGradSup1Color, TColor, BkgGradSup1Color)
JV_TEXT_STALE_SETTER(SetBkgGradSup2Color, TColor, BkgGradSup2Color)
JV_TEXT_STALE_SETTER(SetBBkgBrushBitMapLocked, bool, BBkgBrushBitMapLocked)
JV_TEXT_STALE_SETTER(SetTextureIndice, int32_t, TextureIndice)
#undef JV_TEXT_STALE_SETTER

void TTextObject::SetFont(const TObjectFont *font)
{
    if (!font)
        return;
    // Runs even when the new font equals the old one, as the two are not compared. A null pointer
    // has already left without any change.
    markStale();
    Font = *font;
    FNeedsMeasure = true;
}

// Raises the measure and background flags without touching Font, which suits a change already
// written into the member.
void TTextObject::FontChanged()
{
    FNeedsMeasure = true;
    FBkgHasChanged = true;
}

void TTextObject::SetBBkgColor(bool value)
{
    // Turning the background off also frees its cached picture, while turning it on only marks the
    // label. An unchanged value does neither.
    if (BBkgColor && !value) {
        markStale();
        FBkgCache = QImage();
    } else if (!BBkgColor && value) {
        markStale();
    }
    BBkgColor = value;
}

void TTextObject::SetBkgStyle(TBkgStyle value)
{
    // The old style is still in BkgStyle here, which tells which picture is being abandoned.
    // Assigning the new value before these tests would leave the unused picture in memory.
    if (BkgStyle == bksBitMap && value != bksBitMap) {
        BkgBrushBitMap = QImage();
    } else if (BkgStyle == bksTexture && value != bksTexture) {
        // The index is reset only if a texture picture was really held; setPicture relies on this
        // when it falls back.
        if (!TextureBitMap.isNull())
            TextureIndice = -1;
        TextureBitMap = QImage();
    }
    if (value != BkgStyle)
        markStale();
    BkgStyle = value;
}

void TTextObject::setPicture(QImage &target, const QImage &picture, TBkgStyle usedBy)
{
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        // A deep copy, so later painting on the caller's image cannot show up in the label.
        target = picture.copy();
        return;
    }
    // The target is emptied before the style falls back. For a texture, SetBkgStyle then finds a
    // null TextureBitMap and leaves TextureIndice as it is.
    target = QImage();
    // The style falls back only if it was using this picture. Clearing a texture while the
    // background is a plain colour changes nothing else.
    if (BkgStyle == usedBy) {
        SetBkgStyle(bksColor);
        SetBBkgColor(false);
    }
}

void TTextObject::SetBkgBrushBitMap(const QImage &picture)
{
    setPicture(BkgBrushBitMap, picture, bksBitMap);
}

void TTextObject::SetTextureBitMap(const QImage &picture)
{
    setPicture(TextureBitMap, picture, bksTexture);
}

bool TTextObject::GetTranslucide() const
{
    return IsTransparentCopyMode(CopyMode);
}

void TTextObject::SetTranslucide(bool value)
{
    // The copy mode is what decides whether the label is translucent. FTranslucide is brought into
    // line afterwards, also when the mode needed no change.
    if (value != GetTranslucide()) {
        markStale();
        CopyMode = TranslucidePartner(CopyMode, value);
    }
    FTranslucide = value;
}

void TTextObject::SetTranslucideStrength(double value)
{
    const float v = unitStrength(value);
    // The comparison uses the limited value, so going from 1 to 5 counts as no change.
    if (v != TranslucideStrength)
        markStale();
    TranslucideStrength = v;
}

void TTextObject::SetNiceImageRotation(bool value)
{
    if (value != FNiceImageRotation)
        markStale();
    FNiceImageRotation = value;
}

void TTextObject::SetCopyMode(TMyCopyMode value)
{
    if (value != CopyMode)
        markStale();
    CopyMode = value;
    // CopyMode already holds the new value, so SetTranslucide sees no difference, leaves the mode
    // alone and only updates FTranslucide.
    SetTranslucide(IsTransparentCopyMode(value));
}

void TTextObject::SetText(const QString &value)
{
    if (value == Text)
        return;
    Text = value;
    FNeedsMeasure = true;
    FBkgHasChanged = true;
}

bool TTextObject::GetFUseFocus() const
{
    // Reads the option at each call, so it follows a change made after construction, unlike the
    // copy taken in the constructor.
    return options().DRAGGINGMODE == 1;
}

bool TTextObject::GetBHasText() const
{
    return !Text.isEmpty() && !StrOnlyOfChars(Text, BlankChars);
}

bool TTextObject::GetBDrawnSomething()
{
    // A label of blanks alone still counts as drawn if it has a border or a background.
    bool shown = GetBHasText() || BBorder || BBkgColor;
    if (shown) {
        TRect bounds;
        // The test uses the bounds after rotation, since a turned label can reach into the picture
        // where its upright frame would not. Without a picture, the label is tested against a
        // rectangle of zero size.
        GetRotatedBounds(FFrameBox, FCenter, bounds, Teta);
        const int w = FBitmap ? FBitmap->width() : 0, h = FBitmap ? FBitmap->height() : 0;
        shown = RectsOverlap(bounds, TRect{0, 0, w, h});
    }
    FDrawnSomething = shown;
    return shown;
}

TPoint TTextObject::GetCenter() const
{
    // Integer division: edges 10 and 21 give 15, not 15.5. FCenter is the unrounded centre and
    // belongs to FPixelBox instead.
    return {(FPixelRect.Left + FPixelRect.Right) / 2, (FPixelRect.Top + FPixelRect.Bottom) / 2};
}

// ---------------------------------------------------------------- geometry

void TTextObject::updateScales(const QImage *picture, bool force)
{
    // FKeepScale freezes the scales except for callers that pass force, such as SetWorldWindow.
    if ((FKeepScale && !force) || !picture)
        return;
    // One is taken off the width so that the far end of the window falls on the last pixel: 101
    // pixels over 0 to 10 give a scale of 10, and x = 10 lands on pixel 100. A window of no width
    // keeps the former scale instead of dividing by zero.
    if (FXMax != FXMin)
        FScaleX = (picture->width() - 1) / (FXMax - FXMin);
    if (FYMax != FYMin)
        FScaleY = (picture->height() - 1) / (FYMax - FYMin);
}

void TTextObject::updatePixelAnchor()
{
    FPixelX = RoundToInt32((FWorldX + FDWorldX - FXMin) * FScaleX);
    // World y grows upwards and pixel rows grow downwards, so the row is counted from FYMax. With
    // FYMax = 5, a scale of 20 and a world y of 2, the row is 60.
    FPixelY = RoundToInt32((FYMax - (FWorldY + FDWorldY)) * FScaleY);
    Left = FPixelX;
    Top = FPixelY;
}

void TTextObject::updatePixelBox()
{
    // The same mapping as updatePixelAnchor but left unrounded, so the centre of rotation does not
    // jump by whole pixels while the label moves.
    FPixelBox.Left = (FWorldX + FDWorldX - FXMin) * FScaleX;
    FPixelBox.Top = (FYMax - FWorldY - FDWorldY) * FScaleY;
    FPixelBox.Right = FPixelBox.Left + TWidth;
    FPixelBox.Bottom = FPixelBox.Top + THeight;
    // The right and bottom edges lie one past the last pixel, hence the - 1: a box from 0 with a
    // width of 10 has its centre at 4.5.
    FCenter = {(FPixelBox.Left + FPixelBox.Right - 1) / 2, (FPixelBox.Top + FPixelBox.Bottom - 1) / 2};
}

TRect TTextObject::UpdatePixelRect(const QImage *picture)
{
    // A flat window has no mapping, so the last stored rectangle is returned and no member
    // changes.
    if (FXMax == FXMin || FYMax == FYMin)
        return FPixelRect;
    // Scales first, then the anchor and the box, which are both computed from them. The new
    // rectangle is only returned; this method does not store it in FPixelRect.
    updateScales(picture);
    updatePixelAnchor();
    updatePixelBox();
    return {FPixelX, FPixelY, AddPixels(FPixelX, TWidth), AddPixels(FPixelY, THeight)};
}

void TTextObject::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    // The new limits are kept even when they are flat, but scales, anchor and measure stay as they
    // were.
    if (xMax == xMin || yMax == yMin)
        return;
    updateScales(FBitmap, true);
    updatePixelAnchor();
    Remeasure();
    // Only the first usable window sets the reference. Later windows are compared with it in
    // FontZoomRatio, so resetting it here each time would stop the text from scaling with the
    // graph.
    if (FRefScaleX == 0 && FRefScaleY == 0) {
        FRefScaleX = FScaleX;
        FRefScaleY = FScaleY;
    }
}

void TTextObject::SetPosition(double x, double y)
{
    FWorldX = x;
    FWorldY = y;
    updateScales(FBitmap);
    FPixelX = RoundToInt32((FWorldX - FXMin) * FScaleX);
    FPixelY = RoundToInt32((FYMax - FWorldY) * FScaleY);
    Left = FPixelX;
    Top = FPixelY;
    // The old offsets must be cleared before UpdatePixelRect, which adds them to the anchor;
    // otherwise the label would land beside the position asked for.
    FDWorldX = FDWorldY = 0;
    DXI = DYI = 0;
    UpdatePixelRect(FBitmap);
}

void TTextObject::SetDXI(int32_t value)
{
    DXI = value;
    // The scale is recomputed here even when FKeepScale is set, since the offset in world units
    // depends on it.
    if (FBitmap && FXMax != FXMin)
        FScaleX = (FBitmap->width() - 1) / (FXMax - FXMin);
    FPixelX = AddPixels(RoundToInt32((FWorldX - FXMin) * FScaleX), value);
    Left = FPixelX;
    // Holding the offset in world units lets it survive the recomputation in UpdatePixelRect: 25
    // pixels at a scale of 10 are stored as 2.5. A zero scale gives no offset.
    FDWorldX = FScaleX != 0 ? value / FScaleX : 0;
    UpdatePixelRect(FBitmap);
}

void TTextObject::SetDYI(int32_t value)
{
    DYI = value;
    if (FBitmap && FYMax != FYMin)
        FScaleY = (FBitmap->height() - 1) / (FYMax - FYMin);
    // A positive offset moves the label up, so it is subtracted from the row. Widening to 64 bits
    // comes before the negation because the lowest 32-bit value has no positive counterpart.
    FPixelY = AddPixels(RoundToInt32((FYMax - FWorldY) * FScaleY), -int64_t(value));
    Top = FPixelY;
    FDWorldY = FScaleY != 0 ? value / FScaleY : 0;
    UpdatePixelRect(FBitmap);
}

void TTextObject::SetPixelOffsets(int32_t dx, int32_t dy)
{
    SetPixelOffsetsFloat(dx, dy);
}

void TTextObject::SetPixelOffsetsFloat(double dx, double dy)
{
    updateScales(FBitmap, true);
    // The whole-pixel offsets are rounded while the world offsets below keep the fraction: dx =
    // 2.4 at a scale of 10 gives DXI = 2 and FDWorldX = 0.24.
    DXI = RoundToInt32(dx);
    DYI = RoundToInt32(dy);
    FPixelX = AddPixels(RoundToInt32((FWorldX - FXMin) * FScaleX), DXI);
    FPixelY = AddPixels(RoundToInt32((FYMax - FWorldY) * FScaleY), -int64_t(DYI));
    Left = FPixelX;
    Top = FPixelY;
    FDWorldX = FScaleX != 0 ? dx / FScaleX : 0;
    FDWorldY = FScaleY != 0 ? dy / FScaleY : 0;
    UpdatePixelRect(FBitmap);
}

void TTextObject::SetTeta(double value)
{
    // Offsets still pending are applied first, so that the centre on the next line is taken from
    // the box where the label ends up.
    ApplyPendingOffsets();
    FCenter = {(FPixelBox.Left + FPixelBox.Right - 1) / 2, (FPixelBox.Top + FPixelBox.Bottom - 1) / 2};
    if (value != Teta) {
        // The new angle becomes the base for SetDTeta, and the running difference starts again
        // from zero.
        FTetaStart = value;
        DTeta = 0;
        Teta = value;
        FBkgHasChanged = true;
    }
}

void TTextObject::SetDTeta(double value)
{
    if (value == 0)
        return;
    DTeta = value;
    // The difference is measured from FTetaStart and not added to the current angle: from a start
    // of 30, calls with 5 and then 8 lead to 35 and 38, not 43, before the reduction.
    Teta = ReduceObjectAngle(FTetaStart + value);
    FBkgHasChanged = true;
}

double TTextObject::FontZoomRatio() const
{
    if ((FScaleX != FRefScaleX || FScaleY != FRefScaleY) && FRefScaleX != 0 && FRefScaleY != 0)
        return (FScaleX / FRefScaleX + FScaleY / FRefScaleY) / 2;
    return 1;
}

// ---------------------------------------------------------------- copies and style

void TTextObject::AssignProperties(const TTextObject &s)
{
    // Most members are written directly, without their setters, so those copies do not mark the
    // label stale. The pictures are left to Assign.
    GraphObjectType = s.GraphObjectType;
    IsBeingModified = s.IsBeingModified;
    IsSelect = s.IsSelect;
    Text = s.Text;
    FLineWidths = s.FLineWidths;
    FLineHeights = s.FLineHeights;
    FLineInkWidths = s.FLineInkWidths;
    FLineInkHeights = s.FLineInkHeights;
    FMarginX = s.FMarginX;
    FMarginY = s.FMarginY;
    FFrameBox = s.FFrameBox;
    FWorldX = s.FWorldX;
    FWorldY = s.FWorldY;
    FXMin = s.FXMin;
    FXMax = s.FXMax;
    FYMin = s.FYMin;
    FYMax = s.FYMax;
    Top = s.Top;
    Left = s.Left;
    TWidth = s.TWidth;
    THeight = s.THeight;
    FLastWidth = s.FLastWidth;
    FLastHeight = s.FLastHeight;
    // Picture, owner and group are copied as they are, so both labels refer to the same ones
    // afterwards.
    FBitmap = s.FBitmap;
    FOwner = s.FOwner;
    FGroup = s.FGroup;
    DXI = s.DXI;
    DYI = s.DYI;
    FPixelRect = s.FPixelRect;
    BHandled = s.BHandled;
    Font = s.Font;
    FRepainting = s.FRepainting;
    // Goes through the setter while this label still has its old style, so a brush or texture
    // picture it no longer needs is released. That can set TextureIndice to -1, which is why the
    // index is copied further down.
    SetBkgStyle(s.BkgStyle);
    BkgColor = s.BkgColor;
    MBkgStyle = s.MBkgStyle;
    BkgStyleColor = s.BkgStyleColor;
    BkgStyleWidth = s.BkgStyleWidth;
    BBkgColor = s.BBkgColor;
    BorderColor = s.BorderColor;
    BorderWidth = s.BorderWidth;
    BBorder = s.BBorder;
    BBkgBrushBitMapLocked = s.BBkgBrushBitMapLocked;
    BkgGradStartColor = s.BkgGradStartColor;
    BkgGradEndColor = s.BkgGradEndColor;
    SetBkgGradSup1Color(s.BkgGradSup1Color);
    SetBkgGradSup2Color(s.BkgGradSup2Color);
    BkgGradStyle = s.BkgGradStyle;
    SetBkgGradColorType(s.BkgGradColorType);
    BBkgGradPropagateForm = s.BBkgGradPropagateForm;
    TextAlignement = s.TextAlignement;
    CopyMode = s.CopyMode;
    FTranslucide = s.FTranslucide;
    TranslucideStrength = s.TranslucideStrength;
    FNiceImageRotation = s.FNiceImageRotation;
    BorderStyle = s.BorderStyle;
    BorderDashCap = s.BorderDashCap;
    TextureIndice = s.TextureIndice;
    TextureName = s.TextureName;
    IZProf = s.IZProf;
    Teta = s.Teta;
    FTetaStart = s.FTetaStart;
    FRefScaleX = s.FRefScaleX;
    FRefScaleY = s.FRefScaleY;
    FMeasuredScaleX = s.FMeasuredScaleX;
    FMeasuredScaleY = s.FMeasuredScaleY;
}

void TTextObject::Assign(const TTextObject &s)
{
    // The style has to be in place before the pictures, because the picture setters look at
    // BkgStyle to decide whether a missing picture forces the plain colour.
    AssignProperties(s);
    SetBkgBrushBitMap(s.BkgBrushBitMap);
    SetTextureBitMap(s.TextureBitMap);
    // The cached background is taken over only if it matches the source's current state; a stale
    // one would be copied for nothing.
    if (!s.FBkgCache.isNull() && !s.FBkgHasChanged)
        FBkgCache = s.FBkgCache.copy();
    // Comes last, so that the flag ends equal to the source's whatever the setters above did to
    // it.
    FBkgHasChanged = s.FBkgHasChanged;
}

void TTextObject::StoreAsDefaultStyle()
{
    if (!FOwner)
        return;
    // A reference into the owner's parameters: the writes below take effect at once, and the
    // constructor reads the same record for the next label of this owner.
    TTextStyleParam &s = FOwner->GraphParam().TextStyle;
    StrToChar100(Text, s.Text);
    StrToChar100(Font.Name, s.FontName);
    s.FontSize = Font.Size;
    s.FontColor = Font.Color;
    s.FontStyle = uint8_t(FontStylesToInt(Font.Style));
    s.BkgColor = BkgColor;
    s.MBkgStyle = MBkgStyle;
    s.BkgStyleWidth = BkgStyleWidth;
    s.BkgStyleColor = BkgStyleColor;
    s.BBkgColor = BBkgColor;
    s.TextAlignement = TextAlignement;
    s.CopyMode = CopyMode;
    s.BBorder = BBorder;
    s.BorderColor = BorderColor;
    s.BorderWidth = BorderWidth;
    s.Translucide = FTranslucide;
    s.TranslucideStrength = TranslucideStrength;
    s.NiceImageRotation = FNiceImageRotation;
    s.BorderStyle = BorderStyle;
    s.BorderDashCap = BorderDashCap;
    s.BkgStyle = BkgStyle;
    s.BBkgBrushBitMapLocked = BBkgBrushBitMapLocked;
    s.BkgGradStyle = BkgGradStyle;
    s.BkgGradColorType = BkgGradColorType;
    s.BkgGradStartColor = BkgGradStartColor;
    s.BkgGradEndColor = BkgGradEndColor;
    s.BkgGradSup1Color = BkgGradSup1Color;
    s.BkgGradSup2Color = BkgGradSup2Color;
    s.BBkgGradPropagateForm = BBkgGradPropagateForm;
    s.TextureIndice = TextureIndice;
    StrToChar100(TextureName, s.TextureName);
    // Deep copies again, so the stored style stays the same when this label or its pictures change
    // later. An empty picture is stored as a null image, which the constructor's setters accept.
    s.BkgBrushBitMap = BkgBrushBitMap.isNull() ? QImage() : BkgBrushBitMap.copy();
    s.TextureBitMap = TextureBitMap.isNull() ? QImage() : TextureBitMap.copy();
}

} // namespace jorvane

namespace jorvane {

void TTextObject::MarkUsedTextures(TArrayTTexture &textures) const
{
    // The flag tells whether the texture is really the current background, since TextureIndice and
    // TextureName can still hold values when another style is chosen.
    MarkTextureUsed(TextureBitMap, BkgStyle == bksTexture, TextureIndice, TextureName, textures);
}

} // namespace jorvane
