// The drawing tools of a graph window: the tool bars and the menu of the tools, checking the
// item of a tool, the pixel <-> world rule of the objects and the selection of all objects.
#include "graphwidgets/objects/drawingtools.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <string_view>

#include "documents/graphparam.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/shapes/shapes.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/toolpictures.h"

namespace jorvane {

namespace {

// A tool as the tool bar and the menu show it. Group: the tool-bar items between two separators.
struct ToolItem {
    // The number the action carries as its data; a negative one still names the hidden item but is
    // stored as 0.
    int Code;
    int Group;
    const char *Hint; // tool bar; null: menu only
    const char *Menu; // null: tool bar only
    // The item is still created, named and connected, but not visible in the menu.
    bool MenuHidden;
};

// In the order of the tool bar; the hidden menu items of the three kinds without a tool sit
// beside their visible twins, with their code negated, and select "Mode normal".
const ToolItem toolItems[] = {
    {0, 0, nullptr, "mode normal", true},
    {1, 0, nullptr, "sélection d'une zone", true},
    {2, 0, nullptr, "sélection d'un goupe d'objets", true},
    {52, 1, "Insérer du texte", "insérer du texte", false},
    {9, 1, "Insérer une image", nullptr, false},
    {53, 1, "Remplir une zone (fonctionne si l'arrière plan est uniforme dans la zone considérée)",
     "remplir une zone", false},
    {54, 2, "Dessiner une ligne", "dessiner une ligne", false},
    {55, 2, "Dessiner une flèche", "dessiner une flèche", false},
    {10, 2, "Dessiner un arc (de cercle/ellipse)", "dessiner un arc (de cercle/ellipse)", false},
    {11, 2, "Dessiner un polygone ouvert (fin avec click droit)", "dessiner un polygone ouvert", false},
    {12, 2, "Dessiner un polygone ouvert arrondi (fin avec click droit)",
     "dessiner un polygone ouvert arrondi", false},
    {15, 3, "Dessiner une ellipse", "dessiner une ellipse", false},
    {16, 3, "Dessiner un cercle", "dessiner un cercle", false},
    {17, 3, "Dessiner un anneau", "dessiner un anneau", false},
    {18, 3, "Dessiner un camembert", "dessiner un camembert", false},
    {19, 4, "Dessiner un triangle rectangle", "dessiner un triangle rectangle", false},
    {20, 4, "Dessiner un triangle équilatéral", "dessiner un triangle équilatéral", false},
    {-21, 4, nullptr, "dessiner un triangle équilatéral", true},
    {22, 4, "Dessiner un triangle isocèle", "dessiner un triangle isocèle", false},
    {-23, 4, nullptr, "dessiner un triangle isocèle", true},
    {24, 5, "Dessiner un rectangle", "dessiner un rectangle", false},
    {25, 5, "Dessiner un carré", "dessiner un carré", false},
    {26, 5, "Dessiner un rectangle aux coins arrondis", "dessiner un rectangle aux coins arrondis", false},
    {27, 5, "Dessiner un cadre", "dessiner un cadre", false},
    {28, 5, "Dessiner un cadre arrondi", "dessiner un cadre arrondi", false},
    {29, 5, "Dessiner une plaque", "dessiner une plaque", false},
    {30, 5, "Dessiner un parallélogramme", "dessiner un parallélogramme", false},
    {31, 5, "Dessiner un trapèze", "dessiner un trapèze", false},
    {32, 5, "Dessiner un losange", "dessiner un losange", false},
    {33, 6, "Dessiner un pentagone", "dessiner un pentagone", false},
    {-34, 6, nullptr, "dessiner un hexagone", true},
    {35, 6, "Dessiner un hexagone", "dessiner un hexagone", false},
    {36, 6, "Dessiner un octogone", "dessiner un octogone", false},
    {37, 6, "Dessiner un décagone", "dessiner un décagone", false},
    {38, 7, "Dessiner une étoile à quatre branches", "dessiner une étoile à quatre branches", false},
    {39, 7, "Dessiner une étoile à cinq branches", "dessiner une étoile à cinq branches ", false},
    {40, 7, "Dessiner une étoile à six branches", "dessiner une étoile à six branches", false},
    {41, 7, "Dessiner une étoile à huit branches", "dessiner une étoile à huit branches", false},
    {42, 8, "Dessiner un coeur", "dessiner un coeur", false},
    {43, 8, "Dessiner un croissant de lune", "dessiner un croissant de lune", false},
    {44, 8, "Dessiner une croix", "dessiner une croix", false},
    {13, 9, "Dessiner un polygone (fin avec click droit)", "dessiner un polygone", false},
    {14, 9, "Dessiner un polygone arrondi (fin avec click droit)", "dessiner un polygone arrondi", false},
    {45, 10, "Dessiner un parallélépipède", "dessiner un parallélépipède", false},
    {46, 10, "Dessiner un cube", "dessiner un cube", false},
    {47, 10, "Dessiner un éllipsoïde de révolution", "dessiner un éllipsoïde de révolution", false},
    {48, 10, "Dessiner une sphère", "dessiner une sphère", false},
    {49, 10, "Dessiner un cône", "dessiner un cône", false},
    {50, 10, "Dessiner un cylindre", "dessiner un cylindre", false},
    {51, 10, "Dessiner un disque", "dessiner un disque", false},
};

// The kind of a shape code: TBitMapObjectType code - 5; a hidden item's own kind.
int kindOfItem(int code) { return (code < 0 ? -code : code) - 5; }

// "TBItemRectangleObject" for the rectangle; the tool-bar item adds "ToolBar".
QString itemName(int code)
{
    // The codes listed here have fixed names; the others are shape kinds, whose name comes from
    // ShapeKindName without its "bot" prefix. The sign does not matter there: 24 gives kind 19 and
    // -21 gives kind 16.
    switch (code) {
    case 0: return QStringLiteral("TBItemNoneObject");
    case 1: return QStringLiteral("TBItemSelectObject");
    case 2: return QStringLiteral("TBItemGroupObject");
    case 9: return QStringLiteral("TBSubmenuItemBitMapObject");
    case 52: return QStringLiteral("TBItemTextObject");
    case 53: return QStringLiteral("TBItemFillZoneObject");
    case 54: return QStringLiteral("TBItemLineObject");
    case 55: return QStringLiteral("TBItemArrowObject");
    default: break;
    }
    std::string_view kind = ShapeKindName(TBitMapObjectType(kindOfItem(code)));
    if (kind.substr(0, 3) == "bot")
        kind.remove_prefix(3);
    // The length is passed along because a string_view need not end in a null character.
    return QStringLiteral("TBItem") + QString::fromUtf8(kind.data(), qsizetype(kind.size())) +
           QStringLiteral("Object");
}

QIcon toolIcon(int code, const TGraphParam2D &record)
{
    QImage picture(ToolPictureSide, ToolPictureSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is converted to a pixmap.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        PaintToolPicture(p, code, record);
    }
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace

// Null, a separator and an action without data all give 0, the code of "Mode normal".
int DrawingToolCode(const QAction *item) { return item && !item->isSeparator() ? item->data().toInt() : 0; }

// Works for tool bars and menus alike, as both are widgets with an action list. The const_cast
// only matches the list's element type; the action is not changed.
bool WidgetHoldsAction(const QWidget *owner, const QAction *item)
{
    return owner && item && owner->actions().contains(const_cast<QAction *>(item));
}

// Fills the two tool bars and the menu in one pass over toolItems. Every action is a child of
// owner, and the bars and the menu only show it, so the actions live as long as owner. The bars
// and the menu must not be null here, unlike in CheckDrawingToolItem.
TDrawingToolItems BuildDrawingTools(QWidget *owner, QToolBar *mouseMode, QToolBar *inserer,
                                    QMenu *insertMenu, const TGraphParam2D &record,
                                    const std::function<void(QAction *)> &onTool,
                                    const std::function<void(QAction *)> &onFillZone,
                                    const std::function<void(QAction *, int)> &decorate)
{
    TDrawingToolItems items;
    const auto toolBarItem = [&](QToolBar *bar, int code, const char *hint) {
        auto *a = new QAction(toolIcon(code, record), QString::fromUtf8(hint), owner);
        a->setObjectName(itemName(code) + QStringLiteral("ToolBar"));
        a->setToolTip(QString::fromUtf8(hint));
        a->setCheckable(true);
        // DrawingToolCode reads this back, and it is what ties a menu item to its tool-bar twin.
        a->setData(code);
        if (decorate)
            decorate(a, code);
        bar->addAction(a);
        // The picture item selects no tool itself; it carries the submenu set further down. The
        // lambda copies onTool, because the connection outlives this call and a reference would
        // dangle.
        if (code != 9)
            QObject::connect(a, &QAction::triggered, owner, [onTool, a] { onTool(a); });
        return a;
    };
    items.NormalMode = toolBarItem(mouseMode, 0, "Mode normal");
    items.GroupTool = toolBarItem(mouseMode, 2, "Sélection d'un groupe d'objets");
    items.SelectTool = toolBarItem(mouseMode, 1, "Sélection d'une zone");
    // setChecked does not emit triggered, so onTool is not called while the tools are being built.
    items.NormalMode->setChecked(true);
    items.GroupTool->setEnabled(false);

    // No separator comes before the first group, and one comes at each later change, so groups 1
    // to 10 get nine. Entries without a hint leave group alone, which keeps the hidden ones
    // between visible tools from adding separators.
    int group = -1;
    for (const ToolItem &t : toolItems) {
        if (t.Hint) {
            if (group >= 1 && t.Group != group)
                inserer->addSeparator();
            group = t.Group;
            QAction *a = toolBarItem(inserer, t.Code, t.Hint);
            if (t.Code == 53)
                items.FillZoneTool = a;
            // The picture commands fill this submenu.
            if (t.Code == 9) {
                // The caller reaches this menu through the returned items; its parent is owner, as
                // for the actions.
                items.PictureMenu = new QMenu(QString::fromUtf8(t.Hint), owner);
                items.PictureMenu->setObjectName(QStringLiteral("TBSubmenuItemBitMapObjectToolBarMenu"));
                a->setMenu(items.PictureMenu);
            }
        }
        if (!t.Menu)
            continue;
        // A hidden twin selects code 0 but keeps a name of its own: -21 is stored as 0 and named
        // after kind 16.
        const int code = std::max(t.Code, 0);
        auto *m = new QAction(QString::fromUtf8(t.Menu), owner);
        m->setObjectName(itemName(t.Code));
        m->setData(code);
        m->setVisible(!t.MenuHidden);
        insertMenu->addAction(m);
        // Filling a zone from the menu goes to onFillZone, while its tool-bar item goes through
        // onTool like the others.
        if (code == 53) {
            items.FillZoneMenuItem = m;
            QObject::connect(m, &QAction::triggered, owner, [onFillZone, m] { onFillZone(m); });
        } else {
            QObject::connect(m, &QAction::triggered, owner, [onTool, m] { onTool(m); });
        }
    }
    return items;
}

// Clears every check mark on both bars, then checks the tool-bar item that stands for sender and
// returns it, with the tool's code in code. A menu item is matched by code: "dessiner un
// rectangle" carries 24 and so checks the rectangle item of the bar. Either bar, the menu and
// sender may be null.
QAction *CheckDrawingToolItem(QToolBar *inserer, QToolBar *mouseMode, QMenu *insertMenu,
                              QAction *sender, QAction *normalMode, int &code)
{
    const bool onToolBar = WidgetHoldsAction(inserer, sender) || WidgetHoldsAction(mouseMode, sender);
    const bool inMenu = WidgetHoldsAction(insertMenu, sender);
    // A sender found in none of the three places counts as "Mode normal", whatever data it
    // carries.
    code = onToolBar || inMenu ? DrawingToolCode(sender) : 0;
    QAction *twin = nullptr;
    for (QToolBar *bar : {inserer, mouseMode}) {
        if (!bar)
            continue;
        // The bars are cleared by hand, as nothing here makes their items exclusive. The search
        // goes on clearing after twin is found, so it must not stop early.
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            a->setChecked(false);
            if (!twin && DrawingToolCode(a) == code)
                twin = a;
        }
    }
    // The clicked tool-bar item wins over the match by code. A click on an item already checked
    // has just unchecked it, and the setChecked below turns it on again.
    if (onToolBar)
        twin = sender;
    else if (!twin)
        twin = sender ? sender : normalMode;
    if (twin)
        twin->setChecked(true);
    return twin;
}

// Changes the check marks only: no tool handler runs, since setChecked does not trigger an action.
// Both bars and normalMode may be null.
void CheckNormalModeItem(QToolBar *inserer, QToolBar *mouseMode, QAction *normalMode)
{
    for (QToolBar *bar : {inserer, mouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    if (normalMode)
        normalMode->setChecked(true);
}

// Pixel 0 falls on xMin and pixel w - 1 on xMax, while Y runs downwards from yMax: with w = 101
// and x from 0 to 10, X = 50 gives 5; with h = 51 and y from -1 to 1, Y = 25 gives 0. Pixels
// outside the picture are extrapolated, not clamped. The max keeps a picture one pixel wide or
// high from dividing by zero.
QPointF ObjectPixelToWorld(double X, double Y, int w, int h, double xMin, double xMax, double yMin,
                           double yMax)
{
    return {xMin + X * (xMax - xMin) / std::max(1, w - 1), yMax - Y * (yMax - yMin) / std::max(1, h - 1)};
}

// Returns whether anything was selected before the call, so a caller can tell if the picture
// changes.
bool UnselectAllObjects(TGraphObjectTables &t)
{
    // Read before the lists are cleared, as SelectObject may be null and is reset separately at
    // the end.
    bool any = t.SelectObject && t.SelectObject->IsSelect;
    const auto clear = [&any](auto &list) {
        for (const auto &o : list) {
            // The old state is taken before the next line clears it; swapping the two would make
            // the result miss every object in the lists.
            any = any || o->IsSelect;
            o->IsSelect = false;
        }
    };
    clear(t.TextObjects);
    clear(t.ArrowObjects);
    clear(t.BitMapObjects);
    clear(t.GroupObjects);
    if (t.SelectObject)
        t.SelectObject->IsSelect = false;
    return any;
}

// The counterpart of UnselectAllObjects over the same four lists and SelectObject. The background
// is set to false rather than skipped, so it also loses a selection it had before.
void SelectAllObjects(TGraphObjectTables &t)
{
    for (const auto &o : t.TextObjects)
        o->IsSelect = true;
    for (const auto &o : t.ArrowObjects)
        o->IsSelect = true;
    // The graph background is never selected.
    for (const auto &o : t.BitMapObjects)
        o->IsSelect = o->BitMapObjectType != botGraphBackground;
    for (const auto &o : t.GroupObjects)
        o->IsSelect = true;
    if (t.SelectObject)
        t.SelectObject->IsSelect = true;
}

} // namespace jorvane
