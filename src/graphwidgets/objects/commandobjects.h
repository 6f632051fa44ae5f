#pragma once
// The objects the graph commands of an entry line put on a graph window, made the same way by
// the 2D and 3D windows: appended on top in the window's default style, placed in world
// coordinates of the shown domain, drawn once, and taken back when they showed nothing.
#include "drawing/objects/drawinghost.h"
#include "language/entry/graphcommandtarget.h"

#include <functional>

class QWidget;

namespace jorvane {

// The size command of a graph window whose picture follows the window: the window grows or
// shrinks by (dW, dH), its growth kept within the screen's height, and is laid out at once.
void ResizeWindowForCommand(QWidget &window, int dW, int dH);
// The window's pending layout done now, as the command reads the sizes right after.
void SettleCommandLayout(QWidget &window);

// Redraw: shows the window when hidden and draws its picture with the new object.
// Kept: the object drew something and stays; Dropped: taken back, the depth table rebuilt;
// Failed: memory ran out, the message was shown and nothing is left of the object.
TGraphCommandOutcome AddCommandLine(IDrawingHost &host, const TGraphCommandDomain &domain,
                                    const std::function<void()> &redraw, double x1, double y1,
                                    double x2, double y2, bool arrow);
TGraphCommandOutcome AddCommandShape(IDrawingHost &host, const TGraphCommandDomain &domain,
                                     const std::function<void()> &redraw, TBitMapObjectType kind,
                                     double x1, double y1, double x2, double y2);
// A text object reading "texte" when it would show nothing as it is made.
TGraphCommandOutcome AddCommandText(IDrawingHost &host, const TGraphCommandDomain &domain,
                                    const std::function<void()> &redraw, double x, double y);

} // namespace jorvane
