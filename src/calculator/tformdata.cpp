/*
 * Paints a set of small pictures in code and keeps history lines until they are collected. The
 * constructor publishes the object as the one FormData() returns, so that function gives null
 * before the first construction and after the registered object is destroyed. Lines wait in a list
 * filled by AddPendingHistory and emptied by TakePendingHistory; adding one also marks the work as
 * modified, unless a document is loading.
 */
#include "calculator/tformdata.h"

#include <QPainter>
#include <QPainterPath>

#include "calculator/tdocmodified.h"
#include "common/dialogs.h"
#include "controls/operatorpictures.h"

namespace jorvane {

namespace {

TFormData *instance = nullptr;

// A small figure of our own per entry state: a head and a body in the state's colour, with a
// mark that tells the states apart without colour.
QPixmap figure(const QColor &color, int mark)
{
    QPixmap p(19, 13);
    // A new QPixmap has undefined content, so it is cleared before the painter starts.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color.darker(140), 1));
    g.setBrush(color);
    g.drawEllipse(QRectF(2.5, 0.5, 5, 5));
    g.drawRoundedRect(QRectF(1.5, 6.5, 7, 6), 2, 2);
    g.setPen(QPen(color.darker(160), 1.6));
    switch (mark) {
    case 0: // typing: a question mark
        g.drawText(QRectF(10, 0, 9, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 1: // analysed: a tick
        g.drawPolyline(QPolygonF({QPointF(11, 7), QPointF(13, 10), QPointF(17, 3)}));
        break;
    case 2: // error: a cross
        g.drawLine(QPointF(11, 3), QPointF(17, 10));
        g.drawLine(QPointF(17, 3), QPointF(11, 10));
        break;
    case 3: // text added: a plus
        g.drawLine(QPointF(14, 2), QPointF(14, 11));
        g.drawLine(QPointF(10, 6.5), QPointF(18, 6.5));
        break;
    default: // memorised: a small box
        g.drawRect(QRectF(11, 3, 6, 7));
        break;
    }
    return p;
}

QPixmap fontMark(bool scalable)
{
    QPixmap p(14, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(scalable ? QColor(30, 90, 200) : QColor(120, 120, 120));
    g.drawText(QRect(0, 0, 14, 12), Qt::AlignCenter, scalable ? QStringLiteral("T") : QStringLiteral("a"));
    return p;
}

QPixmap viewGlyph(bool open)
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(QColor(250, 250, 250));
    g.drawRect(0, 0, 11, 11);
    // Three text lines, at y = 3, 6 and 9; the closed glyph adds a red stroke across them.
    for (int y = 3; y <= 9; y += 3)
        g.drawLine(2, y, 9, y);
    if (!open) {
        g.setPen(QPen(QColor(200, 0, 0), 2));
        g.drawLine(2, 2, 9, 9);
    }
    return p;
}

} // namespace

TFormData::TFormData()
{
    setObjectName(QStringLiteral("FormData"));
    entryLists().reset();
    // The position in the list equals the mark passed to figure: 0 typing, 1 analysed, 2 error, 3
    // text added, 4 memorised.
    TBImageListBonhomme = {figure(QColor(90, 90, 90), 0), figure(QColor(40, 90, 220), 1),
                           figure(QColor(220, 40, 40), 2), figure(QColor(150, 150, 150), 3),
                           figure(QColor(38, 221, 29), 4)};
    TBImageListComboBoxFont = {fontMark(false), fontMark(true)};
    TBImageListListeOperateurs = MakeOperatorListPictures();
    ImageOpenRichEditView = viewGlyph(true);
    ImageCloseRichEditView = viewGlyph(false);
    QImage exit(32, 32, QImage::Format_RGB32);
    exit.fill(QColor(255, 255, 255));
    {
        // The inner block destroys this painter before the image is copied into the member.
        QPainter g(&exit);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(180, 30, 30), 3));
        g.drawEllipse(QRectF(5, 5, 22, 22));
        g.drawLine(QPointF(16, 2), QPointF(16, 15));
    }
    ImageExitTrelvoDlg = exit;
    // 38 x 26 is exactly twice the 19 x 13 of figure, so the proportions hold.
    ImageBigJorvaneIco = figure(QColor(40, 90, 220), 1).scaled(38, 26);
    instance = this;
}

TFormData::~TFormData()
{
    // If a newer object has registered itself since, its registration stays.
    if (instance == this)
        instance = nullptr;
}

void TFormData::AddPendingHistory(const QString &line)
{
    PendingHistory_.append(line);
    if (!busyState().DocumentLoading && !PendingHistory_.isEmpty())
        DocModified().SetModified(true);
}

QStringList TFormData::TakePendingHistory()
{
    QStringList lines;
    // The swap hands over the lines and leaves the list empty, so no line is taken twice.
    lines.swap(PendingHistory_);
    return lines;
}

TFormData *FormData()
{
    return instance;
}

} // namespace jorvane
