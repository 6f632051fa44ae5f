#pragma once
// Grouping the selected drawing objects of a graph window and dissolving the selected groups,
// the same in the 2D and 3D windows; the one selected object the "modifier" item edits.
#include <QImage>
#include <QPoint>

namespace jorvane {

struct TGraphObjectTables;
class IDrawingHost;
class TBaseGraphObject;
class TGroupObject;
class TSelectObject;

// The selected objects the grouping counts: shapes, texts, lines and groups with members.
int SelectedGroupableCount(const TGraphObjectTables &tables);

// A group that has no members or is a passing copy carrier never counts as selected.
bool GroupCountsSelected(const TGroupObject &g);

// The selected objects (groups with members count as one) made one new group, the last of
// the groups; null with fewer than two. copyCarrier: the group takes copies of the selection
// and the window's objects stay as they were. A group frame drawn round nothing goes first
// (inserted is cleared when it was that frame).
TGroupObject *GroupSelectedObjects(IDrawingHost *owner, QImage *bitmap, TGraphObjectTables &t,
                                   double xMin, double xMax, double yMin, double yMax,
                                   bool copyCarrier, TBaseGraphObject *&inserted);

// Puts the one selected object on the clipboard (groups first, then pictures and shapes, texts,
// lines; its pending turn or offsets applied first), else the selection frame when given.
void CopySelectedObject(TGraphObjectTables &t, TSelectObject *frame);

// The copy carriers left by a copy go; true when one went.
bool DropCopyCarriers(TGraphObjectTables &t);

// Every selected group with members gives its members back and goes; false when none was
// selected.
bool UngroupSelectedGroups(TGraphObjectTables &t, TBaseGraphObject *&inserted);

// The one selected object (groups with members, texts, lines, shapes, in that order) and the
// picture point its editor panel opens at; null when not exactly one is selected. kindFlag:
// the pick flag of its kind (11 text, 13 line, 14 shape, 15 group), index: its place in its
// list.
TBaseGraphObject *SelectedObjectToModify(TGraphObjectTables &t, QPoint &at, int &kindFlag, int &index);

} // namespace jorvane
