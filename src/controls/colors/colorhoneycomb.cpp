/*
 * Converts colours between RGB and HSL and builds a colour picker: a honeycomb of 127 hexagons, a
 * band of greys below it and the picture of both. The constructor calls MakeColorsMatrix, which
 * fills the two cell lists and then paints them. The searches and the arrow-key movement read
 * those lists and depend on two rules: a cell's CellIndex is its position in its list, and
 * neighbouring centres differ by exactly the steps in NeighbourOffsets.
 */
#include "controls/colors/colorhoneycomb.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "common/maths/rounding.h"
#include "platform/qtcolor.h"

namespace jorvane {

// ---------------------------------------------------------------------------------------------
// Conversions

THSL RGBToHSL(int red, int green, int blue)
{
    // The channels become 0..1. Pure red gives lightness 0.5, saturation 1 and hue 0.
    const float r = float(red) / 255.0f;
    const float g = float(green) / 255.0f;
    const float b = float(blue) / 255.0f;
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    THSL out;
    out.Lightness = (mx + mn) / 2.0f;
    // A grey has no hue; it keeps the initial hue and saturation of THSL, and the divisions by d
    // below are avoided.
    if (mx == mn)
        return out;
    const float d = mx - mn;
    out.Saturation = out.Lightness < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    float hue;
    // The largest channel selects the third of the colour circle, counted in sixths. Magenta (255,
    // 0, 255) takes this branch with (0 - 1) / 1 = -1, so -1/6, and is lifted to 5/6 below.
    if (r == mx)
        hue = (g - b) / d;
    else if (g == mx)
        hue = 2.0f + (b - r) / d;
    else
        hue = 4.0f + (r - g) / d;
    hue = hue / 6.0f;
    if (hue < 0)
        hue += 1.0f;
    out.Hue = hue;
    return out;
}

THSL ColorToHSL(TColor color)
{
    const TColor c = ColorToRGBValue(color);
    return RGBToHSL(RedOf(c), GreenOf(c), BlueOf(c));
}

// The result is not limited to 0..255; HSLToColor does that with ClampByte.
int UnitToByte(float value)
{
    // The product of a single and 255 is exact in double.
    return int(RoundToInt64(double(value) * 255.0));
}

namespace {

// One channel as a function of the hue: it rises from p to q in the first sixth, stays at q up to
// one half, falls back to p by two thirds and remains there.
float HueToChannel(float p, float q, float hue)
{
    // Brings the hue into one turn, since the caller shifts it by a third either way: -1/3 becomes
    // 2/3.
    float t = hue - std::floor(hue);
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

int ClampByte(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

} // namespace

TColor HSLToColor(float hue, float saturation, float lightness)
{
    float r, g, b;
    // Without saturation the hue has no effect and the three channels equal the lightness.
    if (saturation == 0) {
        r = g = b = lightness;
    } else {
        // q is the highest channel and p the lowest, with the lightness halfway between. Hue 0,
        // saturation 1, lightness 0.5 give q = 1 and p = 0, hence red 1, green 0, blue 0.
        const float q = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                          : lightness + saturation - lightness * saturation;
        const float p = 2.0f * lightness - q;
        r = HueToChannel(p, q, hue + 1.0f / 3.0f);
        g = HueToChannel(p, q, hue);
        b = HueToChannel(p, q, hue - 1.0f / 3.0f);
    }
    // Clamping keeps each channel a byte when saturation or lightness lies outside 0..1.
    return RGBColor(ClampByte(UnitToByte(r)), ClampByte(UnitToByte(g)), ClampByte(UnitToByte(b)));
}

// ---------------------------------------------------------------------------------------------
// The cells

const int TColorHoneycomb::NeighbourOffsets[6][2] = {{-14, 0}, {-7, -13}, {7, -13}, {14, 0}, {7, 13}, {-7, 13}};

namespace {

// Ring by ring, in cell order, as RRGGBB.
const uint32_t RingColors[] = {
    // ring 1
    0xCCFFCC, 0xCCFFFF, 0xCCECFF, 0xFFCCFF, 0xFFCCCC, 0xFFFFCC,
    // ring 2
    0x99FF99, 0x99FFCC, 0x66FFFF, 0x66CCFF, 0x99CCFF, 0xCCCCFF, 0xFF99FF, 0xFF99CC, 0xFF9999, 0xFFCC99,
    0xFFFF99, 0xCCFF99,
    // ring 3
    0x66FF66, 0x66FF99, 0x66FFCC, 0x00FFFF, 0x33CCFF, 0x3399FF, 0x6699FF, 0x9999FF, 0xCC99FF, 0xFF66FF,
    0xFF66CC, 0xFF6699, 0xFF7C80, 0xFF9966, 0xFFCC66, 0xFFFF66, 0xCCFF66, 0x99FF66,
    // ring 4
    0x33CC33, 0x00FF00, 0x00FF99, 0x00FFCC, 0x33CCCC, 0x00CCFF, 0x0099FF, 0x0066FF, 0x3366FF, 0x6666FF,
    0x9966FF, 0xCC66FF, 0xFF00FF, 0xFF33CC, 0xFF3399, 0xFF0066, 0xFF5050, 0xFF6600, 0xFF9933, 0xFFCC00,
    0xFFFF00, 0xCCFF33, 0x99FF33, 0x66FF33,
    // ring 5
    0x008000, 0x00CC00, 0x00CC66, 0x00CC99, 0x009999, 0x006699, 0x0099CC, 0x0066CC, 0x0033CC, 0x0000FF,
    0x3333FF, 0x3333CC, 0x6600FF, 0x9933FF, 0xCC00FF, 0xCC00CC, 0xCC0099, 0xCC3399, 0xD60093, 0xCC0066,
    0xCC0000, 0xFF0000, 0xFF3300, 0xCC6600, 0xFF9900, 0xCC9900, 0xCCCC00, 0x99CC00, 0x669900, 0x009900,
    // ring 6
    0x003300, 0x006600, 0x339933, 0x339966, 0x008080, 0x006666, 0x003366, 0x336699, 0x3366CC, 0x003399,
    0x000099, 0x0000CC, 0x000066, 0x333399, 0x666699, 0x6600CC, 0x9900FF, 0x9900CC, 0x660066, 0x800080,
    0x990099, 0x993366, 0x660033, 0x990033, 0xA50021, 0x800000, 0x990000, 0x993300, 0xCC3300, 0x996600,
    0x663300, 0x996633, 0x808000, 0x666633, 0x333300, 0x336600,
};
// Six rings of 6, 12, ... 36 cells make 6 * 21 = 126; the white centre is added separately.
// MakeColorsMatrix reads the table with a running index, so the count must fit exactly.
static_assert(sizeof(RingColors) / sizeof(RingColors[0]) == 126);

// From white to black, in the order in which the band runs from left to right.
const int GreyLevels[TColorHoneycomb::GreyCount] = {255, 248, 234, 221, 192, 178, 150, 128, 119,
                                                    95,  77,  51,  41,  28,  17,  8,   0};

// The index has to be the position the cell will have in its list, because the row searches and
// Step use it as a subscript.
TSpotColor MakeC(TColor color, int x, int y, int index)
{
    TSpotColor c;
    c.Color = color;
    c.Red = RedOf(color);
    c.Green = GreenOf(color);
    c.Blue = BlueOf(color);
    c.X = x;
    c.Y = y;
    c.CellIndex = index;
    return c;
}

// A hexagon with a vertex at the top and at the bottom, filled and outlined in its colour.
void Hexagone(QPainter &painter, const TSpotColor &cell, bool large)
{
    // Half the width of a small cell is 7, half the column step of 14, so neighbours in a row
    // touch. A change here must go with NeighbourOffsets.
    const int dx = large ? 14 : 7, dy = large ? 8 : 4, top = large ? 17 : 8;
    QPolygon outline;
    outline << QPoint(cell.X - dx, cell.Y + dy) << QPoint(cell.X, cell.Y + top) << QPoint(cell.X + dx, cell.Y + dy)
            << QPoint(cell.X + dx, cell.Y - dy) << QPoint(cell.X, cell.Y - top) << QPoint(cell.X - dx, cell.Y - dy);
    const QColor q = QColorOf(cell.Color);
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(q, 0));
    painter.setBrush(q);
    painter.drawPolygon(outline);
}

} // namespace

TColorHoneycomb::TColorHoneycomb()
{
    MakeColorsMatrix();
}

void TColorHoneycomb::MakeColorsMatrix()
{
    // Both lists start empty, so a second call builds the same cells again.
    honeycomb_.clear();
    greys_.clear();
    const int cx = PictureWidth / 2, cy = 110;
    honeycomb_.push_back(MakeC(clWhite, cx, cy, 0));
    // Ring r starts r steps left of the centre and goes clockwise: up the upper left side
    // (direction 2), over the top (3), down the right (4, 5), along the bottom (0) and back up
    // the lower left (1), r steps each.
    static const int sideDirections[6] = {2, 3, 4, 5, 0, 1};
    int colorIndex = 0;
    for (int ring = 1; ring <= 6; ++ring) {
        // Ring 6 starts 84 left of the centre and reaches the top row, at y = 110 - 78 = 32, after
        // six steps up the first side.
        int x = cx - 14 * ring, y = cy;
        for (int side = 0; side < 6; ++side) {
            const int *step = NeighbourOffsets[sideDirections[side]];
            for (int k = 0; k < ring; ++k) {
                const uint32_t rgb = RingColors[colorIndex++];
                // The table holds red in the high byte: 0x99CCFF gives 153, 204, 255.
                const TColor color = RGBColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
                // The cell is stored before the step, so the start of the ring is cell one and the
                // last step merely returns to it. Ring 1 takes the indices 1 to 6, and ring 6
                // takes 91 to 126.
                honeycomb_.push_back(MakeC(color, x, y, int(honeycomb_.size())));
                x += step[0];
                y += step[1];
            }
        }
    }
    // The start lies one step before the first grey, as the loop moves before it stores.
    int x = PictureWidth / 2 - 93, y = PictureHeight / 2 + 90;
    for (int k = 0; k < GreyCount; ++k) {
        x += 7;
        // The zigzag makes two rows 13 apart, even cells below odd ones.
        y += k % 2 == 0 ? 13 : -13;
        // The first and last grey stand 30 further out and are shifted by 6 to lie about halfway
        // between the two rows. Relative to the middle of the picture, the ends come to x = -86
        // and 86, y = 103, the others to x = -49..49, y = 96 or 109.
        if (k == 1) {
            x += 30;
            y += 6;
        } else if (k == GreyCount - 1) {
            x += 30;
            y -= 6;
        }
        greys_.push_back(MakeC(RGBColor(GreyLevels[k], GreyLevels[k], GreyLevels[k]), x, y, k));
    }

    picture_ = QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
    // The background; the window shows the picture without it.
    picture_.fill(QColorOf(clMedGray));
    QPainter painter(&picture_);
    // Without smoothing the edges keep the exact cell colours instead of blends with the
    // background.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TSpotColor &cell : honeycomb_)
        Hexagone(painter, cell, false);
    for (const TSpotColor &cell : greys_)
        Hexagone(painter, cell, IsLargeGrey(cell.CellIndex));
}

int TColorHoneycomb::FindHoneycombColor(TColor color) const
{
    // An exact comparison of TColor values; a near colour gives -1.
    for (const TSpotColor &c : honeycomb_)
        if (c.Color == color)
            return c.CellIndex;
    return -1;
}

int TColorHoneycomb::FindGreyColor(TColor color) const
{
    for (const TSpotColor &c : greys_)
        if (c.Color == color)
            return c.CellIndex;
    return -1;
}

int TColorHoneycomb::HoneycombCellAt(int x, int y) const
{
    // Compares centres exactly and is no hit test for the mouse. It serves Step, which computes
    // the centre of a neighbour.
    for (const TSpotColor &c : honeycomb_)
        if (c.X == x && c.Y == y)
            return c.CellIndex;
    return -1;
}

int TColorHoneycomb::RightmostOfRow(int y) const
{
    int best = -1;
    // Gives -1 for a y without cells, which Step takes as being beyond the top or bottom row.
    for (const TSpotColor &c : honeycomb_)
        if (c.Y == y && (best < 0 || c.X > honeycomb_[best].X))
            best = c.CellIndex;
    return best;
}

int TColorHoneycomb::LeftmostOfRow(int y) const
{
    int best = -1;
    for (const TSpotColor &c : honeycomb_)
        if (c.Y == y && (best < 0 || c.X < honeycomb_[best].X))
            best = c.CellIndex;
    return best;
}

int TColorHoneycomb::LowestRowLastCell() const
{
    // Starts from the centre cell and ends at the right end of the bottom row, cell 115.
    int best = 0;
    for (const TSpotColor &c : honeycomb_) {
        const TSpotColor &b = honeycomb_[best];
        if (c.Y > b.Y || (c.Y == b.Y && c.X > b.X))
            best = c.CellIndex;
    }
    return best;
}

TColorHoneycomb::TPlace TColorHoneycomb::Step(TPlace from, TArrow arrow) const
{
    if (from.Grey) {
        // Left and Up go back through the band, and from its first grey into the last cell of the
        // honeycomb. Right and Down go forward and stop at the last grey.
        if (arrow == TArrow::Left || arrow == TArrow::Up) {
            if (from.Index == 0)
                return {false, LowestRowLastCell()};
            return {true, from.Index - 1};
        }
        return {true, std::min(from.Index + 1, GreyCount - 1)};
    }
    // The index must be a valid cell of the honeycomb; it is not checked.
    const int x = honeycomb_[from.Index].X, y = honeycomb_[from.Index].Y;
    int to = -1;
    switch (arrow) {
    case TArrow::Left:
        to = HoneycombCellAt(x - 14, y);
        // Past the left end the movement goes on at the right end of the row above, as in reading
        // backwards.
        if (to < 0)
            to = RightmostOfRow(y - 13);
        break;
    case TArrow::Up:
        // Up means the upper left neighbour: from the centre to cell 2. Where that is missing, the
        // right end of the row above follows, and in the top row the cell to the left.
        to = HoneycombCellAt(x - 7, y - 13);
        if (to < 0)
            to = RightmostOfRow(y - 13);
        if (to < 0)
            to = HoneycombCellAt(x - 14, y);
        break;
    case TArrow::Right:
        to = HoneycombCellAt(x + 14, y);
        if (to < 0)
            to = LeftmostOfRow(y + 13);
        // No row below: the right end of the bottom row leads to the first grey, the counterpart
        // of Left from there.
        if (to < 0)
            return {true, 0};
        break;
    case TArrow::Down:
        // Down mirrors Up with the lower right neighbour: from the centre to cell 5. In the bottom
        // row it moves right, and from its last cell into the greys.
        to = HoneycombCellAt(x + 7, y + 13);
        if (to < 0)
            to = LeftmostOfRow(y + 13);
        if (to < 0)
            to = HoneycombCellAt(x + 14, y);
        if (to < 0)
            return {true, 0};
        break;
    }
    if (to < 0)
        return from; // Left or Up from the first cell of the top row
    return {false, to};
}

} // namespace jorvane
