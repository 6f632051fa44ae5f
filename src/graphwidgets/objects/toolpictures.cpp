// The pictures of the drawing tools: the pointer, the selections, a picture, a text, a filled
// area, the line and the arrow, and each shape drawn with its default parameters.
#include "graphwidgets/objects/toolpictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include "documents/graphparam.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/shapes/shapes.h"

namespace jorvane {

namespace {

QPolygonF poly(std::initializer_list<QPointF> points) { return QPolygonF(QList<QPointF>(points)); }

QPolygonF polygonOf(const TDynArrayTDPoint &points)
{
    QPolygonF p;
    p.reserve(qsizetype(points.size()));
    for (const TDPoint &q : points)
        p << QPointF(q.X, q.Y);
    return p;
}

// Fills a request with a box from (2, 3) to (18, 17) centred on (10, 10), lets the shape routine
// of the kind compute the outline, then paints that with the pen the caller has set.
void drawShapeIcon(QPainter &p, TBitMapObjectType kind, const TGraphParam2D &record)
{
    TShapeRequest rq;
    rq.Box.Left = 2;
    rq.Box.Top = 3;
    rq.Box.Right = ToolPictureSide - 2;
    rq.Box.Bottom = ToolPictureSide - 3;
    rq.Centre = {ToolPictureSide / 2.0, ToolPictureSide / 2.0};
    const TShapeKindParam &k = record.ShapeKinds[kind];
    // Only the parameters this kind uses are copied; the others keep the defaults of the request.
    if (KindHasParam(kind))
        rq.Param = k.Param;
    if (KindHasParamSup(kind))
        rq.ParamSup = k.ParamSup;
    // The point list does not come from the record: four fixed points, with coordinates between 0
    // and 1, make a zigzag.
    if (KindHasParamArray(kind))
        rq.ParamArray = {{0, 1}, {0.3, 0}, {0.65, 0.85}, {1, 0.15}};
    RunShapeRoutine(kind, rq);
    const QPolygonF outline = polygonOf(rq.Outline);
    if (outline.size() < 2)
        return;
    // Open kinds must leave here: drawPolygon would join the last point to the first and fill the
    // inside.
    const bool open = kind == botArc || kind == botFreePolyLine || kind == botFreeSPolyLine;
    if (open) {
        p.drawPolyline(outline);
        return;
    }
    p.setBrush(QColor(200, 220, 255));
    p.drawPolygon(outline);
}

} // namespace

// The pen and brush set here stay on the painter afterwards.
void PaintToolPicture(QPainter &p, int code, const TGraphParam2D &record)
{
    {
        p.setPen(QPen(Qt::black, 1));
        // The half coordinates centre a pen of width 1 on whole pixels: the left edge at 3.5
        // covers 3 to 4. The frame ends at (16.5, 15.5).
        const QRectF frame(3.5, 4.5, ToolPictureSide - 7, ToolPictureSide - 9);
        switch (code) {
        case 0: // the pointer
            p.setBrush(Qt::white);
            p.drawPolygon(poly({{6, 2}, {6, 16}, {9.5, 12.5}, {12, 18}, {14, 17}, {11.5, 11.5}, {16, 11.5}}));
            break;
        case 1:
        case 2:
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawRect(frame);
            if (code == 2) {
                // Back to a solid pen, or the two small boxes would be dashed like the frame.
                p.setPen(Qt::black);
                p.setBrush(QColor(200, 220, 255));
                p.drawRect(QRectF(6.5, 7.5, 4, 4));
                p.drawRect(QRectF(11.5, 10.5, 4, 4));
            }
            break;
        case 9: // a landscape
            p.setBrush(QColor(200, 230, 255));
            p.drawRect(frame);
            p.setBrush(QColor(60, 150, 60));
            p.drawPolygon(poly({{3.5, 15.5}, {9, 9}, {12, 12}, {14, 10}, {16.5, 15.5}}));
            break;
        case 52: // a letter
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(4, 4), QPointF(16, 4));
            p.drawLine(QPointF(10, 4), QPointF(10, 17));
            break;
        case 53: // a filled area
            p.setBrush(QColor(240, 170, 40));
            p.drawEllipse(frame);
            break;
        case 54:
        case 55:
            p.setPen(QPen(Qt::black, 1.5));
            p.drawLine(QPointF(3, 17), QPointF(17, 3));
            if (code == 55) {
                p.setBrush(Qt::black);
                // The tip of the head is the end of the line, (17, 3).
                p.drawPolygon(poly({{17, 3}, {10.5, 5.5}, {14.5, 9.5}}));
            }
            break;
        default:
            // The sign is dropped before the shift: 12 and -12 both give kind 7.
            drawShapeIcon(p, TBitMapObjectType((code < 0 ? -code : code) - 5), record);
            break;
        }
    }
}

QImage ToolPicture12x14(int code, const TGraphParam2D &record)
{
    QImage picture(12, 14, QImage::Format_RGB32);
    // A new QImage has undefined pixels and RGB32 keeps no transparency, so the whole ground needs
    // a colour.
    picture.fill(QColor(255, 0, 255));
    QPainter p(&picture);
    // Crisp pixels: a cursor has no shades.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The factors are 0.6 across and 0.7 down, so the centre (10, 10) lands on (6, 7) and shapes
    // come out slightly taller than wide.
    p.scale(12.0 / ToolPictureSide, 14.0 / ToolPictureSide);
    PaintToolPicture(p, code, record);
    return picture;
}

QPixmap PinPicture(bool pinned)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(70, 70, 70), 1));
    g.setBrush(QColor(210, 40, 40));
    // Both states are one drawing with x and y exchanged: pinned, the needle runs down from the
    // head to y = 13; otherwise it lies flat and runs right to x = 13.
    if (pinned) {
        g.drawEllipse(QRectF(3.5, 1.5, 7, 7));
        g.drawLine(QPointF(7, 8.5), QPointF(7, 13));
    } else {
        g.drawEllipse(QRectF(1.5, 3.5, 7, 7));
        g.drawLine(QPointF(8.5, 7), QPointF(13, 7));
    }
    return p;
}

} // namespace jorvane
