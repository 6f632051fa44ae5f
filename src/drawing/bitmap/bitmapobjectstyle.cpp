// Three services of a shape object beside its drawing: mirroring both ways at once, keeping
// its style as the default of new objects of its window, and marking the texture it uses in
// the shared texture table.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"

#include "common/text/fontstyles.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"

#include <algorithm>

namespace jorvane {

namespace {

// QImage shares its pixels between plain copies; copy() gives the stored default pixels of its
// own, independent of later changes to the object's picture. A null picture stays null.
QImage copyOrNone(const QImage &picture)
{
    return picture.isNull() ? QImage() : picture.copy();
}

// The first points of a free shape (at most the list's capacity), the rest of the list zero.
template <typename L> void storePoints(L &list, const TDynArrayTDPoint &points)
{
    // With a capacity of 100, a list of 150 points keeps its first 100 and Count becomes 100. An
    // empty list gives Count 0.
    const size_t n = std::min(points.size(), size_t(L::Capacity));
    // Cleared first, so that a shorter shape leaves no points of the previous one behind its own.
    list.Points.fill(TDPoint{});
    std::copy_n(points.begin(), n, list.Points.begin());
    list.Count = int32_t(n);
}

void storeBackground(const TBitMapObject &o, TGraphBackgroundParam &b)
{
    b.BKGSTYLE_BKG = o.BkgStyle;
    b.BKGBRUSHCOLOR_BKG = o.BkgBrushColor;
    b.BKGBRUSHSTYLE_BKG = o.BkgBrushStyle;
    b.BKGBRUSHSTYLECOLOR_BKG = o.BkgBrushStyleColor;
    b.BKGBRUSHSTYLEWIDTH_BKG = o.BkgBrushStyleWidth;
    b.BKGGRADSTYLE_BKG = o.BkgGradStyle;
    b.BKGGRADCOLORTYPE_BKG = o.BkgGradColorType;
    b.BKGGRADSTARTCOLOR_BKG = o.BkgGradStartColor;
    b.BKGGRADENDCOLOR_BKG = o.BkgGradEndColor;
    b.BKGGRADSUP1COLOR_BKG = o.BkgGradSup1Color;
    b.BKGGRADSUP2COLOR_BKG = o.BkgGradSup2Color;
    StrToChar100(o.TextureName, b.TEXTURENAME_BKG);
    b.TEXTUREINDICE_BKG = o.TextureIndice;
    // The background shows something of its own: a plain white ground, a clear one or a
    // picture leave the flag as it was.
    const bool plainColour = o.BkgStyle == bksColor && o.BkgBrushStyle == mbsSolid;
    // The flag is only ever raised here, never lowered. The test looks at the styles and not at
    // the colour value: bksColor with mbsSolid leaves the flag alone, while bksColor with another
    // brush style raises it.
    if (o.BkgStyle != bksClear && o.BkgStyle != bksBitMap && !plainColour)
        b.BKG_BKG = true;
    b.BrushBitMap = copyOrNone(o.BkgBrushBitMap);
    b.TextureBitMap = copyOrNone(o.TextureBitMap);
}

// Copies the style shared by all kinds. CopyMode is left out on purpose of the caller, which
// stores it per kind, or in this style for a picture object.
void storeShapeStyle(const TBitMapObject &o, TShapeStyleParam &s)
{
    s.BBkgColor = o.BBkgColor;
    s.BkgStyle = o.BkgStyle;
    s.BkgBrushColor = o.BkgBrushColor;
    s.BkgBrushStyle = o.BkgBrushStyle;
    s.BkgBrushStyleColor = o.BkgBrushStyleColor;
    s.BkgBrushStyleWidth = o.BkgBrushStyleWidth;
    s.BBkgBrushBitMapLocked = o.BBkgBrushBitMapLocked;
    s.Translucide = o.FTranslucide;
    s.TranslucideStrength = o.TranslucideStrength;
    s.NiceImageRotation = o.NiceImageRotation;
    s.BorderStyle = o.BorderStyle;
    s.BorderDashCap = o.BorderDashCap;
    StrToChar100(o.TextFont.Name, s.FontName);
    s.FontSize = o.TextFont.Size;
    s.FontColor = o.TextFont.Color;
    s.FontStyle = uint8_t(FontStylesToInt(o.TextFont.Style));
    s.TextAlignement = o.TextAlignement;
    s.BkgBrushBitMap = copyOrNone(o.BkgBrushBitMap);
    s.TextureBitMap = copyOrNone(o.TextureBitMap);
    s.BkgGradStyle = o.BkgGradStyle;
    s.BkgGradColorType = o.BkgGradColorType;
    s.BkgGradStartColor = o.BkgGradStartColor;
    s.BkgGradEndColor = o.BkgGradEndColor;
    s.BkgGradSup1Color = o.BkgGradSup1Color;
    s.BkgGradSup2Color = o.BkgGradSup2Color;
    s.BBkgGradPropagateForm = o.BBkgGradPropagateForm;
    s.TextureIndice = o.TextureIndice;
    StrToChar100(o.TextureName, s.TextureName);
    s.BBorder = o.BBorder;
    s.BorderColor = o.BorderColor;
    s.BorderWidth = o.BorderWidth;
}

// Which shape parameters the window keeps per kind.
enum class TKeptParams { None, Param, ParamAndSup };

// A kind missing from both groups keeps no parameters, so a new kind that uses Param must be added
// here or its value is not remembered.
TKeptParams keptParams(TBitMapObjectType kind)
{
    switch (kind) {
    case botArc: case botCamembert: case botRoundCadre: case botParallelepipede: case botCube:
    case botCone: case botCylindre: case botDisk:
        return TKeptParams::ParamAndSup;
    case botAnneau: case botRoundRect: case botCadre: case botPlaque: case botParall:
    case botTrapeze: case botLosange: case botHexagoneH: case botHexagone: case botOctogone:
    case botMoon: case botCross: case botEllipso: case botSphere:
        return TKeptParams::Param;
    default:
        return TKeptParams::None;
    }
}

} // namespace

void TBitMapObject::MirrorBoth()
{
    MirrorHorizontal();
    MirrorVertical();
}

// Stores in up to three places of the owner: the general style or the graph background, the entry
// of the kind, and the point lists of free shapes. With onlyShapeParams true, the styles, copy
// mode and size are left alone and only parameters and points are stored.
void TBitMapObject::StoreAsDefaultStyle(bool onlyShapeParams)
{
    const TBitMapObjectType kind = BitMapObjectType;
    if (kind == botSelect || kind == botGroup || !FOwner)
        return;
    // Drawn into a printing or export picture: the window's defaults are not its business.
    if (!FGraphBitmap || FGraphBitmap != FOwner->GraphBitmap())
        return;
    // A reference, so the assignments below change the window's own parameters at once.
    TGraphParam2D &r = FOwner->GraphParam();
    if (!onlyShapeParams) {
        if (kind == botGraphBackground) {
            if (TGraphBackgroundParam *b = FOwner->GraphBackground())
                storeBackground(*this, *b);
        } else {
            storeShapeStyle(*this, r.ShapeStyle);
        }
    }
    // These kinds end here, with their general style or background already stored and no entry of
    // their own touched.
    if (kind == botNone || kind == botFromClipBoard || kind == botGraphBackground)
        return;
    // An object without extent still passes on its style above, but its size and parameters would
    // make useless defaults.
    if (GetWidth() <= 0 || GetHeight() <= 0)
        return;
    // A picture object leaves only its copy mode, and leaves it in the general style; its size is
    // not kept.
    if (kind == botBitMap) {
        if (!onlyShapeParams)
            r.ShapeStyle.CopyMode = CopyMode;
        return;
    }
    TShapeKindParam &entry = r.ShapeKinds[kind];
    if (!onlyShapeParams) {
        entry.CopyMode = CopyMode;
        entry.Width = Width;
        entry.Height = Height;
    }
    // ParamAndSup falls through on purpose, so both values are stored: a botDisk keeps Param and
    // ParamSup, a botMoon only Param. For None the entry keeps what it had.
    switch (keptParams(kind)) {
    case TKeptParams::ParamAndSup: entry.ParamSup = ParamSup; [[fallthrough]];
    case TKeptParams::Param: entry.Param = Param; break;
    case TKeptParams::None: break;
    }
    // Runs whatever onlyShapeParams says, since the points are the shape. The two botFreeS kinds
    // store vertices and control points together, so that both lists come from the same object.
    switch (kind) {
    case botFreePolyLine: storePoints(r.FreePolyLinePoints, ParamArray); break;
    case botFreePolygon: storePoints(r.FreePolygonPoints, ParamArray); break;
    case botFreeSPolyLine:
        storePoints(r.FreeSPolyLinePoints, ParamArray);
        storePoints(r.FreeSPolyLineControls, ParamSupArray);
        break;
    case botFreeSPolygon:
        storePoints(r.FreeSPolygonPoints, ParamArray);
        storePoints(r.FreeSPolygonControls, ParamSupArray);
        break;
    default: break;
    }
}

void TBitMapObject::MarkUsedTextures(TArrayTTexture &textures) const
{
    // The second argument is true only while the background style is bksTexture, so a texture left
    // over from an earlier style is told apart from one in use.
    MarkTextureUsed(TextureBitMap, BkgStyle == bksTexture, TextureIndice, TextureName, textures);
}

} // namespace jorvane
