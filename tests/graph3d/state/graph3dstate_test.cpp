// The 3D window's parameters: the record's defaults and file form, the setters' rules, the
// application of a record and its writing back.
#include "graph3dfixture.h"

#include "common/files/binaryfields.h"
#include "common/maths/planegeometry.h"
#include "common/text/textutils.h"
#include "controls/colors/colorscontainer.h"
#include "documents/graphparamconvert.h"
#include "graph3d/state/graph3dstate.h"

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace jorvane {
namespace {

constexpr double Pi = std::numbers::pi;

// What the setters asked of the window.
struct StateWindowProbe final : IGraph3DStateWindow {
    void ShowRepereStatus(bool on) override { RepereStatus.push_back(on); }
    void ShowRepereItems(bool on) override { RepereItems.push_back(on); }
    void RefreshColorsToolWindow() override { ++ColorsRefreshes; }
    void RefreshLabelsToolWindow() override { ++LabelsRefreshes; }
    void ShowGridState(int axis, bool on) override { Grids.push_back({axis, on}); }
    void ShowEntryBoldState() override { ++BoldShown; }
    void ShowBoundEdits(const std::array<double, 6> &values) override { Bounds = values; }
    void ShowAddVideoFrameItem(bool enabled, bool visible) override
    {
        FrameItem = {enabled, visible};
    }
    int GroupableObjectCount() const override { return Objects; }
    std::vector<bool> RepereStatus, RepereItems;
    std::vector<std::pair<int, bool>> Grids;
    int ColorsRefreshes = 0, LabelsRefreshes = 0, BoldShown = 0, Objects = 0;
    std::array<double, 6> Bounds{};
    std::pair<bool, bool> FrameItem{false, false};
};

// A record unlike the defaults in every group; its present bounds and zoom factor agree with
// its reference bounds and camera scale, as the window leaves them.
TGraphParam3D unusualRecord()
{
    TGraphParam3D r = graphParams().GraphParam3DDefault;
    r.BShowRepere = false;
    StrToChar100(QStringLiteral("Arial"), r.POLNAME_GRAPH_AXEX);
    r.POLSTYLE_GRAPH_AXEX = 3;
    r.GraphBackColor = 0x102030;
    r.LabelYThickness = 4;
    StrToChar100(QStringLiteral("F(X,Y)"), r.LabelAxeYValue);
    r.GridStyle = 1;
    r.ZoomIndex = 4;
    r.xmin = -3, r.xmax = 5, r.ymin = -2, r.ymax = 2, r.xincrement = 0.5, r.yincrement = 0.25;
    r.xscalestore = 2;
    r.CameraScale = 2;
    r.XMin = -1, r.XMax = 3, r.YMin = -1, r.YMax = 1, r.DX = 1.5, r.DY = 0.75;
    r.BZoomed = true;
    r.ZoomFactor = 0.5;
    r.ZoomPersoFactor = 3;
    r.PrevXMin = 7;
    r.TargetPosition = {1, 2, 3};
    r.CameraPosition = {4, -5, 6};
    r.CameraDirection = {0, 1, 0};
    r.CameraAnglesTeta = 1.2f;
    r.CameraAnglesPhi = 5.5f;
    r.CameraAnglesPsi = 0.3f;
    r.LightSourceConstAttenuation = 0.7f;
    r.LightSourcepx = 0.5f;
    r.LightSourceShining = false;
    r.LightSourceLightStyle = 2;
    r.Axes[1] = {false, 0x00ABCDEF, 3};
    r.GradAxes[2] = {false, 20, 2, 3, 0x123, -2, 6, 0.5f, true};
    StrToChar100(QStringLiteral("Courier"), r.LabelsAxes[0].PolName);
    r.LabelsAxes[0].Visible = true;
    r.LabelsAxes[0].DY = -5;
    r.GradLabAngles[1] = {0.5f, 1.5f, 6.0f};
    StrToChar100(QStringLiteral("Hauteur"), r.TextAxes[2].Value);
    r.TextAxes[2].Visible = false;
    r.TextAxes[2].Phi = 0.25f;
    r.Grids[0] = {true, 2, -3.5f, 0x321};
    return r;
}

QByteArray fileForm(const TGraphParam3D &r, const TGraphParam3DExt &e)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteGraphParam3D(w, r);
    WriteGraphParam3DExt(w, e);
    return bytes;
}

class Graph3DStateTest : public Graph3DTest {
protected:
    StateWindowProbe window;
    TGraph3DState state{false, &window};
};

TEST_F(Graph3DStateTest, TheDefaultRecordAndItsFileFormReadAndWrittenAgain)
{
    const TGraphParam3D &d = graphParams().GraphParam3DDefault;
    EXPECT_EQ(std::bit_cast<uint32_t>(d.LightSourcez), 0x54CB2191u);
    EXPECT_EQ(d.CameraAnglesTeta, 1.0831801f); // arccos(6 / sqrt(164))
    EXPECT_NEAR(d.CameraAnglesTeta, std::acos(6 / std::sqrt(164.0)), 1e-7);
    EXPECT_EQ(d.CameraAnglesPhi, 0.7853982f);
    EXPECT_EQ(d.CameraScale, 1.0f);

    for (const TGraphParam3D &r : {d, unusualRecord()}) {
        TGraphParam3DExt e;
        e.ProjectionMode = 3;
        const QByteArray first = fileForm(r, e);
        ASSERT_EQ(first.size(), 17448 + 2000);
        TGraphParam3D back;
        TGraphParam3DExt backExt;
        BinaryReader reader(first);
        ReadGraphParam3D(reader, back);
        ReadGraphParam3DExt(reader, backExt);
        EXPECT_EQ(fileForm(back, backExt), first);
    }
}

TEST_F(Graph3DStateTest, ARecordAppliedAndWrittenBackKeepsEveryByte)
{
    TGraphParam3DExt e;
    e.ProjectionMode = 1;
    const QByteArray first = fileForm(unusualRecord(), e);
    BinaryReader reader(first);
    ReadGraphParam3D(reader, graphParams().GraphParam3D);
    ReadGraphParam3DExt(reader, graphParams().GraphParam3DExt);

    state.InitGraphParamSelfProperties(graphParams().GraphParam3D, true);
    state.ApplyGraphParam3D(graphParams().GraphParam3D, QStringLiteral("documentJorvane2.1.1"),
                            &graphParams().GraphParam3DExt);
    EXPECT_EQ(state.CameraProjectionMode, 1);
    EXPECT_EQ(state.PolNameGraphAxeX, QStringLiteral("Arial"));
    EXPECT_EQ(state.XMin, -1.0);
    EXPECT_EQ(state.ZoomFactor, 0.5);
    EXPECT_EQ(state.TextAxes[2].Value, QStringLiteral("Hauteur"));
    // The window shows the present bounds while zoomed, the grid of x, and the frame's items.
    EXPECT_EQ(window.Bounds, (std::array<double, 6>{-1, 3, -1, 1, 1.5, 0.75}));
    EXPECT_EQ(window.RepereItems.back(), false);
    EXPECT_EQ(window.BoldShown, 1);
    EXPECT_EQ(window.Grids.back(), std::make_pair(2, false));

    // Nothing set to a stored value that a rule would change: a second application tells
    // nothing, and the record written back is the record read.
    modified.Count = 0;
    state.ApplyGraphParam3D(graphParams().GraphParam3D, QStringLiteral("documentJorvane2.1.1"),
                            &graphParams().GraphParam3DExt);
    EXPECT_EQ(modified.Count, 0);
    state.UpdateGraphParam3D();
    EXPECT_EQ(fileForm(graphParams().GraphParam3D, graphParams().GraphParam3DExt), first);

    // A phi kept as the Single nearest 2pi comes back as 0, which is a change.
    state.CameraAnglesPhi = float(2 * Pi);
    state.UpdateGraphParam3D();
    state.ApplyGraphParam3D(graphParams().GraphParam3D, QStringLiteral("documentJorvane2.1.1"), nullptr);
    EXPECT_EQ(state.CameraAnglesPhi, 0.0f);
    EXPECT_EQ(modified.Count, 1);
}

TEST_F(Graph3DStateTest, ALongTitleIsWrittenAsItsFirst99Bytes)
{
    state.SetTextAxeXValue(QString(150, QLatin1Char('a')));
    state.UpdateGraphParam3D();
    const QByteArray b = GraphParam3DToBytes(graphParams().GraphParam3D);
    EXPECT_EQ(b.mid(16368, 100), QByteArray(99, 'a') + QByteArray(1, '\0'));
}

TEST_F(Graph3DStateTest, AngleRules)
{
    const double TwoPi = 2 * Pi;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        float (*rule)(float);
        float in;
        double want;
        const char *what;
    } cases[] = {
        {NormalizeViewTeta, 4, TwoPi - 4, "teta 4"},
        {NormalizeViewTeta, -1, 1, "teta -1"},
        {NormalizeViewTeta, float(Pi - 1e-6), double(float(Pi)), "teta next to pi"},
        {NormalizeViewTeta, 1e-6f, 0, "teta next to 0"},
        {NormalizeViewTeta, 2.5f, 2.5, "teta in range"},
        {NormalizeViewTeta, inf, 0, "teta infinite"},
        {NormalizeViewTeta, nan, 0, "teta undefined"},
        {NormalizeViewPhi, float(-Pi / 2), 3 * Pi / 2, "phi -pi/2"},
        {NormalizeViewPhi, float(TwoPi - 1e-6), double(float(TwoPi)), "phi next to 2pi"},
        {NormalizeViewPhi, 13, 13 - 4 * Pi, "phi 13"},
        {NormalizeViewPhi, -inf, 0, "phi infinite"},
        {NormalizeLabelAngle, -1e-5f, TwoPi - 1e-5, "label -1e-5"},
        {NormalizeLabelAngle, 5e-5f, 0, "label 5e-5"},
        {NormalizeLabelAngle, 7, 7 - TwoPi, "label 7"},
        {NormalizeLabelAngle, inf, 0, "label infinite"},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(c.rule(c.in), c.want, 2e-7 * std::max(1.0, c.want)) << c.what;
    // Huge angles are brought into range at once, never turn by turn.
    for (float huge : {1e30f, -3e38f}) {
        const float t = NormalizeViewTeta(huge), p = NormalizeViewPhi(huge), l = NormalizeLabelAngle(huge);
        EXPECT_TRUE(t >= 0 && t <= float(Pi)) << huge;
        EXPECT_TRUE(p >= 0 && p <= float(TwoPi)) << huge;
        EXPECT_TRUE(l >= 0 && l <= float(TwoPi)) << huge;
    }
    state.SetCameraAnglesPhi(inf);
    EXPECT_EQ(state.CameraAnglesPhi, 0.0f);
    state.SetGradLabAnglesYLabPsi(-inf);
    EXPECT_EQ(state.GradLabAngles[1].LabPsi, 0.0f);
}

TEST_F(Graph3DStateTest, SetterRules)
{
    // Absolute values: -2 stores 2; then 2 and -2 tell nothing.
    state.SetCameraScale(-2);
    EXPECT_EQ(state.CameraScale, 2.0f);
    EXPECT_EQ(modified.Count, 1);
    state.SetCameraScale(2);
    state.SetCameraScale(-2);
    EXPECT_EQ(modified.Count, 1);
    // The projection has five modes: 5 changes nothing.
    state.SetCameraProjectionMode(5);
    EXPECT_EQ(state.CameraProjectionMode, 0);
    EXPECT_EQ(modified.Count, 1);
    state.SetCameraProjectionMode(1);
    EXPECT_EQ(state.GetCameraStyleScaleDivisor(), 11.5f);

    // A colour set to its value tells nothing but joins the palette; the light's never does.
    TColorsContainer &palette = ColorsContainer();
    modified.Count = 0;
    const TColor odd = 0x00135791, other = 0x00246802;
    state.GradAxes[0].Color = odd;
    state.SetGradAxeXColor(odd);
    EXPECT_EQ(modified.Count, 0);
    EXPECT_TRUE(palette.Colors.contains(odd));
    state.SetLightSourceDiffuseColor(other);
    EXPECT_EQ(modified.Count, 1);
    EXPECT_FALSE(palette.Colors.contains(other));

    // Visibility: the tool window reloads only on a change.
    state.SetAxeXVisible(true);
    state.SetGradAxeZVisible(true);
    EXPECT_EQ(window.ColorsRefreshes + window.LabelsRefreshes, 0);
    state.SetAxeXVisible(false);
    state.SetGradAxeZVisible(false);
    EXPECT_EQ(window.ColorsRefreshes, 1);
    EXPECT_EQ(window.LabelsRefreshes, 1);
    // The grid items and the frame's status item follow every call.
    state.SetGridYVisible(false);
    state.SetBShowRepere(true);
    EXPECT_EQ(window.Grids.back(), std::make_pair(1, false));
    EXPECT_EQ(window.RepereStatus, std::vector<bool>{true});
}

TEST_F(Graph3DStateTest, AnUpVectorBecomesTheAnglesOnlyInDocuments201)
{
    // A 2.0.1 record keeps (0, 0, 1) where the angles are: the angles come from the camera
    // position and the roll from that up vector made perpendicular to the viewing direction.
    TGraphParam3D r = graphParams().GraphParam3DDefault;
    r.CameraAnglesTeta = 0;
    r.CameraAnglesPhi = 0;
    r.CameraAnglesPsi = 1;
    state.InitGraphParamSelfProperties(r, false);
    state.ApplyGraphParam3D(r, QStringLiteral("documentJorvane2.0.1"), nullptr);
    EXPECT_NEAR(state.CameraAnglesTeta, std::acos(6 / std::sqrt(164.0)), 1e-6);
    EXPECT_NEAR(state.CameraAnglesPhi, Pi / 4, 1e-6);
    const double dot = 8.0 * state.CameraUpX + 8.0 * state.CameraUpY + 6.0 * state.CameraUpZ;
    EXPECT_NEAR(dot, 0, 1e-5);
    EXPECT_GT(state.CameraUpZ, 0.8f); // the vertical, tilted only as far as the view asks
    // The roll turns those angles back into that up vector.
    float ux, uy, uz;
    CameraAnglesToUpVector(ux, uy, uz, state.CameraAnglesTeta, state.CameraAnglesPhi, state.CameraAnglesPsi);
    EXPECT_NEAR(ux, state.CameraUpX, 1e-5);
    EXPECT_NEAR(uy, state.CameraUpY, 1e-5);
    EXPECT_NEAR(uz, state.CameraUpZ, 1e-5);

    // A 2.0 block converted over the window's record holds angles already: the document's
    // version does not make them an up vector again.
    QByteArray old(GraphParam3DV20Size, '\0');
    const auto putSingle = [&](int at, float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            old[at + i] = char((bits >> (8 * i)) & 0xFF);
    };
    putSingle(15748, 3);
    putSingle(15752, -4);
    putSingle(15756, 0);
    putSingle(15780, 1); // up (0, 0, 1)
    putSingle(15796, 1); // camera scale
    TGraphParam3D converted = graphParams().GraphParam3D;
    ConvertGraphParam3DV20(old, converted);
    state.InitGraphParamSelfProperties(converted, false);
    state.ApplyGraphParam3D(converted, QStringLiteral("documentJorvane2.0"), nullptr);
    EXPECT_NEAR(state.CameraAnglesTeta, Pi / 2, 1e-6);
    EXPECT_EQ(state.CameraAnglesTeta, NormalizeViewTeta(converted.CameraAnglesTeta));
    EXPECT_EQ(state.CameraAnglesPhi, NormalizeViewPhi(converted.CameraAnglesPhi));
    EXPECT_EQ(state.CameraAnglesPsi, NormalizeViewPhi(converted.CameraAnglesPsi));
}

TEST_F(Graph3DStateTest, ZoomedBoundsComeFromTheReferenceAndTheCameraScale)
{
    TGraphParam3D r = graphParams().GraphParam3DDefault;
    r.xmin = -2, r.xmax = 2, r.ymin = -1, r.ymax = 3;
    r.CameraScale = 4; // a quarter of the extent, about the centre
    state.InitGraphParamSelfProperties(r, false);
    state.ApplyGraphParam3D(r, QStringLiteral("documentJorvane2.1.1"), nullptr);
    EXPECT_EQ(state.ZoomFactor, 0.25);
    EXPECT_EQ(state.XMin, -0.5);
    EXPECT_EQ(state.XMax, 0.5);
    EXPECT_EQ(state.YMin, 0.5);
    EXPECT_EQ(state.YMax, 1.5);
    // A stored scale of 0 or beyond the numbers counts as 1.
    for (float bad : {0.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        r.CameraScale = bad;
        state.ApplyGraphParam3D(r, QStringLiteral("documentJorvane2.1.1"), nullptr);
        EXPECT_EQ(state.CameraScale, 1.0f);
        EXPECT_EQ(state.ZoomFactor, 1.0);
        EXPECT_EQ(state.XMin, -2.0);
    }
}

TEST_F(Graph3DStateTest, SmallOperations)
{
    // The up vector from the angles, perpendicular to the stored direction.
    state.CameraAnglesTeta = 1.0f;
    state.CameraAnglesPhi = 0.5f;
    state.CameraAnglesPsi = 0.2f;
    state.CameraDirectionX = -std::sin(1.0f) * std::cos(0.5f);
    state.CameraDirectionY = -std::sin(1.0f) * std::sin(0.5f);
    state.CameraDirectionZ = -std::cos(1.0f);
    modified.Count = 0;
    state.AdjustCameraUp();
    EXPECT_EQ(modified.Count, 0);
    const double dot = state.CameraUpX * state.CameraDirectionX + state.CameraUpY * state.CameraDirectionY
                       + state.CameraUpZ * state.CameraDirectionZ;
    EXPECT_NEAR(dot, 0, 1e-6);
    EXPECT_NEAR(state.CameraUpX * state.CameraUpX + state.CameraUpY * state.CameraUpY
                    + state.CameraUpZ * state.CameraUpZ, 1, 1e-6);

    // The add-frame item: enabled while recording, shown in manual mode.
    state.VideoRecording = true;
    state.VideoMode = 1;
    state.SetCanAddVideoFrame(true);
    EXPECT_EQ(window.FrameItem, std::make_pair(true, true));
    EXPECT_TRUE(state.CanAddVideoFrame);
    state.VideoRecording = false;
    state.SetCanAddVideoFrame(true);
    EXPECT_EQ(window.FrameItem, std::make_pair(false, false));

    state.VideoCompressOptions.fill(9);
    state.ClearAviCompressOptions();
    EXPECT_EQ(state.VideoCompressOptions, (std::array<uint8_t, 44>{}));
    EXPECT_FALSE(state.HasGroupableObjects());
    window.Objects = 2;
    EXPECT_TRUE(state.HasGroupableObjects());
    EXPECT_EQ(state.GetCameraStyleScaleDivisor(), 1.0f);
}

} // namespace
} // namespace jorvane
