// The drawing tools reached by their codes (the headless driver and the benchmarks).
#include "graph2d/tfgraphiques.h"

namespace jorvane {

bool TFGraphiques::ArmToolByCode(int code)
{
    if (code != 0)
        return false;
    UnCheckTBToolBarInsererItems();
    return true;
}

} // namespace jorvane
