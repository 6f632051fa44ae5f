#pragma once
// The window of every tool tip of the program: no frame, a pointer at its top left, the
// user's colours and size, and a fade-in over a quarter of a second.
#include <QWidget>

namespace jorvane {

// Makes TMyHint the window of every tool tip (750 ms pause, 20 s hide pause).
void InstallMyHint();

} // namespace jorvane
