/*
 * Samples a height function over a grid and derives the index lists to draw from it: cells of four
 * corners, line strips, single points and error bars. Setters store a value and, where it affects
 * the drawing, call StructureChanged; the work waits until BuildIfStale finds the mesh stale and
 * runs Build, which calls the virtual BuildMesh. That walks both sampling scales, appends the
 * nodes row by row between the start and end events, computes normals and ends in FinishMesh,
 * which needs Nodes and RowStarts complete. Missing nodes stay in Nodes, so indices hold, but are
 * left out of the lists.
 */
#include "graph3d/surfaces/extheightfield.h"

#include "common/program/hugepages.h"

#include "common/maths/rounding.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "graph3d/surfaces/paramheightfield.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// Equal bounds count as upward, so the sign is never 0 and can be used as a factor.
double extWalkSign(double low, double high)
{
    return high < low ? -1.0 : 1.0;
}

TVector3f extUnit(float x, float y, float z)
{
    // Squares that overflow make the length infinite. The negated comparison below is also true
    // for a NaN length, which a plain test for l <= 0 would let through.
    const float l = std::sqrt(x * x + y * y + z * z);
    // A node whose differences give no direction keeps the upward normal.
    if (!(l > 0.0f) || !std::isfinite(l))
        return {0.0f, 0.0f, 1.0f};
    return {x / l, y / l, z / l};
}

TVector3f extMinus(const TVector3f &a, const TVector3f &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Appends the strips through the nodes `at(k)`, k = 0 .. count - 1, breaking at every missing
// node; a strip of one node draws nothing and is left out.
template <typename At>
void extAddStrips(TSurfaceMesh &m, int count, At at)
{
    // WireEnds stores only where each strip ends; a strip begins where the one before it ended.
    // Nodes 4, 5, a gap, then 7, 8, 9 give WireNodes 4 5 7 8 9 and WireEnds 2 5.
    std::size_t begin = m.WireNodes.size();
    const auto close = [&] {
        // A lone node must be removed again, not just left unrecorded, or it would become the
        // first node of the next strip.
        if (m.WireNodes.size() - begin >= 2)
            m.WireEnds.push_back(std::uint32_t(m.WireNodes.size()));
        else
            m.WireNodes.resize(begin);
        begin = m.WireNodes.size();
    };
    for (int k = 0; k < count; ++k) {
        const std::int64_t node = at(k);
        // A negative index stands for a place that a short row does not have and breaks the strip
        // as a missing node does. It is tested first, before it could be used as an index.
        if (node < 0 || m.Nodes[std::size_t(node)].Missing()) {
            close();
            continue;
        }
        m.WireNodes.push_back(std::uint32_t(node));
    }
    close();
}

// Draws every eachX-th row and every eachY-th column, and the last of each, so the outline stays
// closed: 8 rows with a step of 3 give rows 0, 3, 6 and 7. Both steps must be at least 1, which
// extSetEach ensures.
void extWireFrame(TSurfaceMesh &m, int eachX, int eachY)
{
    const int rows = m.RowCount();
    for (int r = 0; r < rows; ++r)
        if (r % eachX == 0 || r == rows - 1)
            extAddStrips(m, m.RowLength(r), [&](int j) { return std::int64_t(m.RowStarts[std::size_t(r)]) + j; });
    // Row 0 decides how many columns are drawn. A row too short for column j answers -1 below.
    const int first = rows > 0 ? m.RowLength(0) : 0;
    for (int j = 0; j < first; ++j)
        if (j % eachY == 0 || j == first - 1)
            extAddStrips(m, rows, [&](int r) {
                return j < m.RowLength(r) ? std::int64_t(m.RowStarts[std::size_t(r)]) + j : -1;
            });
}

// The nodes of the rows and columns that the thinning keeps, missing ones left out.
template <typename Visit>
void extThinnedNodes(const TSurfaceMesh &m, int eachX, int eachY, Visit visit)
{
    const int rows = m.RowCount();
    for (int r = 0; r < rows; ++r) {
        // A node is visited only if both its row and its column are kept. On a grid of 10 by 10
        // with steps of 4, rows and columns 0, 4, 8 and 9 remain, which makes 16 nodes.
        if (r % eachX != 0 && r != rows - 1)
            continue;
        const int n = m.RowLength(r);
        for (int j = 0; j < n; ++j) {
            if (j % eachY != 0 && j != n - 1)
                continue;
            const std::uint32_t k = m.RowStarts[std::size_t(r)] + std::uint32_t(j);
            if (!m.Nodes[k].Missing())
                visit(k, m.Nodes[k]);
        }
    }
}

} // namespace

// The three stroke styles are not reset here; BuildMesh overwrites them before it does anything
// else.
void TSurfaceMesh::Clear()
{
    Nodes.clear();
    RowStarts.clear();
    Cells.clear();
    WireNodes.clear();
    WireEnds.clear();
    Points.clear();
    ErrorBars.clear();
    Surface = TMeshSurfaceState();
    GridRefused = false;
}

// ---- Sampling scale

void TGLExtSamplingScale::notify()
{
    // A scale without an owner just keeps its values.
    if (owner_)
        owner_->StructureChanged();
}

void TGLExtSamplingScale::SetMin(double v)
{
    min_ = v;
    notify();
}

void TGLExtSamplingScale::SetMax(double v)
{
    max_ = v;
    notify();
}

void TGLExtSamplingScale::SetOrigin(double v)
{
    origin_ = v;
    notify();
}

void TGLExtSamplingScale::SetStep(double v)
{
    // StepCount divides by the step, so zero becomes 1. A negative step is kept as given; Walk
    // uses its size only and takes the direction from the bounds.
    step_ = v == 0.0 ? 1.0 : v;
    notify();
}

// The owner is not copied, so the scale goes on notifying its own height field, once for all four
// values.
void TGLExtSamplingScale::Assign(const TGLExtSamplingScale &source)
{
    min_ = source.min_;
    max_ = source.max_;
    origin_ = source.origin_;
    step_ = source.step_;
    notify();
}

std::int64_t TGLExtSamplingScale::StepCount() const
{
    // Half a step is added before rounding, so the count may be one more than the walk uses: 0 to
    // 1 by 0.3 gives 3.33 + 0.5 = 3.83 and thus 4 steps. The coordinate test in BuildMesh then
    // stops the walk earlier.
    const double ratio = std::fabs((max_ - min_) / std::fabs(step_));
    const std::int64_t count = RoundToInt64(float(ratio + 0.5));
    // The ratio is an absolute value, so a negative count can only mean that rounding failed.
    // BuildMesh refuses the grid on -1.
    return count >= 0 ? count : -1;
}

// Returns n when the step is exactly the range cut into n equal parts, else 0. From 0 to 1, a step
// of 0.1 gives 10, but 0.3 gives n = 3 and 1/3 differs from it, so 0. The step must carry the sign
// of high - low, or the last comparison fails.
double EqualDivisions(double low, double high, double step)
{
    if (step == 0.0)
        return 0.0;
    const double ratio = std::fabs((high - low) / step);
    // Beyond 2^53 steps no count is exact; a range of no extent has no steps to cut.
    if (!(ratio >= 0.5 && ratio < 9.0e15))
        return 0.0;
    const double n = std::nearbyint(ratio);
    return (high - low) / n == step ? n : 0.0;
}

TSamplingWalk TGLExtSamplingScale::Walk() const
{
    TSamplingWalk w;
    w.Min = min_;
    w.Max = max_;
    w.Sign = extWalkSign(min_, max_);
    w.Step = std::fabs(step_) * w.Sign;
    // Multiplying by the sign lets one test, coordinate * Sign <= End, serve both directions. From
    // 5 down to 1 by 2, Step is -2 and End is 0: the nodes 5, 3, 1 pass as -5, -3, -1, and -1
    // fails as 1. The half step keeps the last node despite rounding errors.
    w.End = w.Sign * (max_ + w.Step / 2.0);
    w.Steps = StepCount();
    w.Divisions = EqualDivisions(min_, max_, w.Step);
    return w;
}

// ---- Height field

TGLExtHeightField::TGLExtHeightField() = default;
TGLExtHeightField::~TGLExtHeightField() = default;

// A kind without a case of its own ends in the explicit field, so the result is never null.
std::unique_ptr<TGLExtHeightField> TGLExtHeightField::Create(TSurfaceKind kind)
{
    switch (kind) {
    case skParametric: return std::make_unique<TGLParamHeightField>();
    case skData: return std::make_unique<TGLDataHeightField>();
    case skExplicit: break;
    }
    return std::make_unique<TGLExtHeightField>();
}

void TGLExtHeightField::SetColorLightingMode(TExtHeightFieldColorLightingMode v)
{
    // Setting the same value again asks for no rebuild, which would sample the whole grid once
    // more.
    if (v == colorLightingMode_)
        return;
    colorLightingMode_ = v;
    StructureChanged();
}

void TGLExtHeightField::SetColorMode(THeightFieldColorMode v)
{
    if (v == colorMode_)
        return;
    colorMode_ = v;
    StructureChanged();
}

void TGLExtHeightField::SetOptions(TExtHeightFieldOptions v)
{
    if (v == options_)
        return;
    options_ = v;
    StructureChanged();
}

void TGLExtHeightField::SetAntiAliased(bool v)
{
    if (v == antiAliased_)
        return;
    antiAliased_ = v;
    StructureChanged();
}

namespace {
// Negative widths are ignored. When the element is not being drawn the width is stored without a
// rebuild; switching its option on later goes through SetOptions, which asks for one.
void extSetWidth(float &field, float v, bool used, TGLExtHeightField &f)
{
    if (v == field || v < 0.0f)
        return;
    field = v;
    if (used)
        f.StructureChanged();
}

// The steps serve as divisors in the thinning loops, so zero and negative values must never be
// stored.
void extSetEach(int &field, int v, TGLExtHeightField &f)
{
    if (v <= 0 || v == field)
        return;
    field = v;
    f.StructureChanged();
}
} // namespace

void TGLExtHeightField::SetLineWidth(float v)
{
    extSetWidth(lineWidth_, v, HasHeightFieldOption(options_, ehfoWireFrame), *this);
}

void TGLExtHeightField::SetPointWidth(float v)
{
    extSetWidth(pointWidth_, v, HasHeightFieldOption(options_, ehfoPoints), *this);
}

void TGLExtHeightField::SetErrorsLineWidth(float v)
{
    extSetWidth(errorsLineWidth_, v, HasHeightFieldOption(options_, ehfoErrors), *this);
}

void TGLExtHeightField::SetLineColor(const TVector4f &v)
{
    lineColor_ = v;
    if (HasHeightFieldOption(options_, ehfoWireFrame))
        StructureChanged();
}

// Unlike the two line colours, this one marks the structure changed whether or not points are
// being drawn.
void TGLExtHeightField::SetPointColor(const TVector4f &v)
{
    pointColor_ = v;
    StructureChanged();
}

void TGLExtHeightField::SetErrorsLineColor(const TVector4f &v)
{
    errorsLineColor_ = v;
    if (HasHeightFieldOption(options_, ehfoErrors))
        StructureChanged();
}

void TGLExtHeightField::SetWireEachXStep(int v) { extSetEach(wireEachXStep_, v, *this); }
void TGLExtHeightField::SetWireEachYStep(int v) { extSetEach(wireEachYStep_, v, *this); }
void TGLExtHeightField::SetPointEachXStep(int v) { extSetEach(pointEachXStep_, v, *this); }
void TGLExtHeightField::SetPointEachYStep(int v) { extSetEach(pointEachYStep_, v, *this); }

// There is no test for an unchanged handler, so each call marks the structure changed. BuildMesh
// prefers this event and turns to the second one only while this is empty.
void TGLExtHeightField::SetOnGetHeight(TGetHeightEvent v)
{
    onGetHeight_ = std::move(v);
    StructureChanged();
}

void TGLExtHeightField::SetOnGetHeight2(TGetHeight2Event v)
{
    onGetHeight2_ = std::move(v);
    StructureChanged();
}

void TGLExtHeightField::SetOnStartGetHeight(TNotifyEvent v)
{
    onStartGetHeight_ = std::move(v);
    StructureChanged();
}

void TGLExtHeightField::SetOnEndGetHeight(TNotifyEvent v)
{
    onEndGetHeight_ = std::move(v);
    StructureChanged();
}

// Copies the settings but neither the mesh nor the stale flag, so this surface builds a mesh of
// its own. The scales notify while the other fields are still old; the call at the end covers the
// complete set.
void TGLExtHeightField::Assign(const TGLExtHeightField &s)
{
    xScale_.Assign(s.xScale_);
    yScale_.Assign(s.yScale_);
    onGetHeight_ = s.onGetHeight_;
    onGetHeight2_ = s.onGetHeight2_;
    options_ = s.options_;
    colorMode_ = s.colorMode_;
    colorLightingMode_ = s.colorLightingMode_;
    wireEachXStep_ = s.wireEachXStep_;
    wireEachYStep_ = s.wireEachYStep_;
    pointEachXStep_ = s.pointEachXStep_;
    pointEachYStep_ = s.pointEachYStep_;
    antiAliased_ = s.antiAliased_;
    onStartGetHeight_ = s.onStartGetHeight_;
    onEndGetHeight_ = s.onEndGetHeight_;
    lineWidth_ = s.lineWidth_;
    pointWidth_ = s.pointWidth_;
    errorsLineWidth_ = s.errorsLineWidth_;
    lineColor_ = s.lineColor_;
    pointColor_ = s.pointColor_;
    errorsLineColor_ = s.errorsLineColor_;
    StructureChanged();
}

void TGLExtHeightField::Build()
{
    // The flag falls before the build, so a handler that throws is not run again at the next
    // BuildIfStale. The mesh then stays empty until something marks it stale.
    stale_ = false;
    mesh_.Clear();
    try {
        BuildMesh(mesh_);
    } catch (...) {
        // A build cut short may lack the closing entry of RowStarts, so nothing of it is kept.
        mesh_.Clear();
        throw;
    }
}

// True means that the mesh has just been replaced, so whatever a caller derived from the old one
// is out of date.
bool TGLExtHeightField::BuildIfStale()
{
    if (!stale_)
        return false;
    Build();
    return true;
}

TMeshSurfaceState TGLExtHeightField::SurfaceState(bool colourWithoutSurface) const
{
    TMeshSurfaceState s;
    const bool surface = HasHeightFieldOption(options_, ehfoSurface);
    s.TwoSided = HasHeightFieldOption(options_, ehfoTwoSided);
    // Only a two-sided surface follows the material's polygon mode; a one-sided one is filled.
    s.PolygonMode = s.TwoSided ? MaterialPolygonMode : pmFill;
    s.ColorMode = colorMode_;
    s.ColorMaterial = colorMode_ != hfcmNone && (surface || colourWithoutSurface);
    // Lighting goes off only together with node colours. With hfcmNone it stays on whatever the
    // lighting mode says.
    s.LightingOff = s.ColorMaterial && colorLightingMode_ == hfclmNoLighting;
    // The render state is set only for a two-sided or coloured surface; blending with it.
    s.Blending = surface && (s.TwoSided || colorMode_ != hfcmNone);
    s.NodeColors = colorMode_ != hfcmNone;
    s.TexCoords = HasHeightFieldOption(options_, ehfoTextureCoordinates);
    return s;
}

TMeshStrokeStyle TGLExtHeightField::WireStyle(bool smoothAnyWidth) const
{
    return {lineWidth_, lineColor_, antiAliased_, smoothAnyWidth};
}

TMeshStrokeStyle TGLExtHeightField::PointsStyle() const
{
    return {pointWidth_, pointColor_, false, false};
}

TMeshStrokeStyle TGLExtHeightField::ErrorsStyle() const
{
    return {errorsLineWidth_, errorsLineColor_, antiAliased_, false};
}

void TGLExtHeightField::BuildMesh(TSurfaceMesh &m)
{
    m.Surface = SurfaceState(false);
    m.Wire = WireStyle(false);
    m.PointStyle = PointsStyle();
    m.Errors = ErrorsStyle();
    const TSamplingWalk wx = xScale_.Walk(), wy = yScale_.Walk();
    // Step counts no grid of the window can have (a stored domain that overflows) draw nothing.
    if (wx.Steps < 0 || wy.Steps < 0 || !SurfaceGridFits(wx.Steps, wy.Steps)) {
        RefuseGrid(m);
        return;
    }
    // A walk of n steps has n + 1 nodes: 4 by 10 steps reserve 5 * 11 = 55. The check above has
    // already bounded the counts that enter this product.
    m.Nodes.reserve(std::size_t((wx.Steps + 1) * (wy.Steps + 1)));
    // A large surface's nodes are written page after page: mapped 2 MB at a time where the
    // system allows it, they cost a few page faults instead of one per 4 KB.
    AdviseHugePages(m.Nodes);
    // Stands in when no height event is set: a ripple that fades with the distance from the
    // origin, where it is cos(0) / 2 = 0.5 high.
    const auto demo = [](float x, float y, float &z, TVector4f &color) {
        const float r = std::sqrt(x * x + y * y);
        z = std::cos(12.0f * r) / ((6.28f * r + 1.0f) * 2.0f);
        color = {0.8f, 0.8f, 0.8f, 1.0f};
    };
    // The coordinates of the nodes along y, the same in every row. Rows and nodes stop where
    // the storage of the scales ends, whatever the coordinates give.
    std::vector<double> ys;
    // Both tests are needed: Steps limits the nodes to the reserved room, and End stops the walk
    // where the coordinates leave the range.
    for (std::int64_t j = 0; j <= wy.Steps && wy.At(j) * wy.Sign <= wy.End; ++j)
        ys.push_back(wy.At(j));
    StartEvent();
    for (std::int64_t i = 0; i <= wx.Steps && wx.At(i) * wx.Sign <= wx.End; ++i) {
        m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
        const double x = wx.At(i);
        for (std::size_t j = 0; j < ys.size(); ++j) {
            // The vector is read here because the float ys declared below hides it for the rest of
            // the loop body.
            const double y = ys[j];
            // The scene draws in single precision; the node source is given the coordinate.
            const float xs = float(x), ys = float(y);
            TMeshNode &n = m.Nodes.emplace_back();
            n.Tex = {xs, ys};
            float z = 0.0f;
            if (onGetHeight_)
                onGetHeight_(x, y, int(i), int(j), z, n.Color, n.Tex);
            else if (onGetHeight2_)
                onGetHeight2_(*this, x, y, int(i), int(j), z, n.Color, n.Tex);
            else
                demo(xs, ys, z, n.Color);
            // The position is set after the event, which can therefore change the height, colour
            // and texture point but not x or y.
            n.Position = {xs, ys, z};
        }
    }
    // The closing entry ends the last row, so row r runs from RowStarts[r] up to RowStarts[r + 1].
    // Three rows of four nodes give 0, 4, 8, 12.
    m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
    EndEvent();
    // The steps go in with their sign, so a scale running downwards still gets slopes of the right
    // sign.
    if (HasHeightFieldOption(options_, ehfoSurface))
        HeightFieldNormals(m, float(wx.Step), float(wy.Step));
    FinishMesh(m, false);
}

void TGLExtHeightField::RefuseGrid(TSurfaceMesh &m)
{
    // Both callers come here before adding a node, so the mesh holds nothing to draw. The flag
    // tells this from a grid that is merely empty.
    m.GridRefused = true;
    // A pass of no node: the function's range and caches say that nothing was sampled, and it
    // is not asked again at every redraw.
    StartEvent();
    EndEvent();
}

void TGLExtHeightField::FinishMesh(TSurfaceMesh &m, bool withErrors) const
{
    const int rows = m.RowCount();
    if (HasHeightFieldOption(options_, ehfoSurface)) {
        // Room for every cell at once: a surface of 100,000 nodes would otherwise move its
        // cells some twenty times as they grow.
        std::size_t cells = 0;
        // Two neighbouring rows share one cell fewer than the shorter has nodes, and an empty row
        // must not count as -1. Ten rows of ten nodes make 9 * 9 = 81 cells, or 324 indices.
        for (int r = 1; r < rows; ++r)
            cells += std::size_t(std::max(std::min(m.RowLength(r - 1), m.RowLength(r)) - 1, 0));
        m.Cells.reserve(4 * cells);
        AdviseHugePages(m.Cells);
        // Most surfaces miss no node: their cells are taken without looking at their corners.
        const bool anyMissing =
            std::any_of(m.Nodes.begin(), m.Nodes.end(), [](const TMeshNode &k) { return !(k.Color[3] > 0.0f); });
        for (int r = 1; r < rows; ++r) {
            const std::uint32_t p = m.RowStarts[std::size_t(r) - 1], q = m.RowStarts[std::size_t(r)];
            const int n = std::min(m.RowLength(r - 1), m.RowLength(r));
            for (int j = 0; j + 1 < n; ++j) {
                // The corners go round the cell, down one row, along it and back up, because any
                // crossing order would fold the quad. With rows of four nodes, the first cell is
                // 0, 4, 5, 1.
                const std::uint32_t cell[4] = {p + std::uint32_t(j), q + std::uint32_t(j),
                                               q + std::uint32_t(j) + 1, p + std::uint32_t(j) + 1};
                if (!anyMissing || std::all_of(std::begin(cell), std::end(cell),
                                               [&](std::uint32_t k) { return m.Nodes[k].Color[3] > 0.0f; }))
                    m.Cells.insert(m.Cells.end(), std::begin(cell), std::end(cell));
            }
        }
    }
    if (HasHeightFieldOption(options_, ehfoWireFrame) && lineWidth_ > 0.0f)
        extWireFrame(m, wireEachXStep_, wireEachYStep_);
    if (HasHeightFieldOption(options_, ehfoPoints) && pointWidth_ > 0.0f)
        extThinnedNodes(m, pointEachXStep_, pointEachYStep_,
                        [&](std::uint32_t k, const TMeshNode &) { m.Points.push_back(k); });
    if (withErrors && HasHeightFieldOption(options_, ehfoErrors) && errorsLineWidth_ > 0.0f)
        extThinnedNodes(m, pointEachXStep_, pointEachYStep_, [&](std::uint32_t, const TMeshNode &n) {
            const float up = std::fabs(n.ErrUp);
            if (!(up > 0.0f))
                return; // no upper error, no bar
            // A lower error of zero means that the upper one holds for both sides: errors 0.5 and
            // 0 at z = 2 draw a bar from 1.5 to 2.5. Two entries in a row make one bar, lower end
            // first.
            const float down = n.ErrDown != 0.0f ? std::fabs(n.ErrDown) : up;
            const float x = n.Position[0], y = n.Position[1], z = n.Position[2];
            m.ErrorBars.push_back({x, y, z - down});
            m.ErrorBars.push_back({x, y, z + up});
        });
}

// The upward normal of z = f(x, y) is (-dz/dx, -dz/dy, 1). The differences are taken earlier minus
// later, so b and a already carry the minus sign. Rows must be dx apart and nodes dy apart.
void HeightFieldNormals(TSurfaceMesh &m, float dx, float dy)
{
    const int rows = m.RowCount();
    for (int r = 0; r < rows; ++r) {
        const int n = m.RowLength(r);
        const TMeshNode *row = &m.Nodes[m.RowStarts[std::size_t(r)]];
        const TMeshNode *before = r > 0 ? &m.Nodes[m.RowStarts[std::size_t(r) - 1]] : nullptr;
        const TMeshNode *after = r + 1 < rows ? &m.Nodes[m.RowStarts[std::size_t(r) + 1]] : nullptr;
        const int nBefore = r > 0 ? m.RowLength(r - 1) : 0;
        const int nAfter = r + 1 < rows ? m.RowLength(r + 1) : 0;
        for (int j = 0; j < n; ++j) {
            const auto z = [](const TMeshNode *p, int k) { return p[k].Position[2]; };
            float a = 0.0f; // a single node has no slope along y
            if (n >= 2) {
                // Edge nodes use their single neighbour; inner nodes use both, which lie 2 * dy
                // apart, hence the half. Heights 0, 1, 4 with dy = 1 give -1, -2, -3.
                if (j == 0)
                    a = (z(row, 0) - z(row, 1)) / dy;
                else if (j == n - 1)
                    a = (z(row, n - 2) - z(row, n - 1)) / dy;
                else
                    a = (z(row, j - 1) - z(row, j + 1)) / dy * 0.5f;
            }
            float b = 0.0f;
            const bool hasBefore = before && j < nBefore, hasAfter = after && j < nAfter;
            // The same along x, where a neighbouring row may be too short to have a node j. With
            // both neighbours present, the two one-sided slopes are averaged.
            if (hasAfter) {
                b = (z(row, j) - z(after, j)) / dx;
                if (hasBefore)
                    b = ((z(before, j) - z(row, j)) / dx + b) * 0.5f;
            } else if (hasBefore) {
                b = (z(before, j) - z(row, j)) / dx;
            }
            m.Nodes[m.RowStarts[std::size_t(r)] + std::size_t(j)].Normal = extUnit(b, a, 1.0f);
        }
    }
}

// Takes the normal as the cross product of two tangents, u across the rows and v along the row, so
// the points may lie anywhere in space. With u = (1, 0, 0) and v = (0, 1, 0) it is (0, 0, 1).
void PointGridNormals(TSurfaceMesh &m)
{
    const int rows = m.RowCount();
    for (int r = 0; r < rows; ++r) {
        const int n = m.RowLength(r);
        const auto at = [&](int row, int k) -> const TVector3f & {
            return m.Nodes[m.RowStarts[std::size_t(row)] + std::size_t(k)].Position;
        };
        const int nBefore = r > 0 ? m.RowLength(r - 1) : 0;
        const int nAfter = r + 1 < rows ? m.RowLength(r + 1) : 0;
        for (int j = 0; j < n; ++j) {
            TVector3f v{0.0f, 0.0f, 0.0f};
            // Clamping the indices gives one spacing at the ends of a row and two inside it. The
            // different lengths do no harm, since extUnit scales the product to 1.
            if (n >= 2)
                v = extMinus(at(r, std::min(j + 1, n - 1)), at(r, std::max(j - 1, 0)));
            // A single row leaves u at zero, so the product vanishes and extUnit answers with the
            // upward normal. A list of points drawn as a curve ends up here.
            TVector3f u{0.0f, 0.0f, 0.0f};
            const bool hasBefore = j < nBefore, hasAfter = j < nAfter;
            if (hasAfter) {
                u = extMinus(at(r + 1, j), at(r, j));
                if (hasBefore) {
                    const TVector3f back = extMinus(at(r, j), at(r - 1, j));
                    u = {(u[0] + back[0]) * 0.5f, (u[1] + back[1]) * 0.5f, (u[2] + back[2]) * 0.5f};
                }
            } else if (hasBefore) {
                u = extMinus(at(r, j), at(r - 1, j));
            }
            m.Nodes[m.RowStarts[std::size_t(r)] + std::size_t(j)].Normal =
                extUnit(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        }
    }
}

} // namespace jorvane
