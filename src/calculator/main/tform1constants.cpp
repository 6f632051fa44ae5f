// The calculator's side of the constants pad and of the description browser: the description
// items, the 2D windows' description hook, and the editing of stored constants.
#include "calculator/main/tform1.h"

#include <QAction>
#include <QMenu>

#include "catalogue/descriptionwindow.h"
#include "catalogue/modifyconstantbox.h"
#include "catalogue/operatorpads.h"
#include "catalogue/padwindows.h"
#include "graph2d/window/functioneditor2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/optable/descriptionlists.h"

namespace jorvane {

void TForm1::InitConstantsAndDescription()
{
    if (TBItemOperatorsDescription) {
        TBItemOperatorsDescription->setEnabled(true);
        connect(TBItemOperatorsDescription, &QAction::triggered, this,
                [this] { MyActionDescriptionClick(TBItemOperatorsDescription); });
    }
    SetOperatorDescriptionShower(&ShowOperatorDescription);
    // "Description des opérateurs" of a pad opens the list of that pad's operators.
    PadDescriptionCommand() = [this](int kind) {
        const TPadSwitches *m = PadMember(kind);
        MyActionDescriptionClick(m ? m->Window.data() : nullptr);
    };
    // The constants' items are made again at each opening of the menu: one connection for all.
    if (TBSubmenuItemModifyCons)
        connect(TBSubmenuItemModifyCons, &QMenu::triggered, this, [](QAction *item) {
            if (TFGraphiques *w = FGraphiques())
                w->SubItemModifyConsClick(item);
        });
    // The stored tables' items are viewed or saved by the 2D window's handlers; the viewer opens
    // over the calculator.
    if (TBSubmenuItemVisuTable)
        connect(TBSubmenuItemVisuTable, &QMenu::triggered, this, [this](QAction *item) {
            if (TFGraphiques *w = FGraphiques())
                w->VisualiserTableau(item, this);
        });
    if (TBSubmenuItemTabSave)
        connect(TBSubmenuItemTabSave, &QMenu::triggered, this, [](QAction *item) {
            if (TFGraphiques *w = FGraphiques())
                w->EnregistrerTableau(item);
        });
}

void TForm1::MyActionDescriptionClick(QObject *sender)
{
    int category = -1;
    for (QObject *o = sender; o && category < 0; o = o->parent()) {
        if (o == this || qobject_cast<TFGraphiques *>(o)) {
            category = dcStandards;
            break;
        }
        static const std::pair<int, int> pads[] = {{pkEtendues, dcEtendues},
                                                   {pkElliptiques, dcElliptiques},
                                                   {pkTableaux, dcTableaux},
                                                   {pkCommandes, dcCommandes}};
        for (const auto &[kind, list] : pads)
            if (const TPadSwitches *m = PadMember(kind); m && m->Window && m->Window == o)
                category = list;
    }
    OpenDescriptionBrowser(category);
}

void TForm1::TBItemTabSaveClick()
{
    if (PopupTableName.isEmpty())
        return;
    if (TFGraphiques *w = FGraphiques()) {
        QAction item(PopupTableName, nullptr);
        w->EnregistrerTableau(&item);
    }
}

void TForm1::TBItemVisuTableClick()
{
    if (PopupTableName.isEmpty())
        return;
    if (TFGraphiques *w = FGraphiques()) {
        QAction item(PopupTableName, nullptr);
        w->VisualiserTableau(&item, this);
    }
}

void TForm1::TBItemModifyConsClick()
{
    if (PopupConstantName.isEmpty())
        return;
    if (TFGraphiques *w = FGraphiques())
        w->ModifierUneConstante(PopupConstantName, QPoint(DefaultDialogPosition, DefaultDialogPosition));
}

} // namespace jorvane
