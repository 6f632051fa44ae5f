// The text export of the 3D window's surfaces: their grids as blocks of data lines, and the
// dialog's columns and rules for explicit, parametric and data surfaces.
#include "graph3d/tables/valuetables3d.h"

#include <QCheckBox>
#include <QStringList>

#include <algorithm>

#include "common/maths/domainnodes.h"
#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"
#include "settings/registrystore.h"
#include "values/complexcompare.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/tables/windowtables.h"

namespace jorvane {

// ---------------------------------------------------------------- options

TTabSave3DOptions TabSave3DOptionsOf(const TTableTextOptions3D &t)
{
    // StoreTabSave3DOptions is the exact inverse. A field added to one has to be added to the
    // other, or the dialog's choice is lost between two openings.
    TTabSave3DOptions o;
    o.BTabSaveJFormat = t.B1;
    o.BTabSaveName = t.B2;
    o.BTabSaveNumber = t.B3;
    o.BTabSaveGeneral = t.B4;
    o.BTabSaveFixe = t.B5;
    o.BTabSaveScientifique = t.B6;
    o.TabSavePrecision = t.I1;
    o.TabSaveTaille = t.I2;
    o.BTabSaveDescription = t.C1;
    o.BTabSaveX = t.C2;
    o.BtabSaveY = t.C3;
    o.BTabSaveZ = t.C4;
    o.BtabSaveT = t.C5;
    o.BtabSaveQ = t.C6;
    o.BtabSaveFx = t.C7;
    o.BtabSaveFy = t.C8;
    o.BtabSaveFz = t.C9;
    return o;
}

void StoreTabSave3DOptions(const TTabSave3DOptions &o, TTableTextOptions3D &t)
{
    // Writes back the same pairs that TabSave3DOptionsOf reads; `t` is changed in place.
    t.B1 = o.BTabSaveJFormat;
    t.B2 = o.BTabSaveName;
    t.B3 = o.BTabSaveNumber;
    t.B4 = o.BTabSaveGeneral;
    t.B5 = o.BTabSaveFixe;
    t.B6 = o.BTabSaveScientifique;
    t.I1 = o.TabSavePrecision;
    t.I2 = o.TabSaveTaille;
    t.C1 = o.BTabSaveDescription;
    t.C2 = o.BTabSaveX;
    t.C3 = o.BtabSaveY;
    t.C4 = o.BTabSaveZ;
    t.C5 = o.BtabSaveT;
    t.C6 = o.BtabSaveQ;
    t.C7 = o.BtabSaveFx;
    t.C8 = o.BtabSaveFy;
    t.C9 = o.BtabSaveFz;
}

// ---------------------------------------------------------------- surfaces

bool TTabSurface3D::Varies(int axis) const
{
    // Axis 0 is x or u, axis 1 is y or v. Distinct bounds are not enough: with a count below 1 the
    // axis is still a single value.
    return Steps[axis] >= 1 && !SameComplexValue(Min[axis], Max[axis]);
}

TComplexData TTabSurface3D::Coordinate(int axis, int k) const
{
    // With fewer than one step there is no step to take: the axis stays at its minimum.
    if (!Varies(axis))
        return Min[axis];
    // The node is worked out from its index and not by adding steps, so rounding errors do not
    // build up along the axis. From 0 to 2 in 4 steps, node 1 lies at 0.5.
    const double n = double(Steps[axis]), j = double(k);
    return TComplexData(DomainNode(Min[axis].Real, Max[axis].Real, n, j),
                        DomainNode(Min[axis].Imaginary, Max[axis].Imaginary, n, j));
}

namespace {

// Walks the grid of the surface's kind row by row: row(j, nodes) before each row, then
// node(j, k, a, b, c) for each node not excluded, with its three values (in double where the
// surface knows them so).
template <class Row, class Node> void forSurfaceNodes(const TTabSurface3D &s, Row row, Node node)
{
    const auto walk = [&](const auto *grid, auto excluded, auto values) {
        // A surface whose grid pointer was not set has no nodes.
        if (!grid)
            return;
        for (size_t j = 0; j < grid->size(); ++j) {
            const auto &r = (*grid)[j];
            // The row callback runs before the exclusions are known, so it is also called for a
            // row whose nodes are all excluded. Returning false from either callback ends the
            // whole walk, not just the row.
            if (!row(int(j), r.size()))
                return;
            // An excluded node is skipped but still counted in k, so the indices passed on remain
            // grid positions and can be turned into coordinates.
            for (size_t k = 0; k < r.size(); ++k) {
                if (excluded(r[k]))
                    continue;
                const std::array<double, 3> v = values(j, k, r[k]);
                if (!node(int(j), int(k), v[0], v[1], v[2]))
                    return;
            }
        }
    };
    const auto singles = [](size_t, size_t, const auto &p) { return std::array<double, 3>{p.X, p.Y, p.Z}; };
    // The doubles are read with the indices of the grid of singles, so they are used only when
    // both have the same shape. Otherwise the lookup could leave the array, and the singles serve
    // instead.
    const bool explicitValues = s.ExplicitValues && s.Explicit && SameGridShape(*s.Explicit, *s.ExplicitValues);
    const bool paramValues = s.ParamValues && s.Param && SameGridShape(*s.Param, *s.ParamValues);
    switch (s.Kind) {
    case TTabSurfaceKind::Explicit:
        // Only the height has a double counterpart here; X and Y come from the node.
        walk(s.Explicit, [](const TFuncData3D &p) { return p.Invalid != 0; },
             [&](size_t j, size_t k, const TFuncData3D &p) {
                 return std::array<double, 3>{p.X, p.Y, explicitValues ? (*s.ExplicitValues)[j][k] : double(p.Z)};
             });
        break;
    case TTabSurfaceKind::Param:
        // For a parametric surface the doubles replace all three values at once.
        walk(s.Param, [](const TParamFuncData3D &p) { return p.Invalid != 0; },
             [&](size_t j, size_t k, const TParamFuncData3D &p) {
                 return paramValues ? (*s.ParamValues)[j][k] : singles(j, k, p);
             });
        break;
    // Data nodes have no second grid in double.
    case TTabSurfaceKind::Data: walk(s.Data, [](const TDataFuncData3D &p) { return p.Flag != 0; }, singles); break;
    }
}

QString description3D(const TTabSave3DOptions &o, const TTabSurface3D &s)
{
    // Names the chosen columns in the order AppendTabSaveBlock3D writes them, so the two switches
    // must be kept in step. An explicit or parametric axis is named only if it varies; a data
    // surface has no such test, as its x and y are values of the points.
    QStringList items;
    switch (s.Kind) {
    case TTabSurfaceKind::Explicit:
        if (o.BTabSaveX && s.Varies(0))
            items << QStringLiteral("x");
        if (o.BtabSaveY && s.Varies(1))
            items << QStringLiteral("y");
        if (o.BTabSaveZ)
            items << QStringLiteral("z");
        break;
    case TTabSurfaceKind::Data:
        if (o.BTabSaveX)
            items << QStringLiteral("x");
        if (o.BtabSaveY)
            items << QStringLiteral("y");
        if (o.BTabSaveZ)
            items << QStringLiteral("z");
        break;
    case TTabSurfaceKind::Param:
        if (o.BtabSaveT && s.Varies(0))
            items << QStringLiteral("Re(u)") << QStringLiteral("Im(u)");
        if (o.BtabSaveQ && s.Varies(1))
            items << QStringLiteral("Re(v)") << QStringLiteral("Im(v)");
        if (o.BtabSaveFx)
            items << QStringLiteral("Re(Fx(u,v))");
        if (o.BtabSaveFy)
            items << QStringLiteral("Re(Fy(u,v))");
        if (o.BtabSaveFz)
            items << QStringLiteral("Re(Fz(u,v))");
        break;
    }
    return items.join(QStringLiteral(", "));
}

} // namespace

int TTabSurface3D::DataLineCount() const
{
    // Counting with the same walk as the export makes the number agree with the lines of an
    // unlimited block, excluded nodes left out. It visits the whole grid at each call.
    int n = 0;
    forSurfaceNodes(
        *this, [](int, size_t) { return true; },
        [&n](int, int, double, double, double) {
            ++n;
            return true;
        });
    return n;
}

std::vector<TTabSurface3D> TabSurfacesOf(TFGraphiques3D &window)
{
    std::vector<TTabSurface3D> out;
    const TGraphFunctionList &list = window.FunctionList();
    out.reserve(list.Functions.size());
    // An empty slot still gets an entry, so a position in the result is also the function's index,
    // on which the dialog and AppendBlocks rely.
    for (const CFcompositePtr &p : list.Functions) {
        TTabSurface3D s;
        if (const CFcomposite *c = p.get()) {
            s.Text = c->GetExpressionText();
            const TFCompositeNature nature = c->Nature;
            if (nature == fnParam3D) {
                s.Kind = TTabSurfaceKind::Param;
                // The entries point into the function's caches and own nothing. They must not
                // outlive the function, and are best taken again after a redraw.
                s.Param = &c->ParamCache;
                s.ParamValues = &c->ParamValues;
                s.Min[0] = c->UMin, s.Max[0] = c->UMax, s.Steps[0] = c->NUStep;
                s.Min[1] = c->VMin, s.Max[1] = c->VMax, s.Steps[1] = c->NVStep;
            } else if (nature == fnDiscret3D) {
                s.Kind = TTabSurfaceKind::Data;
                // No bounds or steps are set, as the points carry their own x and y.
                s.Data = &c->DataCache;
            } else {
                // Any other nature is treated as a height over an x, y grid.
                s.Explicit = &c->HeightCache;
                s.ExplicitValues = &c->HeightValues;
                s.Min[0] = c->XMin, s.Max[0] = c->XMax, s.Steps[0] = c->NXStep;
                s.Min[1] = c->YMin, s.Max[1] = c->YMax, s.Steps[1] = c->NYStep;
            }
        }
        out.push_back(s);
    }
    return out;
}

namespace {

// The surfaces of the window whose values are known as singles only.
std::vector<CFcomposite *> surfacesWithoutValues(TFGraphiques3D &window)
{
    std::vector<CFcomposite *> out;
    // Empty slots are passed over, so they do not count as missing values.
    for (const CFcompositePtr &p : window.FunctionList().Functions)
        if (p && !p->SurfaceValuesKnown())
            out.push_back(p.get());
    return out;
}

} // namespace

bool SurfaceValuesKnown(TFGraphiques3D &window)
{
    // Also true for a window without surfaces.
    return surfacesWithoutValues(window).empty();
}

bool TakeSurfaceValues(TFGraphiques3D &window)
{
    // Brings the double values of the surfaces up to date and tells whether they are known
    // afterwards. False is not an error: the callers in these tables carry on with the singles.
    const std::vector<CFcomposite *> missing = surfacesWithoutValues(window);
    // The usual case once computed: no redraw takes place.
    if (missing.empty())
        return true;
    // Not inside a running redraw or computation: the tables then show the singles.
    if (window.RedrawDepth != 0 || TSceneRenderer::Rendering() || !busyState().NotBusy())
        return false;
    // One computation, whose wait windows last as long as it does.
    const ComputationGuard computation;
    if (!computation.entered())
        return false;
    // All of them are marked before the one redraw, which then computes them together. Surfaces
    // whose values are known are not marked.
    for (CFcomposite *f : missing)
        f->SetToRecompute(true);
    window.Redraw();
    // Asked again, because the redraw may have ended without giving the values.
    return SurfaceValuesKnown(window);
}

void AppendTabSaveBlock3D(QString &out, const TTabSave3DOptions &o, const TTabSurface3D &s, int maxLines,
                          QStringView lineEnd)
{
    // The header receives the full number of data lines, even when `maxLines` cuts the block
    // short.
    AppendTabHeader(out, o, s.Text, s.DataLineCount(), description3D(o, s), lineEnd);
    const TTabNumberWriter w(o);
    TTabLineLimit limit(out, maxLines, lineEnd);
    // The row's coordinate is computed once per row, the column's once per column of the
    // longest row so far.
    TComplexData first;
    std::vector<TComplexData> second;
    // Fills the cache up to column k, including columns skipped because their node was excluded.
    // The reference holds only until the next call that lengthens the cache, so it is used at
    // once.
    const auto secondAt = [&](int k) -> const TComplexData & {
        while (int(second.size()) <= k)
            second.push_back(s.Coordinate(1, int(second.size())));
        return second[size_t(k)];
    };
    forSurfaceNodes(
        s,
        [&](int j, size_t nodes) {
            // A line holding one space parts the rows, except before the first. A row of a single
            // node gets none: a 3 by 4 grid has two such lines, while a 3 by 1 grid prints as
            // three lines in a row.
            if (j > 0 && nodes > 1 && !limit.Stopped())
                (out += QLatin1Char(' ')) += lineEnd;
            // Set here for the node callback, which runs for this row next.
            first = s.Coordinate(0, j);
            return !limit.Stopped();
        },
        [&](int, int k, double a, double b, double c) {
            // Asked before anything is written, so a block that reaches its limit does not end in
            // a partial line.
            if (!limit.Data())
                return false;
            switch (s.Kind) {
            case TTabSurfaceKind::Explicit:
                // x and y are worked out again from the bounds in double, not taken from the node,
                // which holds them as singles.
                if (o.BTabSaveX)
                    w.real(out, first.Real);
                if (o.BtabSaveY)
                    w.real(out, secondAt(k).Real);
                if (o.BTabSaveZ)
                    w.real(out, c);
                break;
            case TTabSurfaceKind::Data:
                // The coordinates are the point's own, as the table gave them.
                if (o.BTabSaveX)
                    w.real(out, a);
                if (o.BtabSaveY)
                    w.real(out, b);
                if (o.BTabSaveZ)
                    w.real(out, c);
                break;
            case TTabSurfaceKind::Param:
                // u and v take the same path: one complex number in the J format, else two real
                // columns. The values are copied into the pairs, so a growing cache cannot touch
                // them.
                for (const auto &[on, axisValue] : {std::pair{o.BtabSaveT, first}, std::pair{o.BtabSaveQ, secondAt(k)}}) {
                    if (!on)
                        continue;
                    if (o.BTabSaveJFormat) {
                        w.complex(out, axisValue);
                    } else {
                        w.real(out, axisValue.Real);
                        w.real(out, axisValue.Imaginary);
                    }
                }
                if (o.BtabSaveFx)
                    w.real(out, a);
                if (o.BtabSaveFy)
                    w.real(out, b);
                if (o.BtabSaveFz)
                    w.real(out, c);
                break;
            }
            limit.EndLine();
            return true;
        });
    // The closing line end parts this block from the next, and is written even when the limit
    // stopped the walk.
    out += lineEnd;
}

void AppendTabSaveBlocks3D(QString &out, const TTabSave3DOptions &o, const std::vector<TTabSurface3D> &surfaces,
                           int maxLines, QStringView lineEnd)
{
    // A negative limit means the whole export, the one case where the text can grow large enough
    // for a reservation to pay off.
    if (maxLines < 0) {
        // About width + 1 characters per number, up to seven numbers a line.
        qsizetype expected = 64;
        // 100 lines at a width of 10 add 100 * 7 * 12 = 8400 characters. The clamp keeps an odd
        // stored width from asking for a huge block, and converting to qsizetype first keeps the
        // product out of int. A low estimate only costs another allocation.
        for (const TTabSurface3D &s : surfaces)
            expected += qsizetype(s.DataLineCount()) * 7 * (std::clamp(o.TabSaveTaille, 1, 64) + 2);
        out.reserve(out.size() + expected);
    }
    for (const TTabSurface3D &s : surfaces)
        AppendTabSaveBlock3D(out, o, s, maxLines, lineEnd);
}

// ---------------------------------------------------------------- table files and workbooks

TExportSurface3D ExportSurfaceOf(TFGraphiques3D &window, int index)
{
    TExportSurface3D e;
    const TGraphFunctionList &list = window.FunctionList();
    // An index outside the list, like an empty slot below, gives a default surface and not an
    // error.
    if (index < 0 || index >= list.FunctionCount())
        return e;
    const CFcomposite *c = list.Functions[size_t(index)].get();
    if (!c)
        return e;
    e.Nature = c->Nature;
    e.Explicit = c->HeightCache;
    e.Param = c->ParamCache;
    e.ExplicitValues = c->HeightValues;
    e.ParamValues = c->ParamValues;
    e.Data = c->DataCache;
    // For a parametric surface these fields hold the u and v domain once SetupParamHeightField has
    // copied it there.
    e.XMin = c->XMin;
    e.XMax = c->XMax;
    e.YMin = c->YMin;
    e.YMax = c->YMax;
    e.NXStep = c->NXStep;
    e.NYStep = c->NYStep;
    return e;
}

bool WriteSurfaceTable(TFGraphiques3D &window, int index, bool excel)
{
    if (index < 0 || index >= window.FunctionList().FunctionCount())
        return false;
    // The result is not looked at: if the values cannot be computed now, the table is written from
    // what the caches hold.
    TakeSurfaceValues(window);
    const TExportSurface3D surface = ExportSurfaceOf(window, index);
    TExportRequest r;
    r.Graph3D = true;
    r.Index = index;
    r.ExpressionText = window.FunctionList().Functions[size_t(index)]->GetExpressionText();
    // The request only points to the local surface, which therefore has to live until
    // SaveWindowTable returns.
    r.Surface = &surface;
    return SaveWindowTable(r, excel);
}

std::unique_ptr<IValueTablesOwner> TablesOwner3D(TFGraphiques3D &window)
{
    // Handing over WriteSurfaceTable makes a table file written from the dialog follow the same
    // path as one written from the menu.
    return std::make_unique<TWindowTablesOwner<TFGraphiques3D>>(window, &WriteSurfaceTable);
}

// ---------------------------------------------------------------- the export dialog

TFSaveTab3D::TFSaveTab3D(TFGraphiques3D &owner)
    : TFSaveTabBase(TablesOwner3D(owner), &owner), window_(&owner)
{
    setObjectName(owner.IsClone() ? QStringLiteral("FSaveTab3D_1") : QStringLiteral("FSaveTab3D"));
    // The kinds are kept by position, so that kinds_[i] belongs to the surface whose box is i.
    for (const TTabSurface3D &s : TabSurfacesOf(owner))
        kinds_.push_back(s.Kind);
    CheckBoxX = AddColumnBox("CheckBoxX", QStringLiteral("x"));
    CheckBoxY = AddColumnBox("CheckBoxY", QStringLiteral("y"));
    CheckBoxZ = AddColumnBox("CheckBoxZ", QStringLiteral("z"));
    CheckBoxT = AddColumnBox("CheckBoxT", QStringLiteral("u"));
    CheckBoxQ = AddColumnBox("CheckBoxQ", QStringLiteral("v"));
    CheckBoxFx = AddColumnBox("CheckBoxFx", QStringLiteral("Re(Fx(u,v))"));
    CheckBoxFy = AddColumnBox("CheckBoxFy", QStringLiteral("Re(Fy(u,v))"));
    CheckBoxFz = AddColumnBox("CheckBoxFz", QStringLiteral("Re(Fz(u,v))"));
}

void TFSaveTab3D::SetOptions(const TTabSave3DOptions &o, bool withLayout)
{
    takeOptions(o_, o, withLayout);
}

void TFSaveTab3D::ShowColumnOptions() { UpdateColumnBoxes(); }

void TFSaveTab3D::UpdateColumnBoxes()
{
    bool xyz = false, param = false, data = false;
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (Checked(int(i))) {
            // Kinds can be mixed. With a parametric and a data surface checked, x, y and z show
            // checked but locked, while the u, v and F boxes can be changed.
            param = param || kinds_[i] == TTabSurfaceKind::Param;
            data = data || kinds_[i] == TTabSurfaceKind::Data;
            xyz = xyz || kinds_[i] != TTabSurfaceKind::Param;
        }
    // A data surface is always written whole: its three columns are forced on.
    if (data)
        o_.BTabSaveX = o_.BtabSaveY = o_.BTabSaveZ = true;
    // A box is checked only while its kind of surface is checked and its option on.
    for (auto [box, enabled, checked] :
         {std::tuple{CheckBoxX, xyz && !data, xyz && o_.BTabSaveX}, std::tuple{CheckBoxY, xyz && !data, xyz && o_.BtabSaveY},
          std::tuple{CheckBoxZ, xyz && !data, xyz && o_.BTabSaveZ}, std::tuple{CheckBoxT, param, param && o_.BtabSaveT},
          std::tuple{CheckBoxQ, param, param && o_.BtabSaveQ}, std::tuple{CheckBoxFx, param, param && o_.BtabSaveFx},
          std::tuple{CheckBoxFy, param, param && o_.BtabSaveFy}, std::tuple{CheckBoxFz, param, param && o_.BtabSaveFz}}) {
        // Without the block, setChecked would signal like a click. A box cleared only because its
        // kind is not selected could then switch off its option through StoreColumnBox, and the
        // choice would be gone when that kind is selected again.
        const QSignalBlocker block(box);
        box->setEnabled(enabled);
        box->setChecked(checked);
    }
}

void TFSaveTab3D::StoreColumnBox(QCheckBox *box, bool on)
{
    // The pairs must match those of UpdateColumnBoxes, or a box would show one option and change
    // another. A box that is not listed changes nothing.
    for (auto [b, option] : {std::pair{CheckBoxX, &o_.BTabSaveX}, std::pair{CheckBoxY, &o_.BtabSaveY},
                             std::pair{CheckBoxZ, &o_.BTabSaveZ}, std::pair{CheckBoxT, &o_.BtabSaveT},
                             std::pair{CheckBoxQ, &o_.BtabSaveQ}, std::pair{CheckBoxFx, &o_.BtabSaveFx},
                             std::pair{CheckBoxFy, &o_.BtabSaveFy}, std::pair{CheckBoxFz, &o_.BtabSaveFz}})
        if (b == box)
            *option = on;
}

void TFSaveTab3D::ApplyColumnRules()
{
    // An explicit or data surface always writes z, a parametric one at least Fx.
    if (!o_.BTabSaveZ)
        o_.BTabSaveZ = o_.BTabSaveX = o_.BtabSaveY = true;
    // One chosen component is enough: Fz alone stays alone. With none, u, v and Fx are switched on
    // together, just as a missing z brings back x and y above.
    if (!o_.BtabSaveFx && !o_.BtabSaveFy && !o_.BtabSaveFz)
        o_.BtabSaveT = o_.BtabSaveQ = o_.BtabSaveFx = true;
}

void TFSaveTab3D::AppendBlocks(QString &out, const std::vector<int> &checked, int maxLines, QStringView lineEnd)
{
    // The caches are read again: the window may have redrawn since the dialog was made.
    std::vector<TTabSurface3D> now = window_ ? TabSurfacesOf(*window_) : std::vector<TTabSurface3D>();
    std::vector<TTabSurface3D> chosen;
    // An index past the present list is dropped, as functions may have gone since the dialog was
    // opened. A window that no longer exists gives an empty list, hence no blocks.
    for (int i : checked)
        if (size_t(i) < now.size())
            chosen.push_back(now[size_t(i)]);
    AppendTabSaveBlocks3D(out, o_, chosen, maxLines, lineEnd);
}

void RunTabExport3D(TFGraphiques3D &window, bool fromViewer, int index)
{
    // Done before the dialog is built, so that the double values are there for the export if they
    // can be had.
    TakeSurfaceValues(window);
    std::unique_ptr<TFSaveTab3D> form;
    try {
        form = std::make_unique<TFSaveTab3D>(window);
    } catch (const std::bad_alloc &) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), QString());
        return;
    }
    TTabSave3DOptions o = TabSave3DOptionsOf(window.TableTextOptions);
    if (fromViewer)
        o.BTabSaveJFormat = false; // the viewer's export starts in the general layout
    form->SetOptions(o);
    form->SetTabSaveIndex(index);
    // Blocks until the dialog closes; only then are its options read back.
    form->ShowModal();
    // The values go back whatever the outcome (the layout only from the menu).
    TTabSave3DOptions back = form->Options();
    // The viewer's export forced the J format off for itself alone. If the stored flag was on, it
    // is on again after the export, whatever was chosen in the dialog.
    if (fromViewer)
        back.BTabSaveJFormat = window.TableTextOptions.B1;
    StoreTabSave3DOptions(back, window.TableTextOptions);
}

} // namespace jorvane
