#pragma once
// The stacking order of a graph window's drawing objects and functions ("mettre au premier
// plan", "mettre à l'arrière-plan", "avancer", "reculer"), the erasing of the selected
// objects and of those not kept when a new function replaces the graph: the same in the 2D
// and 3D windows.
#include <functional>
#include <vector>

namespace jorvane {

struct TGraphObjectTables;
class TBaseGraphObject;

enum class TOrderMove { Front, Back, Forward, Backward };

enum class TOrderResult {
    NoObject,  // nothing is selected or edited
    Unchanged, // the object already stands where the move would take it
    Moved,
};

// The current object (the first of the depth table that is selected or has its editor panel
// open) moved: to depth 1 or the highest depth, or one step; the others make room, so the
// depths stay the permutation they were.
TOrderResult MoveCurrentObjectDepth(TGraphObjectTables &tables, TOrderMove move);

// The objects the order submenu acts on (selected, or edited: a group only with members);
// depth: the depth of the last one counted.
int CountOrderedObjects(TGraphObjectTables &tables, int &depth);

// The last place of `function` in the drawing order moved to the front (the end), the back
// (the start) or one step; false when it is not there or cannot move that way.
bool MoveFunctionInOrder(std::vector<int> &order, int function, TOrderMove move);
// The last place of `function` in the drawing order; -1 when none.
int LastPlaceInOrder(const std::vector<int> &order, int function);

struct TEraseResult {
    bool Erased = false;      // an object or the selection frame went
    bool LineErased = false;  // a line or arrow went (the fill zones must be found again)
    bool FreeShapeEnded = false; // the shape built point by point went
    int LastDepth = 0;        // the depth of the one erased last
};

// Every selected text, line, shape or picture and group freed (in that order, each list in
// its order, each seen by onErase first), then the selected selection frame; the objects above
// the depth of the one erased last move down one place. The depth table is not rebuilt.
TEraseResult EraseSelectedObjects(TGraphObjectTables &tables,
                                  const std::function<void(TBaseGraphObject &)> &onErase = {});

// A new function replaces the graph: every text, line, shape or picture, group and fill zone
// not kept (BHandled false) freed, each list in its order (each object seen by onErase first;
// fill zones are not). The kept ones keep their order; their depths close up so that they stay
// in the order they were, ties kept. The depth table is not rebuilt. Erased: something went.
TEraseResult EraseUnkeptObjects(TGraphObjectTables &tables,
                                const std::function<void(TBaseGraphObject &)> &onErase = {});

} // namespace jorvane
