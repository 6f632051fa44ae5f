#pragma once
// The window "Renommer un opérateur mémorisé/modifier sa description": the stored functions,
// constants and tables; one is renamed in place or given a custom description.
#include <QString>

#include <memory>

#include "controls/widgets/modalform.h"
#include "language/optable/operatorrename.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace jorvane {

struct TFRenommerOpImages;

class TFRenommerOp : public TModalForm {
    Q_OBJECT
public:
    explicit TFRenommerOp(QWidget *owner = nullptr);
    ~TFRenommerOp() override;

    // Refills the three lists (list order).
    void ListeDesFonctions();
    // Rewrites the rows' names and definitions in place after a rename.
    void UpdateItemsCaptions();

    // Keeps the selection in one list (the one of Sender when it has a selected row) and
    // enables the commands exactly when a row is selected.
    void ListViewFoncConstEffacerClick(QTreeWidget *sender);
    void ListViewSelectItem(QTreeWidget *sender);
    // Deselects every row.
    void Panel1Click();
    // Starts editing the name of the selected row.
    void ButtonRenommerFonctionsClick();
    // The in-place edit of a name begins on Item, ends with NewText.
    void ListViewEditing(QTreeWidgetItem *item);
    void ListViewEdited(QTreeWidgetItem *item, const QString &newText);
    // The custom description of the selected operator.
    void TBItemDecrireClick();
    void cmdExitClick();
    // Escape closes the window as its close button does.
    void reject() override;

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QToolButton *cmdExit = nullptr;
    QTreeWidget *ListViewFonctions = nullptr, *ListViewConstantes = nullptr,
                *ListViewTableaux = nullptr;
    QToolBar *TBToolbar1 = nullptr, *TBToolbar3 = nullptr;
    QAction *ButtonRenommerFonctions = nullptr, *TBItemDecrire = nullptr;
    QMenu *TBSubmenuItemRenommer = nullptr;
    QAction *TBItemRenommerPopup = nullptr, *TBItemDecrirePopup = nullptr;

    // The name of the row being edited, as it was when the edit began.
    QString RenameOldName;
    // Set when the last edit renamed an operator.
    bool RenamedFlag = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *makeList(const char *name, const QString &hint);
    void ListViewMouseDown(QTreeWidget *list, const QPoint &at);
    QTreeWidget *listOf(QTreeWidgetItem *item) const;
    bool closing() const;
    bool selecting_ = false;
    std::unique_ptr<TFRenommerOpImages> images_;
};

// The window while it exists (created on demand by the menus, released after its run).
TFRenommerOp *&FRenommerOp();
// The menus' command: creates and runs the window, or brings the existing one to the front.
void RunRenameWindow(QWidget *owner);

// The windows' share of a rename asked by Caller (the operator-memory host calls it): the rename
// window, when visible, shows the new names. The operator list's entries are re-labelled by the
// rename itself.
void FollowRename(const QString &oldName, const QString &newName, TRenameCaller caller);

} // namespace jorvane
