/*
 * Keeps a tree of operators by category in step with the definitions, in a tool window that floats
 * or docks at the right of one of several host windows. A category is filled when first needed;
 * until then its root carries one placeholder and a count, and adding, renaming and removing cope
 * with both states. Docking and showing share one account of widths: HostWidths holds each host's
 * width without the list, ToolWidth the list's own. A move records what each host should become,
 * places the list, then resizes the hosts. movingByCode_ keeps the handlers from taking these
 * resizes for the user's.
 */
#include "catalogue/operatorlist.h"
#include "catalogue/operatorpads.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/text/texthelpers.h"
#include "controls/entries/entryview.h"
#include "controls/entries/operatorpictures.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace jorvane {

namespace {

// The item data that tells a stored entry (7, 8 or 9) from a built-in one (0).

// The pictures of a category's root, its built-in entries and its stored entries; the
// selected picture is always 13 further.
constexpr int EntryImages[OperatorListCategoryCount] = {0, 10, 2, 3, 4, 5, 11, 7, 8, 9};
constexpr int SelectedOffset = 13;
// The class number doubles as the picture's index, which lets setEntry tell the class from the
// image alone. A built-in entry must therefore not be given picture 7, 8 or 9.
int storedImage(int storedClass) { return storedClass; } // 7, 8, 9

QString listTitle() { return QStringLiteral("Liste des opérateurs"); }

} // namespace

// The link to the host windows. Each callback may be unset, so it is tested before it is called.
TOperatorListHosts &operatorListHosts()
{
    static TOperatorListHosts hosts;
    return hosts;
}

// A reference, so that ToggleOperatorList can store the form here and the form's destructor can
// clear it.
TFormListeOperateurs *&FormListeOperateurs()
{
    static TFormListeOperateurs *form = nullptr;
    return form;
}

// ---------------------------------------------------------------- The tool window

void TTBToolWindow::closeEvent(QCloseEvent *event)
{
    if (OnCloseQuery) {
        // The owner hides the window itself, so that its host shrinks after it.
        event->ignore();
        OnCloseQuery();
        return;
    }
    QDockWidget::closeEvent(event);
}

void TTBToolWindow::changeEvent(QEvent *event)
{
    QDockWidget::changeEvent(event);
    // The event comes on gaining activation as well as on losing it. Only a floating window that
    // lost it reports, since a docked list is part of its host.
    if (event->type() == QEvent::ActivationChange && isFloating() && !isActiveWindow()
        && OnDeactivate)
        OnDeactivate();
}

void TTBToolWindow::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

// ---------------------------------------------------------------- Creation

TFormListeOperateurs::TFormListeOperateurs()
{
    Images = MakeOperatorListPictures();
    QMainWindow *calculator = host(pwCalculator);
    TBToolWindowListeOperateurs = new TTBToolWindow(listTitle(), calculator);
    TTBToolWindow *dock = TBToolWindowListeOperateurs;
    dock->setObjectName(QStringLiteral("TBToolWindowListeOperateurs"));
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                      | QDockWidget::DockWidgetFloatable);
    dock->setMinimumWidth(MinimumClientWidth);

    auto *content = new QWidget(dock);
    content->setObjectName(QStringLiteral("Panel3"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TBToolbarListeOperateurs = new QToolBar(content);
    TBToolbarListeOperateurs->setObjectName(QStringLiteral("TBToolbarListeOperateurs"));
    TBSubmenuItem1 = new QMenu(content);
    TBSubmenuItem1->setObjectName(QStringLiteral("TBSubmenuItem1"));
    layout->addWidget(TBToolbarListeOperateurs);
    auto *split = new QSplitter(Qt::Vertical, content);
    split->setObjectName(QStringLiteral("Panel2"));
    TreeViewListeOperateurs = new QTreeWidget(split);
    TreeViewListeOperateurs->setObjectName(QStringLiteral("TreeViewListeOperateurs"));
    TreeViewListeOperateurs->setHeaderHidden(true);
    TreeViewListeOperateurs->setIconSize(QSize(OperatorPictureWidth, OperatorPictureHeight));
    TreeViewListeOperateurs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewListeOperateurs->setToolTip(
        QStringLiteral("Glisser/déposer pour insérer les opérateurs ou cliquer avec le bouton droit"));
    Edit1 = new QTextEdit(split);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setPlainText(listTitle());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({300, 50});
    layout->addWidget(split, 1);
    dock->setWidget(content);

    // 2.
    MakeTheTree();
    DragPending = false;
    // The signals are connected only after this, so building the tree and clearing the current
    // item do not run the handlers on a half-made form.
    TreeViewListeOperateurs->setCurrentItem(nullptr);
    connect(TreeViewListeOperateurs, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { TreeViewListeOperateursChange(node); });
    connect(TreeViewListeOperateurs, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        // Opened to show an entry being made current: that entry stays the current one.
        QTreeWidgetItem *current = TreeViewListeOperateurs->currentItem();
        // A child that is becoming current makes the view expand its root. Selecting the root here
        // would take the selection away from that child.
        const bool forEntry = current && current->parent() == node;
        const int c = CategoryOf(node);
        // Category 0 is filled by MakeTheTree and needs no filling on opening.
        if (c > 0 && !CategoryFilled[std::size_t(c)])
            MakeChildTreeNodes(node, node, !forEntry);
        else if (!forEntry)
            TreeViewListeOperateurs->setCurrentItem(node);
    });
    // Folding a root hides its entries, so the root becomes current and the text below describes a
    // line that can be seen.
    connect(TreeViewListeOperateurs, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *node) { TreeViewListeOperateurs->setCurrentItem(node); });
    InitCommands();

    // 3. Floating, centred on the desktop.
    dock->setFloating(true);
    // OnResize is not set yet, so this does not touch ToolWidth; it is taken from the finished
    // window further down.
    dock->resize(195, 420);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        dock->move(desktop.left() + desktop.width() / 2 - dock->width() / 2,
                   desktop.top() + desktop.height() / 2 - dock->height() / 2);
    }
    dock->hide();

    // 4. - 6.
    dock->OnDeactivate = [this] {
        // The selection goes when the floating list loses activation, and the text field falls
        // back to the title.
        TreeViewListeOperateurs->clearSelection();
        TreeViewListeOperateurs->setCurrentItem(nullptr);
        Edit1->setPlainText(listTitle());
    };
    dock->OnResize = [this] {
        Edit1->viewport()->update();
        // The user's own sizing of the floating list; docked, its host's layout decides.
        if (!movingByCode_ && TBToolWindowListeOperateurs->isFloating())
            ToolWidth = TBToolWindowListeOperateurs->width();
    };
    dock->OnCloseQuery = [this] {
        // The graph host keeps its picture while it gives the width back.
        for (int w : {int(pwGraph2D), int(pwClone2D), int(pwClone3D), int(pwGraph3D)})
            if (CurrentHost_ == w) {
                // Not undone here: SetToolWindowVisible lifts the suppression of all graph hosts
                // as its last step.
                setSuppress(w, true);
                break;
            }
        if (operatorListHosts().SetListItemsChecked)
            operatorListHosts().SetListItemsChecked(false);
        SetToolWindowVisible(false);
    };
    connect(dock, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { topLevelChanged(floating); });
    // One single-shot timer gathers the burst of events a move makes, so the window is put in
    // place once and not at each of them.
    clearOfRow_ = new QTimer(this);
    clearOfRow_->setSingleShot(true);
    connect(clearOfRow_, &QTimer::timeout, this, &TFormListeOperateurs::keepClearOfRow);
    dock->installEventFilter(this);
    // CreationWidth stays as the threshold for narrowing: only a list made wider than this gives
    // up width when a host would outgrow the screen.
    CreationWidth = ToolWidth = dock->width();
    // -1 means that no host is waiting to get its width back.
    LeftDock = -1;
    for (int w = 0; w < PadWindowCount; ++w)
        AddHost(w);
    RecordHostWidths();
    // The dock is a child of a host window and can be deleted along with it. The tree, the text
    // and the menus go with the dock, so the pointers to them are dropped here.
    connect(dock, &QObject::destroyed, this, [this] {
        TreeViewListeOperateurs = nullptr;
        Edit1 = nullptr;
        TBToolbarListeOperateurs = nullptr;
        TBSubmenuItem1 = nullptr;
        editingNode_ = nullptr;
        CurrentHost_ = -1;
    });
    operatorListHooks() = this;
}

TFormListeOperateurs::~TFormListeOperateurs()
{
    // Cleared only while it still names this object, so that a list registered later is not
    // unhooked.
    if (operatorListHooks() == this)
        operatorListHooks() = nullptr;
    OperatorListDrop() = nullptr;
    if (FormListeOperateurs() == this)
        FormListeOperateurs() = nullptr;
    for (int w = 0; w < PadWindowCount; ++w)
        if (QMainWindow *h = host(w))
            h->removeEventFilter(this);
    // Deleted while the members still exist, because the dock's destroyed handler writes to them.
    delete TBToolWindowListeOperateurs;
}

// ---------------------------------------------------------------- The tree

QTreeWidgetItem *TFormListeOperateurs::addRoot(int category)
{
    auto *root = new QTreeWidgetItem(TreeViewListeOperateurs,
                                     QStringList(OperatorListCategoryText(category)));
    QIcon icon(Images.value(category));
    icon.addPixmap(Images.value(category + SelectedOffset), QIcon::Selected);
    root->setIcon(0, icon);
    CategoryNodes[std::size_t(category)] = root;
    return root;
}

QTreeWidgetItem *TFormListeOperateurs::addEntry(QTreeWidgetItem *root, const QString &text,
                                                int image)
{
    auto *node = new QTreeWidgetItem(root);
    setEntry(node, text, image);
    return node;
}

void TFormListeOperateurs::setEntry(QTreeWidgetItem *node, const QString &text, int image)
{
    node->setText(0, text);
    QIcon icon(Images.value(image));
    icon.addPixmap(Images.value(image + SelectedOffset), QIcon::Selected);
    node->setIcon(0, icon);
    // Later searches rely on this mark: a leaf with 0 is built-in and is neither renamed nor
    // removed, even if its name matches.
    node->setData(0, StoredClassRole, image == 7 || image == 8 || image == 9 ? image : 0);
}

void TFormListeOperateurs::MakeTheTree()
{
    TreeViewListeOperateurs->clear();
    const TOperatorTable &t = operatorTable();
    // 1. The formal variables.
    QTreeWidgetItem *root0 = addRoot(lcFormalVariables);
    for (const QString &name : t.FormalVariableNames)
        addEntry(root0, name, EntryImages[lcFormalVariables]);
    CategoryCounts[lcFormalVariables] = int(t.FormalVariableNames.size());
    CategoryFilled[lcFormalVariables] = true;
    // 2.
    for (int c = lcStandard; c < OperatorListCategoryCount; ++c) {
        addRoot(c);
        CategoryCounts[std::size_t(c)] = 0;
        CategoryFilled[std::size_t(c)] = false;
    }
    // 3. Counts and one placeholder each, so that every root that has entries shows its
    // expand button.
    std::vector<int> unknown;
    // Read once and indexed by class minus 7, so class 8 is stored[1]. The first call also
    // collects the heads reported in step 4.
    const std::vector<TListedDefinition> stored[3] = {
        OperatorListStoredDefinitions(7, &unknown), OperatorListStoredDefinitions(8),
        OperatorListStoredDefinitions(9)};
    const TDefinitionStore &store = definitionStore();
    for (int c = lcStandard; c < OperatorListCategoryCount; ++c) {
        QTreeWidgetItem *root = CategoryNodes[std::size_t(c)];
        const std::vector<int> rows = OperatorListBuiltInRows(c);
        const int sc = OperatorListStoredClass(c);
        const std::vector<TListedDefinition> *own = sc ? &stored[sc - 7] : nullptr;
        // The count covers entries that have no line yet: 20 built-in rows and 3 stored ones give
        // 23 while the root holds one child.
        CategoryCounts[std::size_t(c)] = int(rows.size()) + (own ? int(own->size()) : 0);
        // The placeholder is the entry that will come first after filling: a built-in one if there
        // is any, else the first stored one. It is a valid entry to select or drag, not a dummy.
        if (!rows.empty())
            addEntry(root, GetOperatorSymbol(t.OpStringNames[std::size_t(rows.front())]),
                     EntryImages[c]);
        else if (own && !own->empty())
            addEntry(root, GetOperatorSymbol(store.DefinitionHeads[own->front().Index]),
                     storedImage(sc));
    }
    // 4. A stored head that names no row.
    for (int i : unknown) {
        const QString head = store.DefinitionHeads[i];
        ShowMessageReset(QStringLiteral("PB IOp= Name= Length(OpPos)= Length(OpStringNames)= "
                                        "+OpStringNames[High]")
                         + QLatin1Char(' ') + FormatInteger(SearchOperatorIndex(head))
                         + QLatin1Char(' ') + head + QLatin1Char(' ')
                         + FormatInteger(qint64(t.OpPos.size())) + QLatin1Char(' ')
                         + FormatInteger(qint64(t.OpStringNames.size())) + QLatin1Char(' ')
                         + (t.OpStringNames.isEmpty() ? QString() : t.OpStringNames.last()));
    }
}

// Gives -1 for null and for an entry below a root, so a result of 0 or more also says that the
// node is a root.
int TFormListeOperateurs::CategoryOf(const QTreeWidgetItem *node) const
{
    if (!node || node->parent())
        return -1;
    for (int c = 0; c < OperatorListCategoryCount; ++c)
        if (CategoryNodes[std::size_t(c)] == node)
            return c;
    return -1;
}

int TFormListeOperateurs::CategoryEntryCount(int category) const
{
    if (category < 0 || category >= OperatorListCategoryCount)
        return 0;
    // Before filling, childCount would tell only the placeholder, so the number kept in
    // CategoryCounts is used instead.
    return CategoryFilled[std::size_t(category)]
               ? CategoryNodes[std::size_t(category)]->childCount()
               : CategoryCounts[std::size_t(category)];
}

void TFormListeOperateurs::MakeChildTreeNodes(QTreeWidgetItem *root, QTreeWidgetItem *node,
                                              bool select)
{
    // 1.
    const int c = CategoryOf(root);
    // Also turns away a node that is no root (-1), and makes a second call for the same category
    // harmless.
    if (c <= 0 || CategoryFilled[std::size_t(c)])
        return;
    // Set before the children are touched: a signal sent by the view during the filling may call
    // this method again, and that call then returns at once.
    CategoryFilled[std::size_t(c)] = true;
    // The children there (the placeholder) are rewritten in place rather than deleted: the
    // view may be making one of them current while it expands the root.
    int k = 0;
    const auto put = [&](const QString &text, int image) {
        if (k < root->childCount())
            setEntry(root->child(k), text, image);
        else
            addEntry(root, text, image);
        ++k;
    };
    // 2. The built-in entries in code order.
    const TOperatorTable &t = operatorTable();
    for (int row : OperatorListBuiltInRows(c))
        put(GetOperatorSymbol(t.OpStringNames[std::size_t(row)]), EntryImages[c]);
    // 3. The stored entries in list order.
    if (const int sc = OperatorListStoredClass(c)) {
        const TDefinitionStore &store = definitionStore();
        for (const TListedDefinition &d : OperatorListStoredDefinitions(sc))
            put(GetOperatorSymbol(store.DefinitionHeads[d.Index]), storedImage(sc));
    }
    // Lines left over when fewer entries exist than children, such as a placeholder whose
    // definition has gone since. They are taken from the end, so the indexes of the others stay
    // valid.
    while (root->childCount() > k) {
        forgetNode(root->child(root->childCount() - 1));
        delete root->takeChild(root->childCount() - 1);
    }
    // 4.
    if (select) {
        // Making the node current runs TreeViewListeOperateursChange. That is why the category is
        // complete by now: the text shown includes the number of entries.
        TreeViewListeOperateurs->setCurrentItem(node);
        if (TBToolWindowListeOperateurs->isVisible())
            TreeViewListeOperateurs->setFocus();
    }
}

QTreeWidgetItem *TFormListeOperateurs::selectedNode() const
{
    return TreeViewListeOperateurs->currentItem();
}

// Must run before a node is deleted. It only compares addresses, and clears those members that
// would otherwise point to freed memory.
void TFormListeOperateurs::forgetNode(const QTreeWidgetItem *node)
{
    if (node == editingNode_)
        editingNode_ = nullptr;
    if (node == EditedNode)
        EditedNode = nullptr;
    if (node == DraggedNode)
        DraggedNode = nullptr;
}

int TFormListeOperateurs::leafClass(const QTreeWidgetItem *leaf) const
{
    return leaf ? leaf->data(0, StoredClassRole).toInt() : 0;
}

void TFormListeOperateurs::InsertNewItem(int row, const QString &head)
{
    if (!alive())
        return;
    // 1.
    const int cls = OperatorClassOfRow(row);
    // Classes outside 7 to 9 have no place among the stored entries, so nothing is added or
    // counted.
    if (cls < 7 || cls > 9)
        return;
    const QString text = GetOperatorSymbol(head);
    const auto add = [&](int c, bool childlessTakes) {
        QTreeWidgetItem *root = CategoryNodes[std::size_t(c)];
        // Counted even when no line is added: an unfilled category reads the entry from the store
        // when it is opened, but its count is shown before that.
        ++CategoryCounts[std::size_t(c)];
        // A filled category gets a new line at its end. An unfilled one is left alone, except that
        // an empty category of stored entries takes the line as its placeholder, for without a
        // child it could not be expanded.
        if (root->isExpanded() || CategoryFilled[std::size_t(c)]
            || (childlessTakes && root->childCount() == 0))
            addEntry(root, text, storedImage(cls));
    };
    // 2. - 4.
    if (cls == 7 || cls == 8)
        add(cls == 7 ? lcStandard : lcConstantes, false);
    // Class 7 so lands in lcStandard and lcFonctionsMemorisees, class 8 in lcConstantes and
    // lcConstantesMemorisees, class 9 in lcTableauxMemorises alone.
    add(cls == 7 ? lcFonctionsMemorisees : cls == 8 ? lcConstantesMemorisees : lcTableauxMemorises,
        true);
    // 5.
    TreeViewListeOperateursChange(selectedNode());
}

void TFormListeOperateurs::UpdateItem(int row, const QString &head)
{
    if (!alive())
        return;
    const QString name = OperatorListEntryName(head);
    QTreeWidgetItem *found = nullptr;
    // Only lines that exist are searched, and the first match is enough: it is needed just for the
    // class the entry had when the line was made.
    for (int c = 0; c < OperatorListCategoryCount && !found; ++c) {
        QTreeWidgetItem *root = CategoryNodes[std::size_t(c)];
        for (int k = 0; k < root->childCount(); ++k)
            if (leafClass(root->child(k)) != 0
                && OperatorListEntryName(root->child(k)->text(0)) == name) {
                found = root->child(k);
                break;
            }
    }
    if (!found)
        return; // built from the store when its category is filled
    const int oldClass = leafClass(found);
    if (oldClass == OperatorClassOfRow(row)) {
        // The template of the head: a one-letter name alone would show no brackets.
        RenameItem(name, GetOperatorSymbol(head));
        return;
    }
    // The entries leave the categories of the class the operator had: those are filled first,
    // so that their counts stay right (the row already tells the new class).
    std::array<bool, 10> fill{};
    fillForClass(oldClass, fill);
    // Called directly and not through RemoveItems, which would look the class up in the table and
    // so fill the categories of the new class instead of the old one.
    removeEntries({name}, fill);
    InsertNewItem(row, head);
}

void TFormListeOperateurs::RenameItem(const QString &oldText, const QString &newText)
{
    if (!alive())
        return;
    const QString name = OperatorListEntryName(oldText);
    // An entry may stand in two categories, so the search does not stop at the first match.
    // Unfilled categories need nothing more: they take the head from the store when opened.
    for (int c : {int(lcStandard), int(lcConstantes), int(lcFonctionsMemorisees),
                  int(lcConstantesMemorisees), int(lcTableauxMemorises)}) {
        QTreeWidgetItem *root = CategoryNodes[std::size_t(c)];
        for (int k = 0; k < root->childCount(); ++k) {
            QTreeWidgetItem *leaf = root->child(k);
            // The mark keeps a built-in operator of the same name as it is.
            if (leafClass(leaf) != 0 && OperatorListEntryName(leaf->text(0)) == name)
                leaf->setText(0, newText);
        }
    }
    TreeViewListeOperateursChange(selectedNode());
}

// Only sets flags and clears none, so RemoveItems can gather the categories of several classes in
// one array.
void TFormListeOperateurs::fillForClass(int storedClass, std::array<bool, 10> &fill) const
{
    switch (storedClass) {
    case 7: fill[lcStandard] = fill[lcFonctionsMemorisees] = true; break;
    case 8: fill[lcConstantes] = fill[lcConstantesMemorisees] = true; break;
    case 9: fill[lcTableauxMemorises] = true; break;
    default: break;
    }
}

void TFormListeOperateurs::RemoveItem(const QString &text) { RemoveItems({text}); }

void TFormListeOperateurs::RefreshSelection()
{
    if (alive())
        TreeViewListeOperateursChange(selectedNode());
}

void TFormListeOperateurs::RemoveItems(const QStringList &texts)
{
    if (!alive())
        return;
    QSet<QString> names;
    std::array<bool, 10> fill{};
    for (const QString &text : texts) {
        const QString name = OperatorListEntryName(text);
        names.insert(name);
        // The class comes from the operator table, so this must be called while the row still
        // tells the class under which the entry is listed.
        fillForClass(OperatorClassOfRow(SearchOperatorIndex(name)), fill);
    }
    removeEntries(names, fill);
}

// An unfilled category holds just its placeholder: the entry would not be found there and the
// count would stay too high. Filling uses no selection, so the user's current line does not jump
// to a root.
void TFormListeOperateurs::removeEntries(const QSet<QString> &names,
                                         const std::array<bool, 10> &fill)
{
    // 1. The categories the entries may sit in are built in full first.
    for (int c = lcStandard; c < OperatorListCategoryCount; ++c)
        if (fill[std::size_t(c)] && !CategoryFilled[std::size_t(c)])
            MakeChildTreeNodes(CategoryNodes[std::size_t(c)], nullptr, false);
    // 2. One pass over the stored entries.
    for (int c = lcStandard; c < OperatorListCategoryCount; ++c) {
        QTreeWidgetItem *root = CategoryNodes[std::size_t(c)];
        const int before = root->childCount();
        QList<QTreeWidgetItem *> removed;
        for (int k = 0; k < before; ++k) {
            QTreeWidgetItem *leaf = root->child(k);
            if (leafClass(leaf) != 0 && names.contains(OperatorListEntryName(leaf->text(0))))
                removed << leaf;
        }
        if (removed.isEmpty())
            continue;
        // Done for all lines before the first is deleted, since both branches below free them.
        for (QTreeWidgetItem *leaf : std::as_const(removed))
            forgetNode(leaf);
        // When the whole category goes, there is nothing to sort out and the children are deleted
        // together.
        if (removed.size() == before) {
            qDeleteAll(root->takeChildren());
        } else {
            // The kept lines go back in their old order. One pass with a set spares shifting the
            // child list again for each removed line when many definitions go at once.
            const QSet<QTreeWidgetItem *> gone(removed.begin(), removed.end());
            QList<QTreeWidgetItem *> kept = root->takeChildren();
            kept.removeIf([&](QTreeWidgetItem *leaf) { return gone.contains(leaf); });
            root->addChildren(kept);
            qDeleteAll(removed);
        }
        CategoryCounts[std::size_t(c)] =
            std::max(0, CategoryCounts[std::size_t(c)] - int(removed.size()));
        // An emptied category of stored entries counts as unfilled again. The next definition then
        // becomes its placeholder, and opening it builds the list anew from the store.
        if (c >= lcFonctionsMemorisees && root->childCount() == 0)
            CategoryFilled[std::size_t(c)] = false;
    }
    // 3.
    TreeViewListeOperateursChange(selectedNode());
}

void TFormListeOperateurs::RefreshUserItemTexts(int kind)
{
    if (!alive())
        return;
    int sc = 0, own = 0, shared = 0, builtIn = 0;
    switch (kind) {
    // own is the category of the stored entries alone; in shared they follow the built-in ones.
    // builtIn is the index of the first stored line there: with 53, the third stored function (k =
    // 2) is child 55.
    case 1: case 7: sc = 7; own = lcFonctionsMemorisees; shared = lcStandard; builtIn = 53; break;
    case 6: case 8: sc = 8; own = lcConstantesMemorisees; shared = lcConstantes; builtIn = 23; break;
    case 9: sc = 9; own = lcTableauxMemorises; break;
    default: return;
    }
    const TDefinitionStore &store = definitionStore();
    const std::vector<TListedDefinition> listed = OperatorListStoredDefinitions(sc);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const QString text = GetOperatorSymbol(store.DefinitionHeads[listed[k].Index]);
        QTreeWidgetItem *root = CategoryNodes[std::size_t(own)];
        // Lines are matched by position, not by name, as the names may be what has changed. That
        // holds only in a filled category whose stored lines stand in list order.
        if (CategoryFilled[std::size_t(own)] && int(k) < root->childCount())
            root->child(int(k))->setText(0, text);
        // Zero stands for no shared category, as for class 9.
        if (shared) {
            QTreeWidgetItem *s = CategoryNodes[std::size_t(shared)];
            if (CategoryFilled[std::size_t(shared)] && builtIn + int(k) < s->childCount())
                s->child(builtIn + int(k))->setText(0, text);
        }
    }
}

void TFormListeOperateurs::TreeViewListeOperateursChange(QTreeWidgetItem *node)
{
    if (!alive())
        return;
    if (!node) {
        Edit1->setPlainText(listTitle());
        return;
    }
    const int c = CategoryOf(node);
    QString text = node->text(0);
    if (c >= 0) {
        // A root without children shows "(aucune)"; otherwise the number comes from
        // CategoryEntryCount, so a root with only its placeholder still shows its full count.
        if (node->childCount() == 0)
            text += QStringLiteral(" (aucune)");
        else
            text += QStringLiteral(" (") + FormatInteger(CategoryEntryCount(c)) + QLatin1Char(')');
    } else if (definitionStore().DefinitionCount > 0) {
        const TDefinitionStore &store = definitionStore();
        // The key is the name without its brackets: "f(x)" is looked up as "f". If there is no
        // such head, as for a built-in operator, the line's own text stays.
        const int i = store.DefinitionHeads.firstIndexOfKey(StrBeforeChar(text, QLatin1Char('(')));
        if (i >= 0 && i < store.DefinitionTexts.size())
            text = store.DefinitionHeads[i] + QStringLiteral(" = ") + store.DefinitionTexts[i];
    }
    Edit1->setPlainText(text);
}

// ---------------------------------------------------------------- Docking

QMainWindow *TFormListeOperateurs::host(int window) const
{
    const TOperatorListHosts &h = operatorListHosts();
    // Any index out of range gives null, so callers may pass CurrentHost_ while it is -1.
    return h.Window && window >= 0 && window < PadWindowCount ? h.Window(window) : nullptr;
}

int TFormListeOperateurs::HostWidthCap()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // On a screen 1920 wide a host may grow to 1932; with no screen known the cap is 1036.
    return (screen ? screen->geometry().width() : 1024) + 12;
}

void TFormListeOperateurs::AddHost(int window)
{
    if (QMainWindow *h = host(window)) {
        // Hosts are added again at each RecordHostWidths; removing the filter first leaves one
        // registration however often that happens.
        h->removeEventFilter(this);
        h->installEventFilter(this);
        // The current host may contain the list, so its width is not its width alone and must not
        // be recorded here.
        if (window != CurrentHost_)
            HostWidths[std::size_t(window)] = h->width();
    }
}

void TFormListeOperateurs::RecordHostWidths()
{
    if (!alive())
        return;
    for (int w = 0; w < PadWindowCount; ++w) {
        AddHost(w); // a graph window made since is a host too
        // Unlike AddHost, this also takes the current host when the list is hidden, for then its
        // width is its own.
        if (QMainWindow *h = host(w); h && !(w == CurrentHost_ && TBToolWindowListeOperateurs->isVisible()))
            HostWidths[std::size_t(w)] = h->width();
    }
}

bool TFormListeOperateurs::eventFilter(QObject *watched, QEvent *event)
{
    if (commandsEventFilter(watched, event))
        return true;
    if (alive() && watched == TBToolWindowListeOperateurs && TBToolWindowListeOperateurs->isFloating()) {
        // Floated, shown again, moved or let go: off the row of its window once settled (a
        // move of the user's is judged when let go; the window system tells a place late).
        const QEvent::Type type = event->type();
        // A zero interval runs once the events already queued are handled. During moves the 300 ms
        // are not restarted, so a long drag leads to a check now and then, and keepClearOfRow
        // waits while a button is held.
        if (type == QEvent::Show || type == QEvent::MouseButtonRelease)
            clearOfRow_->start(0);
        else if ((type == QEvent::Move || type == QEvent::Resize) && !clearOfRow_->isActive())
            clearOfRow_->start(300);
    }
    // A host's width without the list is kept whenever it changes while the list is not in it.
    if (event->type() == QEvent::Resize && !movingByCode_ && alive())
        for (int w = 0; w < PadWindowCount; ++w)
            if (QMainWindow *h = host(w); h == watched) {
                if (!(w == CurrentHost_ && TBToolWindowListeOperateurs->isVisible()))
                    HostWidths[std::size_t(w)] = h->width();
                break;
            }
    return QObject::eventFilter(watched, event);
}

// Ignores windows that are no graph hosts or do not exist, so callers can run it over all of them
// without asking.
void TFormListeOperateurs::setSuppress(int window, bool on)
{
    if (IsGraphHost(window) && host(window) && operatorListHosts().SetSuppressResizeRedraw)
        operatorListHosts().SetSuppressResizeRedraw(window, on);
}

void TFormListeOperateurs::clearAllSuppress()
{
    for (int w = pwGraph2D; w < PadWindowCount; ++w)
        setSuppress(w, false);
}

void TFormListeOperateurs::setHostWidth(int window, int width)
{
    QMainWindow *h = host(window);
    if (!h)
        return;
    // The earlier value is put back, not simply false: this is also called inside stretches that
    // are guarded already, and must not end their guard.
    const bool was = movingByCode_;
    movingByCode_ = true;
    // The window's least width follows the list that just came or left.
    if (h->layout())
        h->layout()->activate();
    h->resize(width, h->height());
    movingByCode_ = was;
}

void TFormListeOperateurs::giveWidthBack(int window, int slack)
{
    QMainWindow *h = host(window);
    if (!h)
        return;
    const int listWidth = ToolWidth;
    // If the width without the list differs from the recorded one, the graph will change size, so
    // redrawing is allowed again before the resize.
    if (IsGraphHost(window) && h->width() - listWidth + slack != HostWidths[std::size_t(window)])
        setSuppress(window, false);
    setHostWidth(window, HostWidths[std::size_t(window)]);
    // The resize may have run with redrawing suppressed, so the handler is called once by hand. A
    // host that could not reach the width, for instance because of its minimum, is left out.
    if (IsGraphHost(window) && h->width() == HostWidths[std::size_t(window)]
        && operatorListHosts().RunResizeHandler)
        operatorListHosts().RunResizeHandler(window);
}

// Where the tool window docks: the right dock of that host, at its own width.
void TFormListeOperateurs::placeIn(int window)
{
    TTBToolWindow *dock = TBToolWindowListeOperateurs;
    const bool was = movingByCode_;
    movingByCode_ = true;
    const int width = ToolWidth;
    // Taken from one window to another, it stays as shown as it was.
    const bool shown = dock->isVisible();
    // A negative window means floating. The dock keeps its parent window, which keepClearOfRow
    // later uses to find the host whose editor it must not cover.
    if (window < 0) {
        dock->setFloating(true);
        dock->resize(width, dock->height());
    } else if (QMainWindow *h = host(window)) {
        // The old host gives up the dock before it changes parent, so its layout no longer holds a
        // place for it.
        if (QMainWindow *old = qobject_cast<QMainWindow *>(dock->parentWidget()); old && old != h)
            old->removeDockWidget(dock);
        if (dock->parentWidget() != h)
            dock->setParent(h);
        h->addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(false);
        h->resizeDocks({dock}, {width}, Qt::Horizontal);
    }
    // Changing the parent of a widget hides it, so the state read at the start is set again.
    dock->setVisible(shown);
    CurrentHost_ = window;
    movingByCode_ = was;
}

void TFormListeOperateurs::setToolWidth(int width)
{
    TTBToolWindow *dock = TBToolWindowListeOperateurs;
    const bool was = movingByCode_;
    movingByCode_ = true;
    ToolWidth = width;
    // Inside a host the splitter layout rules, and a plain resize of the dock would not last; only
    // a floating list is resized directly.
    if (QMainWindow *h = host(CurrentHost_); h && !dock->isFloating())
        h->resizeDocks({dock}, {width}, Qt::Horizontal);
    else
        dock->resize(width, dock->height());
    movingByCode_ = was;
}

// Must run before placeIn: it compares the target with the host that still holds the list. It only
// notes what is to change, and DockChanged carries it out.
void TFormListeOperateurs::TakeCareOfDockChanging(int target)
{
    const int cap = HostWidthCap();
    const int from = CurrentHost_;
    // 1. and 3.: the host being left gets its width back once the list is out of it.
    if (from >= 0 && from != target)
        LeftDock = from;
    if (target < 0 || !host(target))
        return;
    // 2. and 3.: the host taken grows by the list's width, up to the cap.
    int w = from < 0 ? ToolWidth + HostWidths[std::size_t(target)] + 3
                     : HostWidths[std::size_t(target)] + ToolWidth;
    // With a cap of 1932, a host of 1800 and a floating list of 300, w is 2103, which is 171 too
    // many. The list shrinks to 129, or to MinimumClientWidth if that is more.
    if (w > cap) {
        if (IsGraphHost(target) && operatorListHosts().MarkDocumentModified)
            operatorListHosts().MarkDocumentModified(target);
        if (ToolWidth > CreationWidth)
            setToolWidth(std::max(ToolWidth - (w - cap), MinimumClientWidth));
        w = cap;
        // At the cap the graph does not keep its former size, so its picture has to be drawn
        // again.
        setSuppress(target, false);
    }
    PendingTargetWidth_ = w;
}

// Runs after placeIn. The host left shrinks first, then the new one grows, and the notes of
// TakeCareOfDockChanging are cleared so that the next move does not apply them again.
void TFormListeOperateurs::DockChanged()
{
    if (LeftDock >= 0) {
        giveWidthBack(LeftDock, 3);
        LeftDock = -1;
    }
    if (CurrentHost_ >= 0 && PendingTargetWidth_ > 0) {
        setHostWidth(CurrentHost_, PendingTargetWidth_);
        // The same width is set once more because the host may have shared its growth between the
        // list and its centre differently.
        setToolWidth(ToolWidth);
    }
    PendingTargetWidth_ = 0;
    clearAllSuppress();
}

void TFormListeOperateurs::DockInto(int window)
{
    if (!alive())
        return;
    if (!host(window) || window == CurrentHost_)
        return;
    // The graph hosts keep their picture while the list moves.
    for (int w = pwGraph2D; w < PadWindowCount; ++w)
        setSuppress(w, true);
    // A hidden list takes no room, so no width changes hands and SetToolWindowVisible widens the
    // host later. Before the first opening it is the other way round: the host grows here, and
    // showing the list adds nothing.
    if (TBToolWindowListeOperateurs->isVisible() || !OpenedOnce)
        TakeCareOfDockChanging(window);
    placeIn(window);
    DockChanged();
}

void TFormListeOperateurs::MakeFloating()
{
    if (!alive())
        return;
    if (CurrentHost_ < 0)
        return;
    for (int w = pwGraph2D; w < PadWindowCount; ++w)
        setSuppress(w, true);
    // If the list is hidden, its host has already got its width back, and there is nothing to
    // note.
    if (TBToolWindowListeOperateurs->isVisible() || !OpenedOnce)
        TakeCareOfDockChanging(-1);
    placeIn(-1);
    DockChanged();
}

void TFormListeOperateurs::topLevelChanged(bool floating)
{
    // placeIn makes the dock float and dock too, and does the widths itself; handling its signal
    // here would count them twice.
    if (movingByCode_)
        return;
    // The user tore the list off its host, or put it back into the host it belongs to.
    if (floating) {
        if (CurrentHost_ >= 0) {
            // The list is out of its host already, so the note for DockChanged is written
            // directly.
            LeftDock = CurrentHost_;
            CurrentHost_ = -1;
            DockChanged();
        }
        return;
    }
    for (int w = 0; w < PadWindowCount; ++w)
        if (host(w) && host(w) == TBToolWindowListeOperateurs->parentWidget()) {
            // CurrentHost_ must still hold the old value here, as it decides which widths are
            // noted.
            TakeCareOfDockChanging(w);
            CurrentHost_ = w;
            DockChanged();
            return;
        }
}

void TFormListeOperateurs::keepClearOfRow()
{
    if (!alive())
        return;
    TTBToolWindow *dock = TBToolWindowListeOperateurs;
    if (!dock->isFloating() || dock->isHidden())
        return;
    // Moving the window under the user's hand would fight the drag, so the check is put off by 100
    // ms until no button is down.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        clearOfRow_->start(100); // still held by the user
        return;
    }
    // While the list floats, CurrentHost_ is -1; the dock's parent still tells which window it
    // belongs to.
    int window = -1;
    for (int w = 0; w < PadWindowCount; ++w)
        if (host(w) && host(w) == dock->parentWidget())
            window = w;
    if (window < 0)
        return;
    const QRect editor = EntryEditorArea(TEntryViewOwner(window), host(window), true);
    const QRect inner = dock->geometry();
    // While the window system frames it anew, the frame it tells need not hold the window.
    const QRect frame = dock->frameGeometry().contains(inner) ? dock->frameGeometry() : inner;
    // The place is worked out for the outer frame, but setGeometry wants the inner rectangle;
    // these margins convert one into the other, and are all 0 if the frame is not usable.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const int least =
        std::max(dock->minimumHeight(), dock->minimumSizeHint().height()) + margins.top() + margins.bottom();
    const QMainWindow *owner = host(window);
    const QRect target = FrameClearOf(frame, editor, least, AvailableScreenArea(owner),
                                      owner->geometry().marginsAdded(WindowFrameMargins(*owner)))
                             .marginsRemoved(margins);
    // Without this a window already in place would be set again, and each move event would start
    // the timer anew.
    if (target == inner)
        return;
    const bool was = movingByCode_;
    movingByCode_ = true;
    dock->setGeometry(target);
    movingByCode_ = was;
}

void TFormListeOperateurs::SetToolWindowVisible(bool visible)
{
    if (!alive())
        return;
    TTBToolWindow *dock = TBToolWindowListeOperateurs;
    const bool wasVisible = dock->isVisible();
    const int h = CurrentHost_;
    // A floating list takes no width from a host, and at the first opening DockInto has already
    // made the room, so only the visibility changes here.
    if (visible == wasVisible || !OpenedOnce || h < 0 || !host(h)) {
        dock->setVisible(visible);
        clearAllSuppress();
        return;
    }
    const int cap = HostWidthCap();
    if (visible) {
        const bool was = movingByCode_;
        // Showing the dock may widen the host through its minimum width; the guard keeps
        // eventFilter from recording that as the host's own width.
        movingByCode_ = true;
        dock->show();
        movingByCode_ = was;
        // A list of 195 in a host of 800 makes the host 994 wide.
        int w = ToolWidth + HostWidths[std::size_t(h)] - 1;
        if (w > cap) {
            if (IsGraphHost(h) && operatorListHosts().MarkDocumentModified)
                operatorListHosts().MarkDocumentModified(h);
            setSuppress(h, false);
            // With a cap of 1932, a host of 1800 and a list of 300, w would be 2099. The list
            // becomes 133 wide, and 133 + 1800 - 1 is just the cap. The new width reaches the dock
            // below, once the host has its size.
            if (ToolWidth > CreationWidth + 3)
                ToolWidth = std::max(cap + 1 - HostWidths[std::size_t(h)], MinimumClientWidth + 3);
            w = cap;
        }
        setHostWidth(h, w);
        setToolWidth(ToolWidth);
    } else {
        const int listWidth = ToolWidth;
        // Hidden before the host shrinks, since the visible list would hold the host's minimum
        // width up.
        dock->hide();
        QMainWindow *win = host(h);
        if (IsGraphHost(h) && win->width() - listWidth != HostWidths[std::size_t(h)])
            setSuppress(h, false);
        setHostWidth(h, HostWidths[std::size_t(h)]);
        if (IsGraphHost(h) && operatorListHosts().RunResizeHandler)
            operatorListHosts().RunResizeHandler(h);
    }
    clearAllSuppress();
}

// An item checked in the window that holds the list hides it; checked while the list is elsewhere,
// it brings the list over; otherwise the list is shown here, and created if there is none. False
// is returned only when memory runs out during creation.
bool ToggleOperatorList(int here, const QAction *item, const std::function<void()> &holdHere,
                        const std::function<void(bool)> &setItemsChecked)
{
    const TOperatorListHosts &hosts = operatorListHosts();
    // A graph host keeps its picture while the list docks or leaves (no redraw on each resize).
    auto suspend = [&hosts](int window) {
        if (IsGraphHost(window) && hosts.SetSuppressResizeRedraw)
            hosts.SetSuppressResizeRedraw(window, true);
    };
    // Whether this window, given back its width without the list, still holds it on screen.
    auto fits = [here](TFormListeOperateurs *f, bool strict) {
        const int need = f->HostWidths[size_t(here)] + f->ToolWidth;
        const int cap = TFormListeOperateurs::HostWidthCap();
        // The two forms differ only when the sum equals the cap exactly: the strict one then says
        // that it does not fit.
        return strict ? need < cap : need <= cap;
    };
    TFormListeOperateurs *f = FormListeOperateurs();
    if (item && item->isChecked() && f) {
        if (f->CurrentHost() == here) {
            holdHere();
            f->SetToolWindowVisible(false);
            setItemsChecked(false);
            return true;
        }
        suspend(f->CurrentHost());
        // Hiding first gives the other host its width back, so RecordHostWidths reads widths
        // without the list. DockInto then moves a hidden list, and showing it widens this window.
        f->SetToolWindowVisible(false);
        f->RecordHostWidths();
        f->DockInto(here);
        if (fits(f, false))
            holdHere();
        f->SetToolWindowVisible(true);
        return true;
    }
    if (f) {
        if (f->CurrentHost() == here) {
            holdHere();
        } else {
            f->RecordHostWidths();
            f->DockInto(here);
            if (fits(f, true))
                holdHere();
        }
        f->SetToolWindowVisible(true);
    } else {
        holdHere();
        try {
            FormListeOperateurs() = new TFormListeOperateurs();
        } catch (const std::bad_alloc &) {
            delete FormListeOperateurs();
            FormListeOperateurs() = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return false;
        }
        f = FormListeOperateurs();
        // The hosts are measured again just before docking, because DockInto reckons the new width
        // from HostWidths.
        f->RecordHostWidths();
        f->DockInto(here);
        if (fits(f, false))
            holdHere();
        f->SetToolWindowVisible(true);
        // Set only after the first showing. Earlier, SetToolWindowVisible would go through its own
        // widening although DockInto had already widened the host.
        f->OpenedOnce = true;
    }
    setItemsChecked(true);
    return true;
}

} // namespace jorvane
