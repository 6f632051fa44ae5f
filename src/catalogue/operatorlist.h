#pragma once
// The operator list: a dockable tool window "Liste des opérateurs" showing every operator the
// language knows as a tree of ten categories, built lazily, with a description line below. It
// floats or docks at the right of one of its host windows (the calculator, the 2D window and its
// clone; the 3D windows keep their numbers); a host grows by the list's width when the list
// docks in it and gets that width back when the list leaves. Stored operators keep the tree in
// step through the hooks of language/operatorlisthooks.h, which the window installs.
#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <functional>

#include "catalogue/padwindows.h"
#include "controls/entries/infohover.h"
#include "language/optable/operatorlisthooks.h"

class QAction;
class QDrag;
class QDropEvent;
class QMainWindow;
class QMenu;
class QMouseEvent;
class QTimer;
class QTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace jorvane {

class TInfoWindow;

// The host windows as the list reaches them; the calculator installs them. Windows are numbered
// as the pads' (TPadWindow): calculator, 2D, 2D clone, 3D, 3D clone.
struct TOperatorListHosts {
    std::function<QMainWindow *(int window)> Window;     // nullptr when absent
    // A graph host's redraw-on-resize suppression.
    std::function<void(int window, bool on)> SetSuppressResizeRedraw;
    std::function<void(int window)> RunResizeHandler;    // a graph host's resize handler
    std::function<void(int window)> MarkDocumentModified;
    // The three list toggles of every window (TBItemListeOperateurs, ...Menu1, ...Menu2).
    std::function<void(bool checked)> SetListItemsChecked;
    // The 2D window's table viewer on a stored table (its name as caption); unset: nothing.
    std::function<void(const QString &name)> ViewTable;
};
TOperatorListHosts &operatorListHosts();
inline bool IsGraphHost(int window) { return window >= pwGraph2D && window <= pwClone3D; }

// The data role of a tree entry that holds the class of a stored operator (7, 8, 9 or 0).
inline constexpr int StoredClassRole = Qt::UserRole + 1;

// The tool window: its close box asks its owner first.
class TTBToolWindow : public QDockWidget {
    Q_OBJECT
public:
    using QDockWidget::QDockWidget;
    std::function<void()> OnCloseQuery;
    std::function<void()> OnDeactivate;
    std::function<void()> OnResize;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class TFormListeOperateurs : public QObject, public IOperatorListHooks {
    Q_OBJECT
public:
    TFormListeOperateurs();
    ~TFormListeOperateurs() override;

    // ---- Controls (object names as the members)
    // Its host may take it down with itself: then the tree is gone and the operations do nothing.
    QPointer<TTBToolWindow> TBToolWindowListeOperateurs;
    QTreeWidget *TreeViewListeOperateurs = nullptr;
    QTextEdit *Edit1 = nullptr;
    // The tool bar of the tree's pop-up submenu.
    QToolBar *TBToolbarListeOperateurs = nullptr;
    QMenu *TBSubmenuItem1 = nullptr;

    // ---- The tree's menu (TBSubmenuItem1), by window (TPadWindow) where there are five
    // TBItemInsererForm1, TBItemInsererFGraphiques, TBItemInsererFClone, ...3D, ...Clone3D
    std::array<QAction *, PadWindowCount> InsertItems{};
    // TBSubmenuItemInsererForm1, ... with their items "opérateur" (TBItemInsererForm1Op, ...)
    // and "expression complète" (TBItemInsererForm1Exp, ...)
    std::array<QMenu *, PadWindowCount> InsertSubmenus{};
    std::array<QAction *, PadWindowCount> InsertOpItems{};
    std::array<QAction *, PadWindowCount> InsertExpItems{};
    QAction *TBItemDescription = nullptr;
    QAction *TBItemExempleNumerique = nullptr;
    QAction *TBItemExempleGraphique = nullptr;
    QAction *TBItemModify = nullptr;
    QAction *TBItemRenommer = nullptr;
    QAction *TBItemDecrire = nullptr;
    QAction *TBItemEffacer = nullptr;
    QAction *TBItemCopy = nullptr;
    QMenu *TBSubmenuItemClasser = nullptr;
    QAction *TBItemClasserPlus = nullptr;
    QAction *TBItemClasserMoins = nullptr;

    // ---- The tree's commands (operatorlistcommands.cpp)
    // The menu made ready for a node: which items show, which are enabled, their captions.
    void UpdatePopupMenu(QTreeWidgetItem *node);
    // The alphabetical order of the stored definitions of the selected root's kind (root 1 or
    // 7 functions, 6 or 8 constants, 9 tables): 1 ascending, -1 descending, 0 neither or none.
    int TestAlphaOrder() const;
    // An insert item: the selected entry into the window the item names.
    void InsererClick(QAction *item);
    void TBItemDescriptionClick();
    void TBItemExempleClick(bool graphic);
    void TBItemModifyClick();
    void TBItemRenommerClick();
    void TBItemDecrireClick();
    // The erase item (or the Delete key, Item nullptr): the selected stored operator erased
    // after the question.
    void EffacerFonctionsClick(QAction *item);
    void TBItemCopyClick();
    void TBItemClasserPlusMoinsClick(bool ascending);

    // The tree's mouse, drag and keyboard handling (Pos in the viewport's coordinates).
    void TreeView1MouseDown(Qt::MouseButton button, QPoint pos);
    void TreeViewListeOperateursMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                          QPoint pos);
    void TreeViewListeOperateursMouseUp();
    void TreeViewListeOperateursStartDrag();
    // Whether a drag over the tree at Pos may be dropped there.
    bool TreeViewListeOperateursDragOver(const QDropEvent *event, QPoint pos) const;
    // The dragged entry dropped on an entry edit (through the pads' drop handling).
    bool TreeViewListeOperateursEndDrag(TEntryRichEdit *target);
    // The dragged stored entry dropped on the tree at Pos: the stored operators reordered.
    void TreeViewListeOperateursDropOnTree(QPoint pos);
    // Whether the node's label may be edited; the node shows its name for the edit.
    bool TreeViewListeOperateursEditing(QTreeWidgetItem *node);
    void TreeViewListeOperateursEdited(QTreeWidgetItem *node, const QString &newText);
    void TreeViewListeOperateursKeyDown(int key);
    void TreeViewListeOperateursExit();
    void RestoreEditedNodeText();
    // The hover window of the node under the mouse at Pos.
    void ShowTreeViewInfoWindow(QTreeWidgetItem *node, QPoint pos);
    void Edit1MouseMove(QPoint pos);
    // Shows the description of a short-help entry at At (screen) and runs it until it closes.
    void runInfoWindow(const QString &helpEntry, int lineHeight, QPoint at, QPoint cursor);
    // Shows an info window for the request and runs it until it closes; gives its last cursor
    // point. By default a TOperatorInfoWindow owned by the list; tests put their own.
    std::function<QPoint(const TOperatorInfoRequest &request)> InfoWindowRunner;
    // Runs the drag of an entry (QDrag::exec by default; tests replace it).
    static std::function<void(QDrag *drag)> &DragRunner();

    // ---- Maintenance operations (IOperatorListHooks)
    void InsertNewItem(int row, const QString &head) override;
    void UpdateItem(int row, const QString &head) override;
    void RenameItem(const QString &oldText, const QString &newText) override;
    void RemoveItem(const QString &text);
    void RemoveItems(const QStringList &texts) override;
    void RefreshSelection() override;
    static void RemoveDependances(const QString &name) { jorvane::RemoveDependances(name); }
    static bool FindExpressionFromOperator(const QString &name, QString &text)
    {
        return jorvane::FindExpressionFromOperator(name, text);
    }
    static QString GetOperatorSymbol(const QString &name) { return jorvane::GetOperatorSymbol(name); }
    // After a change of list order: the texts of the stored entries of a kind (1 or 7
    // functions, 6 or 8 constants, 9 tables) rewritten in place.
    void RefreshUserItemTexts(int kind);
    // Edit1 for a node (nullptr: none).
    void TreeViewListeOperateursChange(QTreeWidgetItem *node);
    // Fills a category completely; with Select, selects Node afterwards.
    void MakeChildTreeNodes(QTreeWidgetItem *root, QTreeWidgetItem *node, bool select);

    // ---- Tree state
    std::array<QTreeWidgetItem *, OperatorListCategoryCount> CategoryNodes{};
    std::array<int, OperatorListCategoryCount> CategoryCounts{};
    std::array<bool, OperatorListCategoryCount> CategoryFilled{};
    // The category of a root node, -1 for any other node.
    int CategoryOf(const QTreeWidgetItem *node) const;
    // The children a category shows now: its real count when filled, its kept count otherwise.
    int CategoryEntryCount(int category) const;

    // ---- Kept for the tree's mouse, drag and in-place editing commands
    bool DragPending = false;
    int PressX = 0, PressY = 0;
    QTreeWidgetItem *DraggedNode = nullptr;
    int DraggedCategory = -1;
    QString EditOriginalText;
    bool EditingConstantValue = false;
    QTreeWidgetItem *EditedNode = nullptr;
    bool RenamedFlag = false;
    QPointer<TInfoWindow> InfoWindow;

    // ---- Docking
    int CreationWidth = 0;
    // The width of the tool window: its floating width, or the width it takes in a host.
    int ToolWidth = 195;
    // Sets it, in its host or floating.
    void setToolWidth(int width);
    int LeftDock = -1; // the host the tool window is leaving for the floating state
    bool OpenedOnce = false;
    std::array<int, PadWindowCount> HostWidths{};
    // The host whose dock holds the tool window; -1 when it floats.
    int CurrentHost() const { return CurrentHost_; }
    // Records the current widths of the host windows that exist (those not holding the list).
    void RecordHostWidths();
    // Docks the tool window at the right of a host; the hosts' widths follow.
    void DockInto(int window);
    // Undocks the tool window (it floats); the host gets its width back.
    void MakeFloating();
    // Shows or hides the tool window; a host holding it grows or shrinks.
    void SetToolWindowVisible(bool visible);
    // A host window that did not exist yet lets the list dock in it.
    void AddHost(int window);
    // The widest width a host may take: the screen width + 12.
    static int HostWidthCap();
    // The narrowest the tool window goes when a host has no room.
    static constexpr int MinimumClientWidth = 120;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitCommands();
    bool commandsEventFilter(QObject *watched, QEvent *event);
    void startEdit(QTreeWidgetItem *node);
    void editorClosed();
    bool prepareSelected(QAction *item);
    // A node about to be deleted is no longer the one edited or dragged.
    void forgetNode(const QTreeWidgetItem *node);
    void MakeTheTree();
    QTreeWidgetItem *addRoot(int category);
    QTreeWidgetItem *addEntry(QTreeWidgetItem *root, const QString &text, int image);
    void setEntry(QTreeWidgetItem *node, const QString &text, int image);
    QTreeWidgetItem *selectedNode() const;
    void removeEntries(const QSet<QString> &names, const std::array<bool, 10> &fill);
    void fillForClass(int storedClass, std::array<bool, 10> &fill) const;
    int leafClass(const QTreeWidgetItem *leaf) const;
    void TakeCareOfDockChanging(int target);
    void DockChanged();
    void giveWidthBack(int host, int slack);
    void setHostWidth(int host, int width);
    QMainWindow *host(int window) const;
    void placeIn(int window);
    void topLevelChanged(bool floating);
    // The floating list kept off the entry row of the window it floats over (its entry box, its
    // buttons, the calculator's x/y panel, a graph window's docked view of all entries): a tool
    // window stays above that window and would take its clicks. Judged once the user lets the
    // list go.
    void keepClearOfRow();
    void setSuppress(int window, bool on);
    void clearAllSuppress();

    bool alive() const { return TreeViewListeOperateurs != nullptr; }
    QTimer *clearOfRow_ = nullptr;
    int CurrentHost_ = -1;
    int PendingTargetWidth_ = 0;
    bool movingByCode_ = false;
    QList<QPixmap> Images;
    // The edit in progress: its node, and the text the editor committed.
    QTreeWidgetItem *editingNode_ = nullptr;
    bool editCommitted_ = false;
    QString committedText_;
    QString draggedText_;
    bool dragging_ = false; // a drag of an entry of this tree is running
    bool infoShown_ = false;
    friend class TOperatorListEditDelegate;
};

// The list window while it exists.
TFormListeOperateurs *&FormListeOperateurs();

// The operator-list toggle of graph window `here` (item: the toggle, ticked while the list is
// shown): the list hidden, moved here or made and shown. holdHere keeps the window's picture
// while its width changes; setItemsChecked ticks the toggles of every window. False when the
// list could not be made (after the message).
bool ToggleOperatorList(int here, const QAction *item, const std::function<void()> &holdHere,
                        const std::function<void(bool)> &setItemsChecked);

} // namespace jorvane
