/*
 * Holds the one PlottingState and answers, per window slot, whether integ may run on the curve
 * being drawn; slot numbers out of range are ignored or get the permissive answer.
 */
#include "operators/plottingstate.h"

#include <algorithm>

namespace jorvane {

namespace {

bool validSlot(int slot)
{
    return slot >= 0 && slot < PlottingSlotCount;
}

} // namespace

PlottingState &plottingState()
{
    static PlottingState state;
    return state;
}

void PlottingState::StartDrawingPass(int slot, int curveCount)
{
    if (!validSlot(slot))
        return;
    PlottingSlot &s = Slots[size_t(slot)];
    // A negative count becomes 0; cast directly to size_t it would ask for a huge vector.
    s.IntegAllowed.assign(size_t(std::max(curveCount, 0)), true);
    s.ExpertDepth = 0;
}

int PlottingState::CurrentSlot() const
{
    int current = -1;
    // No early exit: with slots 0 and 2 plotting, 2 wins.
    for (int k = 0; k < PlottingSlotCount; ++k)
        if (Slots[size_t(k)].plotting())
            current = k;
    return current;
}

bool PlottingState::IntegAllowedFor(int slot) const
{
    if (!validSlot(slot))
        return true;
    const PlottingSlot &s = Slots[size_t(slot)];
    return s.Curve < 0 || size_t(s.Curve) >= s.IntegAllowed.size() || s.IntegAllowed[size_t(s.Curve)];
}

void PlottingState::ForbidInteg(int slot)
{
    if (!validSlot(slot))
        return;
    PlottingSlot &s = Slots[size_t(slot)];
    // Lasts until StartDrawingPass refills the flags.
    if (s.Curve >= 0 && size_t(s.Curve) < s.IntegAllowed.size())
        s.IntegAllowed[size_t(s.Curve)] = false;
}

} // namespace jorvane
