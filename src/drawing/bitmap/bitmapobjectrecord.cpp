// The shape record in its four layouts. The fields from the world frame up to the gradient
// flag sit at the same offsets in all of them; the layouts differ in the head (the document
// forms store the depth), in the five fields the older ones lack, and in the tail.
#include "drawing/bitmap/bitmapobjectrecord.h"

namespace jorvane {

namespace {

// Offsets shared by the four layouts.
enum : int {
    // Offsets count bytes and keep natural alignment: a Double starts at a multiple of 8, an Int32
    // at a multiple of 4, while flags and enumerations take single bytes. The 100 point slots of
    // 16 bytes run from 64 to 64 + 100 * 16 = 1664, where their count sits; the 202 control slots
    // run from 1672 to 1672 + 202 * 16 = 4904. A different slot count would move all later
    // offsets.
    atWorldTop = 8, atWorldLeft = 16, atWorldBottom = 24, atWorldRight = 32, atTeta = 40,
    atParam = 48, atParamSup = 56, atParamArray = 64, atParamArrayCount = 1664,
    atParamSupArray = 1672, atParamSupArrayCount = 4904, atWidth = 4908, atHeight = 4912,
    atWidthSource = 4916, atHeightSource = 4920, atHandled = 4924, atBDrawnSomething = 4925,
    atBBorder = 4926, atBorderColor = 4928, atBorderWidth = 4932, atBBkgColor = 4936,
    atBkgStyle = 4937, atBkgBrushColor = 4940, atBkgBrushStyle = 4944,
    atBkgBrushStyleColor = 4948, atBkgBrushStyleWidth = 4952, atBBkgBrushBitMapLocked = 4956,
    atBkgGradStartColor = 4960, atBkgGradEndColor = 4964, atBkgGradSup1Color = 4968,
    atBkgGradSup2Color = 4972, atBkgGradStyle = 4976, atBkgGradColorType = 4977,
    atBBkgGradPropagateForm = 4978,
};

// These counts are exclusive limits for GetEnum: with 6 background styles a stored 5 is accepted
// and a stored 6 is refused.
constexpr int BkgStyleCount = 6;
constexpr int PenStyleCount = 8;
constexpr int DashCapCount = 3;
constexpr int GradientColorTypeCount = 3;
constexpr int AlignmentCount = 3;
// A width in bits, not a number of values: the set of font styles shares one byte.
constexpr int FontStyleBits = 4;

} // namespace

//                                       size  IZ  kind tr    str   nice  bst   cap
const TShapeRecordLayout ClipShapeLayoutVS1p1 = {6448, -1, 0, 4979, 4980, 4984, 4985, 4986,
    // texture           copy  font name        charset color size style align text  len
    4988, 4992, 5192, 5196, 5197, 200, 5400, 5404, 5408, 5412, 5416, 5417, 5418, 6420,
    // ref scales  source brush texture
    6424, 6432, 6440, 6441, 6442};
// Without the five fields the texture index follows the gradient flag directly, rounded up from
// 4979 to 4980. From there on each field lies 8 bytes earlier than in the 6448-byte record: 4988
// becomes 4980, and 6440 becomes 6432.
const TShapeRecordLayout ClipShapeLayoutVS1p0 = {6440, -1, 0, -1, -1, -1, -1, -1,
    4980, 4984, 5184, 5188, 5189, 200, 5392, 5396, 5400, 5404, 5408, 5409, 5410, 6412,
    6416, 6424, 6432, 6433, 6434};
// The depth at 0 moves the kind to 4. The font name has room for 100 instead of 200, the text is
// absent, and the source and brush picture flags trade places: brush at 5336, source at 5337.
const TShapeRecordLayout DocShapeLayoutV2 = {5344, 0, 4, 4979, 4980, 4984, 4985, 4986,
    4988, 4992, 5192, 5196, 5197, 100, 5300, 5304, 5308, 5312, 5316, 5317, -1, -1,
    5320, 5328, 5337, 5336, 5338};
// The same 8-byte shift as between the two clipboard layouts, applied to the 5344-byte record: the
// font name goes from 5197 to 5189, the first scale from 5320 to 5312.
const TShapeRecordLayout DocShapeLayoutV1 = {5336, 0, 4, -1, -1, -1, -1, -1,
    4980, 4984, 5184, 5188, 5189, 100, 5292, 5296, 5300, 5304, 5308, 5309, -1, -1,
    5312, 5320, 5329, 5328, 5330};

// One routine serves all four layouts: shared fields go to the constant offsets, the others to the
// offsets in the layout. Fields that can be -1 are tested first, because -1 is a marker and no
// position. A field added here needs its counterpart in ShapeRecordFromBytes, at the same offset
// and with the same width.
QByteArray ShapeRecordToBytes(const TClipBitMapObjectVS1p1 &r, const TShapeRecordLayout &l)
{
    TObjectRecord b(l.Size);
    if (l.IZProf >= 0)
        b.PutInt32(l.IZProf, r.IZProf);
    b.PutByte(l.Kind, r.BitMapObjectType);
    b.PutDouble(atWorldTop, r.WorldTop);
    b.PutDouble(atWorldLeft, r.WorldLeft);
    b.PutDouble(atWorldBottom, r.WorldBottom);
    b.PutDouble(atWorldRight, r.WorldRight);
    b.PutDouble(atTeta, r.Teta);
    b.PutDouble(atParam, r.Param);
    b.PutDouble(atParamSup, r.ParamSup);
    // The count passed is the record's own ParamArrayCount, not the size of the list, so whoever
    // fills the record by hand must keep the two in step.
    b.PutPoints(atParamArray, ShapePointSlots, atParamArrayCount, r.ParamArray,
                r.ParamArrayCount);
    b.PutPoints(atParamSupArray, ShapeControlSlots, atParamSupArrayCount, r.ParamSupArray,
                r.ParamSupArrayCount);
    b.PutInt32(atWidth, r.Width);
    b.PutInt32(atHeight, r.Height);
    b.PutInt32(atWidthSource, r.WidthSource);
    b.PutInt32(atHeightSource, r.HeightSource);
    b.PutBool(atHandled, r.BHandled);
    b.PutBool(atBDrawnSomething, r.BDrawnSomething);
    b.PutBool(atBBorder, r.BBorder);
    b.PutInt32(atBorderColor, r.BorderColor);
    b.PutInt32(atBorderWidth, r.BorderWidth);
    b.PutBool(atBBkgColor, r.BBkgColor);
    b.PutByte(atBkgStyle, r.BkgStyle);
    b.PutInt32(atBkgBrushColor, r.BkgBrushColor);
    b.PutByte(atBkgBrushStyle, r.BkgBrushStyle);
    b.PutInt32(atBkgBrushStyleColor, r.BkgBrushStyleColor);
    b.PutInt32(atBkgBrushStyleWidth, r.BkgBrushStyleWidth);
    b.PutBool(atBBkgBrushBitMapLocked, r.BBkgBrushBitMapLocked);
    b.PutInt32(atBkgGradStartColor, r.BkgGradStartColor);
    b.PutInt32(atBkgGradEndColor, r.BkgGradEndColor);
    b.PutInt32(atBkgGradSup1Color, r.BkgGradSup1Color);
    b.PutInt32(atBkgGradSup2Color, r.BkgGradSup2Color);
    b.PutByte(atBkgGradStyle, r.BkgGradStyle);
    b.PutByte(atBkgGradColorType, r.BkgGradColorType);
    b.PutBool(atBBkgGradPropagateForm, r.BBkgGradPropagateForm);
    // The five fields are present or absent together, so one offset answers for all of them. The
    // layout alone decides: HasNewFields is not consulted, and a record read from an older layout
    // is written to a newer one with the defaults of these fields, such as a solid border.
    if (l.Translucide >= 0) {
        b.PutBool(l.Translucide, r.Translucide);
        b.PutSingle(l.TranslucideStrength, r.TranslucideStrength);
        b.PutBool(l.NiceImageRotation, r.NiceImageRotation);
        b.PutByte(l.BorderStyle, r.BorderStyle);
        b.PutByte(l.BorderDashCap, r.BorderDashCap);
    }
    b.PutInt32(l.TextureIndice, r.TextureIndice);
    b.PutText(l.TextureName, ShapeNameCapacity, l.TextureNameLen, r.TextureName);
    b.PutByte(l.CopyMode, r.CopyMode);
    // The font name's capacity comes from the layout, since it differs between clipboard and
    // document, whereas the texture name has 200 in all four.
    b.PutText(l.FontName, l.FontNameCapacity, l.FontNameLen, r.FontName);
    b.PutByte(l.FontCharset, r.FontCharset);
    b.PutInt32(l.FontColor, r.FontColor);
    b.PutInt32(l.FontSize, r.FontSize);
    b.PutByte(l.FontStyle, r.FontStyle);
    b.PutByte(l.TextAlignement, r.TextAlignement);
    if (l.Text >= 0)
        b.PutText(l.Text, ShapeTextCapacity, l.TextLen, r.Text);
    b.PutDouble(l.RefScaleX, r.RefScaleX);
    b.PutDouble(l.RefScaleY, r.RefScaleY);
    // These three flags only tell whether pictures exist; the pictures themselves are not part of
    // the record. Their offsets must come from the layout because their order is not the same
    // everywhere.
    b.PutBool(l.HasBitMapSource, r.HasBitMapSource);
    b.PutBool(l.HasBkgBrushBitMap, r.HasBkgBrushBitMap);
    b.PutBool(l.HasTextureBitMap, r.HasTextureBitMap);
    return b.Bytes();
}

// Reads the fields in the order ShapeRecordToBytes writes them, with the same offsets. The layout
// has to be chosen by the caller; nothing in here works it out from the bytes.
void ShapeRecordFromBytes(const TObjectRecord &b, const TShapeRecordLayout &l,
                          TClipBitMapObjectVS1p1 &out)
{
    // Everything is read and checked before the caller's record changes.
    TClipBitMapObjectVS1p1 r;
    // Clipboard layouts hold no depth, so the object gets 0 and its place among the others must
    // come from elsewhere.
    r.IZProf = l.IZProf >= 0 ? b.GetInt32(l.IZProf) : 0;
    // GetEnum checks the byte before the cast, so no undeclared kind gets into the record, where
    // later code switches on it or uses it as an index.
    r.BitMapObjectType = TBitMapObjectType(b.GetEnum(l.Kind, BitMapObjectTypeCount));
    r.WorldTop = b.GetDouble(atWorldTop);
    r.WorldLeft = b.GetDouble(atWorldLeft);
    r.WorldBottom = b.GetDouble(atWorldBottom);
    r.WorldRight = b.GetDouble(atWorldRight);
    r.Teta = b.GetDouble(atTeta);
    r.Param = b.GetDouble(atParam);
    r.ParamSup = b.GetDouble(atParamSup);
    r.ParamArray = b.GetPoints(atParamArray, ShapePointSlots, atParamArrayCount);
    // The count is taken from the list just read, so count and list agree in memory afterwards.
    r.ParamArrayCount = int32_t(r.ParamArray.size());
    r.ParamSupArray = b.GetPoints(atParamSupArray, ShapeControlSlots, atParamSupArrayCount);
    r.ParamSupArrayCount = int32_t(r.ParamSupArray.size());
    r.Width = b.GetInt32(atWidth);
    r.Height = b.GetInt32(atHeight);
    r.WidthSource = b.GetInt32(atWidthSource);
    r.HeightSource = b.GetInt32(atHeightSource);
    r.BHandled = b.GetBool(atHandled);
    r.BDrawnSomething = b.GetBool(atBDrawnSomething);
    r.BBorder = b.GetBool(atBBorder);
    r.BorderColor = b.GetInt32(atBorderColor);
    r.BorderWidth = b.GetInt32(atBorderWidth);
    r.BBkgColor = b.GetBool(atBBkgColor);
    r.BkgStyle = TBkgStyle(b.GetEnum(atBkgStyle, BkgStyleCount));
    r.BkgBrushColor = b.GetInt32(atBkgBrushColor);
    r.BkgBrushStyle = TMyBrushStyle(b.GetEnum(atBkgBrushStyle, MyBrushStyleCount));
    r.BkgBrushStyleColor = b.GetInt32(atBkgBrushStyleColor);
    r.BkgBrushStyleWidth = b.GetInt32(atBkgBrushStyleWidth);
    r.BBkgBrushBitMapLocked = b.GetBool(atBBkgBrushBitMapLocked);
    r.BkgGradStartColor = b.GetInt32(atBkgGradStartColor);
    r.BkgGradEndColor = b.GetInt32(atBkgGradEndColor);
    r.BkgGradSup1Color = b.GetInt32(atBkgGradSup1Color);
    r.BkgGradSup2Color = b.GetInt32(atBkgGradSup2Color);
    r.BkgGradStyle = TGradientStyle(b.GetEnum(atBkgGradStyle, GradientStyleCount));
    r.BkgGradColorType =
        TGradientColorType(b.GetEnum(atBkgGradColorType, GradientColorTypeCount));
    r.BBkgGradPropagateForm = b.GetBool(atBBkgGradPropagateForm);
    // Derived from the layout, not stored in the bytes. It lets a caller tell a Translucide that
    // was read as false from one that was never there.
    r.HasNewFields = l.Translucide >= 0;
    if (r.HasNewFields) {
        r.Translucide = b.GetBool(l.Translucide);
        r.TranslucideStrength = b.GetSingle(l.TranslucideStrength);
        r.NiceImageRotation = b.GetBool(l.NiceImageRotation);
        r.BorderStyle = TGPenStyle(b.GetEnum(l.BorderStyle, PenStyleCount));
        r.BorderDashCap = TGDashCap(b.GetEnum(l.BorderDashCap, DashCapCount));
    }
    r.TextureIndice = b.GetInt32(l.TextureIndice);
    r.TextureName = b.GetText(l.TextureName, ShapeNameCapacity, l.TextureNameLen);
    r.CopyMode = TMyCopyMode(b.GetEnum(l.CopyMode, MyCopyModeCount));
    r.FontName = b.GetText(l.FontName, l.FontNameCapacity, l.FontNameLen);
    r.FontCharset = b.GetByte(l.FontCharset);
    r.FontColor = b.GetInt32(l.FontColor);
    r.FontSize = b.GetInt32(l.FontSize);
    // Font styles combine freely, so the byte is read as a set and not as one enumeration value.
    r.FontStyle = b.GetSet(l.FontStyle, FontStyleBits);
    r.TextAlignement = TAlignment(b.GetEnum(l.TextAlignement, AlignmentCount));
    // For a document layout Text stays empty here.
    if (l.Text >= 0)
        r.Text = b.GetText(l.Text, ShapeTextCapacity, l.TextLen);
    r.RefScaleX = b.GetDouble(l.RefScaleX);
    r.RefScaleY = b.GetDouble(l.RefScaleY);
    r.HasBitMapSource = b.GetBool(l.HasBitMapSource);
    r.HasBkgBrushBitMap = b.GetBool(l.HasBkgBrushBitMap);
    r.HasTextureBitMap = b.GetBool(l.HasTextureBitMap);
    // The only write to the caller's record, reached when no read has thrown. It replaces the
    // whole record, so nothing set earlier survives: a text for a document shape has to be
    // assigned after this call, not before.
    out = std::move(r);
}

} // namespace jorvane
