#pragma once
// The live parameters of a 3D graph window: one field for every field of its parameter record
// (TGraphParam3D with its companion TGraphParam3DExt), changed only through the setters, each
// of which marks the document modified when the value changes. Setters never redraw. Whole
// records move in with InitGraphParamSelfProperties and ApplyGraphParam3D and back out with
// UpdateGraphParam3D.
//
// Axis groups are kept per axis (index 0 for X, 1 for Y, 2 for Z); every setter of the record's
// names exists (SetAxeXVisible, SetGradAxeYMin, SetTextAxeZPhi, ...).
#include <QString>

#include <array>
#include <cstdint>

#include "common/canvas/colors.h"

namespace jorvane {

struct TGraphParam3D;
struct TGraphParam3DExt;

// What the setters reach of their window beyond the fields; the window implements it.
class IGraph3DStateWindow {
public:
    virtual ~IGraph3DStateWindow() = default;
    // The status-bar item of the axes frame shows the switch.
    virtual void ShowRepereStatus(bool on) = 0;
    // The menu items of the axes frame ("show" checked when on, "hide" when off).
    virtual void ShowRepereItems(bool on) = 0;
    // This window's colours tool window, when it exists, reloads itself.
    virtual void RefreshColorsToolWindow() = 0;
    // This window's labels tool window, when it exists, reloads all its controls.
    virtual void RefreshLabelsToolWindow() = 0;
    // The two items of a grid (axis 0: YZ, 1: ZX, 2: XY) checked, its four items enabled.
    virtual void ShowGridState(int axis, bool on) = 0;
    // The bold item follows the font of the expression entries.
    virtual void ShowEntryBoldState() = 0;
    // The six bound edits (x min, x max, y min, y max, x step, y step).
    virtual void ShowBoundEdits(const std::array<double, 6> &values) = 0;
    // The add-frame item of the status bar.
    virtual void ShowAddVideoFrameItem(bool enabled, bool visible) = 0;
    // Texts, arrows, pictures and groups over the picture (fill zones do not count).
    virtual int GroupableObjectCount() const = 0;
};

struct TAxisLine3D {
    bool Visible = true;
    TColor Color = clBlack;
    int32_t Thick = 1;
};

struct TAxisGraduations3D {
    bool Visible = true;
    int32_t Length = 15; // hundredths
    int32_t Thick = 1;
    uint8_t GradType = 0;
    TColor Color = clBlack;
    float Min = -4, Max = 4, Step = 0.4f;
    bool BothSide = false;
};

struct TAxisValueLabels3D {
    bool Visible = false;
    QString PolName;
    uint8_t Style = 0;
    int32_t Size = 8;
    int32_t DX = 0, DY = 0; // hundredths
    TColor Color = clBlack;
};

struct TAxisLabelAngles3D {
    float GradTeta = 0, LabPhi = 0, LabPsi = 0;
};

struct TAxisTitle3D {
    QString Value;
    bool Visible = true;
    QString PolName;
    uint8_t Style = 0;
    int32_t Size = 16;
    int32_t DX = 10, DY = 0; // hundredths
    TColor Color = clBlack;
    float Phi = 0, Psi = 0;
};

struct TGrid3D {
    bool Visible = false;
    int32_t Thick = 1;
    float PositionAlongPerpAxe = 0;
    TColor Color = clBlack;
};

// The angle rules of the setters, in single precision; a non-finite angle counts as 0.
// Teta into [0, pi]: reflected at pi, snapped to 0 and to the Single nearest pi.
float NormalizeViewTeta(float x);
// Phi and psi into [0, 2pi]: snapped to 0 and to the Single nearest 2pi.
float NormalizeViewPhi(float x);
// Label and title angles into [0, 2pi): values within 1e-4 of 0 become 0.
float NormalizeLabelAngle(float x);

class TGraph3DState {
public:
    // clone: the state of the clone window, whose record is the second one.
    explicit TGraph3DState(bool clone = false, IGraph3DStateWindow *window = nullptr)
        : clone_(clone), window_(window) {}
    void SetWindow(IGraph3DStateWindow *window) { window_ = window; }
    bool IsClone() const { return clone_; }
    // The record and companion of this window.
    TGraphParam3D &Record() const;
    TGraphParam3DExt &Companion() const;

    // ---- The 2D region.
    bool BShowRepere = true;
    QString PolNameGraphAxeX, PolNameGraphAxeY, PolNameGraphAxeXLabel, PolNameGraphAxeYLabel;
    uint8_t PolCharsetGraphAxeX = 1, PolCharsetGraphAxeY = 1, PolCharsetGraphAxeXLabel = 1,
            PolCharsetGraphAxeYLabel = 1; // not in the record
    uint8_t PolStyleGraphAxeX = 0, PolStyleGraphAxeY = 0, PolStyleGraphAxeXLabel = 0,
            PolStyleGraphAxeYLabel = 0;
    TColor GraphBackColor = clWhite;
    bool BAxeX = true;
    TColor GraphAxeXColor = clBlue;
    int32_t AxeXThickness = 1;
    bool BAxeY = true;
    TColor GraphAxeYColor = clBlue;
    int32_t AxeYThickness = 1;
    bool BLabelX = true;
    int32_t LabelXHeight = 6;
    TColor LabelXColor = clBlue;
    int32_t LabelXThickness = 1;
    bool BLabelXValues = true;
    int32_t DXLabelX = 1, DYLabelX = 5;
    int32_t LabelValXSize = 8;
    TColor LabelValXColor = clBlue;
    uint8_t LabelValXPolStyle = 0;
    int32_t LabelAxeXSize = 8;
    TColor LabelAxeXColor = clBlue;
    uint8_t LabelAxeXPolStyle = 0;
    int32_t LabelAxeXDX = 5, LabelAxeXDY = 5;
    QString LabelAxeXValue;
    bool BLabelY = true;
    int32_t LabelYWidth = 6;
    TColor LabelYColor = clBlue;
    int32_t LabelYThickness = 1;
    bool BLabelYValues = true;
    int32_t DXLabelY = 5, DYLabelY = 1;
    int32_t LabelValYSize = 8;
    TColor LabelValYColor = clBlue;
    uint8_t LabelValYPolStyle = 0;
    int32_t LabelAxeYSize = 8;
    TColor LabelAxeYColor = clBlue;
    uint8_t LabelAxeYPolStyle = 0;
    int32_t LabelAxeYDX = 5, LabelAxeYDY = 5;
    QString LabelAxeYValue;
    uint8_t GraduationsXType = 0, GraduationsYType = 0;
    bool BGrid = false;
    uint8_t GridStyle = 2;
    int32_t GridWidth = 1;
    TColor GridColor = clBlack;
    int32_t ZoomItemIndex = 0;
    // Reference (unzoomed) bounds and increments of the plane of the objects over the picture.
    double XMinRef = -1, XMaxRef = 1, YMinRef = -1, YMaxRef = 1, DXRef = 2, DYRef = 0.2;
    double XScaleStore = 1, YScaleStore = 1; // carried
    double XMin = -1, XMax = 1, YMin = -1, YMax = 1, DX = 2, DY = 0.2;
    bool CameraZoomed = false;
    bool BZoomDrawing = false, BZoomReset = false, BZoomFixed = false; // carried
    double ZoomFactor = 1;
    double CustomZoomValue = 1;
    double PrevXMin = 0, PrevXMax = 0, PrevYMin = 0, PrevYMax = 0, PrevDX = 0, PrevDY = 0; // carried

    // ---- The 3D region.
    float TargetPositionX = 0, TargetPositionY = 0, TargetPositionZ = 0;
    float CameraPositionX = 8, CameraPositionY = 8, CameraPositionZ = 6;
    float CameraDirectionX = 1, CameraDirectionY = 0, CameraDirectionZ = 0;
    float CameraUpX = 0, CameraUpY = 0, CameraUpZ = 1; // not in the record
    float CameraAnglesTeta = 0, CameraAnglesPhi = 0, CameraAnglesPsi = 0;
    float CameraScale = 1;
    uint8_t CameraProjectionMode = 0; // in the companion
    float LightSourceConstAttenuation = 1.1f;
    float LightSourcex = 0, LightSourcey = 0, LightSourcez = 0;
    float LightSourcepx = 0, LightSourcepy = 0, LightSourcepz = -1;
    bool LightSourceShining = true;
    TColor LightSourceDiffuseColor = clWhite;
    uint8_t LightSourceLightStyle = 1;
    std::array<TAxisLine3D, 3> Axes;
    std::array<TAxisGraduations3D, 3> GradAxes;
    std::array<TAxisValueLabels3D, 3> LabelsAxes;
    std::array<TAxisLabelAngles3D, 3> GradLabAngles;
    std::array<TAxisTitle3D, 3> TextAxes;
    std::array<TGrid3D, 3> Grids;

    // ---- Video recording, as the video commands leave it.
    bool CanAddVideoFrame = false;
    bool VideoRecording = false;
    uint8_t VideoMode = 0; // 1 manual
    std::array<uint8_t, 44> VideoCompressOptions{};

    // ---- Record operations.
    // Copies a record into the fields, no setter, nothing notified. ApplyGraphParam3D always
    // follows on the same record; atCreation only tells a new window from a new document.
    void InitGraphParamSelfProperties(const TGraphParam3D &record, bool atCreation);
    // Applies a record through the setters. The camera angles of a "documentJorvane2.0.1"
    // record are its up vector; every other record holds the angles themselves.
    void ApplyGraphParam3D(const TGraphParam3D &record, const QString &versionTag,
                           const TGraphParam3DExt *companion);
    // Writes the fields back into this window's record and companion.
    void UpdateGraphParam3D() const;

    // ---- Small operations.
    // 11.5 in orthogonal projection, else 1: the redraw divides CameraScale by it.
    float GetCameraStyleScaleDivisor() const { return CameraProjectionMode == 1 ? 11.5f : 1.0f; }
    void SetCanAddVideoFrame(bool v);
    void ClearAviCompressOptions() { VideoCompressOptions.fill(0); }
    bool HasGroupableObjects() const { return window_ && window_->GroupableObjectCount() > 0; }
    // ZoomFactor := 1 / CameraScale (a scale of 0 or beyond the numbers counting as 1), and
    // the present bounds from the reference ones.
    void UpdateZoomedViewBounds();
    // The camera's up vector from the three angles, made perpendicular to the stored camera
    // direction (stored without notification).
    void AdjustCameraUp();

    // ---- Setters. Plain ones: compare, notify, store.
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    void SetDX(double v);
    void SetDY(double v);
    // Then the status-bar item shows the switch, changed or not.
    void SetBShowRepere(bool v);
    void SetPolNameGraphAxeX(const QString &v);
    void SetPolNameGraphAxeY(const QString &v);
    void SetPolNameGraphAxeXLabel(const QString &v);
    void SetPolNameGraphAxeYLabel(const QString &v);
    void SetPolStyleGraphAxeX(uint8_t v);
    void SetPolStyleGraphAxeY(uint8_t v);
    void SetPolStyleGraphAxeXLabel(uint8_t v);
    void SetPolStyleGraphAxeYLabel(uint8_t v);
    void SetBAxeX(bool v);
    void SetBAxeY(bool v);
    void SetAxeXThickness(int32_t v);
    void SetAxeYThickness(int32_t v);
    void SetBLabelX(bool v);
    void SetLabelXHeight(int32_t v);
    void SetLabelXThickness(int32_t v);
    void SetBLabelXValues(bool v);
    void SetDXLabelX(int32_t v);
    void SetDYLabelX(int32_t v);
    void SetLabelValXSize(int32_t v);
    void SetLabelValXPolStyle(uint8_t v);
    void SetLabelAxeXSize(int32_t v);
    void SetLabelAxeXPolStyle(uint8_t v);
    void SetLabelAxeXDX(int32_t v);
    void SetLabelAxeXDY(int32_t v);
    void SetLabelAxeXValue(const QString &v);
    void SetBLabelY(bool v);
    void SetLabelYWidth(int32_t v);
    void SetLabelYThickness(int32_t v);
    void SetBLabelYValues(bool v);
    void SetDXLabelY(int32_t v);
    void SetDYLabelY(int32_t v);
    void SetLabelValYSize(int32_t v);
    void SetLabelValYPolStyle(uint8_t v);
    void SetLabelAxeYSize(int32_t v);
    void SetLabelAxeYPolStyle(uint8_t v);
    void SetLabelAxeYDX(int32_t v);
    void SetLabelAxeYDY(int32_t v);
    void SetLabelAxeYValue(const QString &v);
    void SetGraduationsXType(uint8_t v);
    void SetGraduationsYType(uint8_t v);
    void SetBGrid(bool v);
    void SetGridStyle(uint8_t v);
    void SetGridWidth(int32_t v);
    // Colours: as the plain rule, then the colour joins the shared palette, changed or not.
    void SetGraphBackColor(TColor v);
    void SetGraphAxeXColor(TColor v);
    void SetGraphAxeYColor(TColor v);
    void SetLabelXColor(TColor v);
    void SetLabelValXColor(TColor v);
    void SetLabelAxeXColor(TColor v);
    void SetLabelYColor(TColor v);
    void SetLabelValYColor(TColor v);
    void SetLabelAxeYColor(TColor v);
    void SetGridColor(TColor v);

    // Values above 4 are ignored altogether.
    void SetCameraProjectionMode(uint8_t v);
    void SetTargetPositionX(float v);
    void SetTargetPositionY(float v);
    void SetTargetPositionZ(float v);
    void SetCameraPositionX(float v);
    void SetCameraPositionY(float v);
    void SetCameraPositionZ(float v);
    void SetCameraDirectionX(float v);
    void SetCameraDirectionY(float v);
    void SetCameraDirectionZ(float v);
    void SetCameraUpX(float v);
    void SetCameraUpY(float v);
    void SetCameraUpZ(float v);
    void SetCameraAnglesTeta(float v);
    void SetCameraAnglesPhi(float v);
    void SetCameraAnglesPsi(float v);
    // The absolute value is compared and stored.
    void SetCameraScale(float v);
    void SetLightSourceConstAttenuation(float v);
    // Plain: the palette is not told.
    void SetLightSourceDiffuseColor(TColor v);
    void SetLightSourcex(float v);
    void SetLightSourcey(float v);
    void SetLightSourcez(float v);
    void SetLightSourcepx(float v);
    void SetLightSourcepy(float v);
    void SetLightSourcepz(float v);
    void SetLightSourceShining(bool v);
    void SetLightSourceLightStyle(uint8_t v);

    // Per axis (0 X, 1 Y, 2 Z).
    // Only on a change: store, notify, refresh the colours tool window.
    void SetAxeVisible(int axis, bool v);
    void SetAxeThick(int axis, int32_t v);
    void SetAxeColor(int axis, TColor v);
    // Only on a change: store, notify, refresh the labels tool window.
    void SetGradAxeVisible(int axis, bool v);
    void SetGradAxeLength(int axis, int32_t v);
    void SetGradAxeThick(int axis, int32_t v);
    void SetGradAxeGradType(int axis, uint8_t v);
    void SetGradAxeColor(int axis, TColor v);
    void SetGradAxeMin(int axis, float v);
    void SetGradAxeMax(int axis, float v);
    void SetGradAxeStep(int axis, float v);
    void SetGradAxeBothSide(int axis, bool v);
    void SetLabelsAxeVisible(int axis, bool v);
    void SetLabelsAxePolName(int axis, const QString &v);
    void SetLabelsAxeSize(int axis, int32_t v);
    void SetLabelsAxeStyle(int axis, uint8_t v);
    void SetLabelsAxeDX(int axis, int32_t v);
    void SetLabelsAxeDY(int axis, int32_t v);
    void SetLabelsAxeColor(int axis, TColor v);
    void SetGradLabAnglesGradTeta(int axis, float v);
    void SetGradLabAnglesLabPhi(int axis, float v);
    void SetGradLabAnglesLabPsi(int axis, float v);
    void SetTextAxeValue(int axis, const QString &v);
    void SetTextAxeVisible(int axis, bool v);
    void SetTextAxePolName(int axis, const QString &v);
    void SetTextAxeSize(int axis, int32_t v);
    void SetTextAxeStyle(int axis, uint8_t v);
    void SetTextAxeDX(int axis, int32_t v);
    void SetTextAxeDY(int axis, int32_t v);
    void SetTextAxeColor(int axis, TColor v);
    void SetTextAxePhi(int axis, float v);
    void SetTextAxePsi(int axis, float v);
    // Then the grid's items follow it, changed or not (axis 0: the grid normal to x).
    void SetGrid3DVisible(int axis, bool v);
    void SetGrid3DThick(int axis, int32_t v);
    void SetGrid3DPositionAlongPerpAxe(int axis, float v);
    void SetGrid3DColor(int axis, TColor v);

#define JORVANE_AXIS_SETTERS(A, I)                                                                 \
    void SetAxe##A##Visible(bool v) { SetAxeVisible(I, v); }                                       \
    void SetAxe##A##Thick(int32_t v) { SetAxeThick(I, v); }                                        \
    void SetAxe##A##Color(TColor v) { SetAxeColor(I, v); }                                         \
    void SetGradAxe##A##Visible(bool v) { SetGradAxeVisible(I, v); }                               \
    void SetGradAxe##A##Length(int32_t v) { SetGradAxeLength(I, v); }                              \
    void SetGradAxe##A##Thick(int32_t v) { SetGradAxeThick(I, v); }                                \
    void SetGradAxe##A##GradType(uint8_t v) { SetGradAxeGradType(I, v); }                          \
    void SetGradAxe##A##Color(TColor v) { SetGradAxeColor(I, v); }                                 \
    void SetGradAxe##A##Min(float v) { SetGradAxeMin(I, v); }                                      \
    void SetGradAxe##A##Max(float v) { SetGradAxeMax(I, v); }                                      \
    void SetGradAxe##A##Step(float v) { SetGradAxeStep(I, v); }                                    \
    void SetGradAxe##A##BothSide(bool v) { SetGradAxeBothSide(I, v); }                             \
    void SetLabelsAxe##A##Visible(bool v) { SetLabelsAxeVisible(I, v); }                           \
    void SetLabelsAxe##A##PolName(const QString &v) { SetLabelsAxePolName(I, v); }                 \
    void SetLabelsAxe##A##Size(int32_t v) { SetLabelsAxeSize(I, v); }                              \
    void SetLabelsAxe##A##Style(uint8_t v) { SetLabelsAxeStyle(I, v); }                            \
    void SetLabelsAxe##A##DX(int32_t v) { SetLabelsAxeDX(I, v); }                                  \
    void SetLabelsAxe##A##DY(int32_t v) { SetLabelsAxeDY(I, v); }                                  \
    void SetLabelsAxe##A##Color(TColor v) { SetLabelsAxeColor(I, v); }                             \
    void SetGradLabAngles##A##GradTeta(float v) { SetGradLabAnglesGradTeta(I, v); }                \
    void SetGradLabAngles##A##LabPhi(float v) { SetGradLabAnglesLabPhi(I, v); }                    \
    void SetGradLabAngles##A##LabPsi(float v) { SetGradLabAnglesLabPsi(I, v); }                    \
    void SetTextAxe##A##Value(const QString &v) { SetTextAxeValue(I, v); }                         \
    void SetTextAxe##A##Visible(bool v) { SetTextAxeVisible(I, v); }                               \
    void SetTextAxe##A##PolName(const QString &v) { SetTextAxePolName(I, v); }                     \
    void SetTextAxe##A##Size(int32_t v) { SetTextAxeSize(I, v); }                                  \
    void SetTextAxe##A##Style(uint8_t v) { SetTextAxeStyle(I, v); }                                \
    void SetTextAxe##A##DX(int32_t v) { SetTextAxeDX(I, v); }                                      \
    void SetTextAxe##A##DY(int32_t v) { SetTextAxeDY(I, v); }                                      \
    void SetTextAxe##A##Color(TColor v) { SetTextAxeColor(I, v); }                                 \
    void SetTextAxe##A##Phi(float v) { SetTextAxePhi(I, v); }                                      \
    void SetTextAxe##A##Psi(float v) { SetTextAxePsi(I, v); }                                      \
    void SetGrid##A##Visible(bool v) { SetGrid3DVisible(I, v); }                                   \
    void SetGrid##A##Thick(int32_t v) { SetGrid3DThick(I, v); }                                    \
    void SetGrid##A##PositionAlongPerpAxe(float v) { SetGrid3DPositionAlongPerpAxe(I, v); }        \
    void SetGrid##A##Color(TColor v) { SetGrid3DColor(I, v); }
    JORVANE_AXIS_SETTERS(X, 0)
    JORVANE_AXIS_SETTERS(Y, 1)
    JORVANE_AXIS_SETTERS(Z, 2)
#undef JORVANE_AXIS_SETTERS

private:
    void applyCommonPart(const TGraphParam3D &record);
    void showAppliedCommonPart() const;
    void applyCameraAngles(const TGraphParam3D &record, const QString &versionTag);
    void applyAxisGroups(const TGraphParam3D &record);
    void showGrids() const;
    bool clone_;
    IGraph3DStateWindow *window_;
};

} // namespace jorvane
