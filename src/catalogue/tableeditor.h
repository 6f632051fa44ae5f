#pragma once
// The dialogs on stored tables: "Nouveau tableau (type standard)" makes a rectangular table of
// one to four dimensions whose elements all hold one value, and "Visualisation/modification
// d'un tableau" shows a table as a tree of its elements, where values are changed, elements
// added, deleted and swapped by dragging one onto another.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/widgets/modalform.h"
#include "values/complexdata.h"
#include "values/dynvararray.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace jorvane {

// The node pictures of the table tree (16 x 16): 0 inner node, 1 leaf, 2 inner node selected,
// 3 leaf selected.
const std::array<QImage, 4> &TBImageListVisuTable();
// The picture of the table shape of each page of the new-table dialog: 0 vector, 1 matrix,
// 2 cubic table, 3 hyper cube.
QImage TableShapePicture(int page);

// ---------------------------------------------------------------- a new table of a standard type

class TFTableTypeChoice : public TModalForm {
    Q_OBJECT
public:
    explicit TFTableTypeChoice(QWidget *owner = nullptr);

    // The table made on "Ok" (or handed in); null when there is none.
    std::unique_ptr<TDynVarArray> DynVarTab;
    void SetDynVarTab(const TDynVarArray *table);

    // One element value per page (vector, matrix, cube, hypercube).
    std::array<TComplexData, 4> PageValues{};

    QTabWidget *PageControl1 = nullptr;
    std::array<QWidget *, 4> TabSheets{};
    std::array<std::vector<QComboBox *>, 4> SizeBoxes; // ComboBox1DimNB1 ... ComboBox4DimNB4
    std::array<QLineEdit *, 4> ValueEdits{};          // Edit1Dim ... Edit4Dim
    std::array<QLabel *, 4> ShapeImages{};            // the table-shape picture of each page
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;

    // The sizes each page starts with.
    static std::vector<int> InitialSizes(int page);
    // The product of the sizes, stopped as soon as it passes the table limit (so that no
    // product of typed sizes can overflow and slip under it).
    static int64_t ElementCount(const std::vector<int> &sizes);
    // True when a table of N elements must not be made: over the limit (told), or large and
    // the user declines.
    static bool IsBigTable(int64_t n);

    // The value edit of a page read back: a number becomes the page's value, anything else
    // shows the previous value again.
    void EditDimExit(int page);
    // A size box left: empty counts as 1; a text that is no whole number shows the last one.
    void ComboBoxExit(QComboBox *box);
    // The sizes of a page as they stand (every box committed first).
    std::vector<int> PageSizes(int page);
    void ResetSizes(int page);
    void ButtonOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Runs the dialog; on "Ok", DynVarTab is the new table.
class TTableTypeChoiceDialog {
public:
    explicit TTableTypeChoiceDialog(QWidget *owner) : Owner(owner) {}
    QWidget *Owner = nullptr;
    std::unique_ptr<TDynVarArray> DynVarTab;
    void SetDynVarTab(const TDynVarArray *table);
    bool execute();
};

// ---------------------------------------------------------------- the table viewer and editor

// The tree of the viewer: it lets the form close an in-place editor it opened.
class TVisuTableTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    // Closes an open in-place editor without taking its text.
    void CloseOpenEditor();
};

class TFVisuTable : public TModalForm {
    Q_OBJECT
public:
    explicit TFVisuTable(QWidget *owner = nullptr);
    ~TFVisuTable() override;

    std::unique_ptr<TDynVarArray> EditedTable; // the form's own copy; null: no table
    QString TableName;

    void SetDynVarTab(const TDynVarArray *table);
    void SetDynVarTabName(const QString &name);

    TVisuTableTree *TreeView1 = nullptr;
    QTreeWidgetItem *RootNode = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QMenu *TBSubmenuItemPopup = nullptr;
    QAction *TBItemModifier = nullptr, *TBItemNouveau = nullptr, *TBItemNouveauSub = nullptr,
            *TBItemSuppr = nullptr, *TBItemAllSelect = nullptr;
    QAction *TBItemModifier2 = nullptr, *TBItemNouveau2 = nullptr, *TBItemNouveauSub2 = nullptr,
            *TBItemSuppr2 = nullptr, *TBItemAllSelect2 = nullptr;
    QAction *TBItemTableTypeChoice = nullptr, *TBItemViderTableau = nullptr, *TBItemExpand = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;

    TComplexData CurrentValue;
    QString OldLabel;
    bool Active = false, Editing = false, Committing = false, DragArmed = false, Dragging = false;
    bool NotAllExpanded = false;
    QPoint DragStart;
    QTreeWidgetItem *DragSource = nullptr;
    QTreeWidgetItem *EditedNode = nullptr;
    int NodeCount = 0;     // nodes of the tree, root included
    int LastLeafCount = 0; // leaves counted by the last build

    // The integer indices between "[" and "]" of a label; empty for the root.
    static std::vector<int> ParseIndexPath(const QString &label);
    // The label prefix of the top level: the name, nothing for "?".
    QString NamePrefix() const;

    void FormActivate();
    void BuildTree();
    void UpdateTableCaption();
    void TreeView1Change();
    void UpdateTBItemStatus();
    void Edit1Exit();
    void TBItemModifierClick();
    void TreeView1Edited(QTreeWidgetItem *node, const QString &text);
    void TreeView1CancelEdit();
    // Closes an open in-place edit, the node getting its label back.
    void CloseInPlaceEdit();
    void TBItemNouveauClick(bool subElement);
    void TBItemSupprClick();
    void TBItemViderTableauClick();
    void TBItemTableTypeChoiceClick();
    void TBItemAllSelectClick();
    void TBItemExpandClick();
    bool TreeView1DragOver(QTreeWidgetItem *target) const;
    void TreeView1EndDrag(QTreeWidgetItem *target);
    void ButtonOkClick();

    // Labels of the whole tree from the table, walking both together.
    void RelabelNodes();
    // Adds under Node the nodes of Element's children; Prefix is Node's label prefix.
    int AddSubtree(QTreeWidgetItem *node, const TDynVarArray &element, const QString &prefix, int *leaves);
    // The element a node stands for (the table for the root); null when the label leads nowhere.
    TDynVarArray *ElementOfNode(const QTreeWidgetItem *node) const;
    bool IsLeafNode(const QTreeWidgetItem *node) const;
    QList<QTreeWidgetItem *> SelectedNodes() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selectOnly(QTreeWidgetItem *node);
    void countNodes();
    bool expanding_ = false;
    bool editCommitted_ = false;
    QString editedText_;
};

// Runs the viewer on a copy of a table; on "Ok" DynVarTab is the edited table.
class TVisuTableDialog {
public:
    explicit TVisuTableDialog(QWidget *owner) : Owner(owner) {}
    QWidget *Owner = nullptr;
    // The window whose command asks for the viewer, when not its owner: it opens over that one.
    QWidget *OpenedOver = nullptr;
    std::unique_ptr<TDynVarArray> DynVarTab;
    QString DynVarTabName;
    void SetDynVarTab(const TDynVarArray *table);
    bool execute();
};

} // namespace jorvane
