#pragma once
// The operator list window as the stored operators reach it. Every code that stores, redefines,
// renames or erases a stored operator keeps the list's tree in step through operatorListHooks():
// the list window, made on demand, installs itself there when made and takes itself off when
// destroyed; while it is not there the callers skip the step (a list made later reads the stored
// operators as it fills each category). Also the core of the list: which operator-table rows each
// of its ten categories shows, and the texts of its entries.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace jorvane {

class IOperatorListHooks {
public:
    virtual ~IOperatorListHooks() = default;
    // A new stored operator: its operator-table row and the head it is stored under.
    virtual void InsertNewItem(int row, const QString &head) = 0;
    // A stored operator redefined (its row may have changed class).
    virtual void UpdateItem(int row, const QString &head) = 0;
    // Every entry of the stored operator named like OldText takes NewText.
    virtual void RenameItem(const QString &oldText, const QString &newText) = 0;
    // The entries of these stored operators (heads or names) leave the list. Called while the
    // operators are still stored, so that their class is known.
    virtual void RemoveItems(const QStringList &texts) = 0;
    // The description of the selected entry is written again (a stored value changed).
    virtual void RefreshSelection() = 0;
};

// The operator list window while one is made, else nullptr.
IOperatorListHooks *&operatorListHooks();

// The list's ten categories.
inline constexpr int OperatorListCategoryCount = 10;
enum TOperatorListCategory : int {
    lcFormalVariables, lcStandard, lcEtendus, lcElliptiques, lcTableaux, lcCommandes,
    lcConstantes, lcFonctionsMemorisees, lcConstantesMemorisees, lcTableauxMemorises
};
// The root text of a category ("variables formelles", "opérateurs standard", ...).
QString OperatorListCategoryText(int category);

// The name an entry is known by: its text before the first "(" or "[" (the whole text without
// either).
QString OperatorListEntryName(const QString &text);
// The entry text of an operator: the call template it is inserted with ("+", "!", "[",
// "polyval(;)"; a stored function "p()", a stored constant or table its bare name).
QString GetOperatorSymbol(const QString &name);

// The built-in rows a category shows, in code order (rows sharing a code in table order):
// category 1 codes 1..53, 2..5 the four blocks of functions and commands, 6 the physical
// constants; empty for the others.
std::vector<int> OperatorListBuiltInRows(int category);
// One stored definition as the list shows it.
struct TListedDefinition {
    int Index = -1; // in the store of definitions
    int Row = -1;   // its operator-table row
    int Class = 0;  // 7 function, 8 constant, 9 table
};
// The stored definitions of one class (7, 8 or 9) in list order (DefinitionListOrder, ties in
// definition order). A head that names no row is left out; when Unknown is given, it receives
// the indexes of those definitions.
std::vector<TListedDefinition> OperatorListStoredDefinitions(int storedClass,
                                                             std::vector<int> *unknown = nullptr);
// The stored class (7, 8, 9) whose entries a category shows beside or instead of built-in ones:
// 7 for categories 1 and 7, 8 for 6 and 8, 9 for 9; 0 for the others.
int OperatorListStoredClass(int category);

// The defining text of the first stored definition whose head, cut before "(", is Name; Text is
// left unchanged (and false returned) when none matches.
bool FindExpressionFromOperator(const QString &name, QString &text);
// Strikes Name from the list of dependants of every stored operator's compiled function.
void RemoveDependances(const QString &name);

} // namespace jorvane
