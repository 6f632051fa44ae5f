#pragma once
// Which drawn function lies under a point of the graph: answered from the pixel positions that
// the last redraw left in the sample caches, without evaluating anything.
namespace jorvane {

struct TPlotState2D;
struct TGraphFunctionList;

// True when function n passes within `tolerance` pixels of (x, y) in the graph picture (the
// curve taken as continuous between two adjacent columns, a parametric curve as closed
// polygons), or when one of its point symbols lies within `radius` of it. A function without
// samples, or an index out of range, is never hit.
bool ContainFunction(const TPlotState2D &plot, const TGraphFunctionList &functions, int x, int y,
                     int n, int radius, int tolerance);

} // namespace jorvane
