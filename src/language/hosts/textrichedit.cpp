/*
 * Captures a rich edit as plain data, puts it back into a control, and stores it in a binary form.
 * Capturing reads one font record per character; writing back groups equal neighbours into runs.
 * Saving and loading must agree on field order and widths, because the records carry no tags.
 */
#include "language/hosts/textrichedit.h"

#include "common/files/binaryfields.h"

#include <algorithm>

namespace jorvane {

namespace {

// The smallest stored font record: colour, size, character set, reserved byte and the 0 byte
// of an empty name.
constexpr int MinFontRecordSize = 4 + 2 + 1 + 1 + 1;

void writeByte(BinaryWriter &f, std::uint8_t value)
{
    const char c = char(value);
    f.writeBytes(&c, 1);
}

std::uint8_t readByte(BinaryReader &f)
{
    char c = 0;
    f.readBytes(&c, 1);
    return std::uint8_t(c);
}

} // namespace

TTextRichEdit::TTextRichEdit(const IRichEditor *control)
{
    if (!control)
        return;
    SelStart = control->CaretPosition();
    Text = control->Text();
    Fonts.reserve(std::size_t(Text.size()));
    // Style is not part of the record, so bold or italic text is not remembered as such.
    for (int i = 0; i < int(Text.size()); ++i) {
        const TRichCharFormat c = control->CharFormatAt(i);
        Fonts.push_back({c.Name, c.Color, c.Size, c.Charset});
    }
    BackColor = control->BackColor();
}

void TTextRichEdit::WriteToRichEdit(IRichEditor *control) const
{
    if (!control)
        return;
    control->SetBackColor(BackColor);
    int at = control->CaretPosition();
    // Starting from the typing format supplies the attributes a record lacks, such as the style.
    TRichCharFormat format = control->TypingFormat();
    // The characters go in by runs of one format: one insertion per run, not per character,
    // and the runs as one edit of the control.
    control->BeginEdit();
    int runStart = 0;
    TRichCharFormat runFormat = format;
    const int n = int(Text.size());
    // The extra pass at i == n flushes the last run. With fonts A, A, B over "aab", i = 2 inserts
    // "aa" and i = 3 inserts "b"; with no text nothing is inserted.
    for (int i = 0; i <= n; ++i) {
        if (i < n && std::size_t(i) < Fonts.size()) {
            // A character without a record of its own (a short record list) takes the last font.
            const TRichFontRecord &r = Fonts[std::size_t(i)];
            format.Name = r.Name;
            format.Color = r.Color;
            format.Size = r.Size;
            format.Charset = r.Charset;
        }
        if (i < n && (i == runStart || format == runFormat)) {
            runFormat = format;
            continue;
        }
        if (i > runStart) {
            control->InsertText(at, Text.mid(runStart, i - runStart), runFormat);
            at += i - runStart;
        }
        runStart = i;
        runFormat = format;
    }
    control->EndEdit();
    control->SetCaretPosition(SelStart);
}

void TTextRichEdit::SaveToFile(BinaryWriter &f) const
{
    WriteInt32(f, BackColor);
    WriteInt32(f, SelStart);
    WriteZString(f, Text);
    WriteInt32(f, std::int32_t(Fonts.size()));
    for (const TRichFontRecord &r : Fonts) {
        WriteInt32(f, r.Color);
        // The size goes out low byte first: 300 is written as 0x2C, 0x01. Clamping keeps a value
        // outside the 16 bits from wrapping.
        const auto size = std::uint16_t(std::clamp(r.Size, 0, 0xFFFF));
        writeByte(f, std::uint8_t(size & 0xFF));
        writeByte(f, std::uint8_t(size >> 8));
        writeByte(f, std::uint8_t(std::clamp(r.Charset, 0, 0xFF)));
        writeByte(f, 0);
        WriteZString(f, r.Name);
    }
}

void TTextRichEdit::LoadFromFile(BinaryReader &f)
{
    std::int32_t back = 0, selStart = 0, count = 0;
    QString text;
    ReadInt32(f, back);
    ReadInt32(f, selStart);
    ReadZString(f, text);
    ReadInt32(f, count);
    const qint64 left = f.bytesLeft();
    // Checked before the reserve, so a bad count cannot demand a huge allocation. Three records
    // need at least 27 bytes; the product is taken in 64 bits so it cannot overflow. A negative
    // bytesLeft skips the size comparison.
    if (count < 0 || (left >= 0 && qint64(count) * MinFontRecordSize > left))
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    std::vector<TRichFontRecord> fonts;
    fonts.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TRichFontRecord r;
        ReadInt32(f, r.Color);
        const std::uint8_t low = readByte(f);
        const std::uint8_t high = readByte(f);
        r.Size = int(low) | (int(high) << 8);
        r.Charset = readByte(f);
        readByte(f); // reserved
        ReadZString(f, r.Name);
        fonts.push_back(r);
    }
    // Members are assigned after every read has succeeded, so an exception above leaves the old
    // snapshot whole.
    BackColor = back;
    SelStart = selStart;
    Text = text;
    Fonts = std::move(fonts);
}

} // namespace jorvane
