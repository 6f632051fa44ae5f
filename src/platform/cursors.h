#pragma once
// The program's own mouse cursors, drawn here: the numbers crRot1 .. crRotGraph of
// common/program/dialogs.h (rotation, parameter handle, move, arrow, text, zoom, cross, graph turn),
// each a 32 x 32 picture with its hot spot.
#include <QCursor>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace jorvane {

// Whether the number is one of the program's own cursors (1 .. 11).
bool IsProgramCursor(int number);
// The picture of a program cursor; the arrow for any other number.
QCursor ProgramCursor(int number);

// The screen cursor table: cursors registered by number (12 and above), each 32 x 32 pixels
// given as Windows masks (4 bytes a row, the leftmost pixel in the highest bit; AND 1 XOR 0
// transparent, AND 0 XOR 0 black, AND 0 XOR 1 white) with its hot spot. The masks are kept,
// the cursor is made from them when asked for.
struct TScreenCursor {
    std::vector<uint8_t> And, Xor;
    QPoint Hot;
};
void RegisterScreenCursor(int number, const TScreenCursor &cursor);
bool IsScreenCursor(int number);
// The registered entry (null when none).
const TScreenCursor *ScreenCursorEntry(int number);
// The cursor of a registered number; the arrow for any other.
QCursor ScreenCursor(int number);
void ClearScreenCursors();

} // namespace jorvane
