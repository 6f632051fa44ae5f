/*
 * Paints compiled lines and results into editor controls, with colours passed by the caller or
 * taken from entryColours(). RedrawEntryColoured clears the control and appends the head, the
 * equals sign and the tokens one after another. HighlightInsertedTokens writes no text: it
 * recolours stretches by character position, so the control must already show the same head and
 * tokens. ShowInResultBox handles the separate box for a value or an error. The unit of complex
 * numbers comes from the shared evalState().
 */
#include "language/entry/entrycolouring.h"

#include "language/compiled/cfcomposite.h"
#include "language/hosts/entryeditor.h"
#include "language/optable/namecheck.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// True when every character of the text is a digit or one of "+,-.e" and the unit.
bool onlyNumberCharacters(const QString &text, const QString &unit)
{
    // The unit counts only when it is a single character. An empty text passes, as nothing in it
    // is refused.
    for (QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char('e') || (unit.size() == 1 && c == unit[0]))
            continue;
        return false;
    }
    return true;
}

} // namespace

void RedrawEntryColoured(IEntryEditor *control, int backgroundColour, int textColour,
                         const QString &headText, int operatorColour, int realColour,
                         int imaginaryColour, int errorColour, const CFcomposite &function,
                         const std::vector<bool> &tokenValid, const TBoolArray &headFlags,
                         bool markHeadErrors)
{
    if (!control || !control->IsRichText())
        return;
    control->Clear();
    control->SetBackgroundColor(backgroundColour);
    control->SetWriteStyle(entryColours().POLSTYLE_ALL);

    // A position beyond the flags counts as valid, so a short or empty flag list marks nothing as
    // wrong.
    const auto flag = [&](int i) {
        return std::size_t(i) >= headFlags.size() || headFlags[std::size_t(i)];
    };
    if (!headText.isEmpty()) {
        // The flags go by character of the head, which is why it is appended one character at a
        // time. The flag just after the last character belongs to the equals sign.
        for (int i = 0; i < headText.size(); ++i)
            control->AppendText(QString(headText[i]),
                                markHeadErrors && !flag(i) ? errorColour : textColour);
        control->AppendText(QStringLiteral("="), markHeadErrors && !flag(int(headText.size()))
                                                     ? errorColour
                                                     : operatorColour);
    }

    const QString &unit = evalState().ComplexNumberString;
    for (int i = 0; i < function.TokenCount && i < function.TokenTexts.size(); ++i) {
        const bool valid = std::size_t(i) >= tokenValid.size() || tokenValid[std::size_t(i)];
        const TObjetType kind = function.TokenKinds[std::size_t(i)];
        const QString &text = function.TokenTexts[i];
        const bool numberText = onlyNumberCharacters(text, unit);
        int colour = operatorColour;
        if (!valid) {
            colour = errorColour;
        } else if (kind == ot_Constante || kind == ot_ConstanteRef) {
            // With the unit i, 2i contains it once and is drawn as imaginary, while 2.5 is drawn
            // as real.
            colour = numberText && text.count(unit) == 1 ? imaginaryColour : realColour;
        } else if (kind == ot_Variable || kind == ot_FormalVariable) {
            colour = realColour;
        }
        // These texts skip the removal of blanks below, so a quoted text keeps its spaces.
        if (kind == ot_Constante && !numberText) {
            // A named constant or a quoted text, as it is.
            control->AppendText(text, valid ? operatorColour : errorColour);
            continue;
        }
        // Covers the unit standing alone, whatever the kind of its token.
        if (valid && text == unit)
            colour = imaginaryColour;
        // Most texts have no blank to take out: they are shown as they are, without a copy.
        control->AppendText(text.contains(QLatin1Char(' ')) ? RemoveSpaces(text) : text, colour);
    }
    control->Refresh();
}

void ShowInResultBox(IEntryEditor *control, bool isError, const QString &text,
                     const TComplexData &value)
{
    if (!control || !control->IsRichText())
        return;
    const EntryColours &c = entryColours();
    control->SetWriteStyle(c.POLSTYLE_ALL);
    control->Clear();
    if (isError) {
        control->AppendText(text, c.COLTXT_ANAERR);
    } else {
        control->SetBackgroundColor(c.COLBKG_ANA);
        control->AppendText(VariantToDisplayText(value, evalState().ComplexNumberString),
                            c.COLTXT_ANAREVAL);
    }
    control->Refresh();
}

void HighlightInsertedTokens(IEntryEditor *control, const QString &headText,
                             const CFcomposite &function)
{
    if (!control)
        return;
    const EntryColours &c = entryColours();
    // Positions count from the start of the control. A head of 4 characters and its equals sign
    // put the first token at 5; without a head there is no sign to skip.
    int pos = headText.isEmpty() ? 0 : int(headText.size()) + 1;
    for (int i = 0; i < function.TokenCount && i < function.TokenTexts.size(); ++i) {
        const int length = int(function.TokenTexts[i].size());
        if (std::size_t(i) < function.TokenFlags.size() && function.TokenFlags[std::size_t(i)])
            control->ColourRange(pos, length, c.COLTXT_PAJOUT);
        // Advances for every token, coloured or not, since later positions depend on all the
        // earlier lengths.
        pos += length;
    }
    control->MoveCaretToEnd();
    control->SetBackgroundColor(c.COLBKG_PAJOUT);
    // Set after the recolouring and with the caret at the end, so that further typing uses the
    // common font name, size and style.
    control->SetTypingAttributes(c.POLNAME_ALL, c.POLSIZE_ALL, c.POLSTYLE_ALL);
}

} // namespace jorvane
