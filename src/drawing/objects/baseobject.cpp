/*
 * Gives the hooks empty bodies, so a kind that overrides none of them can still be called through
 * a base pointer.
 */
#include "drawing/objects/baseobject.h"

namespace jorvane {

void TBaseGraphObject::EmptyHook0() {}
void TBaseGraphObject::EmptyHook1() {}
void TBaseGraphObject::EmptyHook2(double, double) {}
void TBaseGraphObject::EmptyHook3(double, double, double, double) {}
void TBaseGraphObject::EmptyHook4(double, double, double, double) {}
void TBaseGraphObject::EmptyHook5(double) {}
void TBaseGraphObject::EmptyHook6(double) {}

} // namespace jorvane
