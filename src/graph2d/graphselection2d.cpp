// The hidden key receiver of the 2D window and the selection of the graph as a whole.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

// Until the receiver exists: the graph is never selected.
void TFGraphiques::SetEditKeyReceiverFocused() {}
void TFGraphiques::EditKeyReceiverExit() {}
void TFGraphiques::UnSelectGraph() { GraphSelectedFlag = false; }
void TFGraphiques::ImageGraphiqueDblClick(QObject *, int, int) {}

} // namespace jorvane
