// The viewer of the drawn functions' values: one page per function, copies of the selected
// rows, and the saves of the page's function.
#include "graphwidgets/tables/valuetables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/program/dialogs.h"
#include "controls/widgets/textfit.h"
#include "platform/eventhook.h"
#include "platform/windowplacement.h"

namespace jorvane {

// Builds the controls but no page: the pages come from FormShow. The clicks go through lambdas
// because some of the handlers are virtual; by the time one can fire, the derived viewer is
// complete. Qt::Window keeps the viewer a window of its own even though it has a parent.
TFViewTabBase::TFViewTabBase(std::unique_ptr<IValueTablesOwner> owner, QWidget *parent, const QString &title)
    : QWidget(parent, Qt::Window), Graphiques(std::move(owner))
{
    setWindowTitle(title);
    auto *root = new QVBoxLayout(this);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBItemCopy = new QMenu(QStringLiteral("Copier"), this);
    TBItemCopy->setObjectName(QStringLiteral("TBItemCopy"));
    TBItemCopy->menuAction()->setObjectName(QStringLiteral("TBItemCopy"));
    // Which copy items apply depends on the active page, so they are chosen anew each time the
    // menu opens.
    connect(TBItemCopy, &QMenu::aboutToShow, this, [this] { TBItemCopyPopup(); });
    TBToolbar1->addAction(TBItemCopy->menuAction());
    TBItemSelectAll = TBToolbar1->addAction(QStringLiteral("Tout sélectionner"));
    TBItemSelectAll->setObjectName(QStringLiteral("TBItemSelectAll"));
    connect(TBItemSelectAll, &QAction::triggered, this, [this] { TBItemSelectAllClick(); });
    TBItemExit = TBToolbar1->addAction(QStringLiteral("Fermer"));
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(TBItemExit, &QAction::triggered, this, [this] { close(); });
    root->addWidget(TBToolbar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
    root->addWidget(PageControl1, 1);

    TBToolbarSave = new QToolBar(this);
    TBToolbarSave->setObjectName(QStringLiteral("TBToolbarSave"));
    TBSubmenuItemSave = new QMenu(QStringLiteral("Enregistrer dans un fichier"), this);
    TBSubmenuItemSave->setObjectName(QStringLiteral("TBSubmenuItemSave"));
    TBSubmenuItemSave->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemSave"));
    TBItemSaveAsTextFile = TBSubmenuItemSave->addAction(QStringLiteral("&texte"));
    TBItemSaveAsTextFile->setObjectName(QStringLiteral("TBItemSaveAsTextFile"));
    TBItemSaveAsBinaryFile = TBSubmenuItemSave->addAction(QStringLiteral("&binaire"));
    TBItemSaveAsBinaryFile->setObjectName(QStringLiteral("TBItemSaveAsBinaryFile"));
    TBItemSaveAsExcelFile = TBSubmenuItemSave->addAction(QStringLiteral("&Excel"));
    TBItemSaveAsExcelFile->setObjectName(QStringLiteral("TBItemSaveAsExcelFile"));
    connect(TBItemSaveAsTextFile, &QAction::triggered, this, [this] { SpeedButtonSaveTextClick(); });
    connect(TBItemSaveAsBinaryFile, &QAction::triggered, this, [this] { TBItemSaveAsBinaryFileClick(); });
    connect(TBItemSaveAsExcelFile, &QAction::triggered, this, [this] { TBItemSaveAsExcelFileClick(); });
    TBToolbarSave->addAction(TBSubmenuItemSave->menuAction());
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(TBToolbarSave); // centred
    saveRow->addStretch(1);
    root->addLayout(saveRow);
    resize(480, 420);
}

TFViewTabBase::~TFViewTabBase() { EndLinksToWindow(this); }

// The returned action is also the key: CopyText finds the item's rule by comparing this pointer.
// The columns are indexes into the page's list, copied in the order given. The caption starts in
// the singular and ListViewPopup switches it.
QAction *TFViewTabBase::AddCopyItem(const char *name, const QString &one, const QString &many,
                                    std::vector<int> columns, bool blankAfterLast)
{
    QAction *a = TBItemCopy->addAction(one);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, a] { TBItemCopyClick(a); });
    copyItems_.push_back({a, one, many, std::move(columns), blankAfterLast});
    return a;
}

void TFViewTabBase::AddCopySeparator() { TBItemCopy->addSeparator(); }

// Each call reads the functions again, even when the viewer is already visible, so the values
// shown are those of the moment. A call that arrives during a rebuild only shows and raises the
// window, since the pages are then being replaced.
void TFViewTabBase::ShowViewer()
{
    // At its first show, over its graph window; then where the user left it.
    if (!everShown_) {
        everShown_ = true;
        PlaceOver(*this, OpenedOver ? OpenedOver : parentWidget());
    }
    show();
    raise();
    if (!rebuilding_)
        FormShow();
}

// Showing alone reads nothing; ShowViewer calls FormShow itself after show().
void TFViewTabBase::showEvent(QShowEvent *event) { QWidget::showEvent(event); }

void TFViewTabBase::closeEvent(QCloseEvent *event)
{
    // Closing only hides the viewer: it lives as long as its window.
    event->ignore();
    // The pages, the size and everShown_ survive, so the next ShowViewer does not place the window
    // again.
    hide();
}

// A press that reaches the window itself, outside the controls that keep their own clicks, drops
// the active page's selection.
void TFViewTabBase::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (QTreeWidget *l = ActiveList())
        l->clearSelection();
}

void TFViewTabBase::FormShow()
{
    const BusyGuard busy;
    // While this is on, PageControl1Change fills nothing and ShowViewer starts no second rebuild.
    rebuilding_ = true;
    setMinimumHeight(150);
    // The minimum never exceeds the current width: at 400 wide it is 400, at 600 it is 480, so
    // this line does not force a narrowed viewer wider.
    setMinimumWidth(std::min(width(), 480));
    ReadFunctions();
    MakeTabSheets();
    rebuilding_ = false;
    if (!lists_.empty()) {
        const int last = int(lists_.size()) - 1;
        PageControl1->setCurrentIndex(last);
        // Filled directly rather than left to the tab change: with a single page the index is
        // already 0 and no change is signalled, and in a hidden viewer PageControl1Change returns
        // early.
        ListeTabFunc(last);
    }
    // Without a page the current index is -1, which the saves would pass on as a function index.
    TBSubmenuItemSave->menuAction()->setEnabled(!lists_.empty());
}

// Makes one page per function, with page, list and function sharing the same index; the fills, the
// copies and the saves rely on that. The lists stay empty here and get their rows when first
// displayed.
void TFViewTabBase::MakeTabSheets()
{
    // Removing and adding tabs moves the current index, and the handler must not run while lists_
    // and the tabs disagree.
    const QSignalBlocker block(PageControl1);
    while (PageControl1->count() > 0) {
        QWidget *page = PageControl1->widget(0);
        PageControl1->removeTab(0);
        // removeTab only detaches the page, so it is deleted here, and its list goes with it. The
        // pointers in lists_ dangle from then until the clear below.
        delete page;
    }
    lists_.clear();
    const int n = Graphiques->TablesFunctionCount();
    for (int i = 0; i < n; ++i) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet") + QString::number(i));
        auto *l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        auto *list = new QTreeWidget(sheet);
        list->setObjectName(QStringLiteral("ListView") + QString::number(i));
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->header()->setSectionsClickable(false);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        pal.setColor(QPalette::Text, Qt::black);
        list->setPalette(pal);
        // The states and captions are set before the menu is built. The popup only borrows the
        // toolbar's actions, so its destruction leaves them in place. The position is mapped from
        // the viewport because a scroll area reports it in those coordinates.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
            ListViewPopup();
            QMenu popup;
            for (QAction *a : TBToolbar1->actions())
                popup.addAction(a);
            popup.exec(list->viewport()->mapToGlobal(at));
        });
        l->addWidget(list);
        const QString text = Graphiques->TablesFunctionText(i);
        const int tab = PageControl1->addTab(
            sheet, TabFittedText(PageControl1->font(), text, QString(), QStringLiteral("..."), 100));
        // The tab's caption may be cut to 100 pixels, so the tooltip carries the whole text.
        PageControl1->setTabToolTip(tab, text);
        lists_.push_back(list);
    }
}

// Fills a page the first time it is displayed. An index of -1 means that no tab is left. A list
// without rows counts as unfilled and is tried again at each visit.
void TFViewTabBase::PageControl1Change(int index)
{
    if (rebuilding_ || !isVisible() || index < 0 || size_t(index) >= lists_.size())
        return;
    if (lists_[size_t(index)]->topLevelItemCount() == 0)
        ListeTabFunc(index);
}

void TFViewTabBase::ListeTabFunc(int i)
{
    if (i < 0 || size_t(i) >= lists_.size())
        return;
    QTreeWidget *list = lists_[size_t(i)];
    // Removes the rows but keeps the header, so filling the same page twice does not double its
    // rows.
    list->clear();
    FillList(i, list);
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        list->setColumnWidth(c, ValueColumnWidth(list, c, 140));
        columns += list->columnWidth(c);
    }
    list->header()->setMinimumSectionSize(30);
    // Every column in view: the last one (a function's values) was cut at the designed width.
    const int room = columns + 2 * list->frameWidth() +
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Only a page needing more than any before widens the window: after rooms of 600 and then 500,
    // nothing happens until one above 600.
    if (room > columnsRoom_) {
        columnsRoom_ = room;
        WidenWindowFor(list, room);
    }
}

int ValueColumnWidth(const QTreeWidget *list, int column, int designed)
{
    // A number's digits change nothing of its shape: the shapes of a column are few however
    // many rows it holds, and the widest value of each is its shape in the font's widest digit.
    QSet<QString> shapes;
    // For instance "1.25e+01" and "3.47e+02" both become "0.00e+00" and are measured once; a minus
    // sign makes another shape.
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QString shape = list->topLevelItem(r)->text(column);
        for (QChar &ch : shape)
            if (ch.isDigit())
                ch = u'0';
        shapes.insert(shape);
    }
    const QFontMetrics fm(list->font());
    // The view lays out a cell's text at its fractional width, rounded up.
    const QFontMetricsF exact(list->font());
    int widest = 0;
    for (const QString &shape : shapes)
        widest = std::max(widest, int(std::ceil(exact.horizontalAdvance(WidestDigitsText(fm, shape)))));
    // The margin the item view keeps on each side of a cell's text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // With a designed width of 140, a widest text of 150 and a margin of 3, the column gets 156,
    // or more if its caption asks for it.
    return std::max({designed, widest + 2 * margin, list->header()->sectionSizeHint(column)});
}

QTreeWidget *TFViewTabBase::List(int i) const
{
    return i >= 0 && size_t(i) < lists_.size() ? lists_[size_t(i)] : nullptr;
}

QTreeWidget *TFViewTabBase::ActiveList() const { return List(PageControl1->currentIndex()); }

void TFViewTabBase::ListViewPopup()
{
    QTreeWidget *l = ActiveList();
    const int selected = l ? int(l->selectedItems().size()) : 0;
    TBItemCopy->menuAction()->setEnabled(selected > 0);
    for (const TCopyItem &c : copyItems_)
        c.Item->setText(selected < 2 ? c.One : c.Many);
    // Off when every row is already selected, when the list is empty and when there is no page.
    TBItemSelectAll->setEnabled(l && selected < l->topLevelItemCount());
}

void TFViewTabBase::TBItemCopyPopup() { ShowCopyItems(lists_.empty() ? -1 : PageControl1->currentIndex()); }

// Walks the rows by index, so the text follows the list's order whatever the order of selection.
// With columns 0 and 2, a row gives "a c", plus a final blank if the item asks for one. An unknown
// item or no active page gives an empty text.
QString TFViewTabBase::CopyText(QAction *item) const
{
    QTreeWidget *l = ActiveList();
    const auto rule = std::find_if(copyItems_.begin(), copyItems_.end(),
                                   [item](const TCopyItem &c) { return c.Item == item; });
    if (!l || !item || rule == copyItems_.end())
        return {};
    const int rows = l->topLevelItemCount();
    int selected = 0;
    // Counted beforehand because a single selected row takes no line break. With rows 0 and 1
    // selected out of five, both are followed by one; with rows 3 and 4, only row 3 is.
    for (int r = 0; r < rows; ++r)
        selected += l->topLevelItem(r)->isSelected() ? 1 : 0;
    QString out;
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem *row = l->topLevelItem(r);
        if (!row->isSelected())
            continue;
        for (size_t c = 0; c < rule->Columns.size(); ++c) {
            out += row->text(rule->Columns[c]);
            if (c + 1 < rule->Columns.size() || rule->BlankAfterLast)
                out += QLatin1Char(' ');
        }
        // A break between rows, never after the list's last row.
        if (selected >= 2 && r != rows - 1)
            out += QStringLiteral("\r\n");
    }
    return out;
}

void TFViewTabBase::TBItemCopyClick(QAction *item) { QApplication::clipboard()->setText(CopyText(item)); }

void TFViewTabBase::TBItemSelectAllClick()
{
    if (QTreeWidget *l = ActiveList())
        l->selectAll();
}

// The page index serves as the function index; false asks for the table file, true for the Excel
// workbook.
void TFViewTabBase::TBItemSaveAsBinaryFileClick()
{
    Graphiques->TablesWriteTable(PageControl1->currentIndex(), false);
}

void TFViewTabBase::TBItemSaveAsExcelFileClick()
{
    Graphiques->TablesWriteTable(PageControl1->currentIndex(), true);
}

} // namespace jorvane
