#pragma once
// The shape kinds as the shape panel offers them: their names, the chooser's kinds and rows,
// the kind each object kind is shown as, and the rules that enable the fill and drawing-mode
// submenus.
#include <QStringList>

#include <array>

#include "language/engine/commondecl.h"

namespace jorvane {

class TBitMapObject;

// Names shown for the kinds of shape and picture objects (hints, the shape editor, the 3D
// window), indexed by TBitMapObjectType, with one spare entry "?" after the last kind.
const QStringList &BitMapObjectTypeNames();

inline constexpr int ShapeChooserCount = 33;
// The chooser's kinds in menu order: every kind from the arc to the disk but the special cases
// shown as their general kind (circle, square, cube, sphere, cylinder, equilateral and
// horizontal triangles, horizontal hexagon).
const std::array<TBitMapObjectType, ShapeChooserCount> &ShapeChooserKinds();
// Whether a row of the chooser ends after item index (rows of 5, 5, 5, 5, 5, 4 and 4).
bool ShapeChooserRowEndsAfter(int index);
// The kind the chooser checks for an object kind (botNone for the kinds before the arc).
TBitMapObjectType ShapeChooserKind(TBitMapObjectType kind);
// The kind whose picture stands for an object kind on the text panel's "Dessin..." item.
TBitMapObjectType DessinPictureKind(TBitMapObjectType kind);
bool IsPictureKind(TBitMapObjectType kind);
// The fill submenu is enabled: not a picture unless drawn transparently, not an arc nor an
// open free shape, a free polygon of 3 points at least.
bool ShapeFillAllowed(const TBitMapObject &o);
// The drawing-mode submenu is enabled: not an open free shape nor a free polygon of fewer
// than 3 points.
bool ShapeCopyModeAllowed(const TBitMapObject &o);

} // namespace jorvane
