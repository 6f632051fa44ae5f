// Commands of the 3D window's menus that place the grids along their normals, switch the frame,
// the axes and their graduations, and hand work to other windows: the constants' dialog, the
// texture manager, the page and printer set-up, the descriptive hints and the virtual keyboard.
// Every change goes through the parameters' setters, then the picture is made again from the
// cached surfaces, so that no function is evaluated again.
#include "graph3d/window/tfgraphiques3d.h"

#include "catalogue/modifyconstantbox.h"
#include "catalogue/virtualkeyboard.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <cmath>

namespace jorvane {

// ---------------------------------------------------------------- grids

void TFGraphiques3D::TBEditItemGrillePositionAcceptText(int axis, QString &text)
{
    // The axis indexes Params arrays from 0 (x) to 2 (z). Any other value leaves before an array
    // is touched, and text stays as it was typed.
    if (axis < 0 || axis > 2)
        return;
    bool ok = false;
    // Only the real part of what was typed is taken. Text that cannot be read leaves ok false, and
    // the position then falls to a placeholder 0 that is never stored.
    const TComplexData v = StrToNumberVariant(text.trimmed(), evalState().ComplexNumberString, ok);
    // The position is a single: a value it cannot hold is no position.
    const float position = ok ? float(RoundToDigits(7, v.Real)) : 0.0f;
    // Comparing with the stored position spares a redraw when the edit is left unchanged: with 2.5
    // stored, typing 2.5 again does nothing. A number such as 1e39 is read, but it is not finite
    // as a single and is refused here.
    if (ok && std::isfinite(position) && position != Params.Grids[std::size_t(axis)].PositionAlongPerpAxe) {
        Params.SetGrid3DPositionAlongPerpAxe(axis, position);
        RedrawFromCacheNow();
    }
    // The text is written back from the stored value whether or not the entry was taken, so a
    // refused entry such as "abc" is replaced by the position still in force.
    text = FormatPattern(Params.Grids[std::size_t(axis)].PositionAlongPerpAxe, u"%.4g", 0, 0);
}

// ---------------------------------------------------------------- frame and axes

void TFGraphiques3D::TBItemStatusShowRepereClick()
{
    // The parameter is turned over first, since both the items' state and the redraw that follow
    // depend on its new value.
    Params.SetBShowRepere(!Params.BShowRepere);
    ShowRepereItems(Params.BShowRepere);
    RedrawFromCacheNow();
}

// Sets the tick alone, without touching the parameter or redrawing. The item is made only when the
// status tool bar exists, hence the test.
void TFGraphiques3D::ShowRepereStatus(bool on)
{
    if (TBItemStatusShowRepere)
        TBItemStatusShowRepere->setChecked(on);
}

// Turns over the graduations of one axis, held in GradAxes; the line of the axis itself is in Axes
// and has its own handler below.
void TFGraphiques3D::TBSubmenuItemReperesAxeXYZClick(int axis, QAction *sender)
{
    if (axis < 0 || axis > 2)
        return;
    const bool on = !Params.GradAxes[std::size_t(axis)].Visible;
    Params.SetGradAxeVisible(axis, on);
    if (sender) {
        // An action shows a tick only once it is checkable. Qt may already have turned the tick
        // over before the call, so it is set from the computed value and not toggled again.
        sender->setCheckable(true);
        sender->setChecked(on);
    }
    RedrawFromCacheNow();
}

// Same course as for the graduations, but on the axis line. It is reached both from the scene menu
// and from the tools bar, each passing its own action, and only the action that was clicked has
// its tick set here.
void TFGraphiques3D::TBSubmenuItemPopupAxeXYZClick(int axis, QAction *sender)
{
    if (axis < 0 || axis > 2)
        return;
    const bool on = !Params.Axes[std::size_t(axis)].Visible;
    Params.SetAxeVisible(axis, on);
    if (sender) {
        sender->setCheckable(true);
        sender->setChecked(on);
    }
    RedrawFromCacheNow();
}

// Turns over whether the graduations of one axis stand on both sides. It changes BothSide only, so
// graduations that are hidden stay hidden.
void TFGraphiques3D::TBItemReperesAxeXYZBothSideClick(int axis, QAction *sender)
{
    if (axis < 0 || axis > 2)
        return;
    const bool on = !Params.GradAxes[std::size_t(axis)].BothSide;
    Params.SetGradAxeBothSide(axis, on);
    if (sender) {
        sender->setCheckable(true);
        sender->setChecked(on);
    }
    RedrawFromCacheNow();
}

// ---------------------------------------------------------------- constants

void TFGraphiques3D::SubItemModifyConsClick(QAction *item)
{
    // The work is done behind the 2D graph's link; with no link registered the click does nothing.
    if (IGraph2DLink *link = graph2DLink())
        link->ModifyConstantOfItem(item);
}

// Uses the name and place left in EntryClickConstantName and PopupDialogPosition, so both must be
// set before the item is triggered.
void TFGraphiques3D::TBItemModifyConsClick()
{
    if (IGraph2DLink *link = graph2DLink())
        link->ModifyConstantAt(EntryClickConstantName, PopupDialogPosition);
}

// ---------------------------------------------------------------- tools

void TFGraphiques3D::TBItemTexturesManagerClick()
{
    // The manager is asked for again at the click, because the item's enabled state is computed
    // only once, when the menu is built.
    if (ICalculatorCommands *c = calculatorCommands(); c && c->HasTexturesManager())
        c->TexturesManager();
}

void TFGraphiques3D::TBItemGraphHintClick()
{
    // The new state is read back from the tick, so the tick must show the old state on entry. The
    // menu's connection restores it before calling.
    TBItemGraphHint->setChecked(!TBItemGraphHint->isChecked());
    hintOptions().BHINTGRAPH3D = TBItemGraphHint->isChecked();
    // Both 3D windows show the option alike.
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w && w->TBItemGraphHint)
            w->TBItemGraphHint->setChecked(hintOptions().BHINTGRAPH3D);
}

// ---------------------------------------------------------------- building

void TFGraphiques3D::LinkSceneDisplayCommands()
{
    // The scene menu must exist before this runs. It should run once for each menu made: a second
    // pass would connect the handlers twice, and one click would then turn a value over and back
    // again.
    if (!TBSubmenuItemPopup)
        return;
    for (int a = 0; a < 3; ++a) {
        // The letter is built from the index, 0 giving X, 1 giving Y and 2 giving Z, and completes
        // the object name searched for. Renaming a menu item therefore silently unlinks it.
        const QString letter = QString(QChar(u'X' + a));
        for (QAction *item : TBSubmenuItemPopup->actions()) {
            if (item->objectName() == QStringLiteral("TBSubmenuItemPopupAxe") + letter) {
                // The index and the action are captured by value, as both loop variables are gone
                // by the time the item is clicked.
                connect(item, &QAction::triggered, this, [this, a, item] { TBSubmenuItemPopupAxeXYZClick(a, item); });
            } else if (item->objectName() == QStringLiteral("TBSubmenuItemReperesAxe") + letter) {
                connect(item, &QAction::triggered, this, [this, a, item] { TBSubmenuItemReperesAxeXYZClick(a, item); });
                // The symmetric graduations item is added only where the graduations item carries
                // a submenu; otherwise the array entry is not filled here.
                if (QMenu *marks = item->menu()) {
                    QAction *both = marks->addAction(QStringLiteral("graduations symétriques"));
                    both->setObjectName(QStringLiteral("TBItemReperesAxe%1BothSide").arg(letter));
                    both->setToolTip(QStringLiteral("graduations symériques/asymétriques"));
                    both->setCheckable(true);
                    // The handler sets the tick from the value.
                    connect(both, &QAction::triggered, this, [this, a, both] { TBItemReperesAxeXYZBothSideClick(a, both); });
                    TBItemReperesAxeBothSide[std::size_t(a)] = both;
                }
            }
        }
    }
    // The parameters may have changed by another way since the last opening, so the ticks are
    // taken from them each time the menu shows.
    connect(TBSubmenuItemPopup, &QMenu::aboutToShow, this, [this] {
        for (int a = 0; a < 3; ++a)
            if (QAction *both = TBItemReperesAxeBothSide[std::size_t(a)])
                both->setChecked(Params.GradAxes[std::size_t(a)].BothSide);
    });
}


// Run this before the File menu is built: that step takes the page and printer items made here and
// moves them out of the tools menu.
void TFGraphiques3D::buildDisplayCommands()
{
    // The grid positions are typed in their edits.
    for (int a = 0; a < 3; ++a) {
        QLineEdit *edit = TBEditItemGrillePosition[std::size_t(a)];
        if (!edit)
            continue;
        edit->setReadOnly(false);
        // The signal comes on Return and when the edit loses the focus. The text goes in by
        // reference and comes back as the position in force; setText does not emit
        // editingFinished, so the handler is not entered again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, a] {
            QString text = edit->text();
            TBEditItemGrillePositionAcceptText(a, text);
            edit->setText(text);
        });
    }

    // "Tracer le repère" in the graph's status row.
    if (TBToolbarSBG1) {
        TBItemStatusShowRepere = TBToolbarSBG1->addAction(QStringLiteral("Tracer le repère"));
        TBItemStatusShowRepere->setObjectName(QStringLiteral("TBItemStatusShowRepere"));
        TBItemStatusShowRepere->setCheckable(true);
        // The tick starts from the parameter, so a frame already hidden shows as unticked at once.
        TBItemStatusShowRepere->setChecked(Params.BShowRepere);
        // The handler sets the tick from the value.
        connect(TBItemStatusShowRepere, &QAction::triggered, this, [this] { TBItemStatusShowRepereClick(); });
    }

    // The axis items of the tools bar: a click turns the line over (the scene menu's are linked
    // when it is made).
    for (int a = 0; a < 3; ++a) {
        // A submenu's own action can be triggered like any other, which lets the same entry both
        // open its settings and turn the axis over.
        if (QMenu *axis = TBSubmenuItemAxeColThick[std::size_t(a)]) {
            QAction *item = axis->menuAction();
            connect(item, &QAction::triggered, this, [this, a, item] { TBSubmenuItemPopupAxeXYZClick(a, item); });
        }
    }

    // The constants: the entry pop-up's item; the menu bar's colours submenu opens its dialogs
    // at their own place.
    if (TBItemModifyCons)
        connect(TBItemModifyCons, &QAction::triggered, this, [this] { TBItemModifyConsClick(); });
    // Without this reset, a dialog opened from the colours submenu would appear at the place left
    // by the last entry pop-up.
    if (TBSubmenuItemMenuColorsGraph)
        connect(TBSubmenuItemMenuColorsGraph, &QMenu::aboutToShow, this,
                [this] { PopupDialogPosition = QPoint(DefaultDialogPosition, DefaultDialogPosition); });

    // "&Outils".
    TBSubMenuItemOutils = menuBar()->addMenu(QStringLiteral("&Outils"));
    TBSubMenuItemOutils->setObjectName(QStringLiteral("TBSubMenuItemOutils"));
    if (TBItemHintOptions)
        TBSubMenuItemOutils->addAction(TBItemHintOptions);
    if (TBItemConfiguration)
        TBSubMenuItemOutils->addAction(TBItemConfiguration);
    TBSubMenuItemOutils->addSeparator();
    TBItemTexturesManager = TBSubMenuItemOutils->addAction(QStringLiteral("&Gérer les textures..."));
    TBItemTexturesManager->setObjectName(QStringLiteral("TBItemTexturesManager"));
    // Both the link and the manager are needed; with either one lacking, the item is shown greyed.
    TBItemTexturesManager->setEnabled(calculatorCommands() && calculatorCommands()->HasTexturesManager());
    connect(TBItemTexturesManager, &QAction::triggered, this, [this] { TBItemTexturesManagerClick(); });
    TBItemConfigurePage = TBSubMenuItemOutils->addAction(QStringLiteral("C&onfigurer la page..."));
    TBItemConfigurePage->setObjectName(QStringLiteral("TBItemConfigurePage"));
    TBItemConfigurePrint = TBSubMenuItemOutils->addAction(QStringLiteral("Co&nfigurer l'impression..."));
    TBItemConfigurePrint->setObjectName(QStringLiteral("TBItemConfigurePrint"));
    TBItemConfigurePrint->setToolTip(QStringLiteral("Configurer l'impression"));
    // The tool bar is looked up by its object name, and its page item is made only when that bar
    // is found.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique"))) {
        TBItemConfigurePageToolBar = bar->addAction(QStringLiteral("C&onfigurer la page..."));
        TBItemConfigurePageToolBar->setObjectName(QStringLiteral("TBItemConfigurePageToolBar"));
    }
    // The menu item and the tool bar item share one command. The second may be null, so each is
    // tested before it is connected.
    for (QAction *page : {TBItemConfigurePage, TBItemConfigurePageToolBar})
        if (page)
            connect(page, &QAction::triggered, this, [this] {
                if (ICalculatorLink *link = calculatorLink())
                    link->ConfigurePage(*this);
            });
    // The link is fetched at each click rather than kept, so a calculator that is absent at that
    // moment simply makes the click do nothing.
    connect(TBItemConfigurePrint, &QAction::triggered, this, [this] {
        if (ICalculatorLink *link = calculatorLink())
            link->ConfigurePrinter(*this);
    });
    TBSubMenuItemOutils->addSeparator();
    // The helper may give no item, so the shortcut Ctrl+K is set only on one that was made.
    TBVisibilityToggleItemVirtualKeyBoard = AddVirtualKeyBoardItem(TBSubMenuItemOutils);
    if (TBVisibilityToggleItemVirtualKeyBoard)
        TBVisibilityToggleItemVirtualKeyBoard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));

    // The descriptive hints of the 3D objects, in "&Afficher": offered while the hints are on.
    if (auto *show = menuBar()->findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"))) {
        TBItemGraphHint = show->addAction(QStringLiteral("&Bulles descriptive des objets du ou des graphiques 3D"));
        TBItemGraphHint->setObjectName(QStringLiteral("TBItemGraphHint"));
        TBItemGraphHint->setCheckable(true);
        // The handler turns the tick over itself.
        connect(TBItemGraphHint, &QAction::triggered, this, [this](bool checked) {
            TBItemGraphHint->setChecked(!checked);
            TBItemGraphHintClick();
        });
        connect(show, &QMenu::aboutToShow, this, [this] {
            // While hints are off as a whole the item is greyed and unticked, but the stored 3D
            // choice is left alone and shows again once they return.
            const HintOptions &h = hintOptions();
            TBItemGraphHint->setEnabled(h.BHINT);
            TBItemGraphHint->setChecked(h.BHINT && h.BHINTGRAPH3D);
        });
        TBItemGraphHint->setEnabled(hintOptions().BHINT);
        TBItemGraphHint->setChecked(hintOptions().BHINT && hintOptions().BHINTGRAPH3D);
    }
}

} // namespace jorvane
