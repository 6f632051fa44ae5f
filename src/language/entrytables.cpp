// Table literals, square brackets, the argument checks and semicolons, constant indexing.
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until the table and argument passes are in.
bool RunTableAndArgumentPasses(EntryAnalysis &)
{
    return true;
}

} // namespace jorvane
