// The dialogs on stored constants and tables that both graph windows open: the multi-constant
// dialog on one drawn function (the window is its owner), the table viewer and the table-file
// writer on a stored table.
#include "graphwidgets/tables/tabledialogs.h"

#include <algorithm>

#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryassignment.h"
#include "language/engine/evaluator.h"
#include "language/hosts/graphhost.h"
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

namespace {

TMultiConstantDialogFactory &multiConstantMaker()
{
    static TMultiConstantDialogFactory maker;
    return maker;
}

TTableViewerDialogFactory &tableViewerMaker()
{
    static TTableViewerDialogFactory maker;
    return maker;
}

// The silenceable warning before the parameters of a drawn function are changed.
constexpr int ModifyParametersWarningId = 16;

QString modifyParametersWarning()
{
    return QStringLiteral(
        "Vous êtes sur le point de modifier une ou des constantes associées à une fonction.\n\r\r"
        "Cette possibilité n'est offerte que pour visualiser plus facilement les variations "
        "induites sur une fonction\n\rmais les modifications n'apparaîtront pas dans le texte "
        "de la fonction!\n\r\rEtes-vous sûr de vouloir continuer?");
}

// The value cell of a stored constant's definition (its first token), or nullptr.
TComplexData *tableConstantCell(CFcomposite *definition)
{
    if (!definition || definition->TokenCount < 1 || definition->TokenPointers.empty())
        return nullptr;
    return std::as_const(*definition).TokenPointers[0].AsValue();
}

// The definition of the stored table Name and its slot; nullptr when Name is no stored table.
CFcomposite *storedTable(const QString &name, int &slot)
{
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(name);
    if (!t.validRow(row) || std::size_t(row) >= t.OpFunctions.size() || OperatorClassOfRow(row) != 9)
        return nullptr;
    const TOpFunction f = t.OpFunctions[std::size_t(row)];
    if (f.Kind != TOpFunction::ofUser || f.Index < 1 || f.Index > FCompositeTableSize)
        return nullptr;
    slot = f.Index;
    return definitionStore().FCompositeTable[std::size_t(f.Index)].get();
}

// The table a stored table's definition gives (nullptr when it gives none); the evaluation's
// error texts are left for the caller to clear.
TTableResult evaluateTable(CFcomposite &definition)
{
    TTableResult table;
    TComplexData value;
    Evaluate(definition, ComplexZero, ComplexZero, ComplexZero, table, value);
    return table;
}

// The operator list shows the text of the store entry whose head is Name.
void setDefinitionText(const QString &name, const QString &text)
{
    TDefinitionStore &store = definitionStore();
    const int count = std::min({store.DefinitionCount, int(store.DefinitionHeads.size()),
                                int(store.DefinitionTexts.size())});
    for (int k = 0; k < count; ++k)
        if (store.DefinitionHeads[k] == name) {
            store.DefinitionTexts.set(k, text);
            break;
        }
}

void refreshOperatorList()
{
    if (ITableAssignmentWindows *w = tableAssignmentWindows())
        w->RefreshOperatorList();
}

// One call of a stored operator in a drawn function: the editable arguments.
struct TCallArguments {
    QString Name;
    std::vector<TComplexData> Values;
    std::vector<int> Indices; // absolute token indices; -1: not a plain number
};

// The calls of the operators Ops in Function, operator by operator in the order of Ops, each
// operator's calls in token order. False when an operator has no row.
bool gatherCalls(const CFcomposite &function, const TTokenPointerArray &ops,
                 std::vector<TCallArguments> &calls)
{
    const int n = std::min({function.TokenCount, int(function.TokenPointers.size()),
                            int(function.TokenKinds.size()), int(function.TokenLevels.size())});
    // The positions of each operator's calls, found in one pass over the tokens.
    std::vector<std::vector<int>> positions(ops.size());
    for (int p = 0; p < n; ++p) {
        if (function.TokenKinds[std::size_t(p)] != ot_OpUnaireComposite)
            continue;
        const auto found = std::find(ops.begin(), ops.end(), function.TokenPointers[std::size_t(p)]);
        if (found != ops.end())
            positions[std::size_t(found - ops.begin())].push_back(p);
    }
    const TOperatorTable &t = operatorTable();
    for (std::size_t o = 0; o < ops.size(); ++o) {
        const int row = OperatorRowOfHandler(function.ReferredFunction(ops[o]));
        if (!positions[o].empty() && !t.validRow(row))
            return false;
        for (int p : positions[o]) {
            TCallArguments call;
            call.Name = t.OpStringNames[std::size_t(row)];
            // The call's tokens: the run after it whose levels are all higher than its own.
            const int level = function.TokenLevels[std::size_t(p)];
            int last = p;
            while (last + 1 < n && function.TokenLevels[std::size_t(last + 1)] > level)
                ++last;
            if (last > p) {
                CFcomposite part(nullptr);
                part.CopyTokenRange(&function, p, last);
                TintegerArray indices;
                part.GetArgumentConstants(call.Values, indices);
                call.Indices.reserve(indices.size());
                for (int i : indices)
                    call.Indices.push_back(i >= 0 ? i + p : -1);
                call.Indices.resize(call.Values.size(), -1);
            }
            calls.push_back(std::move(call));
        }
    }
    return true;
}

// The value cell of token Index of Function, or nullptr. The access counts as a change of the
// token list, so that the function's compiled program is made again with the new value.
TComplexData *argumentCell(CFcomposite &function, int index)
{
    if (index < 0 || index >= function.TokenCount || std::size_t(index) >= function.TokenPointers.size())
        return nullptr;
    return function.TokenPointers[std::size_t(index)].AsValue();
}

} // namespace

void SetMultiConstantDialogFactory(TMultiConstantDialogFactory factory)
{
    multiConstantMaker() = std::move(factory);
}

const TMultiConstantDialogFactory &multiConstantDialogFactory() { return multiConstantMaker(); }

void SetTableViewerDialogFactory(TTableViewerDialogFactory factory)
{
    tableViewerMaker() = std::move(factory);
}

const TTableViewerDialogFactory &tableViewerDialogFactory() { return tableViewerMaker(); }

void ModifyFCompositeParam(QWidget *window, IMultiConstantOwner &owner, int index, QPoint position)
{
    TGraphFunctionList &list = owner.ConstantOwnerFunctions();
    if (index < 0 || index >= list.FunctionCount() || !list.Functions[std::size_t(index)])
        return;
    const TMultiConstantDialogFactory &make = multiConstantDialogFactory();
    if (!make)
        return;
    // 1. The user is warned that the function's text will not show the change.
    if (dialogs().MessageDlgDSA(ModifyParametersWarningId, modifyParametersWarning(),
                                QStringLiteral("Attention!"), TMsgDlgType::mtWarning, mbYes | mbNo)
        != mrYes)
        return;
    CFcomposite &f = *list.Functions[std::size_t(index)];

    // 2., 4. The stored constants used, with their values before editing.
    const TOperatorTable &t = operatorTable();
    TTokenPointerArray used, ops;
    f.GetUsedConstants(used);
    f.GetVariableOperators(ops);
    QStringList constantNames;
    std::vector<TComplexData *> cells;
    std::vector<TComplexData> constantsBefore;
    for (const TTokenPointer &p : used) {
        CFcomposite *definition = f.ReferredFunction(p);
        const int row = OperatorRowOfHandler(definition);
        TComplexData *cell = tableConstantCell(definition);
        if (!t.validRow(row) || !cell)
            return;
        constantNames << t.OpStringNames[std::size_t(row)];
        cells.push_back(cell);
        constantsBefore.push_back(*cell);
    }
    // 5. The calls of stored operators with formal variables, with their constant arguments.
    std::vector<TCallArguments> calls;
    if (!gatherCalls(f, ops, calls))
        return;

    // 3., 6. The dialog.
    std::unique_ptr<IModifyMultiConstanteDialog> dialog = make(window);
    if (!dialog)
        return;
    dialog->FunctionIndex = index;
    dialog->SetConstantNames(constantNames);
    dialog->SetConstantValues(constantsBefore);
    QStringList callNames;
    std::vector<std::vector<TComplexData>> callValues;
    std::vector<std::vector<int>> callIndices;
    for (const TCallArguments &c : calls) {
        callNames << c.Name;
        callValues.push_back(c.Values);
        callIndices.push_back(c.Indices);
    }
    dialog->SetTableNames(callNames);
    dialog->SetTableValues(callValues);
    dialog->SetTableIndices(callIndices);
    dialog->Position = position;
    owner.SetConstantDialogInProgress(dialog.get());
    const bool confirmed = dialog->execute();
    owner.SetConstantDialogInProgress(nullptr);

    // 7. What the user changed; a value the dialog did not hand back counts as unchanged.
    std::vector<TComplexData> constantsAfter = constantsBefore;
    for (std::size_t i = 0; i < constantsAfter.size() && i < dialog->ConstantValues.size(); ++i)
        constantsAfter[i] = dialog->ConstantValues[i];
    const bool constantsChanged = constantsAfter != constantsBefore;
    std::vector<std::vector<TComplexData>> callsAfter = callValues;
    bool argumentsChanged = false;
    for (std::size_t c = 0; c < callsAfter.size() && c < dialog->TableValues.size(); ++c)
        for (std::size_t j = 0; j < callsAfter[c].size() && j < dialog->TableValues[c].size(); ++j) {
            // An argument that is no plain number cannot be changed.
            if (callIndices[c][j] < 0)
                continue;
            callsAfter[c][j] = dialog->TableValues[c][j];
            argumentsChanged = argumentsChanged || callsAfter[c][j] != callValues[c][j];
        }

    // 8. Confirmed, the edited values stay; cancelled, the values from before come back (the
    // dialog may have applied edits while it ran).
    const std::vector<TComplexData> &constantsKept = confirmed ? constantsAfter : constantsBefore;
    if (constantsChanged)
        for (std::size_t i = 0; i < cells.size(); ++i)
            *cells[i] = constantsKept[i];
    if (argumentsChanged) {
        const auto &kept = confirmed ? callsAfter : callValues;
        for (std::size_t c = 0; c < kept.size(); ++c)
            for (std::size_t j = 0; j < kept[c].size(); ++j)
                if (TComplexData *cell = argumentCell(f, callIndices[c][j]))
                    *cell = kept[c][j];
    }
    if (constantsChanged || argumentsChanged) {
        // Every drawn function using a constant that moved is computed again, here and in the
        // other graph windows.
        if (constantsChanged)
            for (const QString &name : constantNames)
                storedOperatorWindows().OperatorChanged(name);
        if (confirmed)
            storedOperatorWindows().DocumentModified();
        // 9.
        owner.ConstantOwnerRedraw(index);
    }
    // 10. The operator list shows the constants' values.
    for (int i = 0; i < constantNames.size(); ++i)
        setDefinitionText(constantNames[i],
                          VariantToDisplayText(constantsKept[std::size_t(i)], evalState().ComplexNumberString));
    refreshOperatorList();
}

bool IsStoredTable(const QString &name)
{
    int slot = 0;
    return storedTable(name, slot) != nullptr;
}

bool ReplaceStoredTable(const QString &name, const TDynVarArray &edited)
{
    int slot = 0;
    CFcomposite *definition = storedTable(name, slot);
    if (!definition)
        return false;
    const int depth = edited.Depth();
    const TOperatorTable &t = operatorTable();
    const QString tableOperator = t.validRow(t.RowTable) ? t.OpStringNames[std::size_t(t.RowTable)] : QString();
    bool found = false;
    bool changed = false;
    for (int i = 0; i < definition->TokenCount && std::size_t(i) < definition->TokenKinds.size(); ++i) {
        if (std::as_const(*definition).TokenKinds[std::size_t(i)] != ot_Tableau)
            continue;
        found = true;
        TDynVarArray *stored = std::as_const(*definition).TokenPointers[std::size_t(i)].AsTable();
        if (!stored || stored->Equals(&edited))
            continue;
        storedOperatorWindows().DocumentModified();
        stored->Assign(&edited);
        // The token's text shows the new elements, as after an assignment of elements.
        QString text = TableToNestedText(stored);
        text.remove(QStringLiteral("\r\n"));
        definition->TokenTexts[i] = tableOperator + text;
        ReplaceOperateur(name, QStringLiteral("|5"), slot, QStringLiteral("|-1"), QStringLiteral("|t"),
                         QStringLiteral("|0"), QStringLiteral("|0"), QStringLiteral("|0"),
                         QStringLiteral("|%1").arg(depth), QStringLiteral("|+%1").arg(depth),
                         QStringLiteral("|1"));
        SetOperatorArgHelp(name, IndexRangeHint(GetTableMaxIndices(edited)), false);
        changed = true;
    }
    if (changed) {
        setDefinitionText(name, definition->GetExpressionText());
        refreshOperatorList();
    }
    return found;
}

void ViewStoredTable(QWidget *owner, const QString &name, QWidget *askedFrom)
{
    int slot = 0;
    CFcomposite *definition = storedTable(name, slot);
    const TTableViewerDialogFactory &make = tableViewerDialogFactory();
    if (!definition || !make)
        return;
    TTableResult table = evaluateTable(*definition);
    if (!table) {
        evalState().ErrorText.clear();
        return;
    }
    std::unique_ptr<ITableViewerDialog> dialog = make(owner);
    if (!dialog) {
        evalState().ErrorText.clear();
        return;
    }
    dialog->SetDynVarTab(*table);
    table.reset();
    dialog->SetDynVarTabName(name);
    dialog->OpenedOver = askedFrom;
    if (dialog->execute())
        ReplaceStoredTable(name, dialog->DynVarTab);
    evalState().ErrorText.clear();
}

void SaveStoredTable(const QString &name)
{
    evalState().ErrorText.clear();
    int slot = 0;
    if (CFcomposite *definition = storedTable(name, slot)) {
        if (TTableResult table = evaluateTable(*definition)) {
            evalState().ErrorText.clear();
            const TDynVarArray *arguments[] = {table.get()};
            TOperatorCall call(ohWritefileTab);
            call.TableArgs = arguments;
            InvokeOperatorHandler(ohWritefileTab, call);
        }
    }
    evalState().ErrorText.clear();
}

} // namespace jorvane
