// The pictures of line widths shared by the graph windows' lists, panels and print preview.
#include "graphwidgets/menus/thicknessicons.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "common/drawhelpers.h"
#include "common/numberformat.h"
#include "platform/qtcolor.h"

namespace jorvane {

TColor IconGround(TColor c) { return c == clWhite ? clFuchsia : clWhite; }

void RectLineTo(QPainter &canvas, QPoint from, int x2, int y2, int w, bool horizontal)
{
    if (w <= 0)
        return;
    const QColor colour = canvas.pen().color();
    // Only the lines that fall on the picture are drawn: a width read from a document may be
    // far wider than any picture.
    int first = -((w - 1) / 2), last = w / 2;
    if (const QPaintDevice *device = canvas.device()) {
        const int origin = horizontal ? from.y() : from.x();
        const int extent = horizontal ? device->height() : device->width();
        first = std::max(first, -origin - 1);
        last = std::min(last, extent - origin);
    }
    // One-pixel lines, the end point left out as a pen line leaves it.
    for (int i = first; i <= last; ++i) {
        if (horizontal) {
            const int y = from.y() + i;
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

void DrawThicknessIcon(QImage &bitmap, int width, TColor color, bool withText)
{
    if (bitmap.isNull())
        return;
    bitmap.fill(QColorOf(IconGround(color)));
    QPainter p(&bitmap);
    int start = 0;
    if (withText) {
        QFont font(QStringLiteral("MS Sans Serif"), 8);
        font.setStyleHint(QFont::SansSerif);
        p.setFont(font);
        const QFontMetrics fm(font);
        const QString text = FormatInteger(width) + (width > 1 ? QStringLiteral(" pts") : QStringLiteral(" pt"));
        p.setPen(QColor(0, 0, 0));
        const int top = (bitmap.height() - fm.height()) / 2;
        p.drawText(QPoint(1, top + fm.ascent()), text);
        start = fm.horizontalAdvance(QStringLiteral("9 pts")) + 5;
    }
    p.setPen(QColorOf(color));
    RectLineTo(p, QPoint(start, bitmap.height() / 2), bitmap.width(), bitmap.height() / 2, width, true);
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
    const uint32_t found = FindColorNotInList(packed(color), others);
    const TColor ground = RGBColor(int((found >> 16) & 0xFF), int((found >> 8) & 0xFF), int(found & 0xFF));
    if (bitmap.isNull())
        return ground;
    bitmap.fill(QColorOf(ground));
    QPainter p(&bitmap);
    p.setPen(QColorOf(color));
    RectLineTo(p, QPoint(0, bitmap.height() / 2), bitmap.width(), bitmap.height() / 2, width, true);
    return ground;
}

} // namespace jorvane
