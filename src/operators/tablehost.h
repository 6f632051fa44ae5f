#pragma once
// What the table commands (voir_tab, create_visualtab, openfile_tab, writefile_tab) ask of the
// windows: the table viewer and editor, the stored tables of the user, the table-file dialogs
// and the open and save animations. The program's start-up installs the windows' host; without
// it (tools and tests that install none) the default host shows nothing, edits nothing and
// reads or writes ".jtb" files only when it is given a file name.
#include "values/dynvararray.h"

#include <QString>

namespace jorvane {

// The window that owns the viewer: create_visualtab opens it from the calculator, voir_tab
// from the 2D graph window.
enum class TTableViewerOwner { Calculator, Graph2D };

class ITableHost {
public:
    virtual ~ITableHost() = default;

    // The modal viewer and editor "Visualisation/modification d'un tableau" on Table (a copy the
    // caller owns, edited in place) under the name Name; true when the user confirmed.
    virtual bool EditTable(TDynVarArray &table, const QString &name, TTableViewerOwner owner) = 0;

    // True when Name is one of the user's stored tables (an operator row of class 9).
    virtual bool IsStoredTable(const QString &name) = 0;
    // Puts Table into every table token of the stored table Name whose table differs from it:
    // the document is marked modified, the operator is stored again with the column texts
    // "|5", "|-1", "|t", "|0", "|0", "|0", "|d", "|+d", "|1" (d the number of dimensions of
    // Table) and its argument help becomes Table's index ranges. True when the stored operator
    // has at least one table token (voir_tab then returns Table).
    virtual bool ReplaceStoredTable(const QString &name, const TDynVarArray &table) = 0;

    // The document now differs from its file.
    virtual void DocumentModified() = 0;

    // Reads a table file into Table: a non-empty Name is read directly, an empty one asks the
    // user ("Chargement d'un tableau..."). On success FileName receives the file read. A message
    // of the reader's own may be left in evalState().ErrorText. Throws std::bad_alloc when the
    // reader cannot be created.
    virtual bool LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName) = 0;
    // Writes Table; an empty Name asks the user (default name "Tableau.jtb"). Same rules.
    virtual bool SaveTableFile(const TDynVarArray &table, const QString &name) = 0;

    // The animations of a load or a save (of a table file, and of an operator file too): the
    // save starts from the active window, chosen before; a failed load or save clears the
    // chosen window so that no animation runs.
    virtual void ChooseSaveAnimationWindow() = 0;
    virtual void StartOpenAnimation() = 0;
    virtual void StartSaveAnimation() = 0;
    virtual void ClearOpenAnimationWindow() = 0;
    virtual void ClearSaveAnimationWindow() = 0;
};

// The host without windows: the viewer is always cancelled, no stored table is known, a named
// ".jtb" file is read or written, an empty name (a dialog) fails; animations do nothing.
class DefaultTableHost : public ITableHost {
public:
    bool EditTable(TDynVarArray &table, const QString &name, TTableViewerOwner owner) override;
    bool IsStoredTable(const QString &name) override;
    bool ReplaceStoredTable(const QString &name, const TDynVarArray &table) override;
    void DocumentModified() override;
    bool LoadTableFile(const QString &name, TDynVarArray &table, QString &fileName) override;
    bool SaveTableFile(const TDynVarArray &table, const QString &name) override;
    void ChooseSaveAnimationWindow() override;
    void StartOpenAnimation() override;
    void StartSaveAnimation() override;
    void ClearOpenAnimationWindow() override;
    void ClearSaveAnimationWindow() override;
};

ITableHost &tableHost();
// Installs a host (nullptr: back to the default one). The caller keeps ownership.
void setTableHost(ITableHost *host);

// The state the table-file commands keep between calls.
struct TableFileState {
    // The file openfile_tab last loaded; emptied at the start of each openfile_tab. The entry
    // analysis shows it after the command.
    QString LastTableFileName;
    void reset() { *this = TableFileState(); }
};
TableFileState &tableFileState();

} // namespace jorvane
