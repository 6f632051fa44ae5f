// The pictures of the line and arrow panel's lists: the head kinds, the nine head sizes, the
// parts of a line (drawn in black on white, tinted by the panel) and the small marks of the
// attribute items. They are drawn here, once per process, and shared by every panel.
#include "graphwidgets/panels/linepanel.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "drawing/arrows/arrowobject.h"

namespace jorvane {

namespace {

QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A head of mode 1..4 at tip (x, y), pointing along dir (+1 right, -1 left), its length and
// half width in pixels; discs use r as their radius.
void drawHead(QPainter &p, int mode, double x, double y, int dir, double length, double half)
{
    p.setPen(QPen(Qt::black, 1));
    if (mode == ahmOpenTriangle || mode == ahmFilledTriangle) {
        const QPolygonF tri({QPointF(x, y), QPointF(x - dir * length, y - half),
                             QPointF(x - dir * length, y + half)});
        p.setBrush(mode == ahmFilledTriangle ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawPolygon(tri);
    } else if (mode == ahmOpenCircle || mode == ahmFilledCircle) {
        p.setBrush(mode == ahmFilledCircle ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawEllipse(QPointF(x - dir * half, y), half, half);
    }
}

// A line across w pixels at mid height with a head of mode at its start (left) or end.
QImage lineWithHead(int w, int h, int mode, bool atStart, int headLength, int headHalf)
{
    QImage img = whiteImage(w, h);
    QPainter p(&img);
    const int y = h / 2;
    const int x0 = 1, x1 = w - 2;
    p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), Qt::black);
    if (mode != ahmNone)
        drawHead(p, mode, atStart ? x0 : x1, y, atStart ? -1 : 1, headLength, headHalf);
    return img;
}

TArrowPanelPictures *&picturesRef()
{
    static TArrowPanelPictures *pictures = nullptr;
    return pictures;
}

} // namespace

TArrowPanelPictures &ArrowPanelPictures()
{
    TArrowPanelPictures *&p = picturesRef();
    if (!p) {
        p = new TArrowPanelPictures;
        p->Build();
    }
    return *p;
}

void TArrowPanelPictures::Build()
{
    // Head kinds: pictures 0..4 are the end heads of modes 0..4, 5..9 the start heads.
    ArrowStyle.clear();
    for (int m = 0; m < 5; ++m)
        ArrowStyle.append(lineWithHead(36, 10, m, false, 8, 4));
    for (int m = 0; m < 5; ++m)
        ArrowStyle.append(lineWithHead(36, 10, m, true, 8, 4));

    // Parts: the line, the bare start and end, then start and end heads by mode.
    ArrowObjectParts.clear();
    {
        QImage img = whiteImage(16, 16);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(2, 13, 13, 2);
        ArrowObjectParts.append(img);
    }
    ArrowObjectParts.append(lineWithHead(16, 16, ahmNone, true, 6, 4));
    ArrowObjectParts.append(lineWithHead(16, 16, ahmNone, false, 6, 4));
    for (int m = 1; m <= 4; ++m) {
        ArrowObjectParts.append(lineWithHead(16, 16, m, true, 7, 4));
        ArrowObjectParts.append(lineWithHead(16, 16, m, false, 7, 4));
    }

    // The marks of the items under a head: kind, size, width, pen style.
    ArrowSubMenus.clear();
    {
        QImage kind = whiteImage(12, 12);
        QPainter p(&kind);
        p.fillRect(1, 5, 6, 2, Qt::black);
        drawHead(p, ahmFilledTriangle, 11, 5.5, 1, 5, 4);
        p.end();
        ArrowSubMenus.append(kind);
        QImage size = whiteImage(12, 12);
        QPainter q(&size);
        drawHead(q, ahmOpenTriangle, 5, 6, 1, 4, 2);
        drawHead(q, ahmOpenTriangle, 11, 6, 1, 5, 5);
        q.end();
        ArrowSubMenus.append(size);
        QImage width = whiteImage(12, 12);
        QPainter r(&width);
        r.fillRect(1, 2, 10, 1, Qt::black);
        r.fillRect(1, 5, 10, 2, Qt::black);
        r.fillRect(1, 8, 10, 3, Qt::black);
        r.end();
        ArrowSubMenus.append(width);
        QImage style = whiteImage(12, 12);
        QPainter s(&style);
        for (int x = 1; x < 11; x += 3)
            s.fillRect(x, 3, 2, 1, Qt::black);
        for (int x = 1; x < 11; x += 5)
            s.fillRect(x, 8, 3, 1, Qt::black);
        s.end();
        ArrowSubMenus.append(style);
    }

    // The head sizes, drawn as triangles until a mode asks otherwise.
    MakeStartArrowSize(ahmFilledTriangle, true);
    MakeEndArrowSize(ahmFilledTriangle, true);
}

namespace {

// The nine pictures of the head sizes for a mode (a triangle for modes 0..2, a disc for 3, 4).
QList<QImage> sizePictures(int mode, bool filled, bool atStart)
{
    QList<QImage> list;
    const bool disc = mode == ahmOpenCircle || mode == ahmFilledCircle;
    const int shown = disc ? (filled ? ahmFilledCircle : ahmOpenCircle)
                           : (filled ? ahmFilledTriangle : ahmOpenTriangle);
    for (int k = 0; k < 9; ++k) {
        // Sizes 1..9 grow the head by one pixel across each.
        const int half = 2 + k / 2 + (k % 2);
        const int length = disc ? half : 3 + k;
        QImage img = whiteImage(36, 20);
        QPainter p(&img);
        const int y = 10;
        p.fillRect(QRect(1, y, 34, 1), Qt::black);
        drawHead(p, shown, atStart ? 1 : 34, y, atStart ? -1 : 1, length, half);
        p.end();
        list.append(img);
    }
    return list;
}

} // namespace

void TArrowPanelPictures::MakeStartArrowSize(int mode, bool filled)
{
    StartArrowSize = sizePictures(mode, filled, true);
}

void TArrowPanelPictures::MakeEndArrowSize(int mode, bool filled)
{
    EndArrowSize = sizePictures(mode, filled, false);
}

} // namespace jorvane
