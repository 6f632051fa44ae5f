#pragma once
// The frame of a 2D graph: grid lines, graduation marks with their minor graduations, the two
// axes, then (after the curves) the graduation values and the two axis titles. Marks sit on
// the grid of the reference domain's minimum plus whole steps, not on multiples of the step.
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "common/canvas/imagecanvas.h"

namespace jorvane {

class TGraphState2D;

// The scales of one redraw.
struct TAxesView {
    int W = 0, H = 0;
    double S = 1.0;          // print scale
    double Kx = 1, Ky = 1;   // pixels per unit
    int64_t Ox = 0, Oy = 0;  // pixel of the origin, not clamped
    double Gx = 0, Gy = 0;   // graduation steps
};

// What a screen redraw keeps of the frame for the highlights and the hints.
struct TAxesLayout {
    int AxisColumn = 0, AxisRow = 0;
    std::vector<int> GradXPixels, GradYPixels;
    std::vector<double> GradXValues, GradYValues;
};

// The axis crossing kept inside the picture; displaced when it differs from the origin.
struct TAxisPositions {
    int Cx = 0, Cy = 0;
    bool XDisplaced = false; // the x axis (row) moved
    bool YDisplaced = false; // the y axis (column) moved
};
TAxisPositions AxisPositions(const TAxesView &v);

// Marks never exceed this count; a step that would give more draws none.
inline constexpr int64_t MaxGraduationMarks = 1000000;

// The whole-step indices k of the marks ref + k * step inside [lo, hi] (with the tolerance of
// 1e-12 of each bound), found without stepping. False when there is no step (step <= 0 or not
// finite), no mark, or more than MaxGraduationMarks of them.
bool GraduationRange(double ref, double step, double lo, double hi, int64_t &first, int64_t &last);

// The values of those marks; a value within 1e-12 of the range width from 0 is 0 exactly.
std::vector<double> GraduationValues(double ref, double step, double lo, double hi);

// Grid, marks, minor graduations and axes (on screen, `layout` receives the marks).
void DrawGridMarksAndAxes(TImageCanvas &canvas, const TGraphState2D &g, const TAxesView &v,
                          TAxesLayout *layout);

// Graduation values and axis titles.
void DrawAxisTitlesAndValues(QImage &picture, const TGraphState2D &g, const TAxesView &v);

// A text of the frame as drawn: font name, size in points, style bits (bold 1, italic 2,
// underline 4, strike-out 8).
QFont GraphFont(const QString &name, int size, int style);

// "%.4g" of a graduation value.
QString GraduationText(double v);

// The left edge of a graduation value `width` pixels wide that would start at `left` in a
// picture `pictureWidth` pixels wide: moved inside, so that the whole value shows (a value cut
// at the edge could lose a digit or its sign: ".6" for 0.6, "10" for -10), and kept
// GraduationEdgeMargin pixels off each edge, where the dotted frame of a selected graph and
// the picture's border are drawn over it.
inline constexpr int GraduationEdgeMargin = 3;
int GraduationTextLeft(int left, int width, int pictureWidth);

} // namespace jorvane
