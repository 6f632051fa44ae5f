// The pictures of line widths shared by the graph windows' lists, panels and print preview.
#include "graphwidgets/menus/thicknessicons.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/canvas/drawhelpers.h"
#include "common/text/numberformat.h"
#include "controls/colors/colorscontainer.h"
#include "platform/qtcolor.h"

namespace jorvane {

TColor IconGround(TColor c) { return c == clWhite ? clFuchsia : clWhite; }

// The rows or columns run from first to last around from: w = 4 gives offsets -1 to 2, four lines
// with the extra one below or to the right, and w = 3 gives -1 to 1. The clipping compares from
// with the device's size, so canvas has to work in plain device pixels, without a translation or
// scale.
void RectLineTo(QPainter &canvas, QPoint from, int x2, int y2, int w, bool horizontal)
{
    if (w <= 0)
        return;
    // Only the pen's colour is used; the thickness comes from w, whatever width the pen has.
    const QColor colour = canvas.pen().color();
    // Only the lines that fall on the picture are drawn: a width read from a document may be
    // far wider than any picture.
    int first = -((w - 1) / 2), last = w / 2;
    if (const QPaintDevice *device = canvas.device()) {
        const int origin = horizontal ? from.y() : from.x();
        const int extent = horizontal ? device->height() : device->width();
        // One line of slack stays on each side of the picture (offset -origin - 1 is row -1,
        // extent - origin is row extent); the painter clips it away.
        first = std::max(first, -origin - 1);
        last = std::min(last, extent - origin);
    }
    // One-pixel lines, the end point left out as a pen line leaves it.
    for (int i = first; i <= last; ++i) {
        if (horizontal) {
            const int y = from.y() + i;
            // b is the last pixel drawn, one short of x2 in the direction of travel: from 2 to 10
            // fills 2..9, from 10 to 2 fills 10..3. The min and max below put the corners in the
            // order QRect expects.
            const int a = from.x(), b = x2 > a ? x2 - 1 : x2 < a ? x2 + 1 : a;
            if (x2 != a)
                canvas.fillRect(QRect(QPoint(std::min(a, b), y), QPoint(std::max(a, b), y)), colour);
        } else {
            const int x = from.x() + i;
            const int a = from.y(), b = y2 > a ? y2 - 1 : y2 < a ? y2 + 1 : a;
            if (y2 != a)
                canvas.fillRect(QRect(QPoint(x, std::min(a, b)), QPoint(x, std::max(a, b))), colour);
        }
    }
}

namespace {

// The caption "n pt(s)" at mid-height; returns where what follows it starts (the width of
// "9 pts" and 5).
int drawSizeCaption(QPainter &p, const QImage &bitmap, int n)
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QString text = FormatInteger(n) + (n > 1 ? QStringLiteral(" pts") : QStringLiteral(" pt"));
    p.setPen(QColor(0, 0, 0));
    const int top = (bitmap.height() - fm.height()) / 2;
    p.drawText(QPoint(1, top + fm.ascent()), text);
    // The result does not depend on n, so the lines in a list all start at the same column
    // whatever their captions say.
    return fm.horizontalAdvance(QStringLiteral("9 pts")) + 5;
}

} // namespace

void DrawPointSizeIcon(QImage &bitmap, int size, TColor color)
{
    // A painter cannot be opened on a null image.
    if (bitmap.isNull())
        return;
    bitmap.fill(QColorOf(IconGround(color)));
    QPainter p(&bitmap);
    drawSizeCaption(p, bitmap, size);
    const int m = bitmap.height() / 2;
    // For a height of 16, m is 8: size 5 covers rows 6 to 10 and size 4 rows 7 to 10. A size
    // larger than the picture is cut to its edges here and for left.
    const int top = std::max(0, m - (size - 1) / 2), bottom = std::min(bitmap.height() - 1, m + size / 2);
    const int left = std::max(0, bitmap.width() - size);
    if (size > 0 && bottom >= top)
        p.fillRect(QRect(QPoint(left, top), QPoint(bitmap.width() - 1, bottom)), QColorOf(color));
}

QImage GraduationTypeIcon(int type)
{
    QImage img(35, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QColor black(0, 0, 0);
    p.fillRect(0, 1, 35, 1, black);
    const int first = 2, last = 32;
    p.fillRect(first, 1, 1, 7, black);
    p.fillRect(last, 1, 1, 7, black);
    // The type becomes the number of equal parts between the major marks; any other type gives 1,
    // so the loop below draws no minor mark.
    const int parts = type == 1 ? 2 : type == 2 ? 5 : type == 3 ? 10 : 1;
    for (int k = 1; k < parts; ++k) {
        // The span of 30 pixels divides evenly by 2, 5 and 10, so the marks are equally spaced:
        // halves fall at 17, fifths at 8, 14, 20 and 26, tenths every 3 pixels from 5.
        const int x = first + (last - first) * k / parts;
        // Among tenths the middle mark (k = 5, x = 17) is one pixel longer than its neighbours.
        const int len = type == 3 && 2 * k == parts ? 4 : 3;
        p.fillRect(x, 1, 1, len, black);
    }
    return img;
}

QImage RulerIcon(TColor c)
{
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(QColorOf(IconGround(c)));
    QPainter p(&img);
    const QColor q = QColorOf(c);
    p.fillRect(QRect(2, 5, 8, 1), q); // (2, 5) - (10, 5)
    p.fillRect(QRect(2, 5, 1, 3), q); // (2, 5) - (2, 8)
    p.fillRect(QRect(9, 5, 1, 3), q); // (9, 5) - (9, 8)
    return img;
}

QImage OtherColoursIcon()
{
    QImage img(TColorsContainer::SwatchWidth, TColorsContainer::SwatchHeight, QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    // The right and lower quarters take w - w / 2 and h - h / 2, so an odd size leaves no
    // uncovered column or row.
    p.fillRect(0, 0, w / 2, h / 2, QColor(255, 0, 0));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 160, 0));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(0, 0, 255));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 220, 0));
    p.setPen(QColor(128, 128, 128));
    // A one-pixel pen draws the right and bottom sides at x + width and y + height, hence the - 1
    // to keep the frame inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

void DrawThicknessIcon(QImage &bitmap, int width, TColor color, bool withText, int lineEnd)
{
    if (bitmap.isNull())
        return;
    bitmap.fill(QColorOf(IconGround(color)));
    QPainter p(&bitmap);
    const int start = withText ? drawSizeCaption(p, bitmap, width) : 0;
    p.setPen(QColorOf(color));
    const int end = lineEnd < 0 ? bitmap.width() : lineEnd;
    RectLineTo(p, QPoint(start, bitmap.height() / 2), end, bitmap.height() / 2, width, true);
}

TColor DrawThicknessIconFreeMask(QImage &bitmap, int width, TColor color, const std::vector<TColor> &avoid)
{
    // The search works on packed ARGB values; colours are 0x00BBGGRR here.
    auto packed = [](TColor c) {
        const QColor q = QColorOf(c);
        return PackARGB(q.red(), q.green(), q.blue(), 255);
    };
    std::vector<uint32_t> others;
    others.reserve(avoid.size());
    for (TColor c : avoid)
        others.push_back(packed(c));
    // The drawn colour goes in with the ones to avoid, in the same packed form, because the ground
    // must differ from the line as well.
    const uint32_t found = FindColorNotInList(packed(color), others);
    // Red comes from the high byte of the packed value: 0xFFFF8000 unpacks to red 255, green 128,
    // blue 0.
    const TColor ground = RGBColor(int((found >> 16) & 0xFF), int((found >> 8) & 0xFF), int(found & 0xFF));
    // The ground is worked out before this test, so a caller with a null image still gets its
    // transparent colour.
    if (bitmap.isNull())
        return ground;
    bitmap.fill(QColorOf(ground));
    QPainter p(&bitmap);
    p.setPen(QColorOf(color));
    RectLineTo(p, QPoint(0, bitmap.height() / 2), bitmap.width(), bitmap.height() / 2, width, true);
    return ground;
}

QList<qreal> PenStyleRuns(int style)
{
    // Each list has an even number of runs, so the pattern starts again with a dash when it
    // repeats. The runs of styles 4, 5 and 6 each add up to a period of 24.
    switch (style) {
    case 1: return {1, 1};
    case 2: return {2, 2};
    case 3: return {3, 3};
    case 4: return {18, 6};
    case 5: return {9, 6, 3, 6};
    case 6: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

void DrawDashedRows(QImage &img, int y0, int rows, const QList<qreal> &runs, TColor c)
{
    const QRgb rgb = QColorOf(c).rgb();
    qreal period = 0;
    for (qreal r : runs)
        period += r;
    // setPixel needs coordinates inside the image, so the rows are cut to it first.
    const int first = std::max(0, y0), last = std::min(img.height(), y0 + rows);
    for (int x = 0; x < img.width(); ++x) {
        bool on = true;
        // With no runs the period is 0 and the column stays on, which gives a solid line and keeps
        // fmod from dividing by zero.
        if (period > 0) {
            // The pattern starts at column 0. With runs 9, 6, 3, 6, x = 16 passes the first two
            // runs (16, 7, 1) and lands in the third, index 2, an even one and so a dash; x = 10
            // lands in index 1, a gap.
            qreal pos = std::fmod(qreal(x), period);
            for (qsizetype i = 0; i < runs.size(); ++i) {
                if (pos < runs[i]) {
                    on = i % 2 == 0;
                    break;
                }
                pos -= runs[i];
            }
        }
        if (on)
            for (int y = first; y < last; ++y)
                img.setPixel(x, y, rgb);
    }
}

namespace {

QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace

QImage PenStyleIcon(int style)
{
    QImage img = whiteImage(35, 8);
    DrawDashedRows(img, 3, 2, PenStyleRuns(style), clBlack);
    return img;
}

QImage DashCapIcon(int cap, int w, int h)
{
    QImage img = whiteImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor black(0, 0, 0);
    // The bar leaves two pixels above and below. Its ends are set in by h / 2 + 1 because a round
    // or triangular cap reaches thick / 2 further: for 35 x 12, thick is 8, x0 is 7 and the cap
    // begins at 3.
    const int thick = h - 4, mid = h / 2;
    const int x0 = h / 2 + 1, x1 = w - h / 2 - 1;
    switch (cap) {
    case 0:
        p.setPen(QPen(black, thick, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x0, mid), QPointF(x1, mid));
        break;
    case 2: {
        p.setPen(Qt::NoPen);
        p.setBrush(black);
        const qreal half = thick / 2.0;
        const QPointF pts[6] = {{qreal(x0) - half, qreal(mid)}, {qreal(x0), mid - half},
                                {qreal(x1), mid - half},        {qreal(x1) + half, qreal(mid)},
                                {qreal(x1), mid + half},        {qreal(x0), mid + half}};
        p.drawPolygon(pts, 6);
        break;
    }
    // A flat cap stops exactly at x0 and x1, so this bar is shorter than the other two by half its
    // thickness at each end.
    default:
        p.setPen(QPen(black, thick, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x0, mid), QPointF(x1, mid));
        break;
    }
    return img;
}

QImage WidthListIcon()
{
    QImage img = whiteImage(12, 12);
    QPainter p(&img);
    p.fillRect(1, 2, 10, 1, QColor(0, 0, 0));
    p.fillRect(1, 5, 10, 2, QColor(0, 0, 0));
    p.fillRect(1, 8, 10, 3, QColor(0, 0, 0));
    return img;
}

QImage PenStyleListIcon()
{
    QImage img = whiteImage(12, 12);
    // These runs are shorter than those of PenStyleRuns, whose 18-pixel dash would fill all 12
    // columns; 6 + 2 + 2 + 2 shows exactly one period.
    DrawDashedRows(img, 3, 1, {3, 2}, clBlack);
    DrawDashedRows(img, 7, 1, {6, 2, 2, 2}, clBlack);
    return img;
}

// At 12 x 12 the ends cross (x0 = 7, x1 = 5), and the round caps of radius 4 make a blob from 1 to
// 11.
QImage DashCapListIcon() { return DashCapIcon(0, 12, 12); }

} // namespace jorvane
