#pragma once
// Where the program's windows go on the screen. Every window the program opens, moves or
// resizes lies inside the screen's available area: moved back left or up first, made smaller
// only when it is larger than the area. A window opened over another of the program's is
// offset until the other's title bar can still be reached. One application filter, installed
// by the program's start-up, does it for every window whatever code opened it; the commands
// only say where a window goes first (the places of their own, as the top right of the
// screen), and the rules below are pure, for tests.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace jorvane {

// A frame fitted into the area for its opening: no larger than the area (never below the
// minimum), then moved back into it, left or up first.
QRect FitFrameIntoArea(QRect frame, QSize minimum, QRect area);

// The grip of a window: the square of `step` pixels at its frame's top-left corner, where its
// title bar starts. A window covers another when it covers any part of the other's grip.
QRect WindowGrip(QRect frame, int step);

// A frame opened over the frames of other windows, offset by steps of `step` pixels (the
// program takes the height of the window's title bar, at least 32): down, then sideways (up or
// left where the area has no room that way), the nearest place first, until it covers none of
// their grips; each place kept inside the area. Unchanged when it covers none; where no place
// clears them all, the one that covers the fewest.
QRect CascadeFrame(QRect frame, const QList<QRect> &others, QRect area, int step);

// The window, shown next, opens at the top of the available area with its frame's right edge
// `margin` pixels from the area's right edge (its frame as the window system gives it when it
// shows), then is fitted and offset as any other.
void PlaceAtTopRight(QWidget &window, int margin);

// The application filter that places every window (installed by the program's start-up, at
// once or, without an application yet, when it is made).
void InstallWindowPlacement();
bool WindowPlacementInstalled();
void RemoveWindowPlacement();

} // namespace jorvane
