// Stored constants, a drawn function's parameters and stored tables, from the 2D window: the
// multi-constant dialog on one drawn function, the table viewer and the table-file writer on a
// stored table, loading a table file, and the editor popup's erase and describe items.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "catalogue/describedialog.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryassignment.h"
#include "language/engine/evaluator.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "operators/operatorcall.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablelisting.h"

namespace jorvane {

// ---------------------------------------------------------------- menus

void TFGraphiques::buildTableMenus()
{
    // "&Fichier": loading a table file, and the drawn functions saved as tables. The submenu of
    // the tabulated saves may already hold the text export: it is then completed.
    TBItemLoadTable = TBSubMenuItemFile->addAction(QStringLiteral("Charger un &tableau..."));
    TBItemLoadTable->setObjectName(QStringLiteral("TBItemLoadTable"));
    connect(TBItemLoadTable, &QAction::triggered, this, [this] { TBItemLoadTableClick(); });
    // The submenu is recognised by its exact title, the ampersand included. This caption must
    // therefore stay identical to the one used where the text export is added, or a second submenu
    // appears beside the first.
    const QString tabulated = QStringLiteral("Enregistrer les fonctions tracées sous forme &tabulées");
    for (QAction *a : TBSubMenuItemFile->actions())
        if (a->menu() && a->menu()->title() == tabulated)
            TBSubmenuItemSaveFunctionsTab = a->menu();
    if (!TBSubmenuItemSaveFunctionsTab) {
        TBSubmenuItemSaveFunctionsTab = TBSubMenuItemFile->addMenu(tabulated);
        TBSubmenuItemSaveFunctionsTab->setObjectName(QStringLiteral("TBSubmenuItemSaveFunctionsTab"));
        TBSubmenuItemSaveFunctionsTab->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemSaveFunctionsTab"));
    }
    // Builds one of the two per-function submenus. It is filled when about to open, by one shared
    // handler that gets the menu itself and so knows which kind of file is meant. The name goes on
    // both the menu and its action, so that either can be found by it.
    const auto perFunction = [this](const char *name, const QString &caption) {
        QMenu *m = TBSubmenuItemSaveFunctionsTab->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::aboutToShow, this, [this, m] { TBSubmenuItemSaveBinaryOrExcelTabPopup(m); });
        return m;
    };
    TBSubmenuItemSaveFunctionsBinaryTab =
        perFunction("TBSubmenuItemSaveFunctionsBinaryTab", QStringLiteral("dans un fichier &binaire"));
    TBSubmenuItemSaveFunctionsExcelTab =
        perFunction("TBSubmenuItemSaveFunctionsExcelTab", QStringLiteral("dans un fichier &Excel"));
    // The connection is made on the menu and not on its items, which are cleared and rebuilt at
    // each opening; it therefore goes on working for items that do not exist yet.
    connect(TBSubmenuItemSaveFunctionsBinaryTab, &QMenu::triggered, this,
            [this](QAction *a) { TBItemSaveFunctionBinaryTabClick(a); });
    connect(TBSubmenuItemSaveFunctionsExcelTab, &QMenu::triggered, this,
            [this](QAction *a) { TBItemSaveFunctionExcelTabClick(a); });

    // The stored tables of the "Opérateurs" menu.
    connect(TBSubmenuItemVisuTable, &QMenu::triggered, this, [this](QAction *a) { VisualiserTableau(a); });
    connect(TBSubmenuItemTabSave, &QMenu::triggered, this, [this](QAction *a) { EnregistrerTableau(a); });

    // The editor popup's items on the stored operator under the mouse.
    connect(TBItemVisuTable, &QAction::triggered, this, [this] { TBItemVisuTableClick(); });
    connect(TBItemTabSave, &QAction::triggered, this, [this] { TBItemTabSaveClick(); });
    connect(TBItemEffacer, &QAction::triggered, this, [this] { TBItemEffacerClick(); });
    connect(TBItemDecrire, &QAction::triggered, this, [this] { TBItemDecrireClick(); });
}

// ---------------------------------------------------------------- parameters of a function

void TFGraphiques::ModifyFCompositeParam(int index, QPoint position)
{
    // The namespace has to be written out: inside this member the bare name would find the member
    // itself and hide the free function.
    jorvane::ModifyFCompositeParam(this, *this, index, position);
}

TGraphFunctionList &TFGraphiques::ConstantOwnerFunctions() { return Core.Functions; }

// Not a plain query: when a redraw is under way it also orders the restart, then returns true.
// False means that nothing was running and the state is unchanged.
bool TFGraphiques::ConstantOwnerDrawing()
{
    if (Core.Plot.DrawingState == 0)
        return false;
    Core.Plot.DrawingState = 2; // the running redraw starts again with the new values
    return true;
}

// Index counts from 0; an index outside the list or an empty slot is ignored.
void TFGraphiques::ConstantOwnerRedraw(int index)
{
    TGraphFunctionList &list = Core.Functions;
    if (index < 0 || index >= list.FunctionCount() || !list.Functions[std::size_t(index)])
        return;
    CFcomposite &f = *list.Functions[std::size_t(index)];
    // The function is marked and its cache key cleared before bmpDrawing, so that the redraw
    // already meets both. The expression text alone could not show that a constant has a new
    // value.
    f.SetToRecompute(true);
    ClearSampleCacheKey(f.GetExpressionText());
    bmpDrawing();
    OnPaint();
}

void TFGraphiques::SetConstantDialogInProgress(IModifyMultiConstanteDialog *dialog)
{
    // Only the address is kept here; the dialog's lifetime is not managed by this window.
    MultiConstantDialogInProgress = dialog;
}

// ---------------------------------------------------------------- stored tables

void TFGraphiques::VisualiserTableau(QAction *item, QWidget *askedFrom)
{
    // The item's caption, reduced to plain text, is the name by which the table is looked up. A
    // null item does nothing.
    if (item)
        ViewStoredTable(this, PlainMenuCaption(item->text()), askedFrom);
}

void TFGraphiques::TBItemVisuTableClick()
{
    // A temporary action lends the popup's table name to the path used by the menu. It is
    // destroyed on return, so VisualiserTableau may read it but must not keep the pointer.
    QAction item(PopupTableName, nullptr);
    VisualiserTableau(&item);
}

void TFGraphiques::EnregistrerTableau(QAction *item)
{
    // Emptied before the save, so that an error left by an earlier command is not taken for one of
    // this save.
    evalState().ErrorText.clear();
    if (item)
        SaveStoredTable(PlainMenuCaption(item->text()));
}

void TFGraphiques::TBItemTabSaveClick()
{
    // Same temporary action as for the viewer; going through EnregistrerTableau also clears the
    // old error text.
    QAction item(PopupTableName, nullptr);
    EnregistrerTableau(&item);
}

void TFGraphiques::TBItemLoadTableClick()
{
    // No file is opened here. The name of the file-opening operator is appended to the text
    // already in the entry, and the entry then runs it. Without a valid row for that operator the
    // command does nothing.
    const TOperatorTable &t = operatorTable();
    if (!t.validRow(t.RowOpenFileTab))
        return;
    RichEditFonction->SetAllText(RichEditFonction->Text() + t.OpStringNames[std::size_t(t.RowOpenFileTab)],
                                 EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    // 13 is the code of the Enter key: the entry is handled as if the user had confirmed it, so
    // the text must be in place before this call.
    RichEditFonction_OnKeyPress(13);
}

// ---------------------------------------------------------------- editor popup

void TFGraphiques::TBItemEffacerClick()
{
    // An empty name means that the popup has no stored operator to act on.
    if (!PopupOperatorName.isEmpty())
        EffacerOperateur(PopupOperatorName);
}

void TFGraphiques::TBItemDecrireClick()
{
    if (!PopupOperatorName.isEmpty())
        DescribeStoredOperator(this, PopupOperatorName);
}

// ---------------------------------------------------------------- tabulated saves

void TFGraphiques::TBSubmenuItemSaveBinaryOrExcelTabPopup(QMenu *sender)
{
    if (!sender)
        return;
    // Emptied at each opening, so that numbers and captions follow the present function list.
    sender->clear();
    // The writers of one function's values are installed with the value tables at start-up;
    // without them the items stay disabled.
    const TFunctionTableWriters &writers = functionTableWriters();
    // Each menu depends on its own writer: one may be installed and the other not.
    const bool writable = sender == TBSubmenuItemSaveFunctionsExcelTab ? bool(writers.Excel)
                                                                       : bool(writers.TableFile);
    const TGraphFunctionList &list = Core.Functions;
    // Numbers shown and tags count from 1, slots from 0: F1 is Functions[0] and carries tag 1. An
    // empty slot still gets an item, so the later numbers keep matching their slots.
    for (int k = 1; k <= list.FunctionCount(); ++k) {
        const CFcomposite *f = list.Functions[std::size_t(k - 1)].get();
        const QString text = f ? f->GetExpressionText() : QString();
        QString fitted;
        const bool cut = FitExpressionCaption(font(), text, fitted);
        const QString number = QString::number(k);
        QAction *a = sender->addAction(MenuText(QStringLiteral("F") + number + QStringLiteral(" [ ") + fitted));
        SetItemTag(a, k);
        a->setEnabled(writable);
        // Only a shortened caption needs the tooltip, which gives the whole expression.
        if (cut)
            a->setToolTip(QStringLiteral("F") + number + QLatin1Char('[') + text + QLatin1Char(']'));
    }
}

} // namespace jorvane
