/*
 * Shows the stored definitions in three lists (functions, constants, tables) and erases the
 * selected ones. Showing the window rebuilds the lists from definitionStore(), and each row
 * carries its definition's index in the store. Selection changes run through listSelectionChanged,
 * which updates the row pictures, to ListViewFoncConstClick, which enables the buttons. The erase
 * button, the menu and the Delete key meet in ButtonEffacerFonctionsClick, which asks and then
 * calls EffacerFonctions; that hands the indices to EraseStoredDefinitions and rebuilds the lists,
 * since the old indices may no longer fit.
 */
#include "catalogue/erasewindow.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "platform/eventhook.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace jorvane {

namespace {

constexpr int IconSize = 16;          // the row pictures
constexpr int IconColumnWidth = IconSize + 4;
constexpr int DefinitionRole = Qt::UserRole;      // the definition the row shows
constexpr int StateImageRole = Qt::UserRole + 1;  // 0..2, +3 while selected
constexpr int CheckedRole = Qt::UserRole + 2;     // follows the selection

// The position in these arrays is the list number used for Panels, ListViews, cmdAll and the row
// pictures, so all must keep the same order.
const char *const listNames[] = {"Fonctions", "Constantes", "Tableaux"};
const char *const listHints[] = {"Sélectionnez les fonctions que vous souhaitez effacer",
                                 "Sélectionnez les constantes que vous souhaitez effacer",
                                 "Sélectionnez les tableaux que vous souhaitez effacer"};

QString eraseHint() { return QStringLiteral("Effacer le ou les opérateurs sélectionnés"); }

// The row pictures: a function's curve, a constant's "c", a table's grid; the selected ones
// (state + 3) in white on the selection colour.
QPixmap rowPicture(int state)
{
    QPixmap picture(IconSize, IconSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // State 4, for example, is a selected constant: 4 >= 3 gives white ink and 4 % 3 = 1 the disc.
    const bool selected = state >= 3;
    const QColor ink = selected ? QColor(Qt::white) : QColor(0, 0, 160);
    p.setPen(QPen(ink, 1.5));
    switch (state % 3) {
    case 0: { // a curve through the box
        QPainterPath path(QPointF(1, 12));
        path.cubicTo(QPointF(5, -2), QPointF(10, 18), QPointF(15, 3));
        p.drawPath(path);
        break;
    }
    case 1: // a disc with a centre point
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(ink);
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        break;
    default: // a 3 x 3 grid
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ink, 1));
        // Lines at 2, 6, 10 and 14 enclose three cells of 4 pixels each way.
        for (int k = 0; k < 4; ++k) {
            p.drawLine(2 + 4 * k, 2, 2 + 4 * k, 14);
            p.drawLine(2, 2 + 4 * k, 14, 2 + 4 * k);
        }
        break;
    }
    return picture;
}

// The icon column drawn by the window: the area in the selection colour (selected rows) or
// the list's colour, the row's picture at x = 1, vertically centred.
class IconColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QRect area(option.rect.left(), option.rect.top(), IconSize + 2,
                         option.rect.height());
        // The whole cell gets the list's colour first, then the 18 pixels of area go over it, so
        // the selection colour stops 2 pixels short of the 20-pixel column.
        painter->fillRect(option.rect, option.palette.base());
        painter->fillRect(area, selected ? TFEffacerFonctions2::SelectionColor()
                                         : option.palette.base().color());
        const int state = index.data(StateImageRole).toInt();
        painter->drawPixmap(option.rect.left() + 1,
                            option.rect.top() + (option.rect.height() - IconSize) / 2,
                            rowPicture(state));
    }
};

QToolButton *toolButton(QWidget *parent, const char *objectName, const QString &text,
                        const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

QColor TFEffacerFonctions2::SelectionColor() { return QColor(160, 0, 160); }

TFEffacerFonctions2::TFEffacerFonctions2(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FEffacerFonctions2"));
    setWindowTitle(QStringLiteral("Effacer certains des opérateurs mémorisés"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);

    // The close button at the top right.
    auto *top = new QHBoxLayout();
    top->addStretch(1);
    cmdExit = toolButton(this, "cmdExit", QStringLiteral("×"),
                         QStringLiteral("Fermer cette fenêtre"));
    top->addWidget(cmdExit);
    outer->addLayout(top);

    PanelMain = new QWidget(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    PanelMain->installEventFilter(this);
    auto *panels = new QVBoxLayout(PanelMain);
    panels->setContentsMargins(2, 2, 2, 2);
    panels->setSpacing(0);
    const char *const panelNames[] = {"PanelFonctions", "PanelConstantes", "PanelTableaux"};
    const char *const labelNames[] = {"LabelFonctions", "LabelConstantes", "LabelTableaux"};
    const char *const allNames[] = {"cmdAllFonctions", "cmdAllConstantes", "cmdAllTableaux"};
    const char *const viewNames[] = {"ListViewFonctions", "ListViewConstantes",
                                     "ListViewTableaux"};
    for (int k = 0; k < ListCount; ++k) {
        QWidget *panel = new QWidget(PanelMain);
        panel->setObjectName(QString::fromLatin1(panelNames[k]));
        panel->installEventFilter(this);
        Panels[std::size_t(k)] = panel;
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto *column = new QVBoxLayout();
        QLabel *label = new QLabel(QString::fromUtf8(listNames[k]), panel);
        label->setObjectName(QString::fromLatin1(labelNames[k]));
        Labels[std::size_t(k)] = label;
        column->addWidget(label);
        QTreeWidget *view = new QTreeWidget(panel);
        view->setObjectName(QString::fromLatin1(viewNames[k]));
        view->setToolTip(QString::fromUtf8(listHints[k]));
        view->setColumnCount(4);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setItemDelegate(new IconColumnDelegate(view));
        view->setIconSize(QSize(IconSize, IconSize));
        view->header()->setStretchLastSection(true);
        // Lowered first, because the style's own minimum section size could keep the fixed icon
        // column wider than its picture needs.
        view->header()->setMinimumSectionSize(IconColumnWidth);
        view->header()->setSectionResizeMode(0, QHeaderView::Fixed);
        view->setColumnWidth(0, IconColumnWidth);
        // Both are watched because keys go to the view itself while mouse presses go to its
        // viewport; listOf accepts either.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        ListViews[std::size_t(k)] = view;
        column->addWidget(view, 1);
        row->addLayout(column, 1);
        QToolButton *all = toolButton(panel, allNames[k], QStringLiteral("Tout"),
                                      QStringLiteral("Tout sélectionner"));
        all->setEnabled(false);
        cmdAll[std::size_t(k)] = all;
        // The "Tout sélectionner" item is centred vertically on its list.
        auto *side = new QVBoxLayout();
        side->addStretch(1);
        side->addWidget(all);
        side->addStretch(1);
        row->addLayout(side);
        panels->addWidget(panel, 1);
        connect(all, &QToolButton::clicked, this, [this, k] { cmdAllClick(k); });
        connect(view, &QTreeWidget::itemSelectionChanged, this,
                [this, k] { listSelectionChanged(k); });
    }
    outer->addWidget(PanelMain, 1);

    TBItemAllSelectShortCut = new QAction(QStringLiteral("Tout sélectionner"), this);
    TBItemAllSelectShortCut->setObjectName(QStringLiteral("TBItemAllSelectShortCut"));
    TBItemAllSelectShortCut->setShortcut(QKeySequence::SelectAll);
    // The shortcut works only while the focus is in this window or one of its children, and
    // TBItemAllSelectShortCutClick then picks the list that has it.
    TBItemAllSelectShortCut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(TBItemAllSelectShortCut);
    connect(TBItemAllSelectShortCut, &QAction::triggered, this,
            &TFEffacerFonctions2::TBItemAllSelectShortCutClick);

    // The right-click menu of the lists.
    TBSubmenuItemEffacer = new QMenu(QStringLiteral("Effacer"), this);
    TBSubmenuItemEffacer->setObjectName(QStringLiteral("TBSubmenuItemEffacer"));
    TBItemEffacerPopup = TBSubmenuItemEffacer->addAction(QStringLiteral("Effacer"));
    TBItemEffacerPopup->setObjectName(QStringLiteral("TBItemEffacerPopup"));
    TBItemEffacerPopup->setToolTip(eraseHint());
    connect(TBItemEffacerPopup, &QAction::triggered, this,
            [this] { ButtonEffacerFonctionsClick(true); });

    // The bottom tool bar: erase, close.
    auto *bottom = new QHBoxLayout();
    ButtonEffacerFonctions = toolButton(this, "ButtonEffacerFonctions", QStringLiteral("Effacer"),
                                        eraseHint());
    ButtonEffacerFonctions->setEnabled(false);
    TBItemExit = toolButton(this, "TBItemExit", QStringLiteral("Fermer"),
                            QStringLiteral("Fermer cette fenêtre"));
    bottom->addWidget(ButtonEffacerFonctions);
    bottom->addStretch(1);
    bottom->addWidget(TBItemExit);
    outer->addLayout(bottom);
    connect(ButtonEffacerFonctions, &QToolButton::clicked, this,
            [this] { ButtonEffacerFonctionsClick(true); });
    connect(cmdExit, &QToolButton::clicked, this, &TFEffacerFonctions2::cmdExitClick);
    connect(TBItemExit, &QToolButton::clicked, this, &TFEffacerFonctions2::cmdExitClick);

    resize(560, 420);
    PanelMain->setMinimumSize(240, 180);
}

// Links are cut before the child lists go, so their last signals reach no handler of a
// half-destroyed window. The global pointer is cleared only if it still names this window, which
// leaves another one's entry alone.
TFEffacerFonctions2::~TFEffacerFonctions2()
{
    EndLinksToWindow(this);
    if (FEffacerFonctions2() == this)
        FEffacerFonctions2() = nullptr;
}

void TFEffacerFonctions2::ListeDesFonctions()
{
    for (int k = 0; k < ListCount; ++k) {
        // Clearing a list with a selection would otherwise call listSelectionChanged in the middle
        // of the rebuild.
        QSignalBlocker block(ListViews[std::size_t(k)]);
        ListViews[std::size_t(k)]->clear();
        cmdAll[std::size_t(k)]->setEnabled(false);
    }
    const TDefinitionStore &store = definitionStore();
    const TOperatorTable &t = operatorTable();
    // The smaller of the declared count and the heads really held, and never below 0, so the loops
    // cannot index past DefinitionHeads.
    const int count = std::max(0, std::min(store.DefinitionCount,
                                           int(store.DefinitionHeads.size())));
    // List order; definitions at the same position in definition order.
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    // A definition without an entry in DefinitionListOrder sorts to the end. With four definitions
    // and list positions 2, 0, 2 the keys are 2, 0, 2 and the largest int, so the order becomes 1,
    // 0, 2, 3; the stable sort keeps 0 before 2.
    const auto position = [&](int i) {
        return std::size_t(i) < store.DefinitionListOrder.size()
                   ? store.DefinitionListOrder[std::size_t(i)]
                   : std::numeric_limits<int>::max();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return position(a) < position(b); });
    for (int i : order) {
        const QString &head = store.DefinitionHeads[i];
        // Tables are the default. A head with "(" is a function; without one, the operator table
        // decides, and only a valid row whose result is or_Cons makes a constant. A head the table
        // does not know therefore lands among the tables.
        int kind = lkTableaux;
        if (head.contains(QLatin1Char('('))) {
            kind = lkFonctions;
        } else {
            const int row = SearchOperatorIndex(head);
            if (t.validRow(row) && std::size_t(row) < t.OpResult.size()
                && t.OpResult[std::size_t(row)] == or_Cons)
                kind = lkConstantes;
        }
        QTreeWidget *view = ListViews[std::size_t(kind)];
        auto *item = new QTreeWidgetItem();
        item->setText(1, head);
        item->setText(2, QStringLiteral(" = "));
        item->setText(3, i < store.DefinitionTexts.size() ? store.DefinitionTexts[i] : QString());
        // This index into the store, not the row number, is what SelectDefinition, DefinitionOfRow
        // and EffacerFonctions use, because sorting and the split into lists break any match
        // between the two.
        item->setData(0, DefinitionRole, i);
        item->setData(0, StateImageRole, kind);
        item->setData(0, CheckedRole, false);
        QSignalBlocker block(view);
        view->addTopLevelItem(item);
        cmdAll[std::size_t(kind)]->setEnabled(true);
    }
    for (QTreeWidget *view : ListViews) {
        // Done after filling, as the widths depend on the rows; the last column stretches over
        // what is left.
        view->resizeColumnToContents(1);
        view->resizeColumnToContents(2);
        view->setColumnWidth(0, IconColumnWidth);
    }
    ButtonEffacerFonctions->setEnabled(false);
    // A hidden window is left alone: showEvent lays out the panels when it appears.
    if (isVisible())
        LayoutPanels();
}

// Hides the panel of an empty list, so the others take its height. With nothing stored all three
// vanish and NonEmptyLists is 0.
void TFEffacerFonctions2::LayoutPanels()
{
    NonEmptyLists = 0;
    for (int k = 0; k < ListCount; ++k) {
        const bool rows = ListViews[std::size_t(k)]->topLevelItemCount() > 0;
        Panels[std::size_t(k)]->setVisible(rows);
        NonEmptyLists += rows ? 1 : 0;
    }
    // The visible panels share the height equally (the layout gives each the same stretch).
}

// closing_ is still true from the last close, and ListViewFoncConstClick would ignore selections
// if it were not reset. The lists are filled before LayoutPanels, which counts their rows.
void TFEffacerFonctions2::showEvent(QShowEvent *event)
{
    closing_ = false;
    ListeDesFonctions();
    LayoutPanels();
    TModalForm::showEvent(event);
}

int TFEffacerFonctions2::listOf(QObject *object) const
{
    for (int k = 0; k < ListCount; ++k)
        if (object == ListViews[std::size_t(k)] || object == ListViews[std::size_t(k)]->viewport())
            return k;
    return -1;
}

// Rewrites all the rows of the list rather than tracking which changed: in list 1 a row goes from
// picture 1 to 4 when selected and back to 1 afterwards. Setting item data does not send
// itemSelectionChanged, so this does not call itself again.
void TFEffacerFonctions2::listSelectionChanged(int list)
{
    QTreeWidget *view = ListViews[std::size_t(list)];
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = view->topLevelItem(r);
        const bool selected = item->isSelected();
        // The state picture moves by 3 with the selection; the check mark follows it.
        item->setData(0, StateImageRole, list + (selected ? 3 : 0));
        item->setData(0, CheckedRole, selected);
    }
    ListViewFoncConstClick();
}

void TFEffacerFonctions2::ListViewFoncConstClick()
{
    if (closing_)
        return;
    bool any = false;
    for (int k = 0; k < ListCount; ++k) {
        QTreeWidget *view = ListViews[std::size_t(k)];
        const int selected = int(view->selectedItems().size());
        // "Tout" is offered while some row is still unselected: 2 of 5 gives enabled, 5 of 5
        // disabled, and an empty list, with 0 < 0, disabled.
        cmdAll[std::size_t(k)]->setEnabled(selected < view->topLevelItemCount());
        any = any || selected > 0;
    }
    ButtonEffacerFonctions->setEnabled(any);
}

// Clears every selection. The buttons are also set here directly, because clearSelection sends no
// signal when nothing was selected and ListViewFoncConstClick does nothing while closing_ is set.
void TFEffacerFonctions2::PanelMainClick()
{
    for (int k = 0; k < ListCount; ++k) {
        QTreeWidget *view = ListViews[std::size_t(k)];
        view->clearSelection();
        cmdAll[std::size_t(k)]->setEnabled(view->topLevelItemCount() > 0);
    }
    ButtonEffacerFonctions->setEnabled(false);
}

void TFEffacerFonctions2::cmdAllClick(int list)
{
    if (list < 0 || list >= ListCount)
        return;
    QTreeWidget *view = ListViews[std::size_t(list)];
    view->selectAll();
    if (view->topLevelItemCount() > 0) {
        ButtonEffacerFonctions->setEnabled(true);
        cmdAll[std::size_t(list)]->setEnabled(false);
    }
}

// The shortcut serves the list with the focus; with the focus elsewhere nothing happens.
void TFEffacerFonctions2::TBItemAllSelectShortCutClick()
{
    for (int k = 0; k < ListCount; ++k)
        if (ListViews[std::size_t(k)]->hasFocus()) {
            cmdAllClick(k);
            return;
        }
}

// Makes the row of definition index the only selected one. The old selection is cleared only once
// the row has been found, so a false result leaves it untouched.
bool TFEffacerFonctions2::SelectDefinition(int index)
{
    for (int k = 0; k < ListCount; ++k) {
        QTreeWidget *view = ListViews[std::size_t(k)];
        for (int r = 0; r < view->topLevelItemCount(); ++r)
            if (view->topLevelItem(r)->data(0, DefinitionRole).toInt() == index) {
                PanelMainClick();
                view->topLevelItem(r)->setSelected(true);
                return true;
            }
    }
    return false;
}

// topLevelItem gives null for a row out of range, which turns into -1 like a bad list number.
int TFEffacerFonctions2::DefinitionOfRow(int list, int row) const
{
    if (list < 0 || list >= ListCount)
        return -1;
    const QTreeWidgetItem *item = ListViews[std::size_t(list)]->topLevelItem(row);
    return item ? item->data(0, DefinitionRole).toInt() : -1;
}

QStringList TFEffacerFonctions2::HeadsOf(int list) const
{
    QStringList heads;
    if (list < 0 || list >= ListCount)
        return heads;
    const QTreeWidget *view = ListViews[std::size_t(list)];
    for (int r = 0; r < view->topLevelItemCount(); ++r)
        heads << view->topLevelItem(r)->text(1);
    return heads;
}

// Any answer but Yes stops before anything is erased. With confirm false the question is skipped.
void TFEffacerFonctions2::ButtonEffacerFonctionsClick(bool confirm)
{
    if (confirm
        && dialogs().MessageDlgDSA(
               EraseSomeOperatorsDialogId,
               QStringLiteral("Etes-vous sûr de vouloir effacer le ou les opérateurs "
                              "sélectionnés de la mémoire ?"),
               QStringLiteral("Effacement d'opérateurs mémorisés..."),
               TMsgDlgType::mtConfirmation, mbYes | mbNo)
               != mrYes)
        return;
    EffacerFonctions();
}

void TFEffacerFonctions2::EffacerFonctions()
{
    // The indices are copied out of the rows first, since ListeDesFonctions deletes the rows
    // afterwards.
    std::vector<int> selected;
    for (QTreeWidget *view : ListViews)
        for (QTreeWidgetItem *item : view->selectedItems())
            selected.push_back(item->data(0, DefinitionRole).toInt());
    if (selected.empty())
        return;
    const TEraseResult result = EraseStoredDefinitions(selected);
    // A busy result returns with the lists and the selection unchanged, so the user can try again.
    if (result.Busy)
        return;
    ShowEraseMessages(result);
    // After a refusal too, the lists are rebuilt, so they show what the store now holds.
    ListeDesFonctions();
    LayoutPanels();
    ButtonEffacerFonctions->setEnabled(false);
}

void TFEffacerFonctions2::cmdExitClick()
{
    // Set before closing so that late selection changes no longer touch the buttons.
    closing_ = true;
    SetModalResult(mrOk);
    if (isVisible())
        close();
}

// Covers a close that does not come from the buttons, such as the title bar's, so the form ends
// with mrOk either way.
void TFEffacerFonctions2::closeEvent(QCloseEvent *event)
{
    closing_ = true;
    SetModalResult(mrOk);
    TModalForm::closeEvent(event);
}

bool TFEffacerFonctions2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == PanelMain
            || std::find(Panels.begin(), Panels.end(), watched) != Panels.end()) {
            PanelMainClick();
            return false;
        }
        const int list = listOf(watched);
        if (list >= 0 && mouse->button() == Qt::RightButton) {
            QTreeWidget *view = ListViews[std::size_t(list)];
            // With rows selected, the menu opens and the press is swallowed; passed on, it would
            // let the view change the selection the menu is about to act on. With none selected
            // the press takes its normal way.
            if (!view->selectedItems().isEmpty()) {
                TBSubmenuItemEffacer->popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyPress && listOf(watched) >= 0) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Delete is swallowed even when the erase button is off, so the view never sees it. The
        // button's state stands for whether anything is selected.
        if (key->key() == Qt::Key_Delete) {
            if (ButtonEffacerFonctions->isEnabled())
                ButtonEffacerFonctionsClick(true);
            return true;
        }
    }
    return TModalForm::eventFilter(watched, event);
}

// Returns a reference to the pointer itself, so callers can set it and the destructor can clear
// it.
TFEffacerFonctions2 *&FEffacerFonctions2()
{
    static TFEffacerFonctions2 *window = nullptr;
    return window;
}

// Shows one message per unknown head, all with the same text since the head is not part of it,
// then the refusal with its dependants. A result with neither shows nothing.
void ShowEraseMessages(const TEraseResult &result, const QString &unknownPrefix)
{
    for (std::size_t k = 0; k < result.UnknownHeads.size(); ++k)
        ShowMessageReset(unknownPrefix + QStringLiteral("IOp=-1"));
    if (!result.RefusedName.isEmpty())
        dialogs().ShowMessage(EraseRefusalText(result.RefusedName, result.Dependants),
                              QStringLiteral("Effacement impossible..."));
}

} // namespace jorvane
