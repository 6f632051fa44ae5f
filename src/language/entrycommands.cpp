// The command pass of the analysis.
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until the commands are in.
bool RunCommandPass(EntryAnalysis &)
{
    return true;
}

} // namespace jorvane
