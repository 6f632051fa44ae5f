#pragma once
// The five commands that act on the user's stored operators (effacer_op, renommer_op,
// decrire_op, openfile_op, writefile_op) and what they ask of the windows.
//
// The commands compute nothing: each handler leaves ComplexZero as its result and reports a
// failure by putting its message, without an operator name, into evalState().ErrorText. While a
// document or an operator file is being loaded (busyState()), the commands that erase or rename
// operators or write files do nothing.
#include "language/optable/operatorrename.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace jorvane {

struct TOperatorCall;

// The three list views of the erase-operators dialog.
enum class TStoredOperatorList { Constantes, Fonctions, Tableaux };

// Their name columns: a function by its head ("f(x;y)"), a constant or a table by its name.
struct TStoredOperatorLists {
    QStringList Constantes, Fonctions, Tableaux;
};

// What the commands ask of the windows. The window layer installs its own host; the default
// one does the work that needs no window and fails what does.
class IOperatorMemoryHost {
public:
    virtual ~IOperatorMemoryHost() = default;

    // Creates the erase-operators dialog when it does not exist yet and refills its three list
    // views with the stored operators; Lists receives their name columns. False when the dialog
    // cannot be created.
    virtual bool ListStoredOperators(TStoredOperatorLists &lists) = 0;
    // Selects item Item of list view List (as ListStoredOperators listed it) and erases it at
    // once, without a question of the dialog's own. True when it was erased.
    virtual bool EraseListedOperator(TStoredOperatorList list, int item) = 0;
    // The erase question, the silenceable dialog 2, with the picture of a function or of a
    // constant or table; No is its default. Returns the answer (mrYes to erase).
    virtual int AskEraseQuestion(const QString &text, const QString &caption, bool function) = 0;

    // The main 2D graph window renames the operator in its tables and functions, and the
    // operator table's row takes the new name (RenameOperatorRow).
    virtual void RenameInGraphWindow(const QString &oldName, const QString &newName) = 0;
    // The operator-list window and the rename dialog follow a rename asked by Caller.
    virtual void ShowRenamed(const QString &oldName, const QString &newName,
                             TRenameCaller caller) = 0;

    // Reads the operator file opened in File (FileName its full name); AskOnClash questions the
    // user on names already in use. The loader reports a bad file with its own message; true
    // when the operators were loaded.
    virtual bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool askOnClash) = 0;
    // The load dialog; on success FileName receives the last operator file loaded.
    virtual bool OpenOperatorsFiles(QString &fileName) = 0;
    // Writes every stored operator into FileName (a full name ending in ".jop").
    virtual bool SaveOperatorsFile(const QString &fileName) = 0;
    // The save dialog; on success FileName receives the file written.
    virtual bool SaveOperatorsFileAs(QString &fileName) = 0;
    // The message of a named operator file that cannot be opened, with its picture.
    virtual void ShowCannotOpenOperatorsFile(const QString &text, const QString &caption) = 0;
};

// Lists the stored operators from the store of definitions, asks through the silenceable
// dialogs, renames the operator table's row; it cannot erase, and it has no file dialogs nor
// reader or writer of operator files, so those fail.
class DefaultOperatorMemoryHost : public IOperatorMemoryHost {
public:
    bool ListStoredOperators(TStoredOperatorLists &lists) override;
    bool EraseListedOperator(TStoredOperatorList list, int item) override;
    int AskEraseQuestion(const QString &text, const QString &caption, bool function) override;
    void RenameInGraphWindow(const QString &oldName, const QString &newName) override;
    void ShowRenamed(const QString &oldName, const QString &newName,
                     TRenameCaller caller) override;
    bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool askOnClash) override;
    bool OpenOperatorsFiles(QString &fileName) override;
    bool SaveOperatorsFile(const QString &fileName) override;
    bool SaveOperatorsFileAs(QString &fileName) override;
    void ShowCannotOpenOperatorsFile(const QString &text, const QString &caption) override;
};

IOperatorMemoryHost &operatorMemoryHost();
// Installs a host (nullptr: back to the default one). The caller keeps ownership.
void setOperatorMemoryHost(IOperatorMemoryHost *host);

// The number of the silenceable erase question.
inline constexpr int EraseOperatorDialogId = 2;

// The command handlers; each reads its arguments from TextArgs.
void OpEffacerOp(TOperatorCall &call);    // Name
void OpRenommerOp(TOperatorCall &call);   // OldName, NewName
void OpDecrireOp(TOperatorCall &call);    // Name, Description
void OpOpenFileOp(TOperatorCall &call);   // FileName (may be empty)
void OpWriteFileOp(TOperatorCall &call);  // FileName (may be empty)

// Registers the five handlers (start-up, with the built-in ones).
void RegisterOperatorMemoryHandlers();

// Name with its extension (the text from the last "." of its file part) replaced by, or
// completed with, Extension.
QString ChangeFileExt(const QString &name, const QString &extension);
// A name with a folder part as it is; a bare name in the current folder.
QString FullFileName(const QString &name);
// The file openfile_op reads: ".jop" and ".txt" (exactly so) are kept, anything else becomes
// ".jop".
QString OperatorFileToOpen(const QString &name);

} // namespace jorvane
