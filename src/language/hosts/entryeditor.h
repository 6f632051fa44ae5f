#pragma once
// What the analysis needs of the windows it reports to: the entry controls it redraws in
// colours, the result boxes, the error labels and the analysis states of the calling windows,
// and the calculator's x and y values. The window layer implements these; tests use fakes.
#include "values/complexdata.h"

#include <QString>

namespace jorvane {

class IFunctionOwner;

// An entry or result control. Colours are 0x00BBGGRR values, font styles the bits of the text
// options (bold 1, italic 2, underline 4, strike-out 8).
class IEntryEditor {
public:
    virtual ~IEntryEditor() = default;
    // Only a rich text control is redrawn in colours.
    virtual bool IsRichText() const = 0;
    virtual void Clear() = 0;
    virtual void SetBackgroundColor(int colour) = 0;
    // The style of the text written next.
    virtual void SetWriteStyle(int fontStyle) = 0;
    // Appends text at the end in the colour.
    virtual void AppendText(const QString &text, int colour) = 0;
    // Colours characters [start, start + length) of the text.
    virtual void ColourRange(int start, int length, int colour) = 0;
    virtual void MoveCaretToEnd() = 0;
    // Font of what the user types next.
    virtual void SetTypingAttributes(const QString &fontName, int size, int fontStyle) = 0;
    // Replaces the whole text (plain controls too).
    virtual void SetPlainText(const QString &text) = 0;
    virtual void Refresh() = 0;
};

// The entry colours and typing font of the text options; the settings layer keeps this copy
// up to date. Defaults are those of a fresh installation.
struct EntryColours {
    int COLTXT_FRAPPE = 0;
    int COLBKG_ANA = 15724527;      // RGB(239, 239, 239)
    int COLTXT_ANAOPVAL = 16711680; // blue
    int COLTXT_ANAREVAL = 7303023;  // RGB(111, 111, 111)
    int COLTXT_ANAIMVAL = 3394611;  // RGB(51, 204, 51)
    int COLTXT_ANAERR = 255;        // red
    int COLBKG_PAJOUT = 13619151;   // RGB(207, 207, 207)
    int COLTXT_PAJOUT = 16777215;   // white
    QString POLNAME_ALL = QStringLiteral("Microsoft Sans Serif");
    int POLSIZE_ALL = 8;
    int POLSTYLE_ALL = 1;
    void reset() { *this = EntryColours(); }
};
EntryColours &entryColours();

// Calling contexts of an analysis.
enum TAnalysisContext : int {
    acNone = 0,
    acGraph2D = 1,
    acCalculator = 2,
    acGraph3D = 3,
    acExamples = 4,
    acCalculatorX = 5,
    acCalculatorY = 6
};

// The windows an analysis reports to, by calling context. Every member may return nullptr /
// do nothing when the window does not exist.
class IAnalysisWindows {
public:
    virtual ~IAnalysisWindows() = default;
    // The expression entry of the context (or the calculator's x or y edit).
    virtual IEntryEditor *EntryControl(int context) = 0;
    // The result box of the calculator or of the examples window.
    virtual IEntryEditor *ResultBox(int context) = 0;
    virtual void SetAnalysisState(int context, int state) = 0;
    virtual void LabelErreurHasNewText(int context, const QString &text) = 0;
    // A graph window's "effacer l'entrée courante" command (an empty line confirmed while
    // the window shows a stored entry), by window number: 1 2D, 2 2D clone, 5 3D, 6 3D clone.
    virtual void TBItemEffacerEntreeCoursClick(int /*windowNumber*/) {}
    // The graph window that owns the function compiled from its entry (contexts 1 and 3).
    virtual IFunctionOwner *FunctionOwner(int /*context*/) { return nullptr; }
    // The windows this one hands the other contexts to (window layers chain their reports);
    // nullptr at the end of the chain.
    virtual IAnalysisWindows *NextAnalysisWindows() const { return nullptr; }
};
// The values of the calculator's x and y edits. The calculator keeps them current; the tokens of
// its entries refer to these cells, so an evaluation reads the values as they stand.
struct CalculatorPanels {
    TComplexData PanelX = ComplexZero;
    TComplexData PanelY = ComplexZero;
    void reset() { *this = CalculatorPanels(); }
};
CalculatorPanels &calculatorPanels();

// nullptr while no window layer is attached.
IAnalysisWindows *analysisWindows();
void setAnalysisWindows(IAnalysisWindows *windows);
// The windows a window layer installed (nullptr when none: analysisWindows() then serves the
// calculator's contexts itself).
IAnalysisWindows *installedAnalysisWindows();
// Whether the windows are the installed ones or in the chain they hand contexts to.
bool AnalysisWindowsInstalled(const IAnalysisWindows *windows);

} // namespace jorvane
