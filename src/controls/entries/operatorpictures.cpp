/*
 * Paints the badges that operator lists show beside names: a rounded box in the family's colour
 * with a short mark in its middle. One table supplies colours and marks, one function paints a
 * badge, and the builder runs through the table twice so that a picture's place in the list
 * encodes both family and state.
 */
#include "controls/entries/operatorpictures.h"

#include <QPainter>

namespace jorvane {

namespace {

struct Family {
    QColor Color;
    const char *Mark; // UTF-8
};

// By normal index: 10 basic operators, 7 other operators, 2 to 5 the four blocks of functions
// and commands, 11 physical constants, 8 stored constants, 9 stored tables.
const Family families[13] = {
    {QColor(110, 110, 110), "?"},  {QColor(90, 90, 140), "x"},   {QColor(150, 60, 200), "Σ"},
    {QColor(215, 115, 0), "∫"},    {QColor(0, 145, 155), "[ ]"}, {QColor(185, 40, 80), "#"},
    {QColor(100, 130, 100), "g"},  {QColor(0, 140, 70), "f"},    {QColor(120, 120, 0), "c"},
    {QColor(60, 60, 165), "t"},    {QColor(40, 90, 220), "+"},   {QColor(160, 90, 40), "k"},
    {QColor(130, 130, 130), "…"},
};

QPixmap badge(const QColor &color, const QString &mark, bool selected)
{
    QPixmap p(OperatorPictureWidth, OperatorPictureHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The unselected fill keeps a fifth of the colour's distance from white: red 110 gives 255 -
    // 145 / 5 = 226.
    const QColor fill = selected ? color : QColor(255 - (255 - color.red()) / 5,
                                                  255 - (255 - color.green()) / 5,
                                                  255 - (255 - color.blue()) / 5);
    g.setPen(QPen(selected ? color.darker(150) : color, 1));
    g.setBrush(fill);
    // The half-pixel inset centres the one-pixel outline on pixel centres, so it stays sharp and
    // inside the pixmap.
    g.drawRoundedRect(QRectF(0.5, 0.5, OperatorPictureWidth - 1, OperatorPictureHeight - 1), 3, 3);
    if (!mark.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        g.setFont(f);
        g.setPen(selected ? QColor(255, 255, 255) : color.darker(130));
        g.drawText(QRect(0, 0, OperatorPictureWidth, OperatorPictureHeight), Qt::AlignCenter, mark);
    }
    return p;
}

} // namespace

QList<QPixmap> MakeOperatorListPictures()
{
    QList<QPixmap> pictures;
    // State is the outer loop, so a family's selected picture lies 13 places after its normal one:
    // family 7 has 7 and 20.
    for (bool selected : {false, true})
        for (const Family &f : families)
            pictures.append(badge(f.Color, QString::fromUtf8(f.Mark), selected));
    pictures.append(badge(QColor(150, 150, 150), QString(), false));
    pictures.append(badge(QColor(150, 150, 150), QString(), true));
    return pictures;
}

} // namespace jorvane
