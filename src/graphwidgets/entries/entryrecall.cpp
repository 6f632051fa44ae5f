/*
 * Fills an entry box with one entry of a list, or empties it for typing, and returns the state,
 * status text and button flags that go with it. The text options supply the colours for the three
 * looks. Text and format are set before the caret, whose end position is taken from the new text.
 */
#include "graphwidgets/entries/entryrecall.h"

#include "controls/entries/entryrichedit.h"
#include "settings/textoptions.h"

#include <QToolTip>

namespace jorvane {

TShownEntry ShowGraphEntry(TEntryRichEdit &box, const QStringList &texts, int index, bool drawnFunction,
                           TColor drawnColour, bool caretToStart)
{
    const TextOptions &t = textOptions();
    const TEntryLook look = EntryLookFromTextOptions();
    const int n = int(texts.size());
    TShownEntry shown;
    if (index >= 0 && index < n) {
        box.Clear();
        TRichCharFormat format;
        if (!drawnFunction) {
            shown.State = 2;
            shown.Status = QStringLiteral("analysé");
            box.SetBackColor(t.COLBKG_RAPPEL);
            format = look.Format(t.COLTXT_RAPPEL);
        } else {
            shown.State = 3;
            shown.Status = QStringLiteral("fonction actuellement tracée");
            box.SetBackColor(t.COLBKG_SUPERPO);
            format = look.Format(t.BCOLFUNCTION_SUPERPO ? drawnColour : t.COLTXT_SUPERPO);
            format.Style |= t.POLSTYLE_SUPERPO;
        }
        box.SetAllText(texts[index], format);
        box.SetTypingFormat(format);
        shown.Previous = index >= 1;
        // True even on the last entry, because the empty new one follows it. With 3 texts, index 2
        // gives Previous and Next, index 3 gives Previous alone.
        shown.Next = true;
    } else {
        box.SetBackColor(t.COLBKG_FRAPPE);
        box.SetAllText(QString(), look.Format(t.COLTXT_FRAPPE));
        shown.State = 4;
        shown.Status = QStringLiteral("?");
        shown.Previous = n > 0;
        shown.Next = false;
    }
    box.SetCaretPosition(caretToStart ? 0 : int(box.Text().size()));
    box.setToolTip(box.Text());
    QToolTip::hideText();
    return shown;
}

} // namespace jorvane
