#pragma once
// Helpers of the function editor of the 2D windows that do not need a window.
#include <QString>

#include <functional>

namespace jorvane {

class TGraph2DCore;

// Removes drawn function r with its sample caches, its place in the drawing order and the
// entry pairs that point at it; the later functions move down one place and every index
// that pointed past r follows.
void RemoveDrawnFunction(TGraph2DCore &core, int r);

// The window caption of a 2D window before any document or illustration.
QString Graph2DBaseCaption(bool clone);

// What shows the description of an operator (its pattern, lower case); none until the
// description window exists.
void SetOperatorDescriptionShower(std::function<void(const QString &pattern)> shower);

} // namespace jorvane
