// The drawing tools reached by their codes (the headless driver and the benchmarks).
#include "graph2d/window/tfgraphiques.h"

#include <QToolBar>

namespace jorvane {

bool TFGraphiques::ArmToolByCode(int code)
{
    // The tool-bar items carry their tool's code.
    for (QToolBar *bar : {TBToolbarMouseMode, TBToolbarInserer}) {
        if (!bar)
            continue;
        for (QAction *item : bar->actions())
            if (!item->isSeparator() && item->data().toInt() == code &&
                (code != 0 || item == TBItemNormalMode)) {
                TBItemRectangleObjectToolBarClick(item);
                return InsertToolCode == code;
            }
    }
    return false;
}

} // namespace jorvane
