// Snapshots of rich edits and their stored form; inserting templates into an entry box.
#include "common/files/binaryfields.h"
#include "language/hosts/headlesscalculator.h"
#include "language/hosts/textrichedit.h"

#include <gtest/gtest.h>

using namespace jorvane;

namespace {

TRichCharFormat font(const char *name, TColor color, int size, int charset)
{
    TRichCharFormat f;
    f.Name = QString::fromLatin1(name);
    f.Color = color;
    f.Size = size;
    f.Charset = charset;
    return f;
}

// Gives the bytes that SaveToFile writes, so that tests can check their size and layout or damage
// them before loading.
QByteArray stored(const TTextRichEdit &snapshot)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    snapshot.SaveToFile(w);
    return bytes;
}

} // namespace

TEST(TextRichEdit, AnEmptySnapshotTakesThirteenBytes)
{
    // Without an editor the snapshot keeps its defaults: white, no text and no fonts.
    const TTextRichEdit none(nullptr);
    EXPECT_EQ(none.BackColor, clWhite);
    EXPECT_TRUE(none.Text.isEmpty());
    EXPECT_TRUE(none.Fonts.empty());
    const QByteArray bytes = stored(none);
    ASSERT_EQ(bytes.size(), 13);
    // White, caret 0, the empty text's 0 byte, no records.
    EXPECT_EQ(bytes, QByteArray::fromHex("ffffff00" "00000000" "00" "00000000"));

    // An editor without text adds no font record, so it stores just the same frame.
    TMemoryRichEditor empty;
    EXPECT_EQ(stored(TTextRichEdit(&empty)).size(), 13);
}

TEST(TextRichEdit, TwoFontsComeBackAsTheyWere)
{
    TMemoryRichEditor source;
    source.InsertText(0, QStringLiteral("a"), font("Arial", RGBColor(255, 0, 0), 12, 0));
    source.InsertText(1, QStringLiteral("b"), font("Courier New", RGBColor(0, 0, 255), 300, 2));
    source.SetBackColor(RGBColor(1, 2, 3));
    source.SetCaretPosition(1);
    const TTextRichEdit snapshot(&source);
    // Taking a snapshot must not move the user's caret.
    EXPECT_EQ(source.CaretPosition(), 1);
    const QByteArray bytes = stored(snapshot);
    // 13 bytes of frame plus the two letters, then 8 bytes and the 0-ended name per record.
    EXPECT_EQ(bytes.size(), 13 + 2 + (8 + 6) + (8 + 12));
    // The size 300 is written low byte first.
    const qsizetype firstRecord = 4 + 4 + 3 + 4;
    // The record starts at byte 15, after the colour, the caret, "ab" with its 0 byte and the
    // record count. It is the Arial one: red, then size 12 as 0c00.
    EXPECT_EQ(bytes.mid(firstRecord, 8), QByteArray::fromHex("ff000000" "0c00" "00" "00"));

    TTextRichEdit loaded;
    BinaryReader r(bytes);
    loaded.LoadFromFile(r);
    // Loading must use up exactly the bytes that saving wrote, or a field stored behind the
    // snapshot would be read from the wrong place.
    EXPECT_TRUE(r.atEnd());
    TMemoryRichEditor target;
    loaded.WriteToRichEdit(&target);
    EXPECT_EQ(target.Text(), QStringLiteral("ab"));
    EXPECT_EQ(target.BackColor(), RGBColor(1, 2, 3));
    EXPECT_EQ(target.CaretPosition(), 1);
    for (int i = 0; i < 2; ++i) {
        const TRichCharFormat a = source.CharFormatAt(i), b = target.CharFormatAt(i);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Color, a.Color);
        EXPECT_EQ(b.Size, a.Size);
        EXPECT_EQ(b.Charset, a.Charset);
    }
}

TEST(TextRichEdit, ADamagedSnapshotIsRefusedAndChangesNothing)
{
    TMemoryRichEditor source;
    source.InsertText(0, QStringLiteral("xy"), font("Arial", clBlack, 10, 1));
    const QByteArray bytes = stored(TTextRichEdit(&source));
    QByteArray huge = stored(TTextRichEdit(nullptr));
    // In an empty snapshot the record count starts at byte 9, after 4 bytes of colour, 4 of caret
    // and the text's 0 byte.
    huge.replace(9, 4, QByteArray::fromHex("ffffff7f")); // two billion records in 0 bytes
    // The first sample ends inside its last font record, the third inside the caret field.
    for (const QByteArray &bad : {bytes.left(bytes.size() - 8), huge, bytes.left(6)}) {
        TTextRichEdit snapshot;
        // Marks the old content: a load that fails part of the way must not have assigned any text
        // yet.
        snapshot.Text = QStringLiteral("kept");
        BinaryReader r(bad);
        EXPECT_THROW(snapshot.LoadFromFile(r), BinaryFieldError);
        EXPECT_EQ(snapshot.Text, QStringLiteral("kept"));
    }
}

TEST(TextRichEdit, TemplateInsertionRecoloursWhatWasTypedOfTheName)
{
    TEntryLook look;
    TMemoryRichEditor e;
    e.InsertText(0, QStringLiteral("1+si"), look.Format(look.COLTXT_FRAPPE));
    e.SetCaretPosition(4);
    // The last argument is the number of characters of the name already typed, here "si"; they
    // take the name's colour while "1+" keeps its own. The caret moves from 4 past "n(" to 6.
    InsertTextInRichEdit(e, look, QStringLiteral("n()"), QStringLiteral("n("), 2);
    EXPECT_EQ(e.Text(), QStringLiteral("1+sin()"));
    EXPECT_EQ(e.CaretPosition(), 6);
    const TColor expected[] = {look.COLTXT_FRAPPE, look.COLTXT_FRAPPE, look.COLTXT_ANAOPVAL,
                               look.COLTXT_ANAOPVAL, look.COLTXT_ANAOPVAL, look.COLTXT_FRAPPE,
                               look.COLTXT_FRAPPE};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e.CharFormatAt(i).Color, expected[i]) << i;
}
