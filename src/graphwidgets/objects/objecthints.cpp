/*
 * Chooses the hint text from the object's type tag, which also decides the cast used to read its
 * fields. An empty string means no hint, and selected objects get one whatever their kind.
 */
#include "graphwidgets/objects/objecthints.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/text/textobject.h"
#include "language/engine/commondecl.h"

namespace jorvane {

namespace {

// Only the ASCII capitals go to lower case.
QString asciiLower(const char *utf8)
{
    QString s = QString::fromUtf8(utf8);
    // Adds 32 to A through Z, so "A" (65) becomes "a" (97); an accented capital such as "É" is
    // left alone.
    for (QChar &c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

} // namespace

QString DrawingObjectHint(const TBaseGraphObject &object)
{
    switch (object.GraphObjectType) {
    case gotTextObject:
        return static_cast<const TTextObject &>(object).IsSelect ? QString() : QStringLiteral("zone de texte");
    case gotArrowObject: {
        const auto &line = static_cast<const TArrowObject &>(object);
        if (line.IsSelect)
            return {};
        return line.LineStyle == lsArrow ? QStringLiteral("flêche") : QStringLiteral("ligne");
    }
    case gotBitMapObject: {
        const auto &shape = static_cast<const TBitMapObject &>(object);
        // The upper bound also protects the index into ShapeNames below.
        if (shape.IsSelect || shape.BitMapObjectType == botGraphBackground
            || shape.BitMapObjectType >= BitMapObjectTypeCount)
            return {};
        return asciiLower(ShapeNames[shape.BitMapObjectType]);
    }
    case gotGroupObject:
        return static_cast<const TGroupObject &>(object).IsSelect ? QString() : QStringLiteral("groupe d'objets");
    // Kinds without a case, the selection frame among them, have no hint.
    default:
        return {};
    }
}

} // namespace jorvane
