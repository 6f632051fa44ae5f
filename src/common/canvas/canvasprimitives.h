#pragma once
// Small drawings on a canvas: point symbols and error bars of plots, triangles and circles of
// arrow heads, dots and diamonds of handles, inverted marks and dashed frames of selections,
// frames and axis lines with dash patterns at any pen width, and the colour search around a
// pixel. Each routine draws with the canvas's pen and brush and leaves them as it found them
// (DrawErrorBar keeps the brush as it is and puts the pen back).
#include "common/canvas/imagecanvas.h"

namespace jorvane {

// ---- Point symbols ((X, Y) the centre, R a half-size in pixels).
void DrawSolidCircle(TImageCanvas &canvas, int X, int Y, int R);
void DrawColorCircle(TImageCanvas &canvas, int X, int Y, int R, TColor color);
void DrawSolidSquare(TImageCanvas &canvas, int X, int Y, int R);
void DrawColorSquare(TImageCanvas &canvas, int X, int Y, int R, TColor color);
// The three points (Round(Scale·P.X) + X, Round(Scale·P.Y) + Y), filled with the brush.
void DrawScaledTriangle(TImageCanvas &canvas, int X, int Y, double scale, const TPoint pts[3]);
void DrawScaledColorTriangle(TImageCanvas &canvas, int X, int Y, double scale,
                             const TPoint pts[3], TColor color);
void DrawPlusMark(TImageCanvas &canvas, int X, int Y, int R);
void DrawCrossMark(TImageCanvas &canvas, int X, int Y, int R);

// ---- Other shapes.
void DrawOffsetTriangle(TImageCanvas &canvas, int X, int Y, TPoint p1, TPoint p2, TPoint p3);
// The offsets turned by Angle about (X, Y); filled, or the two sides meeting at the second
// vertex. The bounding box of the three vertices comes back in Right, Bottom, Left, Top.
void DrawRotatedTriangle(TImageCanvas &canvas, int X, int Y, TPoint p1, TPoint p2, TPoint p3,
                         double angle, TColor color, int width, TPenStyle penStyle, bool filled,
                         int &Right, int &Bottom, int &Left, int &Top);
void DrawRotatedCircle(TImageCanvas &canvas, int X, int Y, double radius, double angle,
                       TColor color, int width, TPenStyle penStyle, bool filled, int &Right,
                       int &Bottom, int &Left, int &Top);
void DrawDot(TImageCanvas &canvas, TPoint p, double R);
void DrawDiamond(TImageCanvas &canvas, TPoint p, double halfWidth, double halfHeight);
// Inverts a disc one pixel larger than DrawDot's; twice restores the picture.
void InvertDot(TImageCanvas &canvas, TPoint p, double R);
void FillRectByLines(TImageCanvas &canvas, int X, int Y, int halfWidth, int halfHeight);
void FillBitmapColor(TImageCanvas &canvas, TColor color);
// Parts: 0 bars, 1 caps, 2 both; Direction: 0 both ways, 1 up, 2 down. Other values draw
// nothing.
void DrawErrorBar(TImageCanvas &canvas, int X, int Y, double penWidth, double capFactor,
                  int length, TColor color, uint8_t parts, uint8_t direction);
// Pen-width parallel one-pixel lines from the pen position to X (Horizontal) or Y.
void DrawThickAxisLine(TImageCanvas &canvas, int X, int Y, bool horizontal);
// A dashed frame (2 on, 2 off) of inverted pixels over R clipped to the picture; twice
// removes it.
void DrawDashedInvertFrame(TImageCanvas &bitmap, TRect r);
// The pixels of the line from P1 to P2 more than Spacing apart, in the pen colour or inverted.
void DrawSpacedDotLine(TImageCanvas &bitmap, TPoint p1, TPoint p2, double spacing, bool invert);
// 3 pixels inverted, 3 left alone, along the line; twice removes it.
void DrawDashedInvertLine(TImageCanvas &canvas, int X1, int Y1, int X2, int Y2);
// The rubber-band frame in the pen's dash pattern, at the pen width, starting at Phase.
// Draws nothing for a pen style without a pattern (clear, inside frame).
void DrawStyledFrame(TImageCanvas &canvas, TRect r, int phase);
// An axis line in the pen's dash pattern scaled by Scale, at the pen width. Draws nothing
// for a pen style without a pattern or when every run rounds to 0.
void DrawStyledAxisLine(TImageCanvas &canvas, int X, int Y, double scale, int targetX,
                        int targetY, bool horizontal);
// Whether a pixel of the colour lies on the square ring at Chebyshev distance R of (X, Y).
bool PixelColorOnSquareRing(const TImageCanvas &canvas, TColor color, int width, int height,
                            int X, int Y, int R);

} // namespace jorvane
