// Changing the value of a stored constant from the 2D windows and the calculator window.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>

#include "catalogue/modifyconstantbox.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryassignment.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

// Edits the stored value in place: the dialog works on a copy of the cell, and nothing is written
// unless execute() returns true.
void TFGraphiques::ModifierUneConstante(const QString &name, QPoint position)
{
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(name);
    if (!t.validRow(row) || std::size_t(row) >= t.OpFunctions.size())
        return;
    // Only a stored constant: a user row whose definition is one value.
    const TOpFunction f = t.OpFunctions[std::size_t(row)];
    TDefinitionStore &store = definitionStore();
    // Index counts from 1 up to and including FCompositeTableSize and is used on FCompositeTable
    // without an offset.
    if (f.Kind != TOpFunction::ofUser || f.Index < 1 || f.Index > FCompositeTableSize ||
        OperatorClassOfRow(row) != 8)
        return;
    CFcomposite *definition = store.FCompositeTable[std::size_t(f.Index)].get();
    // Only the first token can hold the value; a missing definition or an empty token list leaves
    // cell null and ends the edit.
    TComplexData *cell = definition && definition->TokenCount > 0 && !definition->TokenPointers.empty()
                             ? std::as_const(*definition).TokenPointers[0].AsValue()
                             : nullptr;
    if (!cell)
        return;
    TModifyConstanteDialog dialog;
    dialog.Owner = this;
    dialog.Value = *cell;
    dialog.ConstanteName = name;
    dialog.Left = position.x();
    dialog.Top = position.y();
    if (!dialog.execute())
        return;
    *cell = dialog.Value;
    // Heads and texts are parallel lists; limiting k to the shorter one keeps it valid in both.
    const int count = std::min({store.DefinitionCount, int(store.DefinitionHeads.size()),
                                int(store.DefinitionTexts.size())});
    for (int k = 0; k < count; ++k)
        if (store.DefinitionHeads[k] == name) {
            store.DefinitionTexts.set(k, VariantToDisplayText(dialog.Value, evalState().ComplexNumberString));
            break;
        }
    // The functions drawn with the constant are computed again, and the document has changed.
    storedOperatorWindows().OperatorChanged(name);
    storedOperatorWindows().DocumentModified();
    if (ITableAssignmentWindows *w = tableAssignmentWindows())
        w->RefreshOperatorList();
}

void TFGraphiques::ModifyConstantOfItem(const QAction *item)
{
    if (!item)
        return;
    QString name = item->text();
    // A menu text doubles a literal ampersand, so "a&&b" gives back the name "a&b".
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    ModifyConstantAt(name, QPoint(DefaultDialogPosition, DefaultDialogPosition));
}

void TFGraphiques::ModifyConstantAt(const QString &name, QPoint position)
{
    if (name.isEmpty())
        return;
    // The edit runs on the window FGraphiques() returns, which becomes the dialog's owner, even
    // when another window asked for it; without one nothing happens.
    if (TFGraphiques *main = FGraphiques())
        main->ModifierUneConstante(name, position);
}

void TFGraphiques::SubItemModifyConsClick(QAction *item)
{
    ModifyConstantOfItem(item);
}

void TFGraphiques::TBItemModifyConsClick()
{
    // Uses the name and point held in the members, so both must be set before this item is
    // clicked.
    ModifyConstantAt(PopupConstantName, EditorPopupPoint);
}

} // namespace jorvane
