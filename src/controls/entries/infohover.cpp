/*
 * Keeps two program-wide values behind accessor functions, the last info point and the window
 * factory, each in a function-local static that is built at its first use.
 */
#include "controls/entries/infohover.h"

#include <cstdlib>

namespace jorvane {

QPoint &LastOperatorInfoPosition()
{
    static QPoint last(-1, -1);
    return last;
}

bool FarFromLastOperatorInfo(QPoint p)
{
    const QPoint last = LastOperatorInfoPosition();
    // Far needs more than 3 on one axis: from (10, 10), x = 13 is still near and x = 14 is far.
    return std::abs(p.x() - last.x()) > InfoRelaxDistance ||
           std::abs(p.y() - last.y()) > InfoRelaxDistance;
}

namespace {

TOperatorInfoFactory &factory()
{
    static TOperatorInfoFactory f;
    return f;
}

} // namespace

void setOperatorInfoFactory(TOperatorInfoFactory f)
{
    factory() = std::move(f);
}

const TOperatorInfoFactory &operatorInfoFactory()
{
    return factory();
}

} // namespace jorvane
