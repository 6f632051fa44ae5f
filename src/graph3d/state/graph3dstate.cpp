// The setters of the 3D window's parameters and its small operations.
#include "graph3d/state/graph3dstate.h"

#include "common/maths/numberutils.h"
#include "common/maths/planegeometry.h"
#include "controls/colors/colorscontainer.h"
#include "documents/graphparam.h"
#include "language/compiled/cfcompositehost.h"

#include <cmath>
#include <numbers>
#include <type_traits>

namespace jorvane {

namespace {

constexpr double ViewPi = std::numbers::pi;
constexpr double ViewTwoPi = 2.0 * std::numbers::pi;

// Raises the document's modified flag and never clears it. The methods below that assign fields
// directly, such as UpdateZoomedViewBounds, bypass it and so leave the document unmarked.
void mark3DModified(bool changed)
{
    if (changed)
        cfcompositeHost().SetDocumentModified();
}

// Numbers compare by value; NaN on either side counts as no change.
bool differs3D(double a, double b)
{
    return a < b || a > b;
}

// Serves the switches, integers, colours and strings, and asks no more of a type than operator==.
template <typename T>
bool differs3D(const T &a, const T &b)
{
    return !(a == b);
}

// The comparison has to come before the store, since it needs the old value of the field.
template <typename T>
void set3D(T &field, const T &v)
{
    // The casts to double select the overload that ignores NaN. A plain float would match the
    // template exactly, and there NaN differs even from itself, so setting it again would mark the
    // document each time.
    if constexpr (std::is_floating_point_v<T>)
        mark3DModified(differs3D(double(field), double(v)));
    else
        mark3DModified(differs3D(field, v));
    // Stored even when no change was found, so a NaN replaces the old number without marking the
    // document.
    field = v;
}

// The palette call stands outside the comparison, so setting the present colour again still offers
// it to the palette.
void setColour3D(TColor &field, TColor v)
{
    set3D(field, v);
    ColorsContainer().AddColor(v);
}

} // namespace

// A turn of 2pi is taken off with fmod: subtracting turn after turn never ends on an infinite
// angle, nor on one so large that a turn is below the spacing of its neighbours.
float NormalizeViewTeta(float x)
{
    // fmod of an infinity is NaN, and NaN fails every comparison below, so without this test it
    // would be returned as the angle.
    if (!std::isfinite(x))
        return 0.0f;
    // fmod keeps the sign of x and fabs folds it away, so -1 gives 1. Above pi the angle is then
    // mirrored: 4 becomes 2pi - 4, about 2.2832.
    double a = std::fabs(std::fmod(double(x), ViewTwoPi));
    if (a > ViewPi)
        a = ViewTwoPi - a;
    if (a <= 1e-5)
        return 0.0f;
    // The Single nearest pi lies slightly above pi, but mirroring it lands within this tolerance
    // again. A stored pi passed back in therefore comes out the same and counts as no change.
    if (a > ViewPi * (1.0 - 1e-5))
        return float(ViewPi);
    return float(a);
}

float NormalizeViewPhi(float x)
{
    if (!std::isfinite(x))
        return 0.0f;
    // The remainder has the sign of x, so a negative one is lifted by a turn: -1 becomes about
    // 5.2832.
    double a = std::fmod(double(x), ViewTwoPi);
    if (a < 0.0)
        a += ViewTwoPi;
    if (a < 1e-5)
        return 0.0f;
    // An angle just under a full turn becomes the full turn and not 0: 6.28315 is above the
    // threshold of about 6.28312 and returns the Single nearest 2pi.
    if (a > ViewTwoPi * (1.0 - 1e-5))
        return float(ViewTwoPi);
    return float(a);
}

// Wraps as NormalizeViewPhi does, so 7 becomes about 0.7168, but has no snap to a full turn at the
// upper end.
float NormalizeLabelAngle(float x)
{
    if (!std::isfinite(x))
        return 0.0f;
    double a = std::fmod(double(x), ViewTwoPi);
    if (a < 0.0)
        a += ViewTwoPi;
    if (std::fabs(a) < 1e-4)
        return 0.0f;
    return float(a);
}

// Returns a writable reference from a const method, which lets UpdateGraphParam3D be const while
// it writes the record.
TGraphParam3D &TGraph3DState::Record() const
{
    return clone_ ? graphParams().GraphParam3DClone : graphParams().GraphParam3D;
}

// Chooses by the same clone_ flag as Record, so the two always belong to the same window.
TGraphParam3DExt &TGraph3DState::Companion() const
{
    return clone_ ? graphParams().GraphParam3DExtClone : graphParams().GraphParam3DExt;
}

// ---- Small operations

void TGraph3DState::SetCanAddVideoFrame(bool v)
{
    // The item is visible only while a recording runs in manual mode, and enabled only if v also
    // holds. VideoRecording and VideoMode must therefore be set before this call.
    if (window_)
        window_->ShowAddVideoFrameItem(v && VideoRecording, VideoRecording && VideoMode == 1);
    // Keeps v as given, without the recording condition, so the field can be true while the item
    // is disabled.
    CanAddVideoFrame = v;
}

void TGraph3DState::UpdateZoomedViewBounds()
{
    // A scale of 0 or beyond the numbers would give no bounds at all: it counts as 1.
    const double scale = CameraScale > 0.0f && std::isfinite(CameraScale) ? CameraScale : 1.0;
    ZoomFactor = 1.0 / scale;
    // b is the share of the reference range cut from each end. Scale 2 gives ZoomFactor 0.5 and b
    // = 0.25, so -1..1 shrinks to -0.5..0.5; scale 0.5 gives b = -0.5 and widens it to -2..2.
    // Starting from the reference bounds keeps repeated calls from compounding.
    const double b = 0.5 - 0.5 * ZoomFactor;
    XMin = XMinRef + (XMaxRef - XMinRef) * b;
    XMax = XMaxRef - (XMaxRef - XMinRef) * b;
    YMin = YMinRef + (YMaxRef - YMinRef) * b;
    YMax = YMaxRef - (YMaxRef - YMinRef) * b;
}

// Reads the stored angles and direction, so it has to run after they are set; their setters do not
// call it.
void TGraph3DState::AdjustCameraUp()
{
    float ux = 0, uy = 0, uz = 0;
    CameraAnglesToUpVector(ux, uy, uz, CameraAnglesTeta, CameraAnglesPhi, CameraAnglesPsi);
    // Both steps work on local values, and the camera's fields are replaced only once the vector
    // is finished.
    OrthogonalizeUpVector(ux, uy, uz, CameraDirectionX, CameraDirectionY, CameraDirectionZ);
    CameraUpX = ux;
    CameraUpY = uy;
    CameraUpZ = uz;
}

// ---- 2D region

void TGraph3DState::SetXMin(double v) { set3D(XMin, v); }
// Bounds are stored without a check against each other, so the two ends can be set in either
// order. UpdateZoomedViewBounds overwrites all four from the reference bounds.
void TGraph3DState::SetXMax(double v) { set3D(XMax, v); }
void TGraph3DState::SetYMin(double v) { set3D(YMin, v); }
void TGraph3DState::SetYMax(double v) { set3D(YMax, v); }
void TGraph3DState::SetDX(double v) { set3D(DX, v); }
void TGraph3DState::SetDY(double v) { set3D(DY, v); }

// Tells the window after the store, and only its status-bar item: the menu items of
// ShowRepereItems are not touched here.
void TGraph3DState::SetBShowRepere(bool v)
{
    set3D(BShowRepere, v);
    if (window_)
        window_->ShowRepereStatus(v);
}

void TGraph3DState::SetPolNameGraphAxeX(const QString &v) { set3D(PolNameGraphAxeX, v); }
void TGraph3DState::SetPolNameGraphAxeY(const QString &v) { set3D(PolNameGraphAxeY, v); }
void TGraph3DState::SetPolNameGraphAxeXLabel(const QString &v) { set3D(PolNameGraphAxeXLabel, v); }
void TGraph3DState::SetPolNameGraphAxeYLabel(const QString &v) { set3D(PolNameGraphAxeYLabel, v); }
void TGraph3DState::SetPolStyleGraphAxeX(uint8_t v) { set3D(PolStyleGraphAxeX, v); }
void TGraph3DState::SetPolStyleGraphAxeY(uint8_t v) { set3D(PolStyleGraphAxeY, v); }
void TGraph3DState::SetPolStyleGraphAxeXLabel(uint8_t v) { set3D(PolStyleGraphAxeXLabel, v); }
void TGraph3DState::SetPolStyleGraphAxeYLabel(uint8_t v) { set3D(PolStyleGraphAxeYLabel, v); }
void TGraph3DState::SetBAxeX(bool v) { set3D(BAxeX, v); }
void TGraph3DState::SetBAxeY(bool v) { set3D(BAxeY, v); }
void TGraph3DState::SetAxeXThickness(int32_t v) { set3D(AxeXThickness, v); }
void TGraph3DState::SetAxeYThickness(int32_t v) { set3D(AxeYThickness, v); }
void TGraph3DState::SetBLabelX(bool v) { set3D(BLabelX, v); }
void TGraph3DState::SetLabelXHeight(int32_t v) { set3D(LabelXHeight, v); }
void TGraph3DState::SetLabelXThickness(int32_t v) { set3D(LabelXThickness, v); }
void TGraph3DState::SetBLabelXValues(bool v) { set3D(BLabelXValues, v); }
void TGraph3DState::SetDXLabelX(int32_t v) { set3D(DXLabelX, v); }
void TGraph3DState::SetDYLabelX(int32_t v) { set3D(DYLabelX, v); }
void TGraph3DState::SetLabelValXSize(int32_t v) { set3D(LabelValXSize, v); }
void TGraph3DState::SetLabelValXPolStyle(uint8_t v) { set3D(LabelValXPolStyle, v); }
void TGraph3DState::SetLabelAxeXSize(int32_t v) { set3D(LabelAxeXSize, v); }
void TGraph3DState::SetLabelAxeXPolStyle(uint8_t v) { set3D(LabelAxeXPolStyle, v); }
void TGraph3DState::SetLabelAxeXDX(int32_t v) { set3D(LabelAxeXDX, v); }
void TGraph3DState::SetLabelAxeXDY(int32_t v) { set3D(LabelAxeXDY, v); }
void TGraph3DState::SetLabelAxeXValue(const QString &v) { set3D(LabelAxeXValue, v); }
void TGraph3DState::SetBLabelY(bool v) { set3D(BLabelY, v); }
void TGraph3DState::SetLabelYWidth(int32_t v) { set3D(LabelYWidth, v); }
void TGraph3DState::SetLabelYThickness(int32_t v) { set3D(LabelYThickness, v); }
void TGraph3DState::SetBLabelYValues(bool v) { set3D(BLabelYValues, v); }
void TGraph3DState::SetDXLabelY(int32_t v) { set3D(DXLabelY, v); }
void TGraph3DState::SetDYLabelY(int32_t v) { set3D(DYLabelY, v); }
void TGraph3DState::SetLabelValYSize(int32_t v) { set3D(LabelValYSize, v); }
void TGraph3DState::SetLabelValYPolStyle(uint8_t v) { set3D(LabelValYPolStyle, v); }
void TGraph3DState::SetLabelAxeYSize(int32_t v) { set3D(LabelAxeYSize, v); }
void TGraph3DState::SetLabelAxeYPolStyle(uint8_t v) { set3D(LabelAxeYPolStyle, v); }
void TGraph3DState::SetLabelAxeYDX(int32_t v) { set3D(LabelAxeYDX, v); }
void TGraph3DState::SetLabelAxeYDY(int32_t v) { set3D(LabelAxeYDY, v); }
void TGraph3DState::SetLabelAxeYValue(const QString &v) { set3D(LabelAxeYValue, v); }
void TGraph3DState::SetGraduationsXType(uint8_t v) { set3D(GraduationsXType, v); }
void TGraph3DState::SetGraduationsYType(uint8_t v) { set3D(GraduationsYType, v); }
void TGraph3DState::SetBGrid(bool v) { set3D(BGrid, v); }
void TGraph3DState::SetGridStyle(uint8_t v) { set3D(GridStyle, v); }
void TGraph3DState::SetGridWidth(int32_t v) { set3D(GridWidth, v); }
void TGraph3DState::SetGraphBackColor(TColor v) { setColour3D(GraphBackColor, v); }
void TGraph3DState::SetGraphAxeXColor(TColor v) { setColour3D(GraphAxeXColor, v); }
void TGraph3DState::SetGraphAxeYColor(TColor v) { setColour3D(GraphAxeYColor, v); }
void TGraph3DState::SetLabelXColor(TColor v) { setColour3D(LabelXColor, v); }
void TGraph3DState::SetLabelValXColor(TColor v) { setColour3D(LabelValXColor, v); }
void TGraph3DState::SetLabelAxeXColor(TColor v) { setColour3D(LabelAxeXColor, v); }
void TGraph3DState::SetLabelYColor(TColor v) { setColour3D(LabelYColor, v); }
void TGraph3DState::SetLabelValYColor(TColor v) { setColour3D(LabelValYColor, v); }
void TGraph3DState::SetLabelAxeYColor(TColor v) { setColour3D(LabelAxeYColor, v); }
void TGraph3DState::SetGridColor(TColor v) { setColour3D(GridColor, v); }

// ---- Camera and light

void TGraph3DState::SetCameraProjectionMode(uint8_t v)
{
    // The test comes before set3D, so a refused mode such as 5 leaves both the field and the
    // document's flag as they were. Mode 1 also changes what GetCameraStyleScaleDivisor returns,
    // while CameraScale itself stays.
    if (v <= 4)
        set3D(CameraProjectionMode, v);
}

// Target, position and direction are independent fields: moving the camera or its target here does
// not recompute the direction.
void TGraph3DState::SetTargetPositionX(float v) { set3D(TargetPositionX, v); }
void TGraph3DState::SetTargetPositionY(float v) { set3D(TargetPositionY, v); }
void TGraph3DState::SetTargetPositionZ(float v) { set3D(TargetPositionZ, v); }
void TGraph3DState::SetCameraPositionX(float v) { set3D(CameraPositionX, v); }
void TGraph3DState::SetCameraPositionY(float v) { set3D(CameraPositionY, v); }
void TGraph3DState::SetCameraPositionZ(float v) { set3D(CameraPositionZ, v); }
void TGraph3DState::SetCameraDirectionX(float v) { set3D(CameraDirectionX, v); }
void TGraph3DState::SetCameraDirectionY(float v) { set3D(CameraDirectionY, v); }
void TGraph3DState::SetCameraDirectionZ(float v) { set3D(CameraDirectionZ, v); }
// A value set here lasts until the next AdjustCameraUp, which replaces the whole vector from the
// angles.
void TGraph3DState::SetCameraUpX(float v) { set3D(CameraUpX, v); }
void TGraph3DState::SetCameraUpY(float v) { set3D(CameraUpY, v); }
void TGraph3DState::SetCameraUpZ(float v) { set3D(CameraUpZ, v); }
// The angles are normalized before the comparison, so an equivalent angle is no change: with 1
// stored, a teta of -1 folds to 1 and the document stays unmarked.
void TGraph3DState::SetCameraAnglesTeta(float v) { set3D(CameraAnglesTeta, NormalizeViewTeta(v)); }
void TGraph3DState::SetCameraAnglesPhi(float v) { set3D(CameraAnglesPhi, NormalizeViewPhi(v)); }
void TGraph3DState::SetCameraAnglesPsi(float v) { set3D(CameraAnglesPsi, NormalizeViewPhi(v)); }
// A scale of 0 is stored as it comes, and UpdateZoomedViewBounds reads it as 1. The zoom factor
// and bounds are not refreshed here; the caller has to ask for that.
void TGraph3DState::SetCameraScale(float v) { set3D(CameraScale, std::fabs(v)); }

void TGraph3DState::SetLightSourceConstAttenuation(float v)
{
    set3D(LightSourceConstAttenuation, std::fabs(v));
}

void TGraph3DState::SetLightSourceDiffuseColor(TColor v) { set3D(LightSourceDiffuseColor, v); }
void TGraph3DState::SetLightSourcex(float v) { set3D(LightSourcex, v); }
void TGraph3DState::SetLightSourcey(float v) { set3D(LightSourcey, v); }
void TGraph3DState::SetLightSourcez(float v) { set3D(LightSourcez, v); }
void TGraph3DState::SetLightSourcepx(float v) { set3D(LightSourcepx, v); }
void TGraph3DState::SetLightSourcepy(float v) { set3D(LightSourcepy, v); }
void TGraph3DState::SetLightSourcepz(float v) { set3D(LightSourcepz, v); }
void TGraph3DState::SetLightSourceShining(bool v) { set3D(LightSourceShining, v); }
void TGraph3DState::SetLightSourceLightStyle(uint8_t v) { set3D(LightSourceLightStyle, v); }

// ---- Axis groups

void TGraph3DState::SetAxeVisible(int axis, bool v)
{
    // The axis must be 0, 1 or 2, here and in the other per-axis setters: operator[] of the array
    // checks nothing, and the cast turns a negative axis into a huge index.
    bool &field = Axes[size_t(axis)].Visible;
    if (field == v)
        return;
    // Stored before the refresh, so that the tool window finds the new value when it reloads.
    field = v;
    mark3DModified(true);
    if (window_)
        window_->RefreshColorsToolWindow();
}

void TGraph3DState::SetAxeThick(int axis, int32_t v) { set3D(Axes[size_t(axis)].Thick, v); }
void TGraph3DState::SetAxeColor(int axis, TColor v) { setColour3D(Axes[size_t(axis)].Color, v); }

void TGraph3DState::SetGradAxeVisible(int axis, bool v)
{
    bool &field = GradAxes[size_t(axis)].Visible;
    // Returning early spares the labels tool window a reload of all its controls when nothing
    // changed.
    if (field == v)
        return;
    field = v;
    mark3DModified(true);
    if (window_)
        window_->RefreshLabelsToolWindow();
}

// Lengths are in hundredths, so the default of 15 stands for 0.15.
void TGraph3DState::SetGradAxeLength(int axis, int32_t v) { set3D(GradAxes[size_t(axis)].Length, v); }
void TGraph3DState::SetGradAxeThick(int axis, int32_t v) { set3D(GradAxes[size_t(axis)].Thick, v); }
void TGraph3DState::SetGradAxeGradType(int axis, uint8_t v) { set3D(GradAxes[size_t(axis)].GradType, v); }
void TGraph3DState::SetGradAxeColor(int axis, TColor v) { setColour3D(GradAxes[size_t(axis)].Color, v); }
// Min, max and step are stored as given, with no check of their order or sign.
void TGraph3DState::SetGradAxeMin(int axis, float v) { set3D(GradAxes[size_t(axis)].Min, v); }
void TGraph3DState::SetGradAxeMax(int axis, float v) { set3D(GradAxes[size_t(axis)].Max, v); }
void TGraph3DState::SetGradAxeStep(int axis, float v) { set3D(GradAxes[size_t(axis)].Step, v); }
void TGraph3DState::SetGradAxeBothSide(int axis, bool v) { set3D(GradAxes[size_t(axis)].BothSide, v); }
// Unlike SetGradAxeVisible, this switch takes the plain path and refreshes no tool window.
void TGraph3DState::SetLabelsAxeVisible(int axis, bool v) { set3D(LabelsAxes[size_t(axis)].Visible, v); }
void TGraph3DState::SetLabelsAxePolName(int axis, const QString &v) { set3D(LabelsAxes[size_t(axis)].PolName, v); }
void TGraph3DState::SetLabelsAxeSize(int axis, int32_t v) { set3D(LabelsAxes[size_t(axis)].Size, v); }
void TGraph3DState::SetLabelsAxeStyle(int axis, uint8_t v) { set3D(LabelsAxes[size_t(axis)].Style, v); }
void TGraph3DState::SetLabelsAxeDX(int axis, int32_t v) { set3D(LabelsAxes[size_t(axis)].DX, v); }
void TGraph3DState::SetLabelsAxeDY(int axis, int32_t v) { set3D(LabelsAxes[size_t(axis)].DY, v); }
void TGraph3DState::SetLabelsAxeColor(int axis, TColor v) { setColour3D(LabelsAxes[size_t(axis)].Color, v); }

void TGraph3DState::SetGradLabAnglesGradTeta(int axis, float v)
{
    // Normalized before the comparison, so an angle outside the range is compared in its wrapped
    // form: -1 is compared and stored as about 5.2832.
    set3D(GradLabAngles[size_t(axis)].GradTeta, NormalizeLabelAngle(v));
}

void TGraph3DState::SetGradLabAnglesLabPhi(int axis, float v)
{
    set3D(GradLabAngles[size_t(axis)].LabPhi, NormalizeLabelAngle(v));
}

void TGraph3DState::SetGradLabAnglesLabPsi(int axis, float v)
{
    set3D(GradLabAngles[size_t(axis)].LabPsi, NormalizeLabelAngle(v));
}

void TGraph3DState::SetTextAxeValue(int axis, const QString &v) { set3D(TextAxes[size_t(axis)].Value, v); }
void TGraph3DState::SetTextAxeVisible(int axis, bool v) { set3D(TextAxes[size_t(axis)].Visible, v); }
void TGraph3DState::SetTextAxePolName(int axis, const QString &v) { set3D(TextAxes[size_t(axis)].PolName, v); }
void TGraph3DState::SetTextAxeSize(int axis, int32_t v) { set3D(TextAxes[size_t(axis)].Size, v); }
void TGraph3DState::SetTextAxeStyle(int axis, uint8_t v) { set3D(TextAxes[size_t(axis)].Style, v); }
void TGraph3DState::SetTextAxeDX(int axis, int32_t v) { set3D(TextAxes[size_t(axis)].DX, v); }
void TGraph3DState::SetTextAxeDY(int axis, int32_t v) { set3D(TextAxes[size_t(axis)].DY, v); }
void TGraph3DState::SetTextAxeColor(int axis, TColor v) { setColour3D(TextAxes[size_t(axis)].Color, v); }
void TGraph3DState::SetTextAxePhi(int axis, float v) { set3D(TextAxes[size_t(axis)].Phi, NormalizeLabelAngle(v)); }
void TGraph3DState::SetTextAxePsi(int axis, float v) { set3D(TextAxes[size_t(axis)].Psi, NormalizeLabelAngle(v)); }

// The window is told even when the value is unchanged, so setting the same value again brings the
// grid's items back in line with the field.
void TGraph3DState::SetGrid3DVisible(int axis, bool v)
{
    set3D(Grids[size_t(axis)].Visible, v);
    if (window_)
        window_->ShowGridState(axis, v);
}

void TGraph3DState::SetGrid3DThick(int axis, int32_t v) { set3D(Grids[size_t(axis)].Thick, v); }

// The position runs along the axis normal to the grid: for axis 0, the YZ grid, it is a place on
// x.
void TGraph3DState::SetGrid3DPositionAlongPerpAxe(int axis, float v)
{
    set3D(Grids[size_t(axis)].PositionAlongPerpAxe, v);
}

void TGraph3DState::SetGrid3DColor(int axis, TColor v) { setColour3D(Grids[size_t(axis)].Color, v); }

} // namespace jorvane
