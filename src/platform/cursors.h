#pragma once
// The program's own mouse cursors, drawn here: the numbers crRot1 .. crRotGraph of
// common/dialogs.h (rotation, parameter handle, move, arrow, text, zoom, cross, graph turn),
// each a 32 x 32 picture with its hot spot.
#include <QCursor>

namespace jorvane {

// Whether the number is one of the program's own cursors (1 .. 11).
bool IsProgramCursor(int number);
// The picture of a program cursor; the arrow for any other number.
QCursor ProgramCursor(int number);

} // namespace jorvane
