// The clipboard, stream and document forms of a shape or picture object: filling and applying
// its record, the object block, the readers' common end and the placement of a pasted copy.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectrecord.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"

#include "common/program/dialogs.h"
#include "common/maths/rounding.h"
#include "platform/objectclipboard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// Copies are put on the clipboard under CurrentFormat; OlderFormat is looked for when pasting.
// Both strings are shared with other running copies of the program, so changing one ends the
// exchange with those that still use it.
const QString CurrentFormat = QStringLiteral("CF_MYBITMAPOBJECTVS1P1");
const QString OlderFormat = QStringLiteral("CF_MYBITMAPOBJECTVS1P0");

// The document headers: the one written, then those read by the current reader and the first.
const QString HeaderV2 = QStringLiteral("BitMapObjectJorvane2.0");
const QString HeaderV111 = QStringLiteral("BitMapObjectJorvane1.1.1");
const QString HeaderV11 = QStringLiteral("BitMapObjectJorvane1.1");
const QString HeaderV1 = QStringLiteral("BitMapObjectJorvane1.0");

// Gives 1, 0 or -1. Zero matters in placeCopy: an edge pair without extent has no direction and
// collapses to a single position.
int signOf(double v) { return (v > 0) - (v < 0); }

} // namespace

// Collects the object's state for ObjectBlock and SaveToFile. The picture flags set at the end say
// which pictures are wanted; the callers lower a flag again when the picture cannot be encoded,
// before the record is turned into bytes.
void TBitMapObject::GetClipRecord(TClipBitMapObjectVS1p1 &r)
{
    // Starting from a fresh record leaves no values of an earlier use in fields that are not
    // assigned below.
    r = TClipBitMapObjectVS1p1();
    r.IZProf = IZProf;
    r.BitMapObjectType = BitMapObjectType;
    r.WorldTop = FWorldRect.Top;
    r.WorldLeft = FWorldRect.Left;
    r.WorldBottom = FWorldRect.Bottom;
    r.WorldRight = FWorldRect.Right;
    r.Teta = FOldTeta;
    r.Param = Param;
    r.ParamSup = ParamSup;
    r.ParamArray = ParamArray;
    r.ParamArrayCount = int32_t(ParamArray.size());
    r.ParamSupArray = ParamSupArray;
    r.ParamSupArrayCount = int32_t(ParamSupArray.size());
    r.Width = GetWidth();
    r.Height = GetHeight();
    r.WidthSource = WidthSource;
    r.HeightSource = HeightSource;
    r.BHandled = BHandled;
    r.BDrawnSomething = BDrawnSomething;
    r.BBorder = BBorder;
    r.BorderColor = BorderColor;
    r.BorderWidth = BorderWidth;
    r.BBkgColor = GetBBkgColor();
    r.BkgStyle = BkgStyle;
    r.BkgBrushColor = BkgBrushColor;
    r.BkgBrushStyle = BkgBrushStyle;
    r.BkgBrushStyleColor = BkgBrushStyleColor;
    r.BkgBrushStyleWidth = BkgBrushStyleWidth;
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
    r.CopyMode = CopyMode;
    r.FontName = TextFont.Name;
    r.FontCharset = uint8_t(TextFont.Charset);
    r.FontColor = TextFont.Color;
    r.FontSize = TextFont.Size;
    // The mask keeps the four low style bits: 0x13 is stored as 0x03.
    r.FontStyle = TFontStyles(TextFont.Style & 0x0F);
    r.TextAlignement = TextAlignement;
    r.Text = Text;
    r.RefScaleX = FInitPixPerUnitX;
    r.RefScaleY = FInitPixPerUnitY;
    // A picture travels only while the object uses it: a brush picture kept from an earlier style
    // is left behind once the style is no longer bksBitMap.
    r.HasBitMapSource = !BitMapSource.isNull() && BitMapObjectType == botBitMap;
    r.HasBkgBrushBitMap = !BkgBrushBitMap.isNull() && BkgStyle == bksBitMap;
    r.HasTextureBitMap = !TextureBitMap.isNull() && BkgStyle == bksTexture;
}

// Common to the block and document readers. With document set, IZProf is taken from the record and
// the text is left alone, because a document stores it as a string after the record. Pictures are
// not handled here; the reader fetches them afterwards by the record's flags.
void TBitMapObject::applyShapeRecord(const TClipBitMapObjectVS1p1 &r, bool document)
{
    if (document)
        IZProf = r.IZProf;
    BitMapObjectType = r.BitMapObjectType;
    FWorldRect.Left = r.WorldLeft;
    FWorldRect.Top = r.WorldTop;
    FWorldRect.Right = r.WorldRight;
    FWorldRect.Bottom = r.WorldBottom;
    // Live and old values are set alike and the deltas zeroed, so no part of an unfinished drag is
    // added to what was read.
    Teta = FOldTeta = r.Teta;
    DTeta = 0;
    Param = FOldParam = r.Param;
    ParamSup = FOldParamSup = r.ParamSup;
    FParamDelta = FParamSupDelta = 0;
    ParamArray = r.ParamArray;
    ParamSupArray = r.ParamSupArray;
    // A document's frame is put back from its world rectangle at the end of the reading,
    // which drops whatever an edge moved for these sizes would leave: they are stored as
    // they are, so a size at the integer limits cannot overflow an edge move.
    Width = r.Width;
    Height = r.Height;
    WidthSource = r.WidthSource;
    HeightSource = r.HeightSource;
    BHandled = r.BHandled;
    BDrawnSomething = r.BDrawnSomething;
    SetBBorder(r.BBorder);
    SetBorderColor(r.BorderColor);
    SetBorderWidth(r.BorderWidth);
    BBkgColor = r.BBkgColor;
    SetBkgStyle(r.BkgStyle);
    SetBkgBrushColor(r.BkgBrushColor);
    SetBkgBrushStyle(r.BkgBrushStyle);
    SetBkgBrushStyleColor(r.BkgBrushStyleColor);
    SetBkgBrushStyleWidth(r.BkgBrushStyleWidth);
    SetBBkgBrushBitMapLocked(r.BBkgBrushBitMapLocked);
    // Without the newer fields the object keeps its present translucency, smoothing and border
    // dash settings, since the record has nothing to say about them.
    if (r.HasNewFields) {
        FTranslucide = r.Translucide;
        TranslucideStrength = r.TranslucideStrength;
        SetNiceImageRotation(r.NiceImageRotation);
        SetBorderStyle(r.BorderStyle);
        SetBorderDashCap(r.BorderDashCap);
    }
    SetBkgGradStartColor(r.BkgGradStartColor);
    SetBkgGradEndColor(r.BkgGradEndColor);
    SetBkgGradSup1Color(r.BkgGradSup1Color);
    SetBkgGradSup2Color(r.BkgGradSup2Color);
    SetBkgGradStyle(r.BkgGradStyle);
    SetBkgGradColorType(r.BkgGradColorType);
    SetBBkgGradPropagateForm(r.BBkgGradPropagateForm);
    TextureIndice = r.TextureIndice;
    CopyMode = r.CopyMode;
    // The character set is the font catalogue's for that name, whatever the record says.
    TextFont.Name = r.FontName;
    TextFont.Charset = FOwner ? FOwner->FontCharset(r.FontName) : 1;
    TextFont.Color = r.FontColor;
    TextFont.Size = r.FontSize;
    TextFont.Style = r.FontStyle;
    // The font fields were written one by one, so the change is announced once, when name,
    // character set, colour, size and style agree.
    TextFontChanged();
    TextAlignement = r.TextAlignement;
    FInitPixPerUnitX = r.RefScaleX;
    FInitPixPerUnitY = r.RefScaleY;
    if (!document)
        SetText(r.Text);
    TextureName = r.TextureName;
}

void TBitMapObject::SetClipRecordVS1p1(const TClipBitMapObjectVS1p1 &r)
{
    applyShapeRecord(r, false);
}

void TBitMapObject::SetClipRecordVS1p0(const TClipBitMapObjectVS1p1 &r)
{
    // Works on a copy because the caller's record is const; lowering HasNewFields there makes
    // applyShapeRecord skip the settings the older form did not have.
    TClipBitMapObjectVS1p1 older = r;
    older.HasNewFields = false;
    applyShapeRecord(older, false);
}

// Translucent pictures turned by quarter turns were drawn without smoothing before the
// smoothing switch existed: an older record keeps them so.
void TBitMapObject::applyOldFormRule()
{
    // The angle in quarter turns: pi/2 gives 1 and passes the test, pi/4 gives 0.5 and does not.
    // An unturned object gives 0 and counts too. The tolerance absorbs rounding in the stored
    // angle.
    const double q = Teta * 2 / std::numbers::pi;
    if (IsTransparentCopyMode(CopyMode) && std::fabs(q - RoundHalfEven(q)) < 1e-10)
        SetNiceImageRotation(false);
}

// Ends a reading once record and pictures are in place. The arguments are the style and fill
// switch from before the reading, so callers must save them before applyShapeRecord overwrites
// both.
void TBitMapObject::finishRead(TBkgStyle style, bool filled)
{
    // A fill whose picture did not come takes the style back.
    const TFillStyleMemo memo{style, filled};
    RestoreFillIfMissing(memo, BitMapObjectType == botBitMap && BitMapSource.isNull(),
                         BkgStyle, BBkgColor);
    RestoreFillIfMissing(memo, BkgStyle == bksBitMap && BkgBrushBitMap.isNull(), BkgStyle,
                         BBkgColor);
    RestoreFillIfMissing(memo, BkgStyle == bksTexture && TextureBitMap.isNull(), BkgStyle,
                         BBkgColor);
    AddObjectColors(FOwner, {BkgBrushColor, BorderColor, BkgGradStartColor, BkgGradEndColor,
                             BkgGradSup1Color, BkgGradSup2Color, BkgBrushColor,
                             BkgBrushStyleColor});
    // The old arrays match what was read, and the delta arrays get the same lengths filled with
    // zeros, so an index valid in one is valid in its partner and no move is pending.
    FOldParamArray = ParamArray;
    FParamArrayDelta.assign(ParamArray.size(), TDPoint{});
    FOldParamSupArray = ParamSupArray;
    FParamSupArrayDelta.assign(ParamSupArray.size(), TDPoint{});
}

// The block shared by clipboard and streams: the record, then the flagged pictures in the order
// source, brush, texture. readObjectBlock depends on that order, since the pictures carry no mark
// here of which one they are.
QByteArray TBitMapObject::ObjectBlock()
{
    TClipBitMapObjectVS1p1 r;
    GetClipRecord(r);
    // Each picture is made before its flag: a flag never promises a block that is not there.
    QByteArray source, brush, texture;
    r.HasBitMapSource =
        r.HasBitMapSource && EncodeFlaggedPicture(BitMapSource, TBitmapCodec::Bmp, source);
    r.HasBkgBrushBitMap =
        r.HasBkgBrushBitMap && EncodeFlaggedPicture(BkgBrushBitMap, TBitmapCodec::Bmp, brush);
    r.HasTextureBitMap =
        r.HasTextureBitMap && EncodeFlaggedPicture(TextureBitMap, TBitmapCodec::Bmp, texture);
    // The record is turned into bytes after the encoding, when its flags have their final values.
    QByteArray block = ShapeRecordToBytes(r, ClipShapeLayoutVS1p1);
    BinaryWriter w(&block);
    if (r.HasBitMapSource)
        WriteStreamBitmapBlock(w, source);
    if (r.HasBkgBrushBitMap)
        WriteStreamBitmapBlock(w, brush);
    if (r.HasTextureBitMap)
        WriteStreamBitmapBlock(w, texture);
    return block;
}

// Reads what ObjectBlock wrote. The older layout has its own record size, so a wrong choice would
// shift the start of the pictures. Exceptions are left to the caller: PasteFromClipboardData turns
// them into a message, loadStreamBlock passes them on.
void TBitMapObject::readObjectBlock(const QByteArray &block, bool older, bool oldFormRule)
{
    BinaryReader f(block);
    const TShapeRecordLayout &layout = older ? ClipShapeLayoutVS1p0 : ClipShapeLayoutVS1p1;
    TClipBitMapObjectVS1p1 r;
    ShapeRecordFromBytes(TObjectRecord::Read(f, layout.Size), layout, r);
    if (older)
        SetClipRecordVS1p0(r);
    else
        SetClipRecordVS1p1(r);
    // The rule looks at the angle and the copy mode, so it has to follow the record. Streams ask
    // for it; the clipboard does not.
    if (older && oldFormRule)
        applyOldFormRule();
    // A picture block that cannot be read is reported by its reader; the object goes without
    // it and without those after it, whose place is then unknown.
    QImage picture;
    if (r.HasBitMapSource) {
        if (!ReadObjectBlockPicture(f, picture))
            return;
        // A block that was read but gave no picture leaves the reader at the next one, so reading
        // goes on; finishRead later takes back a style that has no picture.
        if (!picture.isNull())
            SetBitMapSource(picture);
        // Emptied so that this picture cannot be mistaken for the next one.
        picture = QImage();
    }
    if (r.HasBkgBrushBitMap) {
        if (!ReadObjectBlockPicture(f, picture))
            return;
        if (!picture.isNull())
            SetBkgBrushBitMap(picture);
        picture = QImage();
    }
    if (r.HasTextureBitMap && ReadObjectBlockPicture(f, picture) && !picture.isNull())
        SetTextureBitMap(picture);
}

// ---------------------------------------------------------------- placement

void TBitMapObject::placeCopy(double offsetPixels, bool keepPixelSize)
{
    updateScales();
    const double sX = FPixPerUnitX, sY = FPixPerUnitY;
    const int bw = FGraphBitmap ? FGraphBitmap->width() : 0;
    const int bh = FGraphBitmap ? FGraphBitmap->height() : 0;
    TDRect &w = FWorldRect;
    // Without a scale there is no pixel to place by: the frame stays where it was stored.
    if (usable(sX) && usable(sY) && bw > 0 && bh > 0) {
        // World y grows upwards, so an unmirrored frame has Top above Bottom and both signs are 1.
        // A mirrored axis gives -1, which keeps it mirrored when the far edge is computed.
        const int sx = signOf(w.Right - w.Left), sy = signOf(w.Top - w.Bottom);
        // With FXMin 0 and 10 pixels per unit, a world x of 2.5 falls on pixel 25.
        const auto xOf = [&](double v) { return RoundToInt32((v - FXMin) * sX); };
        const auto yOf = [&](double v) { return RoundToInt32((FYMax - v) * sY); };
        // Sizes in doubles: a frame far off the graph must not overflow an integer.
        double W = 0, H = 0;
        if (keepPixelSize) {
            W = Width;
            H = Height;
            w.Left += offsetPixels / sX;
            // Edges are pixel positions that both belong to the frame, hence the minus 1: 100
            // pixels at 10 per unit span 9.9 units.
            w.Right = w.Left + (W - 1) * sx / sX;
            w.Top -= offsetPixels / sY;
            w.Bottom = w.Top - (H - 1) * sy / sY;
        } else {
            w.Left += offsetPixels / sX;
            w.Right += offsetPixels / sX;
            w.Top -= offsetPixels / sY;
            w.Bottom -= offsetPixels / sY;
            // The inverse count: edges on pixels 10 and 109 make 100 pixels.
            W = std::fabs(double(xOf(w.Right)) - xOf(w.Left)) + 1;
            H = std::fabs(double(yOf(w.Bottom)) - yOf(w.Top)) + 1;
        }
        // The leading edges are the left and top ones on the screen, mirrored or not.
        double &leadX = sx > 0 ? w.Left : w.Right;
        double &farX = sx > 0 ? w.Right : w.Left;
        // Taken before leadX and farX are written: those are references into the frame, so
        // assigning to them moves the edges themselves.
        const int x1 = xOf(w.Left), x2 = xOf(w.Right);
        if (std::min(x1, x2) < 0) {
            // Sticking out on the left: the leading edge goes to the graph's left side, and the
            // far edge is then derived from it to keep the size.
            leadX = FXMin;
            farX = leadX + (W - 1) / sX;
        } else if (std::max(x1, x2) > bw - 1) {
            // Sticking out on the right: 20 pixels back, which after an offset of 10 lands 10 to
            // the left of the stored place. If that is still outside, the far edge goes on the
            // last pixel: with bw 500 and W 100 the frame covers 400 to 499.
            leadX -= 20 / sX;
            farX = leadX + (W - 1) / sX;
            if (xOf(farX) > bw - 1) {
                farX = FXMin + (bw - 1) / sX;
                leadX = FXMin + (bw - W) / sX;
            }
        }
        double &leadY = sy > 0 ? w.Top : w.Bottom;
        double &farY = sy > 0 ? w.Bottom : w.Top;
        const int y1 = yOf(w.Top), y2 = yOf(w.Bottom);
        if (std::min(y1, y2) < 0) {
            // The same steps for y with the signs turned, because pixels count down from FYMax.
            leadY = FYMax;
            farY = leadY - (H - 1) / sY;
        } else if (std::max(y1, y2) > bh - 1) {
            leadY += 20 / sY;
            farY = leadY - (H - 1) / sY;
            if (yOf(farY) > bh - 1) {
                farY = FYMax - (bh - 1) / sY;
                leadY = FYMax - (bh - H) / sY;
            }
        }
    }
    // Done without a scale as well, so that the sizes agree with the rectangle. The pending edge
    // moves are cleared before the pixel frame is recomputed, and the centre and the world pixel
    // rectangle follow it.
    FWidthWorld = w.Right - w.Left;
    FHeightWorld = w.Top - w.Bottom;
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
}

// ---------------------------------------------------------------- clipboard

bool TBitMapObject::CopyToClipboard()
{
    // The block and the rendered picture are finished before the clipboard is touched. A refusal
    // by the clipboard and an exception on the way both end at the message below.
    try {
        const QByteArray block = ObjectBlock();
        QImage picture;
        RenderToBitmap(picture);
        QByteArray data;
        BinaryWriter w(&data);
        WriteSizedBlock(w, block);
        if (PutObjectOnClipboard(CurrentFormat, data, picture))
            return true;
    } catch (const BinaryFieldError &) {
    } catch (const std::bad_alloc &) {
    }
    // Nothing was put on the clipboard: what it held stays there.
    ShowMessageReset(CopyFailedText());
    return false;
}

void TBitMapObject::PasteFromClipboard(bool &failed)
{
    // The current format wins when both are present. With neither, the object and the caller's
    // failed flag stay untouched.
    if (ObjectBlockOnClipboard(CurrentFormat))
        PasteFromClipboardVS1P1(failed);
    else if (ObjectBlockOnClipboard(OlderFormat))
        PasteFromClipboardVS1P0(failed);
}

void TBitMapObject::PasteFromClipboardVS1P1(bool &failed)
{
    const std::optional<QByteArray> data = ObjectBlockOnClipboard(CurrentFormat);
    PasteFromClipboardData(data.value_or(QByteArray()), false, failed);
}

void TBitMapObject::PasteFromClipboardVS1P0(bool &failed)
{
    const std::optional<QByteArray> data = ObjectBlockOnClipboard(OlderFormat);
    PasteFromClipboardData(data.value_or(QByteArray()), true, failed);
}

// Style and fill switch are saved first because the record overwrites them. The copy is placed
// after finishRead, 10 pixels from the stored position and with its world size kept. Errors in the
// data or lack of memory show a message and set failed instead of reaching the caller as
// exceptions.
void TBitMapObject::PasteFromClipboardData(const QByteArray &data, bool older, bool &failed)
{
    failed = false;
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    try {
        BinaryReader f(data);
        readObjectBlock(ReadSizedBlock(f), older, false);
        finishRead(style, filled);
        placeCopy(10, false);
        SetFBkgHasChanged(true);
    } catch (const BinaryFieldError &) {
        ShowMessageReset(PasteFailedText());
        failed = true;
    } catch (const std::bad_alloc &) {
        ShowMessageReset(PasteFailedText());
        failed = true;
    }
}

// ---------------------------------------------------------------- streams

void TBitMapObject::SaveToStream(BinaryWriter &stream)
{
    // The same block as on the clipboard, written through WriteSizedBlock, which ReadSizedBlock
    // undoes in loadStreamBlock.
    WriteSizedBlock(stream, ObjectBlock());
}

// Versions 0 and 2 share the current layout and 1 means the older one. For another number nothing
// is read, so the stream stays where it was.
void TBitMapObject::LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement)
{
    if (version == 0 || version == 2)
        LoadFromStreamVS1P1(stream, placement);
    else if (version == 1)
        LoadFromStreamVS1P0(stream, placement);
}

void TBitMapObject::LoadFromStreamVS1P1(BinaryReader &stream, uint8_t placement)
{
    loadStreamBlock(stream, false, placement);
}

void TBitMapObject::LoadFromStreamVS1P0(BinaryReader &stream, uint8_t placement)
{
    loadStreamBlock(stream, true, placement);
}

void TBitMapObject::loadStreamBlock(BinaryReader &stream, bool older, uint8_t placement)
{
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    readObjectBlock(ReadSizedBlock(stream), older, true);
    finishRead(style, filled);
    // Placement 0 shifts the copy by 10 pixels, 1 leaves the frame to the group, and other values
    // keep the stored position unless it leaves the graph. Unlike a paste, placing from a stream
    // keeps the pixel size.
    if (placement != 1) {
        placeCopy(placement == 0 ? 10 : 0, true);
    } else {
        // A group member: the group places it.
        FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
        DXILeft = DXIRight = DYIBottom = DYITop = 0;
    }
    SetFBkgHasChanged(true);
}

// ---------------------------------------------------------------- documents

void TBitMapObject::SaveToFile(BinaryWriter &f, const QString &fileName)
{
    TClipBitMapObjectVS1p1 r;
    GetClipRecord(r);
    r.HasBkgBrushBitMap = BkgStyle == bksBitMap && !BkgBrushBitMap.isNull();
    r.HasTextureBitMap = TextureIndice >= 0 && BkgStyle == bksTexture && !TextureBitMap.isNull();
    r.HasBitMapSource = BitMapObjectType == botBitMap && !BitMapSource.isNull();
    const TBitmapCodec codec = DocumentPictureCodec();
    QByteArray brush, texture, source;
    // Encoding comes before the record is written, so a picture that fails has its flag lowered in
    // time and the reader does not look for it.
    r.HasBkgBrushBitMap = r.HasBkgBrushBitMap && EncodeFlaggedPicture(BkgBrushBitMap, codec, brush);
    r.HasTextureBitMap = r.HasTextureBitMap && EncodeFlaggedPicture(TextureBitMap, codec, texture);
    r.HasBitMapSource = r.HasBitMapSource && EncodeFlaggedPicture(BitMapSource, codec, source);
    WriteZString(f, HeaderV2);
    const QByteArray record = ShapeRecordToBytes(r, DocShapeLayoutV2);
    f.writeBytes(record.constData(), record.size());
    WriteZString(f, Text);
    if (r.HasBkgBrushBitMap)
        WriteDocumentPicture(f, fileName, codec, brush);
    if (r.HasTextureBitMap)
        WriteDocumentPicture(f, fileName, codec, texture);
    if (r.HasBitMapSource)
        WriteDocumentPicture(f, fileName, codec, source);
}

// Chooses the layout by the header. The layout call stands on the left of the "or", so the record
// is read even if the flag was already up, and a good record does not lower a flag raised earlier.
void TBitMapObject::LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader)
{
    QString header;
    ReadZString(f, header);
    // A damaged record is as good as an unknown header: the caller drops the object.
    if (header == HeaderV2 || header == HeaderV111 || header == HeaderV11)
        unknownHeader = !loadFromFileLayout(f, fileName, false) || unknownHeader;
    else if (header == HeaderV1)
        unknownHeader = !loadFromFileLayout(f, fileName, true) || unknownHeader;
    else
        unknownHeader = true;
}

// For callers that have dealt with the header themselves: a damaged record is reported by an
// exception here, not by a flag.
void TBitMapObject::LoadFromFileV2(BinaryReader &f, const QString &fileName)
{
    if (!loadFromFileLayout(f, fileName, false))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
}

void TBitMapObject::LoadFromFileV1(BinaryReader &f, const QString &fileName)
{
    if (!loadFromFileLayout(f, fileName, true))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
}

// Returns false when the record holds bad values, at which point nothing of it has been applied to
// the object. Otherwise it applies the record, reads text and pictures, and rebuilds the frame
// from the world rectangle.
bool TBitMapObject::loadFromFileLayout(BinaryReader &f, const QString &fileName, bool older)
{
    const TBkgStyle style = BkgStyle;
    const bool filled = BBkgColor;
    const TShapeRecordLayout &layout = older ? DocShapeLayoutV1 : DocShapeLayoutV2;
    const TObjectRecord bytes = TObjectRecord::Read(f, layout.Size);
    TClipBitMapObjectVS1p1 r;
    // Just the decoding of the bytes is guarded; an exception from reading the file itself passes
    // on to the caller.
    try {
        ShapeRecordFromBytes(bytes, layout, r);
    } catch (const BinaryFieldError &) {
        return false;
    }
    updateScales();
    applyShapeRecord(r, true);
    if (older)
        applyOldFormRule();
    QString text;
    ReadZString(f, text);
    SetText(text);
    // Pictures go straight to their fields; one that cannot be decoded is left out.
    if (r.HasBkgBrushBitMap)
        ReadDocumentPicture(f, fileName, BkgBrushBitMap);
    if (r.HasTextureBitMap)
        ReadDocumentPicture(f, fileName, TextureBitMap);
    if (r.HasBitMapSource)
        ReadDocumentPicture(f, fileName, BitMapSource);
    // The source picture was written straight to its field, so a grey copy made from the former
    // one is dropped here. Until a new one exists, RenderFill uses the coloured picture for the
    // grey modes.
    FGrayBitMapSource = QImage();
    finishRead(style, filled);
    // The frame at the window's world window, as stored.
    updateScales();
    // The world rectangle decides: the world sizes come from it and the edge moves are zeroed
    // before the pixel frame is computed, so the stored Width and Height do not place the object.
    FWidthWorld = FWorldRect.Right - FWorldRect.Left;
    FHeightWorld = FWorldRect.Top - FWorldRect.Bottom;
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
    // Marks the cached fill as stale, so that the next drawing does not show the one from before
    // the reading.
    SetFBkgHasChanged(true);
    return true;
}

} // namespace jorvane
