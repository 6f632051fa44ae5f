// The drawing tools of the 2D window: the insert and mouse-mode tool bars, the "dessiner/insérer"
// menu, arming a tool and the return to "Mode normal"; the selection helpers.
#include "graph2d/window/tfgraphiques.h"

#include "common/dialogs.h"
#include "controls/toolbaritem.h"
#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/fillzoneobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/selectobject.h"
#include "drawing/shapes.h"
#include "drawing/textobject.h"
#include "graph2d/window/cursors2d.h"
#include "graphwidgets/objects/toolpictures.h"
#include "graph2d/plot/objecttables2d.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <string_view>

namespace jorvane {

namespace {

// A tool as the tool bar and the menu show it. Group: the tool-bar items between two separators.
struct ToolItem {
    int Code;
    int Group;
    const char *Hint; // tool bar; null: menu only
    const char *Menu; // null: tool bar only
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
    return QStringLiteral("TBItem") + QString::fromUtf8(kind.data(), qsizetype(kind.size())) +
           QStringLiteral("Object");
}

QIcon toolIcon(int code, const TGraphParam2D &record)
{
    QImage picture(ToolPictureSide, ToolPictureSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        PaintToolPicture(p, code, record);
    }
    return QIcon(QPixmap::fromImage(picture));
}

// The code of an item of the tool bars or of the menu; 0 for anything else.
int codeOf(const QAction *item) { return item && !item->isSeparator() ? item->data().toInt() : 0; }

bool holds(const QWidget *owner, const QAction *item)
{
    return owner && item && owner->actions().contains(const_cast<QAction *>(item));
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildDrawingTools()
{
    const TGraphParam2D &record = GraphParam();
    TBToolbarMouseMode = new QToolBar(QStringLiteral("Mode souris"), this);
    TBToolbarMouseMode->setObjectName(QStringLiteral("TBToolbarMouseMode"));
    TBToolbarInserer = new QToolBar(QStringLiteral("Dessiner/insérer"), this);
    TBToolbarInserer->setObjectName(QStringLiteral("TBToolbarInserer"));
    TBSubmenuItemInserer = new QMenu(QStringLiteral("dessiner/insérer"), this);
    TBSubmenuItemInserer->setObjectName(QStringLiteral("TBSubmenuItemInserer"));
    TBSubmenuItemInserer->menuAction()->setToolTip(QStringLiteral("Insérer un objet"));
    addToolBar(Qt::TopToolBarArea, TBToolbarMouseMode);
    addToolBar(Qt::LeftToolBarArea, TBToolbarInserer);

    const auto toolBarItem = [&](QToolBar *bar, int code, const char *hint) {
        auto *a = new QAction(toolIcon(code, record), QString::fromUtf8(hint), this);
        a->setObjectName(itemName(code) + QStringLiteral("ToolBar"));
        a->setToolTip(QString::fromUtf8(hint));
        a->setCheckable(true);
        a->setData(code);
        SetItemImageIndex(a, ToolImageIndex(code));
        bar->addAction(a);
        if (code != 9)
            connect(a, &QAction::triggered, this, [this, a] { TBItemRectangleObjectToolBarClick(a); });
        return a;
    };
    TBItemNormalMode = toolBarItem(TBToolbarMouseMode, 0, "Mode normal");
    TBItemGroupObjectToolBar = toolBarItem(TBToolbarMouseMode, 2, "Sélection d'un groupe d'objets");
    TBItemSelectObjectToolBar = toolBarItem(TBToolbarMouseMode, 1, "Sélection d'une zone");
    TBItemNormalMode->setChecked(true);
    TBItemGroupObjectToolBar->setEnabled(false);
    InsertToolItem = TBItemNormalMode;

    int group = -1;
    for (const ToolItem &t : toolItems) {
        if (t.Hint) {
            if (group >= 1 && t.Group != group)
                TBToolbarInserer->addSeparator();
            group = t.Group;
            QAction *a = toolBarItem(TBToolbarInserer, t.Code, t.Hint);
            // The picture commands fill this submenu.
            if (t.Code == 9) {
                auto *pictures = new QMenu(QString::fromUtf8(t.Hint), this);
                pictures->setObjectName(QStringLiteral("TBSubmenuItemBitMapObjectToolBarMenu"));
                a->setMenu(pictures);
            }
        }
        if (!t.Menu)
            continue;
        const int code = std::max(t.Code, 0);
        auto *m = new QAction(QString::fromUtf8(t.Menu), this);
        m->setObjectName(itemName(t.Code));
        m->setData(code);
        m->setVisible(!t.MenuHidden);
        TBSubmenuItemInserer->addAction(m);
        if (code == 53) {
            TBItemFillZoneObject = m;
            connect(m, &QAction::triggered, this, [this, m] { TBItemFillZoneObjectClick(m); });
        } else {
            connect(m, &QAction::triggered, this, [this, m] { TBItemRectangleObjectToolBarClick(m); });
        }
    }
    // Placed in the graph's context menu when a fill zone is picked.
    TBItemFillZoneObjectModify = new QAction(QStringLiteral("modifier le remplissage de la zone"), this);
    TBItemFillZoneObjectModify->setObjectName(QStringLiteral("TBItemFillZoneObjectModify"));
    connect(TBItemFillZoneObjectModify, &QAction::triggered, this,
            [this] { TBItemFillZoneObjectClick(TBItemFillZoneObjectModify); });
}

// ---------------------------------------------------------------- arming

void TFGraphiques::TBItemRectangleObjectToolBarClick(QAction *sender)
{
    const bool onToolBar = holds(TBToolbarInserer, sender) || holds(TBToolbarMouseMode, sender);
    const bool inMenu = holds(TBSubmenuItemInserer, sender);
    const int code = onToolBar || inMenu ? codeOf(sender) : 0;
    InsertToolCode = uint8_t(code);
    QAction *twin = nullptr;
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            a->setChecked(false);
            if (!twin && codeOf(a) == code)
                twin = a;
        }
    if (onToolBar)
        twin = sender;
    else if (!twin)
        twin = sender ? sender : TBItemNormalMode;
    if (twin)
        twin->setChecked(true);
    InsertToolItem = twin;
    if (InsertToolItem == TBItemNormalMode)
        PendingPicture.reset();
    if (CreatingFreePolygon) {
        // The shape under construction ends as by a right press; when it was taken away
        // meanwhile, the new tool stays armed.
        const auto &shapes = ObjectTables().BitMapObjects;
        if (!shapes.empty() && shapes.back()->StartCreatingFreePolygon)
            FinishFreePolygon();
        else
            CreatingFreePolygon = false;
    }
}

void TFGraphiques::UnCheckTBToolBarInsererItems()
{
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    InsertToolCode = 0;
    if (TBItemNormalMode)
        TBItemNormalMode->setChecked(true);
    InsertToolItem = TBItemNormalMode;
    PendingPicture.reset();
    PendingText.clear();
}

// ---------------------------------------------------------------- selection helpers

void TFGraphiques::UnSelectImageObjectsWithoutDrawing()
{
    TGraphObjectTables &t = ObjectTables();
    for (const auto &o : t.TextObjects)
        o->IsSelect = false;
    for (const auto &o : t.ArrowObjects)
        o->IsSelect = false;
    for (const auto &o : t.BitMapObjects)
        o->IsSelect = false;
    for (const auto &o : t.GroupObjects)
        o->IsSelect = false;
    if (t.SelectObject)
        t.SelectObject->IsSelect = false;
}

void TFGraphiques::UnselectImageObjects()
{
    TGraphObjectTables &t = ObjectTables();
    bool any = t.SelectObject && t.SelectObject->IsSelect;
    for (const auto &o : t.TextObjects)
        any = any || o->IsSelect;
    for (const auto &o : t.ArrowObjects)
        any = any || o->IsSelect;
    for (const auto &o : t.BitMapObjects)
        any = any || o->IsSelect;
    for (const auto &o : t.GroupObjects)
        any = any || o->IsSelect;
    UnSelectImageObjectsWithoutDrawing();
    if (any)
        RedrawObjects(false, false);
}

void TFGraphiques::SelectAllImageObjects()
{
    TGraphObjectTables &t = ObjectTables();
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
    RedrawObjects(false, true);
}

// ---------------------------------------------------------------- small services

int TFGraphiques::FindIOriginInTabBase(int index, TGraphObjectType kind) const
{
    return objectTables_->Tables.FindIOriginInTabBase(index, kind);
}

int TFGraphiques::IndiceFromItemName(QAction *item, const QString &name) const
{
    if (!item || !item->menu())
        return -1;
    const QList<QAction *> items = item->menu()->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->objectName() == name)
            return int(i);
    return -1;
}

void TFGraphiques::UpdateRegions()
{
    if (!ObjectTables().FillZoneObjects.empty())
        RedrawObjects(true, false);
}

QPointF TFGraphiques::PixelToWorld(int X, int Y) const
{
    const TGraphState2D &g = Core.Graph;
    const int W = Core.Plot.GraphBitmap.width(), H = Core.Plot.GraphBitmap.height();
    return {g.XMin + X * (g.XMax - g.XMin) / std::max(1, W - 1),
            g.YMax - Y * (g.YMax - g.YMin) / std::max(1, H - 1)};
}

void TFGraphiques::RedrawObjects(bool refill, bool repaint)
{
    // The redraw paints the picture on the screen when it ends: painting it again would copy
    // it (and the objects being dragged) twice.
    (void)repaint;
    ObjectTables().FillZoneRefill = refill;
    Core.Plot.UseCachedSamples = true;
    bmpDrawing();
    Core.Plot.UseCachedSamples = false;
    ObjectTables().FillZoneRefill = false;
}

} // namespace jorvane
