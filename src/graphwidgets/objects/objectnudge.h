#pragma once
// The arrow keys on the selected drawing objects of a graph window: each moves one pixel.
#include "drawing/objects/objecttables.h"

namespace jorvane {

class TBaseGraphObject;

bool IsArrowKey(int key);
// Moves one object one pixel by an arrow key (vertical steps counted upwards, as the objects
// count them), folding the move into its position.
void NudgeObjectByKey(TBaseGraphObject *object, int key);
// Every selected object moved by the key, texts, groups, shapes and pictures, lines, then the
// band; false when nothing was selected. lineMoved: a line or arrow moved.
bool NudgeSelectedObjects(TGraphObjectTables &tables, int key, bool &lineMoved);

} // namespace jorvane
