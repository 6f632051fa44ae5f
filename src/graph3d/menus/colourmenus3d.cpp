// The colour, width, point-size and graduation lists of a 3D window, and the menus that show
// them: the background, the axes and the grids of the tools bar, the grids of the "&Graphique"
// menu and the show items of each function. Each list is one hidden menu that every place
// shows through a submenu linked to it. The place's submenu, when it opens, ticks the value in
// force and becomes the list's target; a click reads its value from the item, changes what the
// target's name and tag name through the setters (so that the work is marked modified), and
// draws the picture again from the cached surfaces, with no evaluation.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "graph3d/surfaces/extheightfield.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <limits>

namespace jorvane {

namespace {

// The position in these arrays is the axis number used for Params.Axes, Params.GradAxes and
// TBSubmenuItemAxeColThick. The letters are also part of the object names by which a menu item is
// recognised later, so the spelling and the order must both stay as they are.
const char *const ColourAxisLetters[3] = {"X", "Y", "Z"};
// A grid is named after its plane and stored under its normal axis.
const char *const ColourGridPlanes[3] = {"YZ", "ZX", "XY"};

// The axis (0 X, 1 Y, 2 Z) of a name made of head, an axis letter and tail; -1 for another.
int colourAxisOf(const QString &name, const char *head, const char *tail)
{
    // The whole name is compared, not a part of it: "TBSubmenuItemPopupAxeYCol" with head
    // "TBSubmenuItemPopupAxe" and tail "Col" gives 1, while "TBSubmenuItemPopupAxeY" alone gives
    // -1. This keeps the items of one axis apart although their names begin alike.
    for (int a = 0; a < 3; ++a)
        if (name == QLatin1String(head) + QLatin1String(ColourAxisLetters[a]) + QLatin1String(tail))
            return a;
    // Callers must test for a result of 0 or more before they use it as an index.
    return -1;
}

// The grid (by its normal axis) of a name made of head, a plane and tail; -1 for another.
int colourGridOf(const QString &name, const char *head, const char *tail)
{
    // The result is the normal axis, not the place of a letter in the name:
    // "TBSubmenuItemGridZXColor" gives 1, because the ZX plane has Y as its normal and its grid is
    // Params.Grids[1].
    for (int a = 0; a < 3; ++a)
        if (name == QLatin1String(head) + QLatin1String(ColourGridPlanes[a]) + QLatin1String(tail))
            return a;
    return -1;
}

// The show kind of a function target: "wireframe", "points", "errors" as items or colour items.
bool colourTargetIs(const QString &name, const char *kind)
{
    // For "points" both "subitempoints" and "subitemcolorpoints" are accepted, since the palette's
    // target may be the show item itself or the colour item below it.
    return name == QLatin1String("subitem") + QLatin1String(kind)
           || name == QLatin1String("subitemcolor") + QLatin1String(kind);
}

QIcon colourMasked(const QImage &image, TColor transparent)
{
    return MaskedIcon(image, QColorOf(transparent).rgb());
}

// Finds a child by its place in the item's submenu, so it depends on the order in which the
// submenu was filled: for a tools bar axis 0 is the colour and 1 the width. The result is null for
// a null item, an item with no menu or a menu that is too short; the index must not be negative.
QAction *colourChild(const QAction *item, int index)
{
    QMenu *menu = item ? item->menu() : nullptr;
    if (!menu)
        return nullptr;
    const QList<QAction *> items = menu->actions();
    return index < items.size() ? items.at(index) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques3D::buildColourMenus(QToolBar *tools, QMenu *graph)
{
    // The palette's own menu becomes the hidden colour list. It has to exist before the
    // background, axis and grid submenus are linked to it further down.
    ColorPalette = new TColorPaletteMenu(this, false);
    TBSubmenuItemCol = ColorPalette->Menu();
    TBSubmenuItemCol->setObjectName(QStringLiteral("TBSubmenuItemCol"));
    TBSubmenuItemCol->setTitle(QStringLiteral("Col"));
    TBSubmenuItemCol->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemCol"));
    ColorPalette->OnSwatchItemClick = [this](QAction *item) { TToolBarSubColorItemClick(item); };
    ColorPalette->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    MakeTToolBarColors();
    const bool clone = clone_;
    const TColorToolbarOwner owner = clone ? TColorToolbarOwner::Graph3DClone : TColorToolbarOwner::Graph3D;
    // The registered callback can be called after this window is gone. The QPointer then reads as
    // null and the callback does nothing, where a captured this would dangle.
    QPointer<TFGraphiques3D> self(this);
    RegisterColorToolbars(owner, [self] {
        if (self)
            self->MakeTToolBarColors();
    });
    const void *me = this;
    // This runs while the palette is being destroyed, so it captures plain values and uses the
    // window's address for comparison alone. If another window already stands in the same role,
    // the registration belongs to that one and is kept.
    connect(ColorPalette, &QObject::destroyed, [owner, clone, me] {
        const TFGraphiques3D *current = clone ? FGraphiques3DClone() : FGraphiques3D();
        if (!current || current == me)
            UnregisterColorToolbars(owner);
    });
    // The width menu is made here, ahead of the axis and grid submenus that link to
    // TBSubmenuItemThickness below.
    MakeTBToolBarEpaisseurs();
    MakeTBToolBarPointsEpaisseurs();
    MakeTBToolBarLineStyle();
    MakeTBToolBarDashCap();
    TBImageListGraduations.clear();
    TBSubmenuItemGrad = NamedMenu(QStringLiteral("TBSubmenuItemGrad"), QStringLiteral("Grad"), this);
    // The number t is at once the image index of the item, its place in TBItemG and the graduation
    // type. A click reads it back through ItemImageIndex, and TBToolBarGraduationsBeforePopup
    // compares it with the type in force.
    for (int t = 0; t < 4; ++t) {
        TBImageListGraduations.append(GraduationTypeIcon(t));
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemGrad, t, t, 2);
        item->setObjectName(QStringLiteral("TBItemG%1").arg(t));
        item->setCheckable(true);
        item->setIcon(colourMasked(TBImageListGraduations[t], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubGraduationsItemClick(item); });
        TBItemG[std::size_t(t)] = item;
    }

    // "Fond, fonctions et axes": "Fond" first, then "Fonctions", then the three axes.
    connect(TBItemToolsColorsGraph, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBkgColorPopup(); });
    // The handler reads TBSubmenuItemBkgColor when the submenu opens, not while it is being
    // linked, so the member has been assigned by then.
    TBSubmenuItemBkgColor = LinkSubitems(TBItemToolsColorsGraph, QStringLiteral("TBSubmenuItemBkgColor"),
                                         QStringLiteral("Fond"), TBSubmenuItemCol, [this](QMenu *) {
                                             TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(),
                                                                        Params.GraphBackColor);
                                         });
    // The background entry is taken out and put back in front of the functions entry. Taking an
    // action out of a QMenu does not delete it, so its submenu and handler stay.
    // TBSubmenuItemFunctions must already be set at this point.
    TBItemToolsColorsGraph->removeAction(TBSubmenuItemBkgColor->menuAction());
    TBItemToolsColorsGraph->insertAction(TBSubmenuItemFunctions->menuAction(), TBSubmenuItemBkgColor->menuAction());
    for (int a = 0; a < 3; ++a) {
        const QString letter = QLatin1String(ColourAxisLetters[a]);
        QMenu *axis = NamedMenu(QStringLiteral("TBSubmenuItemAxe") + letter + QStringLiteral("ColThick"),
                                QStringLiteral("Axe ") + letter, TBItemToolsColorsGraph);
        // The tick on an axis entry tells whether the axis is shown; MakeTToolBarAxesColThick sets
        // it from Params.
        axis->menuAction()->setCheckable(true);
        TBItemToolsColorsGraph->addMenu(axis);
        // Opening an axis submenu prepares both lists at once. That is why the colour and width
        // links below carry no opening handler of their own.
        connect(axis, &QMenu::aboutToShow, this, [this, axis] { TBSubmenuItemEPAISSCOLXXXPopup(axis->menuAction()); });
        // The colour must be linked before the width: colourChild finds them as children 0 and 1,
        // and in the other order a width would be ticked for the colour item's place.
        LinkSubitems(axis, QStringLiteral("TBSubmenuItemColorAxe") + letter + QStringLiteral("ColThick"), QString(),
                     TBSubmenuItemCol);
        LinkSubitems(axis, QStringLiteral("TBSubmenuItemEpaisseurAxe") + letter + QStringLiteral("ColThick"),
                     QString(), TBSubmenuItemThickness);
        TBSubmenuItemAxeColThick[std::size_t(a)] = axis;
    }
    // Called after the loop because it goes through the three stored axis menus to give them their
    // pictures and ticks.
    MakeTToolBarAxesColThick();

    // The grids: a submenu each in the tools bar, linked from the "&Graphique" menu, and a
    // switch in the graph status row.
    const QString gridHint =
        QStringLiteral("Tracer la grille / définir la couleur l'épaisseur et le type des lignes de la grille");
    const QString positionHint = QStringLiteral("Position de la grille suivant sa normale");
    // The order 2, 0, 1 puts the entries as XY, YZ, ZX on screen, while a stays the normal axis
    // that indexes Params.Grids and the item arrays.
    for (int a : {2, 0, 1}) {
        const QString plane = QLatin1String(ColourGridPlanes[a]);
        QMenu *grid = NamedMenu(QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("ToolsGraphique"),
                                QStringLiteral("Grille ") + plane, this);
        grid->menuAction()->setToolTip(gridHint);
        grid->setToolTipsVisible(true);
        // The colour entry prepares the palette again on its own opening, although the grid menu
        // did so on its own: the palette is shared, and its target may have moved to another item
        // in between.
        LinkSubitems(grid, QStringLiteral("TBSubmenuItemGrid") + plane + QStringLiteral("Color"),
                     QStringLiteral("Couleur"), TBSubmenuItemCol, [this, a](QMenu *) { TBSubmenuItemGrillePopup(a); });
        // The handler is the general one for widths; it finds the grid from the item's name, so
        // this name must keep the form "TBSubmenuItemGrille", plane, "Width".
        LinkSubitems(grid, QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("Width"),
                     QStringLiteral("Epaisseur"), TBSubmenuItemThickness,
                     [this](QMenu *item) { TBSubmenuItemEPAISSXXXPopup(item->menuAction()); });
        QMenu *position = NamedMenu(QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("Position"),
                                    QStringLiteral("Position"), grid);
        position->menuAction()->setToolTip(positionHint);
        grid->addMenu(position);
        // A QWidgetAction lets the menu hold an edit field. The field is made without a parent
        // because setDefaultWidget hands it over to the action, which is in turn a child of the
        // position menu.
        auto *holder = new QWidgetAction(position);
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("TBEditItemGrille") + plane + QStringLiteral("Position"));
        edit->setToolTip(positionHint);
        edit->setFixedWidth(60);
        // Typed positions are taken by TBEditItemGrillePositionAcceptText.
        holder->setDefaultWidget(edit);
        position->addAction(holder);
        TBEditItemGrillePosition[std::size_t(a)] = edit;
        grid->addSeparator();
        QAction *show = grid->addAction(QStringLiteral("Grille"));
        show->setObjectName(QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("ToolsGraphique_2"));
        show->setCheckable(true);
        // The signal is triggered, not toggled: setChecked in ShowGridState does not send it, so
        // showing the state cannot call the click handler and flip the grid back.
        connect(show, &QAction::triggered, this, [this, a] { TBItemGrilleStatusBarreGraphiqueClick(a); });
        TBItemGrilleToolsGraphique2[std::size_t(a)] = show;
        connect(grid, &QMenu::aboutToShow, this, [this, a] { TBSubmenuItemGrillePopup(a); });
        TBSubmenuItemGrilleToolsGraphique[std::size_t(a)] = grid;
        // There may be no tools bar. When there is one, its button opens the menu at the first
        // press, since the grid entry has no action of its own besides its menu.
        if (tools) {
            tools->addAction(grid->menuAction());
            if (auto *b = qobject_cast<QToolButton *>(tools->widgetForAction(grid->menuAction())))
                b->setPopupMode(QToolButton::InstantPopup);
        }
        // The entry in this menu is a link to the same grid menu and not a second copy, so the
        // "Grille" tick and the position field exist once for both places.
        if (graph)
            LinkSubitems(graph, QStringLiteral("TBItemGrille") + plane + QStringLiteral("Menu"),
                         QStringLiteral("&Grille ") + plane, grid, [this, a](QMenu *) { TBSubmenuItemGrillePopup(a); });
        if (TBToolbarSBG1) {
            QAction *status = TBToolbarSBG1->addAction(QStringLiteral("Tracer la grille ") + plane);
            status->setObjectName(QStringLiteral("TBItemGrille") + plane + QStringLiteral("StatusBarreGraphique"));
            status->setCheckable(true);
            connect(status, &QAction::triggered, this, [this, a] { TBItemGrilleStatusBarreGraphiqueClick(a); });
            TBItemGrilleStatusBarreGraphique[std::size_t(a)] = status;
        }
        // Comes last in the loop, since it looks up the colour, width and position items by name
        // and ticks the two switches, all of which must have been made first.
        ShowGridState(a, Params.Grids[std::size_t(a)].Visible);
    }
    if (TBToolbarSBG1)
        TBToolbarSBG1->adjustSize();
}

void TFGraphiques3D::MakeTToolBarColors()
{
    // Without a palette there is nothing to rebuild, so a call that comes before buildColourMenus
    // has made one simply returns.
    if (!ColorPalette)
        return;
    ColorPalette->MakeTToolBarColors();
    // The item is asked for after the palette has rebuilt its list, so that the picture goes to
    // the item the list now holds.
    if (QAction *others = ColorPalette->OtherColorsItem())
        others->setIcon(QIcon(QPixmap::fromImage(OtherColoursIcon())));
}

void TFGraphiques3D::MakeTBToolBarEpaisseurs()
{
    TBImageListEpaisseurs.clear();
    // The menu is made once and afterwards only emptied and refilled. The submenus of the axes and
    // grids are linked to this very object, and a new one would leave them on the old list.
    if (!TBSubmenuItemThickness)
        TBSubmenuItemThickness = NamedMenu(QStringLiteral("TBSubmenuItemThickness"), QStringLiteral("T"), this);
    TBSubmenuItemThickness->clear();
    // Item j stands for a width of j + 1 pixels, so the list runs from 1 to 9. The click handler
    // and the ticking both add this 1 again, and the three places must agree.
    for (int j = 0; j < 9; ++j) {
        QImage img(100, 12, QImage::Format_RGB32);
        // The line ends one pixel short of the right edge.
        DrawThicknessIcon(img, j + 1, clBlack, true, img.width() - 1);
        TBImageListEpaisseurs.append(img);
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemThickness, j, j, 2);
        item->setCheckable(true);
        // The line is drawn in black, so white can be masked out as the ground without touching
        // it.
        item->setIcon(colourMasked(img, clWhite));
        // The width in pixels beside its picture, as the 2D window's list shows it.
        item->setIconText(FormatInteger(j + 1));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEpaisseurItemClick(item); });
    }
    TBImageListEpaisseursFirst = {WidthListIcon()};
}

void TFGraphiques3D::MakeTBToolBarLineStyle()
{
    TBImageListLineStyle.clear();
    // A picture's place in the list is the style number given to PenStyleIcon. Unlike the widths,
    // the styles get pictures here but no menu.
    for (int s = 0; s < 7; ++s)
        TBImageListLineStyle.append(PenStyleIcon(s));
    TBImageListLineStyleFirst = {PenStyleListIcon()};
}

void TFGraphiques3D::MakeTBToolBarDashCap()
{
    TBImageListEndLineStyle.clear();
    // As for the line styles, the place in the list is the cap number from 0 to 2.
    for (int c = 0; c < 3; ++c)
        TBImageListEndLineStyle.append(DashCapIcon(c, 36, 10));
    TBImageListEndLineStyleFirst = {DashCapListIcon()};
}

void TFGraphiques3D::MakeTBToolBarPointsEpaisseurs()
{
    TBImageListPointsEpaisseurs.clear();
    if (!TBSubmenuItemPointsThickness)
        TBSubmenuItemPointsThickness =
            NamedMenu(QStringLiteral("TBSubmenuItemPointsThickness"), QStringLiteral("T"), this);
    // The items are replaced but the menu object is kept, for the same reason as in
    // MakeTBToolBarEpaisseurs.
    TBSubmenuItemPointsThickness->clear();
    // Sizes run from 1 to 12, again one more than the item's image index; item 11 gives size 12.
    for (int j = 0; j < 12; ++j) {
        QImage img(46, 15, QImage::Format_RGB32);
        DrawPointSizeIcon(img, j + 1, clBlack);
        TBImageListPointsEpaisseurs.append(img);
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemPointsThickness, j, j, 2);
        item->setCheckable(true);
        item->setIcon(colourMasked(img, clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubPointsEpaisseurItemClick(item); });
    }
}

void TFGraphiques3D::LinkScenePopupLists(QMenu *popup)
{
    // The lists must have been built, because the entries of the popup are linked to them; with no
    // colour list the popup is left as it is.
    if (!popup || !TBSubmenuItemCol)
        return;
    // Pictures and ticks are set each time the popup opens and not here, so they follow changes
    // made elsewhere in the meantime.
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { TBSubmenuItemPopupPopup(popup); });
    // One handler serves all the colour entries and another all the width entries. They tell the
    // axis and the property from the name given to the link, not from anything captured here.
    const auto opening = [this](QMenu *item) { TBSubmenuItemCOLXXXPopup(item->menuAction()); };
    const auto widening = [this](QMenu *item) { TBSubmenuItemEPAISSXXXPopup(item->menuAction()); };
    for (QAction *a : popup->actions()) {
        QMenu *m = a->menu();
        const QString name = a->objectName();
        // Entries with no submenu have nowhere to put a list, and submenus that already have
        // content are passed over, so a list is not linked into them twice.
        if (!m || !m->isEmpty())
            continue;
        if (name == QLatin1String("TBSubmenuItemPopupBkgColor")) {
            // The colour list goes straight into the background entry, with no "couleur" level
            // between, as the background has no width or graduation to offer.
            LinkSubitems(m, TBSubmenuItemCol, opening);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const QString letter = QLatin1String(ColourAxisLetters[k]);
            if (name == QStringLiteral("TBSubmenuItemPopupAxe") + letter) {
                // The suffixes build the names that the opening and click handlers look for:
                // "TBSubmenuItemPopupAxeX" gives "TBSubmenuItemPopupAxeXCol" here and
                // "TBSubmenuItemPopupAxeXThickness" for the width. A suffix changed here must be
                // changed in those handlers too.
                LinkSubitems(m, name + QStringLiteral("Col"), QStringLiteral("couleur"), TBSubmenuItemCol, opening);
                LinkSubitems(m, name + QStringLiteral("Thickness"), QStringLiteral("épaisseur"), TBSubmenuItemThickness,
                             widening);
            } else if (name == QStringLiteral("TBSubmenuItemReperesAxe") + letter) {
                // The graduations use the suffix "Color" where the axis lines use "Col"; the
                // handlers compare whole names, so the two are not interchangeable.
                LinkSubitems(m, name + QStringLiteral("Color"), QStringLiteral("couleur"), TBSubmenuItemCol, opening);
                LinkSubitems(m, name + QStringLiteral("Thickness"), QStringLiteral("épaisseur"), TBSubmenuItemThickness,
                             widening);
                LinkSubitems(m, name + QStringLiteral("Graduation"), QStringLiteral("graduations"), TBSubmenuItemGrad,
                             [this](QMenu *item) { TBSubmenuItemGraduationXXXPopup(item->menuAction()); });
            }
        }
    }
}

void TFGraphiques3D::TBSubmenuItemPopupPopup(QMenu *popup)
{
    if (!popup)
        return;
    // The picture lists are rebuilt before the count is taken, as their length follows the number
    // of functions.
    MakeColThickFunc();
    MakeSupprColThickFunc();
    MakeTBImageListReperes(TBImageListReperes);
    const qsizetype count = TBImageListColThickFunc.size();
    for (QAction *a : popup->actions()) {
        const QString name = a->objectName();
        for (int k = 0; k < 3; ++k) {
            const QString letter = QLatin1String(ColourAxisLetters[k]);
            if (name == QStringLiteral("TBSubmenuItemPopupAxe") + letter) {
                const TAxisLine3D &axis = Params.Axes[std::size_t(k)];
                // The three axis pictures stand after those of the functions. With 2 functions the
                // count is 5, and count - 3 + k gives 2, 3 and 4 for X, Y and Z. The mask goes
                // with the line's colour through IconGround, where the width list can use plain
                // white because its lines are black.
                a->setIcon(colourMasked(TBImageListColThickFunc[count - 3 + k], IconGround(axis.Color)));
                // An action has to be checkable for its tick to show, so this is set before the
                // state.
                a->setCheckable(true);
                a->setChecked(axis.Visible);
            } else if (name == QStringLiteral("TBSubmenuItemReperesAxe") + letter) {
                const TAxisGraduations3D &g = Params.GradAxes[std::size_t(k)];
                // This list holds the axes alone, so k is the index without any offset.
                a->setIcon(colourMasked(TBImageListReperes[k], IconGround(g.Color)));
                a->setCheckable(true);
                a->setChecked(g.Visible);
            }
        }
    }
}

// ---------------------------------------------------------------- pictures

void TFGraphiques3D::MakeColThickFunc()
{
    TBImageListColThickFunc.clear();
    QImage function(12, 12, QImage::Format_RGB32);
    // Each function gets a plain white square. The squares keep the places 0 to NbFComposite() -
    // 1, so that the axis pictures follow at a known offset.
    function.fill(Qt::white);
    for (int n = 0; n < NbFComposite(); ++n)
        TBImageListColThickFunc.append(function);
    for (const TAxisLine3D &axis : Params.Axes) {
        QImage img(12, 12, QImage::Format_RGB32);
        DrawThicknessIcon(img, axis.Thick, axis.Color, false);
        TBImageListColThickFunc.append(img);
    }
}

void TFGraphiques3D::MakeSupprColThickFunc()
{
    TBImageListSupprColThickFunc.clear();
    for (int n = 0; n < NbFComposite(); ++n) {
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QRgb cross = qRgb(194, 114, 243);
        // Two strokes two pixels wide, (1, 2) to (9, 10) and (1, 10) to (9, 2), ends left out.
        for (int i = 0; i < 8; ++i)
            for (int d = 0; d < 2; ++d) {
                // The step i goes from 0 to 7. At i = 7 both strokes are in column 8, the first on
                // rows 9 and 10, the second on rows 3 and 2. The bounds 11 and 0 would matter if
                // the strokes were made longer, since setPixel needs a point inside the picture.
                img.setPixel(1 + i, std::min(11, 2 + i + d), cross);
                img.setPixel(1 + i, std::max(0, 10 - i - d), cross);
            }
        TBImageListSupprColThickFunc.append(img);
    }
    // The axes follow the functions as in TBImageListColThickFunc, so one index means the same
    // entry in both lists.
    for (const TAxisLine3D &axis : Params.Axes) {
        QImage img(12, 12, QImage::Format_RGB32);
        DrawThicknessIcon(img, axis.Thick, axis.Color, false);
        TBImageListSupprColThickFunc.append(img);
    }
}

void TFGraphiques3D::MakeTBImageListReperes(QList<QImage> &list)
{
    list.clear();
    for (const TAxisGraduations3D &g : Params.GradAxes)
        list.append(RulerIcon(g.Color));
}

void TFGraphiques3D::MakeTToolBarAxesColThick()
{
    // The pictures depend on the colours and widths in force, so they are drawn again before they
    // are handed to the menus.
    MakeColThickFunc();
    const qsizetype count = TBImageListColThickFunc.size();
    for (int a = 0; a < 3; ++a) {
        QMenu *axis = TBSubmenuItemAxeColThick[std::size_t(a)];
        if (!axis)
            continue;
        const QImage &icon = TBImageListColThickFunc[count - 3 + a];
        axis->menuAction()->setIcon(colourMasked(icon, IconGround(Params.Axes[std::size_t(a)].Color)));
        SetItemImageIndex(axis->menuAction(), int(count - 3 + a));
        axis->menuAction()->setChecked(Params.Axes[std::size_t(a)].Visible);
        // Children are taken by place, colour first and width second, as buildColourMenus linked
        // them.
        QAction *colour = colourChild(axis->menuAction(), 0), *width = colourChild(axis->menuAction(), 1);
        if (colour) {
            // A tag above 0 means a function's number to the click handlers. With 0 these items
            // are recognised by their name alone and are not taken for a function's item.
            SetItemTag(colour, 0);
            SetItemImageIndex(colour, 0);
            // The first palette colour is only the starting picture; opening the axis submenu
            // replaces it when the axis colour has a swatch. value(0) gives a default instead of
            // failing when the list is empty.
            colour->setIcon(QIcon(QPixmap::fromImage(ColorsContainer().GetColorBitmap(ColorsContainer().Colors.value(0)))));
        }
        if (width) {
            SetItemTag(width, 0);
            SetItemImageIndex(width, 0);
            width->setIcon(colourMasked(TBImageListEpaisseurs.value(0), clWhite));
        }
    }
}

// ---------------------------------------------------------------- tickers

void TFGraphiques3D::TBToolBarColorsBeforePopup(QAction *target, TColor colour)
{
    if (!ColorPalette)
        return;
    // Ticks the swatch of this colour in the palette and returns its index, or a negative number
    // when no swatch has the colour.
    const int match = ColorPalette->TBToolBarColorsBeforePopup(target, colour, false, false);
    // "Autres couleurs..." stays unticked: it is a command, not a colour.
    if (QAction *others = ColorPalette->OtherColorsItem())
        others->setChecked(false);
    // The target is recorded before the early returns, so a click still reaches the right item
    // when its present colour has no swatch. A null target clears the previous one.
    CurrentFunctionItem = target;
    if (!target || match < 0)
        return; // a colour of no swatch: the target keeps its picture
    const QList<QAction *> &swatches = ColorPalette->SwatchItems();
    if (match >= swatches.size())
        return;
    // The colour submenus show the swatch; a function's show item shows it on its colour item.
    QAction *shown = target->objectName().contains(QLatin1String("col"), Qt::CaseInsensitive) ? target : nullptr;
    // A name such as "subitemwireframe" holds no "col", so the item itself keeps its picture. With
    // a function's number as its tag, its first child takes the swatch, provided the name shows
    // that it is a colour item.
    if (!shown && ItemTag(target) > 0)
        if (QAction *child = colourChild(target, 0); child && child->objectName().startsWith(QLatin1String("subitemcolor")))
            shown = child;
    if (shown) {
        shown->setIcon(swatches.at(match)->icon());
        SetItemImageIndex(shown, match);
    }
}

void TFGraphiques3D::TBToolBarEpaisseursBeforePopup(QAction *target, int width)
{
    PanelListClient_ = nullptr; // the window's own item takes the list back from a panel
    // The item ticked is the one whose index plus 1 equals the width: width 3 ticks item 2. Items
    // with no image index are skipped, and a width outside 1 to 9 leaves the list without a tick.
    if (TBSubmenuItemThickness)
        for (QAction *a : TBSubmenuItemThickness->actions())
            if (ItemImageIndex(a) >= 0)
                a->setChecked(width == ItemImageIndex(a) + 1);
    ThicknessSubmenuTarget = target;
}

void TFGraphiques3D::TBToolBarPointsEpaisseursBeforePopup(QAction *target, int size)
{
    if (TBSubmenuItemPointsThickness)
        for (QAction *a : TBSubmenuItemPointsThickness->actions())
            if (ItemImageIndex(a) >= 0)
                a->setChecked(size == ItemImageIndex(a) + 1);
    // Widths and point sizes share this one target. The list opened last owns it, so the click
    // handlers check the target's name before they change anything.
    ThicknessSubmenuTarget = target;
}

void TFGraphiques3D::TBToolBarGraduationsBeforePopup(QAction *target, int pattern)
{
    // A pattern outside 0 to 3 matches no item and clears all four ticks.
    for (int t = 0; t < 4; ++t)
        if (TBItemG[std::size_t(t)])
            TBItemG[std::size_t(t)]->setChecked(t == pattern);
    GraduationSubmenuTarget = target;
}

// ---------------------------------------------------------------- openings

namespace {

// A width kept as a real number, rounded as the list shows it (halves to even).
int colourRoundedWidth(float w)
{
    // Halves go to the even neighbour, so 2.5 is shown as 2 and 3.5 as 4.
    const double r = RoundHalfEven(double(w));
    // The range is tested before the conversion, because turning an infinite, undefined or huge
    // number into an int has no defined result. The 0 returned instead ticks nothing, as the lists
    // start at 1.
    return std::isfinite(r) && std::fabs(r) < 1e9 ? int(r) : 0;
}

} // namespace

void TFGraphiques3D::TBSubmenuItemCOLXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    const TGraph3DState &p = Params;
    const QString name = sender->objectName();
    int a = -1;
    if (name == QLatin1String("TBSubmenuItemPopupBkgColor") || name == QLatin1String("TBSubmenuItemBkgColor")) {
        // Both background entries lead to the tools bar item, because ApplyColourToTarget and
        // ColourOfTarget know the background under that one name.
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor ? TBSubmenuItemBkgColor->menuAction() : sender,
                                   p.GraphBackColor);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Color")) >= 0) {
        TBToolBarColorsBeforePopup(sender, p.GradAxes[std::size_t(a)].Color);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemPopupAxe", "Col")) >= 0) {
        TBToolBarColorsBeforePopup(sender, p.Axes[std::size_t(a)].Color);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemAxe", "ColThick")) >= 0) {
        // The axis entry itself is not a name ApplyColourToTarget knows; its first child,
        // "TBSubmenuItemColorAxe" with the letter and "ColThick", is, so the child becomes the
        // target.
        if (QAction *colour = colourChild(sender, 0))
            TBToolBarColorsBeforePopup(colour, p.Axes[std::size_t(a)].Color);
    } else if (const int n = ItemTag(sender); n > 0 && n <= NbFComposite()) {
        // Tags count functions from 1 and the array from 0, so tag 1 is Functions[0]. The test
        // above keeps the index in range.
        const CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        if (name == QLatin1String("subitemwireframe"))
            TBToolBarColorsBeforePopup(sender, TColor(f.WireFrameColor));
        else if (name == QLatin1String("subitempoints"))
            TBToolBarColorsBeforePopup(sender, TColor(f.PointsColor3D));
        else if (name == QLatin1String("subitemerrors"))
            TBToolBarColorsBeforePopup(sender, TColor(f.ErrorsColor3D));
    }
}

void TFGraphiques3D::TBSubmenuItemEPAISSXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    const TGraph3DState &p = Params;
    const QString name = sender->objectName();
    int a = -1;
    if ((a = colourAxisOf(name, "TBSubmenuItemPopupAxe", "Thickness")) >= 0) {
        // The item that opened becomes the target, and its name will tell the click which axis to
        // change.
        TBToolBarEpaisseursBeforePopup(sender, p.Axes[std::size_t(a)].Thick);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Thickness")) >= 0) {
        TBToolBarEpaisseursBeforePopup(sender, p.GradAxes[std::size_t(a)].Thick);
    } else if ((a = colourGridOf(name, "TBSubmenuItemGrille", "Width")) >= 0) {
        TBToolBarEpaisseursBeforePopup(sender, p.Grids[std::size_t(a)].Thick);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemAxe", "ColThick")) >= 0) {
        // For the tools bar axis the target is the second child, the width item, whose name the
        // click handler recognises.
        if (QAction *width = colourChild(sender, 1))
            TBToolBarEpaisseursBeforePopup(width, p.Axes[std::size_t(a)].Thick);
    } else if (const int n = ItemTag(sender); n > 0 && n <= NbFComposite()) {
        const CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        // The points item is left out here because its size has a list of its own, prepared by
        // TBSubmenuItemPOINTSEPAISSXXXPopup.
        if (name == QLatin1String("subitemwireframe"))
            TBToolBarEpaisseursBeforePopup(sender, colourRoundedWidth(f.WireFrameWidth));
        else if (name == QLatin1String("subitemerrors"))
            TBToolBarEpaisseursBeforePopup(sender, colourRoundedWidth(f.ErrorsWidth3D));
    }
}

void TFGraphiques3D::TBSubmenuItemPOINTSEPAISSXXXPopup(QAction *sender)
{
    const int n = ItemTag(sender);
    if (!sender || n < 1 || n > NbFComposite() || sender->objectName() != QLatin1String("subitempoints"))
        return;
    // The size is kept as a real number and rounded to tick the nearest entry; opening the list
    // does not change the stored value.
    TBToolBarPointsEpaisseursBeforePopup(sender, colourRoundedWidth(Functions.Functions[std::size_t(n - 1)]->PointsSize3D));
}

void TFGraphiques3D::TBSubmenuItemGraduationXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    const int a = colourAxisOf(sender->objectName(), "TBSubmenuItemReperesAxe", "Graduation");
    // A name that belongs to no graduation entry leaves the ticks and the target as they were.
    if (a >= 0)
        TBToolBarGraduationsBeforePopup(sender, Params.GradAxes[std::size_t(a)].GradType);
}

void TFGraphiques3D::TBSubmenuItemEPAISSCOLXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    // All three are called whatever the item is, and each one acts only on the names it knows. An
    // axis gets its colour and width prepared; a function's "subitempoints" gets its colour and
    // point size.
    TBSubmenuItemCOLXXXPopup(sender);
    TBSubmenuItemEPAISSXXXPopup(sender);
    TBSubmenuItemPOINTSEPAISSXXXPopup(sender);
    // A function's item is the target of both lists: the click finds the function and the kind
    // in it.
    if (ItemTag(sender) > 0) {
        CurrentFunctionItem = sender;
        ThicknessSubmenuTarget = sender;
    }
}

void TFGraphiques3D::TBSubmenuItemBkgColorPopup()
{
    PopupDialogPosition = QPoint(-32000, -32000);
    const TGraph3DState &p = Params;
    // The colours in force are added before the palette is rebuilt and before the background is
    // looked up in it, so that a colour chosen outside the usual swatches can be found as well.
    for (TColor c : {p.GraphBackColor, p.Axes[0].Color, p.Axes[1].Color, p.Axes[2].Color})
        ColorsContainer().AddColor(c);
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
    MakeTToolBarColors();
    // Done after the rebuild, so that the tick lands on the list just made.
    if (TBSubmenuItemBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(), p.GraphBackColor);
    MakeTToolBarAxesColThick();
}

// ---------------------------------------------------------------- changes

TColor TFGraphiques3D::ColourOfTarget(const QAction *target) const
{
    const TGraph3DState &p = Params;
    const QString name = target ? target->objectName() : QString();
    int a = -1;
    // The names tested here are those that ApplyColourToTarget handles. A new kind of target has
    // to be added to both, or the colour dialog would start from black for it.
    if ((a = colourGridOf(name, "TBSubmenuItemGrid", "Color")) >= 0)
        return p.Grids[std::size_t(a)].Color;
    if (name == QLatin1String("TBSubmenuItemBkgColor"))
        return p.GraphBackColor;
    if ((a = colourAxisOf(name, "TBSubmenuItemColorAxe", "ColThick")) >= 0
        || (a = colourAxisOf(name, "TBSubmenuItemPopupAxe", "Col")) >= 0)
        return p.Axes[std::size_t(a)].Color;
    if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Color")) >= 0)
        return p.GradAxes[std::size_t(a)].Color;
    const int n = ItemTag(target);
    // A null target, or one that is neither a scene item nor a function's item, is answered with
    // black.
    if (n < 1 || n > NbFComposite())
        return clBlack;
    const CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
    if (colourTargetIs(name, "wireframe"))
        return TColor(f.WireFrameColor);
    if (colourTargetIs(name, "points"))
        return TColor(f.PointsColor3D);
    if (colourTargetIs(name, "errors"))
        return TColor(f.ErrorsColor3D);
    return clBlack;
}

void TFGraphiques3D::ApplyColourToTarget(const QAction *target, TColor c)
{
    TGraph3DState &p = Params;
    const QString name = target ? target->objectName() : QString();
    int a = -1;
    if ((a = colourGridOf(name, "TBSubmenuItemGrid", "Color")) >= 0) {
        // Unlike an axis, a grid is not switched on by a new colour; ShowGridState disables the
        // colour entry of a hidden grid.
        p.SetGrid3DColor(a, c);
    } else if (name == QLatin1String("TBSubmenuItemBkgColor")) {
        p.SetGraphBackColor(c);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemColorAxe", "ColThick")) >= 0
               || (a = colourAxisOf(name, "TBSubmenuItemPopupAxe", "Col")) >= 0) {
        p.SetAxeColor(a, c);
        // Shown through its setter, so that the work is marked and the axis saved as shown.
        p.SetAxeVisible(a, true);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Color")) >= 0) {
        p.SetGradAxeColor(a, c);
        p.SetGradAxeVisible(a, true);
    } else if (const int n = ItemTag(target); n > 0 && n <= NbFComposite()) {
        CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        // The bits of ShowMode are 2 for the wireframe, 4 for the points and 8 for the errors; the
        // width and fineness handlers use the same numbers.
        std::uint8_t bit = 0;
        if (colourTargetIs(name, "wireframe"))
            bit = 2;
        else if (colourTargetIs(name, "points"))
            bit = 4;
        else if (colourTargetIs(name, "errors"))
            bit = 8;
        // A function's item of some other kind changes nothing, neither a colour nor the show
        // mode.
        if (bit == 0)
            return;
        // The function's cached surface is told of the change before the callers draw again from
        // the cache. There may be no height field for this function, either because the table is
        // shorter or because its entry is empty.
        if (std::size_t(n - 1) < Surfaces.TabHeightField.size() && Surfaces.TabHeightField[std::size_t(n - 1)])
            Surfaces.TabHeightField[std::size_t(n - 1)]->StructureChanged();
        if (bit == 2)
            f.SetWireFrameColor(std::int32_t(c));
        else if (bit == 4)
            f.SetPointsColor3D(std::int32_t(c));
        else
            f.SetErrorsColor3D(std::int32_t(c));
        // Choosing a colour also shows the thing coloured. The bit is added to those in force, so
        // points shown alone (4) become points with wireframe (6).
        f.SetShowMode(std::uint8_t(f.ShowMode | bit));
    }
}

void TFGraphiques3D::TToolBarSubColorItemClick(QAction *item)
{
    // An item with no image index is no swatch and counts as black.
    const TColor c = ItemImageIndex(item) < 0 ? clBlack : TColorPaletteMenu::ItemColor(item);
    QPointer<QAction> target = CurrentFunctionItem;
    // Qt flips the tick of a checkable item when it is clicked, so the ticks are set again from
    // the colour chosen. The target's swatch picture changes at the same time.
    TBToolBarColorsBeforePopup(target, c);
    ApplyColourToTarget(target, c);
    RedrawFromCacheNow();
    // The function menu and the axis entries show colours, so they are made again once the new
    // colour is stored.
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
    MakeTToolBarAxesColThick();
}

void TFGraphiques3D::TBItemAutresCouleursClick()
{
    // The target is kept aside because the refresh below moves CurrentFunctionItem. The QPointer
    // turns null if the item is deleted while the dialog is open or when the function menu is
    // rebuilt.
    QPointer<QAction> target = CurrentFunctionItem;
    TMyColorDialog chooser;
    chooser.Color = ColourOfTarget(target);
    TColor c = chooser.Color;
    if (chooser.execute())
        c = chooser.Color;
    // A cancelled choice gives the colour in force: what goes with a colour (the axis shown,
    // the show mode) still applies.
    ApplyColourToTarget(target, c);
    RedrawFromCacheNow();
    // The colour goes into the container before the palette is rebuilt from it, so that the
    // ticking below can find it.
    ColorsContainer().AddColor(c);
    MakeTToolBarColors();
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
    MakeTToolBarAxesColThick();
    // The colour submenus that show a swatch show the colours in force; the target stays.
    const TGraph3DState &p = Params;
    // Each call in this loop makes its item the palette's target, which is why the target has to
    // be put back at the end. The tools bar axes are not in the loop, as MakeTToolBarAxesColThick
    // has just dealt with them.
    for (QAction *item : findChildren<QAction *>()) {
        const QString name = item->objectName();
        int a = -1;
        if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Color")) >= 0)
            TBToolBarColorsBeforePopup(item, p.GradAxes[std::size_t(a)].Color);
        else if ((a = colourGridOf(name, "TBSubmenuItemGrid", "Color")) >= 0)
            TBToolBarColorsBeforePopup(item, p.Grids[std::size_t(a)].Color);
    }
    if (TBSubmenuItemBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(), p.GraphBackColor);
    // Without this the next colour clicked would go to the background, the last item refreshed.
    CurrentFunctionItem = target;
}

namespace {

// A width or a point size changed: the picture, the lists that show it and both windows' colour
// tool windows (they show the widths, whichever window changed) follow.
void colourWidthsChanged(TFGraphiques3D &w)
{
    // Runs after the setters, so the picture, the menus and the tool windows all read the new
    // values.
    w.RedrawFromCacheNow();
    w.MakeTToolBarFunctions(w.TBSubmenuItemFunctions);
    w.MakeTToolBarAxesColThick();
    for (TFGraphiques3D *window : {FGraphiques3D(), FGraphiques3DClone()})
        if (window)
            window->RefreshColorsToolWindow();
}

} // namespace

void TFGraphiques3D::TToolBarSubEpaisseurItemClick(QAction *item)
{
    // A panel prepared the list last: the width is its object's.
    if (PanelListClient_) {
        PanelListClient_->PanelWidthItemClick(item);
        return;
    }
    // Item 0 is 1 pixel wide and item 8 is 9.
    const int w = ItemImageIndex(item) + 1;
    QPointer<QAction> target = ThicknessSubmenuTarget;
    // Puts the ticks right after Qt has flipped that of the clicked item: without it, clicking the
    // width in force would leave the list with no tick.
    TBToolBarEpaisseursBeforePopup(target, w);
    TGraph3DState &p = Params;
    const QString name = target ? target->objectName() : QString();
    int a = -1;
    if ((a = colourAxisOf(name, "TBSubmenuItemEpaisseurAxe", "ColThick")) >= 0
        || (a = colourAxisOf(name, "TBSubmenuItemPopupAxe", "Thickness")) >= 0) {
        p.SetAxeThick(a, w);
        // A width chosen for an axis also shows the axis, as a colour does.
        p.SetAxeVisible(a, true);
    } else if ((a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Thickness")) >= 0) {
        p.SetGradAxeThick(a, w);
        p.SetGradAxeVisible(a, true);
    } else if ((a = colourGridOf(name, "TBSubmenuItemGrille", "Width")) >= 0) {
        // As with its colour, a grid's width does not switch the grid on.
        p.SetGrid3DThick(a, w);
    } else if (const int n = ItemTag(target); n > 0 && n <= NbFComposite()) {
        CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        // The names are matched exactly here: a width belongs to the show item, not to the
        // "subitemcolor" item that the colour handler also accepts.
        if (name == QLatin1String("subitemwireframe")) {
            f.SetWireFrameWidth(float(w));
            f.SetShowMode(std::uint8_t(f.ShowMode | 2));
        } else if (name == QLatin1String("subitemerrors")) {
            f.SetErrorsWidth3D(float(w));
            f.SetShowMode(std::uint8_t(f.ShowMode | 8));
        }
    }
    colourWidthsChanged(*this);
}

void TFGraphiques3D::TToolBarSubPointsEpaisseurItemClick(QAction *item)
{
    const int s = ItemImageIndex(item) + 1;
    QPointer<QAction> target = ThicknessSubmenuTarget;
    TBToolBarPointsEpaisseursBeforePopup(target, s);
    const int n = ItemTag(target);
    // The target is shared with the width list, so the name is checked: a size must not be given
    // to a wireframe or an axis.
    if (target && n > 0 && n <= NbFComposite() && target->objectName() == QLatin1String("subitempoints")) {
        CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        f.SetPointsSize3D(float(s));
        f.SetShowMode(std::uint8_t(f.ShowMode | 4));
    }
    colourWidthsChanged(*this);
}

void TFGraphiques3D::TToolBarSubGraduationsItemClick(QAction *item)
{
    const int pattern = ItemImageIndex(item);
    const QString name = GraduationSubmenuTarget ? GraduationSubmenuTarget->objectName() : QString();
    const int a = colourAxisOf(name, "TBSubmenuItemReperesAxe", "Graduation");
    // The type is stored in a single byte, so the range is checked before the conversion; an item
    // with no image index gives a negative number and is turned away here.
    if (a >= 0 && pattern >= 0 && pattern <= 3) {
        Params.SetGradAxeGradType(a, std::uint8_t(pattern));
        Params.SetGradAxeVisible(a, true);
    }
    // Sets the ticks again from the chosen type, since the click has flipped one of them.
    TBToolBarGraduationsBeforePopup(GraduationSubmenuTarget, pattern);
    RedrawFromCacheNow();
}

// ---------------------------------------------------------------- grids

void TFGraphiques3D::TBItemGrilleStatusBarreGraphiqueClick(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    // The new state is the opposite of the one in Params, not the tick of the item clicked, so the
    // menu entry and the status row switch can share this handler.
    Params.SetGrid3DVisible(axis, !Params.Grids[std::size_t(axis)].Visible);
    RedrawFromCacheNow();
}

void TFGraphiques3D::TBSubmenuItemGrillePopup(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    const TGrid3D &g = Params.Grids[std::size_t(axis)];
    const QString plane = QLatin1String(ColourGridPlanes[axis]);
    // The colour item is found by name and made the palette's target, so opening the grid's menu
    // already prepares its colour list. The width list waits for its own submenu to open.
    if (auto *colour = findChild<QAction *>(QStringLiteral("TBSubmenuItemGrid") + plane + QStringLiteral("Color")))
        TBToolBarColorsBeforePopup(colour, g.Color);
    // The position is shown to four significant digits, so 1.23456 reads 1.235; the stored value
    // keeps its full precision.
    if (QLineEdit *edit = TBEditItemGrillePosition[std::size_t(axis)])
        edit->setText(FormatPattern(g.PositionAlongPerpAxe, u"%.4g", 0, 0));
}

void TFGraphiques3D::ShowGridState(int axis, bool on)
{
    if (axis < 0 || axis > 2)
        return;
    // Either switch may be absent, as the status row is optional.
    for (QAction *a : {TBItemGrilleToolsGraphique2[std::size_t(axis)], TBItemGrilleStatusBarreGraphique[std::size_t(axis)]})
        if (a)
            a->setChecked(on);
    const QString plane = QLatin1String(ColourGridPlanes[axis]);
    // Colour, width and position can be opened only while the grid is shown. The "Grille" entry is
    // not in this list and stays enabled, otherwise a hidden grid could not be shown again from
    // its menu.
    for (const QString &name : {QStringLiteral("TBSubmenuItemGrid") + plane + QStringLiteral("Color"),
                                QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("Width"),
                                QStringLiteral("TBSubmenuItemGrille") + plane + QStringLiteral("Position")})
        for (QAction *a : findChildren<QAction *>(name))
            a->setEnabled(on);
}

// ---------------------------------------------------------------- fineness

void TFGraphiques3D::TBSubmenuItemFinesseModifyPopup(QChar axis, int n)
{
    // Axis 'Y' and function 12 give "Y12". The accept handlers read the function and the direction
    // from this key, so it must be set before a typed value is taken.
    CurrentFinesseKey = QString(axis) + FormatInteger(n);
}

namespace {

// The spacing typed: the real part rounded (halves to even); 0 for what is no number, for a
// value beyond the 32-bit integers and for one below 1.
int colourFinesseOf(const QString &text)
{
    bool ok = false;
    const TComplexData v = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
    if (!ok)
        return 0;
    // The value passes through single precision before it is rounded. "2.5" gives 2, "1.5" gives
    // 2, and "0.5" gives 0, which the next test rejects.
    const double r = RoundHalfEven(double(float(v.Real)));
    if (!std::isfinite(r) || r < 1 || r > double(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return int(r);
}

} // namespace

namespace {

// A fineness edit of the current function (its key: "X" or "Y", then the function's number):
// the typed count is taken, or the one in force shown again; the mode bit is set either way.
void acceptColourFinesse(TFGraphiques3D &w, QString &text, std::uint8_t modeBit,
                         int CFcomposite::*countX, int CFcomposite::*countY,
                         void (CFcomposite::*setX)(int), void (CFcomposite::*setY)(int))
{
    const QString &key = w.CurrentFinesseKey;
    // A key needs an axis letter and at least one digit. With less, no function is current, and
    // the text is left as typed.
    if (key.size() < 2)
        return;
    // Any first letter other than Y is treated as X.
    const bool y = key.at(0) == u'Y';
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    // The number in the key counts from 1 and is checked against the present number of functions,
    // because functions may have been removed since the key was set.
    if (!ok || n < 1 || n > w.NbFComposite())
        return;
    CFcomposite &f = *w.Functions.Functions[std::size_t(n - 1)];
    if (const int k = colourFinesseOf(text); k > 0) {
        (f.*(y ? setY : setX))(k);
        // The text is written back as the count really taken, so "2.5" turns into "2" in the
        // field.
        text = FormatInteger(k);
    } else {
        text = FormatInteger(f.*(y ? countY : countX));
    }
    // The bit is added to the modes already on, so editing the fineness also shows the wireframe
    // or the points.
    f.SetShowMode(std::uint8_t(f.ShowMode | modeBit));
    w.RedrawFromCacheNow();
}

} // namespace

void TFGraphiques3D::TBEditWireFrameFinesseModifyAcceptText(QString &text)
{
    // Bit 2 is the wireframe in ShowMode. The member pointers must be given in the order X count,
    // Y count, X setter, Y setter; the types would not reveal an exchange of X and Y.
    acceptColourFinesse(*this, text, 2, &CFcomposite::WireFrameFinesseX, &CFcomposite::WireFrameFinesseY,
                        &CFcomposite::SetWireFrameFinesseX, &CFcomposite::SetWireFrameFinesseY);
}

void TFGraphiques3D::TBEditPointsFinesseModifyAcceptText(QString &text)
{
    // The same routine with bit 4, the points, and the counts and setters that belong to them.
    acceptColourFinesse(*this, text, 4, &CFcomposite::PointsFinesseX, &CFcomposite::PointsFinesseY,
                        &CFcomposite::SetPointsFinesseX, &CFcomposite::SetPointsFinesseY);
}

} // namespace jorvane
