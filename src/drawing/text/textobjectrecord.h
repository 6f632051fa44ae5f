#pragma once
// The state record of a text label, as the clipboard and stream forms carry it (1552 bytes,
// 1544 in the older form) and as documents carry it (456 bytes, 448 in the oldest form, the
// text itself written after it). Little-endian; reserved bytes and character bytes beyond a
// length are written as 0 and never read.
#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "drawing/objects/objectfont.h"
#include "language/engine/commondecl.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace jorvane {

struct TClipTextObjectVS1p1 {
    int32_t IZProf = 0; // documents only
    double WorldX = 0, WorldY = 0;
    bool BHandled = true;
    QString FontName;
    uint8_t FontCharset = 1;
    TColor FontColor = clBlack;
    int32_t FontSize = 10;
    uint8_t FontStyle = 0;
    uint8_t TextAlignement = taLeftJustify;
    uint8_t CopyMode = cmmSrcCopy;
    TColor BkgColor = clWhite;
    uint8_t MBkgStyle = mbsSolid;
    TColor BkgStyleColor = clBlack;
    int32_t BkgStyleWidth = 1;
    bool BBkgColor = false;
    TColor BorderColor = clBlack;
    int32_t BorderWidth = 1;
    uint8_t BkgStyle = bksClear;
    bool BBkgBrushBitMapLocked = false;
    TColor BkgGradStartColor = clWhite, BkgGradEndColor = clWhite;
    TColor BkgGradSup1Color = clWhite, BkgGradSup2Color = clWhite;
    uint8_t BkgGradStyle = gsVerticalTop;
    uint8_t BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = false;
    // Absent from the older forms: a reader of those keeps the object's own values.
    bool Translucide = false;
    float TranslucideStrength = 0;
    bool NiceImageRotation = true;
    uint8_t BorderStyle = gpsSolid;
    uint8_t BorderDashCap = gdCapSquare;
    int32_t TextureIndice = -1;
    QString TextureName;
    bool BBorder = false;
    QString Text; // in the record of the clipboard and stream forms only
    double Teta = 0;
    double RefScaleX = 1, RefScaleY = 1;
    bool HasBkgBrushBitMap = false;
    bool HasTextureBitMap = false;
};

// The four layouts.
enum class TTextRecordForm { Clip, ClipOld, Document, DocumentOld };
int TextRecordSize(TTextRecordForm form);
// Whether the form carries the translucency, rotation quality and border style fields.
inline bool TextRecordHasStyleFields(TTextRecordForm form)
{
    return form == TTextRecordForm::Clip || form == TTextRecordForm::Document;
}

// The record in that form (texts cut at the form's room: font name 200 or 100 in documents,
// texture name 200, text 1000).
QByteArray EncodeTextRecord(const TClipTextObjectVS1p1 &rec, TTextRecordForm form);
// The record from the first TextRecordSize(form) bytes; false (rec untouched) when the block
// is shorter, a length is beyond its field, a value is outside its range or a real is not a
// number. Fields a form lacks keep the values rec had.
bool DecodeTextRecord(const QByteArray &block, TTextRecordForm form, TClipTextObjectVS1p1 &rec);

} // namespace jorvane
