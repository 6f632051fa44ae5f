// Registration of graph functions, the graph entry lists and the redraw.
#include "language/entryanalysis.h"

namespace jorvane {

// Provisional until the graph windows' side is in.
void RegisterGraphFunction(EntryAnalysis &) {}
void StoreGraphEntry(EntryAnalysis &) {}

} // namespace jorvane
