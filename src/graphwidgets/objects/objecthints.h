#pragma once
// The hint a graph window shows over one of its drawing objects, the same in the 2D and 3D
// windows.
#include <QString>

namespace jorvane {

class TBaseGraphObject;

// "zone de texte", "ligne" or "flêche", the shape's name in lower case, "groupe d'objets";
// empty for a selected object (its marks show it already), the graph background and the
// selection frame.
QString DrawingObjectHint(const TBaseGraphObject &object);

} // namespace jorvane
