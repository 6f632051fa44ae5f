// The calculator's side of the erase and rename windows of the stored operators.
#include "calculator/main/tform1.h"

#include "calculator/startup/calculatorhosts.h"
#include "calculator/startup/tdocmodified.h"
#include "catalogue/erasewindow.h"
#include "catalogue/renamewindow.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorstore.h"
#include "platform/shareditems.h"
#include "platform/windowplacement.h"

#include <QAction>
#include <QMenu>

namespace jorvane {

namespace {

TFEffacerFonctions2::TListKind listKindOf(TStoredOperatorList list)
{
    switch (list) {
    case TStoredOperatorList::Fonctions: return TFEffacerFonctions2::lkFonctions;
    case TStoredOperatorList::Constantes: return TFEffacerFonctions2::lkConstantes;
    case TStoredOperatorList::Tableaux: break;
    }
    return TFEffacerFonctions2::lkTableaux;
}

// The language's erase command reaches the stored operators through the erase window: the
// window's lists are what it searches, and the row it found is erased by the window's own
// command, without the window's question (the command asked its own). Named operator files are
// read and written by the file host; the nameless forms open the calculator's dialogs.
class EraseWindowOperatorMemoryHost final : public FileOperatorMemoryHost {
public:
    explicit EraseWindowOperatorMemoryHost(QWidget *owner) : owner_(owner) {}

    bool ListStoredOperators(TStoredOperatorLists &lists) override
    {
        lists = TStoredOperatorLists();
        TFEffacerFonctions2 *w = window();
        if (!w)
            return false;
        w->ListeDesFonctions();
        lists.Fonctions = w->HeadsOf(TFEffacerFonctions2::lkFonctions);
        lists.Constantes = w->HeadsOf(TFEffacerFonctions2::lkConstantes);
        lists.Tableaux = w->HeadsOf(TFEffacerFonctions2::lkTableaux);
        return true;
    }

    bool EraseListedOperator(TStoredOperatorList list, int item) override
    {
        TFEffacerFonctions2 *w = FEffacerFonctions2();
        if (!w)
            return false;
        const int index = w->DefinitionOfRow(listKindOf(list), item);
        if (index < 0 || !w->SelectDefinition(index))
            return false;
        const int before = definitionStore().DefinitionCount;
        w->ButtonEffacerFonctionsClick(false);
        return definitionStore().DefinitionCount < before;
    }

    // openfile_op and writefile_op without a name open the dialogs of the calculator's menu
    // items over the window the line was typed in, and read or write as those items do.
    bool OpenOperatorsFiles(QString &fileName) override
    {
        TForm1 *form = Form1();
        return form && form->OpenOperatorsFileFromDialog(fileName, TypedFileCommandWindow());
    }
    bool SaveOperatorsFileAs(QString &fileName) override
    {
        TForm1 *form = Form1();
        return form && form->SaveOperatorsFileAs(&fileName, TypedFileCommandWindow());
    }

    // The rename window follows a rename asked elsewhere (the list's tree follows by itself).
    void ShowRenamed(const QString &oldName, const QString &newName,
                     TRenameCaller caller) override
    {
        FollowRename(oldName, newName, caller);
    }

private:
    // The window, made when it is missing.
    TFEffacerFonctions2 *window()
    {
        TFEffacerFonctions2 *&w = FEffacerFonctions2();
        if (!w) {
            try {
                w = new TFEffacerFonctions2(owner_);
            } catch (const std::bad_alloc &) {
                w = nullptr;
            }
        }
        return w;
    }
    QWidget *owner_;
};

// The erase and rename windows refresh their lists when the stored operators changed while
// they are shown, the commands of the stored operators follow the store, and the document is
// marked modified; the other windows through the host found before.
class EraseRenameOperatorWindows final : public IStoredOperatorWindows {
public:
    IStoredOperatorWindows *Previous = nullptr;
    void OperatorChanged(const QString &name) override
    {
        if (Previous)
            Previous->OperatorChanged(name);
    }
    void StoredOperatorsErased(const std::vector<QString> &slotNames) override
    {
        if (Previous)
            Previous->StoredOperatorsErased(slotNames);
    }
    void EnableStoredOperatorCommands(bool enabled) override
    {
        SetStoredOperatorCommandsEnabled(enabled);
        if (Previous)
            Previous->EnableStoredOperatorCommands(enabled);
    }
    void StoredOperatorListsChanged() override
    {
        if (TFEffacerFonctions2 *w = FEffacerFonctions2(); w && w->isVisible())
            w->ListeDesFonctions();
        if (TFRenommerOp *w = FRenommerOp(); w && w->isVisible())
            w->ListeDesFonctions();
        if (Previous)
            Previous->StoredOperatorListsChanged();
    }
    void DocumentModified() override
    {
        // A document being read or the workspace being reset sets the mark itself.
        if (!busyState().DocumentLoading && !documentState().WorkspaceResetting)
            DocModified().SetModified(true);
        if (Previous)
            Previous->DocumentModified();
    }
};

// Installed once for the life of the program: hosts installed later keep a pointer to it.
void installOperatorWindows()
{
    static EraseRenameOperatorWindows windows;
    if (&storedOperatorWindows() == &windows || windows.Previous)
        return;
    windows.Previous = &storedOperatorWindows();
    setStoredOperatorWindows(&windows);
}

} // namespace

void TForm1::InitEraseAndRename()
{
    if (!FEffacerFonctions2())
        FEffacerFonctions2() = new TFEffacerFonctions2(this);
    installOperatorWindows();
    PreviousOperatorMemoryHost = &operatorMemoryHost();
    EraseWindowMemoryHost = new EraseWindowOperatorMemoryHost(this);
    setOperatorMemoryHost(EraseWindowMemoryHost);

    const bool any = AnyStoredOperator();
    TBItemEraseSomeOperators->setEnabled(any);
    TBItemRenameOperator->setEnabled(any);
    connect(TBItemEraseSomeOperators, &QAction::triggered, this, &TForm1::TBItemEraseSomeOperatorsClick);
    connect(TBItemRenameOperator, &QAction::triggered, this, [this] { RunRenameWindow(this); });
}

void TForm1::TBItemEraseSomeOperatorsClick()
{
    TFEffacerFonctions2 *&w = FEffacerFonctions2();
    if (!w)
        w = new TFEffacerFonctions2(this);
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    // Kept by the calculator, it opens over the window whose menu asks (the graph windows run
    // this command too).
    w->OpenOver(DialogParent(this));
    w->ShowModal();
}

void TForm1::FreeEraseAndRename()
{
    if (EraseWindowMemoryHost) {
        if (&operatorMemoryHost() == EraseWindowMemoryHost)
            setOperatorMemoryHost(PreviousOperatorMemoryHost);
        delete EraseWindowMemoryHost;
        EraseWindowMemoryHost = nullptr;
    }
    if (TFEffacerFonctions2 *w = FEffacerFonctions2(); w && w->parent() == this) {
        FEffacerFonctions2() = nullptr;
        delete w;
    }
}

} // namespace jorvane
