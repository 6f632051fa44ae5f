#pragma once
// The common ancestor of the drawing objects kept in a graph window's depth table: the
// drawing depth (larger is drawn later, on top) and the kind of object, which the windows
// read before calling a kind's own operations.
#include "language/engine/commondecl.h"

#include <cstdint>
#include <vector>

namespace jorvane {

class TBaseGraphObject {
public:
    virtual ~TBaseGraphObject() = default;

    // Seven operations that do nothing; kept so that every kind shares one table of them.
    virtual void EmptyHook0();
    virtual void EmptyHook1();
    virtual void EmptyHook2(double a, double b);
    virtual void EmptyHook3(double a, double b, double c, double d);
    virtual void EmptyHook4(double a, double b, double c, double d);
    virtual void EmptyHook5(double a);
    virtual void EmptyHook6(double a);

    int32_t IZProf = 0;
    TGraphObjectType GraphObjectType = gotBitMapObject;
};

// A window's depth table: the objects it draws, not owned.
using TArrayBaseGraphObject = std::vector<TBaseGraphObject *>;

} // namespace jorvane
