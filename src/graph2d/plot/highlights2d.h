#pragma once
// Names shown for the kinds of shape and picture objects (hints, the shape editor, the 3D
// window), indexed by TBitMapObjectType, with one spare entry "?" after the last kind.
#include <QStringList>

namespace jorvane {

const QStringList &BitMapObjectTypeNames();

} // namespace jorvane
