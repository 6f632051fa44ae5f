#pragma once
// The surface of a parametric function (x, y, z) = F(t1, t2) of two complex parameters. Each
// parameter runs along a straight line of the complex plane: along the real axis when the real
// parts of its bounds differ, along the imaginary axis otherwise. The node callback returns
// the point itself; normals come from the points (across the rows cross along the row).
#include "graph3d/surfaces/extheightfield.h"
#include "values/complexdata.h"

namespace jorvane {

// The range and step of one parameter, as complex values.
class TGLVarSamplingScale {
public:
    explicit TGLVarSamplingScale(TGLExtHeightField *owner = nullptr) : owner_(owner) {}
    TGLVarSamplingScale(const TGLVarSamplingScale &) = delete;
    TGLVarSamplingScale &operator=(const TGLVarSamplingScale &) = delete;

    const TComplexData &Min() const { return min_; }
    const TComplexData &Max() const { return max_; }
    const TComplexData &Origin() const { return origin_; }
    const TComplexData &Step() const { return step_; }
    void SetMin(const TComplexData &v);
    void SetMax(const TComplexData &v);
    void SetOrigin(const TComplexData &v);
    // A step without modulus becomes 1 + i, so that a step is never zero.
    void SetStep(const TComplexData &v);
    void Assign(const TGLVarSamplingScale &source);
    // The nearest integer to |(Max - Min) / Step| + 0.5 (held as a Single, halves to even);
    // -1 when no count follows from the values.
    std::int64_t StepCount() const;

    // The walk of the parameter: the component it follows, its sign, the step vector (only that
    // component forced to the direction of travel) and the end bound.
    struct TWalk {
        TComplexData Min, Max;
        bool RealAxis = true;
        double Sign = 1.0;
        TComplexData Step;
        double End = 0.0;
        std::int64_t Steps = -1;
        // The number of equal steps the range is cut into when the step is (Max − Min)/n, else 0.
        double Divisions = 0.0;
        double Along(const TComplexData &t) const { return RealAxis ? t.Real : t.Imaginary; }
        // The parameter at node k, from its index (as the value tables print it): the domain's
        // node when the step cuts the range into equal steps, else Min + k·Step.
        TComplexData At(std::int64_t k) const
        {
            if (Divisions > 0.0)
                return TComplexData(DomainNode(Min.Real, Max.Real, Divisions, double(k)),
                                    DomainNode(Min.Imaginary, Max.Imaginary, Divisions, double(k)));
            return TComplexData(Min.Real + double(k) * Step.Real, Min.Imaginary + double(k) * Step.Imaginary);
        }
    };
    TWalk Walk() const;

private:
    void notify();
    TGLExtHeightField *owner_;
    TComplexData min_{-4.0}, max_{4.0}, origin_{0.0}, step_{0.1, 0.1};
};

class TGLParamHeightField : public TGLExtHeightField {
public:
    using TParamGetHeightEvent =
        std::function<void(const TComplexData &t1, const TComplexData &t2, int i, int j, float &x,
                           float &y, float &z, TVector4f &color, TTexPoint &texPoint)>;
    using TParamGetHeight2Event =
        std::function<void(TGLExtHeightField &sender, const TComplexData &t1,
                           const TComplexData &t2, int i, int j, float &x, float &y, float &z,
                           TVector4f &color, TTexPoint &texPoint)>;

    TSurfaceKind Kind() const override { return skParametric; }

    // The parameter scales of t1 and t2, in place of the inherited ones (which the build
    // does not use).
    TGLVarSamplingScale &XSamplingScale() { return uScale_; }
    TGLVarSamplingScale &YSamplingScale() { return vScale_; }
    const TGLVarSamplingScale &XSamplingScale() const { return uScale_; }
    const TGLVarSamplingScale &YSamplingScale() const { return vScale_; }
    void SetXSamplingScale(const TGLVarSamplingScale &v) { uScale_.Assign(v); }
    void SetYSamplingScale(const TGLVarSamplingScale &v) { vScale_.Assign(v); }

    const TParamGetHeightEvent &OnParamGetHeight() const { return onParamGetHeight_; }
    const TParamGetHeight2Event &OnParamGetHeight2() const { return onParamGetHeight2_; }
    void SetOnParamGetHeight(TParamGetHeightEvent v);
    void SetOnParamGetHeight2(TParamGetHeight2Event v);

    // A parametric source also copies its events and parameter scales.
    void Assign(const TGLExtHeightField &source) override;

protected:
    void BuildMesh(TSurfaceMesh &mesh) override;

private:
    TGLVarSamplingScale uScale_{this}, vScale_{this};
    TParamGetHeightEvent onParamGetHeight_;
    TParamGetHeight2Event onParamGetHeight2_;
};

} // namespace jorvane
