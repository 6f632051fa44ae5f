/*
 * Builds a surface mesh from a stored table of points instead of a sampled function. SetData keeps
 * a copy of the table, and BuildMesh rounds the bounds of the sampling scales to index ranges and
 * walks them over that copy, adding one node for each index pair. An event may rewrite a point on
 * its way into the mesh. Normals and the base class's FinishMesh then work on the completed nodes.
 * SetData does not call StructureChanged, so a new table shows only once something else marks the
 * surface changed.
 */
#include "graph3d/surfaces/dataheightfield.h"

#include "common/maths/rounding.h"

#include <limits>

namespace jorvane {

namespace {

// Child `index` of a table node, none for an index outside the table (any 64-bit index).
const TDynVarArray *dataChildAt(const TDynVarArray *node, std::int64_t index)
{
    // A null node passes straight through, so a row that does not exist gives points that do not
    // exist. The upper bound keeps the cast to int from wrapping to another index.
    if (!node || index < 0 || index > std::numeric_limits<int>::max())
        return nullptr;
    return node->GetChild(int(index));
}

// A table the surface can draw: at least one element whose first element has one, two or
// three dimensions deep.
bool dataTableUsable(const TDynVarArray *t)
{
    // The order matters: the first element is asked for only after the count has shown that there
    // is one.
    if (!t || t->Count() < 1 || t->GetChild(0)->Count() < 1)
        return false;
    const int depth = t->Depth();
    return depth == 2 || depth == 3;
}

} // namespace

void TGLDataHeightField::SetData(const TDynVarArray *table)
{
    if (!table) {
        data_.reset();
        return;
    }
    // An existing copy is filled again in place, so a pointer taken from Data() survives a new
    // table but not a null one.
    if (!data_)
        data_ = std::make_unique<TDynVarArray>();
    data_->Assign(table);
}

void TGLDataHeightField::SetOnDataGetHeight(TDataGetHeightEvent v)
{
    onDataGetHeight_ = std::move(v);
    StructureChanged();
}

void TGLDataHeightField::SetOnDataGetHeight2(TDataGetHeight2Event v)
{
    onDataGetHeight2_ = std::move(v);
    StructureChanged();
}

void TGLDataHeightField::Assign(const TGLExtHeightField &source)
{
    TGLExtHeightField::Assign(source);
    // The kind guards the cast below. A source of another kind leaves the events and the table of
    // this surface as they were.
    if (source.Kind() != skData)
        return;
    const auto &s = static_cast<const TGLDataHeightField &>(source);
    onDataGetHeight_ = s.onDataGetHeight_;
    onDataGetHeight2_ = s.onDataGetHeight2_;
    SetData(s.data_.get());
}

void TGLDataHeightField::BuildMesh(TSurfaceMesh &m)
{
    // The flag keeps node colours in force when the surface option is off. State and styles are
    // set before the first return, so an empty mesh carries them too.
    m.Surface = SurfaceState(true);
    m.Wire = WireStyle(false);
    m.PointStyle = PointsStyle();
    m.Errors = ErrorsStyle();
    if (!dataTableUsable(data_.get()))
        return;
    const std::int64_t xa = RoundToInt64(XSamplingScale().Min()), xb = RoundToInt64(XSamplingScale().Max());
    const std::int64_t ya = RoundToInt64(YSamplingScale().Min()), yb = RoundToInt64(YSamplingScale().Max());
    // The smallest 64-bit value is taken as the sign of a bound that could not be rounded.
    const std::int64_t none = std::numeric_limits<std::int64_t>::min();
    if (xa == none || xb == none || ya == none || yb == none)
        return;
    // Ranges beyond any table (a stored scale gone wild) draw nothing rather than walk them.
    const double spanX = double(xb) - double(xa), spanY = double(yb) - double(ya);
    // The spans are compared as doubles first, since xb - xa could overflow in 64 bits. The
    // integer differences are formed only once both spans are known to be small.
    if (spanX > double(MaxSurfaceGridNodes) || spanY > double(MaxSurfaceGridNodes)
        || (spanX >= 0 && spanY >= 0 && !SurfaceGridFits(xb - xa, yb - ya))) {
        RefuseGrid(m);
        return;
    }
    // A range running backwards holds no row or no node (never a negative storage).
    const std::int64_t rows = std::max<std::int64_t>(xb - xa + 1, 0);
    const std::int64_t cells = std::max<std::int64_t>(yb - ya + 1, 0);
    m.Nodes.reserve(std::size_t(rows * cells));
    const int depth = data_->Depth();
    StartEvent();
    for (std::int64_t i = 0; i < rows; ++i) {
        m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
        const TDynVarArray *row = depth == 3 ? dataChildAt(data_.get(), xa + i) : nullptr;
        for (std::int64_t j = 0; j < cells; ++j) {
            // In a list of points the x range supplies the index if it spans more than one,
            // otherwise the y range does. X from 0 to 9 with Y from 0 to 0 gives ten rows of one
            // node; the reverse gives one row of ten.
            const TDynVarArray *point = depth == 3 ? dataChildAt(row, ya + j)
                                        : xb > xa  ? dataChildAt(data_.get(), xa + i)
                                                   : dataChildAt(data_.get(), ya + j);
            // The node is added before the point is checked, so a gap keeps its place and column j
            // still lines up between rows.
            TMeshNode &n = m.Nodes.emplace_back();
            // A point that does not exist, or holds fewer than three values, is missing.
            if (!point || point->Count() < 3)
                continue;
            const auto value = [&](int k) { return float(point->GetChild(k)->Value.Real); };
            float x = value(0), y = value(1), z = value(2);
            float errUp = point->Count() >= 4 ? value(3) : 0.0f;
            float errDown = point->Count() >= 5 ? value(4) : 0.0f;
            n.Tex = {x, y};
            // The event receives i and j counted from the start of the range, not table indices:
            // rows 5 to 7 arrive as 0 to 2. With both events set, only this one is called.
            if (onDataGetHeight_) {
                onDataGetHeight_(int(i), int(j), x, y, z, errUp, errDown, false, n.Color, n.Tex);
            } else if (onDataGetHeight2_) {
                onDataGetHeight2_(*this, int(i), int(j), x, y, z, errUp, errDown, false, n.Color,
                                  n.Tex);
            } else {
                x = float(i);
                y = float(j);
                z = errUp = errDown = 0.0f;
                n.Color = {0.0f, 0.0f, 1.0f, 1.0f};
            }
            n.Position = {x, y, z};
            n.ErrUp = errUp;
            n.ErrDown = errDown;
        }
    }
    m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
    EndEvent();
    // Tabulated points need not be evenly spaced, so the normals come from the positions
    // themselves instead of a fixed step.
    if (HasHeightFieldOption(Options(), ehfoSurface))
        PointGridNormals(m);
    FinishMesh(m, true);
}

} // namespace jorvane
