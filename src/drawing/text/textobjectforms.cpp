// The clipboard, stream and document forms of a text label: its record, the object block with
// the fill pictures, the readers' common end and the placement of a pasted copy.
#include "drawing/text/textobject.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/text/textobjectrecord.h"

#include "drawing/objects/drawinghost.h"
#include "drawing/records/objectrecord.h"

#include "common/program/dialogs.h"
#include "common/maths/rounding.h"
#include "platform/objectclipboard.h"

#include <cmath>

namespace jorvane {

namespace {

// Copying writes the current name only; PasteFromClipboard asks for it first and falls back on the
// older one, whose record is then read with the ClipOld layout.
const QString TextCurrentFormat = QStringLiteral("CF_MYTEXTOBJECTVS1P1");
const QString TextOlderFormat = QStringLiteral("CF_MYTEXTOBJECTVS1P0");

// The document header written, then the others read.
const QString TextHeaderV2 = QStringLiteral("TextObjectJorvane2.0");
// LoadFromFile reads 1.1.1 and 1.1 with the same record layout as 2.0, and only 1.0 with the old
// one. SaveToFile writes 2.0, so a label read under an earlier header is saved under the new one.
const QString TextHeaderV111 = QStringLiteral("TextObjectJorvane1.1.1");
const QString TextHeaderV11 = QStringLiteral("TextObjectJorvane1.1");
const QString TextHeaderV1 = QStringLiteral("TextObjectJorvane1.0");

} // namespace

// The picture flags set here are provisional: they say that the label has a picture its style
// uses. ObjectBlock and SaveToFile narrow them again once the picture has really been encoded, so
// a caller must not write this record as it stands and promise pictures by it.
void TTextObject::GetClipRecord(TClipTextObjectVS1p1 &r) const
{
    r = TClipTextObjectVS1p1();
    r.IZProf = IZProf;
    r.WorldX = FWorldX;
    r.WorldY = FWorldY;
    r.BHandled = BHandled;
    r.FontName = Font.Name;
    r.FontCharset = uint8_t(Font.Charset);
    r.FontColor = Font.Color;
    r.FontSize = Font.Size;
    // Only the low four style bits are stored: 0x13 would go out as 0x03.
    r.FontStyle = uint8_t(Font.Style & 0x0F);
    r.TextAlignement = TextAlignement;
    r.CopyMode = CopyMode;
    r.BkgColor = BkgColor;
    r.MBkgStyle = MBkgStyle;
    r.BkgStyleColor = BkgStyleColor;
    r.BkgStyleWidth = BkgStyleWidth;
    r.BBkgColor = BBkgColor;
    r.BorderColor = BorderColor;
    r.BorderWidth = BorderWidth;
    r.BkgStyle = BkgStyle;
    r.BBkgBrushBitMapLocked = BBkgBrushBitMapLocked;
    r.BkgGradStartColor = BkgGradStartColor;
    r.BkgGradEndColor = BkgGradEndColor;
    r.BkgGradSup1Color = BkgGradSup1Color;
    r.BkgGradSup2Color = BkgGradSup2Color;
    r.BkgGradStyle = BkgGradStyle;
    r.BkgGradColorType = BkgGradColorType;
    r.BBkgGradPropagateForm = BBkgGradPropagateForm;
    r.Translucide = FTranslucide;
    r.TranslucideStrength = TranslucideStrength;
    r.NiceImageRotation = GetNiceImageRotation();
    r.BorderStyle = BorderStyle;
    r.BorderDashCap = BorderDashCap;
    r.TextureIndice = TextureIndice;
    r.TextureName = TextureName;
    r.BBorder = BBorder;
    r.Text = Text;
    // The settled angle is stored, not Teta, so a turn still being dragged is left out until
    // ApplyPendingOffsets folds it in.
    r.Teta = FTetaStart;
    r.RefScaleX = FRefScaleX;
    r.RefScaleY = FRefScaleY;
    // A picture left over from another fill style is not flagged, and so not written.
    r.HasBkgBrushBitMap = !BkgBrushBitMap.isNull() && BkgStyle == bksBitMap;
    r.HasTextureBitMap = !TextureBitMap.isNull() && BkgStyle == bksTexture;
}

// Takes over a decoded record. The two document forms differ from the clip forms in two ways: the
// depth IZProf is taken, and the text is not, because in a document it follows the record as a
// string of its own and LoadFromFile sets it. The fill style set here may rest on a picture that
// has yet to be read, so each reader ends with finishRead.
void TTextObject::SetClipRecord(const TClipTextObjectVS1p1 &r, TTextRecordForm form)
{
    const bool document = form == TTextRecordForm::Document || form == TTextRecordForm::DocumentOld;
    if (document)
        IZProf = r.IZProf;
    FWorldX = r.WorldX;
    FWorldY = r.WorldY;
    BHandled = r.BHandled;
    // The character set is the font catalogue's for that name, whatever the record says.
    TObjectFont font = Font;
    // The copy starts from the label's own font, so whatever the record does not carry keeps its
    // present value.
    font.Name = r.FontName;
    font.Charset = FOwner ? FOwner->FontCharset(r.FontName) : 1;
    font.Color = r.FontColor;
    font.Size = r.FontSize;
    font.Style = r.FontStyle;
    SetFont(&font);
    BkgColor = r.BkgColor;
    SetMBkgStyle(TMyBrushStyle(r.MBkgStyle));
    SetBkgStyleColor(r.BkgStyleColor);
    SetBkgStyleWidth(r.BkgStyleWidth);
    BBkgColor = r.BBkgColor;
    BorderColor = r.BorderColor;
    BBorder = r.BBorder;
    BorderWidth = r.BorderWidth;
    TextAlignement = TAlignment(r.TextAlignement);
    CopyMode = TMyCopyMode(r.CopyMode);
    // Both angles are set alike and the difference cleared, so that the next ApplyPendingOffsets
    // sees no turn to fold in or to mark as a change.
    FTetaStart = r.Teta;
    Teta = r.Teta;
    DTeta = 0;
    SetBkgStyle(TBkgStyle(r.BkgStyle));
    SetBBkgBrushBitMapLocked(r.BBkgBrushBitMapLocked);
    // A form without these fields leaves the label's present translucency, rotation quality and
    // border style alone, instead of overwriting them with the record's blanks.
    if (TextRecordHasStyleFields(form)) {
        FTranslucide = r.Translucide;
        TranslucideStrength = r.TranslucideStrength;
        SetNiceImageRotation(r.NiceImageRotation);
        BorderStyle = TGPenStyle(r.BorderStyle);
        BorderDashCap = TGDashCap(r.BorderDashCap);
    }
    SetBkgGradStartColor(r.BkgGradStartColor);
    SetBkgGradEndColor(r.BkgGradEndColor);
    SetBkgGradSup1Color(r.BkgGradSup1Color);
    SetBkgGradSup2Color(r.BkgGradSup2Color);
    SetBkgGradStyle(TGradientStyle(r.BkgGradStyle));
    SetBkgGradColorType(TGradientColorType(r.BkgGradColorType));
    SetBBkgGradPropagateForm(r.BBkgGradPropagateForm);
    SetTextureIndice(r.TextureIndice);
    FRefScaleX = r.RefScaleX;
    FRefScaleY = r.RefScaleY;
    if (!document)
        SetText(r.Text);
    // Assigned after SetTextureIndice, so the name in the record is the one that stays.
    TextureName = r.TextureName;
}

// The arguments are the fill style and the filled flag as they were before SetClipRecord ran; the
// callers save them first, since afterwards the old values are gone. Call it once the pictures
// have been read, or a fill would be judged missing too early.
void TTextObject::finishRead(TBkgStyle style, bool filled)
{
    // A fill whose picture did not come takes the style back.
    const TFillStyleMemo memo{style, filled};
    RestoreFillIfMissing(memo, BkgStyle == bksBitMap && BkgBrushBitMap.isNull(), BkgStyle,
                         BBkgColor);
    // BkgStyle is read again here, so this test works on the style as the bitmap test above has
    // left it.
    RestoreFillIfMissing(memo, BkgStyle == bksTexture && TextureBitMap.isNull(), BkgStyle,
                         BBkgColor);
    AddObjectColors(FOwner, {Font.Color, BkgColor, BorderColor, BkgGradStartColor,
                             BkgGradEndColor, BkgGradSup1Color, BkgGradSup2Color,
                             BkgStyleColor});
}

// The block is the record, then the brush picture, then the texture, each picture present only if
// its flag is set. readObjectBlock relies on this order. The clipboard and the streams share the
// block, and its pictures are encoded as BMP whatever codec documents use.
QByteArray TTextObject::ObjectBlock() const
{
    TClipTextObjectVS1p1 r;
    GetClipRecord(r);
    // Each picture is made before its flag: a flag never promises a block that is not there.
    QByteArray brush, texture;
    // The encoder runs only for a flagged picture, and its result becomes the flag: a picture that
    // fails to encode is dropped, and the label is still written.
    r.HasBkgBrushBitMap =
        r.HasBkgBrushBitMap && EncodeFlaggedPicture(BkgBrushBitMap, TBitmapCodec::Bmp, brush);
    r.HasTextureBitMap =
        r.HasTextureBitMap && EncodeFlaggedPicture(TextureBitMap, TBitmapCodec::Bmp, texture);
    // Encoded only now, because the flags are part of the record and must be final.
    QByteArray block = EncodeTextRecord(r, TTextRecordForm::Clip);
    BinaryWriter w(&block);
    if (r.HasBkgBrushBitMap)
        WriteStreamBitmapBlock(w, brush);
    if (r.HasTextureBitMap)
        WriteStreamBitmapBlock(w, texture);
    return block;
}

// Throws BinaryFieldError when the record cannot be decoded, and does so before the label is
// touched, since decoding goes into a local record.
void TTextObject::readObjectBlock(const QByteArray &block, bool older)
{
    const TTextRecordForm form = older ? TTextRecordForm::ClipOld : TTextRecordForm::Clip;
    BinaryReader f(block);
    TClipTextObjectVS1p1 r;
    // Takes exactly the record's size for this form, which leaves the reader at the first picture
    // block. A wrong form would shift everything that follows.
    if (!DecodeTextRecord(TObjectRecord::Read(f, TextRecordSize(form)).Bytes(), form, r))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    SetClipRecord(r, form);
    // A picture block that cannot be read is reported by its reader; the label goes without
    // it and without the one after it, whose place is then unknown.
    QImage picture;
    if (r.HasBkgBrushBitMap) {
        if (!ReadObjectBlockPicture(f, picture))
            return;
        // A block that was read but gave no picture is passed over; the reader still stands at the
        // texture, so reading goes on.
        if (!picture.isNull())
            SetBkgBrushBitMap(picture);
        // Emptied so that the brush picture cannot be taken for the texture if the next block
        // yields none.
        picture = QImage();
    }
    if (r.HasTextureBitMap && ReadObjectBlockPicture(f, picture) && !picture.isNull())
        SetTextureBitMap(picture);
}

// ---------------------------------------------------------------- placement

void TTextObject::PastePlacement(int offset)
{
    // The scales must be current before the pixel offset is turned into world units and before the
    // fit is tested.
    updateScales(FBitmap, true);
    const int bw = FBitmap ? FBitmap->width() : 0, bh = FBitmap ? FBitmap->height() : 0;
    // Without a scale there is no pixel to place by: the anchor stays where it was stored.
    if (usable(FScaleX) && usable(FScaleY) && bw > 0 && bh > 0) {
        // World Y grows upwards while pixels grow downwards, hence the opposite signs. At 50
        // pixels per unit an offset of 10 moves the anchor 0.2 to the right and 0.2 down.
        FWorldX += offset / FScaleX;
        FWorldY -= offset / FScaleY;
        SetPosition(FWorldX, FWorldY);
        Remeasure();
        // Sizes in doubles: a box far off the graph must not overflow an integer.
        const auto leftOf = [&] { return RoundHalfEven((FWorldX - FXMin) * FScaleX); };
        const auto topOf = [&] { return RoundHalfEven((FYMax - FWorldY) * FScaleY); };
        double left = leftOf();
        if (left < 0) {
            FWorldX = FXMin;
        } else if (left + TWidth - 1 > bw - 1) {
            // A box past the right edge first steps back 20 pixels, and is set flush with the edge
            // only if that is not enough. On a graph 800 wide with a box of 100, a left of 710
            // becomes 690 and fits; a left of 750 becomes 730, still ends at 829, and is put at
            // 700.
            FWorldX -= 20 / FScaleX;
            left = leftOf();
            if (left + TWidth - 1 > bw - 1)
                FWorldX = FXMin + double(bw - TWidth) / FScaleX;
        }
        double top = topOf();
        if (top < 0) {
            FWorldY = FYMax;
        } else if (top + THeight - 1 > bh - 1) {
            // The same two steps upwards, so the world value rises: on a graph 600 high with a box
            // of 40, a top of 570 becomes 550 and ends at 589.
            FWorldY += 20 / FScaleY;
            top = topOf();
            if (top + THeight - 1 > bh - 1)
                FWorldY = FYMax - double(bh - THeight) / FScaleY;
        }
    }
    // Set again because the fitting may have moved the anchor, and for the case without a scale,
    // where nothing above has set it.
    SetPosition(FWorldX, FWorldY);
}

// ---------------------------------------------------------------- clipboard

bool TTextObject::CopyToClipboard()
{
    // The block, picture and plain text are all built before the clipboard is touched, so running
    // out of memory or failing to encode costs nothing of what it held. A refusal by
    // PutObjectOnClipboard ends in the same message as an exception.
    try {
        const QByteArray block = ObjectBlock();
        QImage picture;
        RenderClipboardPicture(&picture);
        QByteArray data;
        BinaryWriter w(&data);
        WriteSizedBlock(w, block);
        // Other programs read the text up to its first 0 character.
        QString plain = Text;
        // "ab", a 0 and "cd" give "ab" here; the record in the block was given the whole text.
        const qsizetype zero = plain.indexOf(QChar(0));
        if (zero >= 0)
            plain.truncate(zero);
        if (PutObjectOnClipboard(TextCurrentFormat, data, picture, plain))
            return true;
    } catch (const BinaryFieldError &) {
    } catch (const std::bad_alloc &) {
    }
    // Nothing was put on the clipboard: what it held stays there.
    ShowMessageReset(CopyFailedText());
    return false;
}

// With neither format on the clipboard the label and the caller's flag stay as they were;
// otherwise the flag is set to false or true by the outcome.
void TTextObject::PasteFromClipboard(bool &failed)
{
    bool older = false;
    std::optional<QByteArray> data = ObjectBlockOnClipboard(TextCurrentFormat);
    if (!data) {
        data = ObjectBlockOnClipboard(TextOlderFormat);
        older = true;
    }
    if (!data)
        return;
    failed = false;
    // Saved before the record overwrites them; finishRead needs them to undo a fill whose picture
    // is missing.
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    try {
        BinaryReader f(*data);
        readObjectBlock(ReadSizedBlock(f), older);
        finishRead(style, filled);
        PastePlacement(10);
        FBkgHasChanged = true;
    } catch (const BinaryFieldError &) {
        ShowMessageReset(PasteFailedText());
        failed = true;
    } catch (const std::bad_alloc &) {
        ShowMessageReset(PasteFailedText());
        failed = true;
    }
}

// ---------------------------------------------------------------- streams

void TTextObject::SaveToStream(BinaryWriter &stream) const
{
    WriteSizedBlock(stream, ObjectBlock());
}

// Version 1 means the old record, lower and higher ones up to 2 the current one; beyond 2 nothing
// is read from the stream. Errors in the data go on to the caller, whereas PasteFromClipboard
// reports them itself.
void TTextObject::LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement)
{
    if (version > 2)
        return;
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    readObjectBlock(ReadSizedBlock(stream), version == 1);
    finishRead(style, filled);
    // Any other placement keeps the anchor just as it was stored.
    if (placement == 0)
        PastePlacement(10);
    FBkgHasChanged = true;
}

// ---------------------------------------------------------------- documents

void TTextObject::SaveToFile(BinaryWriter &f, const QString &fileName) const
{
    // The order in the document is header, record, text, brush, texture, and LoadFromFile reads it
    // back in that order.
    TClipTextObjectVS1p1 r;
    GetClipRecord(r);
    r.HasBkgBrushBitMap = BkgStyle == bksBitMap && !BkgBrushBitMap.isNull();
    // Stricter than the flag from GetClipRecord: a texture without an index is not written to a
    // document.
    r.HasTextureBitMap = TextureIndice >= 0 && BkgStyle == bksTexture && !TextureBitMap.isNull();
    const TBitmapCodec codec = DocumentPictureCodec();
    QByteArray brush, texture;
    r.HasBkgBrushBitMap = r.HasBkgBrushBitMap && EncodeFlaggedPicture(BkgBrushBitMap, codec, brush);
    r.HasTextureBitMap = r.HasTextureBitMap && EncodeFlaggedPicture(TextureBitMap, codec, texture);
    WriteZString(f, TextHeaderV2);
    const QByteArray record = EncodeTextRecord(r, TTextRecordForm::Document);
    f.writeBytes(record.constData(), record.size());
    WriteZString(f, Text);
    if (r.HasBkgBrushBitMap)
        WriteDocumentPicture(f, fileName, codec, brush);
    if (r.HasTextureBitMap)
        WriteDocumentPicture(f, fileName, codec, texture);
}

void TTextObject::LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader)
{
    QString header;
    ReadZString(f, header);
    TTextRecordForm form;
    if (header == TextHeaderV2 || header == TextHeaderV111 || header == TextHeaderV11) {
        form = TTextRecordForm::Document;
    } else if (header == TextHeaderV1) {
        form = TTextRecordForm::DocumentOld;
    } else {
        // Only the header has been consumed and the label is unchanged; the caller learns of it
        // through the flag, not an exception.
        unknownHeader = true;
        return;
    }
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    TClipTextObjectVS1p1 r;
    if (!DecodeTextRecord(TObjectRecord::Read(f, TextRecordSize(form)).Bytes(), form, r))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    SetClipRecord(r, form);
    QString text;
    ReadZString(f, text);
    SetText(text);
    // Pictures go straight to their fields; one that cannot be decoded is left out.
    if (r.HasBkgBrushBitMap)
        ReadDocumentPicture(f, fileName, BkgBrushBitMap);
    if (r.HasTextureBitMap)
        ReadDocumentPicture(f, fileName, TextureBitMap);
    finishRead(style, filled);
    // At the window's world window, as stored: no offset, no fitting.
    Remeasure();
    SetPosition(FWorldX, FWorldY);
    FBkgHasChanged = true;
}

} // namespace jorvane
