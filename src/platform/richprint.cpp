#include "platform/richprint.h"

#include "common/rounding.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace jorvane {

bool PrintRichEditRange(const QTextDocument &document, int start, int length, QPrinter &printer,
                        const TPrintMargins &m)
{
    // The range as a document of its own, formats kept.
    const int last = std::max(0, document.characterCount() - 1);
    const int from = std::clamp(start, 0, last);
    const int to = int(std::clamp<int64_t>(int64_t(start) + std::max(0, length), from, last));
    QTextCursor range(const_cast<QTextDocument *>(&document));
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocument part;
    part.setDefaultFont(document.defaultFont());
    QTextCursor(&part).insertFragment(range.selection());

    printer.setFullPage(true);
    const double dx = printer.logicalDpiX(), dy = printer.logicalDpiY();
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    auto pixels = [](double dpi, int hundredthsOfMm) {
        return int(RoundToInt32(dpi * hundredthsOfMm / 2540.0));
    };
    const int left = pixels(dx, m.Left - m.UnprintableLeft);
    const int top = pixels(dy, m.Top - m.UnprintableTop);
    const int right = page.width() - pixels(dx, m.Right - m.UnprintableRight) - 1;
    const int bottom = page.height() - pixels(dy, m.Bottom - m.UnprintableBottom) - 1;
    // Margins that leave no room would print nothing on page after page: stop instead.
    if (right <= left || bottom <= top)
        return false;
    const QRectF area(left, top, right - left + 1, bottom - top + 1);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    part.documentLayout()->setPaintDevice(&printer);
    part.setDocumentMargin(0);
    part.setPageSize(area.size());
    const int pages = part.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !printer.newPage())
            break;
        painter.save();
        painter.translate(area.left(), area.top() - p * area.height());
        part.drawContents(&painter, QRectF(0, p * area.height(), area.width(), area.height()));
        painter.restore();
    }
    return painter.end();
}

} // namespace jorvane

namespace jorvane {

TPrintMargins &PageMargins()
{
    static TPrintMargins margins{0, 0, 0, 0};
    return margins;
}

} // namespace jorvane
