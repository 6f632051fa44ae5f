#pragma once
// The definition a window keeps for its memorise command: a copy of the last definition that
// window analysed, and whether all of its formal arguments occur in it. Every new analysis in
// that window forgets it first.
#include "language/optable/operatortable.h"

namespace jorvane {

struct TMemoriseCandidate {
    CFcompositePtr Function;       // the copy offered for memorising, or nothing
    bool HasArgs = false;          // a function whose formal arguments are all used
    void reset()
    {
        Function.reset();
        HasArgs = false;
    }
};

// The candidate of a window by its number: 1 main 2D window, 2 its clone, 3 the calculator,
// 4 the examples window, 5 main 3D window, 6 its clone. Any other number gives a spare record.
TMemoriseCandidate &memoriseCandidate(int windowNumber);

} // namespace jorvane
