#pragma once
// Straight lines of any pen width drawn pixel by pixel with the canvas's pen (colour, width,
// dash style, pen mode), each pixel painted at most once so that xor and not modes stay exact,
// cut where the line meets the arrow heads or end discs drawn at its ends.
//
// The line lives in its own frame: an origin, a direction angle and a stretch along it. A
// pixel's local coordinates are u (along the line) and v (across it):
//   u = cos(Angle)(x - Ox) + sin(Angle)(y - Oy),  v = -sin(Angle)(x - Ox) + cos(Angle)(y - Oy).
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"

#include <vector>

namespace jorvane {

// The line ends the line objects set before each call (empty when unused): arrow heads as
// three points p0, p1, p2 in the local frame (u, v); end discs as {radius, centre u}.
struct TLineEndShapes {
    TDynArrayTPoint LineStartHead;
    TDynArrayTPoint LineEndHead;
    std::vector<double> LineStartDisc;
    std::vector<double> LineEndDisc;
    void reset() { *this = TLineEndShapes(); }
};
TLineEndShapes &lineEndShapes();

// Whether pixel (X, Y) may be painted, for the piece Start .. Start + PieceLength - 1 of a line
// of WholeLength pixels.
using TLineInsideTest = bool (*)(int X, int Y, int Start, int PieceLength, int WholeLength,
                                 TPoint Origin, double Angle, bool FlatEnds, bool FirstPiece,
                                 bool LastPiece);

// With FlatEnds the pixels beyond the piece's ends (by more than half a pixel) are refused; then
// each refuses what lies beyond its head or inside its disc.
bool InsideStartHead(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                     double Angle, bool FlatEnds, bool FirstPiece, bool LastPiece);
bool InsideEndHead(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                   double Angle, bool FlatEnds, bool FirstPiece, bool LastPiece);
bool InsideStartDisc(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                     double Angle, bool FlatEnds, bool FirstPiece, bool LastPiece);
bool InsideEndDisc(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                   double Angle, bool FlatEnds, bool FirstPiece, bool LastPiece);

// The pixel offsets stamped at each point of a line of pen width w: a single pixel below 2,
// else the offsets (i, j) with (i + s)^2 + (j + s)^2 <= (w div 2)^2, s = 0.5 for even w.
struct TPenFootprint {
    std::vector<TPoint> Offsets;
    int MinI = 0, MaxI = 0, MinJ = 0, MaxJ = 0;
};
TPenFootprint MakePenFootprint(int width);

// Draws the line from Origin + R(Angle)(Start, 0) to Origin + R(Angle)(Start + Length - 1, 0)
// (both ends rounded) with the canvas's pen, dashes regular at any width. The canvas's pen is
// left as it was.
void DrawPatternLine(TImageCanvas &canvas, TPoint Origin, int Start, int Length, double Angle,
                     bool FlatEnds, TLineInsideTest TestA, TLineInsideTest TestB);

} // namespace jorvane
