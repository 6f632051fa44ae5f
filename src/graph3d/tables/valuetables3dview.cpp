// The viewer of the 3D window's computed values: one page per surface, its nodes as rows.
#include "graph3d/tables/valuetables3d.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "graph3d/window/tfgraphiques3d.h"

namespace jorvane {

// The order of the entries added here matters: ShowCopyItems tells the two groups apart by
// position. The first five actions are x, y, z, a separator and the line, and the rest belong to
// parametric pages. A new entry in the first group would move that border.
TFViewTab3D::TFViewTab3D(TFGraphiques3D &owner)
    : TFViewTabBase(TablesOwner3D(owner), &owner, QStringLiteral("Données numériques des fonctions 3D tracées")),
      window_(&owner)
{
    setObjectName(owner.IsClone() ? QStringLiteral("FViewTab3D_1") : QStringLiteral("FViewTab3D"));
    // The column numbers are cell positions in the rows FillList builds, so they have to follow
    // any change in the order of the cells.
    const auto item = [this](const char *name, const QString &one, const QString &many, std::vector<int> columns) {
        return AddCopyItem(name, one, many, std::move(columns), true);
    };
    TBItemCopyX = item("TBItemCopyX", QStringLiteral("valeur de x"), QStringLiteral("valeurs de x"), {0});
    TBItemCopyY = item("TBItemCopyY", QStringLiteral("valeur de y"), QStringLiteral("valeurs de y"), {1});
    TBItemCopyZ = item("TBItemCopyZ", QStringLiteral("valeur de Re(F(x,y))"), QStringLiteral("valeurs de Re(F(x,y))"),
                       {2});
    AddCopySeparator();
    TBItemCopyLine = item("TBItemCopyLine", QStringLiteral("ligne"), QStringLiteral("lignes"), {0, 1, 2});
    // u and v reuse columns 0 and 1 of x and y, because a parametric row is u, v, Fx, Fy, Fz. One
    // group is visible at a time, so the shared numbers do not clash.
    TBItemCopyT = item("TBItemCopyT", QStringLiteral("valeur de u"), QStringLiteral("valeurs de u"), {0});
    TBItemCopyQ = item("TBItemCopyQ", QStringLiteral("valeur de v"), QStringLiteral("valeurs de v"), {1});
    TBItemCopyFx = item("TBItemCopyFx", QStringLiteral("valeur de Re(Fx)"), QStringLiteral("valeurs de Re(Fx)"), {2});
    TBItemCopyFy = item("TBItemCopyFy", QStringLiteral("valeur de Re(Fy)"), QStringLiteral("valeurs de Re(Fy)"), {3});
    TBItemCopyFz = item("TBItemCopyFz", QStringLiteral("valeur de Re(Fz)"), QStringLiteral("valeurs de Re(Fz)"), {4});
    AddCopySeparator();
    TBItemCopyParamLine = item("TBItemCopyParamLine", QStringLiteral("ligne"), QStringLiteral("lignes"), {0, 1, 2, 3, 4});
}

TFViewTab3D::~TFViewTab3D() = default;

// Both axes count as varying until FillList has read the bounds of a page, so its menu offers both
// coordinates before then. Without a window both lists end up empty.
void TFViewTab3D::ReadFunctions()
{
    kinds_.clear();
    if (window_)
        for (const TTabSurface3D &s : TabSurfacesOf(*window_))
            kinds_.push_back(s.Kind);
    varies_.assign(kinds_.size(), {true, true});
}

// An unknown page or axis answers false.
bool TFViewTab3D::AxisVaries(int i, int axis) const
{
    return i >= 0 && size_t(i) < varies_.size() && axis >= 0 && axis < 2 && varies_[size_t(i)][size_t(axis)];
}

void TFViewTab3D::FillList(int i, QTreeWidget *list)
{
    // The caches as they are now (a redraw may have run since the pages were made).
    const std::vector<TTabSurface3D> now = window_ ? TabSurfacesOf(*window_) : std::vector<TTabSurface3D>();
    // The list of surfaces is read afresh, so it may be shorter than the pages. A vanished
    // surface, or a closed window, leaves the widget as it was.
    if (i < 0 || size_t(i) >= now.size())
        return;
    const TTabSurface3D &s = now[size_t(i)];
    // ShowCopyItems reads these flags later. An explicit surface whose y runs from 2 to 2 gets
    // {true, false} and loses its y entry, while a data surface counts as varying on both axes
    // whatever its bounds.
    if (size_t(i) < varies_.size())
        varies_[size_t(i)] = {s.Kind == TTabSurfaceKind::Data || s.Varies(0),
                              s.Kind == TTabSurfaceKind::Data || s.Varies(1)};
    switch (s.Kind) {
    case TTabSurfaceKind::Explicit:
        list->setHeaderLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Re(F(x,y))")});
        break;
    case TTabSurfaceKind::Data:
        list->setHeaderLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        break;
    case TTabSurfaceKind::Param:
        list->setHeaderLabels({QStringLiteral("u"), QStringLiteral("v"), QStringLiteral("Re(Fx(u,v))"),
                               QStringLiteral("Re(Fy(u,v))"), QStringLiteral("Re(Fz(u,v))")});
        break;
    }
    // The rows are the data lines of the export in its own layout with every column on.
    TTabSave3DOptions all;
    all.BTabSaveJFormat = true;
    all.BTabSaveGeneral = all.BTabSaveFixe = false;
    all.BTabSaveScientifique = true;
    all.TabSavePrecision = 15;
    all.TabSaveTaille = 21;
    // u and v are off by default. Without them Fx would land in column 0, out of step with the
    // headers and the copy columns.
    all.BtabSaveT = all.BtabSaveQ = true;
    QString text;
    AppendTabSaveBlock3D(text, all, s, -1, u"\n");
    QList<QTreeWidgetItem *> rows;
    for (QStringView line : QStringView(text).split(u'\n')) {
        QStringList cells;
        for (QStringView field : line.split(u' ', Qt::SkipEmptyParts))
            cells << field.toString();
        // The blank lines that separate rows of nodes, and the closing empty line, give no cells
        // and are dropped here.
        if (!cells.isEmpty())
            rows << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(rows);
}

void TFViewTab3D::ListViewPopup()
{
    TFViewTabBase::ListViewPopup();
    // The third column of a data surface is its z.
    const int page = PageControl1->currentIndex();
    if (page >= 0 && size_t(page) < kinds_.size() && kinds_[size_t(page)] == TTabSurfaceKind::Data) {
        QTreeWidget *l = ActiveList();
        // No list, or fewer than two selected rows, gives the singular. This text is set after the
        // base call so that it has the last word.
        const bool one = !l || l->selectedItems().size() < 2;
        TBItemCopyZ->setText(one ? QStringLiteral("valeur de z") : QStringLiteral("valeurs de z"));
    }
}

void TFViewTab3D::ShowCopyItems(int page)
{
    // The loop below sets the visibility of every entry by kind, so the axis test has to come
    // after it or its hiding would be undone. An unknown page shows the explicit group.
    const bool known = page >= 0 && size_t(page) < kinds_.size();
    const bool param = known && kinds_[size_t(page)] == TTabSurfaceKind::Param;
    const QList<QAction *> all = TBItemCopy->actions();
    // The first five entries (three values, a separator, the line) serve explicit and data
    // surfaces, the others parametric ones.
    for (int k = 0; k < all.size(); ++k)
        all[k]->setVisible(k < 5 ? !param : param);
    // A coordinate that stays at its minimum is not offered.
    if (known) {
        (param ? TBItemCopyT : TBItemCopyX)->setVisible(AxisVaries(page, 0));
        (param ? TBItemCopyQ : TBItemCopyY)->setVisible(AxisVaries(page, 1));
    }
}

void TFViewTab3D::SpeedButtonSaveTextClick()
{
    if (window_)
        RunTabExport3D(*window_, true, PageControl1->currentIndex());
}

} // namespace jorvane
