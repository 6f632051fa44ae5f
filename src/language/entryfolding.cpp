// Folding of constant arguments.
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until folding is in.
bool FoldConstantArguments(EntryAnalysis &)
{
    return true;
}

} // namespace jorvane
