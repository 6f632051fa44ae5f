/*
 * Converts a label's state between the in-memory record and the fixed byte blocks of the four
 * forms. One table of offsets per form drives both directions, so the encoder and the decoder walk
 * the same fields in the same order and must be changed together. An offset of -1 makes both skip
 * the field. Decoding works on a copy of the caller's record and hands it over only after the last
 * check, so a damaged block changes nothing.
 */
#include "drawing/text/textobjectrecord.h"

#include "drawing/records/objectrecord.h"


namespace jorvane {

namespace {

// Where each field sits in one form; -1 for a field the form does not hold.
struct TTextRecordLayout {
    // Total bytes of the block, including the reserved ones after the last field.
    int Size;
    // WorldX also places WorldY 8 bytes on and BHandled 16 bytes on. In the clipboard form WorldX
    // is 0, so BHandled sits at 16 and the font name starts at 17.
    int IZProf, WorldX, FontName, FontNameCapacity;
    // From the font name's length on, the fields up to BBkgGradPropagateForm follow one
    // another at the same distances in every form: F is where that length sits.
    int F;
    int Translucide; // the five style fields, from here (-1: none)
    // The texture name follows 4 bytes on, its length 204 bytes on and the border flag 208 bytes
    // on.
    int TextureIndice;
    int Text;  // -1 in documents: the text follows the record
    int Teta;  // the three reals, then the two picture flags
};

// Distances from the font name's length.
enum : int {
    // These gaps are part of the stored format. For example, the copy mode at 18 is one byte and
    // the next field starts at 20, which leaves byte 19 reserved.
    dCharset = 4, dFontColor = 8, dFontSize = 12, dFontStyle = 16, dAlign = 17, dCopyMode = 18,
    dBkgColor = 20, dMBkgStyle = 24, dBkgStyleColor = 28, dBkgStyleWidth = 32, dBBkgColor = 36,
    dBorderColor = 40, dBorderWidth = 44, dBkgStyle = 48, dLocked = 49, dGradStart = 52,
    dGradEnd = 56, dSup1 = 60, dSup2 = 64, dGradStyle = 68, dGradColorType = 69, dPropagate = 70
};

// Check for the first row: the name fills 17 to 216 and its length sits at 220. The last shared
// field is at 220 + 70 = 290, so the style fields start at 291 and end at 298, and the texture
// index follows at 300.
constexpr TTextRecordLayout TextClipLayout{1552, -1, 0, 17, 200, 220, 291, 300, 509, 1520};
// Without the style fields, everything from the texture index on lies 8 bytes earlier than in the
// newer form. The same holds between the two document rows.
constexpr TTextRecordLayout ClipOldLayout{1544, -1, 0, 17, 200, 220, -1, 292, 501, 1512};
constexpr TTextRecordLayout TextDocLayout{456, 0, 8, 25, 100, 128, 199, 208, -1, 424};
constexpr TTextRecordLayout DocOldLayout{448, 0, 8, 25, 100, 128, -1, 200, -1, 416};

constexpr int TextNameCapacity = 200;
// Widest border or pattern line, and largest font size, a label may ask for: beyond, the
// record is damaged.
constexpr int32_t MaxWidth = 1000;
// The limit applies to both signs, since a font size may be negative.
constexpr int32_t MaxFontSize = 1000;
constexpr int TextCapacity = 1000;

// DocumentOld has no case of its own and is reached through the default.
const TTextRecordLayout &textLayoutOf(TTextRecordForm form)
{
    switch (form) {
    case TTextRecordForm::Clip: return TextClipLayout;
    case TTextRecordForm::ClipOld: return ClipOldLayout;
    case TTextRecordForm::Document: return TextDocLayout;
    default: return DocOldLayout;
    }
}

} // namespace

int TextRecordSize(TTextRecordForm form)
{
    return textLayoutOf(form).Size;
}

// Starts from a block of the form's full size and puts each field at its offset. Widths and the
// font size are written as they stand; their limits are applied on reading.
QByteArray EncodeTextRecord(const TClipTextObjectVS1p1 &r, TTextRecordForm form)
{
    const TTextRecordLayout &l = textLayoutOf(form);
    TObjectRecord b(l.Size);
    if (l.IZProf >= 0)
        b.PutInt32(l.IZProf, r.IZProf);
    b.PutDouble(l.WorldX, r.WorldX);
    b.PutDouble(l.WorldX + 8, r.WorldY);
    b.PutBool(l.WorldX + 16, r.BHandled);
    // A text takes three numbers: where its characters start, how much room they have and where
    // the length is stored, which is after the characters.
    b.PutText(l.FontName, l.FontNameCapacity, l.F, r.FontName);
    b.PutByte(l.F + dCharset, r.FontCharset);
    b.PutInt32(l.F + dFontColor, r.FontColor);
    b.PutInt32(l.F + dFontSize, r.FontSize);
    b.PutByte(l.F + dFontStyle, r.FontStyle);
    b.PutByte(l.F + dAlign, r.TextAlignement);
    b.PutByte(l.F + dCopyMode, r.CopyMode);
    b.PutInt32(l.F + dBkgColor, r.BkgColor);
    b.PutByte(l.F + dMBkgStyle, r.MBkgStyle);
    b.PutInt32(l.F + dBkgStyleColor, r.BkgStyleColor);
    b.PutInt32(l.F + dBkgStyleWidth, r.BkgStyleWidth);
    b.PutBool(l.F + dBBkgColor, r.BBkgColor);
    b.PutInt32(l.F + dBorderColor, r.BorderColor);
    b.PutInt32(l.F + dBorderWidth, r.BorderWidth);
    b.PutByte(l.F + dBkgStyle, r.BkgStyle);
    b.PutBool(l.F + dLocked, r.BBkgBrushBitMapLocked);
    b.PutInt32(l.F + dGradStart, r.BkgGradStartColor);
    b.PutInt32(l.F + dGradEnd, r.BkgGradEndColor);
    b.PutInt32(l.F + dSup1, r.BkgGradSup1Color);
    b.PutInt32(l.F + dSup2, r.BkgGradSup2Color);
    b.PutByte(l.F + dGradStyle, r.BkgGradStyle);
    b.PutByte(l.F + dGradColorType, r.BkgGradColorType);
    b.PutBool(l.F + dPropagate, r.BBkgGradPropagateForm);
    // The strength is a 4-byte real right after a one-byte flag, so it takes 1 to 4 and the next
    // flag sits at 5.
    if (l.Translucide >= 0) {
        b.PutBool(l.Translucide, r.Translucide);
        b.PutSingle(l.Translucide + 1, r.TranslucideStrength);
        b.PutBool(l.Translucide + 5, r.NiceImageRotation);
        b.PutByte(l.Translucide + 6, r.BorderStyle);
        b.PutByte(l.Translucide + 7, r.BorderDashCap);
    }
    b.PutInt32(l.TextureIndice, r.TextureIndice);
    b.PutText(l.TextureIndice + 4, TextNameCapacity, l.TextureIndice + 204, r.TextureName);
    b.PutBool(l.TextureIndice + 208, r.BBorder);
    // The length stands 1003 bytes after the start of the text: 1000 for the characters and 3
    // reserved, which puts it at 1512 in the newer clipboard form. Document forms leave r.Text out
    // here.
    if (l.Text >= 0)
        b.PutText(l.Text, TextCapacity, l.Text + 1003, r.Text);
    // The three reals take 24 bytes, so the two picture flags come at 24 and 25. They only tell
    // that pictures exist; no pixels go into this block.
    b.PutDouble(l.Teta, r.Teta);
    b.PutDouble(l.Teta + 8, r.RefScaleX);
    b.PutDouble(l.Teta + 16, r.RefScaleY);
    b.PutBool(l.Teta + 24, r.HasBkgBrushBitMap);
    b.PutBool(l.Teta + 25, r.HasTextureBitMap);
    return b.Bytes();
}

namespace {

void textRecordFromBytes(const TObjectRecord &b, TTextRecordForm form, TClipTextObjectVS1p1 &out)
{
    // Everything is read and checked before the caller's record changes.
    const TTextRecordLayout &l = textLayoutOf(form);
    // Starting from the caller's values is what lets fields absent from the form, such as IZProf
    // or the style fields, keep what they had.
    TClipTextObjectVS1p1 r = out;
    if (l.IZProf >= 0)
        r.IZProf = b.GetInt32(l.IZProf);
    r.WorldX = b.GetDouble(l.WorldX);
    r.WorldY = b.GetDouble(l.WorldX + 8);
    r.BHandled = b.GetBool(l.WorldX + 16);
    r.FontName = b.GetText(l.FontName, l.FontNameCapacity, l.F);
    r.FontCharset = b.GetByte(l.F + dCharset);
    r.FontColor = b.GetInt32(l.F + dFontColor);
    r.FontSize = b.GetInt32(l.F + dFontSize);
    r.FontStyle = b.GetSet(l.F + dFontStyle, 4);
    // The second argument is the number of allowed values, hence the + 1 after the last enumerator
    // here and below.
    r.TextAlignement = b.GetEnum(l.F + dAlign, taCenter + 1);
    r.CopyMode = b.GetEnum(l.F + dCopyMode, MyCopyModeCount);
    r.BkgColor = b.GetInt32(l.F + dBkgColor);
    r.MBkgStyle = b.GetEnum(l.F + dMBkgStyle, MyBrushStyleCount);
    r.BkgStyleColor = b.GetInt32(l.F + dBkgStyleColor);
    r.BkgStyleWidth = b.GetInt32(l.F + dBkgStyleWidth);
    r.BBkgColor = b.GetBool(l.F + dBBkgColor);
    r.BorderColor = b.GetInt32(l.F + dBorderColor);
    r.BorderWidth = b.GetInt32(l.F + dBorderWidth);
    r.BkgStyle = b.GetEnum(l.F + dBkgStyle, bksBitMapSource + 1);
    r.BBkgBrushBitMapLocked = b.GetBool(l.F + dLocked);
    r.BkgGradStartColor = b.GetInt32(l.F + dGradStart);
    r.BkgGradEndColor = b.GetInt32(l.F + dGradEnd);
    r.BkgGradSup1Color = b.GetInt32(l.F + dSup1);
    r.BkgGradSup2Color = b.GetInt32(l.F + dSup2);
    r.BkgGradStyle = b.GetEnum(l.F + dGradStyle, GradientStyleCount);
    r.BkgGradColorType = b.GetEnum(l.F + dGradColorType, gctQuadriColor + 1);
    r.BBkgGradPropagateForm = b.GetBool(l.F + dPropagate);
    if (l.Translucide >= 0) {
        r.Translucide = b.GetBool(l.Translucide);
        r.TranslucideStrength = b.GetSingle(l.Translucide + 1);
        r.NiceImageRotation = b.GetBool(l.Translucide + 5);
        r.BorderStyle = b.GetEnum(l.Translucide + 6, gpsClear + 1);
        r.BorderDashCap = b.GetEnum(l.Translucide + 7, gdCapTriangle + 1);
    }
    r.TextureIndice = b.GetInt32(l.TextureIndice);
    r.TextureName = b.GetText(l.TextureIndice + 4, TextNameCapacity, l.TextureIndice + 204);
    r.BBorder = b.GetBool(l.TextureIndice + 208);
    if (l.Text >= 0)
        r.Text = b.GetText(l.Text, TextCapacity, l.Text + 1003);
    r.Teta = b.GetDouble(l.Teta);
    r.RefScaleX = b.GetDouble(l.Teta + 8);
    r.RefScaleY = b.GetDouble(l.Teta + 16);
    r.HasBkgBrushBitMap = b.GetBool(l.Teta + 24);
    r.HasTextureBitMap = b.GetBool(l.Teta + 25);
    // Both ends are allowed: a border of 0 or 1000 passes, while -1 or 1001 rejects the whole
    // record.
    const auto within = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    if (!within(r.BorderWidth, 0, MaxWidth) || !within(r.BkgStyleWidth, 0, MaxWidth) ||
        !within(r.FontSize, -MaxFontSize, MaxFontSize))
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    // Has to remain the last step, after everything that can throw.
    out = std::move(r);
}

} // namespace

// The TObjectRecord is built inside the try, so a block it refuses ends as false like a bad field.
// Exceptions of other types pass through to the caller.
bool DecodeTextRecord(const QByteArray &block, TTextRecordForm form, TClipTextObjectVS1p1 &rec)
{
    try {
        textRecordFromBytes(TObjectRecord(block, TextRecordSize(form)), form, rec);
        return true;
    } catch (const BinaryFieldError &) {
        return false;
    }
}

} // namespace jorvane
