/*
 * Builds, edits and copies the state of one drawing object: a picture, a shape, a group, a
 * selection or the graph background. Construction goes from common defaults, through style and
 * shape records read from the owner, to commonEnd, which lines up the saved old values with the
 * current ones and empties the cached pictures. Later edits go mostly through setters that compare
 * before storing and raise FBkgHasChanged for the fill or FHasChanged for the whole object; Assign
 * reads these flags to decide whether a cached picture is worth copying. Copy mode and
 * translucency are linked, so SetCopyMode must run before SetTranslucide. The owner and graph
 * bitmap are borrowed pointers.
 */
#include "drawing/bitmap/bitmapobject.h"

#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// An enumeration read from a record: values out of range give the fallback.
bool between(TBitMapObjectType k, TBitMapObjectType a, TBitMapObjectType b)
{
    // Both ends count as inside. The test goes by the declared order of the enumeration, so moving
    // or inserting an enumerator can change the answer of every caller.
    return k >= a && k <= b;
}

TDPoint zeroPoint() { return {}; }

// The stored points of a free shape's entry, at most as many as the list holds.
template <typename L> TDynArrayTDPoint storedPoints(const L &list)
{
    // The stored count is not taken as it stands: -1 gives an empty list and a count above
    // Capacity gives Capacity, so begin() + n cannot leave the array.
    const int n = std::clamp<int>(list.Count, 0, L::Capacity);
    return TDynArrayTDPoint(list.Points.begin(), list.Points.begin() + n);
}

} // namespace

// Tells whether Param means something for a kind. Constructor and SetBitMapObjectType ask this
// before reading Param from the record; other kinds keep 0.
bool KindHasParam(TBitMapObjectType k)
{
    return k == botArc || between(k, botAnneau, botIsoTriangleH) ||
           between(k, botRoundRect, botLosange) || between(k, botHexagoneH, botOctogone) ||
           between(k, botMoon, botDisk);
}

// The second parameter is independent of the first: an arc and a disk have both, so callers test
// the two functions separately rather than with an else.
bool KindHasParamSup(TBitMapObjectType k)
{
    switch (k) {
    case botArc: case botCamembert: case botRoundCadre: case botParallelepipede: case botCube:
    case botCone: case botCylindre: case botDisk:
        return true;
    default:
        return false;
    }
}

// Relies on the free kinds forming one unbroken run in the enumeration, since a kind placed
// between these two ends would be treated as having a point list.
bool KindHasParamArray(TBitMapObjectType k)
{
    return between(k, botFreePolyLine, botFreeSPolygon);
}

// These four modes are the right-hand column of the table in TranslucidePartner. A mode added to
// one must be added to the other, or the flag and the mode drift apart.
bool IsTransparentCopyMode(TMyCopyMode m)
{
    return m == cmmSrcAnd || m == cmmSrcInvert || m == cmmGrayScaleTransparent ||
           m == cmmGrayScaleInvertTransparent;
}

// Finds the mode in the column being left and returns its neighbour: cmmSrcCopy with on set gives
// cmmSrcAnd, and cmmSrcAnd with on cleared gives cmmSrcCopy back.
TMyCopyMode TranslucidePartner(TMyCopyMode m, bool on)
{
    static constexpr TMyCopyMode pairs[4][2] = {{cmmSrcCopy, cmmSrcAnd},
                                                {cmmGrayScale, cmmGrayScaleTransparent},
                                                {cmmNotSrcCopy, cmmSrcInvert},
                                                {cmmGrayScaleInvert, cmmGrayScaleInvertTransparent}};
    for (const auto &p : pairs)
        if (m == p[on ? 0 : 1])
            return p[on ? 1 : 0];
    // A mode already on the wanted side, or one without a partner, comes back unchanged, so asking
    // twice is harmless.
    return m;
}

double ReduceObjectAngle(double a)
{
    // One fmod instead of a loop of subtractions: the same range, and no endless loop on a
    // huge or infinite angle (NaN stays NaN).
    if (a > TwoPi || a < -TwoPi)
        a = std::fmod(a, TwoPi);
    // A negative rest is moved up one turn: -π/2 becomes 3π/2, and 4.5π, already cut to 0.5π,
    // stays. Exactly 2π passes the strict test above and is returned as 2π, so the upper end can
    // occur.
    if (a < 0)
        a += TwoPi;
    // Negative zero compares equal to 0, so this turns it into plain 0.0; fmod gives it for -4π,
    // for example.
    return a == 0 ? 0.0 : a;
}

// ---------------------------------------------------------------- construction

TBitMapObject::TBitMapObject(IDrawingHost *owner, QImage *graphBitmap, TZeroed)
{
    // Common start of both constructors.
    FFillClipped = false;
    FAntiAliasUsed = options().AntiAliasingOn;
    SetNiceImageRotation(true);
    // Read after the setter on the line above, so both start from the same value.
    FNiceRotationUsed = NiceImageRotation;
    FGroup = nullptr;
    FTransparentColor = clWhite;
    FLockScale = false;
    TextFont = TObjectFont();
    Text.clear();
    FTextChanged = true;
    ParamArray.clear();
    ParamSupArray.clear();
    FOwner = owner;
    Param = 0;
    ParamSup = 0;
    GraphObjectType = gotBitMapObject;
    // One level above the highest the owner reports, so a new object starts on top; without an
    // owner it starts at 1. The background replaces this with -1 later.
    IZProf = owner ? owner->MaxObjectLevel() + 1 : 1;
    FGraphBitmap = graphBitmap;
    FOwnerForm = owner;
}

// Makes an object of a given kind. Selection and group get fixed values; other kinds read the
// owner's records. Without an owner nothing is read and the size stays 0 by 0.
TBitMapObject::TBitMapObject(IDrawingHost *owner, QImage *graphBitmap, TBitMapObjectType kind)
    : TBitMapObject(owner, graphBitmap, TZeroed{})
{
    // An out-of-range kind must be replaced before it is stored or used as an index into
    // ShapeKinds.
    if (kind >= BitMapObjectTypeCount)
        kind = botNone;
    BitMapObjectType = kind;
    if (kind == botGroup)
        GraphObjectType = gotGroupObject;
    WidthSource = HeightSource = 0;
    FGradientSteps = 100;

    // A selection or group has no fill, just a one-pixel black border and a nominal size of 100 by
    // 100, whatever the owner's current style is.
    if (kind == botSelect || kind == botGroup) {
        BBkgColor = false;
        BkgStyle = bksClear;
        BkgBrushColor = clWhite;
        BkgBrushStyle = mbsClear;
        BkgBrushStyleColor = clWhite;
        BkgBrushStyleWidth = 1;
        BBkgBrushBitMapLocked = false;
        BkgGradStyle = TGradientStyle(0);
        BkgGradColorType = TGradientColorType(0);
        BkgGradStartColor = BkgGradEndColor = BkgGradSup1Color = BkgGradSup2Color = clWhite;
        BBkgGradPropagateForm = false;
        TextureIndice = -1;
        TextureName.clear();
        BBorder = true;
        BorderColor = clBlack;
        BorderWidth = 1;
        WidthSource = HeightSource = 100;
    } else if (FOwner) {
        FGraphBkgColor = FOwner->GraphBackColor();
        const TGraphParam2D &record = FOwner->GraphParam();
        if (kind != botGraphBackground)
            applyStyleBlock(record, true);
        // Each kind has its own record entry with size, copy mode and parameters; a picture has
        // none of its own here and borrows the one of the rectangle.
        if (between(kind, botBitMap, botGraphBackground)) {
            const TBitMapObjectType entry = kind == botBitMap ? botRectangle : kind;
            const TShapeKindParam &p = record.ShapeKinds[entry];
            // The order matters. With cmmSrcCopy stored and Translucide set, SetCopyMode first
            // clears the flag, then SetTranslucide sees a change and swaps the mode to cmmSrcAnd.
            // The other way round, SetCopyMode would overwrite the flag.
            SetCopyMode(enumOf<TMyCopyMode>(p.CopyMode, MyCopyModeCount, cmmSrcCopy));
            if (kind != botGraphBackground)
                SetTranslucide(record.ShapeStyle.Translucide);
            WidthSource = std::max(0, p.Width);
            HeightSource = std::max(0, p.Height);
            if (KindHasParam(kind))
                Param = p.Param;
            if (KindHasParamSup(kind))
                ParamSup = p.ParamSup;
            takeKindPoints(record, kind);
            // These kinds are lines rather than filled areas, so the border is switched on even
            // when the stored style has it off.
            if (kind == botArc || kind == botFreePolyLine || kind == botFreeSPolyLine)
                BBorder = true;
        }
        if (kind == botGraphBackground) {
            const int gw = FGraphBitmap ? FGraphBitmap->width() : 0;
            const int gh = FGraphBitmap ? FGraphBitmap->height() : 0;
            BBorder = false;
            BBkgColor = true;
            // One pixel more than the graph each way: an 800 by 600 graph gives 801 by 601.
            // Without a graph bitmap the result is 1 by 1.
            WidthSource = gw + 1;
            HeightSource = gh + 1;
            BorderWidth = 0;
            IZProf = -1;
            BBkgGradPropagateForm = false;
            // Also moves the copy mode just read from the record to its opaque partner, for
            // example cmmSrcAnd to cmmSrcCopy.
            SetTranslucide(false);
            TranslucideStrength = 0;
            if (const TGraphBackgroundParam *b = FOwner->GraphBackground()) {
                BkgStyle = enumOf<TBkgStyle>(b->BKGSTYLE_BKG, 6, bksColor);
                BkgBrushStyle = enumOf<TMyBrushStyle>(b->BKGBRUSHSTYLE_BKG, 47, mbsSolid);
                BkgBrushColor = b->BKGBRUSHCOLOR_BKG;
                BkgBrushStyleColor = b->BKGBRUSHSTYLECOLOR_BKG;
                BkgBrushStyleWidth = b->BKGBRUSHSTYLEWIDTH_BKG;
                BkgGradStyle = enumOf<TGradientStyle>(b->BKGGRADSTYLE_BKG, GradientStyleCount,
                                                      gsVerticalTop);
                BkgGradColorType = enumOf<TGradientColorType>(b->BKGGRADCOLORTYPE_BKG, 3,
                                                              gctBiColor);
                BkgGradStartColor = b->BKGGRADSTARTCOLOR_BKG;
                BkgGradEndColor = b->BKGGRADENDCOLOR_BKG;
                BkgGradSup1Color = b->BKGGRADSUP1COLOR_BKG;
                BkgGradSup2Color = b->BKGGRADSUP2COLOR_BKG;
                TextureName = Char100ToStr(b->TEXTURENAME_BKG);
                TextureIndice = b->TEXTUREINDICE_BKG;
                // The pictures come after BkgStyle and BBkgColor, because an empty picture for the
                // style in use resets that style to bksColor and switches the fill off. Earlier,
                // that fallback would be overwritten.
                SetBkgBrushBitMap(b->BrushBitMap);
                SetTextureBitMap(b->TextureBitMap);
            }
        }
    }
    Width = WidthSource;
    Height = HeightSource;
    // The left-out kinds either have their border and fill fixed above or show a picture, so they
    // need no forced border or fill.
    if (kind != botSelect && kind != botGroup && kind != botBitMap && kind != botGraphBackground)
        applyVisibilityRule(FOwner ? FOwner->GraphBackColor() : clWhite);

    // Must follow the loading of kind, parameters and points, since it copies them into the old
    // values and sizes the delta arrays from them.
    commonEnd();
    if (!KindHasParamArray(kind))
        ParamArray.clear();
    FFillRendering = false;
    FTextWidth = FTextHeight = 0;
    FTextChanged = true;
}

// Makes a picture object that owns its own copy of the image. A null or zero-sized picture gives a
// rectangle of source size 0 instead, so the caller still gets an object.
std::unique_ptr<TBitMapObject> TBitMapObject::CreateFromBitmap(IDrawingHost *owner,
                                                               QImage *graphBitmap,
                                                               const QImage &picture)
{
    std::unique_ptr<TBitMapObject> o(new TBitMapObject(owner, graphBitmap, TZeroed{}));
    // Set this early because FitPictureToGraph returns at once without it, long before commonEnd
    // sets it again.
    o->BDrawnSomething = true;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        o->BitMapObjectType = botRectangle;
        o->WidthSource = o->HeightSource = 0;
    } else {
        o->BitMapObjectType = botBitMap;
        o->BitMapSource = picture.copy();
        o->WidthSource = o->BitMapSource.width();
        o->HeightSource = o->BitMapSource.height();
        o->FXMin = o->FXMax = o->FYMin = o->FYMax = 0;
        o->FitPictureToGraph();
        // Right and Bottom name the last pixel inside, so a width of 400 gives 399. Width must
        // therefore be fitted first.
        o->FPixelRect.Right = o->Width - 1;
        o->FPixelRect.Bottom = o->Height - 1;
        o->UpdateWorldPixelRect();
    }
    o->FGradientSteps = 100;
    if (owner) {
        o->FGraphBkgColor = owner->GraphBackColor();
        const TGraphParam2D &record = owner->GraphParam();
        // With false, the gradient style and gradient colour type are not read from the record;
        // the gradient colours still are.
        o->applyStyleBlock(record, false);
        // A picture takes the copy mode of the general style, while the fallback rectangle takes
        // that of its own shape entry. As in the constructor, SetTranslucide has to follow.
        o->SetCopyMode(o->BitMapObjectType == botBitMap
                           ? enumOf<TMyCopyMode>(record.ShapeStyle.CopyMode, MyCopyModeCount,
                                                 cmmSrcCopy)
                           : enumOf<TMyCopyMode>(record.ShapeKinds[botRectangle].CopyMode,
                                                 MyCopyModeCount, cmmSrcCopy));
        o->SetTranslucide(record.ShapeStyle.Translucide);
        if (o->BitMapObjectType == botRectangle)
            o->applyVisibilityRule(owner->GraphBackColor());
    }
    o->commonEnd();
    o->FLastPixPerUnitX = o->FLastPixPerUnitY = 0;
    o->FInitPixPerUnitX = o->FInitPixPerUnitY = 0;
    // The text was emptied by the common constructor, so there is nothing to measure yet.
    o->FTextChanged = false;
    return o;
}

TBitMapObject::~TBitMapObject() = default;

// Copies the stored style into the object. Enumerations outside their range fall back to a usable
// value, so a damaged record cannot put an unknown style in a field.
void TBitMapObject::applyStyleBlock(const TGraphParam2D &record, bool withGradientKind)
{
    const TShapeStyleParam &s = record.ShapeStyle;
    BBkgColor = s.BBkgColor;
    BkgStyle = enumOf<TBkgStyle>(s.BkgStyle, 6, bksColor);
    BkgBrushColor = s.BkgBrushColor;
    BkgBrushStyle = enumOf<TMyBrushStyle>(s.BkgBrushStyle, 47, mbsSolid);
    BkgBrushStyleColor = s.BkgBrushStyleColor;
    BkgBrushStyleWidth = s.BkgBrushStyleWidth;
    BBkgBrushBitMapLocked = s.BBkgBrushBitMapLocked;
    if (withGradientKind) {
        BkgGradStyle = enumOf<TGradientStyle>(s.BkgGradStyle, GradientStyleCount, gsVerticalTop);
        BkgGradColorType = enumOf<TGradientColorType>(s.BkgGradColorType, 3, gctBiColor);
    }
    BkgGradStartColor = s.BkgGradStartColor;
    BkgGradEndColor = s.BkgGradEndColor;
    BkgGradSup1Color = s.BkgGradSup1Color;
    BkgGradSup2Color = s.BkgGradSup2Color;
    BBkgGradPropagateForm = s.BBkgGradPropagateForm;
    // NaN is the one value not equal to itself, so the comparison replaces it with 0; std::clamp
    // alone would let it through. Then 1.7 becomes 1 and -0.2 becomes 0.
    TranslucideStrength = std::clamp(s.TranslucideStrength == s.TranslucideStrength
                                         ? s.TranslucideStrength : 0.0f, 0.0f, 1.0f);
    BorderStyle = enumOf<TGPenStyle>(s.BorderStyle, 8, gpsSolid);
    BorderDashCap = enumOf<TGDashCap>(s.BorderDashCap, 3, gdCapSquare);
    TextureIndice = s.TextureIndice;
    TextureName = Char100ToStr(s.TextureName);
    BorderColor = s.BorderColor;
    BBorder = s.BBorder;
    BorderWidth = s.BorderWidth;
    TextAlignement = enumOf<TAlignment>(s.TextAlignement, 3, taCenter);
    SetTranslucide(s.Translucide);
    SetNiceImageRotation(s.NiceImageRotation);
    // Both pictures follow the style fields on purpose: if the style is bksBitMap or bksTexture
    // and its picture is empty, the setter turns the fill off and falls back to bksColor.
    SetBkgBrushBitMap(s.BkgBrushBitMap);
    SetTextureBitMap(s.TextureBitMap);
    TextFont.Name = Char100ToStr(s.FontName);
    TextFont.Size = s.FontSize;
    TextFont.Color = s.FontColor;
    TextFont.Style = IntToFontStyles(s.FontStyle);
    // Looked up by the font name, so the name has to be set first.
    TextFont.Charset = FOwner ? FOwner->FontCharset(TextFont.Name) : 1;
}

// Keeps a shape from having neither border nor fill. If its fill colour equals the graph's, a fill
// would not show and the border is used; otherwise the fill is switched on. A white shape with a
// white border on a white graph thus gets a black border.
void TBitMapObject::applyVisibilityRule(TColor graphBackColor)
{
    if (BBorder || BBkgColor)
        return;
    if (BkgBrushColor == graphBackColor) {
        BBorder = true;
        if (BorderColor == graphBackColor)
            BorderColor = clBlack;
    } else {
        BBkgColor = true;
    }
}

// Replaces the point list of a free kind, and for the smooth kinds the control points too. Other
// kinds leave both arrays as they are.
void TBitMapObject::takeKindPoints(const TGraphParam2D &r, TBitMapObjectType kind)
{
    switch (kind) {
    case botFreePolyLine:
        ParamArray = storedPoints(r.FreePolyLinePoints);
        break;
    case botFreeSPolyLine:
        ParamArray = storedPoints(r.FreeSPolyLinePoints);
        ParamSupArray = storedPoints(r.FreeSPolyLineControls);
        break;
    case botFreePolygon:
        ParamArray = storedPoints(r.FreePolygonPoints);
        break;
    case botFreeSPolygon:
        ParamArray = storedPoints(r.FreeSPolygonPoints);
        ParamSupArray = storedPoints(r.FreeSPolygonControls);
        break;
    default:
        break;
    }
}

// Last step of every construction: clears the drag states and makes the old values equal to the
// current ones, so that no difference is pending.
void TBitMapObject::commonEnd()
{
    BDrawnSomething = true;
    DontDrawSelect = false;
    IsBeingModified = false;
    BHandled = true;
    FSelfRepaint = false;
    StartDragging = TopLeftStartDragging = TopRightStartDragging = false;
    BottomLeftStartDragging = BottomRightStartDragging = false;
    LeftStartDragging = RightStartDragging = TopStartDragging = BottomStartDragging = false;
    RotateStartDragging = ParamStartDragging = ParamSupStartDragging = false;
    ParamArrayStartDragging = ParamSupArrayStartDragging = StartCreatingFreePolygon = false;
    IsSelect = false;
    FUseFocus = options().DRAGGINGMODE == 1;
    // No angle returned by ReduceObjectAngle can equal 1e100, so this start value cannot be
    // mistaken for a real one.
    FLastOutlineTeta = 1e100;
    FLastOutlineRect.Left = FLastOutlineRect.Right = 0;
    FLastTextOutlineRect.Left = FLastTextOutlineRect.Right = 0;
    FHandleRadius = 3.0;
    FParamMarkRadiusX = FParamMarkRadiusY = 4.0;
    FOldTeta = Teta = DTeta = 0;
    FParamDelta = FParamSupDelta = 0;
    FOldParam = Param;
    FOldParamSup = ParamSup;
    // A delta array has one entry per point, all zero at the start; code that changes the number
    // of points must resize it too, as AssignProperties does.
    FParamArrayDelta.assign(ParamArray.size(), zeroPoint());
    FOldParamArray = ParamArray;
    FParamSupArrayDelta.assign(ParamSupArray.size(), zeroPoint());
    FOldParamSupArray = ParamSupArray;
    FBSpline = BitMapObjectType == botFreeSPolygon;
    updateCenter();
    // Empty pictures and raised flags belong together: nothing is cached yet, and both the fill
    // and the whole object count as out of date.
    FFillBitmap = QImage();
    FRenderBitmap = QImage();
    FBkgHasChanged = FHasChanged = true;
}

// Sets Width and Height so that the picture takes at most half the graph each way and keeps its
// proportions. A picture that already fits keeps its own size.
void TBitMapObject::FitPictureToGraph()
{
    if (!BDrawnSomething || BitMapSource.isNull())
        return;
    const double w = BitMapSource.width(), h = BitMapSource.height();
    if (w <= 0 || h <= 0)
        return;
    // Integer halves, so 801 gives 400. Without a graph bitmap both limits are 0 and the fitted
    // size becomes 0 by 0.
    const int gw2 = FGraphBitmap ? FGraphBitmap->width() / 2 : 0;
    const int gh2 = FGraphBitmap ? FGraphBitmap->height() / 2 : 0;
    if (w > gw2) {
        Width = gw2;
        Height = RoundToInt32(h * gw2 / w);
        // Fitting the width may leave the height too large. For an 800 by 600 graph and a 1000 by
        // 900 picture, width 400 gives height 360, above 300; so height becomes 300 and width 333.
        if (Height > gh2) {
            Height = gh2;
            Width = RoundToInt32(w * gh2 / h);
        }
    } else if (h > gh2) {
        Height = gh2;
        Width = RoundToInt32(w * gh2 / h);
        if (Width > gw2) {
            Width = gw2;
            Height = RoundToInt32(h * gw2 / w);
        }
    } else {
        Width = int32_t(w);
        Height = int32_t(h);
    }
}

// Replaces the picture. A real one turns the object into a picture whatever kind it was and fits
// its size anew; an empty one turns a picture into a rectangle, keeps other kinds and leaves the
// size alone.
void TBitMapObject::SetBitMapSource(const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        if (BitMapObjectType == botBitMap)
            BitMapObjectType = botRectangle;
        BitMapSource = QImage();
        FGrayBitMapSource = QImage();
    } else {
        BitMapObjectType = botBitMap;
        BitMapSource = picture.copy();
        WidthSource = BitMapSource.width();
        HeightSource = BitMapSource.height();
        FitPictureToGraph();
        FPixelRect.Right = Width - 1;
        FPixelRect.Bottom = Height - 1;
        UpdateWorldPixelRect();
        // The grey version belongs to the previous picture and would be stale now.
        FGrayBitMapSource = QImage();
    }
    SetFBkgHasChanged(true);
}

// Changes the kind in place and loads the parameters the new kind needs. The same kind or one out
// of range changes nothing, not even the flags.
void TBitMapObject::SetBitMapObjectType(TBitMapObjectType kind)
{
    if (kind == BitMapObjectType || kind >= BitMapObjectTypeCount)
        return;
    const TBitMapObjectType old = BitMapObjectType;
    SetFBkgHasChanged(true);
    // The old parameters had their meaning for the old kind. They stay 0 if the new one has none
    // or there is no owner to read from.
    Param = 0;
    ParamSup = 0;
    BitMapObjectType = kind;
    const TGraphParam2D *record = FOwner ? &FOwner->GraphParam() : nullptr;

    if (KindHasParam(kind) || KindHasParamSup(kind)) {
        TBitMapObjectType entry = kind;
        // Sphere, cube and cylinder share the stored parameters of a related shape, so the index
        // differs from the kind itself.
        if (kind == botSphere)
            entry = botEllipso;
        else if (kind == botCube)
            entry = botParallelepipede;
        else if (kind == botCylindre)
            entry = botCone;
        if (record) {
            if (KindHasParam(kind))
                Param = record->ShapeKinds[entry].Param;
            if (KindHasParamSup(kind))
                ParamSup = record->ShapeKinds[entry].ParamSup;
        }
        if (kind == botArc)
            BBorder = true;
        // For these two kinds the shape routine works on the parameters within the current box and
        // angle. Its results are taken back, including the handle positions, radii and centre, so
        // that these match the new kind at once.
        if (kind == botArc || kind == botCamembert) {
            TShapeRequest rq;
            rq.Box = FRealPixelRect;
            rq.Angle = Teta;
            rq.Centre = FCenter;
            rq.Param = Param;
            rq.ParamSup = ParamSup;
            rq.FitToBox = true;
            RunShapeRoutine(kind, rq);
            Param = rq.Param;
            ParamSup = rq.ParamSup;
            FParamHandle = rq.ParamPoint;
            FParamSupHandle = rq.ParamSupPoint;
            FShapeRadii = rq.ArcRadii;
            FShapeCenter = rq.ArcCenter;
        }
        // Done after the routine may have changed Param and ParamSup, so the old values match the
        // final ones.
        FOldParam = Param;
        FParamDelta = 0;
        FOldParamSup = ParamSup;
        FParamSupDelta = 0;
    }

    if (KindHasParamArray(kind)) {
        // Points already present are kept, so going from a free polyline to a free polygon
        // preserves the drawn figure; the record serves just an object without points.
        if (ParamArray.empty() && record) {
            const TDynArrayTDPoint keepSup = ParamSupArray;
            takeKindPoints(*record, kind);
            ParamSupArray = keepSup; // only the points are taken here
            if (kind == botFreePolyLine || kind == botFreeSPolyLine)
                BBorder = true;
        }
        FOldParamArray = ParamArray;
        FParamArrayDelta.assign(ParamArray.size(), zeroPoint());
        const bool smooth = kind == botFreeSPolyLine || kind == botFreeSPolygon;
        const bool wasSmooth = old == botFreeSPolyLine || old == botFreeSPolygon;
        // Going from straight to smooth without control points, they are computed from the points:
        // the routine of the matching straight kind runs with Smooth set and returns them.
        // Existing control points are left as they are.
        if (smooth && !wasSmooth && ParamSupArray.empty()) {
            TShapeRequest rq;
            rq.Box = FRealPixelRect;
            rq.Angle = Teta;
            rq.Centre = FCenter;
            rq.ParamArray = ParamArray;
            rq.Smooth = true;
            RunShapeRoutine(kind == botFreeSPolygon ? botFreePolygon : botFreePolyLine, rq);
            ParamSupArray = rq.ParamSupArray;
            FParamArrayPixels = rq.ParamArrayPoints;
            FParamSupArrayPixels = rq.ParamSupArrayPoints;
            FOldParamSupArray = ParamSupArray;
            FParamSupArrayDelta.assign(ParamSupArray.size(), zeroPoint());
        }
    }
}

// ---------------------------------------------------------------- setters

void TBitMapObject::SetFBkgHasChanged(bool value)
{
    // A changed fill means the whole object must be drawn again. Clearing the fill flag leaves
    // FHasChanged alone, since other parts may still be out of date.
    if (value)
        FHasChanged = true;
    FBkgHasChanged = value;
}

// Makes one setter per property. The comparison comes before the store, so setting the same value
// again raises no flag.
#define JV_COMMON_SETTER(Name, Type, Field)                                                     \
    void TBitMapObject::Name(Type value)                                                        \
    {                                                                                           \
        if (value != Field)                                                                     \
            SetFBkgHasChanged(true);                                                            \
        Field = value;                                                                          \
    }
JV_COMMON_SETTER(SetBkgGradStyle, TGradientStyle, BkgGradStyle)
JV_COMMON_SETTER(SetBkgGradColorType, TGradientColorType, BkgGradColorType)
JV_COMMON_SETTER(SetBkgGradStartColor, TColor, BkgGradStartColor)
JV_COMMON_SETTER(SetBkgGradEndColor, TColor, BkgGradEndColor)
JV_COMMON_SETTER(SetBkgGradSup1Color, TColor, BkgGradSup1Color)
JV_COMMON_SETTER(SetBkgGradSup2Color, TColor, BkgGradSup2Color)
JV_COMMON_SETTER(SetBBkgGradPropagateForm, bool, BBkgGradPropagateForm)
JV_COMMON_SETTER(SetBkgBrushStyle, TMyBrushStyle, BkgBrushStyle)
JV_COMMON_SETTER(SetBkgBrushStyleWidth, int32_t, BkgBrushStyleWidth)
JV_COMMON_SETTER(SetBkgBrushStyleColor, TColor, BkgBrushStyleColor)
JV_COMMON_SETTER(SetBkgBrushColor, TColor, BkgBrushColor)
JV_COMMON_SETTER(SetBBkgBrushBitMapLocked, bool, BBkgBrushBitMapLocked)
// The border setters: the same rule (a change also sets FHasChanged, which SetFBkgHasChanged does).
JV_COMMON_SETTER(SetBorderColor, TColor, BorderColor)
JV_COMMON_SETTER(SetBorderWidth, int32_t, BorderWidth)
JV_COMMON_SETTER(SetBBorder, bool, BBorder)
#undef JV_COMMON_SETTER

void TBitMapObject::SetBorderStyle(TGPenStyle value) { BorderStyle = value; }
void TBitMapObject::SetBorderDashCap(TGDashCap value) { BorderDashCap = value; }

// Swaps the copy mode for its partner, but just when the flag changes. A mode outside the partner
// table stays as it is while the flag still takes the new value.
void TBitMapObject::SetTranslucide(bool value)
{
    if (value != FTranslucide) {
        FHasChanged = true;
        CopyMode = TranslucidePartner(CopyMode, value);
    }
    FTranslucide = value;
}

void TBitMapObject::SetTranslucideStrength(double value)
{
    // Written as a negated test so that NaN, for which every comparison is false, also becomes 0.
    if (!(value >= 0))
        value = 0;
    else if (value > 1)
        value = 1;
    // Compared as float, the type stored. A double 0.3 differs from its float form, so comparing
    // before the conversion would report a change on every call.
    const float v = float(value);
    if (v != TranslucideStrength) {
        SetFBkgHasChanged(true);
        FHasChanged = true;
    }
    TranslucideStrength = v;
}

void TBitMapObject::SetNiceImageRotation(bool value)
{
    const bool old = NiceImageRotation;
    NiceImageRotation = value;
    // Compares what the getter now reports with the flag stored before, so the object is marked
    // stale when the effective answer differs from the old flag.
    if (GetNiceImageRotation() != old)
        markStale();
}

void TBitMapObject::SetCopyMode(TMyCopyMode value)
{
    if (value != CopyMode) {
        FHasChanged = true;
        SetFBkgHasChanged(true);
    }
    CopyMode = value;
    // The flag is derived from the mode here, which overrides an earlier SetTranslucide call.
    FTranslucide = IsTransparentCopyMode(value);
}

void TBitMapObject::SetBkgStyle(TBkgStyle value)
{
    const TBkgStyle old = BkgStyle;
    if (value != old)
        SetFBkgHasChanged(true);
    BkgStyle = value;
    // Leaving a picture style frees its picture, so going back to that style later needs the
    // picture to be set again.
    if (old == bksBitMap && value != bksBitMap)
        BkgBrushBitMap = QImage();
    // Name and index are cleared together with a texture still held. When setFillPicture has
    // already emptied it, this branch is skipped and they remain.
    if (old == bksTexture && value != bksTexture && !TextureBitMap.isNull()) {
        TextureName.clear();
        TextureIndice = -1;
        TextureBitMap = QImage();
    }
}

// A fill picture kept as a copy; an empty one takes the style that uses it back to no fill.
void TBitMapObject::setFillPicture(QImage &target, const QImage &picture, TBkgStyle usedBy)
{
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        target = picture.copy();
    } else {
        target = QImage();
        // Only the style that draws with this picture is affected; losing the brush picture while
        // a texture is in use leaves the fill alone.
        if (BkgStyle == usedBy) {
            SetBkgStyle(bksColor);
            SetBBkgColor(false);
        }
    }
    SetFBkgHasChanged(true);
}

void TBitMapObject::SetBkgBrushBitMap(const QImage &picture)
{
    setFillPicture(BkgBrushBitMap, picture, bksBitMap);
}

void TBitMapObject::SetTextureBitMap(const QImage &picture)
{
    setFillPicture(TextureBitMap, picture, bksTexture);
}

void TBitMapObject::SetBBkgColor(bool value)
{
    if (!value && BBkgColor) {
        SetFBkgHasChanged(true);
        // With the fill off its cached picture is of no use and its memory is released; switching
        // on just raises the flags.
        FFillBitmap = QImage();
    } else if (value && !BBkgColor) {
        SetFBkgHasChanged(true);
    }
    BBkgColor = value;
}

void TBitMapObject::markModified()
{
    if (FOwner)
        FOwner->SetModified();
}

// Reads the option at each call, while FUseFocus keeps the value from when the object was built.
bool TBitMapObject::GetFUseFocus() const { return options().DRAGGINGMODE == 1; }

bool TBitMapObject::GetBSpline()
{
    // Needs a smooth kind and at least three points; with two it is false. The result is stored
    // too, replacing whatever SetBSpline put there, so this getter is not const.
    FBSpline = (BitMapObjectType == botFreeSPolyLine || BitMapObjectType == botFreeSPolygon) &&
               ParamArray.size() > 2;
    return FBSpline;
}

void TBitMapObject::SetBSpline(bool value)
{
    if (value != FBSpline && KindHasParamArray(BitMapObjectType))
        markStale();
    FBSpline = value;
}

bool TBitMapObject::GetBHasText() const
{
    // Spaces, non-breaking spaces and line ends do not count as text, so "  \r\n" gives false. A
    // tab does count.
    for (const QChar c : Text)
        if (c != u' ' && c != QChar(0xA0) && c != u'\r' && c != u'\n')
            return true;
    return false;
}

void TBitMapObject::SetText(const QString &value)
{
    if (value != Text) {
        Text = value;
        FTextChanged = true;
    }
}

void TBitMapObject::SetTextFont(const TObjectFont *font)
{
    if (!font)
        return;
    TextFont = *font;
    // Runs even when the new font equals the old one, as no comparison is made.
    TextFontChanged();
}

bool TBitMapObject::GetSizeOrPosStartDragging() const
{
    // Dragging a parameter, a point or a control point is left out, because that changes the shape
    // rather than its size, place or angle.
    return StartDragging || TopLeftStartDragging || TopRightStartDragging ||
           BottomLeftStartDragging || BottomRightStartDragging || LeftStartDragging ||
           RightStartDragging || TopStartDragging || BottomStartDragging || RotateStartDragging;
}

// ---------------------------------------------------------------- copies

void TBitMapObject::AssignProperties(const TBitMapObject &s)
{
    // Copies the fields but not the pictures, which Assign handles afterwards. The owner, graph
    // bitmap and group are shared with the source, not duplicated.
    GraphObjectType = s.GraphObjectType;
    IsSelect = s.IsSelect;
    BDrawnSomething = s.BDrawnSomething;
    IsBeingModified = s.IsBeingModified;
    FPixelRect = s.FPixelRect;
    FRealPixelRect = s.FRealPixelRect;
    FWorldRect = s.FWorldRect;
    FXMin = s.FXMin;
    FXMax = s.FXMax;
    FYMin = s.FYMin;
    FYMax = s.FYMax;
    FDXLeft = s.FDXLeft;
    FDXRight = s.FDXRight;
    FDYTop = s.FDYTop;
    FDYBottom = s.FDYBottom;
    FWidthWorld = s.FWidthWorld;
    FHeightWorld = s.FHeightWorld;
    DXILeft = s.DXILeft;
    DXIRight = s.DXIRight;
    DYITop = s.DYITop;
    DYIBottom = s.DYIBottom;
    Width = s.Width;
    Height = s.Height;
    WidthSource = s.WidthSource;
    HeightSource = s.HeightSource;
    FGraphBitmap = s.FGraphBitmap;
    FOwner = s.FOwner;
    FGroup = s.FGroup;
    FWorldPixelRect = s.FWorldPixelRect;
    BHandled = s.BHandled;
    FHandleRadius = s.FHandleRadius;
    FParamMarkRadiusX = s.FParamMarkRadiusX;
    FParamMarkRadiusY = s.FParamMarkRadiusY;
    FSelfRepaint = s.FSelfRepaint;
    BorderColor = s.BorderColor;
    BorderWidth = s.BorderWidth;
    BBorder = s.BBorder;
    BBkgColor = s.BBkgColor;
    // Goes through the setter so that this object's own brush picture or texture is freed when its
    // style is left. That may clear the texture name and index, which is why they are copied
    // further down.
    SetBkgStyle(s.BkgStyle);
    BkgBrushColor = s.BkgBrushColor;
    BkgBrushStyle = s.BkgBrushStyle;
    BkgBrushStyleColor = s.BkgBrushStyleColor;
    BkgBrushStyleWidth = s.BkgBrushStyleWidth;
    SetBkgGradStyle(s.BkgGradStyle);
    SetBkgGradColorType(s.BkgGradColorType);
    SetBkgGradStartColor(s.BkgGradStartColor);
    SetBkgGradEndColor(s.BkgGradEndColor);
    SetBkgGradSup1Color(s.BkgGradSup1Color);
    SetBkgGradSup2Color(s.BkgGradSup2Color);
    SetBBkgGradPropagateForm(s.BBkgGradPropagateForm);
    // Flag and mode are copied straight into the fields as a matching pair; SetTranslucide could
    // swap a mode that is already right.
    FTranslucide = s.FTranslucide;
    TranslucideStrength = s.TranslucideStrength;
    NiceImageRotation = s.NiceImageRotation;
    BorderStyle = s.BorderStyle;
    BorderDashCap = s.BorderDashCap;
    SetBBkgBrushBitMapLocked(s.BBkgBrushBitMapLocked);
    TextureIndice = s.TextureIndice;
    TextureName = s.TextureName;
    CopyMode = s.CopyMode;
    BitMapObjectType = s.BitMapObjectType;
    IZProf = s.IZProf;
    FCenter = s.FCenter;
    FShapeRadii = s.FShapeRadii;
    FShapeCenter = s.FShapeCenter;
    Teta = s.Teta;
    FOldTeta = s.Teta;
    Param = s.Param;
    FOldParam = s.FOldParam;
    FParamHandle = s.FParamHandle;
    ParamSup = s.ParamSup;
    FOldParamSup = s.FOldParamSup;
    FParamSupHandle = s.FParamSupHandle;
    ParamArray = s.ParamArray;
    FOldParamArray = s.FOldParamArray;
    FParamArrayPixels = s.FParamArrayPixels;
    ParamSupArray = s.ParamSupArray;
    FOldParamSupArray = s.FOldParamSupArray;
    FParamSupArrayPixels = s.FParamSupArrayPixels;
    // The delta arrays keep the length of their point arrays.
    FParamArrayDelta.resize(ParamArray.size());
    FParamSupArrayDelta.resize(ParamSupArray.size());
    StartCreatingFreePolygon = s.StartCreatingFreePolygon;
    // The setters above may have raised the flags, so the source's state is put back here.
    // FHasChanged comes second because SetFBkgHasChanged(true) raises it as well.
    SetFBkgHasChanged(s.FBkgHasChanged);
    FHasChanged = s.FHasChanged;
    FTextWidth = s.FTextWidth;
    FTextHeight = s.FTextHeight;
    FTextBlockWidth = s.FTextBlockWidth;
    FTextBlockHeight = s.FTextBlockHeight;
    TextFont = s.TextFont;
    TextAlignement = s.TextAlignement;
    // Raises FTextChanged if the text differs from what this object held before.
    SetText(s.Text);
    FInitPixPerUnitX = s.FInitPixPerUnitX;
    FInitPixPerUnitY = s.FInitPixPerUnitY;
    FLastPixPerUnitX = s.FLastPixPerUnitX;
    FLastPixPerUnitY = s.FLastPixPerUnitY;
    FCharWidth = s.FCharWidth;
    FLineGap = s.FLineGap;
    FLineWidths = s.FLineWidths;
    FLineHeights = s.FLineHeights;
    FLineInkWidths = s.FLineInkWidths;
    FLineInkHeights = s.FLineInkHeights;
    FTextInkWidth = s.FTextInkWidth;
    FTextInkHeight = s.FTextInkHeight;
    FTextRect = s.FTextRect;
}

void TBitMapObject::Assign(const TBitMapObject &s)
{
    // Copying onto itself would raise its own flags through the picture setters below, and the
    // tests further down would then throw away good cached pictures.
    if (&s == this)
        return;
    AssignProperties(s);
    SetBitMapSource(s.BitMapSource);
    // Has to follow SetBitMapSource, which empties the grey picture.
    FGrayBitMapSource = s.FGrayBitMapSource.isNull() ? QImage() : s.FGrayBitMapSource.copy();
    SetBkgBrushBitMap(s.BkgBrushBitMap);
    SetTextureBitMap(s.TextureBitMap);
    // A cached picture is copied just when the source has it up to date; otherwise it is left
    // empty to be built again.
    FFillBitmap = (!s.FFillBitmap.isNull() && !s.FBkgHasChanged) ? s.FFillBitmap.copy() : QImage();
    // The picture setters above raised both flags, so they are restored once more, the fill flag
    // first and FHasChanged last, for the same reason as in AssignProperties.
    SetFBkgHasChanged(s.FBkgHasChanged);
    FRenderBitmap =
        (!s.FRenderBitmap.isNull() && !s.FHasChanged) ? s.FRenderBitmap.copy() : QImage();
    FHasChanged = s.FHasChanged;
}

} // namespace jorvane
