#pragma once
// The fixed colours of the colour chooser: a honeycomb of 127 hexagonal cells (a white centre
// and six rings) above a row of 17 greys, drawn into one picture, with the way the arrow keys
// walk over the cells. Also the chooser's RGB <-> HSL conversions, in single precision.
#include <QImage>
#include <algorithm>
#include <vector>

#include "common/canvas/colors.h"

namespace jorvane {

// HSL of a colour (each in 0..1). A channel byte c counts as c / 255.
struct THSL {
    float Hue = 0;
    float Saturation = 0;
    float Lightness = 0;
};

THSL RGBToHSL(int red, int green, int blue);
THSL ColorToHSL(TColor color);
// Back to bytes: each channel x 255 rounded to the nearest integer, halves to even.
TColor HSLToColor(float hue, float saturation, float lightness);
// A value of 0..1 as a byte: x 255 rounded, halves to even.
int UnitToByte(float value);

// One cell of the picture.
struct TSpotColor {
    TColor Color = 0;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    int X = 0; // centre in the picture's pixels
    int Y = 0;
    int CellIndex = 0; // position in its list
};

// The selected cell, with its colour.
struct TSpotCursor : TSpotColor {
    TColor SelectedColor = 0;
};

class TColorHoneycomb {
public:
    static constexpr int PictureWidth = 269;
    static constexpr int PictureHeight = 265;
    static constexpr int CellCount = 127;
    static constexpr int GreyCount = 17;

    // Builds both lists and the picture.
    TColorHoneycomb();

    const std::vector<TSpotColor> &HoneycombCells() const { return honeycomb_; }
    const std::vector<TSpotColor> &GreyCells() const { return greys_; }
    const QImage &Picture() const { return picture_; }
    // The grid's six directions: (-14, 0), (-7, -13), (7, -13), (14, 0), (7, 13), (-7, 13).
    static const int NeighbourOffsets[6][2];

    // Rows above this y are the honeycomb's, rows below it the greys' (20 pixels above the
    // centre of grey cell 0).
    int GreyLine() const { return greys_[0].Y - 20; }
    bool IsGreyCell(const TSpotColor &cell) const { return cell.Y > GreyLine(); }
    // Grey cells 0 and 16 are large.
    static bool IsLargeGrey(int index) { return index == 0 || index == GreyCount - 1; }

    // Index of the first cell with this colour, -1 when none.
    int FindHoneycombColor(TColor color) const;
    int FindGreyColor(TColor color) const;
    // Index of the honeycomb cell centred exactly at (x, y), -1 when none.
    int HoneycombCellAt(int x, int y) const;
    // Rightmost / leftmost honeycomb cell of the row y, -1 when the row is empty.
    int RightmostOfRow(int y) const;
    int LeftmostOfRow(int y) const;
    // The rightmost cell of the lowest row (largest Y, then largest X).
    int LowestRowLastCell() const;

    // Where an arrow key moves the selection. A position is a cell of one of the two lists.
    struct TPlace {
        bool Grey = false;
        int Index = 0;
        friend bool operator==(const TPlace &, const TPlace &) = default;
    };
    enum class TArrow { Left, Up, Right, Down };
    TPlace Step(TPlace from, TArrow arrow) const;
    const TSpotColor &Cell(TPlace place) const { return place.Grey ? greys_[place.Index] : honeycomb_[place.Index]; }

private:
    void MakeColorsMatrix();
    std::vector<TSpotColor> honeycomb_;
    std::vector<TSpotColor> greys_;
    QImage picture_;
};

} // namespace jorvane
