// The line's state record and the forms built on it: the clipboard (record plus picture), the
// stream form that groups use for their members, and the document form.
#include "drawing/arrows/arrowobject.h"

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/maths/rounding.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/records/objectrecord.h"
#include "platform/objectclipboard.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// Widest line or head outline a record may ask for: beyond it the record is damaged.
constexpr int32_t MaxRecordWidth = 1000;

// Field offsets of the record.
enum : int {
    atIZProf = 4, atLineColor = 8, atLineWidth = 12, atLinePenStyle = 16, atLineCap = 17,
    atDirX = 24, atDirY = 32, atLength = 40, atStart = 44, atEnd = 64, atXStart = 88,
    atYStart = 96, atXEnd = 104, atYEnd = 112, atBHandled = 120
};
// Within a head's group (from atStart or atEnd): colour, outline width, mode, size, pen style.
enum : int { hColor = 0, hWidth = 4, hMode = 8, hSize = 12, hPenStyle = 16 };

void putHead(TObjectRecord &b, int at, TColor colour, int32_t width, uint8_t mode, int32_t size,
             uint8_t penStyle)
{
    b.PutInt32(at + hColor, colour);
    b.PutInt32(at + hWidth, width);
    b.PutByte(at + hMode, mode);
    b.PutInt32(at + hSize, size);
    b.PutByte(at + hPenStyle, penStyle);
}

int32_t getWidth(const TObjectRecord &b, int at)
{
    const int32_t w = b.GetInt32(at);
    if (w < 0 || w > MaxRecordWidth)
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    return w;
}

void getHead(const TObjectRecord &b, int at, TColor &colour, int32_t &width, uint8_t &mode,
             int32_t &size, uint8_t &penStyle)
{
    colour = b.GetInt32(at + hColor);
    width = getWidth(b, at + hWidth);
    mode = b.GetEnum(at + hMode, ahmFilledCircle + 1);
    size = b.GetInt32(at + hSize);
    if (size < 1 || size > 9)
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    penStyle = b.GetEnum(at + hPenStyle, gpsClear + 1);
}

// Reads one 128-byte record (the depth at offset 4 included); throws when the bytes run out
// or a value is out of range.
TClipArrowObjectVS1p0 readRecord(BinaryReader &f)
{
    TClipArrowObjectVS1p0 rec;
    if (!DecodeClipArrowRecord(TObjectRecord::Read(f, ClipArrowRecordSize).Bytes(), rec))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    return rec;
}

} // namespace

QByteArray EncodeClipArrowRecord(const TClipArrowObjectVS1p0 &r)
{
    TObjectRecord b(ClipArrowRecordSize);
    b.PutInt32(atIZProf, r.IZProf);
    b.PutInt32(atLineColor, r.LineColor);
    b.PutInt32(atLineWidth, r.LineWidth);
    b.PutByte(atLinePenStyle, r.LinePenStyle);
    b.PutByte(atLineCap, r.LineCap);
    b.PutDouble(atDirX, r.DirX);
    b.PutDouble(atDirY, r.DirY);
    b.PutInt32(atLength, r.Length);
    putHead(b, atStart, r.StartArrowColor, r.StartWidth, r.StartArrowMode, r.StartArrowSize,
            r.StartPenStyle);
    putHead(b, atEnd, r.EndArrowColor, r.EndWidth, r.EndArrowMode, r.EndArrowSize, r.EndPenStyle);
    b.PutDouble(atXStart, r.XStart);
    b.PutDouble(atYStart, r.YStart);
    b.PutDouble(atXEnd, r.XEnd);
    b.PutDouble(atYEnd, r.YEnd);
    b.PutBool(atBHandled, r.BHandled);
    return b.Bytes();
}

bool DecodeClipArrowRecord(const QByteArray &block, TClipArrowObjectVS1p0 &rec)
{
    // Everything is read and checked before the caller's record changes.
    try {
        const TObjectRecord b(block, ClipArrowRecordSize);
        TClipArrowObjectVS1p0 r;
        r.IZProf = b.GetInt32(atIZProf);
        r.LineColor = b.GetInt32(atLineColor);
        r.LineWidth = getWidth(b, atLineWidth);
        r.LinePenStyle = b.GetEnum(atLinePenStyle, gpsClear + 1);
        r.LineCap = b.GetEnum(atLineCap, gdCapTriangle + 1);
        r.DirX = b.GetDouble(atDirX);
        r.DirY = b.GetDouble(atDirY);
        r.Length = b.GetInt32(atLength);
        getHead(b, atStart, r.StartArrowColor, r.StartWidth, r.StartArrowMode, r.StartArrowSize,
                r.StartPenStyle);
        getHead(b, atEnd, r.EndArrowColor, r.EndWidth, r.EndArrowMode, r.EndArrowSize,
                r.EndPenStyle);
        r.XStart = b.GetDouble(atXStart);
        r.YStart = b.GetDouble(atYStart);
        r.XEnd = b.GetDouble(atXEnd);
        r.YEnd = b.GetDouble(atYEnd);
        r.BHandled = b.GetBool(atBHandled);
        rec = r;
        return true;
    } catch (const BinaryFieldError &) {
        return false;
    }
}

void TArrowObject::GetClipRecord(TClipArrowObjectVS1p0 &rec) const
{
    rec.LineColor = LineColor;
    rec.LineWidth = FLineWidth;
    rec.LinePenStyle = FLinePenStyle;
    rec.LineCap = FLineCap;
    rec.DirX = FDirX;
    rec.DirY = FDirY;
    rec.Length = FLength;
    rec.StartArrowColor = StartArrowColor;
    rec.StartWidth = FStartWidth;
    rec.StartArrowMode = FStartArrowMode;
    rec.StartArrowSize = FStartArrowSize;
    rec.StartPenStyle = FStartPenStyle;
    rec.EndArrowColor = EndArrowColor;
    rec.EndWidth = FEndWidth;
    rec.EndArrowMode = FEndArrowMode;
    rec.EndArrowSize = FEndArrowSize;
    rec.EndPenStyle = FEndPenStyle;
    rec.XStart = FXStart;
    rec.YStart = FYStart;
    rec.XEnd = FXEnd;
    rec.YEnd = FYEnd;
    rec.BHandled = BHandled;
}

void TArrowObject::SetClipRecord(const TClipArrowObjectVS1p0 &rec)
{
    LineColor = rec.LineColor;
    FLineWidth = rec.LineWidth;
    FLinePenStyle = TGPenStyle(std::min<uint8_t>(rec.LinePenStyle, gpsClear));
    FLineCap = TGDashCap(std::min<uint8_t>(rec.LineCap, gdCapTriangle));
    FDirX = rec.DirX;
    FDirY = rec.DirY;
    FLength = rec.Length;
    StartArrowColor = rec.StartArrowColor;
    FStartWidth = rec.StartWidth;
    FStartArrowMode = std::min<uint8_t>(rec.StartArrowMode, ahmFilledCircle);
    FStartArrowSize = std::clamp(rec.StartArrowSize, 1, 9);
    FStartPenStyle = TGPenStyle(std::min<uint8_t>(rec.StartPenStyle, gpsClear));
    EndArrowColor = rec.EndArrowColor;
    FEndWidth = rec.EndWidth;
    FEndArrowMode = std::min<uint8_t>(rec.EndArrowMode, ahmFilledCircle);
    FEndArrowSize = std::clamp(rec.EndArrowSize, 1, 9);
    FEndPenStyle = TGPenStyle(std::min<uint8_t>(rec.EndPenStyle, gpsClear));
    FXStart = rec.XStart;
    FYStart = rec.YStart;
    FXEnd = rec.XEnd;
    FYEnd = rec.YEnd;
    BHandled = rec.BHandled;
    // The record holds no line style: a line read, pasted or taken from a group is an arrow when
    // it has a head, as when it is made, not as the window's style of the moment would have it
    // (a plain line would otherwise come back as an arrow, its even widths taken from it).
    BIsArrow = FStartArrowMode != 0 || FEndArrowMode != 0;
    LineStyle = BIsArrow ? lsArrow : lsLine;
}

void TArrowObject::applyRecordColours()
{
    AddObjectColors(FOwner, {LineColor, StartArrowColor, EndArrowColor});
}

// ---------------------------------------------------------------- clipboard

bool TArrowObject::CopyToClipboard()
{
    TClipArrowObjectVS1p0 rec;
    GetClipRecord(rec);
    QImage picture;
    RenderToBitmap(picture);
    if (!PutObjectOnClipboard(QString::fromLatin1(ArrowClipboardFormat),
                              EncodeClipArrowRecord(rec), picture)) {
        ShowMessageReset(CopyFailedText());
        return false;
    }
    return true;
}

void TArrowObject::PasteFromClipboard(bool &failed)
{
    std::optional<QByteArray> block =
        ObjectBlockOnClipboard(QString::fromLatin1(ArrowClipboardFormat));
    if (!block)
        block = ObjectBlockOnClipboard(QString::fromLatin1(ArrowClipboardFormatV0));
    if (!block)
        return;
    failed = false;
    TClipArrowObjectVS1p0 rec;
    if (!DecodeClipArrowRecord(*block, rec)) {
        ShowMessageReset(PasteFailedText());
        failed = true;
        return;
    }
    SetClipRecord(rec); // the depth at offset 4 is the new object's own, not the record's
    applyRecordColours();
    PastePlacement(10);
}

void TArrowObject::PastePlacement(int d)
{
    if (!FBitmap || FXMax == FXMin || FYMax == FYMin)
        return;
    updateScales();
    FXStart += d / FScaleX;
    FXEnd += d / FScaleX;
    FYStart -= d / FScaleY;
    FYEnd -= d / FScaleY;
    UpdateGeometry();

    // Back into view: the box of both ends is fitted as a whole and the whole line follows it,
    // both ends moving by the same world step.
    const int bw = FBitmap->width(), bh = FBitmap->height();
    const double minX = std::min(FXStart, FXEnd), maxX = std::max(FXStart, FXEnd);
    const double minY = std::min(FYStart, FYEnd), maxY = std::max(FYStart, FYEnd);
    const int left = RoundToInt32((minX - FXMin) * FScaleX);
    const int right = RoundToInt32((maxX - FXMin) * FScaleX);
    const int top = RoundToInt32((FYMax - maxY) * FScaleY);
    const int bottom = RoundToInt32((FYMax - minY) * FScaleY);
    const int w = RoundToInt32((maxX - minX) * FScaleX);
    const int h = RoundToInt32((maxY - minY) * FScaleY);
    double newMinX = minX, newMaxY = maxY;
    if (left < 0) {
        newMinX = FXMin;
    } else if (right > bw - 1) {
        newMinX = minX - 20 / FScaleX;
        if (RoundToInt32((newMinX - FXMin) * FScaleX) + w > bw - 1)
            newMinX = FXMin + (bw - 1 - w) / FScaleX;
    }
    if (top < 0) {
        newMaxY = FYMax;
    } else if (bottom > bh - 1) {
        newMaxY = maxY + 20 / FScaleY;
        if (RoundToInt32((FYMax - newMaxY) * FScaleY) + h > bh - 1)
            newMaxY = FYMax - (bh - 1 - h) / FScaleY;
    }
    const double dx = newMinX - minX, dy = newMaxY - maxY;
    if (dx != 0 || dy != 0) {
        FXStart += dx;
        FXEnd += dx;
        FYStart += dy;
        FYEnd += dy;
        UpdateGeometry();
    }
}

// ---------------------------------------------------------------- stream form

void TArrowObject::SaveToStream(BinaryWriter &stream) const
{
    TClipArrowObjectVS1p0 rec;
    GetClipRecord(rec);
    WriteSizedBlock(stream, EncodeClipArrowRecord(rec));
}

void TArrowObject::LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement)
{
    if (version > 2)
        return;
    // A block shorter than a record is damaged.
    const QByteArray block = ReadSizedBlock(stream);
    TClipArrowObjectVS1p0 rec;
    if (!DecodeClipArrowRecord(block, rec))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    SetClipRecord(rec);
    applyRecordColours();
    if (placement == 0)
        PastePlacement(10);
}

// ---------------------------------------------------------------- document form

void TArrowObject::SaveToFile(BinaryWriter &file) const
{
    WriteZString(file, QString::fromLatin1(ArrowFileHeader));
    TClipArrowObjectVS1p0 rec;
    GetClipRecord(rec);
    rec.IZProf = IZProf;
    const QByteArray block = EncodeClipArrowRecord(rec);
    file.writeBytes(block.constData(), block.size());
}

void TArrowObject::LoadFromFile(BinaryReader &file, bool &error)
{
    QString header;
    ReadZString(file, header);
    if (header != QLatin1String(ArrowFileHeader) && header != QLatin1String(ArrowFileHeaderV0)) {
        error = true;
        return;
    }
    const TClipArrowObjectVS1p0 rec = readRecord(file);
    IZProf = rec.IZProf;
    SetClipRecord(rec);
    applyRecordColours();
    UpdateGeometry();
    SetStartPoint(FXStart, FYStart);
}

} // namespace jorvane
