// The document form of a fill zone: its header, the 272-byte record, then its picture and
// texture when flagged.
#include "drawing/zones/fillzoneobject.h"

#include "drawing/records/objectrecord.h"

namespace jorvane {

namespace {

// The header written, then the others read (all with the same record).
const QString FillZoneHeaderV2 = QStringLiteral("FillZoneObjectJorvane2.0");
// LoadFromFile compares headers whole, which matters because the 1.1 text is also the beginning of
// the 1.1.1 text.
const QString FillZoneHeaderV111 = QStringLiteral("FillZoneObjectJorvane1.1.1");
const QString FillZoneHeaderV11 = QStringLiteral("FillZoneObjectJorvane1.1");
const QString FillZoneHeaderV1 = QStringLiteral("FillZoneObjectJorvane1.0");

// Field offsets.
enum : int {
    // These offsets are the stored layout, so moving one makes existing documents unreadable.
    // Four-byte fields sit on multiples of four, which leaves gaps: the style byte at 17 is
    // followed by the colour at 20, and bytes 18 and 19 belong to no field.
    oStartX = 0, oStartY = 8, oHandled = 16, oBrushStyle = 17, oBrushColor = 20,
    oStyleColor = 24, oStyleWidth = 28, oBkgStyle = 32, oLocked = 33, oGradStart = 36,
    oGradEnd = 40, oSup1 = 44, oSup2 = 48, oGradStyle = 52, oGradColorType = 53,
    oPropagate = 54, oTextureIndice = 56, oTextureName = 60, oNameLength = 260, oHasPicture = 264,
    oHasTexture = 265
};
// The name takes bytes 60 to 259 and its length starts at 260, so a larger capacity would run into
// the length.
constexpr int NameCapacity = 200;
// The widest pattern a zone may ask for: beyond, the record is damaged.
constexpr int32_t MaxStyleWidth = 1000;

} // namespace

QByteArray EncodeFillZoneRecord(const TFillZoneRecord &r)
{
    TObjectRecord b(FillZoneRecordSize);
    b.PutDouble(oStartX, r.StartX);
    b.PutDouble(oStartY, r.StartY);
    b.PutBool(oHandled, r.BHandled);
    b.PutByte(oBrushStyle, r.BrushStyle);
    b.PutInt32(oBrushColor, r.BrushColor);
    b.PutInt32(oStyleColor, r.StyleColor);
    b.PutInt32(oStyleWidth, r.StyleWidth);
    b.PutByte(oBkgStyle, r.BkgStyle);
    b.PutBool(oLocked, r.BBkgBrushBitMapLocked);
    b.PutInt32(oGradStart, r.BkgGradStartColor);
    b.PutInt32(oGradEnd, r.BkgGradEndColor);
    b.PutInt32(oSup1, r.BkgGradSup1Color);
    b.PutInt32(oSup2, r.BkgGradSup2Color);
    b.PutByte(oGradStyle, r.BkgGradStyle);
    b.PutByte(oGradColorType, r.BkgGradColorType);
    b.PutBool(oPropagate, r.BBkgGradPropagateForm);
    b.PutInt32(oTextureIndice, r.TextureIndice);
    b.PutText(oTextureName, NameCapacity, oNameLength, r.TextureName);
    b.PutBool(oHasPicture, r.HasBkgBrushBitMap);
    b.PutBool(oHasTexture, r.HasTextureBitMap);
    return b.Bytes();
}

// Reads into a local record and hands it over only after the last check, which is how rec stays
// untouched on failure. A BinaryFieldError from any field becomes false here; other exceptions go
// on to the caller.
bool DecodeFillZoneRecord(const QByteArray &bytes, TFillZoneRecord &rec)
{
    try {
        const TObjectRecord b(bytes, FillZoneRecordSize);
        TFillZoneRecord r;
        r.StartX = b.GetDouble(oStartX);
        r.StartY = b.GetDouble(oStartY);
        r.BHandled = b.GetBool(oHandled);
        r.BrushStyle = b.GetEnum(oBrushStyle, MyBrushStyleCount);
        r.BrushColor = b.GetInt32(oBrushColor);
        r.StyleColor = b.GetInt32(oStyleColor);
        r.StyleWidth = b.GetInt32(oStyleWidth);
        // A picture source has no meaning for a zone.
        r.BkgStyle = b.GetEnum(oBkgStyle, bksTexture + 1);
        r.BBkgBrushBitMapLocked = b.GetBool(oLocked);
        r.BkgGradStartColor = b.GetInt32(oGradStart);
        r.BkgGradEndColor = b.GetInt32(oGradEnd);
        r.BkgGradSup1Color = b.GetInt32(oSup1);
        r.BkgGradSup2Color = b.GetInt32(oSup2);
        r.BkgGradStyle = b.GetEnum(oGradStyle, GradientStyleCount);
        r.BkgGradColorType = b.GetEnum(oGradColorType, gctQuadriColor + 1);
        r.BBkgGradPropagateForm = b.GetBool(oPropagate);
        r.TextureIndice = b.GetInt32(oTextureIndice);
        r.TextureName = b.GetText(oTextureName, NameCapacity, oNameLength);
        r.HasBkgBrushBitMap = b.GetBool(oHasPicture);
        r.HasTextureBitMap = b.GetBool(oHasTexture);
        // Both ends are allowed: 0 and 1000 pass, while -1 or 1001 refuses the whole record.
        if (r.StyleWidth < 0 || r.StyleWidth > MaxStyleWidth)
            return false;
        rec = std::move(r);
        return true;
    } catch (const BinaryFieldError &) {
        return false;
    }
}

// Only the seed in world units and the style go into the record. The pixel offsets, world window,
// spans and render cache are not part of it, so a loaded zone has to get them again by other
// means.
void TFillZoneObject::GetRecord(TFillZoneRecord &r) const
{
    r = TFillZoneRecord();
    r.StartX = FStartX;
    r.StartY = FStartY;
    r.BHandled = BHandled;
    r.BrushStyle = BrushStyle;
    r.BrushColor = BrushColor;
    r.StyleColor = StyleColor;
    r.StyleWidth = StyleWidth;
    r.BkgStyle = BkgStyle;
    r.BBkgBrushBitMapLocked = BBkgBrushBitMapLocked;
    r.BkgGradStartColor = BkgGradStartColor;
    r.BkgGradEndColor = BkgGradEndColor;
    r.BkgGradSup1Color = BkgGradSup1Color;
    r.BkgGradSup2Color = BkgGradSup2Color;
    r.BkgGradStyle = BkgGradStyle;
    r.BkgGradColorType = BkgGradColorType;
    r.BBkgGradPropagateForm = BBkgGradPropagateForm;
    r.TextureIndice = TextureIndice;
    r.TextureName = TextureName;
    // A picture is flagged only while the fill style uses it, so one still held under another
    // style is not saved. The two styles exclude each other, so at most one of these flags is
    // true.
    r.HasBkgBrushBitMap = BkgStyle == bksBitMap && !BkgBrushBitMap.isNull();
    r.HasTextureBitMap = TextureIndice >= 0 && BkgStyle == bksTexture && !TextureBitMap.isNull();
}

void TFillZoneObject::SaveToFile(BinaryWriter &f, const QString &fileName) const
{
    TFillZoneRecord r;
    GetRecord(r);
    // Each picture is made before its flag: a flag never promises a block that is not there.
    const TBitmapCodec codec = DocumentPictureCodec();
    QByteArray brush, texture;
    // EncodeFlaggedPicture runs only when GetRecord has set the flag, and its result becomes the
    // flag. If it returns false, the record announces no picture and the block is skipped below,
    // which keeps record and stream in step.
    r.HasBkgBrushBitMap = r.HasBkgBrushBitMap && EncodeFlaggedPicture(BkgBrushBitMap, codec, brush);
    r.HasTextureBitMap = r.HasTextureBitMap && EncodeFlaggedPicture(TextureBitMap, codec, texture);
    WriteZString(f, FillZoneHeaderV2);
    const QByteArray record = EncodeFillZoneRecord(r);
    f.writeBytes(record.constData(), record.size());
    if (r.HasBkgBrushBitMap)
        WriteDocumentPicture(f, fileName, codec, brush);
    if (r.HasTextureBitMap)
        WriteDocumentPicture(f, fileName, codec, texture);
}

void TFillZoneObject::LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader)
{
    QString header;
    ReadZString(f, header);
    if (header != FillZoneHeaderV2 && header != FillZoneHeaderV111 && header != FillZoneHeaderV11 && header != FillZoneHeaderV1) {
        // Set here and cleared nowhere in this method, so the caller has to start it at false.
        unknownHeader = true;
        return;
    }
    TFillZoneRecord r;
    // The whole record is decoded before the zone's first field is assigned, so a damaged one
    // throws with the zone unchanged.
    if (!DecodeFillZoneRecord(TObjectRecord::Read(f, FillZoneRecordSize).Bytes(), r))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    FStartX = r.StartX;
    FStartY = r.StartY;
    BHandled = r.BHandled;
    StyleWidth = r.StyleWidth;
    TextureIndice = r.TextureIndice;
    SetBrushStyle(TMyBrushStyle(r.BrushStyle));
    SetBrushColor(r.BrushColor);
    SetStyleColor(r.StyleColor);
    SetBkgStyle(TBkgStyle(r.BkgStyle));
    SetBBkgBrushBitMapLocked(r.BBkgBrushBitMapLocked);
    SetBkgGradStartColor(r.BkgGradStartColor);
    SetBkgGradEndColor(r.BkgGradEndColor);
    SetBkgGradSup1Color(r.BkgGradSup1Color);
    SetBkgGradSup2Color(r.BkgGradSup2Color);
    SetBkgGradStyle(TGradientStyle(r.BkgGradStyle));
    SetBkgGradColorType(TGradientColorType(r.BkgGradColorType));
    SetBBkgGradPropagateForm(r.BBkgGradPropagateForm);
    // SetBkgStyle leaving a texture forgets its index: the stored one is kept.
    TextureIndice = r.TextureIndice;
    TextureName = r.TextureName;
    // A picture that cannot be decoded is left out; an empty one keeps the zone's own.
    QImage picture;
    // The flag is tested first because without it no block was written, and reading one would eat
    // into whatever follows in the stream. The null test matters too: SetBkgBrushBitMap takes a
    // null picture as a request to remove the zone's own.
    if (r.HasBkgBrushBitMap && ReadDocumentPicture(f, fileName, picture) && !picture.isNull())
        SetBkgBrushBitMap(picture);
    // Emptied so that the null test below judges the texture's block and not the picture read
    // before it.
    picture = QImage();
    if (r.HasTextureBitMap && ReadDocumentPicture(f, fileName, picture) && !picture.isNull())
        SetTextureBitMap(picture);
    AddObjectColors(FOwner, {BrushColor, BkgGradStartColor, BkgGradEndColor, BkgGradSup1Color,
                             BkgGradSup2Color, StyleColor});
    SetStartPoint(FStartX, FStartY);
    // At scale 1 RenderFill hands back its cached picture while this flag is false and the target
    // size is unchanged, so a zone loaded over an earlier state could otherwise show its old
    // gradient or picture.
    FRenderDirty = true;
    FRefillNeeded = true;
}

} // namespace jorvane
