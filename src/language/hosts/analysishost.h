#pragma once
// What the entry-line analysis needs of the windows that take entries, and the one entry point
// those windows call. The analysis lives in the core and never sees a widget: it writes coloured
// text through IRichEditor, the calculator's status, lists and history through
// ICalculatorHost, and is reached by the windows through IEntryAnalysis.
#include <QString>
#include <QStringList>

#include "common/canvas/colors.h"
#include "values/complexdata.h"

namespace jorvane {

// The kind of entry box a line comes from (the analysis's Source).
enum class TEntrySource : int {
    None = 0,
    Graph2D = 1,    // function edit of a 2D graph window
    Calculator = 2, // the calculator's expression box
    Graph3D = 3,    // function edit of a 3D graph window
    Examples = 4,   // the examples window
    EditX = 5,      // the calculator's x edit
    EditY = 6,      // the calculator's y edit
};

// The font of one character of a rich editor.
struct TRichCharFormat {
    QString Name;
    TColor Color = clBlack;
    int Size = 8;
    int Charset = 1;
    int Style = 0; // bold 1, italic 2, underline 4, strike-out 8
    friend bool operator==(const TRichCharFormat &, const TRichCharFormat &) = default;
};

// A rich edit in which every character carries its own font and colour: the entry boxes and
// the result boxes.
class IRichEditor {
public:
    virtual ~IRichEditor() = default;
    virtual QString Text() const = 0;
    // Caret position in the text (0 .. length); a position set is clamped to the text.
    virtual int CaretPosition() const = 0;
    virtual void SetCaretPosition(int position) = 0;
    virtual TColor BackColor() const = 0;
    virtual void SetBackColor(TColor color) = 0;
    // Empties the text; the caret goes to 0.
    virtual void Clear() = 0;
    // Inserts text at position (clamped to the text: RichTextEnd appends), every character in
    // format.
    virtual void InsertText(int position, const QString &text, const TRichCharFormat &format) = 0;
    // The format of the character at position (0-based); the typing format past the end.
    virtual TRichCharFormat CharFormatAt(int position) const = 0;
    // Recolours count characters from position (kept inside the text).
    virtual void SetTextColor(int position, int count, TColor color) = 0;
    // The format new characters take (the default attributes).
    virtual TRichCharFormat TypingFormat() const = 0;
    virtual void SetTypingFormat(const TRichCharFormat &format) = 0;
    // The emptying, insertions and recolourings between BeginEdit and EndEdit make one change
    // of the text: an editor that lays its text out does it once, at EndEdit, however many
    // pieces an entry is written in. Pairs may nest; nothing else is asked of the editor in
    // between.
    virtual void BeginEdit() {}
    virtual void EndEdit() {}
};

// A position past the end of any text.
inline constexpr int RichTextEnd = 0x7fffffff;

// The entry font and colours of the text options (kept by the settings; the windows hand
// them to the core).
struct TEntryLook {
    QString FontName = QStringLiteral("Microsoft Sans Serif");
    int FontSize = 8;
    int FontStyle = 1;
    int Charset = 1;
    TColor COLBKG_FRAPPE = clWhite;
    TColor COLTXT_FRAPPE = clBlack;
    TColor COLBKG_ANA = RGBColor(239, 239, 239);
    TColor COLTXT_ANAOPVAL = RGBColor(0, 0, 255);
    TColor COLTXT_ANAREVAL = RGBColor(111, 111, 111);
    TColor COLTXT_ANAIMVAL = RGBColor(51, 204, 51);
    TColor COLTXT_ANAERR = RGBColor(255, 0, 0);
    // The entry font with a colour.
    TRichCharFormat Format(TColor color) const;
};

// Writes a plain text into a result box in one colour on back (Part of the result output):
// the box is emptied first; after the first carriage return a line feed is added.
void WriteTextInRichEdit(IRichEditor &edit, const TEntryLook &look, const QString &text,
                         TColor textColor, TColor back);
// Writes a complex value into a result box: signs, real and imaginary parts in their colours.
void ShowValueInRichEdit(IRichEditor &edit, const TEntryLook &look, TComplexData value,
                         TColor realColor, TColor signColor, TColor imagColor, TColor back);
// Inserts an operator template at the caret (head: the part that goes before the caret);
// the name part in the operator colour, the rest in the typing colour. The recolourCount
// characters just before the caret (the part of the name already typed) take the operator
// colour as well.
void InsertTextInRichEdit(IRichEditor &edit, const TEntryLook &look, const QString &text,
                          const QString &head, int recolourCount = 0);

// The calculator window as the analysis reaches it.
class ICalculatorHost {
public:
    virtual ~ICalculatorHost() = default;
    virtual IRichEditor &RichEditExpression() = 0;
    virtual IRichEditor &Edit1() = 0; // x
    virtual IRichEditor &Edit2() = 0; // y
    virtual IRichEditor &Edit3() = 0; // result box
    virtual TEntryLook EntryLook() const = 0;
    // The state of the current entry: 0 error, 1 analysed, 5 text added (and the window's own).
    virtual void SetStatusState(int state) = 0;
    // Writes a status text (carriage returns dropped) into the entry status bar.
    virtual void LabelErreurHasNewText(const QString &text) = 0;
    // x and y of the calculator.
    virtual TComplexData PanelX() const = 0;
    virtual TComplexData PanelY() const = 0;
    virtual void SetPanelX(TComplexData x) = 0;
    virtual void SetPanelY(TComplexData y) = 0;
    virtual void UpdateCursorAndBlockPos(bool withEntryNumber) = 0;
    // "effacer l'entrée courante" (an empty line confirmed on a stored entry).
    virtual void TBItemEffacerEntreeCoursClick() = 0;
    // The real/complex mode command with its complex item, after the analysis has left real
    // mode: the windows follow the complex mode.
    virtual void TBItemModeReelComplexeClick() {}
    // An entry was appended: the view of all entries may be opened.
    virtual void EntryAppended() = 0;
    // After storing: the entry commands follow the current index.
    virtual void EntryCommandsAfterStore() = 0;
    // Offers the analysed definition for memorising: the memorise button and menu item take
    // the caption and show; an empty caption withdraws the offer (button hidden, item off).
    virtual void SetMemoriseOffer(const QString &caption) = 0;
    // The note the memorise command leaves for the next history line (emptied when taken).
    virtual QString TakeHistoryNote() = 0;
    virtual void SetHistoryNote(const QString &note) = 0;
    // One history record, to the history window or kept until it exists.
    virtual void AddHistoryLine(const QString &line) = 0;
    // The history commands of every window enabled ("Historique" of the calculator and of the
    // graph windows).
    virtual void EnableHistoryCommands() {}
};

// The calculator's entries and results (one result per entry) and the current position;
// count means a new entry.
struct TEntryLists {
    QStringList EntryTexts;
    QStringList EntryResults;
    int CurrentEntryIndex = 0;
    QStringList Graph2DEntryTexts, Graph2DCloneEntryTexts, Graph3DEntryTexts,
        Graph3DCloneEntryTexts;
    int Graph2DEntryIndex = 0, Graph2DCloneEntryIndex = 0, Graph3DEntryIndex = 0,
        Graph3DCloneEntryIndex = 0;
    void reset() { *this = TEntryLists(); }
};
TEntryLists &entryLists();

// Stores an analysed calculator entry, whole (a stored line is recalled and analysed again, so
// it is never cut): replaces the current one when it designates a stored entry, else appends
// and moves the index past it. True when it appended.
bool StoreCalculatorEntry(TEntryLists &lists, const QString &text, const QString &result);

// The result record of a calculator entry: "@" + shown text after an error, else the value's
// display text (or a table listing, given as text).
QString ErrorResultRecord(const QString &shownText);

// The error text as shown: the part before the first "|" joined to the part after it.
QString ErrorDisplayText(const QString &errorText);

// The calculator's share of an analysis outcome, in the order the window expects it: the
// status, the result box, the stored entry and the entry commands. The history record is
// written once, at the end of the analysis (AddCalculatorHistoryLine).
void ReportCalculatorError(ICalculatorHost &host, const QString &errorText);
void ReportCalculatorValue(ICalculatorHost &host, TComplexData value);
// A table value: its listing (it begins with "[") is shown and stored.
void ReportCalculatorTable(ICalculatorHost &host, const QString &listing);
// Writes the history record of the calculator's current entry (none when its box is empty);
// the memorise command's note is taken into it.
void AddCalculatorHistoryLine(ICalculatorHost &host);
// The history record of a calculator entry (empty when the entry box holds no text).
QString CalculatorHistoryLine(const QString &entryText, const QString &xText,
                              const QString &yText, const QString &resultBoxText,
                              const QString &note);
// Writes the history record of the current entry of graph window `windowNumber` (1 2D, 2 its
// clone, 5 3D, 6 its clone; none when the window does not exist or its entry box is empty).
// The memorise command's note is taken: it tells a redefinition from a new name.
void AddGraphHistoryLine(ICalculatorHost &host, int windowNumber);
// The history record of a graph window's entry (empty when the entry box holds no text): the
// window's name, the entry, then the status shown under the entry ("analysé et tracé", an
// error message...). "mémorisé" follows "analysé et tracé" as the note says it ("[mémorisé]"
// or "[redéfini]"; "[mémorisé]" without note).
QString GraphHistoryLine(int windowNumber, const QString &entryText, const QString &status,
                         const QString &note);
// Whether the entry box of the calculator or of any graph window holds text.
bool AnyEntryHoldsText(ICalculatorHost &host);

// The entry point of the analysis: a window hands it the text of one of its entry boxes.
class IEntryAnalysis {
public:
    virtual ~IEntryAnalysis() = default;
    virtual void AnalyseEntry(TEntrySource source, const QString &text) = 0;
};

// The analysis the windows call: the one installed, else the entry-line analysis.
IEntryAnalysis &entryAnalysis();
// Installs an analysis (nullptr: back to the entry-line analysis). The caller keeps ownership.
void setEntryAnalysis(IEntryAnalysis *analysis);

// The calculator window while it exists (nullptr otherwise).
ICalculatorHost *calculatorHost();
void setCalculatorHost(ICalculatorHost *host);

} // namespace jorvane
