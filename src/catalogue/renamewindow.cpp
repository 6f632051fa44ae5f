/*
 * Shows the stored operators in three lists and lets one be renamed in place or described.
 * RunRenameWindow creates the window, publishes it through FRenommerOp and runs it modally;
 * showing it fills the lists from the definition store. A selection in one list clears the other
 * two, so the commands act on a single row. A rename starts with editItem, passes through
 * NameEditDelegate, which holds the typed text until the editor is closed, and ends in
 * ListViewEdited, which asks for the rename and rereads the captions. Renames asked elsewhere
 * arrive through FollowRename.
 */
#include "catalogue/renamewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

#include "catalogue/describedialog.h"
#include "common/program/dialogs.h"
#include "controls/widgets/storedtext.h"
#include "documents/documentcommands.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatortable.h"
#include "platform/eventhook.h"

namespace jorvane {

namespace {

// The picture column: the state pictures' width, and what the name column adds to it.
constexpr int ImageWidth = 16;
// Column 0 is 16 + 63 = 79 pixels wide; the constructor counts the same sum into the window's
// minimum width.
constexpr int NameColumnExtra = 63;
constexpr int EqualsColumnWidth = 24;
constexpr int ListHeight = 110;
constexpr int RenameDesignWidth = 460;

// The rows' pictures: function, constant, table; the same three again for a selected row.
std::array<QIcon, 6> makeStateImages()
{
    // Indexes 0 to 2 are the plain pictures and 3 to 5 the selected ones, so k % 3 gives the kind:
    // k = 4 draws the green "c" of a constant on the yellow ground.
    std::array<QIcon, 6> icons;
    const char *marks[3] = {"f", "c", "[]"};
    const QColor colours[3] = {QColor(0, 0, 160), QColor(0, 120, 0), QColor(150, 60, 0)};
    for (int k = 0; k < 6; ++k) {
        QPixmap p(ImageWidth, ImageWidth);
        p.fill(k < 3 ? QColor(Qt::white) : QColor(255, 230, 120));
        QPainter g(&p);
        g.setPen(QColor(128, 128, 128));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the given size, so 15
        // keeps the frame inside the 16-pixel picture.
        g.drawRect(0, 0, ImageWidth - 1, ImageWidth - 1);
        g.setPen(colours[k % 3]);
        QFont font = g.font();
        font.setPixelSize(11);
        font.setBold(true);
        g.setFont(font);
        g.drawText(QRect(0, 0, ImageWidth, ImageWidth), Qt::AlignCenter, QString::fromLatin1(marks[k % 3]));
        // The painter is ended before the pixmap goes into the icon: a pixmap should not be copied
        // while a painter is still active on it.
        g.end();
        icons[std::size_t(k)] = QIcon(p);
    }
    return icons;
}

// The in-place edit of a row's name: the window learns when it begins, and the text it ends
// with once the view has released the editor. A refusal's message box takes the focus: with
// the editor still open, losing it would commit the same text a second time.
class NameEditDelegate : public QStyledItemDelegate {
public:
    // The list owns the delegate as its QObject parent; the delegate keeps plain pointers to the
    // list and the window, both of which outlive it.
    NameEditDelegate(TFRenommerOp *window, QTreeWidget *list)
        : QStyledItemDelegate(list), window_(window), list_(list)
    {
        // The connection is queued, so the rename runs from the event loop after the view has
        // finished closing the editor, not inside the view's own call.
        connect(
            this, &QAbstractItemDelegate::closeEditor, this,
            [this] {
                // An edit given up with Escape closes the editor without setModelData, so nothing
                // is pending and the row keeps its caption.
                if (!pending_)
                    return;
                // Cleared before the window is called: a message box there runs its own event
                // loop, and another closeEditor arriving meanwhile must not deliver the same text
                // again.
                pending_ = false;
                // The row was kept as a number, not as a pointer, so it is looked up again here;
                // if the list no longer has that row, the edit is dropped.
                if (QTreeWidgetItem *item = list_->topLevelItem(pendingRow_))
                    window_->ListViewEdited(item, pendingText_);
            },
            Qt::QueuedConnection);
    }

    // Called by the view when editItem opens the editor. Only the name column gets one; for the
    // others a null editor means no edit.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != 0)
            return nullptr;
        // The window must note the old name now, while the caption still shows it; ListViewEdited
        // compares the typed text with it later.
        if (QTreeWidgetItem *item = list_->topLevelItem(index.row()))
            window_->ListViewEditing(item);
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The new name goes into documents and operator files.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            KeepStoredText(line);
        return editor;
    }

    // Called by the view on a commit, before closeEditor. It leaves the model untouched and only
    // stores the row and the text for the queued handler, so a refused name never appears in the
    // list.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The window writes the caption itself once the rename is decided.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            pending_ = true;
            pendingRow_ = index.row();
            pendingText_ = line->text();
        }
    }

private:
    TFRenommerOp *window_;
    QTreeWidget *list_;
    // These three are mutable because setModelData is const in Qt's interface, yet has to leave
    // its result for the closeEditor handler.
    mutable bool pending_ = false;
    mutable int pendingRow_ = -1;
    mutable QString pendingText_;
};

// The picture index kept in the row's user data: 0 to 2 for a plain row, 3 to 5 for a selected
// one; its remainder by 3 is the kind of operator.
int stateImageOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toInt(); }

QString nameOfHead(const QString &head) { return OperatorListEntryName(head); }

} // namespace

// Held through a pointer so that the header needs only the forward declaration; the destructor is
// defined below, where the type is complete. The pictures are painted once for each window.
struct TFRenommerOpImages {
    std::array<QIcon, 6> Icons = makeStateImages();
};

// Builds the widgets and connects them, but leaves the lists empty: showEvent fills them, so the
// rows are read from the store at the moment the window appears.
TFRenommerOp::TFRenommerOp(QWidget *owner)
    : TModalForm(owner), images_(std::make_unique<TFRenommerOpImages>())
{
    setObjectName(QStringLiteral("FRenommerOp"));
    setWindowTitle(QStringLiteral("Renommer un opérateur mémorisé/modifier sa description"));
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A plain QWidget has no click signal, so eventFilter watches the panel's mouse presses and
    // turns them into Panel1Click.
    Panel1->installEventFilter(this);
    formLayout->addWidget(Panel1);
    auto *panel = new QVBoxLayout(Panel1);

    auto *bar = new QHBoxLayout;
    TBToolbar1 = new QToolBar(Panel1);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    ButtonRenommerFonctions = TBToolbar1->addAction(QStringLiteral("Renommer"));
    ButtonRenommerFonctions->setObjectName(QStringLiteral("ButtonRenommerFonctions"));
    ButtonRenommerFonctions->setToolTip(QStringLiteral("renommer l'opérateur sélectionné"));
    TBToolbar3 = new QToolBar(Panel1);
    TBToolbar3->setObjectName(QStringLiteral("TBToolbar3"));
    const QString describeHint =
        QStringLiteral("ajouter/modifier une description personnalisée de l'opérateur sélectionné");
    TBItemDecrire = TBToolbar3->addAction(QStringLiteral("Décrire"));
    TBItemDecrire->setObjectName(QStringLiteral("TBItemDecrire"));
    TBItemDecrire->setToolTip(describeHint);
    cmdExit = new QToolButton(Panel1);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("X"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre"));
    bar->addWidget(TBToolbar1);
    bar->addWidget(TBToolbar3);
    bar->addStretch(1);
    bar->addWidget(cmdExit);
    panel->addLayout(bar);

    Label1 = new QLabel(QStringLiteral("Fonctions"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListViewFonctions = makeList("ListViewFonctions",
                                 QStringLiteral("Sélectionnez la fonction que vous voulez renommer ou décrire"));
    Label2 = new QLabel(QStringLiteral("Constantes"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    ListViewConstantes = makeList(
        "ListViewConstantes", QStringLiteral("Sélectionnez la constante que vous souhaitez renommer ou décrire"));
    Label3 = new QLabel(QStringLiteral("Tableaux"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    ListViewTableaux = makeList("ListViewTableaux",
                                QStringLiteral("Sélectionnez le tableau que vous souhaitez renommer ou décrire"));
    for (auto [label, list] : {std::pair{Label1, ListViewFonctions}, std::pair{Label2, ListViewConstantes},
                               std::pair{Label3, ListViewTableaux}}) {
        panel->addWidget(label);
        panel->addWidget(list);
    }

    // The lists' right-click menu.
    TBSubmenuItemRenommer = new QMenu(QStringLiteral("Renommer"), this);
    TBSubmenuItemRenommer->setObjectName(QStringLiteral("TBSubmenuItemRenommer"));
    TBItemRenommerPopup = TBSubmenuItemRenommer->addAction(QStringLiteral("Renommer"));
    TBItemRenommerPopup->setObjectName(QStringLiteral("TBItemRenommerPopup"));
    TBItemDecrirePopup = TBSubmenuItemRenommer->addAction(QStringLiteral("Décrire"));
    TBItemDecrirePopup->setObjectName(QStringLiteral("TBItemDecrirePopup"));
    TBItemDecrirePopup->setToolTip(describeHint);

    // The toolbar and the right-click menu have separate actions but share the two handlers, so
    // both ways into a command behave alike.
    connect(ButtonRenommerFonctions, &QAction::triggered, this, &TFRenommerOp::ButtonRenommerFonctionsClick);
    connect(TBItemRenommerPopup, &QAction::triggered, this, &TFRenommerOp::ButtonRenommerFonctionsClick);
    connect(TBItemDecrire, &QAction::triggered, this, &TFRenommerOp::TBItemDecrireClick);
    connect(TBItemDecrirePopup, &QAction::triggered, this, &TFRenommerOp::TBItemDecrireClick);
    connect(cmdExit, &QToolButton::clicked, this, &TFRenommerOp::cmdExitClick);
    // Ctrl+F closes the window, as every window of the program.
    auto *closeItem = new QAction(this);
    closeItem->setObjectName(QStringLiteral("TBItemClose"));
    closeItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(closeItem);
    connect(closeItem, &QAction::triggered, this, &TFRenommerOp::cmdExitClick);

    // No row is selected yet; ListViewFoncConstEffacerClick enables the two commands once one is.
    ButtonRenommerFonctions->setEnabled(false);
    TBItemDecrire->setEnabled(false);

    // The height is the panel's; only the width changes.
    resize(RenameDesignWidth, sizeHint().height());
    // Fixed at the height the layout asked for, which the three lists of constant height
    // determine.
    setFixedHeight(height());
    // 16 + 63 + 24 + 60 = 163 pixels: the name and equals columns in full, and 60 pixels for the
    // rest.
    setMinimumWidth(ImageWidth + NameColumnExtra + EqualsColumnWidth + 60);
    RenamedFlag = false;
}

// Links are ended first, so that signals sent while the child widgets are destroyed do not call
// handlers of a half-destroyed window. The shared pointer is cleared only if it still names this
// window.
TFRenommerOp::~TFRenommerOp()
{
    EndLinksToWindow(this);
    if (FRenommerOp() == this)
        FRenommerOp() = nullptr;
}

// Builds one of the three lists, all alike, and ties its signals to the shared handlers with the
// list itself as the sender argument.
QTreeWidget *TFRenommerOp::makeList(const char *name, const QString &hint)
{
    auto *list = new QTreeWidget(Panel1);
    list->setObjectName(QString::fromLatin1(name));
    list->setToolTip(hint);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Nom"), QString(), QString()});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens the editor by itself: an edit begins only when
    // ButtonRenommerFonctionsClick calls editItem.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(ImageWidth, ImageWidth));
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    list->setFixedHeight(ListHeight);
    list->setItemDelegate(new NameEditDelegate(this, list));
    // With this policy Qt sends customContextMenuRequested instead of a context menu event, and
    // ListViewMouseDown decides whether the menu opens.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { ListViewSelectItem(list); });
    connect(list, &QTreeWidget::itemClicked, this, [this, list] { ListViewFoncConstEffacerClick(list); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { ListViewFoncConstEffacerClick(list); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &at) { ListViewMouseDown(list, at); });
    return list;
}

void TFRenommerOp::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance after the window was
    // minimised; refilling then would lose the user's selection.
    if (event->spontaneous())
        return;
    ListeDesFonctions();
    for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
        list->viewport()->update();
}

// Fills each list from the store and gives the rows their plain pictures. Existing rows are
// deleted, so pointers to items do not survive a call.
void TFRenommerOp::ListeDesFonctions()
{
    const TFRenommerOpImages &images = *images_;
    // Clearing a list that has a selected row would otherwise call the selection handler in the
    // middle of the refill; the blockers release the signals when the method returns.
    const QSignalBlocker b1(ListViewFonctions), b2(ListViewConstantes), b3(ListViewTableaux);
    // The order must match makeStateImages: the position k serves as the picture index of the
    // rows, while Class is what the store's listing is asked for.
    const struct {
        QTreeWidget *List;
        int Class;
    } kinds[3] = {{ListViewFonctions, 7}, {ListViewConstantes, 8}, {ListViewTableaux, 9}};
    const TDefinitionStore &store = definitionStore();
    for (int k = 0; k < 3; ++k) {
        QTreeWidget *list = kinds[k].List;
        list->clear();
        list->setColumnWidth(0, ImageWidth + NameColumnExtra);
        list->setColumnWidth(1, EqualsColumnWidth);
        list->header()->setMinimumSectionSize(ImageWidth + 3);
        QList<QTreeWidgetItem *> items;
        // The listing gives the order of the rows, and d.Index leads to both the head and the text
        // of the same definition.
        for (const TListedDefinition &d : OperatorListStoredDefinitions(kinds[k].Class)) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, nameOfHead(store.DefinitionHeads.value(d.Index)));
            item->setText(1, QStringLiteral(" = "));
            item->setText(2, store.DefinitionTexts.value(d.Index));
            // The editable flag is needed although no trigger is set: without it editItem would
            // open no editor.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
            item->setData(0, Qt::UserRole, k);
            item->setIcon(0, images.Icons[std::size_t(k)]);
            items << item;
        }
        list->addTopLevelItems(items);
    }
    // Nothing is selected after a refill.
    ButtonRenommerFonctions->setEnabled(false);
    TBItemDecrire->setEnabled(false);
}

// Row k is matched with the k-th definition of its class, so this holds as long as the order has
// not changed since the fill. The rows are kept, and with them the selection and scroll position,
// which ListeDesFonctions would lose.
void TFRenommerOp::UpdateItemsCaptions()
{
    const TDefinitionStore &store = definitionStore();
    const std::pair<QTreeWidget *, int> kinds[3] = {
        {ListViewFonctions, 7}, {ListViewConstantes, 8}, {ListViewTableaux, 9}};
    for (const auto &[list, storedClass] : kinds) {
        const std::vector<TListedDefinition> defs = OperatorListStoredDefinitions(storedClass);
        // If the store and the list differ in length, only the rows both have are rewritten; the
        // others wait for the next refill.
        const int n = std::min(int(defs.size()), list->topLevelItemCount());
        for (int k = 0; k < n; ++k) {
            QTreeWidgetItem *item = list->topLevelItem(k);
            item->setText(0, nameOfHead(store.DefinitionHeads.value(defs[std::size_t(k)].Index)));
            item->setText(2, store.DefinitionTexts.value(defs[std::size_t(k)].Index));
        }
    }
}

// True once the window has been told to end its modal run; selection changes from then on no
// longer touch the commands.
bool TFRenommerOp::closing() const { return ModalResult() == mrOk; }

QTreeWidget *TFRenommerOp::listOf(QTreeWidgetItem *item) const
{
    return item ? qobject_cast<QTreeWidget *>(item->treeWidget()) : nullptr;
}

// Recomputes each row's picture from its selection state, then lets ListViewFoncConstEffacerClick
// settle the other lists and the commands.
void TFRenommerOp::ListViewSelectItem(QTreeWidget *sender)
{
    const TFRenommerOpImages &images = *images_;
    for (int k = 0; k < sender->topLevelItemCount(); ++k) {
        QTreeWidgetItem *item = sender->topLevelItem(k);
        // The remainder brings back the kind, then 3 is added for a selected row: a constant goes
        // from 1 to 4 when selected and from 4 to 1 when deselected.
        const int state = stateImageOf(item) % 3 + (item->isSelected() ? 3 : 0);
        if (stateImageOf(item) != state) {
            item->setData(0, Qt::UserRole, state);
            item->setIcon(0, images.Icons[std::size_t(state)]);
        }
    }
    ListViewFoncConstEffacerClick(sender);
}

void TFRenommerOp::ListViewFoncConstEffacerClick(QTreeWidget *sender)
{
    // Clearing another list's selection comes back here for that list: only the outer call acts.
    if (closing() || selecting_)
        return;
    // While this is set, clearing the other lists still runs ListViewSelectItem for them, so their
    // pictures go back to plain, but their nested calls here return at once.
    selecting_ = true;
    // A sender without a selection clears nothing: otherwise a list that has just been emptied
    // would wipe the row selected in another one.
    if (sender && !sender->selectedItems().isEmpty())
        for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
            if (list != sender)
                list->clearSelection();
    selecting_ = false;
    // Looks at the three lists, not just the sender, because the selected row may be in a list
    // that sent nothing.
    bool any = false;
    for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
        any = any || !list->selectedItems().isEmpty();
    ButtonRenommerFonctions->setEnabled(any);
    TBItemDecrire->setEnabled(any);
}

// The flag spares the nested calls from the lists; their pictures are still refreshed through
// ListViewSelectItem, and the commands are disabled here directly.
void TFRenommerOp::Panel1Click()
{
    selecting_ = true;
    for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
        list->clearSelection();
    selecting_ = false;
    ButtonRenommerFonctions->setEnabled(false);
    TBItemDecrire->setEnabled(false);
}

// The menu opens only over a list that has a selected row. The position comes in the viewport's
// coordinates, hence the mapping from the viewport.
void TFRenommerOp::ListViewMouseDown(QTreeWidget *list, const QPoint &at)
{
    if (list->selectedItems().isEmpty())
        return;
    TBSubmenuItemRenommer->popup(list->viewport()->mapToGlobal(at));
}

// At most one row is selected over the three lists, so the loops open at most one editor; the call
// returns while the edit is still open.
void TFRenommerOp::ButtonRenommerFonctionsClick()
{
    for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
        for (QTreeWidgetItem *item : list->selectedItems()) {
            list->setFocus();
            list->editItem(item, 0);
        }
}

void TFRenommerOp::ListViewEditing(QTreeWidgetItem *item) { RenameOldName = item->text(0); }

// Receives the text once the editor has closed. The caption still shows the old name here, because
// the delegate wrote nothing into the row.
void TFRenommerOp::ListViewEdited(QTreeWidgetItem *item, const QString &newText)
{
    RenamedFlag = false;
    // Names are compared in lower case and the new one is passed on in lower case, so typing
    // "AIRE" over "aire" counts as no change.
    const QString text = newText.toLower();
    const QString oldName = RenameOldName.toLower();
    bool accepted = false;
    // The same name again renames nothing (the rename would refuse it as a name in use), and
    // nothing is renamed while a computation may be using the operators.
    if (!text.isEmpty() && text != oldName && busyState().CanChangeWorkspace()) {
        bool changed = false;
        // The caller value makes FollowRename return at once; the captions are refreshed at the
        // end of this method instead, when the outcome is known.
        RenameUserOperateur(RenameOldName, text, accepted, changed, TRenameCaller::RenameDialog);
        RenamedFlag = accepted;
        if (accepted)
            documentWindows().SetModified(true);
    }
    if (!accepted) {
        item->setText(0, oldName);
        if (QTreeWidget *list = listOf(item))
            list->viewport()->update();
    }
    // After an accepted rename the captions are reread from the store, in all three lists:
    // definitions of other operators may mention the renamed one.
    if (RenamedFlag)
        UpdateItemsCaptions();
}

// Since one list at most has a selection, the loops find a single name; both commands that lead
// here need a selected row to be reachable.
void TFRenommerOp::TBItemDecrireClick()
{
    QString name;
    for (QTreeWidget *list : {ListViewFonctions, ListViewConstantes, ListViewTableaux})
        for (QTreeWidgetItem *item : list->selectedItems())
            name = item->text(0);
    DescribeStoredOperator(this, name);
}

// Setting the modal result ends ShowModal in RunRenameWindow, which then destroys the window;
// nothing is closed or deleted here.
void TFRenommerOp::cmdExitClick() { SetModalResult(mrOk); }

// Closing from the title bar also has to set the result, otherwise the modal run would not learn
// that the window is done.
void TFRenommerOp::closeEvent(QCloseEvent *event)
{
    if (ModalResult() != mrOk)
        SetModalResult(mrOk);
    event->accept();
}

void TFRenommerOp::reject() { SetModalResult(mrOk); }

// The filter only observes the press and passes the event on, so the panel still receives it.
bool TFRenommerOp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress)
        Panel1Click();
    return TModalForm::eventFilter(watched, event);
}

// Returns a reference, so that RunRenameWindow and the destructor can assign the pointer as well
// as read it; null means no window exists.
TFRenommerOp *&FRenommerOp()
{
    static TFRenommerOp *window = nullptr;
    return window;
}

// Keeps to one window at a time: while the pointer is set, a second call only brings the existing
// window forward and does not wait for it.
void RunRenameWindow(QWidget *owner)
{
    if (TFRenommerOp *w = FRenommerOp()) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    std::unique_ptr<TFRenommerOp> window;
    try {
        window = std::make_unique<TFRenommerOp>(owner);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    // Published before the modal run, because FollowRename and a second command look for the
    // window while ShowModal is still running.
    FRenommerOp() = window.get();
    window->ShowModal();
    // Cleared before the unique_ptr destroys the window on return, so nobody finds it during its
    // destruction.
    FRenommerOp() = nullptr;
}

// The names are not needed: the captions are read again from the store, so the store must already
// hold the new name when this is called.
void FollowRename(const QString &, const QString &, TRenameCaller caller)
{
    // The rename window's own rename refreshes it when the rename returns.
    if (caller == TRenameCaller::RenameDialog)
        return;
    if (TFRenommerOp *w = FRenommerOp(); w && w->isVisible())
        w->UpdateItemsCaptions();
}

} // namespace jorvane
