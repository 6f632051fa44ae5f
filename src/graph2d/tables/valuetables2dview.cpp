// The viewer of the drawn functions' values: one page per function, copies of the selected
// rows, and the saves of the page's function.
#include "graph2d/tables/valuetables2d.h"
#include "graph2d/tables/valuetables2dcommon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/dialogs.h"
#include "values/evalstate.h"

namespace jorvane {

using namespace valuetables2d_detail;

// ---------------------------------------------------------------- the viewer

TFViewTab::TFViewTab(TFGraphiques &owner) : QWidget(nullptr, Qt::Window), Graphiques(&owner)
{
    setObjectName(owner.IsClone() ? QStringLiteral("FViewTab_1") : QStringLiteral("FViewTab"));
    setWindowTitle(QStringLiteral("Données numériques des fonctions 2D tracées"));
    auto *root = new QVBoxLayout(this);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBItemCopy = new QMenu(QStringLiteral("Copier"), this);
    TBItemCopy->setObjectName(QStringLiteral("TBItemCopy"));
    TBItemCopy->menuAction()->setObjectName(QStringLiteral("TBItemCopy"));
    const auto item = [this](QMenu *m, const char *name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, a] { TBItemCopyClick(a); });
        return a;
    };
    TBItemCopyX = item(TBItemCopy, "TBItemCopyX", QStringLiteral("abscisse x"));
    TBItemCopyRe = item(TBItemCopy, "TBItemCopyRe", QStringLiteral("valeur de F(x)"));
    TBItemCopy->addSeparator();
    TBItemCopyLine = item(TBItemCopy, "TBItemCopyLine", QStringLiteral("ligne"));
    TBItemCopyReT = item(TBItemCopy, "TBItemCopyReT", QStringLiteral("valeur de t"));
    TBItemCopyReFx = item(TBItemCopy, "TBItemCopyReFx", QStringLiteral("valeur de Fx(t)"));
    TBItemCopyReFy = item(TBItemCopy, "TBItemCopyReFy", QStringLiteral("valeur de Fy(t)"));
    TBItemCopy->addSeparator();
    TBItemCopyParamLine = item(TBItemCopy, "TBItemCopyParamLine", QStringLiteral("ligne"));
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

TFViewTab::~TFViewTab() = default;

void TFViewTab::ShowViewer()
{
    show();
    raise();
    if (!rebuilding_)
        FormShow();
}

void TFViewTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void TFViewTab::closeEvent(QCloseEvent *event)
{
    // Closing only hides the viewer: it lives as long as its window.
    event->ignore();
    hide();
}

void TFViewTab::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (QTreeWidget *l = ActiveList())
        l->clearSelection();
}

void TFViewTab::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

void TFViewTab::DataRefresh() { FormShow(); }

void TFViewTab::FormShow()
{
    const BusyGuard busy;
    rebuilding_ = true;
    setMinimumHeight(150);
    setMinimumWidth(std::min(width(), 480));
    functions_ = Graphiques ? TabFunctionsOf(*Graphiques) : std::vector<TTabFunction>();
    MakeTabSheets();
    filled_.assign(lists_.size(), false);
    rebuilding_ = false;
    if (!lists_.empty()) {
        const int last = int(lists_.size()) - 1;
        PageControl1->setCurrentIndex(last);
        ListeTabFunc(last);
    }
    TBSubmenuItemSave->menuAction()->setEnabled(!functions_.empty());
}

void TFViewTab::MakeTabSheets()
{
    const QSignalBlocker block(PageControl1);
    while (PageControl1->count() > 0) {
        QWidget *page = PageControl1->widget(0);
        PageControl1->removeTab(0);
        delete page;
    }
    lists_.clear();
    for (size_t i = 0; i < functions_.size(); ++i) {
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
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
            ListViewPopup();
            QMenu popup;
            for (QAction *a : TBToolbar1->actions())
                popup.addAction(a);
            popup.exec(list->viewport()->mapToGlobal(at));
        });
        l->addWidget(list);
        const QString &text = functions_[i].Text;
        const int tab = PageControl1->addTab(
            sheet, fitted(PageControl1->font(), text, QString(), QStringLiteral("..."), 100));
        PageControl1->setTabToolTip(tab, text);
        lists_.push_back(list);
    }
}

void TFViewTab::PageControl1Change(int index)
{
    if (rebuilding_ || !isVisible() || index < 0 || size_t(index) >= lists_.size())
        return;
    if (lists_[size_t(index)]->topLevelItemCount() == 0)
        ListeTabFunc(index);
}

void TFViewTab::ListeTabFunc(int i)
{
    if (i < 0 || size_t(i) >= lists_.size())
        return;
    QTreeWidget *list = lists_[size_t(i)];
    // The caches as they are now (a redraw may have run since the pages were made).
    const std::vector<TTabFunction> now = Graphiques ? TabFunctionsOf(*Graphiques) : std::vector<TTabFunction>();
    list->clear();
    if (size_t(i) >= now.size())
        return;
    const TTabFunction &f = now[size_t(i)];
    list->setHeaderLabels(f.Param ? QStringList{QStringLiteral("t"), QStringLiteral("Fx(t)"), QStringLiteral("Fy(t)")}
                                  : QStringList{QStringLiteral("x"), QStringLiteral("F(x)")});
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidth(c, 140);
    list->header()->setMinimumSectionSize(30);
    if (!f.Samples)
        return;
    const TSampleSet &m = *f.Samples;
    const int positions = int(m.ValueIndex.size());
    QList<QTreeWidgetItem *> rows;
    rows.reserve(positions);
    for (size_t p = 0; p < m.ValueIndex.size(); ++p) {
        const int slot = slotOf(m, p);
        if (slot < 0)
            continue;
        QStringList cells;
        if (f.Param) {
            const double xi = size_t(slot) < m.XImag.size() ? m.XImag[size_t(slot)] : 0.0;
            cells << viewComplex(TabParameterAt(f, int(p), positions))
                  << viewComplex(complexOf(m.X[size_t(slot)], xi)) << viewComplex(m.Values[size_t(slot)]);
        } else {
            cells << viewReal(m.X[size_t(slot)]) << viewComplex(m.Values[size_t(slot)]);
        }
        rows << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(rows);
    if (size_t(i) < filled_.size())
        filled_[size_t(i)] = true;
}

QTreeWidget *TFViewTab::List(int i) const
{
    return i >= 0 && size_t(i) < lists_.size() ? lists_[size_t(i)] : nullptr;
}

QTreeWidget *TFViewTab::ActiveList() const { return List(PageControl1->currentIndex()); }

void TFViewTab::ListViewPopup()
{
    QTreeWidget *l = ActiveList();
    const int selected = l ? int(l->selectedItems().size()) : 0;
    TBItemCopy->menuAction()->setEnabled(selected > 0);
    const bool one = selected < 2;
    TBItemCopyX->setText(one ? QStringLiteral("abscisse x") : QStringLiteral("abscisses x"));
    TBItemCopyRe->setText(one ? QStringLiteral("valeur de F(x)") : QStringLiteral("valeurs de F(x)"));
    TBItemCopyLine->setText(one ? QStringLiteral("ligne") : QStringLiteral("lignes"));
    TBItemCopyReT->setText(one ? QStringLiteral("valeur de t") : QStringLiteral("valeurs de t"));
    TBItemCopyReFx->setText(one ? QStringLiteral("valeur de Fx(t)") : QStringLiteral("valeurs de Fx(t)"));
    TBItemCopyReFy->setText(one ? QStringLiteral("valeur de Fy(t)") : QStringLiteral("valeurs de Fy(t)"));
    TBItemCopyParamLine->setText(one ? QStringLiteral("ligne") : QStringLiteral("lignes"));
    TBItemSelectAll->setEnabled(l && selected < l->topLevelItemCount());
}

void TFViewTab::TBItemCopyPopup()
{
    const int page = PageControl1->currentIndex();
    const bool param = page >= 0 && size_t(page) < functions_.size() && functions_[size_t(page)].Param;
    for (QAction *a : {TBItemCopyX, TBItemCopyRe, TBItemCopyLine})
        a->setVisible(!param);
    for (QAction *a : {TBItemCopyReT, TBItemCopyReFx, TBItemCopyReFy, TBItemCopyParamLine})
        a->setVisible(param);
    // The first separator goes with the cartesian items, the second with the parametric ones.
    const QList<QAction *> all = TBItemCopy->actions();
    int separators = 0;
    for (QAction *a : all)
        if (a->isSeparator())
            a->setVisible(separators++ == 0 ? !param : param);
}

QString TFViewTab::CopyText(QAction *item) const
{
    QTreeWidget *l = ActiveList();
    if (!l || !item)
        return {};
    const int rows = l->topLevelItemCount();
    int selected = 0;
    for (int r = 0; r < rows; ++r)
        selected += l->topLevelItem(r)->isSelected() ? 1 : 0;
    const QString blank = QStringLiteral(" "), lineBreak = QStringLiteral("\r\n");
    QString out;
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem *row = l->topLevelItem(r);
        if (!row->isSelected())
            continue;
        const QString brk = selected >= 2 && r != rows - 1 ? lineBreak : QString();
        if (item == TBItemCopyX || item == TBItemCopyReT)
            out += row->text(0) + blank + brk;
        else if (item == TBItemCopyRe)
            out += row->text(1) + brk;
        else if (item == TBItemCopyLine)
            out += row->text(0) + blank + row->text(1) + brk;
        else if (item == TBItemCopyReFx)
            out += row->text(1) + blank + brk;
        else if (item == TBItemCopyReFy)
            out += row->text(2) + brk;
        else if (item == TBItemCopyParamLine)
            out += row->text(0) + blank + row->text(1) + blank + row->text(2) + brk;
    }
    return out;
}

void TFViewTab::TBItemCopyClick(QAction *item)
{
    QApplication::clipboard()->setText(CopyText(item));
}

void TFViewTab::TBItemSelectAllClick()
{
    if (QTreeWidget *l = ActiveList())
        l->selectAll();
}

void TFViewTab::SpeedButtonSaveTextClick()
{
    if (!Graphiques)
        return;
    std::unique_ptr<TTabExportDialog2D> dialog;
    try {
        dialog = std::make_unique<TTabExportDialog2D>(*Graphiques, true, PageControl1->currentIndex());
    } catch (const std::bad_alloc &) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), QString());
        return;
    }
    dialog->Execute();
}

void TFViewTab::TBItemSaveAsBinaryFileClick()
{
    if (Graphiques)
        writeTable(*Graphiques, PageControl1->currentIndex(), false);
}

void TFViewTab::TBItemSaveAsExcelFileClick()
{
    if (Graphiques)
        writeTable(*Graphiques, PageControl1->currentIndex(), true);
}

} // namespace jorvane
