#pragma once
// What the entry boxes of the 2D and 3D graph windows share when they show an entry of their
// list: the text in the look of an entry recalled or of a function drawn now, or the empty
// box in the typing look past the last entry.
#include <QString>
#include <QStringList>

#include "common/canvas/colors.h"

namespace jorvane {

class TEntryRichEdit;

struct TShownEntry {
    int State = 4;        // the entry status: 2 recalled, 3 drawn now, 4 typing
    QString Status;       // "analysé", "fonction actuellement tracée" or "?"
    bool Previous = false; // an earlier entry exists (the Up button)
    bool Next = false;     // a later entry or the new one exists (the Down button)
};

// Shows entry `index` of `texts` in `box` (index == count: the empty new entry), with the caret
// at the start or the end. drawnFunction: the entry draws a function now, of colour
// drawnColour.
TShownEntry ShowGraphEntry(TEntryRichEdit &box, const QStringList &texts, int index, bool drawnFunction,
                           TColor drawnColour, bool caretToStart);

} // namespace jorvane
