/*
 * Renders the selected entries of an item view into one image and wraps it in a QDrag.
 * MakeListDrag drives the path: MakeDragPicture finds the visible entries, copies their pixels
 * from a grab of the viewport onto a filled image and has FadeEdges blend the cut sides, then
 * DragPixmap makes the background transparent. ListColor ties the steps together, since the fill,
 * the fade target and the transparent key must be the same colour.
 */
#include "controls/pictures/dragpicture.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace jorvane {

namespace {

// The blend of every byte value v toward the colour byte c on row (or column) i of a fade
// with n = depth - 1: (i v + (n - i) c) / n, rounded half to even, in exact integers (the
// outermost row i = 0 takes c; a depth of 1, n = 0, gives c).
using ByteTable = std::array<uint8_t, 256>;

// Steps through v with a quotient q and remainder r instead of dividing for each value. It needs 0
// <= i <= n, which keeps r below 2n after each addition, so one subtraction restores r < n. With n
// = 4, i = 1, c = 255 it starts at 765 / 4, so q = 191 and r = 1; v = 1 gives r = 2, an exact
// half, and the odd q rounds up to 192. At i = n the table maps v to itself.
void MakeByteTable(ByteTable &table, int i, int n, int c)
{
    if (n <= 0) {
        table.fill(uint8_t(c));
        return;
    }
    int q = (n - i) * c / n, r = (n - i) * c % n; // value for v = 0: q + r / n
    for (int v = 0; v < 256; ++v) {
        const int twice = 2 * r;
        table[size_t(v)] = uint8_t(q + ((twice > n || (twice == n && (q & 1))) ? 1 : 0));
        r += i; // next v adds i / n
        if (r >= n) {
            r -= n;
            ++q;
        }
    }
}

struct BlendTable {
    ByteTable r, g, b;
    void Make(int i, int n, int cr, int cg, int cb)
    {
        MakeByteTable(r, i, n, cr);
        MakeByteTable(g, i, n, cg);
        MakeByteTable(b, i, n, cb);
    }
    QRgb Apply(QRgb p) const
    {
        return (p & 0xFF000000u) | (uint32_t(r[qRed(p)]) << 16) | (uint32_t(g[qGreen(p)]) << 8) |
               b[qBlue(p)];
    }
};

} // namespace

void FadeEdges(QImage &bitmap, TFadeEdges edges, int depthLR, int depthTB, TColor color)
{
    if (bitmap.isNull())
        return;
    // The loops below treat each pixel as one 32-bit QRgb, so other formats must be converted
    // first.
    if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32)
        bitmap = bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    const TColor rgb = ColorToRGBValue(color);
    // TColor holds red in the low byte and blue in the third, the reverse of QRgb.
    const int cr = rgb & 0xFF, cg = (rgb >> 8) & 0xFF, cb = (rgb >> 16) & 0xFF;
    const int w = bitmap.width(), h = bitmap.height();

    auto fadeRows = [&](bool fromTop) {
        const int d = std::min(depthTB, h);
        BlendTable table;
        for (int i = 0; i < d; ++i) {
            table.Make(i, d - 1, cr, cg, cb);
            QRgb *row = reinterpret_cast<QRgb *>(bitmap.scanLine(fromTop ? i : h - 1 - i));
            for (int x = 0; x < w; ++x)
                row[x] = table.Apply(row[x]);
        }
    };
    // Columns are faded row by row (the picture is stored by rows), one table per column.
    auto fadeColumns = [&](bool fromLeft) {
        const int d = std::min(depthLR, w);
        // A negative depth must stop here, as the cast to size_t below would make it a huge count.
        if (d <= 0)
            return;
        std::vector<BlendTable> tables(static_cast<size_t>(d));
        for (int i = 0; i < d; ++i)
            tables[size_t(i)].Make(i, d - 1, cr, cg, cb);
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
            if (fromLeft) {
                for (int i = 0; i < d; ++i)
                    row[i] = tables[size_t(i)].Apply(row[i]);
            } else {
                for (int i = 0; i < d; ++i)
                    row[w - 1 - i] = tables[size_t(i)].Apply(row[w - 1 - i]);
            }
        }
    };
    if (edges & feTop)
        fadeRows(true);
    if (edges & feBottom)
        fadeRows(false);
    if (edges & feLeft)
        fadeColumns(true);
    if (edges & feRight)
        fadeColumns(false);
}

QColor ListColor(const QAbstractItemView *list)
{
    if (!list)
        return Qt::white;
    return list->viewport()->palette().color(list->viewport()->backgroundRole());
}

static TColor ToTColor(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool MakeDragPicture(QAbstractItemView *list, QImage &picture, QPoint &origin, TFadeEdges *edgesOut)
{
    picture = QImage();
    origin = QPoint();
    if (edgesOut)
        *edgesOut = 0;
    if (!list || !list->model() || !list->selectionModel())
        return false;
    QWidget *viewport = list->viewport();
    const int cw = viewport->width(), ch = viewport->height();

    // The selected entries in list order.
    QModelIndexList selected = list->selectionModel()->selectedIndexes();
    // selectedIndexes() promises no order; the sort fixes which entry comes last, and that entry's
    // size sets the fade depth below.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    if (selected.isEmpty())
        return false;

    std::vector<QRect> kept;
    // Inverted start values: the first kept entry sets all four, and with none kept the box stays
    // empty.
    int boxL = 100000, boxT = 100000, boxR = -100000, boxB = -100000;
    TFadeEdges edges = 0;
    int lastW = 0, lastH = 0;
    // In the list presentation an entry's cell runs the whole width: its selection bounds
    // are what it draws (icon and label), from the cell's left.
    const auto *listView = qobject_cast<const QListView *>(list);
    // Untrimmed, a cell as wide as the viewport would meet the right edge test below and fade that
    // side each time.
    const bool trimCells = listView && listView->viewMode() == QListView::ListMode;
    for (const QModelIndex &index : selected) {
        QRect r = list->visualRect(index);
        if (trimCells)
            r.setWidth(std::min(r.width(), list->sizeHintForIndex(index).width()));
        // right and bottom are exclusive here, unlike QRect::right(), hence the - 1 when
        // rectangles are built from them.
        const int left = r.left(), top = r.top(), right = r.left() + r.width(),
                  bottom = r.top() + r.height();
        lastW = r.width();
        lastH = r.height();
        if (right >= 0 && bottom >= 0 && top < ch - 1 && left < cw - 1) {
            const QRect k(QPoint(left, top), QPoint(std::min(right, cw) - 1, std::min(bottom, ch) - 1));
            kept.push_back(k);
            boxL = std::min(boxL, left);
            boxT = std::min(boxT, top);
            boxR = std::max(boxR, std::min(right, cw));
            boxB = std::max(boxB, std::min(bottom, ch));
        }
        // These tests run for entries outside the viewport too: one scrolled wholly off above adds
        // nothing to the box but still sets feTop.
        if (left < 0)
            edges |= feLeft;
        if (top < 0)
            edges |= feTop;
        if (right >= cw - 1)
            edges |= feRight;
        if (bottom >= ch - 1)
            edges |= feBottom;
    }
    boxL = std::max(boxL, 0);
    boxT = std::max(boxT, 0);
    boxR = std::min(boxR, cw);
    boxB = std::min(boxB, ch);
    if (kept.empty() || boxL >= boxR || boxT >= boxB)
        return false;

    const QColor background = ListColor(list);
    const QImage canvas = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    const QRect box(QPoint(boxL, boxT), QPoint(boxR - 1, boxB - 1));
    picture = QImage(box.size(), QImage::Format_RGB32);
    // Only the kept rectangles are copied over this fill, so gaps between entries keep the exact
    // colour that DragPixmap removes.
    picture.fill(background);
    {
        // The block ends the painter before FadeEdges writes to the same image.
        QPainter painter(&picture);
        // grab() may come at the screen's pixel ratio: copy in device-independent pixels.
        const qreal ratio = canvas.devicePixelRatio() > 0 ? canvas.devicePixelRatio() : 1.0;
        for (const QRect &k : kept) {
            const QRect part = k.intersected(box);
            const QRectF source(part.left() * ratio, part.top() * ratio, part.width() * ratio,
                                part.height() * ratio);
            painter.drawImage(QRectF(part.translated(-box.topLeft())), canvas, source);
        }
    }
    // The picture is placed on the box, so its origin is the box's corner.
    origin = box.topLeft();

    if (edges) {
        // The depth comes from the size of the last selected entry. With one or two kept entries
        // and a size of 100 by 20, depthTB is 10 and depthLR 20; from three kept entries on, both
        // are the shorter side, 20.
        int depthLR, depthTB;
        if (kept.size() >= 3) {
            depthLR = depthTB = std::min(lastH, lastW);
        } else if (lastH < lastW) {
            depthTB = lastH / 2;
            depthLR = lastH;
        } else {
            depthTB = lastW;
            depthLR = lastW / 2;
        }
        FadeEdges(picture, edges, depthLR, depthTB, ToTColor(background));
    }
    if (edgesOut)
        *edgesOut = edges;
    return true;
}

QPixmap DragPixmap(const QImage &picture, const QColor &transparent)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Compared without alpha. A pixel of exactly this colour goes even inside an entry, as does
    // the outermost faded row or column; pixels that differ even slightly stay opaque.
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == key)
                row[x] = 0;
    }
    return QPixmap::fromImage(image);
}

QDrag *MakeListDrag(QAbstractItemView *list, QMimeData *data, const QPoint &mouse)
{
    auto *drag = new QDrag(list);
    // The drag takes ownership of data.
    drag->setMimeData(data);
    QImage picture;
    QPoint origin;
    if (MakeDragPicture(list, picture, origin)) {
        drag->setPixmap(DragPixmap(picture, ListColor(list)));
        const QPoint hot = mouse - origin;
        // A true result means a non-empty picture, so the clamp ranges are valid. Mouse (50, 30)
        // with origin (40, 35) gives (10, -5), held to (10, 0).
        drag->setHotSpot(QPoint(std::clamp(hot.x(), 0, picture.width() - 1),
                                std::clamp(hot.y(), 0, picture.height() - 1)));
    }
    return drag;
}

} // namespace jorvane
