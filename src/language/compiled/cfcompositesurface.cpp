// The surface sampling passes of a compiled function: a 3D window's height field asks the
// function for its nodes one by one, between a start and an end operation. A computing pass
// evaluates the function, times itself for the wait window and fills the node cache; a cached
// pass replays that cache and only colours the nodes again.
#include "language/compiled/cfcomposite.h"

#include "common/canvas/colors.h"
#include "common/program/progresshost.h"
#include "common/maths/rounding.h"
#include "language/engine/evaluator.h"
#include "numerics/dftint.h"
#include "operators/plottingstate.h"
#include "values/evalstate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jorvane {

namespace {

// A value beyond this magnitude fits no Single: its node is not drawn.
constexpr double SurfaceValueLimit = 3.4e38;
// The value in double of a node that has none.
constexpr double SurfaceNoValue = std::numeric_limits<double>::quiet_NaN();
// The wait window shows once a pass has run this long and expects to run this much longer.
constexpr double SurfaceWaitDelayMs = 500.0;
constexpr double SurfaceWaitRemainingMs = 1000.0;

bool surfaceErrorFree(const EvalState &es)
{
    return es.ErrorText.isEmpty() && es.MathErrorText.isEmpty() && es.DeferredErrorText.isEmpty();
}

bool withinSurfaceLimit(double v)
{
    return std::fabs(v) < SurfaceValueLimit; // false for NaN
}

TVector4f surfaceColourVector(TColor c, float alpha)
{
    const TColor rgb = ColorToRGBValue(c);
    return {float(RedOf(rgb)) / 255.0f, float(GreenOf(rgb)) / 255.0f, float(BlueOf(rgb)) / 255.0f,
            alpha};
}

TVector4f surfaceLerp(const TVector4f &a, const TVector4f &b, float t)
{
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]),
            a[3] + t * (b[3] - a[3])};
}

// A bound of an axis: its real part when the axis runs along the reals, else its imaginary part.
float surfaceAxisPart(const TComplexData &v, bool realAxis)
{
    return float(realAxis ? v.Real : v.Imaginary);
}

float surfaceSign(float v)
{
    return float((v > 0.0f) - (v < 0.0f));
}

// The cache node at (Row, Column), the cache grown to hold it with missing nodes; none for an
// index no grid of the window can have.
template <typename Grid, typename Node>
Node *surfaceCacheNode(Grid &grid, int Row, int Column, const Node &missing)
{
    if (Row < 0 || Column < 0 || !SurfaceGridFits(Row, Column))
        return nullptr;
    if (grid.size() <= size_t(Row)) {
        grid.resize(size_t(Row) + 1);
        // Rows of a grid are alike: a new row takes the room of the one before.
        if (Row > 0)
            grid[size_t(Row)].reserve(grid[size_t(Row) - 1].size());
    }
    auto &row = grid[size_t(Row)];
    if (row.size() == size_t(Column))
        row.push_back(missing);
    else if (row.size() < size_t(Column))
        row.resize(size_t(Column) + 1, missing);
    Node *node = &row[size_t(Column)];
    *node = missing;
    return node;
}

template <typename Grid>
const typename Grid::value_type::value_type *surfaceCachedNode(const Grid &grid, int Row, int Column)
{
    if (Row < 0 || Column < 0 || size_t(Row) >= grid.size())
        return nullptr;
    const auto &row = grid[size_t(Row)];
    return size_t(Column) < row.size() ? &row[size_t(Column)] : nullptr;
}

} // namespace

// ---- Pass frame

void CFcomposite::SurfaceNodeStarts()
{
    const ISurfaceOwner *owner = surfaceOwner();
    StartTime = owner ? owner->SurfaceClockMs() : 0.0;
    WaitShown = false;
    WaitGauge = 0;
    SurfaceStopped = false;
    stopFlags().WaitStopFlag = false;
    stopFlags().ProgressStopFlag = false;
    // Counts read from a file may be anything: the product is held within the 32-bit range.
    const int64_t count = int64_t(NXStep) * int64_t(NYStep);
    SetNodeCount(std::int32_t(std::clamp<int64_t>(count, 0, std::numeric_limits<std::int32_t>::max())));
    NodeIndex = 1;
    ColumnCounter = 0;
    CachedFlagsSet = false;
    RealAxisX = XMax.Real != XMin.Real;
    RealAxisY = YMax.Real != YMin.Real;
    InvisibleNodeColour = surfaceColourVector(owner ? owner->SurfaceBackColor() : clBlack, 0.0f);
    if (owner) {
        const int slot = owner->SurfacePlottingSlot();
        if (slot >= 0 && slot < PlottingSlotCount)
            plottingState().Slots[size_t(slot)].Curve = owner->SurfaceFunctionIndex(*this);
    }
    SurfaceOwnerFlags(true, false);
}

void CFcomposite::SurfaceStart()
{
    SurfaceNodeStarts();
    HeightCache.clear();
    ParamCache.clear();
    DataCache.clear();
    HeightValues.clear();
    ParamValues.clear();
    RunMin = float(SurfaceValueLimit);
    RunMax = -float(SurfaceValueLimit);
    RecomputeFactors();
    TableValued = false;
}

void CFcomposite::SurfaceStartCached()
{
    SurfaceNodeStarts();
    RecomputeFactors();
}

void CFcomposite::SurfaceOwnerFlags(bool starting, bool sampling) const
{
    const ISurfaceOwner *owner = surfaceOwner();
    if (!owner)
        return;
    const int slot = owner->SurfacePlottingSlot();
    if (slot < 0 || slot >= PlottingSlotCount)
        return;
    PlottingSlot &p = plottingState().Slots[size_t(slot)];
    p.FirstSample = starting;
    p.LaterSample = sampling;
}

void CFcomposite::CachedNodeFlags()
{
    if (CachedFlagsSet)
        return;
    SurfaceOwnerFlags(false, true);
    CachedFlagsSet = true;
}

bool CFcomposite::SurfaceValuesKnown() const
{
    return SameGridShape(HeightCache, HeightValues) && SameGridShape(ParamCache, ParamValues);
}

void CFcomposite::SurfaceCloseWaitWindows()
{
    if (!WaitShown)
        return;
    WaitShown = false;
    stopFlags().ProgressStopFlag = false;
    progressHost().CloseProgressWindow(true, -1);
    progressHost().CloseWaitWindow(WaitLevel);
    stopFlags().WaitStopFlag = false;
}

void CFcomposite::SurfaceEnd()
{
    SurfaceCloseWaitWindows();
    ZMin = RunMin;
    ZMax = RunMax;
    SurfaceOwnerFlags(false, false);
    // A pass the user stopped left its later nodes missing: the function stays to be computed.
    SetToRecompute(SurfaceStopped);
    TableValued = false;
    ClearDFTIntCache();
}

void CFcomposite::SurfaceEndCached()
{
    SurfaceCloseWaitWindows();
    SurfaceOwnerFlags(false, false);
}

// The timing and the stop request, first of every computing node; false once stopped.
bool CFcomposite::SurfaceProgressStep(TVector4f &Colour)
{
    const ISurfaceOwner *owner = surfaceOwner();
    // Checked at every node: a window closed while its surface samples stops it at once.
    const bool stopped = stopFlags().WaitStopFlag || (owner && owner->SurfaceWindowClosed());
    if (!stopped) {
        if (NodeIndex >= 2 && !WaitShown && owner) {
            const double elapsed = owner->SurfaceClockMs() - StartTime;
            if (elapsed > SurfaceWaitDelayMs) {
                const double remaining = (double(NodeCount) - NodeIndex)
                                         * (double(NodeCount) * elapsed / NodeIndex) * InvNodeCount;
                if (remaining > SurfaceWaitRemainingMs) {
                    WaitLevel = progressHost().ShowWaitWindow(QStringLiteral("Veuillez patienter..."),
                                                              true);
                    WaitShown = true;
                }
            }
        }
        if (WaitShown) {
            const double perMille = RoundHalfEven(double(NodeIndex) * 1000.0 * InvNodeCount);
            const int progress = int(std::clamp(perMille, 0.0, 1000.0));
            if (WaitGauge < progress) {
                WaitGauge = progress;
                progressHost().UpdateWaitWindow(QString(), false, progress, false, 0.0, false);
            }
        }
    }
    ++NodeIndex;
    if (++ColumnCounter >= NYStep)
        ColumnCounter = 0;
    if (!stopped)
        return true;
    Colour = InvisibleNodeColour;
    SurfaceStopped = true;
    SetToRecompute(true);
    return false;
}

// ---- Colouring

void CFcomposite::PaintNode(float x, float y, float z, TVector4f &Colour, TTexPoint &TexPoint) const
{
    Colour[3] = 1.0f;
    if (!(ShowMode & 1))
        return;
    if (TextureModeFComposite3D == tmfBitMap || TextureModeFComposite3D == tmfTexture)
        TexPoint = TextureCoordinates(x, y);
    else
        SurfaceColour(x, y, z, Colour);
}

namespace {

// The colours of a node painted with the key's colours; the key's inputs made once.
void surfaceMakePaint(CFcomposite::TSurfacePaint &p, const CFcomposite::TSurfacePaintKey &key)
{
    p.Key = key;
    p.Made = true;
    p.C1 = surfaceColourVector(key.Colors[0], key.Alpha);
    p.C2 = surfaceColourVector(key.Colors[1], key.Alpha);
    p.C4 = surfaceColourVector(key.Colors[3], key.Alpha);
    p.Brush = surfaceColourVector(key.Colors[4], key.Alpha);
    // The XY gradient takes the bytes over 256.
    for (int i = 0; i < 4; ++i) {
        const TColor rgb = ColorToRGBValue(key.Colors[i]);
        for (int k = 0; k < 3; ++k)
            p.Parts[i][k] = std::min(float((rgb >> (8 * k)) & 0xFF) / 256.0f, 1.0f);
    }
}

} // namespace

void CFcomposite::SurfaceColour(float x, float y, float z, TVector4f &Colour) const
{
    TSurfacePaintKey key;
    key.Colors[0] = Color1;
    key.Colors[1] = Color2;
    key.Colors[2] = Color3;
    key.Colors[3] = Color4;
    key.Colors[4] = BkgBrushStyleColor;
    key.Alpha = TextureBTransparent ? 1.0f - TextureTransparence : 1.0f;
    key.XMin = surfaceAxisPart(XMin, RealAxisX);
    key.XMax = surfaceAxisPart(XMax, RealAxisX);
    key.YMin = surfaceAxisPart(YMin, RealAxisY);
    key.YMax = surfaceAxisPart(YMax, RealAxisY);
    if (!SurfacePaint.Made || !(SurfacePaint.Key == key))
        surfaceMakePaint(SurfacePaint, key);
    const TSurfacePaint &p = SurfacePaint;
    if (TextureModeFComposite3D != tmfGrad) {
        Colour = p.Brush;
        return;
    }
    switch (GradientStyle) {
    case tgsfGradX: Colour = surfaceLerp(p.C1, p.C2, (x - p.Key.XMin) * XFactor); break;
    case tgsfGradY: Colour = surfaceLerp(p.C4, p.C1, (y - p.Key.YMin) * YFactor); break;
    case tgsfGradZ: Colour = surfaceLerp(p.C4, p.C1, (z - ZMin) * ZFactor); break;
    case tgsfGradXY: {
        // Between C4 and C3, and between C1 and C2, along x; then between those along y.
        const float tx = XFactor * (x - p.Key.XMin), ty = YFactor * (y - p.Key.YMin);
        TVector4f c;
        for (int k = 0; k < 3; ++k) {
            const float low = p.Parts[3][k] + (p.Parts[2][k] - p.Parts[3][k]) * tx;
            const float high = p.Parts[0][k] + (p.Parts[1][k] - p.Parts[0][k]) * tx;
            c[size_t(k)] = low + (high - low) * ty;
        }
        c[3] = p.Key.Alpha;
        Colour = c; // written once: the paint is not read through it
        break;
    }
    case tgsfGradCenterEllipt:
    case tgsfGradCenterRect: {
        const float dx = (std::fabs(x) - (p.Key.XMax + p.Key.XMin) * 0.5f) * XFactor * 2.0f;
        const float dy = (std::fabs(y) - (p.Key.YMax + p.Key.YMin) * 0.5f) * YFactor * 2.0f;
        const float t = GradientStyle == tgsfGradCenterEllipt
                            ? 0.707106781186548f * std::sqrt(dx * dx + dy * dy)
                            : (dx > dy ? dx : dy);
        Colour = surfaceLerp(p.C1, p.C2, t);
        break;
    }
    default: break; // tgsfNone: the colour given stays
    }
}

TTexPoint CFcomposite::TextureCoordinates(float x, float y) const
{
    const float xMin = surfaceAxisPart(XMin, RealAxisX), xMax = surfaceAxisPart(XMax, RealAxisX);
    const float yMin = surfaceAxisPart(YMin, RealAxisY), yMax = surfaceAxisPart(YMax, RealAxisY);
    const float sx = surfaceSign(XFactor), sy = surfaceSign(YFactor);
    const bool hasImage = !TextureBitMap.isNull();
    // The image keeps its own size, placed by its alignment; a domain running backwards along
    // an axis mirrors the alignment along it.
    const auto imageRule = [&] {
        unsigned o = BitMapAlignment;
        if (sx <= 0.0f) o ^= 1u;
        if (sy <= 0.0f) o ^= 2u;
        const float T = (xMax - xMin) * InvBitMapXScale;
        const float U = (yMax - yMin) * InvBitMapYScale;
        TTexPoint p;
        p.S = sx * (x - xMin) * InvBitMapXScale + ((o & 1u) ? 1.0f - T : 0.0f);
        p.T = sy * (y - yMin) * InvBitMapYScale + ((o & 2u) ? 0.0f : 1.0f - U);
        return p;
    };
    if (TextureAdapteSize && TextureModeFComposite3D == tmfBitMap) {
        if (!BitMapSizeLocked)
            return {(x - xMin) * XFactor, (y - yMin) * YFactor};
        return hasImage ? imageRule() : TTexPoint{x, y};
    }
    if (TextureModeFComposite3D == tmfBitMap && hasImage)
        return imageRule();
    if (TextureModeFComposite3D == tmfTexture && hasImage)
        return {(x - xMin) * sx * InvTextureXScale,
                (y - yMin) * sy * InvTextureYScale + 1.0f - (yMax - yMin) * InvTextureYScale};
    return {x, y};
}

// ---- Computing node operations

// One evaluation at (x, y), the error texts emptied first; false when it failed.
bool CFcomposite::SurfaceEvaluate(const TComplexData &x, const TComplexData &y, TTableResult &table,
                                  TComplexData &result)
{
    EvalState &es = evalState();
    es.clearErrors();
    RewindDFTIntCache();
    ++SurfaceEvaluations;
    try {
        Evaluate2(*this, x, y, x, x, table, result);
    } catch (...) {
        return false; // an escaped failure leaves the node missing, as an error does
    }
    return surfaceErrorFree(es);
}

void CFcomposite::ComputeSurfaceHeight(int Row, int Column, double X, double Y, float &Z,
                                       TVector4f &Colour, TTexPoint &TexPoint)
{
    Z = 0.0f;
    if (!SurfaceProgressStep(Colour))
        return;
    SurfaceOwnerFlags(false, true);
    TFuncData3D *node = surfaceCacheNode(HeightCache, Row, Column, TFuncData3D{0, 0, 0, 1});
    double *exact = surfaceCacheNode(HeightValues, Row, Column, SurfaceNoValue);
    Colour = InvisibleNodeColour;
    if (TableValued)
        return;
    const TComplexData x(X * double(XScale), 0.0), y(Y * double(YScale), 0.0);
    TTableResult table;
    TComplexData result;
    if (!SurfaceEvaluate(x, y, table, result))
        return;
    if (table) {
        // Not a surface: every later node of the pass stays missing, without evaluation.
        TableValued = true;
        return;
    }
    const double f = result.Real;
    const double zs = f / double(ZScale);
    Z = float(f);
    if (!withinSurfaceLimit(zs))
        return;
    RunMax = std::max(RunMax, float(f));
    RunMin = std::min(RunMin, float(f));
    PaintNode(float(X), float(Y), float(f), Colour, TexPoint);
    if (node)
        *node = {float(X), float(Y), float(zs), 0};
    if (exact)
        *exact = zs;
    Z = float(zs);
}

void CFcomposite::ComputeParamSurfacePoint(const TComplexData &U, const TComplexData &V, int Row,
                                           int Column, float &X, float &Y, float &Z,
                                           TVector4f &Colour, TTexPoint &TexPoint)
{
    Z = 0.0f;
    if (!SurfaceProgressStep(Colour))
        return;
    SurfaceOwnerFlags(false, true);
    TParamFuncData3D *node = surfaceCacheNode(ParamCache, Row, Column, TParamFuncData3D{0, 0, 0, 1});
    TParamValues3D *exact =
        surfaceCacheNode(ParamValues, Row, Column, TParamValues3D{SurfaceNoValue, SurfaceNoValue, SurfaceNoValue});
    Colour = InvisibleNodeColour;
    if (TableValued)
        return;
    TTableResult table;
    TComplexData result;
    if (!SurfaceEvaluate(U, V, table, result) || !table || table->Count() != 3)
        return;
    const auto part = [&](int i) { return table->GetChild(i)->Value.Real; };
    const double x = part(0) / double(XScale), y = part(1) / double(YScale), f = part(2);
    const double z = f / double(ZScale);
    Z = float(f);
    if (!withinSurfaceLimit(x) || !withinSurfaceLimit(y) || !withinSurfaceLimit(z))
        return;
    RunMax = std::max(RunMax, float(f));
    RunMin = std::min(RunMin, float(f));
    X = float(x);
    Y = float(y);
    Z = float(z);
    if (node)
        *node = {X, Y, Z, 0};
    if (exact)
        *exact = {x, y, z};
    PaintNode(float(RealAxisX ? U.Real : U.Imaginary), float(RealAxisY ? V.Real : V.Imaginary),
              Z * ZScale, Colour, TexPoint);
}

void CFcomposite::ComputeDataSurfacePoint(int Row, int Column, float &X, float &Y, float &Z,
                                          float &E1, float &E2, bool Flag, TVector4f &Colour,
                                          TTexPoint &TexPoint)
{
    if (!SurfaceProgressStep(Colour))
        return;
    SurfaceOwnerFlags(false, true);
    TDataFuncData3D *node = surfaceCacheNode(DataCache, Row, Column, TDataFuncData3D{0, 0, 0, 0, 0, 1});
    Colour = InvisibleNodeColour;
    if (TableValued)
        return;
    const double xs = X / double(XScale), ys = Y / double(YScale), zs = Z / double(ZScale);
    const double e1 = E1 / double(ZScale), e2 = E2 / double(ZScale);
    // A point beyond the Single range is not drawn, as in the other passes.
    if (!withinSurfaceLimit(xs) || !withinSurfaceLimit(ys) || !withinSurfaceLimit(zs)
        || !withinSurfaceLimit(e1) || !withinSurfaceLimit(e2))
        return;
    RunMax = std::max(RunMax, Z);
    RunMin = std::min(RunMin, Z);
    X = float(xs);
    Y = float(ys);
    Z = float(zs);
    E1 = float(e1);
    E2 = float(e2);
    if (node)
        *node = {X, Y, Z, E1, E2, std::uint8_t(Flag ? 1 : 0)};
    PaintNode(float(Row) + surfaceAxisPart(XMin, RealAxisX),
              float(Column) + surfaceAxisPart(YMin, RealAxisY), Z * ZScale, Colour, TexPoint);
}

// ---- Cached node operations: no timing, no evaluation.

void CFcomposite::CachedSurfaceHeight(int Row, int Column, double X, double Y, float &Z,
                                      TVector4f &Colour, TTexPoint &TexPoint)
{
    CachedNodeFlags();
    Z = 0.0f;
    Colour = InvisibleNodeColour;
    const TFuncData3D *node = surfaceCachedNode(HeightCache, Row, Column);
    if (!node || node->Invalid != 0)
        return;
    Z = node->Z;
    PaintNode(float(X), float(Y), Z * ZScale, Colour, TexPoint);
}

void CFcomposite::CachedParamSurfacePoint(const TComplexData &U, const TComplexData &V, int Row,
                                          int Column, float &X, float &Y, float &Z,
                                          TVector4f &Colour, TTexPoint &TexPoint)
{
    CachedNodeFlags();
    X = Y = Z = 0.0f;
    Colour = InvisibleNodeColour;
    const TParamFuncData3D *node = surfaceCachedNode(ParamCache, Row, Column);
    if (!node || node->Invalid != 0)
        return;
    X = node->X;
    Y = node->Y;
    Z = node->Z;
    PaintNode(float(RealAxisX ? U.Real : U.Imaginary), float(RealAxisY ? V.Real : V.Imaginary),
              Z * ZScale, Colour, TexPoint);
}

void CFcomposite::CachedDataSurfacePoint(int Row, int Column, float &X, float &Y, float &Z,
                                         float &E1, float &E2, bool, TVector4f &Colour,
                                         TTexPoint &TexPoint)
{
    CachedNodeFlags();
    X = Y = Z = E1 = E2 = 0.0f;
    Colour = InvisibleNodeColour;
    const TDataFuncData3D *node = surfaceCachedNode(DataCache, Row, Column);
    if (!node || node->Flag != 0)
        return;
    X = node->X;
    Y = node->Y;
    Z = node->Z;
    E1 = node->E1;
    E2 = node->E2;
    PaintNode(float(Row) + surfaceAxisPart(XMin, RealAxisX),
              float(Column) + surfaceAxisPart(YMin, RealAxisY), Z * ZScale, Colour, TexPoint);
}

} // namespace jorvane
