/*
 * Checks the helpers that write calculator results and entries into a rich edit, keep the lists of
 * past entries and build history records. The output functions write to a FakeEditor through
 * IRichEditor, and colourCodes then turns its formats into one letter per character, so a colour
 * layout is compared as a plain string. The entry-list test makes its stores on one TEntryLists,
 * so each step depends on the index and entries left by the step before. The history tests compare
 * whole records, returns included.
 */
#include <gtest/gtest.h>

#include "language/hosts/analysishost.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// A rich editor kept as characters with their formats.
class FakeEditor : public IRichEditor {
public:
    QString text;
    // Holds one format per character of text, at the same index; InsertText and Clear change both
    // together to keep them the same length.
    QList<TRichCharFormat> formats;
    int caret = 0;
    TColor back = clWhite;
    // Answers CharFormatAt for a position that has no character, such as the end of the text.
    TRichCharFormat typing;

    QString Text() const override { return text; }
    int CaretPosition() const override { return caret; }
    // A caret is a gap between characters, so text.size() is a valid position: with "xy", 9
    // becomes 2 and -1 becomes 0.
    void SetCaretPosition(int p) override { caret = qBound(0, p, int(text.size())); }
    TColor BackColor() const override { return back; }
    void SetBackColor(TColor c) override { back = c; }
    void Clear() override
    {
        text.clear();
        formats.clear();
        caret = 0;
    }
    // Leaves the caret where it was; code that wants it behind the new text has to set it.
    void InsertText(int p, const QString &t, const TRichCharFormat &f) override
    {
        // Bounded first because QString::insert pads with spaces when the position lies past the
        // end, which would make the text longer than its formats.
        p = qBound(0, p, int(text.size()));
        text.insert(p, t);
        // Each insertion shifts the later formats right, so the characters after p keep their own.
        for (int i = 0; i < t.size(); ++i)
            formats.insert(p + i, f);
    }
    TRichCharFormat CharFormatAt(int p) const override
    {
        return p >= 0 && p < formats.size() ? formats.at(p) : typing;
    }
    void SetTextColor(int p, int n, TColor c) override
    {
        // The range is cut to the characters that exist: p = -1 and n = 3 colour only characters 0
        // and 1.
        for (int i = qMax(0, p); i < qMin(int(formats.size()), p + n); ++i)
            formats[i].Color = c;
    }
    TRichCharFormat TypingFormat() const override { return typing; }
    void SetTypingFormat(const TRichCharFormat &f) override { typing = f; }

};

const TColor Real = RGBColor(1, 1, 1), Sign = RGBColor(2, 2, 2), Imag = RGBColor(3, 3, 3),
             Back = RGBColor(4, 4, 4);

// One letter per character: r real, s sign, i imaginary.
QString colourCodes(const FakeEditor &e)
{
    QString s;
    // A colour outside the three parts gives "?", so a character left in a wrong format shows up
    // in the comparison.
    for (const TRichCharFormat &f : e.formats)
        s += f.Color == Real ? u'r' : f.Color == Sign ? u's' : f.Color == Imag ? u'i' : u'?';
    return s;
}

} // namespace

TEST(ResultOutput, ValuesTakeTheirPartColours)
{
    // The evaluation state is global, so it is reset first and the expected texts do not hang on
    // what ran before.
    evalState().reset();
    // A zero part is left out unless both are zero, and an imaginary part of 1 is a bare "i".
    // Either part's minus, and the plus that joins them, take the sign colour: "-1+i" reads s, r,
    // s, i.
    struct Case {
        TComplexData value;
        const char *text;
        const char *codes;
    } cases[] = {
        {{3, -4}, "3-4i", "rsii"},
        {{-2, 0}, "-2", "sr"},
        {{0, 0}, "0", "r"},
        {{0, 2.5}, "2.5i", "iiii"},
        {{-1, 1}, "-1+i", "srsi"},
    };
    TEntryLook look;
    for (const Case &c : cases) {
        FakeEditor e;
        // Text already there must be replaced, not added to; its black format would also read as
        // "?".
        e.InsertText(0, QStringLiteral("old"), look.Format(clBlack));
        ShowValueInRichEdit(e, look, c.value, Real, Sign, Imag, Back);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(colourCodes(e), QString::fromUtf8(c.codes)) << c.text;
        EXPECT_EQ(e.back, Back);
    }
}

TEST(ResultOutput, PlainTextGetsOneLineFeedAfterTheFirstReturn)
{
    FakeEditor e;
    // The second return stays bare: five characters become six, and the added line feed must carry
    // the colour too.
    WriteTextInRichEdit(e, TEntryLook(), QStringLiteral("a\rb\rc"), Real, Back);
    EXPECT_EQ(e.text, QStringLiteral("a\r\nb\rc"));
    for (const TRichCharFormat &f : e.formats)
        EXPECT_EQ(f.Color, Real);
}

TEST(ResultOutput, TemplateInsertionColoursTheNameAndPlacesTheCaret)
{
    TEntryLook look;
    // The name takes COLTXT_ANAOPVAL and the rest COLTXT_FRAPPE; with these values colourCodes
    // shows them as s and r.
    look.COLTXT_ANAOPVAL = Sign;
    look.COLTXT_FRAPPE = Real;
    // The head is the part of the template that ends up before the caret, so the caret offset
    // equals its length: 4 for "sin(".
    struct Case {
        const char *text, *head, *codes;
        int caret;
    } cases[] = {
        {"sin()", "sin(", "sssrr", 4},
        {"pi", "pi", "ss", 2},
        {"+", "+", "r", 1},
    };
    for (const Case &c : cases) {
        FakeEditor e;
        e.InsertText(0, QStringLiteral("xy"), look.Format(Imag));
        // Between x and y, so that text on both sides must survive the insertion.
        e.SetCaretPosition(1);
        InsertTextInRichEdit(e, look, QString::fromUtf8(c.text), QString::fromUtf8(c.head));
        EXPECT_EQ(e.text, QStringLiteral("x") + QString::fromUtf8(c.text) + QStringLiteral("y"));
        // Skips x and stops before y, to compare just the inserted characters.
        EXPECT_EQ(colourCodes(e).mid(1, qsizetype(strlen(c.text))), QString::fromUtf8(c.codes)) << c.text;
        // For "sin()" the caret lands at 1 + 4 = 5 in "xsin()y", between the brackets.
        EXPECT_EQ(e.caret, 1 + c.caret);
    }
}

TEST(EntryLists, StoringAppendsOrReplacesAndKeepsLongEntriesWhole)
{
    TEntryLists l;
    // An index equal to the number of entries appends, returns true and moves the index past the
    // new entry.
    EXPECT_TRUE(StoreCalculatorEntry(l, QStringLiteral("1+1"), QStringLiteral("2")));
    EXPECT_EQ(l.CurrentEntryIndex, 1);
    EXPECT_TRUE(StoreCalculatorEntry(l, QStringLiteral("2+2"), QStringLiteral("4")));
    EXPECT_EQ(l.CurrentEntryIndex, 2);
    l.CurrentEntryIndex = 0;
    // Index 0 names an existing entry, so its text and result are replaced, the call returns false
    // and the index stays.
    EXPECT_FALSE(StoreCalculatorEntry(l, QStringLiteral("2+5"), QStringLiteral("7")));
    EXPECT_EQ(l.EntryTexts, QStringList({QStringLiteral("2+5"), QStringLiteral("2+2")}));
    EXPECT_EQ(l.EntryResults, QStringList({QStringLiteral("7"), QStringLiteral("4")}));
    EXPECT_EQ(l.CurrentEntryIndex, 0);

    l.CurrentEntryIndex = 2;
    const QString exact(500, u'a');
    StoreCalculatorEntry(l, exact, QString());
    EXPECT_EQ(l.EntryTexts.last(), exact);
    // A long line is kept whole: recalled, it must analyse again as it was typed.
    const QString longLine = QStringLiteral("1+") + QString(600, u'1');
    StoreCalculatorEntry(l, longLine, QString());
    EXPECT_EQ(l.EntryTexts.last(), longLine);
    // Text and result are paired by index, so a store that changed only one list would match later
    // entries with the wrong results.
    EXPECT_EQ(l.EntryTexts.size(), l.EntryResults.size());

    // An index beyond the lists (a damaged document) appends instead of writing past the end.
    l.CurrentEntryIndex = 99;
    EXPECT_TRUE(StoreCalculatorEntry(l, QStringLiteral("z"), QStringLiteral("0")));
    // Four entries were there, so the new one is the fifth and the index comes back from 99 to 5.
    EXPECT_EQ(l.CurrentEntryIndex, l.EntryTexts.size());
}

TEST(EntryLists, ErrorsShowWithoutTheirBarAndAreStoredWithAnAt)
{
    EXPECT_EQ(ErrorDisplayText(QStringLiteral("ln: |argument non valide")),
              QStringLiteral("ln: argument non valide"));
    // Only the first bar goes; later ones belong to the message.
    EXPECT_EQ(ErrorDisplayText(QStringLiteral("a|b|c")), QStringLiteral("ab|c"));
    EXPECT_EQ(ErrorDisplayText(QStringLiteral("erreur machine")), QStringLiteral("erreur machine"));
    EXPECT_EQ(ErrorResultRecord(QStringLiteral("x")), QStringLiteral("@x"));
}

TEST(HistoryLine, RecordsEntryXYAndResult)
{
    const QString head = QStringLiteral("\r\rJorvane: x=1; y=0; 2+3");
    EXPECT_EQ(CalculatorHistoryLine(QStringLiteral("2+3"), QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("5"), QString()),
              head + QStringLiteral("\r => 5"));
    // "analysé" is a status and not a value, so it stands in brackets instead of after " => ", and
    // the note follows on a line of its own.
    EXPECT_EQ(CalculatorHistoryLine(QStringLiteral("2+3"), QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("analysé"), QStringLiteral("note")),
              head + QStringLiteral("\r[analysé]\rnote"));
    // Returns and line feeds inside a result are dropped, which keeps the result on one line of
    // the record.
    EXPECT_EQ(CalculatorHistoryLine(QStringLiteral("2+3"), QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("a\r\nb"), QString()),
              head + QStringLiteral("\r => ab"));
    EXPECT_EQ(CalculatorHistoryLine(QStringLiteral("2+3"), QStringLiteral("1"), QStringLiteral("0"),
                                    QString(), QString()),
              head);
    // Without an entry there is no record, even when a result is given.
    EXPECT_TRUE(CalculatorHistoryLine(QString(), QStringLiteral("1"), QStringLiteral("0"),
                                      QStringLiteral("5"), QString())
                    .isEmpty());
}

// A graph window's record: its name by window, the entry, then what the status under the entry
// said: drawn, drawn and stored (under a new name or over an old one), or anything else after
// " => ".
TEST(HistoryLine, GraphRecordsNameTheWindowAndTellTheOutcome)
{
    struct Case {
        int Window;
        QString Status, Note, Tail;
    };
    const QString drawn = QStringLiteral("\r[analysé et tracé]");
    // A "mémorisé" status implies the drawing, so the drawn line comes first; the note, if given,
    // replaces the default "[mémorisé]". A "redéfini" status without a note gives its own line
    // alone.
    const Case cases[] = {
        {1, QStringLiteral("analysé et tracé"), {}, drawn},
        {2, QStringLiteral("analysé et tracé"), {}, drawn},
        {5, QStringLiteral("mémorisé"), QStringLiteral("[mémorisé]"), drawn + QStringLiteral("\r[mémorisé]")},
        {6, QStringLiteral("mémorisé"), QStringLiteral("[redéfini]"), drawn + QStringLiteral("\r[redéfini]")},
        {1, QStringLiteral("mémorisé"), {}, drawn + QStringLiteral("\r[mémorisé]")},
        {2, QStringLiteral("redéfini"), {}, QStringLiteral("\r[redéfini]")},
        {5, QStringLiteral("acos: argument non valide"), {}, QStringLiteral("\r => acos: argument non valide")},
        {6, QStringLiteral("tracé incomplet"), {}, QStringLiteral("\r => tracé incomplet")},
        // A note is the memorise command's: it says nothing of a line that was not stored.
        {1, QStringLiteral("analysé et tracé"), QStringLiteral("[mémorisé]"), drawn},
    };
    // Indexed by window number: 1 and 2 are the 2D windows, 5 and 6 the 3D ones, and the empty
    // names only fill the gaps.
    const QString names[] = {{}, QStringLiteral("Graphique 2D n°1: "), QStringLiteral("Graphique 2D n°2: "),
                             {}, {}, QStringLiteral("Graphique 3D n°1: "), QStringLiteral("Graphique 3D n°2: ")};
    for (const Case &c : cases)
        EXPECT_EQ(GraphHistoryLine(c.Window, QStringLiteral("x+1"), c.Status, c.Note),
                  QStringLiteral("\r\r") + names[c.Window] + QStringLiteral("x+1") + c.Tail)
            << c.Window << ' ' << c.Status.toStdString();
    // No record of an empty entry box, nor of a window that is not a graph window.
    EXPECT_TRUE(GraphHistoryLine(1, QString(), QStringLiteral("analysé et tracé"), QString()).isEmpty());
    EXPECT_TRUE(GraphHistoryLine(3, QStringLiteral("x"), QStringLiteral("analysé et tracé"), QString()).isEmpty());
}
