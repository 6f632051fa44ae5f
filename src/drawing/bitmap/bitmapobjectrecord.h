#pragma once
// The state of a shape or picture object as its records hold it, and the four layouts of
// those records: the clipboard and stream record (6448 bytes, and the older 6440-byte one)
// and the document record (5344 bytes, and the 5336-byte one of the first documents).
#include "drawing/objects/objectfont.h"
#include "drawing/records/objectrecord.h"

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QString>

namespace jorvane {

struct TClipBitMapObjectVS1p1 {
    int32_t IZProf = 0; // documents only
    TBitMapObjectType BitMapObjectType = botNone;
    double WorldTop = 0, WorldLeft = 0, WorldBottom = 0, WorldRight = 0;
    double Teta = 0, Param = 0, ParamSup = 0;
    TDynArrayTDPoint ParamArray, ParamSupArray;
    // The lengths written (the lists' own; readers take at most the slots).
    int32_t ParamArrayCount = 0, ParamSupArrayCount = 0;
    int32_t Width = 0, Height = 0, WidthSource = 0, HeightSource = 0;
    bool BHandled = false, BDrawnSomething = false, BBorder = false;
    TColor BorderColor = 0;
    int32_t BorderWidth = 0;
    bool BBkgColor = false;
    TBkgStyle BkgStyle = bksClear;
    TColor BkgBrushColor = 0;
    TMyBrushStyle BkgBrushStyle = mbsClear;
    TColor BkgBrushStyleColor = 0;
    int32_t BkgBrushStyleWidth = 0;
    bool BBkgBrushBitMapLocked = false;
    TColor BkgGradStartColor = 0, BkgGradEndColor = 0, BkgGradSup1Color = 0,
           BkgGradSup2Color = 0;
    TGradientStyle BkgGradStyle = gsVerticalTop;
    TGradientColorType BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = false;
    // The five fields the older layouts lack (HasNewFields false after reading one of them).
    bool HasNewFields = true;
    bool Translucide = false;
    float TranslucideStrength = 0;
    bool NiceImageRotation = false;
    TGPenStyle BorderStyle = gpsSolid;
    TGDashCap BorderDashCap = gdCapRound;
    int32_t TextureIndice = -1;
    QString TextureName;
    TMyCopyMode CopyMode = cmmSrcCopy;
    QString FontName;
    uint8_t FontCharset = 0;
    TColor FontColor = 0;
    int32_t FontSize = 0;
    TFontStyles FontStyle = 0;
    TAlignment TextAlignement = taLeftJustify;
    QString Text; // clipboard and stream records only: documents carry it after the record
    double RefScaleX = 0, RefScaleY = 0;
    bool HasBitMapSource = false, HasBkgBrushBitMap = false, HasTextureBitMap = false;
};

// Where each field sits in one layout; -1 for a field the layout does not hold.
struct TShapeRecordLayout {
    int Size;
    int IZProf, Kind;
    int Translucide, TranslucideStrength, NiceImageRotation, BorderStyle, BorderDashCap;
    int TextureIndice, TextureName, TextureNameLen, CopyMode;
    int FontName, FontNameCapacity, FontNameLen, FontCharset, FontColor, FontSize, FontStyle;
    int TextAlignement, Text, TextLen, RefScaleX, RefScaleY;
    int HasBitMapSource, HasBkgBrushBitMap, HasTextureBitMap;
};

extern const TShapeRecordLayout ClipShapeLayoutVS1p1; // 6448 bytes
extern const TShapeRecordLayout ClipShapeLayoutVS1p0; // 6440 bytes
extern const TShapeRecordLayout DocShapeLayoutV2;     // 5344 bytes: 2.0, 1.1.1 and 1.1
extern const TShapeRecordLayout DocShapeLayoutV1;     // 5336 bytes: 1.0

// Free shapes hold at most this many vertices and control points.
inline constexpr int ShapePointSlots = 100;
inline constexpr int ShapeControlSlots = 202;
inline constexpr int ShapeTextCapacity = 1000;
inline constexpr int ShapeNameCapacity = 200;

// The record in its layout; bytes no field covers are 0.
QByteArray ShapeRecordToBytes(const TClipBitMapObjectVS1p1 &record,
                              const TShapeRecordLayout &layout);
// The record from its bytes; throws BinaryFieldError when they are damaged (too few, a kind
// or another enumeration out of range, a negative count, a length past its field, a Double
// that is not finite).
void ShapeRecordFromBytes(const TObjectRecord &bytes, const TShapeRecordLayout &layout,
                          TClipBitMapObjectVS1p1 &record);

} // namespace jorvane
