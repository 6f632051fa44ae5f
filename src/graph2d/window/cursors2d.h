#pragma once
// The pointers of the drawing tools: a small cross beside the tool's picture, two per tool
// (a black cross, and a red-cross variant shown while an object is being drawn), registered
// once in the screen cursor table under numbers from 12 upward.
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <vector>

#include "common/canvas/colors.h"

namespace jorvane {

struct TGraphParam2D;

// Number of pictures in the 12 x 14 list of the tool pictures.
inline constexpr int ToolPictureCount = 90;

// The image index of the tool item of a tool code (0 .. 55) in the 12 x 14 picture list;
// -1 for a code that no tool-bar item uses.
int ToolImageIndex(int code);

// The list of tool pictures by image index (the pictures of no tool are plain fuchsia).
std::vector<QImage> ToolPictures12x14(const TGraphParam2D &record);

// The picture that stands for item image n in a cursor, and the pixel whose colour is the
// transparent colour of that picture.
int CursorPictureOf(int imageIndex);
QPoint TransparentPixelOf(int imageIndex);

// Cursor numbers by item image index (0: no cursor): the black-cross and red-cross cursors.
std::vector<int> &InsertCursorIndex();
std::vector<int> &InsertCursorIndexAlt();

// Eight flags packed into a byte, the first into bit 7 and the eighth into bit 0.
uint8_t BoolsToByte(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8);

// AND and XOR masks of a 32 x 32 cursor, 4 bytes a row, the leftmost pixel in the highest bit.
struct TCursorMasks {
    std::array<uint8_t, 128> And{};
    std::array<uint8_t, 128> Xor{};
};

// The 32 x 32 picture of a tool cursor: white, the cross (black, or red for the variant)
// with its green outline, and the tool picture at (7, 6).
QImage ToolCursorBitmap(const QImage &picture, bool redCross);
// The masks of such a picture; transparent: the picture's transparent colour.
TCursorMasks ToolCursorMasks(const QImage &bitmap, TColor transparent, bool redCross);

// Whether the pixel (x, y) of masks is set in the AND (resp. XOR) mask.
bool MaskBit(const std::array<uint8_t, 128> &mask, int x, int y);

} // namespace jorvane
