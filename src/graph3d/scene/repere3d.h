#pragma once
// The frame of axes of a 3D window's scene built from its parameters: the tick lines of the
// four graduation patterns of each axis, the value labels, the first push of the frame's
// parameters, and what every full redraw writes onto the frame (visibility, colours, widths,
// fonts, titles, placement; ticks and labels kept, updated in place or made again).
#include "graph3d/scene/scene3d.h"

namespace jorvane {

class TGraph3DState;

// The graduation frame of an axis: the angle a, the node's direction, its up vector u and the
// direction t of the ticks (u × direction).
struct TGraduationFrame {
    float Angle = 0.0f;
    TSceneVector Direction{}, Up{}, Tick{};
};
TGraduationFrame GraduationFrame(int axis, float gradTeta);

// The number n of graduation steps of an axis: (max - min) / step held as a Single, rounded
// to the nearest integer (halves to even). -1 when nothing may be drawn: a step of 0 or not
// finite, a quotient that is not a number, or more than MaxGraduations steps.
int GraduationCount(float min, float max, float step);
inline constexpr int MaxGraduations = 10000;

// The text of a value label: "%.4g", or "0" within a hundred-thousandth of a step of 0.
QString GraduationLabelText(double value, float step);

class TRepere3D {
public:
    TRepere3D(TScene3D &scene, const TGraph3DState &state) : scene_(scene), state_(state) {}

    // ---- Building (at the window's creation, and as the redraw needs).
    // The frame's parameters onto the scene, once.
    void InitRepereParams();
    // The ticks of every axis made again; the pattern node of each axis's type shown.
    void Create3DGrads();
    // The ticks of one pattern of one axis (0 X, 1 Y, 2 Z). Without `rebuild`, patterns 0
    // to 2 move and restyle the tick lines they have when their number is right; pattern 3
    // always makes its ticks again.
    void CreateUpdate3DGradGT0(int axis, bool rebuild);
    void CreateUpdate3DGradGT1(int axis, bool rebuild);
    void CreateUpdate3DGradGT2(int axis, bool rebuild);
    void CreateUpdate3DGradGT3(int axis, bool rebuild);
    // Pattern k's builder.
    void CreateUpdate3DGradGT(int pattern, int axis, bool rebuild);
    void Create3DGradLabels();
    void Create3DGradLabelsAxeXYZ(int axis);

    // ---- What every full redraw writes onto the frame.
    void ApplyFrameSettings(bool antiAliasing);
    // Line widths of the grids, axis lines and ticks times k, smoothed or not (printing).
    void AdaptLineWidths(float k, bool antiAliasing);

private:
    void updatePatternLines(int pattern, int axis, float spacing, int count, bool rebuild);
    void applyGrids(bool antiAliasing);
    void applyAxisLines(bool antiAliasing);
    void applyTitles();
    void applyGraduations(bool antiAliasing);
    void applyTicks(int axis);
    void applyLabels(int axis);
    TScene3D &scene_;
    const TGraph3DState &state_;
};

// The tick lines of an axis's graduation group (the children of its children) at that width,
// smoothed or not.
void AdapteGradLinesWidth(TSceneNode *group, float width, bool antiAliasing);

} // namespace jorvane
