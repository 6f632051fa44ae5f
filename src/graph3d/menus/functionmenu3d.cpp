// The submenu of each function of a 3D window: how it shows (surface, wire frame, points, error
// bars, with the spacing of the mesh lines and points), and its colouring, domain, constants and
// drawing order. They sit under "Fonctions" of "Fond, fonctions et axes", on the tools bar and
// in the "&Graphique" menu.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/dropdowncombo.h"
#include "language/compiled/cfcomposite.h"
#include "values/complexcompare.h"
#include "graphwidgets/window/windowtexts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace jorvane {

namespace {

// Fills one submenu per composite function from the window's current Functions list, discarding
// the previous entries of its own menu first. The anonymous helpers build named submenus, entries,
// spacing edits and links to shared lists; MakeTToolBarFunctions assembles them and wires each one
// to a command of the window. The 1-based function number travels in the item tags, so a command
// learns its function from the item it receives. The order of the names below matters: a name's
// position is its bit number in ShowMode, so "subitempoints", at position 2, goes with the bit of
// value 4.
const char *const FunctionShowItems[4] = {"subitemsurface", "subitemwireframe", "subitempoints", "subitemerrors"};

// The hint of a spacing edit: wire frame or points, along the first or the second variable.
QString spacingHint(bool wireFrame, bool parametric, bool second)
{
    const QString along = parametric ? (second ? QStringLiteral("V") : QStringLiteral("U"))
                                     : (second ? QStringLiteral("Y") : QStringLiteral("X"));
    // Points have no running direction, so only the letter of the spaced variable enters this
    // hint.
    if (!wireFrame)
        return QStringLiteral("les points sont tracés tous les n (entier>=1) intervalles en ") + along;
    if (parametric)
        return QStringLiteral("les lignes du maillage parcourant ") + along
               + QStringLiteral(" sont tracées tous les n (entier>=1) intervalles en ") + along;
    // Mesh lines counted along one axis run along the other: a spacing in X thins out the lines
    // that follow Y, so the hint names both letters.
    const QString across = second ? QStringLiteral("X") : QStringLiteral("Y");
    return QStringLiteral("les lignes du maillage \"parcourant\" ") + across
           + QStringLiteral(" sont tracées tous les n (entier>=1) intervalles en ") + along;
}

// The tag goes on the menu's action rather than on the menu, because the action is what the click
// handler later reads the function number from.
QMenu *functionSubmenu(QMenu *parent, const QString &name, const QString &caption, int tag)
{
    QMenu *m = NamedMenu(name, caption, parent);
    SetItemTag(m->menuAction(), tag);
    parent->addMenu(m);
    return m;
}

// The action comes back without a handler: each caller connects its own command and sets whether
// it is enabled.
QAction *functionItem(QMenu *parent, const QString &name, const QString &caption, int tag)
{
    auto *a = new TToolbarItem(parent);
    a->setObjectName(name);
    a->setText(caption);
    a->Tag = tag;
    parent->addAction(a);
    return a;
}

// "finesse": the X and Y spacing of the mesh lines or points, each edit in a submenu of its own.
void addSpacingEdits(TFGraphiques3D *window, QMenu *parent, const CFcomposite &f, int n, bool wireFrame, bool enabled)
{
    QMenu *fineness = functionSubmenu(parent, wireFrame ? QStringLiteral("subitemfinessewireframe")
                                                        : QStringLiteral("subitemfinessepoints"),
                                      QStringLiteral("finesse"), n);
    // Disabling the menu's action closes off both edits at once, so neither needs a state of its
    // own.
    fineness->menuAction()->setEnabled(enabled);
    fineness->setToolTipsVisible(true);
    const bool parametric = f.Nature == fnParam3D;
    for (bool second : {false, true}) {
        const QString hint = spacingHint(wireFrame, parametric, second);
        const QString caption = parametric ? (second ? QStringLiteral("suivant V") : QStringLiteral("suivant U"))
                                           : (second ? QStringLiteral("suivant Y") : QStringLiteral("suivant X"));
        QMenu *along = functionSubmenu(fineness, QString(), caption, n);
        along->menuAction()->setToolTip(hint);
        along->setToolTipsVisible(true);
        auto *holder = new QWidgetAction(along);
        auto *edit = new QLineEdit;
        // The edit's name ends in the 0-based index while the tags are 1-based: for the third
        // function, the second wire frame edit is "EditFinesseModifyY2".
        edit->setObjectName((wireFrame ? QStringLiteral("EditFinesseModify") : QStringLiteral("EditFinessePointsModify"))
                            + (second ? QStringLiteral("Y") : QStringLiteral("X")) + FormatInteger(n - 1));
        edit->setFixedWidth(35);
        edit->setToolTip(hint);
        // Four separate spacings are kept per function, so wire frame and points can be thinned
        // independently along each variable.
        const int spacing = wireFrame ? (second ? f.WireFrameFinesseY : f.WireFrameFinesseX)
                                      : (second ? f.PointsFinesseY : f.PointsFinesseX);
        edit->setText(FormatInteger(spacing));
        holder->setDefaultWidget(edit);
        const QChar axis = second ? u'Y' : u'X';
        // The axis and the function number are captured by value. The function f itself is not
        // captured, since the reference may no longer be valid when the menu opens.
        QObject::connect(along, &QMenu::aboutToShow, window,
                         [window, axis, n] { window->TBSubmenuItemFinesseModifyPopup(axis, n); });
        // The text typed is accepted with Enter or when the edit is left, and shows what is in
        // force afterwards.
        QObject::connect(edit, &QLineEdit::editingFinished, window, [window, edit, wireFrame, axis, n] {
            // The accepting methods below receive only the text, so the axis and function must be
            // set just before them; another spacing submenu may have been opened since this one.
            window->TBSubmenuItemFinesseModifyPopup(axis, n);
            QString text = edit->text();
            if (wireFrame)
                window->TBEditWireFrameFinesseModifyAcceptText(text);
            else
                window->TBEditPointsFinesseModifyAcceptText(text);
            edit->setText(text);
        });
        holder->setObjectName(edit->objectName());
        holder->setToolTip(hint);
        // The sign of the tag tells the two edits of a function apart: for function 3 the first
        // variable gives -3 and the second gives 3.
        SetItemTag(holder, second ? n : -n);
        along->addAction(holder);
    }
}

// The colour and width lists a show item links to: opening them makes the show item their
// target again.
void addListItems(TFGraphiques3D *window, QMenu *parent, const QString &colour, const QString &width, int n,
                  QMenu *widthList)
{
    // The window has a single colour list and the width lists are shared too, so they cannot know
    // by themselves which show item was meant. The callback captures the parent menu and names its
    // action each time a list opens.
    const auto target = [window, parent](QMenu *) { window->TBSubmenuItemEPAISSCOLXXXPopup(parent->menuAction()); };
    if (window->TBSubmenuItemCol)
        SetItemTag(LinkSubitems(parent, colour, QStringLiteral("couleur"), window->TBSubmenuItemCol, target)->menuAction(), n);
    if (widthList)
        SetItemTag(LinkSubitems(parent, width, QStringLiteral("épaisseur"), widthList, target)->menuAction(), n);
}

} // namespace

void TFGraphiques3D::buildFunctionMenus(QToolBar *tools, QMenu *graph)
{
    TBItemToolsColorsGraph = NamedMenu(QStringLiteral("TBItemToolsColorsGraph"),
                                       QStringLiteral("Fond, fonctions et axes"), this);
    TBSubmenuItemFunctions = NamedMenu(QStringLiteral("TBSubmenuItemFunctions"), QStringLiteral("Fonctions"),
                                       TBItemToolsColorsGraph);
    TBItemToolsColorsGraph->addMenu(TBSubmenuItemFunctions);
    tools->addAction(TBItemToolsColorsGraph->menuAction());
    // Without this mode the button would not open its menu on a plain click. The cast yields null
    // when the tools bar has no such button, and the step is then skipped.
    if (auto *b = qobject_cast<QToolButton *>(tools->widgetForAction(TBItemToolsColorsGraph->menuAction())))
        b->setPopupMode(QToolButton::InstantPopup);
    // Opened from these menus, a dialog takes its own place; the submenus show the functions
    // as they are now.
    const auto opening = [this] {
        PopupDialogPosition = QPoint(-32000, -32000);
        MakeTToolBarFunctions(TBSubmenuItemFunctions);
    };
    connect(TBItemToolsColorsGraph, &QMenu::aboutToShow, this, opening);
    // The entry in the graph menu gets the same opening step as the tools bar, so the function
    // submenus are refreshed by either route.
    TBSubmenuItemMenuColorsGraph =
        LinkSubitems(graph, QStringLiteral("TBSubmenuItemMenuColorsGraph"),
                     QStringLiteral("&Fond, fonctions et axes..."), TBItemToolsColorsGraph, [opening](QMenu *) { opening(); });
    // A first fill gives the submenu its entries and its enabled state before any menu has been
    // opened.
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
}

// Calling this before the menus are built does nothing, as a null container is turned away by the
// method it calls.
void TFGraphiques3D::RebuildFunctionMenus()
{
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
}

// Only TBSubmenuItemFunctions is emptied before it is filled; any other container keeps what it
// holds and has the function submenus appended. Everything is created anew on each call, so
// pointers to earlier entries must not be kept across a rebuild.
void TFGraphiques3D::MakeTToolBarFunctions(QMenu *container)
{
    if (!container)
        return;
    const int count = NbFComposite();
    if (count == 0) {
        // With no function left, the window's own submenu is cleared and disabled whichever
        // container was passed. Otherwise it would go on offering entries for functions that are
        // gone.
        if (TBSubmenuItemFunctions) {
            ClearMenuItems(TBSubmenuItemFunctions);
            TBSubmenuItemFunctions->menuAction()->setEnabled(false);
        }
        return;
    }
    if (container == TBSubmenuItemFunctions) {
        // This undoes the disabling done when the list was empty.
        container->menuAction()->setEnabled(true);
        ClearMenuItems(container);
    }
    const bool optimised = options().BOPTIMISEDGRAPHFUNCTIONS;
    for (int n = 1; n <= count; ++n) {
        const CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
        const QString text = f.GetExpressionText();
        QString fitted;
        // The result tells whether the caption was shortened; only then is the full expression put
        // in a hint. Qt menus hide the hints of their items by default, hence the switch on the
        // container as well.
        const bool cut = FitExpressionCaption(font(), text, fitted);
        const QString number = FormatInteger(n);
        QMenu *item = functionSubmenu(container, QString(), QStringLiteral("F") + number + QStringLiteral(" [ ") + fitted, n);
        if (cut) {
            item->menuAction()->setToolTip(QStringLiteral("F") + number + QStringLiteral("[") + text
                                           + QStringLiteral("]"));
            container->setToolTipsVisible(true);
        }
        item->setToolTipsVisible(true);
        item->installEventFilter(new TDropDownComboClicks(item));
        connect(item, &QMenu::aboutToShow, this, [this, item] { TBSubmenuItemEPAISSCOLXXXPopup(item->menuAction()); });
        connect(item, &QMenu::hovered, this, [this](QAction *a) { TBSubmenuItemFunctionSurfaceWireFrameSelect(a); });

        // A variable is flat when its two bounds are the same value, which leaves the function no
        // extent along it.
        const bool flatX = SameComplexValue(f.XMin, f.XMax), flatY = SameComplexValue(f.YMin, f.YMax);
        // A surface needs extent along both variables, a wire frame along at least one, and points
        // along none. With X from 2 to 2 and Y from 0 to 5, the surface is disabled while wire
        // frame and points stay available.
        const bool enabled[4] = {!flatX && !flatY, !(flatX && flatY), true, GetFCompositeCanDraw3DErr(n - 1)};
        const QString captions[4] = {QStringLiteral("surface"), QStringLiteral("maillage"), QStringLiteral("points"),
                                     QStringLiteral("erreurs")};
        QMenu *shows[4] = {};
        for (int k = 0; k < 4; ++k) {
            shows[k] = functionSubmenu(item, QLatin1String(FunctionShowItems[k]), captions[k], n);
            QAction *a = shows[k]->menuAction();
            // Opened, a show item is the target of the colour and width lists.
            connect(shows[k], &QMenu::aboutToShow, this, [this, a] { TBSubmenuItemEPAISSCOLXXXPopup(a); });
            a->setEnabled(enabled[k]);
            // The tick needs both an enabled item and its ShowMode bit. ShowMode 5 is 1 + 4,
            // surface and points; if X is flat, only points shows a tick, although the surface bit
            // is still set.
            MakeDropDownCombo(a, enabled[k] && (f.ShowMode & (1 << k)));
            // The command reads the tick from before the click: the tick Qt flipped is put
            // back, then the command sets it.
            connect(a, &QAction::triggered, this, [this, a, item](bool checked) {
                a->setChecked(!checked);
                TBSubmenuItemFunctionPenModeClick(a);
                // This k is the 1-based function number and hides the loop's show index. It is
                // read again and checked against the current count after the command has run, so a
                // list that has become shorter is not indexed past its end.
                const int k = ItemTag(item->menuAction());
                if (k < 1 || k > NbFComposite())
                    return;
                const CFcomposite &g = *Functions.Functions[std::size_t(k - 1)];
                // All four ticks are taken again from ShowMode, not just the clicked one. The menu
                // also holds separators and other submenus, so the show items are recognised by
                // their object names.
                for (QAction *s : item->actions())
                    for (int b = 0; b < 4; ++b)
                        if (s->objectName() == QLatin1String(FunctionShowItems[b]))
                            s->setChecked(s->isEnabled() && (g.ShowMode & (1 << b)));
            });
        }
        QAction *surfaceModify = functionItem(shows[0], QStringLiteral("subitemsurfacemodify"), QStringLiteral("modifier..."), n);
        // The entry is enabled only when a maker for the dialog has been installed.
        surfaceModify->setEnabled(bool(Texture3DDialogMaker));
        connect(surfaceModify, &QAction::triggered, this, [this, surfaceModify] { TBSubmenuItemFunctionPenModeClick(surfaceModify); });
        addListItems(this, shows[1], QStringLiteral("subitemcolorwireframe"), QStringLiteral("subitemthicknesswireframe"), n,
                     TBSubmenuItemThickness);
        // The spacing edits need extent along both variables, which is stricter than the wire
        // frame itself: a function flat in X can still show its mesh but not have its spacing
        // changed here.
        addSpacingEdits(this, shows[1], f, n, true, !flatX && !flatY);
        // Points take their own width list, whereas the wire frame and the error bars share the
        // other one.
        addListItems(this, shows[2], QStringLiteral("subitemcolorpoints"), QStringLiteral("subitemthicknesspoints"), n,
                     TBSubmenuItemPointsThickness);
        addSpacingEdits(this, shows[2], f, n, false, !flatX && !flatY);
        addListItems(this, shows[3], QStringLiteral("subitemcolorerrors"), QStringLiteral("subitemthicknesserrors"), n,
                     TBSubmenuItemThickness);
        item->addSeparator();

        QMenu *domain = functionSubmenu(item, QStringLiteral("subitemdomain"), QStringLiteral("domaine, échelles, ..."), n);
        QAction *domainModify = functionItem(domain, QStringLiteral("subitemdomainmodify"), QStringLiteral("modifier..."), n);
        domainModify->setEnabled(bool(Domain3DDialogMaker));
        connect(domainModify, &QAction::triggered, this, [this, domainModify] { TBSubMenuItemFunctionModifyDomainClick(domainModify); });

        QMenu *param = functionSubmenu(item, QStringLiteral("subitemparam"),
                                       QStringLiteral("\"constante(s) associée(s)\"..."), n);
        const bool usesConstants = f.UsesConstants(), usesOperators = f.UsesVariableOperators();
        // Variable operators enable the item whatever the option says; constants alone do so only
        // while optimisation is off. A function with neither gets a disabled item and no hint.
        param->menuAction()->setEnabled(usesOperators || (usesConstants && !optimised));
        // The hint says why the item is disabled; an enabled item shows none.
        if (usesConstants && optimised && !usesOperators)
            param->menuAction()->setToolTip(QStringLiteral(
                "disponible uniquement si l'option \"optimisation du tracé des fonctions est désactivée\""));
        QAction *paramModify = functionItem(param, QStringLiteral("subitemparammodify"), QStringLiteral("modifier..."), n);
        paramModify->setEnabled(bool(multiConstantDialogFactory()));
        connect(paramModify, &QAction::triggered, this, [this, paramModify] { TBSubMenuItemFunctionModifyParamClick(paramModify); });
        item->addSeparator();

        // The drawing order: the window's four order commands, prepared for this function as
        // its submenu opens.
        QMenu *order = functionSubmenu(item, QStringLiteral("subitemFunctionOrdre"), QStringLiteral("ordre"), n);
        order->menuAction()->setToolTip(QStringLiteral(
            "a une influence pour l'anti-crénelage du maillage des fonctions et/ou si la surface de certaines "
            "fonctions est choisie transparente"));
        // The same four actions are added to every function's submenu, which Qt allows since
        // adding an action does not transfer its ownership. Their state is therefore common to all
        // the submenus and must be prepared on each opening.
        for (QAction *a : {TBItemMettreAvantPlan, TBItemMettreArrierePlan, TBItemAvancer, TBItemReculer})
            if (a)
                order->addAction(a);
        // This is the second slot on the same signal. Qt calls slots in the order they were
        // connected, so the submenu has already been made the target when the order commands are
        // prepared.
        connect(item, &QMenu::aboutToShow, this, [this, item] { TBSubMenuItemFunctionContainerOnPopup(item); });
    }
}

} // namespace jorvane
