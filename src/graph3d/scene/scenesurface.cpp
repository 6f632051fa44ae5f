/*
 * Copies a height field's placement to its scene node; without a field nothing changes.
 */
#include "graph3d/scene/scenesurface.h"

#include "graph3d/surfaces/extheightfield.h"

namespace jorvane {

void TSceneSurface::FollowField()
{
    if (!Field)
        return;
    Position = Field->Position;
    SetDirection(Field->Direction);
    SetUp(Field->Up);
}

} // namespace jorvane
