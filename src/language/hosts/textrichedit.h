#pragma once
// A snapshot of a rich edit: its text with one font per character, its background colour and
// its caret. Documents store the calculator's entry and result boxes this way, so that they
// come back exactly as they were.
#include "language/hosts/analysishost.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jorvane {

class BinaryReader;
class BinaryWriter;

// The font of one character as a snapshot keeps it.
struct TRichFontRecord {
    QString Name;
    TColor Color = clBlack;
    int Size = 8;    // points, 0..65535
    int Charset = 1; // 0..255
    friend bool operator==(const TRichFontRecord &, const TRichFontRecord &) = default;
};

class TTextRichEdit {
public:
    // The empty snapshot: white background, no text, caret at 0.
    TTextRichEdit() = default;
    // A snapshot of control (the empty snapshot for nullptr). The control's caret is left
    // where it was.
    explicit TTextRichEdit(const IRichEditor *control);

    // Writes the snapshot at the control's caret, character by character in its fonts, then
    // puts the caret at SelStart. The control is not emptied first.
    void WriteToRichEdit(IRichEditor *control) const;

    // The stored form: background, caret, text, the number of font records and the records
    // (colour, size, character set, a reserved byte, font name). Failures of the fields
    // (data ending early, a count larger than the data) throw BinaryFieldError; a failed load
    // leaves the snapshot as it was.
    void SaveToFile(BinaryWriter &f) const;
    void LoadFromFile(BinaryReader &f);

    QString Text;
    std::vector<TRichFontRecord> Fonts;
    TColor BackColor = clWhite;
    std::int32_t SelStart = 0;
};

} // namespace jorvane
