#pragma once
// The surface of a function z = f(x, y): a grid of nodes sampled through a per-node callback,
// drawn as lit cells, a wire frame and points. A node whose colour alpha is 0 is missing: it
// leaves a hole in the cells, a break in the wire frame and no point. The parametric and data
// surfaces derive from it and replace the sampling.
//
// Building happens on the CPU into a TSurfaceMesh, which the scene keeps and draws in single
// precision; a property write that changes what is drawn only marks the mesh stale, and the
// next render builds it again (the node callbacks run only then). Each node is sampled in
// double at the coordinate of its index, the one the value tables print beside it.
#include "common/maths/domainnodes.h"
#include "graph3d/surfaces/surfacemesh.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace jorvane {

class TGLExtHeightField;

// Options of a surface, a set held in one byte (bit n for the n-th value).
enum TExtHeightFieldOption : std::uint8_t {
    ehfoTextureCoordinates,
    ehfoTwoSided,
    ehfoWireFrame,
    ehfoSurface,
    ehfoPoints,
    ehfoErrors
};
using TExtHeightFieldOptions = std::uint8_t;
constexpr TExtHeightFieldOptions HeightFieldOption(TExtHeightFieldOption o)
{
    return TExtHeightFieldOptions(1u << o);
}
constexpr bool HasHeightFieldOption(TExtHeightFieldOptions set, TExtHeightFieldOption o)
{
    return (set & HeightFieldOption(o)) != 0;
}

enum TExtHeightFieldColorLightingMode : std::uint8_t { hfclmLighting, hfclmNoLighting };

// The class of a surface object.
enum TSurfaceKind : std::uint8_t { skExplicit, skParametric, skData };

// How a grid runs along one axis once its scale is known: the signed step, the end bound it
// walks to, and the most steps its storage holds (-1: no grid can be made).
struct TSamplingWalk {
    double Min = 0.0, Max = 0.0;
    double Sign = 1.0;
    double Step = 1.0;
    double End = 0.0;
    std::int64_t Steps = -1;
    // The number of equal steps the range is cut into when the step is (Max − Min)/n, else 0.
    double Divisions = 0.0;
    // The coordinate of node k, taken from its index (a step summed k times drifts): the
    // domain's node Min + k·(Max − Min)/n, or Min + k·Step for a step that cuts no whole
    // number of steps.
    double At(std::int64_t k) const
    {
        return Divisions > 0.0 ? DomainNode(Min, Max, Divisions, double(k)) : Min + double(k) * Step;
    }
};

// The n whose (high − low)/n is exactly `step` (the step a domain of n steps gives), else 0.
double EqualDivisions(double low, double high, double step);

// The sampling along one axis of a surface: from Min to Max by Step (Origin is kept, unused).
class TGLExtSamplingScale {
public:
    explicit TGLExtSamplingScale(TGLExtHeightField *owner = nullptr) : owner_(owner) {}
    TGLExtSamplingScale(const TGLExtSamplingScale &) = delete;
    TGLExtSamplingScale &operator=(const TGLExtSamplingScale &) = delete;

    double Min() const { return min_; }
    double Max() const { return max_; }
    double Origin() const { return origin_; }
    double Step() const { return step_; }
    void SetMin(double v);
    void SetMax(double v);
    void SetOrigin(double v);
    // A step of exactly 0 is stored as 1.
    void SetStep(double v);
    // Takes all four values, with one change notice.
    void Assign(const TGLExtSamplingScale &source);
    // The nearest integer to |(Max - Min) / |Step|| + 0.5 (held as a Single, halves to even):
    // the row storage holds StepCount + 1 nodes. -1 when no count follows from the values.
    std::int64_t StepCount() const;
    TSamplingWalk Walk() const;

private:
    void notify();
    TGLExtHeightField *owner_;
    // Held in double: the step a domain gives, (Max - Min) / n, is seldom a Single.
    double min_ = 0.0, max_ = 0.0, origin_ = 0.0, step_ = 0.1;
};

class TGLExtHeightField {
public:
    // x and y: the node's coordinates, those of its indexes i and j.
    using TGetHeightEvent = std::function<void(double x, double y, int i, int j, float &z,
                                               TVector4f &color, TTexPoint &texPoint)>;
    using TGetHeight2Event = std::function<void(TGLExtHeightField &sender, double x, double y, int i,
                                                int j, float &z, TVector4f &color,
                                                TTexPoint &texPoint)>;
    using TNotifyEvent = std::function<void(TGLExtHeightField &sender)>;

    TGLExtHeightField();
    virtual ~TGLExtHeightField();
    TGLExtHeightField(const TGLExtHeightField &) = delete;
    TGLExtHeightField &operator=(const TGLExtHeightField &) = delete;

    virtual TSurfaceKind Kind() const { return skExplicit; }
    // A new surface of the same class, with the defaults.
    static std::unique_ptr<TGLExtHeightField> Create(TSurfaceKind kind);

    // The owner's link to its data: the 3D window keeps the function's index here.
    int Tag = 0;
    // Placement in the scene and the material's front-face fill (the scene object's state,
    // which Assign leaves alone).
    TVector3f Position{0.0f, 0.0f, 0.0f};
    TVector3f Direction{0.0f, 0.0f, 1.0f};
    TVector3f Up{0.0f, 1.0f, 0.0f};
    TPolygonMode MaterialPolygonMode = pmFill;

    TGLExtSamplingScale &XSamplingScale() { return xScale_; }
    TGLExtSamplingScale &YSamplingScale() { return yScale_; }
    const TGLExtSamplingScale &XSamplingScale() const { return xScale_; }
    const TGLExtSamplingScale &YSamplingScale() const { return yScale_; }
    void SetXSamplingScale(const TGLExtSamplingScale &v) { xScale_.Assign(v); }
    void SetYSamplingScale(const TGLExtSamplingScale &v) { yScale_.Assign(v); }

    TExtHeightFieldColorLightingMode ColorLightingMode() const { return colorLightingMode_; }
    THeightFieldColorMode ColorMode() const { return colorMode_; }
    TExtHeightFieldOptions Options() const { return options_; }
    bool AntiAliased() const { return antiAliased_; }
    float LineWidth() const { return lineWidth_; }
    float PointWidth() const { return pointWidth_; }
    float ErrorsLineWidth() const { return errorsLineWidth_; }
    const TVector4f &LineColor() const { return lineColor_; }
    const TVector4f &PointColor() const { return pointColor_; }
    const TVector4f &ErrorsLineColor() const { return errorsLineColor_; }
    int WireEachXStep() const { return wireEachXStep_; }
    int WireEachYStep() const { return wireEachYStep_; }
    int PointEachXStep() const { return pointEachXStep_; }
    int PointEachYStep() const { return pointEachYStep_; }

    // Equal values change nothing; others are stored and the surface rebuilt.
    void SetColorLightingMode(TExtHeightFieldColorLightingMode v);
    void SetColorMode(THeightFieldColorMode v);
    void SetOptions(TExtHeightFieldOptions v);
    void SetAntiAliased(bool v);
    // A negative width is ignored; the surface is rebuilt when the option using it is set.
    void SetLineWidth(float v);
    void SetPointWidth(float v);
    void SetErrorsLineWidth(float v);
    // The wire-frame and error colours rebuild when their option is set, the points' always.
    void SetLineColor(const TVector4f &v);
    void SetPointColor(const TVector4f &v);
    void SetErrorsLineColor(const TVector4f &v);
    // A value of 0 or less keeps the current one.
    void SetWireEachXStep(int v);
    void SetWireEachYStep(int v);
    void SetPointEachXStep(int v);
    void SetPointEachYStep(int v);

    const TGetHeightEvent &OnGetHeight() const { return onGetHeight_; }
    const TGetHeight2Event &OnGetHeight2() const { return onGetHeight2_; }
    const TNotifyEvent &OnStartGetHeight() const { return onStartGetHeight_; }
    const TNotifyEvent &OnEndGetHeight() const { return onEndGetHeight_; }
    void SetOnGetHeight(TGetHeightEvent v);
    void SetOnGetHeight2(TGetHeight2Event v);
    void SetOnStartGetHeight(TNotifyEvent v);
    void SetOnEndGetHeight(TNotifyEvent v);

    // Copies scales, events, options, modes, step counts, widths and colours from a surface
    // (not its placement, material or Tag); the descendants add their own.
    virtual void Assign(const TGLExtHeightField &source);

    // The rebuild request: the next render builds the mesh again.
    void StructureChanged() { stale_ = true; }
    bool MeshStale() const { return stale_; }
    const TSurfaceMesh &Mesh() const { return mesh_; }
    // Builds the mesh now, calling the node source once a node between the start and end
    // events. An exception of the source empties the mesh and goes on to the caller; the end
    // event is then not called.
    void Build();
    // Builds when a rebuild was asked for; true when it did.
    bool BuildIfStale();

protected:
    // Samples the nodes and makes the mesh; the mesh comes in empty.
    virtual void BuildMesh(TSurfaceMesh &mesh);
    // The state of the filled cells; a parametric or data surface colours its material
    // whatever its options say.
    TMeshSurfaceState SurfaceState(bool colourWithoutSurface) const;
    TMeshStrokeStyle WireStyle(bool smoothAnyWidth) const;
    TMeshStrokeStyle PointsStyle() const;
    TMeshStrokeStyle ErrorsStyle() const;
    void StartEvent() { if (onStartGetHeight_) onStartGetHeight_(*this); }
    void EndEvent() { if (onEndGetHeight_) onEndGetHeight_(*this); }
    // A grid of more nodes than allowed: the mesh stays empty and says so.
    void RefuseGrid(TSurfaceMesh &mesh);
    // The cells between consecutive rows, then the wire strips and the points (the options
    // and widths say which), and the error bars for a data surface.
    void FinishMesh(TSurfaceMesh &mesh, bool withErrors) const;

private:
    TGLExtSamplingScale xScale_{this}, yScale_{this};
    TExtHeightFieldColorLightingMode colorLightingMode_ = hfclmLighting;
    THeightFieldColorMode colorMode_ = hfcmNone;
    TExtHeightFieldOptions options_ = HeightFieldOption(ehfoTwoSided) | HeightFieldOption(ehfoSurface);
    bool antiAliased_ = false;
    float lineWidth_ = 1.0f, pointWidth_ = 1.0f, errorsLineWidth_ = 1.0f;
    TVector4f lineColor_{0.0f, 0.0f, 1.0f, 1.0f};
    TVector4f pointColor_{0.0f, 0.0f, 1.0f, 1.0f};
    TVector4f errorsLineColor_{0.0f, 0.0f, 1.0f, 1.0f};
    int wireEachXStep_ = 1, wireEachYStep_ = 1, pointEachXStep_ = 1, pointEachYStep_ = 1;
    TGetHeightEvent onGetHeight_;
    TGetHeight2Event onGetHeight2_;
    TNotifyEvent onStartGetHeight_, onEndGetHeight_;
    TSurfaceMesh mesh_;
    bool stale_ = true;
};

// ---- Mesh passes shared by the three surfaces.

// Normals of a height grid: along y from the neighbours in the row, along x from the rows
// around, over the steps dx and dy.
void HeightFieldNormals(TSurfaceMesh &mesh, float dx, float dy);
// Normals of a grid of points: across the rows (u) cross along the row (v).
void PointGridNormals(TSurfaceMesh &mesh);

} // namespace jorvane
