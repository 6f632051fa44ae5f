// Assignment of table elements (a head with square brackets).
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until assignment is in.
bool CheckTableAssignment(EntryAnalysis &)
{
    return true;
}
void ApplyTableAssignment(EntryAnalysis &) {}

} // namespace jorvane
