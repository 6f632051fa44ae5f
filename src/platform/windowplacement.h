#pragma once
// Where the program's windows go on the screen. Every window the program opens, moves or
// resizes lies inside the screen's available area: moved back left or up first, made smaller
// only when it is larger than the area. A window opened over another of the program's is
// offset until the other's title bar can still be reached, made smaller where the screen has
// no room to offset it. A dialog opens centred over the window it belongs to, and while it opens
// (until the user acts on it) it is placed again for every size, frame or place the window
// system gives it late. One application filter, installed by the program's start-up, does it
// for every window whatever code opened it, reasoning with the frames the window system draws
// round the windows (and placing them again once it has framed them); the commands only say
// where a window goes first (the places of their own, as the top right of the screen or the
// centre of the desktop), and the rules below are pure, for tests.
#include <QList>
#include <QMargins>
#include <QFlags>
#include <Qt>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QDialog;
class QWidget;

namespace jorvane {

// A frame fitted into the area for its opening: no larger than the area (never below the
// minimum), then moved back into it, left or up first.
QRect FitFrameIntoArea(QRect frame, QSize minimum, QRect area);

// The grip of a window: where its title bar starts, a strip `step` pixels high and three steps
// wide (the frame's width when narrower) at its frame's top-left corner, room enough to take
// the title bar with the mouse. A window covers another when it covers any part of the other's
// grip.
QRect WindowGrip(QRect frame, int step);

// A frame opened over the frames of other windows, offset by steps of `step` pixels (the
// program takes the height of the window's title bar, at least 32): down, then sideways, the
// nearest place first, until it covers none of their grips. A step past the area's bottom or
// right edge makes the frame smaller there, down to `minimum`; a frame that cannot shrink so
// is moved back into the area (and steps up or left). Unchanged when it covers none; where no
// place clears them all, the one that covers the fewest.
QRect CascadeFrame(QRect frame, const QList<QRect> &others, QRect area, int step, QSize minimum = QSize());

// A frame of the size centred over another rectangle (the frame of the window it belongs to, or
// the screen's area), halves rounded toward the top left.
QRect CentredFrame(QSize frame, QRect over);

// The window, shown next, opens at the top of the available area with its frame's right edge
// `margin` pixels from the area's right edge (its frame as the window system gives it when it
// shows), then is fitted and offset as any other.
void PlaceAtTopRight(QWidget &window, int margin);

// The window, shown next, opens centred over the frame of the window `owner` is in, or centred
// on the available area without an owner (a dialog centred on the desktop), its frame inside
// the area: placed as it shows, for the size it shows at, never before. A dialog (a window of
// the dialog type) shown without a place of its own opens so over its parent's window.
void PlaceOver(QWidget &window, const QWidget *owner);

// The margins of the frame the window system draws round the window; while it has told them
// not yet (a window just shown, or being framed again), those of another window of the program,
// of its kind when there is one: where the window's frame will lie.
QMargins WindowFrameMargins(const QWidget &window);

// The inner size the placement last gave the window, making it smaller to fit the area or to
// keep the title bar of another window within reach; an invalid size when it has given none
// since the window last showed. A window telling the user's sizing from its own takes it as its
// own.
QSize SizeGivenByPlacement(const QWidget &window);

// The parent of a dialog opened by a command that does not know its window: the window the user
// works in (the one last clicked or typed in, else the active one), else `fallback`.
QWidget *DialogParent(QWidget *fallback);

// The frame of the program's dialogs: a title, the system menu and a close button, no minimise
// or maximise button.
Qt::WindowFlags DialogWindowFlags();
// Gives a dialog that frame; it opens centred over its parent's window (PlaceOver). Every
// dialog the program makes from a stock one (file, print, page set-up) goes through it, made
// with the window it is opened from as parent.
void PrepareDialog(QDialog &dialog);

// The frame margins the window system has given a window so far (null while it has framed it
// not yet); tests stand in for a window system that frames a window late. None: the window
// system's own.
using FrameMarginsSource = std::function<QMargins(const QWidget &window)>;
void setFrameMarginsSource(FrameMarginsSource source);

// The application filter that places every window (installed by the program's start-up, at
// once or, without an application yet, when it is made).
void InstallWindowPlacement();
bool WindowPlacementInstalled();
void RemoveWindowPlacement();

} // namespace jorvane
