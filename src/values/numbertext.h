#pragma once
// Numbers typed by the user or read from text (edit boxes, table text files, examples) and
// values written for the result box, listings and tool windows.
// The number settings (BNumberModeReal, ComplexNumberString,
// ComplexNumberStringBeforeImaginary) live in evalState().
#include "values/complexdata.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace jorvane {

class TVariant;

// The lenient parser: "." or "," as separator, an exponent, the unit before or after its
// coefficient ("3+4i", "i4", "2-i", "ie3", "2ie3"), blanks ignored. OK is false when the
// text is not a number; the value is then zero or the part that did convert. "" is 0, OK.
// In real mode the imaginary part is dropped.
TComplexData StrToNumberVariant(const QString &text, const QString &unit, bool &ok);
TComplexData StrToVariantValue(const QString &text, const QString &unit);
// The same with both "i" and "j" taken as the unit, whatever the setting.
TComplexData StrToNumberVariantIJ(const QString &text, bool &ok);
TComplexData StrToVariantValueIJ(const QString &text);
// A value of a table text file as the table writers write it, whatever the number mode, the
// unit and the decimal separator in force: what StrToNumberVariantIJ reads, every finite
// double, and parts that are no finite number, written "INF", "-INF" and "NAN" by the number
// formats ("-INF", "INF+2i", "1E+020-INFi", "NAN+NANi", "iINF" with the unit before). The
// imaginary part is kept in real mode too, as a table file keeps it. OK is false for any
// other text.
TComplexData StrToTableValue(const QString &text, bool &ok);
// Whether C may stand in a text StrToTableValue reads: a digit, a decimal separator, a sign, a
// blank, an exponent or unit letter (either case), a letter of INF or NAN. A text holding any
// other character is no table value: the table readers refuse it as they measure a text,
// before they read a value of it.
bool IsTableValueChar(QChar c);

// The real parts of the first n words of the text (words split at blanks and line breaks);
// a word that is not a number, or a missing word, gives 0.
QList<double> ParseReals(const QString &text, int n);
// ParseReals with six values; always gives 0.
int ParseSixReals(const QString &text, double &v1, double &v2, double &v3, double &v4, double &v5,
                  double &v6);

// The display form without blanks: "3+4i", "3-i", "-2.5i", "1E20+1E-5i", "3+i4" with the
// unit before the coefficient. Parts in the general format (15 digits).
QString VariantToDisplayText(TComplexData value, const QString &unit);
QString VariantToDisplayText(const TVariant &value, const QString &unit);
// The text a number is written back into an entry with: the display form, each part with the
// fewest of 15, 16 and 17 significant digits that reads back as the same double, so that
// analysing the shown entry again computes with the very numbers that were computed with
// (-7.999999999999999 stays so, where the display shows -8).
QString VariantToEntryText(TComplexData value, const QString &unit);
// "0" for zero, else the general format.
QString RealToDisplayText(double x);
// Like VariantToDisplayText with each part written by the pattern ("%-*.*g", "%-*.*f",
// "%-*.*e") with width and precision; the filling blanks of the imaginary part go behind
// the unit. The coefficient is always written, also for ±1.
QString VariantToFormattedText(TComplexData value, const QString &unit, const QString &pattern,
                               int width, int precision);

// One " " in blanks for every blank or no-break space of the text; the others in rest.
void SplitBlanks(const QString &text, QString &blanks, QString &rest);
// True when every character is a digit 0-9 (true for "").
bool IsAllDigits(const QString &text);

// Measures a text in pixels (a window passes its font metrics).
using TTextWidthFunction = std::function<int(const QString &)>;

// Text + tail when it fits in maxWidth (result false); else a prefix of the text + marker
// about maxWidth wide (result true). See the .cpp for how the prefix is chosen.
bool FitTextToWidth(const QString &text, const QString &tail, const QString &marker, int maxWidth,
                    const TTextWidthFunction &measure, QString &result, int &width);

// What the key filter needs to know of an edit or a rich edit.
struct TEditKeyState {
    bool IsRichEdit = false;
    // Rich edits: caret line and column, and the lines of the text.
    int CaretLine = 0;
    int CaretColumn = 0;
    QStringList Lines;
    // Every edit: caret position in the whole text and the text's length.
    int CaretPosition = 0;
    int TextLength = 0;
};

// 0 for a caret key (Qt::Key_Up, Key_Down, Key_Left, Key_Right, Key_Backspace) that would
// leave the text; else the key unchanged.
int FilterEditKey(const TEditKeyState &edit, int key);

} // namespace jorvane
