// The companion windows the 2D window opens: option tool windows, operator list, text
// options, value export and viewer; the entry font tool bar.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::RefreshColorsToolWindow() {}
void TFGraphiques::RefreshLabelsToolWindow() {}

} // namespace jorvane
