// The pointers of the drawing tools: a small cross beside the tool's icon.
#include "graph2d/window/cursors2d.h"

#include "controls/popups/toolbaritem.h"
#include "documents/graphparam.h"
#include "graphwidgets/objects/toolpictures.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/cursors.h"

#include <QAction>
#include <QPainter>
#include <QToolBar>

#include <algorithm>
#include <iterator>

namespace jorvane {

namespace {

// The tool codes in the order of their image indexes: the mouse modes, then the tools of the
// "Dessiner/insérer" bar. They stay below 50, where the cursor substitutes begin.
constexpr int ToolCodesByImage[] = {0,  1,  2,  52, 9,  53, 54, 55, 10, 11, 12, 15, 16, 17, 18, 19,
                                    20, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38,
                                    39, 40, 41, 42, 43, 44, 13, 14, 45, 46, 47, 48, 49, 50, 51};

// Item images whose cursor takes another picture of the list.
struct Substitute {
    // Item is the image index of a tool bar item, Picture the index in the picture list used for
    // its cursor.
    int Item, Picture;
};
constexpr Substitute Substitutes[] = {{1, 51},  {3, 52},  {4, 53},  {6, 50},  {54, 56},
                                      {55, 57}, {60, 61}, {76, 77}, {78, 79}, {80, 81},
                                      {82, 85}, {83, 86}, {84, 87}, {88, 89}};

// Item images whose transparent colour is read elsewhere than at (6, 6).
struct Sample {
    // X and Y count from the top left corner of the 12 by 14 picture, so they must stay below 12
    // and 14.
    int Item, X, Y;
};
constexpr Sample Samples[] = {{1, 6, 2},  {2, 6, 10}, {3, 9, 2},  {4, 9, 2},  {6, 8, 1},  {7, 8, 1},
                              {23, 4, 4}, {29, 6, 9}, {43, 6, 9}, {58, 6, 9}, {59, 6, 9}, {54, 8, 0},
                              {55, 8, 0}, {60, 3, 2}, {63, 6, 3}, {65, 6, 3}, {67, 6, 5}, {69, 3, 4},
                              {72, 3, 4}, {73, 6, 2}, {76, 1, 1}, {78, 3, 4}, {81, 1, 5}, {82, 1, 9},
                              {83, 1, 9}, {84, 1, 9}, {88, 3, 1}};

// Must equal the QColor(0, 128, 0) of the outline pen, since the mask code recognises the outline
// by exact comparison.
constexpr TColor CursorGreen = 0x008000;
constexpr int CursorSide = 32;

// Drops the alpha channel, so that pixels compare equal to plain TColor constants.
TColor colourAt(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// The tool whose picture stands at picture index p (-1: none): a tool's own image, or the
// substitute of the item image of a tool.
int toolOfPicture(int p)
{
    // Substitutes are searched first. Picture 51 belongs to item 1 and gives tool code 1; picture
    // 56 belongs to item 54, which is past the 47 codes of the table, and gives -1.
    for (const Substitute &s : Substitutes)
        if (s.Picture == p) {
            const int n = s.Item;
            return n < int(std::size(ToolCodesByImage)) ? ToolCodesByImage[n] : -1;
        }
    return p >= 0 && p < int(std::size(ToolCodesByImage)) ? ToolCodesByImage[p] : -1;
}

} // namespace

// The reverse of the table: code 52 stands at index 3, so it gives 3. A code that is not in the
// table gives -1.
int ToolImageIndex(int code)
{
    for (size_t i = 0; i < std::size(ToolCodesByImage); ++i)
        if (ToolCodesByImage[i] == code)
            return int(i);
    return -1;
}

std::vector<QImage> ToolPictures12x14(const TGraphParam2D &record)
{
    std::vector<QImage> pictures;
    pictures.reserve(ToolPictureCount);
    for (int p = 0; p < ToolPictureCount; ++p) {
        const int code = toolOfPicture(p);
        if (code >= 0) {
            pictures.push_back(ToolPicture12x14(code, record));
        } else {
            // A picture without a tool still gets an entry, filled with magenta, so that positions
            // in the list remain picture indexes.
            QImage blank(12, 14, QImage::Format_RGB32);
            blank.fill(QColor(255, 0, 255));
            pictures.push_back(blank);
        }
    }
    // The pixel that gives a picture's transparent colour shows the ground, whatever the
    // drawing put there.
    for (int n = 0; n < int(std::size(ToolCodesByImage)); ++n) {
        // The index is not checked. The 47 items lead to pictures up to 53 (item 4), so
        // ToolPictureCount has to be at least 54.
        QImage &img = pictures[size_t(CursorPictureOf(n))];
        const QPoint at = TransparentPixelOf(n);
        if (img.rect().contains(at))
            img.setPixel(at, qRgb(255, 0, 255));
    }
    return pictures;
}

// Item 3 takes picture 52; item 5 has no substitute and keeps picture 5.
int CursorPictureOf(int imageIndex)
{
    for (const Substitute &s : Substitutes)
        if (s.Item == imageIndex)
            return s.Picture;
    return imageIndex;
}

QPoint TransparentPixelOf(int imageIndex)
{
    for (const Sample &s : Samples)
        if (s.Item == imageIndex)
            return {s.X, s.Y};
    return {6, 6};
}

// Indexed by item image, not by picture, and shared by all graph windows. An entry of 0 means that
// no cursor was registered for that image.
std::vector<int> &InsertCursorIndex()
{
    static std::vector<int> numbers;
    return numbers;
}

std::vector<int> &InsertCursorIndexAlt()
{
    static std::vector<int> numbers;
    return numbers;
}

// The first argument becomes the highest bit: true for b1 and b8 alone gives 0x81. This matches
// the leftmost pixel of a mask byte.
uint8_t BoolsToByte(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8)
{
    return uint8_t((b1 << 7) | (b2 << 6) | (b3 << 5) | (b4 << 4) | (b5 << 3) | (b6 << 2) | (b7 << 1) |
                   int(b8));
}

QImage ToolCursorBitmap(const QImage &picture, bool redCross)
{
    QImage bitmap(CursorSide, CursorSide, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    // Smoothed edges would mix in new colours, which the exact comparisons of ToolCursorMasks
    // would sort wrongly.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The cross, end points excluded: (4, 1) .. (4, 7) and (1, 4) .. (7, 4).
    p.setPen(redCross ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.drawLine(4, 1, 4, 7);
    p.drawLine(1, 4, 7, 4);
    // Its outline, the last point of each line excluded, and the four tips.
    p.setPen(QColor(0, 128, 0));
    const int lines[8][4] = {{3, 0, 3, 4}, {5, 0, 5, 4}, {3, 5, 3, 9}, {5, 5, 5, 9},
                             {0, 3, 4, 3}, {0, 5, 4, 5}, {5, 3, 9, 3}, {5, 5, 9, 5}};
    for (const auto &l : lines) {
        // drawLine includes both ends, so the end is pulled back by one along the line's
        // direction: {3, 0, 3, 4} paints (3, 0) to (3, 3).
        const int dx = l[2] > l[0] ? 1 : 0, dy = l[3] > l[1] ? 1 : 0;
        p.drawLine(l[0], l[1], l[2] - dx, l[3] - dy);
    }
    for (const QPoint tip : {QPoint(4, 0), QPoint(4, 8), QPoint(0, 4), QPoint(8, 4)})
        p.drawPoint(tip);
    // The picture starts at (7, 6), just clear of the outline, whose pixels from x = 7 onwards lie
    // in rows 3 to 5.
    p.drawImage(QPoint(7, 6), picture);
    return bitmap;
}

// Sorts each pixel by colour into a pair of bits: And 1 with Xor 0 leaves the screen visible, 0
// with 1 paints white, 0 with 0 paints black. Each row takes 4 bytes, giving 128 bytes per mask.
TCursorMasks ToolCursorMasks(const QImage &bitmap, TColor transparent, bool redCross)
{
    TCursorMasks m;
    for (int y = 0; y < CursorSide; ++y)
        for (int byte = 0; byte < 4; ++byte) {
            bool a[8], x[8];
            for (int k = 0; k < 8; ++k) {
                const TColor c = colourAt(bitmap, byte * 8 + k, y);
                if (!redCross) {
                    if (c == clWhite && transparent != clWhite) {
                        a[k] = true, x[k] = false; // transparent
                    } else if (c == transparent || c == CursorGreen) {
                        a[k] = false, x[k] = true; // white
                    } else {
                        a[k] = false, x[k] = false; // black
                    }
                } else {
                    // The alternate cursor swaps the tones: the red cross and the picture's ground
                    // become black, while the green outline and the drawing become white.
                    if (c == clRed || (c == transparent && c != clBlack && c != CursorGreen)) {
                        a[k] = false, x[k] = false;
                    } else if (c == clWhite && c != transparent) {
                        a[k] = true, x[k] = false;
                    } else {
                        a[k] = false, x[k] = true;
                    }
                }
            }
            const size_t i = size_t(y * 4 + byte);
            m.And[i] = BoolsToByte(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            m.Xor[i] = BoolsToByte(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]);
        }
    return m;
}

bool MaskBit(const std::array<uint8_t, 128> &mask, int x, int y)
{
    if (x < 0 || x >= CursorSide || y < 0 || y >= CursorSide)
        return false;
    // For (10, 2) the byte is 2 * 4 + 1 = 9 and the shift is 7 - 2 = 5, the third bit from the
    // left.
    return (mask[size_t(y * 4 + x / 8)] >> (7 - x % 8)) & 1;
}

// Rebuilds both shared index lists from this window's graph settings and restarts the numbering at
// 12, so the latest call decides the numbers for all windows.
void TFGraphiques::MakeInsertCursors()
{
    const std::vector<QImage> pictures = ToolPictures12x14(GraphParam());
    InsertCursorIndex().assign(pictures.size(), 0);
    InsertCursorIndexAlt().assign(pictures.size(), 0);
    int next = 12;
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode}) {
        if (!bar)
            continue;
        for (QAction *item : bar->actions()) {
            const int n = ItemImageIndex(item);
            // Skips separators, items without an image and images beyond the list, which also
            // keeps the two index lists within bounds.
            if (item->isSeparator() || n < 0 || n >= int(pictures.size()))
                continue;
            const QImage &picture = pictures[size_t(CursorPictureOf(n))];
            const QPoint at = TransparentPixelOf(n);
            const TColor transparent = colourAt(picture, at.x(), at.y());
            // Each item takes two consecutive numbers: the first gets 12 for the normal cursor and
            // 13 for the alternate, the second 14 and 15.
            for (bool alt : {false, true}) {
                const TCursorMasks m = ToolCursorMasks(ToolCursorBitmap(picture, alt), transparent, alt);
                TScreenCursor c;
                c.And.assign(m.And.begin(), m.And.end());
                c.Xor.assign(m.Xor.begin(), m.Xor.end());
                c.Hot = QPoint(3, 3);
                RegisterScreenCursor(next, c);
                (alt ? InsertCursorIndexAlt() : InsertCursorIndex())[size_t(n)] = next;
                ++next;
            }
        }
    }
}

} // namespace jorvane
