// The shape kinds as the shape panel offers them: their names, the chooser's 33 kinds in its
// rows, the kind each object kind is checked as, the picture kind of the text panel's
// "Dessin..." item, and the enabling rules of the fill and drawing-mode submenus.
#include "graphwidgets/panels/shapepanelkinds.h"

#include "drawing/bitmap/bitmapobject.h"

namespace jorvane {

// Holds the tables and rules by which the shape panel turns a kind of object into something it can
// show. One table gives the names and another the kinds of the chooser; two mappings fold special
// kinds into general ones, one for the checked item and one for the button's picture. Two
// predicates read an object's kind, drawing mode and point count to enable submenus. The tables
// are static locals filled on first use, and nothing here changes an object.
const QStringList &BitMapObjectTypeNames()
{
    // Positions matter, since callers index by kind: the arc stands at 5, the rectangle at 19 and
    // the disk at 46. Names repeat where a kind has a horizontal variant, so a name can't be
    // turned back into a kind.
    static const QStringList names = {
        QStringLiteral("Rien"), QStringLiteral("Sélection"), QStringLiteral("Groupe"),
        QStringLiteral("Presse-papiers"), QStringLiteral("Image"),
        QStringLiteral("Arc de cercle/ellipse"), QStringLiteral("Polygone ouvert"),
        QStringLiteral("Polygone ouvert arrondi"), QStringLiteral("Polygone"),
        QStringLiteral("Polygone arrondi"), QStringLiteral("Ellipse"), QStringLiteral("Cercle"),
        QStringLiteral("Anneau"), QStringLiteral("Camembert"), QStringLiteral("Triangle rectangle"),
        QStringLiteral("Triangle équilatéral"), QStringLiteral("Triangle équilatéral"),
        QStringLiteral("Triangle isocèle"), QStringLiteral("Triangle isocèle"),
        QStringLiteral("Rectangle"), QStringLiteral("Carré"),
        QStringLiteral("Rectangle aux coins arrondis"), QStringLiteral("Cadre"),
        QStringLiteral("Cadre arrondi"), QStringLiteral("Plaque"), QStringLiteral("Parallélogramme"),
        QStringLiteral("Trapèze"), QStringLiteral("Losange"), QStringLiteral("Pentagone"),
        QStringLiteral("Hexagone"), QStringLiteral("Hexagone"), QStringLiteral("Octogone"),
        QStringLiteral("Décagone"), QStringLiteral("Etoile à quatre branches"),
        QStringLiteral("Etoile à cinq branches"), QStringLiteral("Etoile à six branches"),
        QStringLiteral("Etoile à huit branches"), QStringLiteral("Coeur"),
        QStringLiteral("Croissant de lune"), QStringLiteral("Croix"),
        QStringLiteral("Parallélépipède"), QStringLiteral("Cube"),
        QStringLiteral("Ellipsoïde de révolution"), QStringLiteral("Sphère"), QStringLiteral("Cône"),
        QStringLiteral("Cylindre"), QStringLiteral("Disque"), QStringLiteral("arrière-plan"),
        QStringLiteral("?")};
    return names;
}

const std::array<TBitMapObjectType, ShapeChooserCount> &ShapeChooserKinds()
{
    // Every kind from the arc to the disk but the special cases of another kind (circle,
    // equilateral and horizontal triangles, square, horizontal hexagon, cube, sphere,
    // cylinder), which the chooser shows as their general kind.
    static const std::array<TBitMapObjectType, ShapeChooserCount> kinds = [] {
        // By the positions in the names table, kinds 5 to 46 make 42, and the nine skipped below
        // leave 33, the size of the array.
        std::array<TBitMapObjectType, ShapeChooserCount> k{};
        int n = 0;
        for (int i = botArc; i <= botDisk; ++i) {
            const auto kind = TBitMapObjectType(i);
            switch (kind) {
            case botCircle:
            case botEquiTriangle:
            case botEquiTriangleH:
            case botIsoTriangleH:
            case botSquare:
            case botHexagoneH:
            case botCube:
            case botSphere:
            case botCylindre:
                continue;
            default:
                // The index has no bounds check. A new kind between the arc and the disk must
                // raise ShapeChooserCount or join the skipped cases, or this writes past the end.
                k[size_t(n++)] = kind;
            }
        }
        return k;
    }();
    return kinds;
}

bool ShapeChooserRowEndsAfter(int index)
{
    // Rows of 5, 5, 5, 5, 5, 4 and 4: a break after every fifth of the first 25 items and
    // after the 29th.
    const int n = index + 1;
    // Index 4 gives n = 5 and ends a row; index 28 gives n = 29 and ends the first row of four.
    // Index 32 gives 33 and returns false, as no row follows.
    return (n <= 25 && n % 5 == 0) || n == 29;
}

// A picture is treated as a rectangle here, before the range test below would turn it into
// botNone.
TBitMapObjectType ShapeChooserKind(TBitMapObjectType kind)
{
    switch (kind) {
    case botBitMap:
    case botRectangle:
    case botSquare:
        return botRectangle;
    case botEllipse:
    case botCircle:
        return botEllipse;
    case botEquiTriangle:
    case botIsoTriangle:
        return botIsoTriangle;
    case botEquiTriangleH:
    case botIsoTriangleH:
        return botIsoTriangleH;
    case botParallelepipede:
    case botCube:
        return botParallelepipede;
    case botEllipso:
    case botSphere:
        return botEllipso;
    case botCone:
    case botCylindre:
        return botCone;
    default:
        break;
    }
    // Kinds without a special case stand for themselves, but only inside the chooser's range.
    if (kind >= botArc && kind <= botDisk)
        return kind;
    return botNone;
}

// Unlike ShapeChooserKind, this has no range test: a kind that isn't listed comes back unchanged,
// even one before the arc. MakeTToolBarDrawing uses it to pick the menu button's picture.
TBitMapObjectType DessinPictureKind(TBitMapObjectType kind)
{
    switch (kind) {
    case botBitMap:
    case botSquare:
        return botRectangle;
    case botCircle:
        return botEllipse;
    case botEquiTriangle:
        return botIsoTriangle;
    case botEquiTriangleH:
        return botIsoTriangleH;
    case botSphere:
        return botEllipso;
    case botCube:
        return botParallelepipede;
    case botCylindre:
        return botCone;
    default:
        return kind;
    }
}

bool IsPictureKind(TBitMapObjectType kind)
{
    return kind == botBitMap || kind == botFromClipBoard;
}

bool ShapeFillAllowed(const TBitMapObject &o)
{
    // The kind is read once and the refusals follow one by one; whatever passes them can be
    // filled.
    const TBitMapObjectType kind = o.BitMapObjectType;
    if (IsPictureKind(kind) && !IsTransparentCopyMode(o.CopyMode))
        return false;
    if (kind == botFreePolyLine || kind == botFreeSPolyLine || kind == botArc)
        return false;
    // Two entries in ParamArray refuse the fill and three allow it. ShapeCopyModeAllowed draws the
    // same limit as "< 3", so change both together.
    if ((kind == botFreePolygon || kind == botFreeSPolygon) && o.ParamArray.size() <= 2)
        return false;
    return true;
}

bool ShapeCopyModeAllowed(const TBitMapObject &o)
{
    // An arc passes here although ShapeFillAllowed refuses it, and pictures pass whatever their
    // drawing mode, so that the mode can still be changed.
    const TBitMapObjectType kind = o.BitMapObjectType;
    if (kind == botFreePolyLine || kind == botFreeSPolyLine)
        return false;
    return !((kind == botFreePolygon || kind == botFreeSPolygon) && o.ParamArray.size() < 3);
}

} // namespace jorvane
