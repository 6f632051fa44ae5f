/*
 * Samples a surface of two complex parameters into the nodes of a mesh. A scale holds a complex
 * range and step, and Walk reduces them to travel along one component, with a sign, an end bound
 * and a step count. BuildMesh takes the walks of both scales, refuses a grid that does not fit,
 * then asks the callback for the point of each node, row by row. Changing a scale or a callback
 * through its setter requests a rebuild from the surface.
 */
#include "graph3d/surfaces/paramheightfield.h"

#include "common/maths/rounding.h"

#include <cmath>

namespace jorvane {

void TGLVarSamplingScale::notify()
{
    // A scale may stand alone, without a surface to tell.
    if (owner_)
        owner_->StructureChanged();
}

void TGLVarSamplingScale::SetMin(const TComplexData &v)
{
    min_ = v;
    notify();
}

void TGLVarSamplingScale::SetMax(const TComplexData &v)
{
    max_ = v;
    notify();
}

void TGLVarSamplingScale::SetOrigin(const TComplexData &v)
{
    origin_ = v;
    notify();
}

void TGLVarSamplingScale::SetStep(const TComplexData &v)
{
    // The modulus is tested, not the parts: 0.1i is a valid step although its real part is 0. A
    // NaN modulus fails the comparison and also gives 1 + i.
    step_ = std::hypot(v.Real, v.Imaginary) > 0.0 ? v : TComplexData(1.0, 1.0);
    notify();
}

void TGLVarSamplingScale::Assign(const TGLVarSamplingScale &source)
{
    min_ = source.min_;
    max_ = source.max_;
    origin_ = source.origin_;
    step_ = source.step_;
    // The owner is not copied: this scale goes on notifying its own surface, once for the four
    // values.
    notify();
}

std::int64_t TGLVarSamplingScale::StepCount() const
{
    // The modulus of the quotient is the quotient of the moduli.
    const double ratio = std::hypot(max_.Real - min_.Real, max_.Imaginary - min_.Imaginary)
                         / std::hypot(step_.Real, step_.Imaginary);
    // A range of 7 by steps of 1 gives 7.5, which rounds to the even 8, while a range of 8 gives
    // 8.5 and also 8. The count can thus exceed the steps that fit, which is why BuildMesh tests
    // the end bound as well.
    const std::int64_t count = RoundToInt64(float(ratio + 0.5));
    return count >= 0 ? count : -1;
}

TGLVarSamplingScale::TWalk TGLVarSamplingScale::Walk() const
{
    TWalk w;
    w.Min = min_;
    // Equal bounds select the imaginary axis with a span of 0, and the sign is then +1.
    w.RealAxis = max_.Real != min_.Real;
    const double span = w.Along(max_) - w.Along(min_);
    w.Sign = span > 0.0 ? 1.0 : (span < 0.0 ? -1.0 : 1.0);
    // Only the component walked along is turned the way of travel; the other moves the point
    // sideways at each step.
    w.Step = w.RealAxis ? TComplexData(std::fabs(step_.Real) * w.Sign, step_.Imaginary)
                        : TComplexData(step_.Real, std::fabs(step_.Imaginary) * w.Sign);
    // Half a step of margin keeps rounding from losing the last node. From 4 down to 0 by -1 the
    // bound is 0.5: node 0 passes, and -1, which counts as 1 once multiplied by the sign, does
    // not.
    w.End = w.Sign * (w.Along(max_) + 0.5 * w.Along(w.Step));
    w.Steps = StepCount();
    w.Max = max_;
    // The count along the component walked must cut the other component as evenly.
    const double n = EqualDivisions(w.Along(min_), w.Along(max_), w.Along(w.Step));
    // From 0 to 1 + 2i by 0.25 + 0.5i, 4 divisions suit both parts. By 0.25 + 0.3i the imaginary
    // part disagrees, Divisions stays 0 and At adds up whole steps.
    if (n > 0.0 && (w.RealAxis ? (max_.Imaginary - min_.Imaginary) / n == w.Step.Imaginary
                               : (max_.Real - min_.Real) / n == w.Step.Real))
        w.Divisions = n;
    return w;
}

void TGLParamHeightField::SetOnParamGetHeight(TParamGetHeightEvent v)
{
    onParamGetHeight_ = std::move(v);
    StructureChanged();
}

void TGLParamHeightField::SetOnParamGetHeight2(TParamGetHeight2Event v)
{
    onParamGetHeight2_ = std::move(v);
    StructureChanged();
}

void TGLParamHeightField::Assign(const TGLExtHeightField &source)
{
    TGLExtHeightField::Assign(source);
    // The kind is what makes the cast below valid. Any other source leaves the callbacks and
    // parameter scales as they were.
    if (source.Kind() != skParametric)
        return;
    const auto &s = static_cast<const TGLParamHeightField &>(source);
    onParamGetHeight_ = s.onParamGetHeight_;
    onParamGetHeight2_ = s.onParamGetHeight2_;
    uScale_.Assign(s.uScale_);
    vScale_.Assign(s.vScale_);
}

void TGLParamHeightField::BuildMesh(TSurfaceMesh &m)
{
    m.Surface = SurfaceState(true);
    m.Wire = WireStyle(true);
    m.PointStyle = PointsStyle();
    m.Errors = ErrorsStyle();
    const TGLVarSamplingScale::TWalk wu = uScale_.Walk(), wv = vScale_.Walk();
    // Tested before the reservation, whose size is the product of both node counts.
    if (wu.Steps < 0 || wv.Steps < 0 || !SurfaceGridFits(wu.Steps, wv.Steps)) {
        RefuseGrid(m);
        return;
    }
    m.Nodes.reserve(std::size_t((wu.Steps + 1) * (wv.Steps + 1)));
    // A row holds at most the storage the step's modulus sized: walking one component of that
    // step could otherwise go on past it, or for ever when that component is 0. The values of
    // t2 are the same in every row.
    std::vector<TComplexData> vs;
    for (std::int64_t j = 0; j <= wv.Steps && wv.Sign * wv.Along(wv.At(j)) <= wv.End; ++j)
        vs.push_back(wv.At(j));
    StartEvent();
    for (std::int64_t i = 0; i <= wu.Steps && wu.Sign * wu.Along(wu.At(i)) <= wu.End; ++i) {
        m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
        const TComplexData t1 = wu.At(i);
        for (std::size_t j = 0; j < vs.size(); ++j) {
            const TComplexData &t2 = vs[j];
            TMeshNode &n = m.Nodes.emplace_back();
            // Set before the callback, which receives it by reference and may replace it.
            n.Tex = {float(t1.Real), float(t2.Real)};
            float x = 0.0f, y = 0.0f, z = 0.0f;
            // When both callbacks are set, this one wins.
            if (onParamGetHeight_) {
                onParamGetHeight_(t1, t2, int(i), int(j), x, y, z, n.Color, n.Tex);
            } else if (onParamGetHeight2_) {
                onParamGetHeight2_(*this, t1, t2, int(i), int(j), x, y, z, n.Color, n.Tex);
            } else {
                // Without a callback the surface is the flat plane z = 0 in opaque blue.
                x = float(t1.Real);
                y = float(t2.Real);
                n.Color = {0.0f, 0.0f, 1.0f, 1.0f};
            }
            n.Position = {x, y, z};
        }
    }
    // The closing entry gives RowLength an end for the last row.
    m.RowStarts.push_back(std::uint32_t(m.Nodes.size()));
    EndEvent();
    if (HasHeightFieldOption(Options(), ehfoSurface))
        PointGridNormals(m);
    FinishMesh(m, false);
}

} // namespace jorvane
