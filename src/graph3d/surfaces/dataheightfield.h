#pragma once
// The surface of measured or tabulated data: a table of depth 3 is a grid of points drawn like
// a surface, a table of depth 2 a list of points drawn as a curve, points or both. Each point
// is [x; y; z] with up to two error values after it. The sampling scales select index ranges
// of the table here (their bounds rounded, halves to even), not coordinates.
#include "graph3d/surfaces/extheightfield.h"
#include "values/dynvararray.h"

#include <memory>

namespace jorvane {

class TGLDataHeightField : public TGLExtHeightField {
public:
    using TDataGetHeightEvent =
        std::function<void(int i, int j, float &x, float &y, float &z, float &errUp,
                           float &errDown, bool nan, TVector4f &color, TTexPoint &texPoint)>;
    using TDataGetHeight2Event =
        std::function<void(TGLExtHeightField &sender, int i, int j, float &x, float &y, float &z,
                           float &errUp, float &errDown, bool nan, TVector4f &color,
                           TTexPoint &texPoint)>;

    TSurfaceKind Kind() const override { return skData; }

    // The surface's own copy of the table; none until one is given.
    const TDynVarArray *Data() const { return data_.get(); }
    // Copies the table (nullptr frees the copy); no rebuild is asked for.
    void SetData(const TDynVarArray *table);

    const TDataGetHeightEvent &OnDataGetHeight() const { return onDataGetHeight_; }
    const TDataGetHeight2Event &OnDataGetHeight2() const { return onDataGetHeight2_; }
    void SetOnDataGetHeight(TDataGetHeightEvent v);
    void SetOnDataGetHeight2(TDataGetHeight2Event v);

    // A data source also copies its events and a copy of its table.
    void Assign(const TGLExtHeightField &source) override;

protected:
    void BuildMesh(TSurfaceMesh &mesh) override;

private:
    std::unique_ptr<TDynVarArray> data_;
    TDataGetHeightEvent onDataGetHeight_;
    TDataGetHeight2Event onDataGetHeight2_;
};

} // namespace jorvane
