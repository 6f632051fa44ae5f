#pragma once
// Keeping the operator table in step with the store of definitions: the rows of the stored
// operators (add, replace, remove, rename, re-link to their slots), erasing every stored
// operator, and the commands of the windows that act on them.
//
// A stored operator lives in two places: its definition in the store (head, text, compiled
// function in slot i + 1 for definition i) and a user row of the operator table whose handler
// entry designates that slot. The functions here are process-wide; the windows are reached
// through IStoredOperatorWindows.
#include "language/optable/operatortable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace jorvane {

class CFcomposite;

// What the operations on stored operators ask of the windows that draw functions and offer the
// save commands. The window layer installs its own; the default one has no window.
class IStoredOperatorWindows {
public:
    virtual ~IStoredOperatorWindows() = default;
    // Every drawn function of the 2D and 3D windows (and their clones) that depends on Name is
    // marked changed and its cached samples dropped; nothing is redrawn here.
    virtual void OperatorChanged(const QString &name) = 0;
    // Stored operators were erased and the others moved to new slots; SlotNames[s] is the name
    // slot s held before (empty for a free slot). Each drawn function is bound again by name
    // (RebindStoredOperators); one that calls an erased operator is dropped.
    virtual void StoredOperatorsErased(const std::vector<QString> &slotNames) = 0;
    // The "&Opérateurs mémorisés" menus and the two save commands of the stored operators on
    // (at least one is stored) or off, in every window.
    virtual void EnableStoredOperatorCommands(bool enabled) = 0;
    // The rename and erase dialogs refresh their lists when they are visible.
    virtual void StoredOperatorListsChanged() = 0;
    // The document now differs from its file.
    virtual void DocumentModified() = 0;
};

// Does nothing.
class DefaultStoredOperatorWindows : public IStoredOperatorWindows {
public:
    void OperatorChanged(const QString &) override {}
    void StoredOperatorsErased(const std::vector<QString> &) override {}
    void EnableStoredOperatorCommands(bool) override {}
    void StoredOperatorListsChanged() override {}
    void DocumentModified() override {}
};

IStoredOperatorWindows &storedOperatorWindows();
// Installs a host (nullptr: back to the default one). The caller keeps ownership.
void setStoredOperatorWindows(IStoredOperatorWindows *windows);

// The first user row named Name (built-in rows are never looked at), or -1.
int FirstUserRow(const QString &name);

// Marks the reading of an operator file (busyState().OperatorFileLoading) for its lifetime,
// and puts the previous state back however the reading ends.
class OperatorFileLoadingScope {
public:
    OperatorFileLoadingScope();
    ~OperatorFileLoadingScope();
    OperatorFileLoadingScope(const OperatorFileLoadingScope &) = delete;
    OperatorFileLoadingScope &operator=(const OperatorFileLoadingScope &) = delete;

private:
    bool previous_;
};

// Appends a user row: the column values as the column texts hold them (MaxCount with its sign,
// "+1"), Slot the slot of FCompositeTable (1..2000) its handler entry designates.
void AddOperateur(const QString &name, const QString &priority, int slot, const QString &code,
                  const QString &resultClass, const QString &count4, const QString &count3,
                  const QString &count2, const QString &minCount, const QString &maxCount,
                  const QString &operandKind);
// The same columns, each value with its leading "|" ("|5", "|t"), replace those of the first
// user row named Name (built-in rows are never touched); the code changes only when its value
// is a number >= 0 ("|-1" keeps it). The drawn functions that depend on Name are marked
// changed. False, with nothing changed, when no user row bears the name.
bool ReplaceOperateur(const QString &name, const QString &priority, int slot, const QString &code,
                      const QString &resultClass, const QString &count4, const QString &count3,
                      const QString &count2, const QString &minCount, const QString &maxCount,
                      const QString &operandKind);
// Deletes the first user row named Name; false when none. The store is not touched: the
// caller compacts it, then re-links (ReassocierOperateurs_TabCFComposite).
bool RemoveOperateur(const QString &name);
// The first user row named OldName takes NewName; the names-by-length index is rebuilt.
bool RenameOperateur(const QString &oldName, const QString &newName);
// Every user row named like definition i (its head before "(") designates slot i + 1 again.
void ReassocierOperateurs_TabCFComposite();

// Binds again, by the names slots held before (SlotNames), every call of a stored operator in
// Function and its nested functions to the slot that now holds that name. False when a call's
// operator is no longer stored (the function must be dropped); the function is then unchanged.
bool RebindStoredOperators(CFcomposite &function, const std::vector<QString> &slotNames);

// The number of the silenceable confirmation of ViderToutesLesFonctions.
inline constexpr int EraseAllOperatorsDialogId = 4;
// Erases every stored operator, after the confirmation (unless the workspace is being reset).
// True when the operators were erased (also when there were none).
bool ViderToutesLesFonctions(bool resettingWorkspace = false);
// True when at least one definition is stored.
bool AnyStoredOperator();
// The save commands of the stored operators are enabled everywhere.
void AuMoinsUneFonctionMemorisee();
// The memorise command of a 2D window: enables the save commands, then runs the calculator
// window's memorise command.
void AOLButtonMemoriserClick(const std::function<void()> &calculatorMemorise);
// Runs the erase command of the expression language on Name (its question, then the erasure);
// true when the operator was erased.
bool EffacerOperateur(const QString &name);

} // namespace jorvane
