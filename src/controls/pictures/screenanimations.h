#pragma once
// The save, open and memorise animations: a rectangle that shrinks into a window (saved),
// grows out of it (opened) or flies from a memorised edit to its window's menu bar, drawn on a
// transparent layer above the screen that takes no input. While one runs no entry is analysed.
#include <QRect>

class QWidget;

namespace jorvane {

// The rectangle of the save (Save true) or open animation t milliseconds after its start, in
// the client coordinates of a client area of size Client (empty past 300 ms).
QRect SaveOpenAnimationRect(bool save, int t, QSize client);
// The memorise rectangle t milliseconds after its start: each edge moved linearly from From to
// To over 400 ms.
QRect MemoAnimationRect(const QRect &from, const QRect &to, int t);

// Start the animation on Target; nothing while it already runs, while the program is closing,
// without a target or with one not shown.
void StartSaveAnimation(QWidget *target);
void StartOpenAnimation(QWidget *target);
// From the client area of Edit to point (110, 0) of MenuBar.
void StartMemoAnimation(QWidget *edit, QWidget *menuBar);

// An animation runs: entries are not analysed meanwhile.
bool AnimationRunning();
// The window the running save (Save true) or open animation shrinks into or grows out of;
// nullptr when none runs.
QWidget *RunningAnimationWindow(bool save);
// The program is closing: no animation starts any more.
void SetAnimationsClosing(bool closing);

} // namespace jorvane
