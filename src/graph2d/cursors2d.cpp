// The pointers of the drawing tools: a small cross beside the tool's icon.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::MakeInsertCursors() {}

} // namespace jorvane
