// The line's state record and the forms built on it: the clipboard (record plus picture), the
// stream form that groups use for their members, and the document form.
#include "drawing/arrowobject.h"

#include "common/binaryfields.h"
#include "common/dialogs.h"
#include "common/rounding.h"
#include "drawing/drawinghost.h"
#include "platform/objectclipboard.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

const QString CopyFailedText = QStringLiteral("Impossible de copier l'objet dans le presse-papiers!");
const QString PasteFailedText =
    QStringLiteral("Impossible de charger l'objet depuis le presse-papiers!");

// Widest line or head outline a record may ask for: beyond it the record is damaged.
constexpr int32_t MaxRecordWidth = 1000;

// Mode, style and cap values occupy a single byte in the record, so they go out raw here and the
// padding that follows them is written by the caller.
void writeByte(BinaryWriter &w, uint8_t b)
{
    w.writeBytes(reinterpret_cast<const char *>(&b), 1);
}

uint8_t readByte(BinaryReader &r)
{
    uint8_t b = 0;
    r.readBytes(reinterpret_cast<char *>(&b), 1);
    return b;
}

// The value is converted to little-endian before its 8 bytes are copied, so the stream does not
// depend on the machine's byte order. readInt64 is the exact inverse and the two must change
// together.
void writeInt64(BinaryWriter &w, int64_t v)
{
    const int64_t le = qToLittleEndian(v);
    w.writeBytes(reinterpret_cast<const char *>(&le), 8);
}

int64_t readInt64(BinaryReader &r)
{
    int64_t le = 0;
    r.readBytes(reinterpret_cast<char *>(&le), 8);
    return qFromLittleEndian(le);
}

// Both bounds are accepted: 0 and 1000 pass, -1 and 1001 do not.
bool widthOk(int32_t w)
{
    return w >= 0 && w <= MaxRecordWidth;
}

// Applies to one end of the line, so DecodeClipArrowRecord calls it once for the start and once
// for the end. Mode and pen style are unsigned bytes and need an upper bound only, while the size
// is signed and must be 1 to 9.
bool headOk(uint8_t mode, int32_t size, uint8_t penStyle, int32_t width)
{
    return mode <= ahmFilledCircle && size >= 1 && size <= 9 && penStyle <= gpsClear &&
           widthOk(width);
}

// Reads one 128-byte record (the depth at offset 4 included); throws when the bytes run out
// or a value is out of range.
TClipArrowObjectVS1p0 readRecord(BinaryReader &f)
{
    QByteArray block(ClipArrowRecordSize, '\0');
    f.readBytes(block.data(), ClipArrowRecordSize);
    TClipArrowObjectVS1p0 rec;
    // By this point the reader has already moved past the whole record, so a caller that catches
    // the exception cannot read the same block again without going back.
    if (!DecodeClipArrowRecord(block, rec))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    return rec;
}

} // namespace

// Fields are written one by one at fixed offsets instead of copying the struct, so the layout does
// not depend on how the compiler pads it. DecodeClipArrowRecord reads the same sequence: a field
// added, moved or resized in one has to be matched in the other, with the total kept at
// ClipArrowRecordSize.
QByteArray EncodeClipArrowRecord(const TClipArrowObjectVS1p0 &rec)
{
    QByteArray out;
    out.reserve(ClipArrowRecordSize);
    BinaryWriter w(&out);
    WriteInt32(w, 0);
    WriteInt32(w, rec.IZProf);
    WriteInt32(w, rec.LineColor);
    WriteInt32(w, rec.LineWidth);
    writeByte(w, rec.LinePenStyle);
    writeByte(w, rec.LineCap);
    // The two bytes above end at offset 18; six zeros bring DirX to offset 24, a multiple of 8.
    // The later gaps work the same way: EndPenStyle sits at offset 80 and seven zeros put XStart
    // at 88.
    w.writeZeros(6);
    WriteDouble(w, rec.DirX);
    WriteDouble(w, rec.DirY);
    WriteInt32(w, rec.Length);
    WriteInt32(w, rec.StartArrowColor);
    WriteInt32(w, rec.StartWidth);
    writeByte(w, rec.StartArrowMode);
    w.writeZeros(3);
    WriteInt32(w, rec.StartArrowSize);
    writeByte(w, rec.StartPenStyle);
    w.writeZeros(3);
    WriteInt32(w, rec.EndArrowColor);
    WriteInt32(w, rec.EndWidth);
    writeByte(w, rec.EndArrowMode);
    w.writeZeros(3);
    WriteInt32(w, rec.EndArrowSize);
    writeByte(w, rec.EndPenStyle);
    w.writeZeros(7);
    WriteDouble(w, rec.XStart);
    WriteDouble(w, rec.YStart);
    WriteDouble(w, rec.XEnd);
    WriteDouble(w, rec.YEnd);
    WriteBool8(w, rec.BHandled);
    // BHandled is at offset 120, so these seven bytes complete the 128.
    w.writeZeros(7);
    return out;
}

// Everything is decoded into a local record and copied to rec only once all checks pass, so rec
// keeps its old content on failure. A block longer than the record is accepted and its tail
// ignored; a shorter one is refused before anything is read.
bool DecodeClipArrowRecord(const QByteArray &block, TClipArrowObjectVS1p0 &rec)
{
    if (block.size() < ClipArrowRecordSize)
        return false;
    BinaryReader r(block.left(ClipArrowRecordSize));
    TClipArrowObjectVS1p0 in;
    int32_t reserved = 0;
    ReadInt32(r, reserved); // reserved: ignored
    ReadInt32(r, in.IZProf);
    ReadInt32(r, in.LineColor);
    ReadInt32(r, in.LineWidth);
    in.LinePenStyle = readByte(r);
    in.LineCap = readByte(r);
    r.skip(6);
    ReadDouble(r, in.DirX);
    ReadDouble(r, in.DirY);
    ReadInt32(r, in.Length);
    ReadInt32(r, in.StartArrowColor);
    ReadInt32(r, in.StartWidth);
    in.StartArrowMode = readByte(r);
    r.skip(3);
    ReadInt32(r, in.StartArrowSize);
    in.StartPenStyle = readByte(r);
    r.skip(3);
    ReadInt32(r, in.EndArrowColor);
    ReadInt32(r, in.EndWidth);
    in.EndArrowMode = readByte(r);
    r.skip(3);
    ReadInt32(r, in.EndArrowSize);
    in.EndPenStyle = readByte(r);
    r.skip(7);
    ReadDouble(r, in.XStart);
    ReadDouble(r, in.YStart);
    ReadDouble(r, in.XEnd);
    ReadDouble(r, in.YEnd);
    ReadBool8(r, in.BHandled);
    // The enumerated bytes are checked here because SetClipRecord casts them to enum types, and
    // the coordinates because PastePlacement scales and rounds them to pixels. Colours, Length and
    // the depth are taken as they come.
    const bool ok = in.LinePenStyle <= gpsClear && in.LineCap <= gdCapTriangle &&
                    widthOk(in.LineWidth) &&
                    headOk(in.StartArrowMode, in.StartArrowSize, in.StartPenStyle, in.StartWidth) &&
                    headOk(in.EndArrowMode, in.EndArrowSize, in.EndPenStyle, in.EndWidth) &&
                    std::isfinite(in.DirX) && std::isfinite(in.DirY) &&
                    std::isfinite(in.XStart) && std::isfinite(in.YStart) &&
                    std::isfinite(in.XEnd) && std::isfinite(in.YEnd);
    if (!ok)
        return false;
    rec = in;
    return true;
}

// IZProf is not filled in: the record keeps whatever depth it had, and SaveToFile sets it
// afterwards because only the document form carries the object's depth.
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

// Assigns the fields directly and recomputes nothing, so a caller that needs up-to-date geometry
// must call UpdateGeometry afterwards. The object's own IZProf is left alone. Enumerated values
// and head sizes are limited again, so a record that did not come through the decoder still gives
// valid ones: a head size of 12 becomes 9 and 0 becomes 1. Line widths are copied unchanged.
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
}

// Call it after SetClipRecord, since it hands the owner the colours now held in the fields. An
// object without an owner skips this step.
void TArrowObject::applyRecordColours()
{
    if (!FOwner)
        return;
    FOwner->AddColor(LineColor);
    FOwner->AddColor(StartArrowColor);
    FOwner->AddColor(EndArrowColor);
    FOwner->UpdateAllToolBarColors();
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
        dialogs().ShowMessage(CopyFailedText, ApplicationTitle());
        return false;
    }
    return true;
}

// When neither clipboard format is present, the method returns without touching failed, so the
// caller's initial value stands. Once a block is found, failed tells whether it decoded, and a bad
// block leaves the object unchanged.
void TArrowObject::PasteFromClipboard(bool &failed)
{
    std::optional<QByteArray> block =
        ObjectBlockOnClipboard(QString::fromLatin1(ArrowClipboardFormat));
    // The older format name is tried only when the current one is absent; both blocks go through
    // the same decoder.
    if (!block)
        block = ObjectBlockOnClipboard(QString::fromLatin1(ArrowClipboardFormatV0));
    if (!block)
        return;
    failed = false;
    TClipArrowObjectVS1p0 rec;
    if (!DecodeClipArrowRecord(*block, rec)) {
        dialogs().ShowMessage(PasteFailedText, ApplicationTitle());
        failed = true;
        return;
    }
    SetClipRecord(rec); // the depth at offset 4 is the new object's own, not the record's
    applyRecordColours();
    PastePlacement(10);
}

// Moves the line d pixels right and down so that a copy does not cover its source, then brings it
// back into view. Without a bitmap, or with an empty world range on either axis, there is no
// usable pixel scale and the points stay as loaded.
void TArrowObject::PastePlacement(int d)
{
    if (!FBitmap || FXMax == FXMin || FYMax == FYMin)
        return;
    // The scales must be current before the divisions below, which turn pixels into world units.
    updateScales();
    FXStart += d / FScaleX;
    FXEnd += d / FScaleX;
    // World Y grows upwards while pixel rows grow downwards, so moving down the screen means
    // subtracting.
    FYStart -= d / FScaleY;
    FYEnd -= d / FScaleY;
    UpdateGeometry();

    // Back into view: the box of both ends is fitted as a whole and the whole line follows it,
    // both ends moving by the same world step.
    const int bw = FBitmap->width(), bh = FBitmap->height();
    // Either end may be the leftmost or the highest, so the box is taken from the minimum and
    // maximum rather than from start and end.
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
        // First try 20 pixels to the left, which undoes a shift of 10 and goes 10 beyond it. With
        // a bitmap 500 wide and a box of width 100 at column 405, the right edge is 505, so the
        // box moves to 385 and fits. At column 450 it would move to 430 and still end at 530, so
        // it is set against the last column instead: 499 - 100 = 399.
        newMinX = minX - 20 / FScaleX;
        if (RoundToInt32((newMinX - FXMin) * FScaleX) + w > bw - 1)
            newMinX = FXMin + (bw - 1 - w) / FScaleX;
    }
    if (top < 0) {
        newMaxY = FYMax;
    } else if (bottom > bh - 1) {
        // Same rule vertically, with the sign reversed: adding to the world Y moves the box up.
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
    writeInt64(stream, ClipArrowRecordSize);
    const QByteArray block = EncodeClipArrowRecord(rec);
    stream.writeBytes(block.constData(), block.size());
}

// The size prefix is read first, then one record, then any extra bytes are skipped, so a longer
// block still leaves the stream at the next member. A version above 2 returns before reading
// anything, leaving the stream where it was.
void TArrowObject::LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement)
{
    if (version > 2)
        return;
    const int64_t n = readInt64(stream);
    // A block shorter than a record, or longer than what is left, is damaged.
    const qint64 left = stream.bytesLeft();
    // A negative size is caught by the first test. When bytesLeft gives a negative number the
    // upper test is dropped, and a block that is too long shows up only while reading.
    if (n < ClipArrowRecordSize || (left >= 0 && n > left))
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    const TClipArrowObjectVS1p0 rec = readRecord(stream);
    stream.skip(n - ClipArrowRecordSize);
    SetClipRecord(rec);
    applyRecordColours();
    // Only placement 0 shifts the line as a paste does; any other value keeps the recorded
    // coordinates.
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

// Two kinds of failure reach the caller differently: an unknown header sets error and returns,
// while a truncated or out-of-range record throws from readRecord before any field has changed. On
// success error is not written, so the caller must initialise it.
void TArrowObject::LoadFromFile(BinaryReader &file, bool &error)
{
    QString header;
    ReadZString(file, header);
    if (header != QLatin1String(ArrowFileHeader) && header != QLatin1String(ArrowFileHeaderV0)) {
        error = true;
        return;
    }
    const TClipArrowObjectVS1p0 rec = readRecord(file);
    // SetClipRecord leaves the depth out, so it is restored separately here.
    IZProf = rec.IZProf;
    SetClipRecord(rec);
    applyRecordColours();
    UpdateGeometry();
    SetStartPoint(FXStart, FYStart);
}

} // namespace jorvane
