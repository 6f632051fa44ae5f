#pragma once
// What the entry boxes of the calculator and of the graph windows share at each key: the keys
// that send a recalled or analysed entry back to typing, the status texts of the entry number
// and the caret, the return to the typing look, and the recall of the previous and next valid
// entries with the arrow keys.
#include <QString>
#include <QTextEdit>

#include <functional>

#include "language/hosts/analysishost.h"

namespace jorvane {

class TEntryRichEdit;

// True when a caret key or Backspace would leave the text of Edit and is to be dropped.
bool TextEditDropsKey(const QTextEdit &edit, int key);

// False for the keys that leave the entry as it is (moves, modifiers, Enter, Esc, Insert,
// function keys); Backspace changes it unless the caret is at the very start.
bool ModifiesEntry(int key, bool caretAtStart);

// "Entrée   2" and "Li   1  Col   4" (numbers from 1).
QString EntryNumberText(int number);
QString CaretText(int line, int column);

// The entry box back in the typing look: a text added by the analysis (its background is
// addedBack) is written again whole in the typing format; the typing format and background
// follow.
void ApplyTypingLook(TEntryRichEdit &box, const TEntryLook &look, TColor addedBack);

// The index of the previous and the next valid entry within 0 .. count (never wraps).
int PreviousEntryIndex(int index);
int NextEntryIndex(int index, int count);

// The arrow keys of an entry box: Up on line 0, or on line 1 when the previous key was an Up
// that left the caret there (the line of a wrapped entry that Up could not leave), recalls
// the previous entry; Down on the last line the next one.
class TEntryRecallKeys {
public:
    struct Actions {
        std::function<void()> BackToTyping; // an editing key on the entry
        std::function<void()> Previous;     // only called while previousEnabled
        std::function<void()> Next;         // only called while nextEnabled
    };
    // Runs one key-down; true when the key is consumed (a recall, or a caret key that would
    // leave the text). Enter is left to the caller and never consumed here.
    bool KeyDown(TEntryRichEdit &box, int key, bool previousEnabled, bool nextEnabled,
                 const Actions &actions);
    // A menu or a click between two keys: the next Up starts afresh.
    void Forget() { UpRepeatedOnSameLine = false; }

    bool LastKeyWasUp = false;
    int LastUpLine = 0;
    bool UpRepeatedOnSameLine = false;
};

} // namespace jorvane
