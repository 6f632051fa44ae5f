#pragma once
// Sampling of the ellipses and circle arcs of the shape routines.
#include "drawing/shapes/shapeframe.h"

namespace jorvane {

// The ellipse (Cx + A·cos t, Cy + B·sin t); a negative B runs counter-clockwise on the screen.
struct TEllipseSpec {
    double Cx = 0, Cy = 0, A = 0, B = 0;
    TDPoint At(double t) const;
};
// The ellipse inscribed in a frame: semi-axes (|W| + 1) / 2 and (|H| + 1) / 2 about its middle.
TEllipseSpec FrameEllipse(const TShapeFrame &f);

// Samples k = 0 … count - 1 (toEnd: k = 0 … count, the last always kept) at t0 + k·dt, each
// kept one (TSampleFilter) turned and appended.
void SampleEllipseArc(TDynArrayTDPoint &out, const TEllipseSpec &e, double t0, double dt, int count,
                      bool toEnd, const TShapeTurn &turn, double filterStart = -32000);
// The whole ellipse from t0 in count steps of 2pi / count.
void SampleEllipse(TDynArrayTDPoint &out, const TEllipseSpec &e, double t0, int count, bool toEnd,
                   const TShapeTurn &turn);

} // namespace jorvane
