/*
 * Makes mouse cursors from numbers, out of two sources. Program cursors are drawn with QPainter
 * from a fixed table that pairs a hot spot with a drawing function. Screen cursors are kept as AND
 * and XOR bit masks in a map, which RegisterScreenCursor fills and ScreenCursor turns into Qt's
 * own mask form. Both kinds are 32 x 32, and both functions fall back to the arrow when they
 * cannot serve a number.
 */
#include "platform/cursors.h"

#include "common/program/dialogs.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <map>

namespace jorvane {

namespace {

// The drawing functions use fixed coordinates within this square, so changing it means redrawing
// them, and it also fixes the mask size in ScreenCursor.
constexpr int Side = 32;

// Every stroke twice: a wide white one under a black one, so that the cursor shows on any
// ground.
void stroke(QPainter &p, const QPainterPath &path, double width = 1.5)
{
    p.setBrush(Qt::NoBrush);
    // Two units wider than the black stroke, which leaves a white rim of one unit on each side:
    // 3.5 under 1.5. It must be drawn first or it would cover the black.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void fill(QPainter &p, const QPainterPath &path, const QColor &colour)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawPath(path);
}

// A triangle with its point at tip and its base size away towards back, as wide as it is long. Tip
// (2, 16), back (16, 16) and size 6 give base corners (8, 13) and (8, 19). Only the direction of
// back counts, and it must differ from tip.
QPainterPath arrowHead(QPointF tip, QPointF back, double size)
{
    const QLineF axis(tip, back);
    QLineF side = axis.unitVector();
    side.setLength(size);
    QLineF normal = side.normalVector();
    const QPointF base = side.p2();
    const QPointF offset = normal.p2() - normal.p1();
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + offset / 2);
    head.lineTo(base - offset / 2);
    head.closeSubpath();
    return head;
}

// A turning arrow: three quarters of a circle about the centre, its head at the end.
void turningArrow(QPainter &p, QPointF centre, double radius, bool pressed)
{
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt measures angles in degrees counterclockwise from the right, so the arc starts at the top,
    // passes left and bottom, and ends at the right.
    arc.arcMoveTo(box, 90);
    arc.arcTo(box, 90, 270);
    stroke(p, arc, 2);
    // For centre (16, 16) and radius 10 the arc ends at (26, 16), moving upwards, so the head
    // points up with its tip at (26, 11).
    const QPointF end(centre.x() + radius, centre.y());
    fill(p, arrowHead(end + QPointF(0, -5), end + QPointF(0, 3), 7), Qt::black);
    if (pressed) {
        QPainterPath dot;
        dot.addEllipse(centre, 3, 3);
        fill(p, dot, Qt::black);
    }
}

// Four arrows out of the centre.
void moveArrows(QPainter &p, bool pressed)
{
    const QPointF c(16, 16);
    QPainterPath cross;
    cross.moveTo(4, 16);
    cross.lineTo(28, 16);
    cross.moveTo(16, 4);
    cross.lineTo(16, 28);
    stroke(p, cross, 1.5);
    // The tips lie 2 beyond the ends of the lines, so the heads cover the lines' round ends.
    for (const QPointF tip : {QPointF(2, 16), QPointF(30, 16), QPointF(16, 2), QPointF(16, 30)})
        fill(p, arrowHead(tip, c, 6), Qt::black);
    if (pressed) {
        QPainterPath square;
        square.addRect(12, 12, 8, 8);
        fill(p, square, Qt::black);
    }
}

void diamond(QPainter &p, bool pressed)
{
    // The four arms stop at 9 and 23, exactly on the corners of the diamond drawn next.
    QPainterPath cross;
    cross.moveTo(16, 1);
    cross.lineTo(16, 9);
    cross.moveTo(16, 23);
    cross.lineTo(16, 31);
    cross.moveTo(1, 16);
    cross.lineTo(9, 16);
    cross.moveTo(23, 16);
    cross.lineTo(31, 16);
    stroke(p, cross, 1);
    QPainterPath d;
    d.moveTo(16, 9);
    d.lineTo(23, 16);
    d.lineTo(16, 23);
    d.lineTo(9, 16);
    d.closeSubpath();
    fill(p, d, pressed ? QColor(Qt::black) : QColor(Qt::yellow));
}

void pointer(QPainter &p)
{
    QPainterPath a;
    // The tip is the hot spot given in pictures(); move one and the other must follow.
    a.moveTo(1, 1);
    a.lineTo(1, 22);
    a.lineTo(6, 17);
    a.lineTo(10, 26);
    a.lineTo(13, 25);
    a.lineTo(9, 16);
    a.lineTo(16, 16);
    a.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(a);
}

// A hand holding a text caret: the letter T in a box.
void textHand(QPainter &p)
{
    QPainterPath box;
    box.addRect(6, 6, 20, 20);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(box);
    QPainterPath letter;
    letter.moveTo(10, 10);
    letter.lineTo(22, 10);
    letter.moveTo(16, 10);
    letter.lineTo(16, 23);
    stroke(p, letter, 2);
}

void magnifier(QPainter &p)
{
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 12), 9, 9);
    stroke(p, lens, 2);
    QPainterPath handle;
    // Starts just outside the lens, whose edge on the diagonal is at about 12 + 9 x 0.707 = 18.4.
    // The hot spot is the centre of the lens, not of the picture.
    handle.moveTo(19, 19);
    handle.lineTo(29, 29);
    stroke(p, handle, 4);
    QPainterPath plus;
    plus.moveTo(8, 12);
    plus.lineTo(16, 12);
    plus.moveTo(12, 8);
    plus.lineTo(12, 16);
    stroke(p, plus, 1.5);
}

void thinCross(QPainter &p)
{
    QPainterPath cross;
    cross.moveTo(16, 2);
    cross.lineTo(16, 30);
    cross.moveTo(2, 16);
    cross.lineTo(30, 16);
    stroke(p, cross, 1);
}

// Two arrows turning about a vertical axis.
void graphTurn(QPainter &p)
{
    QPainterPath axis;
    axis.moveTo(16, 2);
    axis.lineTo(16, 30);
    stroke(p, axis, 1.5);
    QPainterPath ring;
    const QRectF box(3, 10, 26, 12);
    ring.arcMoveTo(box, 200);
    // Sweeps from 200 through 300 degrees to 500, which is 140 again, and leaves a gap of 60
    // degrees at the left.
    ring.arcTo(box, 200, 300);
    stroke(p, ring, 2);
    QPointF end;
    {
        // arcMoveTo only moves the current point, so this path serves to read where the ring ends
        // and is never drawn.
        QPainterPath probe;
        probe.arcMoveTo(box, 140);
        end = probe.currentPosition();
    }
    fill(p, arrowHead(end, end + QPointF(5, -2), 6), Qt::black);
}

struct TCursorPicture {
    QPoint Hot;
    void (*Draw)(QPainter &);
};

// The position in the array is the cursor number less one, so the order is fixed. A new cursor
// needs its entry here, the array size in both places and the range in IsProgramCursor changed
// together.
const std::array<TCursorPicture, 11> &pictures()
{
    static const std::array<TCursorPicture, 11> all = {{
        {{16, 16}, [](QPainter &p) { turningArrow(p, {16, 16}, 10, false); }},
        {{16, 16}, [](QPainter &p) { turningArrow(p, {16, 16}, 10, true); }},
        {{16, 16}, [](QPainter &p) { diamond(p, false); }},
        {{16, 16}, [](QPainter &p) { diamond(p, true); }},
        {{16, 16}, [](QPainter &p) { moveArrows(p, false); }},
        {{16, 16}, [](QPainter &p) { moveArrows(p, true); }},
        {{1, 1}, pointer},
        {{16, 16}, textHand},
        {{12, 12}, magnifier},
        {{16, 16}, thinCross},
        {{16, 16}, graphTurn},
    }};
    return all;
}

} // namespace

// Guards the array index in ProgramCursor: a number let through here without an entry in
// pictures() would read past the table.
bool IsProgramCursor(int number)
{
    return number >= crRot1 && number <= crRotGraph;
}

QCursor ProgramCursor(int number)
{
    if (!IsProgramCursor(number))
        return QCursor(Qt::ArrowCursor);
    // Drawn afresh each time: a picture kept past the application would outlive its screen.
    const TCursorPicture &c = pictures()[size_t(number - 1)];
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the cursor.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        c.Draw(p);
    }
    return QCursor(picture, c.Hot.x(), c.Hot.y());
}

namespace {

std::map<int, TScreenCursor> &screenCursors()
{
    // Created on first use, so cursors can be registered even while other static objects are still
    // being set up.
    static std::map<int, TScreenCursor> table;
    return table;
}

} // namespace

// Stores a copy; a number registered again replaces its former entry. SetCursorNumber asks for
// program cursors first, so a number in their range does not reach this table from there.
void RegisterScreenCursor(int number, const TScreenCursor &cursor)
{
    screenCursors()[number] = cursor;
}

bool IsScreenCursor(int number)
{
    return screenCursors().count(number) != 0;
}

// The pointer stays valid while other numbers are registered, as map entries do not move, but not
// past ClearScreenCursors.
const TScreenCursor *ScreenCursorEntry(int number)
{
    const auto it = screenCursors().find(number);
    return it == screenCursors().end() ? nullptr : &it->second;
}

QCursor ScreenCursor(int number)
{
    const TScreenCursor *c = ScreenCursorEntry(number);
    // One bit per pixel: 32 x 32 / 8 = 128 bytes. Masks of any other length give the arrow, as the
    // loop below indexes both by this count.
    constexpr size_t bytes = size_t(Side) * Side / 8;
    if (!c || c->And.size() != bytes || c->Xor.size() != bytes)
        return QCursor(Qt::ArrowCursor);
    // Qt's masks: shown where AND is 0, black where moreover XOR is 0.
    std::vector<uint8_t> shown(bytes), black(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // AND 0xF0 with XOR 0x0C gives shown 0x0F and black 0x03: four pixels show, two white and
        // then two black. Pixels with both bits set, which would invert the screen, come out
        // transparent.
        shown[i] = uint8_t(~c->And[i]);
        black[i] = uint8_t(~c->And[i] & ~c->Xor[i]);
    }
    const QSize size(Side, Side);
    // Format_Mono takes the highest bit of a byte as the leftmost pixel; the default of fromData
    // is the opposite order and would mirror each group of eight.
    const QBitmap bitmap = QBitmap::fromData(size, black.data(), QImage::Format_Mono);
    const QBitmap mask = QBitmap::fromData(size, shown.data(), QImage::Format_Mono);
    return QCursor(bitmap, mask, c->Hot.x(), c->Hot.y());
}

void ClearScreenCursors()
{
    screenCursors().clear();
}

} // namespace jorvane
