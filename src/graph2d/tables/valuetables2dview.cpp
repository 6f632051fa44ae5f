// The viewer of the drawn functions' values: one page per function, copies of the selected
// rows, and the saves of the page's function.
#include "graph2d/tables/valuetables2d.h"
#include "graph2d/tables/valuetables2dcommon.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"

namespace jorvane {

using namespace valuetables2d_detail;

// The base receives the window through tablesOwnerOf, while window_ keeps a guarded pointer that
// turns null when the window is destroyed, so the methods below test it before use.
TFViewTab::TFViewTab(TFGraphiques &owner)
    : TFViewTabBase(tablesOwnerOf(owner), nullptr,
                    QStringLiteral("Données numériques des fonctions 2D tracées")),
      window_(&owner)
{
    setObjectName(owner.IsClone() ? QStringLiteral("FViewTab_1") : QStringLiteral("FViewTab"));
    OpenedOver = &owner;
    // The numbers in braces are columns as FillList lays them out: 0 is x and 1 is F(x) on a
    // cartesian page; 0 is t, 1 is Fx(t) and 2 is Fy(t) on a parametric one. Reordering the cells
    // there means changing these lists too.
    TBItemCopyX = AddCopyItem("TBItemCopyX", QStringLiteral("abscisse x"), QStringLiteral("abscisses x"), {0}, true);
    TBItemCopyRe = AddCopyItem("TBItemCopyRe", QStringLiteral("valeur de F(x)"), QStringLiteral("valeurs de F(x)"),
                               {1}, false);
    AddCopySeparator();
    TBItemCopyLine = AddCopyItem("TBItemCopyLine", QStringLiteral("ligne"), QStringLiteral("lignes"), {0, 1}, false);
    TBItemCopyReT = AddCopyItem("TBItemCopyReT", QStringLiteral("valeur de t"), QStringLiteral("valeurs de t"), {0},
                                true);
    TBItemCopyReFx = AddCopyItem("TBItemCopyReFx", QStringLiteral("valeur de Fx(t)"),
                                 QStringLiteral("valeurs de Fx(t)"), {1}, true);
    TBItemCopyReFy = AddCopyItem("TBItemCopyReFy", QStringLiteral("valeur de Fy(t)"),
                                 QStringLiteral("valeurs de Fy(t)"), {2}, false);
    AddCopySeparator();
    TBItemCopyParamLine =
        AddCopyItem("TBItemCopyParamLine", QStringLiteral("ligne"), QStringLiteral("lignes"), {0, 1, 2}, false);
}

TFViewTab::~TFViewTab() = default;

// Takes the snapshot that ShowCopyItems reads to tell parametric pages from cartesian ones; it is
// empty once the window is gone.
void TFViewTab::ReadFunctions()
{
    functions_ = window_ ? TabFunctionsOf(*window_) : std::vector<TTabFunction>();
}

void TFViewTab::FillList(int i, QTreeWidget *list)
{
    // The caches as they are now (a redraw may have run since the pages were made).
    const std::vector<TTabFunction> now = window_ ? TabFunctionsOf(*window_) : std::vector<TTabFunction>();
    // The window may hold fewer functions than there are pages, in which case the page stays
    // empty.
    if (size_t(i) >= now.size())
        return;
    const TTabFunction &f = now[size_t(i)];
    list->setHeaderLabels(f.Param ? QStringList{QStringLiteral("t"), QStringLiteral("Fx(t)"), QStringLiteral("Fy(t)")}
                                  : QStringList{QStringLiteral("x"), QStringLiteral("F(x)")});
    if (!f.Samples)
        return;
    const TSampleSet &m = *f.Samples;
    // Counts the positions without a value too, because t depends on the place in the whole cache:
    // with 5 positions over 0 to 1, position 3 gives t = 0.75 even if position 2 was skipped.
    const int positions = int(m.ValueIndex.size());
    QList<QTreeWidgetItem *> rows;
    rows.reserve(positions);
    for (size_t p = 0; p < m.ValueIndex.size(); ++p) {
        const int slot = slotOf(m, p);
        if (slot < 0)
            continue;
        QStringList cells;
        if (f.Param) {
            // XImag may be shorter than X; a missing imaginary part counts as 0.
            const double xi = size_t(slot) < m.XImag.size() ? m.XImag[size_t(slot)] : 0.0;
            cells << viewComplex(TabParameterAt(f, int(p), positions))
                  << viewComplex(complexOf(m.X[size_t(slot)], xi)) << viewComplex(m.Values[size_t(slot)]);
        } else {
            cells << viewReal(m.X[size_t(slot)]) << viewComplex(m.Values[size_t(slot)]);
        }
        rows << new QTreeWidgetItem(cells);
    }
    // One insertion for all rows spares the list an update per row, and the list takes ownership
    // of them.
    list->addTopLevelItems(rows);
}

void TFViewTab::ShowCopyItems(int page)
{
    // A page of -1 or beyond the snapshot is treated as cartesian.
    const bool param = page >= 0 && size_t(page) < functions_.size() && functions_[size_t(page)].Param;
    for (QAction *a : {TBItemCopyX, TBItemCopyRe, TBItemCopyLine})
        a->setVisible(!param);
    for (QAction *a : {TBItemCopyReT, TBItemCopyReFx, TBItemCopyReFy, TBItemCopyParamLine})
        a->setVisible(param);
    // The first separator goes with the cartesian items, the second with the parametric ones.
    int separators = 0;
    // Separators are told apart by their order in the menu, so this relies on the order in which
    // the constructor adds them.
    for (QAction *a : TBItemCopy->actions())
        if (a->isSeparator())
            a->setVisible(separators++ == 0 ? !param : param);
}

void TFViewTab::SpeedButtonSaveTextClick()
{
    if (!window_)
        return;
    std::unique_ptr<TTabExportDialog2D> dialog;
    try {
        // True selects the viewer mode, which leaves the layout untouched, and the current page
        // gives the function to preselect.
        dialog = std::make_unique<TTabExportDialog2D>(*window_, true, PageControl1->currentIndex());
    } catch (const std::bad_alloc &) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), QString());
        return;
    }
    dialog->Execute();
}

} // namespace jorvane
