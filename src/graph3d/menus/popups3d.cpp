// The context menus of the 3D picture: what lies under a point (the drawing objects, the
// surfaces, the axis lines, graduations, titles and value labels of the scene, the fill
// zones), the hand cursor over a scene element, and on a right click the scene menu, an axis
// pop-up or the editor panel of the object under the point.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/program/dialogs.h"
#include "graph3d/scene/glrenderer.h"
#include "language/compiled/cfcomposite.h"

#include <QMenu>

namespace jorvane {

namespace {

// The walk starts at the parent, so a node is not its own descendant: a pick on the ancestor
// itself gives false. A null node or a null ancestor gives false too.
bool popupDescendsFrom(const TSceneNode *node, const TSceneNode *ancestor)
{
    for (const TSceneNode *n = node ? node->Parent() : nullptr; n; n = n->Parent())
        if (n == ancestor)
            return true;
    return false;
}

// Whatever way the menu or the panel ends, the picture takes the mouse again with no drag
// under way and no hit remembered.
class PopupOpenScope {
public:
    // Made on the stack of ImageGraphiquePopups, so the reset below runs on each of its returns,
    // including the one taken when the window is gone. The QPointer turns null when the window is
    // destroyed.
    explicit PopupOpenScope(TFGraphiques3D &w) : w_(&w) { w.Overlay.PopupOpen = true; }
    ~PopupOpenScope()
    {
        // The window may have gone while its menu was shown.
        if (!w_)
            return;
        // The hit must last until here: the zone items of the scene menu read PopupHit while the
        // menu is still running.
        w_->PopupHit = TPopupHit3D();
        w_->PopupFunctionFlags.clear();
        w_->Overlay.PopupOpen = false;
        w_->Overlay.MouseButtonDown = false;
        w_->Overlay.ViewRotating = false;
        w_->Overlay.ObjectDragging = false;
    }

private:
    QPointer<TFGraphiques3D> w_;
};

} // namespace

// The overlay hook reports the drawing objects first, then a pick in the scene adds its own flags:
// 1 to 3 for the axis lines, 4 for a surface, 6 to 8 for graduations, 9 to 11 for titles, 12 to 14
// for value labels. Flag 0 is worked out last from the others.
void TFGraphiques3D::AnalysePoint(int X, int Y, TPointAnalysis3D &hit)
{
    hit = TPointAnalysis3D();
    std::array<bool, 20> &f = hit.Hit.Flags;
    if (OverlayHooks.ObjectsUnderPoint)
        OverlayHooks.ObjectsUnderPoint(X, Y, hit.Hit);
    // One entry per function, all 0 before the pick, so the vector has its full size even when the
    // pick is skipped.
    hit.FunctionFlags.assign(std::size_t(std::max(NbFComposite(), 0)), 0);
    // A text object with no arrow, shape or group beside it hides the scene: the pick is skipped
    // and no surface or axis flag is added behind it.
    const bool textOnly = f[TPopupHit3D::FlagText] && !f[TPopupHit3D::FlagArrow] && !f[TPopupHit3D::FlagShape]
                          && !f[TPopupHit3D::FlagGroup];
    if (!textOnly && (Params.BShowRepere || NbFComposite() > 0)) {
        // The pick square is 5 pixels wide and centred on the point: X = 100 covers 98 to 102.
        // This gives thin lines some tolerance.
        for (const TSceneNode *node : PickSceneElements(QRect(X - 2, Y - 2, 5, 5), 64, true)) {
            // A negative number means that the node belongs to no function. Several surfaces may
            // lie under the point, and each sets its own entry while sharing flag 4.
            if (const int k = FunctionOfNode(node); k >= 0) {
                f[4] = true;
                hit.FunctionFlags[std::size_t(k)] = 1;
                continue;
            }
            // The line and the title are compared as single nodes, while graduations and labels
            // are groups whose descendants get picked. For the Z axis (a = 2) the flags are 3, 8,
            // 11 and 14.
            for (int a = 0; a < 3; ++a) {
                const TSceneAxisNodes &n = Scene.Axes[std::size_t(a)];
                if (node == n.Line)
                    f[std::size_t(1 + a)] = true;
                else if (popupDescendsFrom(node, n.Grad))
                    f[std::size_t(6 + a)] = true;
                else if (node == n.Title)
                    f[std::size_t(9 + a)] = true;
                else if (popupDescendsFrom(node, n.Lab))
                    f[std::size_t(12 + a)] = true;
            }
        }
    }
    // Only titles and labels are looked at here. An axis line, a graduation or a surface does not
    // enter this test, because those are served by the scene menu.
    bool labelOrTitle = false;
    for (int k = 9; k <= 14; ++k)
        labelOrTitle = labelOrTitle || f[std::size_t(k)];
    f[0] = !hit.AnyObject() && !labelOrTitle;
}

// Serves both the mouse passing over the picture (showMenu false: hint, cursor and over only) and
// the right click, which goes on to a menu or a panel. The caller reads in over whether an element
// lies under the point.
void TFGraphiques3D::ImageGraphiquePopups(int X, int Y, bool &over, bool showMenu)
{
    over = false;
    // No pick is started inside a render; the call then ends with over false and the hint and
    // cursor untouched.
    if (TSceneRenderer::Rendering())
        return;
    TPointAnalysis3D hit;
    AnalysePoint(X, Y, hit);
    const std::array<bool, 20> &f = hit.Hit.Flags;
    UpdateImageGraphiqueHint(showMenu, f, hit.Hit.GroupIndex, hit.Hit.BitMapIndex, hit.Hit.ArrowIndex,
                             hit.Hit.TextIndex, hit.FunctionFlags);
    // The loop starts at 1 because flag 0 stands for a point with nothing to select.
    for (int k = 1; k <= 14; ++k)
        over = over || f[std::size_t(k)];
    over = over || f[TPopupHit3D::FlagFillZone];
    if (!showMenu) {
        if (over)
            SetImageCursor(crHandPoint);
        return;
    }

    // Declared after the hover return, so that moving the mouse does not reset a drag or the
    // remembered hit.
    PopupOpenScope scope(*this);
    // The window keeps copies because the menu commands are separate handlers that cannot see the
    // local hit.
    PopupHit = hit.Hit;
    PopupFunctionFlags = hit.FunctionFlags;
    // Menus and panels are placed in screen coordinates, so the point is converted from those of
    // the picture.
    const QPoint S = ImageGraphique ? ImageGraphique->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
    // The "modifier..." commands of the function items open their dialogs there.
    PopupDialogPosition = S;
    // A menu runs its own event loop, in which the window can be destroyed. After each menu or
    // panel, members may be touched only once this pointer has been tested, as highlight does.
    QPointer<TFGraphiques3D> alive(this);
    auto highlight = [this, &hit, &alive](bool on) {
        if (alive && PopupHooks.Highlight)
            PopupHooks.Highlight(hit, on);
    };
    auto exec = [this](QMenu *menu, QPoint at) {
        if (PopupHooks.Exec)
            PopupHooks.Exec(menu, at);
        else
            menu->exec(at);
    };

    bool labelOrTitle = false;
    for (int k = 9; k <= 14; ++k)
        labelOrTitle = labelOrTitle || f[std::size_t(k)];
    // Same condition as flag 0 of AnalysePoint. The scene menu therefore also opens over an axis
    // line, a graduation or a surface, with the matching items shown.
    if (!hit.AnyObject() && !labelOrTitle) {
        buildScenePopup();
        QMenu *menu = TBSubmenuItemPopup;
        const QStringList shown{QStringLiteral("TBSubmenuItemPopupEdition"), QStringLiteral("TBSubmenuItemPopupBkgColor"),
                                QStringLiteral("TBSubmenuItemShowRepere"), QStringLiteral("TBSubmenuItemPopupGrilles"),
                                QStringLiteral("TBSubmenuItemPopupLight"), QStringLiteral("TBSubmenuItemPopupViewPoint"),
                                QStringLiteral("TBSubmenuItemInserer"), QStringLiteral("TBSeparatorItemPopup")};
        // The list is taken before the function items are added, so it holds the permanent entries
        // alone. An entry whose name matches none of the tests below is hidden.
        const QList<QAction *> fixed = menu->actions();
        for (QAction *a : fixed) {
            const QString name = a->objectName();
            bool visible = shown.contains(name);
            if (name == QLatin1String("TBItemFillZoneObjectModify") || name == QLatin1String("TBItemSupprFillZoneObject"))
                visible = f[TPopupHit3D::FlagFillZone];
            else if (name == QLatin1String("TBSeparatorItemPopup2"))
                visible = f[4];
            // The letter comes from the axis number: a3 = 1 gives Y, so TBSubmenuItemPopupAxeY
            // follows flag 2 and TBSubmenuItemReperesAxeY follows flag 7.
            for (int a3 = 0; a3 < 3; ++a3) {
                const QString letter = QString(QChar(u'X' + a3));
                if (name == QLatin1String("TBSubmenuItemPopupAxe") + letter)
                    visible = f[std::size_t(1 + a3)];
                else if (name == QLatin1String("TBSubmenuItemReperesAxe") + letter)
                    visible = f[std::size_t(6 + a3)];
            }
            a->setVisible(visible);
        }
        // Kept in screen coordinates for the zone item, which opens its panel at this place.
        Overlay.PopupPointX = S.x();
        Overlay.PopupPointY = S.y();
        // The items of the functions under the point, made for this menu only.
        std::vector<QAction *> added;
        if (f[4]) {
            const int before = int(menu->actions().size());
            if (PopupHooks.MakeFunctionItems)
                PopupHooks.MakeFunctionItems(menu);
            else
                MakeTToolBarFunctions(menu);
            // Index of the separator between the two runs of function items. With 12 entries
            // before and two functions, items 12 and 13 come first, 14 is the separator, 15 and 16
            // are the removal items. Items 13 and 16 both give k = 1, the second function.
            const int middle = int(menu->actions().size());
            added.push_back(menu->addSeparator());
            MakeTToolBarSupprFunctions(menu, true);
            const QList<QAction *> all = menu->actions();
            for (int i = before; i < int(all.size()); ++i) {
                QAction *a = all[i];
                // The separator is already in added; a second entry would have it handled twice in
                // the clean-up.
                if (i != middle)
                    added.push_back(a);
                // Each function item carries the function's number (from 1).
                const int k = i < middle ? i - before : i - middle - 1;
                if (i != middle && k >= 0 && std::size_t(k) < hit.FunctionFlags.size())
                    a->setVisible(hit.FunctionFlags[std::size_t(k)] == 1);
            }
        }
        // Records what the user is offered, by object name or by caption when there is none, and
        // so must follow the last visibility change.
        LastPopupItems.clear();
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                LastPopupItems << (a->objectName().isEmpty() ? a->text() : a->objectName());
        highlight(true);
        exec(menu, S);
        // The menu is a child of the window and goes with it, so neither the menu nor the added
        // items may be touched then.
        if (!alive)
            return;
        highlight(false);
        // Taking an action out of a menu does not delete it, so the items and their submenus are
        // released here. deleteLater waits for the event loop, in case one of them is still
        // handling its click. Left in place, they would count as permanent entries at the next
        // right click.
        for (QAction *a : added) {
            menu->removeAction(a);
            if (QMenu *sub = a->menu<QMenu *>())
                sub->deleteLater();
            a->deleteLater();
        }
        for (QAction *a : menu->actions())
            a->setVisible(true);
        return;
    }
    // Reached with an object, a title or a label under the point. An object wins over the axes and
    // goes to its panel; otherwise the first axis with a hit and an installed hook is served, its
    // title before its labels.
    for (int a = 0; a < 3; ++a) {
        if (hit.AnyObject())
            break;
        if (f[std::size_t(9 + a)] && PopupHooks.AxisTitlePopup) {
            highlight(true);
            PopupHooks.AxisTitlePopup(a, S);
            highlight(false);
            return;
        }
        if (f[std::size_t(12 + a)] && PopupHooks.AxisLabelsPopup) {
            highlight(true);
            PopupHooks.AxisLabelsPopup(a, S);
            highlight(false);
            return;
        }
    }
    if (hit.AnyObject() && OverlayHooks.OpenObjectPanel) {
        highlight(true);
        OverlayHooks.OpenObjectPanel(hit.Hit, S);
        highlight(false);
    }
}

// Builds the menu once, at the first right click that needs it; ImageGraphiquePopups then only
// changes which entries are visible.
void TFGraphiques3D::buildScenePopup()
{
    if (TBSubmenuItemPopup)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TBSubmenuItemPopup"));
    TBSubmenuItemPopup = menu;
    // The name goes on the submenu's action as well, because ImageGraphiquePopups goes through the
    // actions and chooses them by object name.
    auto submenu = [menu](const char *name, const QString &caption) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // The hook is looked up when the submenu opens, so it may be installed after the menu is
    // built. The submenu is filled while empty and keeps its content afterwards.
    auto filled = [this](QMenu *m, const std::function<void(QMenu *)> TScenePopupHooks::*hook) {
        connect(m, &QMenu::aboutToShow, this, [this, m, hook] {
            if (PopupHooks.*hook && m->isEmpty())
                (PopupHooks.*hook)(m);
        });
    };
    QMenu *viewPoint = submenu("TBSubmenuItemPopupViewPoint", QStringLiteral("point de vue"));
    QAction *viewPointModify = viewPoint->addAction(QStringLiteral("modifier..."));
    viewPointModify->setObjectName(QStringLiteral("TBItemPopupViewPointModify"));
    connect(viewPointModify, &QAction::triggered, this, [this] {
        if (PopupHooks.ViewPointDialog)
            PopupHooks.ViewPointDialog();
    });
    QMenu *light = submenu("TBSubmenuItemPopupLight", QStringLiteral("Lumière"));
    QAction *lightModify = light->addAction(QStringLiteral("modifier..."));
    lightModify->setObjectName(QStringLiteral("TBItemPopupLightModify"));
    connect(lightModify, &QAction::triggered, this, [this] {
        if (PopupHooks.LightDialog)
            PopupHooks.LightDialog();
    });
    filled(submenu("TBSubmenuItemPopupBkgColor", QStringLiteral("couleur du fond")), &TScenePopupHooks::FillBackColorMenu);
    QMenu *repere = submenu("TBSubmenuItemShowRepere", QStringLiteral("repère"));
    repere->addAction(TBItemShowRepere);
    repere->addAction(TBItemNotShowRepere);
    QMenu *grids = submenu("TBSubmenuItemPopupGrilles", QStringLiteral("Grilles"));
    // The grid of a plane is the one normal to the third axis.
    const std::pair<const char *, int> planes[3] = {{"grille XY", 2}, {"grille YZ", 0}, {"grille ZX", 1}};
    for (const auto &[caption, axis] : planes) {
        QAction *a = grids->addAction(QString::fromUtf8(caption));
        a->setCheckable(true);
        const int k = axis;
        connect(a, &QAction::triggered, this, [this, k](bool on) {
            Params.SetGrid3DVisible(k, on);
            RedrawFromCacheNow();
        });
        // The ticks are read again at each opening, since a grid may have been switched elsewhere.
        // setChecked does not emit triggered, so this causes no redraw.
        connect(grids, &QMenu::aboutToShow, a, [this, a, k] { a->setChecked(Params.Grids[std::size_t(k)].Visible); });
    }
    filled(submenu("TBSubmenuItemInserer", QStringLiteral("dessiner/insérer")), &TScenePopupHooks::FillInsertMenu);
    filled(submenu("TBSubmenuItemPopupEdition", QStringLiteral("Edition")), &TScenePopupHooks::FillEditMenu);
    menu->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItemPopup"));
    // The zone items act on the zone the menu found, while its pick is still held.
    QAction *zoneModify = menu->addAction(QStringLiteral("modifier le remplissage de la zone"));
    zoneModify->setObjectName(QStringLiteral("TBItemFillZoneObjectModify"));
    // The panel gets a fresh hit holding the zone alone, so nothing else found under the point can
    // be opened in its place.
    connect(zoneModify, &QAction::triggered, this, [this] {
        TPopupHit3D zone;
        zone.Flags[TPopupHit3D::FlagFillZone] = PopupHit.Flags[TPopupHit3D::FlagFillZone];
        zone.FillZoneIndex = PopupHit.FillZoneIndex;
        if (OverlayHooks.OpenObjectPanel)
            OverlayHooks.OpenObjectPanel(zone, QPoint(Overlay.PopupPointX, Overlay.PopupPointY));
    });
    QAction *zoneRemove = menu->addAction(QStringLiteral("Supprimer le remplissage de la zone"));
    zoneRemove->setObjectName(QStringLiteral("TBItemSupprFillZoneObject"));
    connect(zoneRemove, &QAction::triggered, this, [this] { TBItemSupprFillZoneObjectClick(); });
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QMenu *m = menu->addMenu(QStringLiteral("Graduations axe ") + letter);
        m->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemReperesAxe") + letter);
    }
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QMenu *m = menu->addMenu(QStringLiteral("Axe ") + letter);
        m->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemPopupAxe") + letter);
    }
    menu->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItemPopup2"));
    // These come last, once the entries above exist with their names. A top-level entry added here
    // under a name ImageGraphiquePopups does not know stays hidden.
    LinkScenePopupLists(menu);
    AddGraduationLengthItems(menu);
    LinkSceneDisplayCommands();
}

} // namespace jorvane
