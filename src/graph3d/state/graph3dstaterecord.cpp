// A whole parameter record into and out of a 3D window's state.
#include "graph3d/state/graph3dstate.h"

#include "common/maths/planegeometry.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "platform/fontlist.h"

#include <cmath>

namespace jorvane {

namespace {

// The Set methods below take text as QString, so each fixed-size text field of a record goes
// through here first. It makes the same conversion as the text overload in TFieldsFromRecord.
QString recordText(const TChar100 &field)
{
    return Char100ToStr(field);
}

// Looks the charset up by font name in the system's font list and narrows it to eight bits.
// UpdateGraphParam3D writes no charset to the record, so it is worked out afresh from the name on
// each load.
uint8_t fontCharset(const QString &name)
{
    return uint8_t(SystemFontList().GetFontCharset(name));
}

// The two directions of a copy between the window's fields and its record.
struct TFieldsFromRecord {
    // Both arguments share one T, so a field whose type differs between window and record fails to
    // compile here instead of being converted silently.
    template <typename T> void operator()(T &field, const T &stored) const { field = stored; }
    void operator()(QString &field, const TChar100 &stored) const { field = Char100ToStr(stored); }
};
struct TRecordFromFields {
    // The arguments keep the order window field, then record field; only the const side changes.
    // That is why one list of pairs in pairRecordFields can serve both loading and saving.
    template <typename T> void operator()(const T &field, T &stored) const { stored = field; }
    void operator()(const QString &field, TChar100 &stored) const { StrToChar100(field, stored); }
};

// The fields that a record and the window hold alike, each with its place in the record: the
// 2D region from BShowRepere to GridColor, the zoom item and state, and the whole 3D region.
template <typename State, typename Record, typename Copy>
void pairRecordFields(State &s, Record &r, Copy copy)
{
    // One line here covers both loading in InitGraphParamSelfProperties and saving in
    // UpdateGraphParam3D. The copy assigns the fields directly, without going through the Set
    // methods. The bounds and increments are absent because the two callers treat them
    // differently: loading fills the present ones from the reference ones, while saving writes
    // both sets.
    copy(s.BShowRepere, r.BShowRepere);
    copy(s.PolNameGraphAxeX, r.POLNAME_GRAPH_AXEX);
    copy(s.PolStyleGraphAxeX, r.POLSTYLE_GRAPH_AXEX);
    copy(s.PolNameGraphAxeY, r.POLNAME_GRAPH_AXEY);
    copy(s.PolStyleGraphAxeY, r.POLSTYLE_GRAPH_AXEY);
    copy(s.PolNameGraphAxeXLabel, r.POLNAME_GRAPH_AXEXLABEL);
    copy(s.PolStyleGraphAxeXLabel, r.POLSTYLE_GRAPH_AXEXLABEL);
    copy(s.PolNameGraphAxeYLabel, r.POLNAME_GRAPH_AXEYLABEL);
    copy(s.PolStyleGraphAxeYLabel, r.POLSTYLE_GRAPH_AXEYLABEL);
    copy(s.GraphBackColor, r.GraphBackColor);
    copy(s.BAxeX, r.BAxeX);
    copy(s.GraphAxeXColor, r.GraphAxeXColor);
    copy(s.AxeXThickness, r.AxeXThickness);
    copy(s.BAxeY, r.BAxeY);
    copy(s.GraphAxeYColor, r.GraphAxeYColor);
    copy(s.AxeYThickness, r.AxeYThickness);
    copy(s.BLabelX, r.BLabelX);
    copy(s.LabelXHeight, r.LabelXHeight);
    copy(s.LabelXColor, r.LabelXColor);
    copy(s.LabelXThickness, r.LabelXThickness);
    copy(s.BLabelXValues, r.BLabelXValues);
    copy(s.DXLabelX, r.DXLabelX);
    copy(s.DYLabelX, r.DYLabelX);
    copy(s.LabelValXSize, r.LabelValXSize);
    copy(s.LabelValXColor, r.LabelValXColor);
    copy(s.LabelValXPolStyle, r.LabelValXPolStyle);
    copy(s.LabelAxeXSize, r.LabelAxeXSize);
    copy(s.LabelAxeXColor, r.LabelAxeXColor);
    copy(s.LabelAxeXPolStyle, r.LabelAxeXPolStyle);
    copy(s.LabelAxeXDX, r.LabelAxeXDX);
    copy(s.LabelAxeXDY, r.LabelAxeXDY);
    copy(s.LabelAxeXValue, r.LabelAxeXValue);
    copy(s.BLabelY, r.BLabelY);
    copy(s.LabelYWidth, r.LabelYWidth);
    copy(s.LabelYColor, r.LabelYColor);
    copy(s.LabelYThickness, r.LabelYThickness);
    copy(s.BLabelYValues, r.BLabelYValues);
    copy(s.DXLabelY, r.DXLabelY);
    copy(s.DYLabelY, r.DYLabelY);
    copy(s.LabelValYSize, r.LabelValYSize);
    copy(s.LabelValYColor, r.LabelValYColor);
    copy(s.LabelValYPolStyle, r.LabelValYPolStyle);
    copy(s.LabelAxeYSize, r.LabelAxeYSize);
    copy(s.LabelAxeYColor, r.LabelAxeYColor);
    copy(s.LabelAxeYPolStyle, r.LabelAxeYPolStyle);
    copy(s.LabelAxeYDX, r.LabelAxeYDX);
    copy(s.LabelAxeYDY, r.LabelAxeYDY);
    copy(s.LabelAxeYValue, r.LabelAxeYValue);
    copy(s.GraduationsXType, r.GraduationsXType);
    copy(s.GraduationsYType, r.GraduationsYType);
    copy(s.BGrid, r.BGrid);
    copy(s.GridStyle, r.GridStyle);
    copy(s.GridWidth, r.GridWidth);
    copy(s.GridColor, r.GridColor);
    // The zoom item and the zoomed flag have different names on the two sides, so the pairing
    // rests on this line and the next, not on matching names.
    copy(s.ZoomItemIndex, r.ZoomIndex);
    copy(s.CameraZoomed, r.BZoomed);

    // The window keeps a vector as three separate fields and the record as an array, with X at
    // index 0, Y at 1 and Z at 2.
    copy(s.TargetPositionX, r.TargetPosition[0]);
    copy(s.TargetPositionY, r.TargetPosition[1]);
    copy(s.TargetPositionZ, r.TargetPosition[2]);
    copy(s.CameraPositionX, r.CameraPosition[0]);
    copy(s.CameraPositionY, r.CameraPosition[1]);
    copy(s.CameraPositionZ, r.CameraPosition[2]);
    copy(s.CameraDirectionX, r.CameraDirection[0]);
    copy(s.CameraDirectionY, r.CameraDirection[1]);
    copy(s.CameraDirectionZ, r.CameraDirection[2]);
    // The three angles are copied as they stand, with no look at the document version; only
    // applyCameraAngles turns a stored up vector into angles. On saving, these places receive
    // angles, even if the window was filled from a record that held an up vector.
    copy(s.CameraAnglesTeta, r.CameraAnglesTeta);
    copy(s.CameraAnglesPhi, r.CameraAnglesPhi);
    copy(s.CameraAnglesPsi, r.CameraAnglesPsi);
    copy(s.CameraScale, r.CameraScale);
    copy(s.LightSourceConstAttenuation, r.LightSourceConstAttenuation);
    copy(s.LightSourcex, r.LightSourcex);
    copy(s.LightSourcey, r.LightSourcey);
    copy(s.LightSourcez, r.LightSourcez);
    copy(s.LightSourcepx, r.LightSourcepx);
    copy(s.LightSourcepy, r.LightSourcepy);
    copy(s.LightSourcepz, r.LightSourcepz);
    copy(s.LightSourceShining, r.LightSourceShining);
    copy(s.LightSourceDiffuseColor, r.LightSourceDiffuseColor);
    copy(s.LightSourceLightStyle, r.LightSourceLightStyle);
    // The same index picks one axis in all six arrays, on both the window's side and the record's.
    for (size_t i = 0; i < 3; ++i) {
        copy(s.Axes[i].Visible, r.Axes[i].Visible);
        copy(s.Axes[i].Color, r.Axes[i].Color);
        copy(s.Axes[i].Thick, r.Axes[i].Thick);
        // A reference is needed, because a copy would lose the values written through it. With
        // auto it also takes on the constness of its side, so the same line compiles whichever of
        // the two is being read.
        auto &g = s.GradAxes[i];
        auto &rg = r.GradAxes[i];
        copy(g.Visible, rg.Visible);
        copy(g.Length, rg.Length);
        copy(g.Thick, rg.Thick);
        copy(g.GradType, rg.GradType);
        copy(g.Color, rg.Color);
        copy(g.Min, rg.Min);
        copy(g.Max, rg.Max);
        copy(g.Step, rg.Step);
        copy(g.BothSide, rg.BothSide);
        auto &l = s.LabelsAxes[i];
        auto &rl = r.LabelsAxes[i];
        copy(l.Visible, rl.Visible);
        copy(l.PolName, rl.PolName);
        copy(l.Style, rl.Style);
        copy(l.Size, rl.Size);
        copy(l.DX, rl.DX);
        copy(l.DY, rl.DY);
        copy(l.Color, rl.Color);
        copy(s.GradLabAngles[i].GradTeta, r.GradLabAngles[i].GradTeta);
        copy(s.GradLabAngles[i].LabPhi, r.GradLabAngles[i].LabPhi);
        copy(s.GradLabAngles[i].LabPsi, r.GradLabAngles[i].LabPsi);
        auto &t = s.TextAxes[i];
        auto &rt = r.TextAxes[i];
        copy(t.Value, rt.Value);
        copy(t.Visible, rt.Visible);
        copy(t.PolName, rt.PolName);
        copy(t.Style, rt.Style);
        copy(t.Size, rt.Size);
        copy(t.DX, rt.DX);
        copy(t.DY, rt.DY);
        copy(t.Color, rt.Color);
        copy(t.Phi, rt.Phi);
        copy(t.Psi, rt.Psi);
        copy(s.Grids[i].Visible, r.Grids[i].Visible);
        copy(s.Grids[i].Thick, r.Grids[i].Thick);
        copy(s.Grids[i].PositionAlongPerpAxe, r.Grids[i].PositionAlongPerpAxe);
        copy(s.Grids[i].Color, r.Grids[i].Color);
    }
}

} // namespace

// Fills the fields straight from the record and makes no call to the window. The reference bounds
// XMinRef to DYRef are not set here; they come with ApplyGraphParam3D.
void TGraph3DState::InitGraphParamSelfProperties(const TGraphParam3D &r, bool)
{
    pairRecordFields(*this, r, TFieldsFromRecord{});
    // The present bounds start as the reference ones; ApplyGraphParam3D works them out again.
    XMin = r.xmin;
    XMax = r.xmax;
    YMin = r.ymin;
    YMax = r.ymax;
    // These are the reference increments too, in line with the bounds above. The record's own DX
    // and DY are taken up later, in applyCommonPart.
    DX = r.xincrement;
    DY = r.yincrement;
}

// Takes over the reference bounds, the zoom settings and the 2D look. The record's present bounds,
// XMin to YMax, are deliberately not read, since UpdateZoomedViewBounds supplies them once the
// camera scale is set. Nothing is shown from here directly; showAppliedCommonPart does that later.
void TGraph3DState::applyCommonPart(const TGraphParam3D &r)
{
    // In the record, lower-case names hold the reference bounds and capitalised ones the present
    // bounds. With xmin at -10 and XMin at -5, XMinRef becomes -10 and the -5 is passed over.
    XMinRef = r.xmin;
    XMaxRef = r.xmax;
    YMinRef = r.ymin;
    YMaxRef = r.ymax;
    DXRef = r.xincrement;
    DYRef = r.yincrement;
    XScaleStore = r.xscalestore;
    YScaleStore = r.yscalestore;
    PrevXMin = r.PrevXMin;
    PrevXMax = r.PrevXMax;
    PrevYMin = r.PrevYMin;
    PrevYMax = r.PrevYMax;
    PrevDX = r.PrevDX;
    PrevDY = r.PrevDY;
    // Unlike the present bounds, the present increments do come from the record.
    SetDX(r.DX);
    SetDY(r.DY);
    // The zoomed flag has to be in place before showAppliedCommonPart, which uses it to choose
    // between the present and the reference bounds.
    CameraZoomed = r.BZoomed;
    ZoomItemIndex = r.ZoomIndex;
    BZoomDrawing = r.BZoomDrawing;
    BZoomReset = r.BZoomReset;
    BZoomFixed = r.BZoomFixed;
    ZoomFactor = r.ZoomFactor;
    CustomZoomValue = r.ZoomPersoFactor;

    SetGraphBackColor(r.GraphBackColor);
    SetBShowRepere(r.BShowRepere);
    SetBAxeX(r.BAxeX);
    SetGraphAxeXColor(r.GraphAxeXColor);
    SetAxeXThickness(r.AxeXThickness);
    SetGraphAxeYColor(r.GraphAxeYColor);
    SetBAxeY(r.BAxeY);
    SetAxeYThickness(r.AxeYThickness);

    // In each of these groups the name is set before the charset, because the lookup reads the
    // window's field and not the record. In the other order the charset would belong to the font
    // that was there before.
    SetPolNameGraphAxeX(recordText(r.POLNAME_GRAPH_AXEX));
    PolCharsetGraphAxeX = fontCharset(PolNameGraphAxeX);
    SetPolStyleGraphAxeX(r.POLSTYLE_GRAPH_AXEX);
    SetPolNameGraphAxeY(recordText(r.POLNAME_GRAPH_AXEY));
    PolCharsetGraphAxeY = fontCharset(PolNameGraphAxeY);
    SetPolStyleGraphAxeY(r.POLSTYLE_GRAPH_AXEY);
    SetPolNameGraphAxeXLabel(recordText(r.POLNAME_GRAPH_AXEXLABEL));
    PolCharsetGraphAxeXLabel = fontCharset(PolNameGraphAxeXLabel);
    SetPolStyleGraphAxeXLabel(r.POLSTYLE_GRAPH_AXEXLABEL);
    SetPolNameGraphAxeYLabel(recordText(r.POLNAME_GRAPH_AXEYLABEL));
    PolCharsetGraphAxeYLabel = fontCharset(PolNameGraphAxeYLabel);
    SetPolStyleGraphAxeYLabel(r.POLSTYLE_GRAPH_AXEYLABEL);

    // A new 2D setting needs a Set call in this method for ApplyGraphParam3D to take it up, as
    // well as a line in pairRecordFields to be initialised and saved.
    SetBLabelX(r.BLabelX);
    SetLabelXHeight(r.LabelXHeight);
    SetLabelXColor(r.LabelXColor);
    SetLabelXThickness(r.LabelXThickness);
    SetBLabelXValues(r.BLabelXValues);
    SetDXLabelX(r.DXLabelX);
    SetDYLabelX(r.DYLabelX);
    SetLabelValXSize(r.LabelValXSize);
    SetLabelValXColor(r.LabelValXColor);
    SetLabelValXPolStyle(r.LabelValXPolStyle);
    SetLabelAxeXSize(r.LabelAxeXSize);
    SetLabelAxeXColor(r.LabelAxeXColor);
    SetLabelAxeXPolStyle(r.LabelAxeXPolStyle);
    SetLabelAxeXDX(r.LabelAxeXDX);
    SetLabelAxeXDY(r.LabelAxeXDY);
    SetLabelAxeXValue(recordText(r.LabelAxeXValue));
    SetBLabelY(r.BLabelY);
    SetLabelYWidth(r.LabelYWidth);
    SetLabelYColor(r.LabelYColor);
    SetLabelYThickness(r.LabelYThickness);
    SetBLabelYValues(r.BLabelYValues);
    SetDXLabelY(r.DXLabelY);
    SetDYLabelY(r.DYLabelY);
    SetLabelValYSize(r.LabelValYSize);
    SetLabelValYColor(r.LabelValYColor);
    SetLabelValYPolStyle(r.LabelValYPolStyle);
    SetLabelAxeYSize(r.LabelAxeYSize);
    SetLabelAxeYColor(r.LabelAxeYColor);
    SetLabelAxeYPolStyle(r.LabelAxeYPolStyle);
    SetLabelAxeYDX(r.LabelAxeYDX);
    SetLabelAxeYDY(r.LabelAxeYDY);
    SetLabelAxeYValue(recordText(r.LabelAxeYValue));

    SetGraduationsXType(r.GraduationsXType);
    SetGraduationsYType(r.GraduationsYType);
    SetBGrid(r.BGrid);
    SetGridStyle(r.GridStyle);
    SetGridWidth(r.GridWidth);
    SetGridColor(r.GridColor);
}

// The bold item, the bound edits and the frame's items. The edits of a zoomed view show its
// present bounds, so this waits until they are worked out from the camera scale.
void TGraph3DState::showAppliedCommonPart() const
{
    // A state can exist without a window. Its values are still applied in full and only the
    // display is skipped.
    if (!window_)
        return;
    window_->ShowEntryBoldState();
    // With reference X bounds of -10 and 10 and present ones of -5 and 5, a zoomed view shows -5
    // and 5, and one that is not zoomed shows -10 and 10. Both arrays must keep the same order: X
    // bounds, Y bounds, then the two increments.
    window_->ShowBoundEdits(CameraZoomed ? std::array<double, 6>{XMin, XMax, YMin, YMax, DX, DY}
                                         : std::array<double, 6>{XMinRef, XMaxRef, YMinRef, YMaxRef,
                                                                 DXRef, DYRef});
    window_->ShowRepereItems(BShowRepere);
}

// Sets the three camera angles by one of two routes, chosen by the version tag. The camera
// position must already be set, because the up vector route works the angles out from it.
void TGraph3DState::applyCameraAngles(const TGraphParam3D &r, const QString &versionTag)
{
    // Only 2.0.1 documents keep the camera's up vector where the angles are now: the records
    // converted from older layouts already hold angles.
    if (versionTag != QLatin1String("documentJorvane2.0.1")) {
        // Each tag other than the one tested, an empty one included, takes this route and has its
        // values used as angles.
        SetCameraAnglesTeta(r.CameraAnglesTeta);
        SetCameraAnglesPhi(r.CameraAnglesPhi);
        SetCameraAnglesPsi(r.CameraAnglesPsi);
        return;
    }
    // In this layout the three angle places hold the X, Y and Z components of the up vector, in
    // that order.
    CameraUpX = r.CameraAnglesTeta;
    CameraUpY = r.CameraAnglesPhi;
    CameraUpZ = r.CameraAnglesPsi;
    // The up vector is adjusted to the camera position first, because UpVectorToRollAngle below
    // works from the adjusted components.
    OrthogonalizeUpVector(CameraUpX, CameraUpY, CameraUpZ, CameraPositionX, CameraPositionY,
                          CameraPositionZ);
    // Teta and Phi need only the position. The up vector settles the one angle left, Psi.
    ComputeTetaPhiFromPosition(CameraAnglesTeta, CameraAnglesPhi, CameraPositionX, CameraPositionY,
                               CameraPositionZ);
    UpVectorToRollAngle(CameraAnglesPsi, CameraUpX, CameraUpY, CameraUpZ, CameraPositionX,
                        CameraPositionY, CameraPositionZ);
}

// Passes the record's per-axis groups through the Set methods, finishing one group for all three
// axes before starting the next. The index is an int for those methods and is cast to size_t for
// the arrays.
void TGraph3DState::applyAxisGroups(const TGraphParam3D &r)
{
    for (int i = 0; i < 3; ++i) {
        const TGraph3DAxis &a = r.Axes[size_t(i)];
        SetAxeVisible(i, a.Visible);
        SetAxeThick(i, a.Thick);
        SetAxeColor(i, a.Color);
    }
    for (int i = 0; i < 3; ++i) {
        const TGraph3DGradAxis &g = r.GradAxes[size_t(i)];
        SetGradAxeVisible(i, g.Visible);
        SetGradAxeLength(i, g.Length);
        SetGradAxeThick(i, g.Thick);
        SetGradAxeGradType(i, g.GradType);
        SetGradAxeColor(i, g.Color);
        SetGradAxeMin(i, g.Min);
        SetGradAxeMax(i, g.Max);
        SetGradAxeStep(i, g.Step);
        SetGradAxeBothSide(i, g.BothSide);
    }
    for (int i = 0; i < 3; ++i) {
        const TGraph3DAxisLabels &l = r.LabelsAxes[size_t(i)];
        SetLabelsAxeVisible(i, l.Visible);
        // The font names of the 3D labels and texts are set without a charset lookup, unlike the
        // 2D fonts in applyCommonPart.
        SetLabelsAxePolName(i, recordText(l.PolName));
        SetLabelsAxeColor(i, l.Color);
        SetLabelsAxeSize(i, l.Size);
        SetLabelsAxeStyle(i, l.Style);
        SetLabelsAxeDX(i, l.DX);
        SetLabelsAxeDY(i, l.DY);
    }
    for (int i = 0; i < 3; ++i) {
        const TGraph3DGradLabAngles &g = r.GradLabAngles[size_t(i)];
        SetGradLabAnglesGradTeta(i, g.GradTeta);
        SetGradLabAnglesLabPhi(i, g.LabPhi);
        SetGradLabAnglesLabPsi(i, g.LabPsi);
    }
    for (int i = 0; i < 3; ++i) {
        const TGraph3DAxisText &t = r.TextAxes[size_t(i)];
        SetTextAxeValue(i, recordText(t.Value));
        SetTextAxeVisible(i, t.Visible);
        SetTextAxePolName(i, recordText(t.PolName));
        SetTextAxeColor(i, t.Color);
        SetTextAxeSize(i, t.Size);
        SetTextAxeStyle(i, t.Style);
        SetTextAxeDX(i, t.DX);
        SetTextAxeDY(i, t.DY);
        SetTextAxePhi(i, t.Phi);
        SetTextAxePsi(i, t.Psi);
    }
    // This loop sets the visibility that showGrids reads afterwards.
    for (int i = 0; i < 3; ++i) {
        const TGraph3DGrid &g = r.Grids[size_t(i)];
        SetGrid3DVisible(i, g.Visible);
        SetGrid3DThick(i, g.Thick);
        SetGrid3DPositionAlongPerpAxe(i, g.PositionAlongPerpAxe);
        SetGrid3DColor(i, g.Color);
    }
}

// Sends the window the visibility of the three grids. It reads the state and not the record, so it
// has to follow applyAxisGroups.
void TGraph3DState::showGrids() const
{
    if (!window_)
        return;
    for (int i = 0; i < 3; ++i)
        window_->ShowGridState(i, Grids[size_t(i)].Visible);
}

// Applies a whole record to a live window, in an order that matters: reference bounds and zoom
// flags, camera position, angles, scale, present bounds, and only then the bound edits. Moving a
// step ahead of one it depends on would make it work from the previous view's values.
void TGraph3DState::ApplyGraphParam3D(const TGraphParam3D &r, const QString &versionTag,
                                      const TGraphParam3DExt *companion)
{
    applyCommonPart(r);
    // The projection mode is not in the main record. Without a companion the window keeps the mode
    // it has.
    if (companion)
        SetCameraProjectionMode(companion->ProjectionMode);
    SetTargetPositionX(r.TargetPosition[0]);
    SetTargetPositionY(r.TargetPosition[1]);
    SetTargetPositionZ(r.TargetPosition[2]);
    // The position comes before applyCameraAngles, which may derive the angles from it.
    SetCameraPositionX(r.CameraPosition[0]);
    SetCameraPositionY(r.CameraPosition[1]);
    SetCameraPositionZ(r.CameraPosition[2]);
    SetCameraDirectionX(r.CameraDirection[0]);
    SetCameraDirectionY(r.CameraDirection[1]);
    SetCameraDirectionZ(r.CameraDirection[2]);
    applyCameraAngles(r, versionTag);
    // A stored scale of 0, or beyond the numbers, would leave the view without bounds.
    const float scale = r.CameraScale;
    // A scale of 0, an infinity or a NaN becomes 1, while 2.5 stays 2.5. A negative finite scale
    // also passes unchanged.
    SetCameraScale(scale != 0.0f && std::isfinite(scale) ? scale : 1.0f);
    // This needs both the reference bounds from applyCommonPart and the scale just set, and it
    // must come before the edits are filled on the next line.
    UpdateZoomedViewBounds();
    showAppliedCommonPart();
    SetLightSourceConstAttenuation(r.LightSourceConstAttenuation);
    SetLightSourceDiffuseColor(r.LightSourceDiffuseColor);
    SetLightSourcex(r.LightSourcex);
    SetLightSourcey(r.LightSourcey);
    SetLightSourcez(r.LightSourcez);
    SetLightSourcepx(r.LightSourcepx);
    SetLightSourcepy(r.LightSourcepy);
    SetLightSourcepz(r.LightSourcepz);
    SetLightSourceShining(r.LightSourceShining);
    SetLightSourceLightStyle(r.LightSourceLightStyle);
    applyAxisGroups(r);
    // The grids are shown last, once applyAxisGroups has stored their visibility.
    showGrids();
}

// Writes the window's fields back into its own record. The method can be const because it changes
// the record and its companion, and only reads the window's fields.
void TGraph3DState::UpdateGraphParam3D() const
{
    // This must stay a reference: with a copy, everything written below would be lost on return.
    TGraphParam3D &r = Record();
    pairRecordFields(*this, r, TRecordFromFields{});
    // The reference bounds go to the lower-case fields, which is where applyCommonPart reads them
    // back. A view zoomed from -10..10 to -5..5 thus saves xmin as -10 and, further down, XMin as
    // -5.
    r.xmin = XMinRef;
    r.xmax = XMaxRef;
    r.ymin = YMinRef;
    r.ymax = YMaxRef;
    r.xincrement = DXRef;
    r.yincrement = DYRef;
    r.xscalestore = XScaleStore;
    r.yscalestore = YScaleStore;
    // The present bounds are saved as well, although ApplyGraphParam3D works them out again from
    // the scale instead of reading them.
    r.XMin = XMin;
    r.XMax = XMax;
    r.YMin = YMin;
    r.YMax = YMax;
    r.DX = DX;
    r.DY = DY;
    r.BZoomDrawing = BZoomDrawing;
    r.BZoomReset = BZoomReset;
    r.BZoomFixed = BZoomFixed;
    r.ZoomFactor = ZoomFactor;
    // The custom zoom value has another name in the record; applyCommonPart reads it back from
    // this same field.
    r.ZoomPersoFactor = CustomZoomValue;
    r.PrevXMin = PrevXMin;
    r.PrevXMax = PrevXMax;
    r.PrevYMin = PrevYMin;
    r.PrevYMax = PrevYMax;
    r.PrevDX = PrevDX;
    r.PrevDY = PrevDY;
    // The projection mode has its place in the companion, so a caller that stores only the main
    // record does not keep it.
    Companion().ProjectionMode = CameraProjectionMode;
}

} // namespace jorvane
