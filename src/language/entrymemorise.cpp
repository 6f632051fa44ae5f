// The memorise offer and the history line of an entry.
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until the memorise offer is in.
void MemoriseOffer(EntryAnalysis &a)
{
    RemoveTemporaryRows(a);
}

// Provisional: the calculator's own report writes its history line for now.
void WriteHistoryLine(EntryAnalysis &) {}

} // namespace jorvane
