#pragma once
// Memorising a definition: the definition an analysis offers in each entry window, and the
// memorise command that stores it as a user operator (a function, a constant or a table) in the
// store of definitions, the operator table, the completion list and the help lists.
#include "language/optable/operatortable.h"
#include "values/numbertext.h"

#include <QString>

namespace jorvane {

// The definition offered for memorising in one entry window.
struct TPendingDefinition {
    CFcompositePtr PendingDefinition;
    QString PendingDefinitionName; // the name part as typed (f(x)), empty for an unnamed one
    QString PendingDefinitionText; // the defining text
    bool PendingDefinitionIsFunction = false;
    void clear() { *this = TPendingDefinition(); }
};

// The offer of an entry window, by its number: 1 main 2D window, 2 its clone, 3 the calculator
// (and the examples window), 4 main 3D window, 5 its clone. Any other number gets a scratch
// offer that is never stored.
TPendingDefinition &pendingDefinition(int window);
// Forgets every offer (tests, new workspace).
void ClearPendingDefinitions();
// The graph window (gwMain2D, gwClone2D, gwMain3D, gwClone3D) whose offer has that number; 0
// for the calculator's and any other.
int GraphWindowOfOffer(int window);
// The offer of window `window` shown with the caption: its memorise button and menu item take
// it, the button's panel shows and the item is enabled. An empty caption withdraws the offer:
// the panel hides, the item is reset and disabled, the offered definition is forgotten.
void ShowMemoriseOffer(int window, const QString &caption);

inline constexpr int MaxStoredFunctionCode = 1000;

enum class TMemoriseOutcome { Nothing, Memorised, Redefined, SlotLimit, FunctionLimit, NoMemory };

struct TMemoriseResult {
    TMemoriseOutcome Outcome = TMemoriseOutcome::Nothing;
    int Slot = 0;   // the slot of FCompositeTable that holds the definition
    int Row = -1;   // its row of the operator table
    QString Head;   // the head it is stored under
    int StoredClass = 0; // 7 function, 8 constant, 9 table
};

// Who stores an offered definition: the memorise command (the window's button or items), or the
// analysis of the line that offered it, storing it at once.
enum class TMemoriseFrom { Command, Analysis };

// The memorise command of window `window`: stores its offered definition and withdraws the
// offer. Refusals (storage limits, lack of memory) are reported by message and store nothing.
// An empty offer stores nothing. The history's tag ("[mémorisé]", "[redéfini]") of a definition
// the analysis stores goes on that analysis's own record; the command's goes on a line of its
// own.
TMemoriseResult MemoriseCandidate(int window, TMemoriseFrom from = TMemoriseFrom::Command);

// The width in pixels of a text in the memorise button's font; the window installs its own
// measure (the core's default counts 6 pixels a character).
TTextWidthFunction &memoriseCaptionMeasure();
// The caption of the memorise button, cut to its width: `text` followed by " ?", or the start
// of it ended by "...?".
QString MemoriseCaption(const QString &text);
inline constexpr int MemoriseCaptionWidth = 200;

} // namespace jorvane
