#pragma once
// The dialogs a graph window opens on stored constants and tables, as the window drives them:
// the multi-constant dialog (the constants and constant call arguments of one drawn function)
// and the table viewer. The window asks a factory for each; while a factory is empty the items
// that need its dialog are shown disabled. Tests install fakes.
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "values/complexdata.h"
#include "values/dynvararray.h"

class QWidget;

namespace jorvane {

struct TGraphFunctionList;

// Both coordinates at -32000: the dialog takes its default place.
inline constexpr int MultiConstantDefaultPosition = -32000;

// "Modifier une ou des constantes associées à": the stored constants a drawn function uses,
// and, per call of a stored operator with formal variables, the values of its arguments (an
// argument that is no plain number has the token index -1 and is shown, not edited).
class IModifyMultiConstanteDialog {
public:
    virtual ~IModifyMultiConstanteDialog() = default;

    // What the window hands in (copies).
    int FunctionIndex = -1;
    QStringList ConstantNames;
    std::vector<TComplexData> ConstantValues;
    QStringList TableNames; // one per call, the name of the operator called
    std::vector<std::vector<TComplexData>> TableValues;
    std::vector<std::vector<int>> TableIndices;
    QPoint Position{MultiConstantDefaultPosition, MultiConstantDefaultPosition};

    void SetConstantNames(const QStringList &names) { ConstantNames = names; }
    void SetConstantValues(const std::vector<TComplexData> &values) { ConstantValues = values; }
    void SetTableNames(const QStringList &names) { TableNames = names; }
    void SetTableValues(const std::vector<std::vector<TComplexData>> &values) { TableValues = values; }
    void SetTableIndices(const std::vector<std::vector<int>> &indices) { TableIndices = indices; }

    // Shows the dialog modally. Whatever the answer, ConstantValues and TableValues hold the
    // values as edited when it closes. True when the user confirmed.
    virtual bool execute() = 0;
};

// "Visualisation/modification d'un tableau" on a copy of a table.
class ITableViewerDialog {
public:
    virtual ~ITableViewerDialog() = default;

    TDynVarArray DynVarTab;  // the table shown; on confirmation the edited table
    QString DynVarTabName;   // "?" for a table without a name
    QWidget *OpenedOver = nullptr; // the window that asks for it, when not its owner

    void SetDynVarTab(const TDynVarArray &table) { DynVarTab = table; }
    void SetDynVarTabName(const QString &name) { DynVarTabName = name; }

    // Shows the viewer modally; true when the user confirmed (DynVarTab is then the edit).
    virtual bool execute() = 0;
};

// The graph window (2D or 3D) whose drawn function has its constants edited: the dialog applies
// the values as the user types them and has the window draw the function again.
class IMultiConstantOwner {
public:
    virtual ~IMultiConstantOwner() = default;
    virtual TGraphFunctionList &ConstantOwnerFunctions() = 0;
    // True while the window is drawing; a drawing that can start again is asked to.
    virtual bool ConstantOwnerDrawing() = 0;
    // Function `index`, marked to be computed again, drawn and shown with the window's picture.
    virtual void ConstantOwnerRedraw(int index) = 0;
    // The dialog while it runs, null after.
    virtual void SetConstantDialogInProgress(IModifyMultiConstanteDialog *dialog) = 0;
};

// The constants and constant call arguments of drawn function `index` of owner tried with other
// values in the multi-constant dialog (made with `window` as owner), shown at `position`
// (screen; both -32000: its default place), after the silenceable warning 16. Confirmed, the
// values stay; cancelled, the old ones come back; either way a change is drawn. The function's
// text never changes; the stored constants' definition texts show their values.
void ModifyFCompositeParam(QWidget *window, IMultiConstantOwner &owner, int index, QPoint position);

// The makers of the two dialogs, given the window that owns them; empty while the dialogs do
// not exist. A maker may return nullptr when the dialog cannot be made.
using TMultiConstantDialogFactory = std::function<std::unique_ptr<IModifyMultiConstanteDialog>(QWidget *owner)>;
using TTableViewerDialogFactory = std::function<std::unique_ptr<ITableViewerDialog>(QWidget *owner)>;

void SetMultiConstantDialogFactory(TMultiConstantDialogFactory factory);
const TMultiConstantDialogFactory &multiConstantDialogFactory();
void SetTableViewerDialogFactory(TTableViewerDialogFactory factory);
const TTableViewerDialogFactory &tableViewerDialogFactory();

// True when name is one of the user's stored tables.
bool IsStoredTable(const QString &name);
// Puts edited into every table token of the stored table name that differs from it (the
// document marked modified, the operator stored again, its argument help the new index
// ranges); true when the stored table has a table token at all.
bool ReplaceStoredTable(const QString &name, const TDynVarArray &edited);
// The stored table name in the table viewer (owner: the viewer's parent), opened over the window
// `askedFrom` whose command asks for it (its owner's when null); edits confirmed there become the
// stored table's elements. Nothing happens when name is no stored table.
void ViewStoredTable(QWidget *owner, const QString &name, QWidget *askedFrom = nullptr);
// The stored table name written to the table file the user names.
void SaveStoredTable(const QString &name);

} // namespace jorvane
