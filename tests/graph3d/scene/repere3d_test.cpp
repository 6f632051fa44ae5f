// The frame of axes of a 3D scene: the ticks of the four patterns and the value labels built
// from the graduation parameters, and what each full redraw keeps, updates or makes again
// (told by the identity of the tick and label objects).
#include "graph3dfixture.h"

#include "graph3d/scene/repere3d.h"
#include "graph3d/state/graph3dstate.h"

#include <cmath>

namespace jorvane {
namespace {

class Repere3DTest : public Graph3DTest {
protected:
    void SetUp() override
    {
        Graph3DTest::SetUp();
        state.InitGraphParamSelfProperties(graphParams().GraphParam3D, true);
        repere.Create3DGrads();
        repere.Create3DGradLabels();
        repere.InitRepereParams();
    }
    TSceneAxisNodes &x() { return scene.Axes[0]; }
    TSceneLines *tick(int pattern, int k, int axis = 0)
    {
        return static_cast<TSceneLines *>(scene.Axes[std::size_t(axis)].GT[std::size_t(pattern)]->Child(k));
    }
    TSceneFlatText *label(int k, int axis = 0)
    {
        return static_cast<TSceneFlatText *>(scene.Axes[std::size_t(axis)].Lab->Child(k));
    }
    // The graduation of the x axis, every tick pattern built.
    void graduate(float min, float max, float step)
    {
        TAxisGraduations3D &g = state.GradAxes[0];
        g.Min = min;
        g.Max = max;
        g.Step = step;
        for (int p = 0; p < 4; ++p)
            repere.CreateUpdate3DGradGT(p, 0, true);
        repere.Create3DGradLabelsAxeXYZ(0);
    }
    TGraph3DState state;
    TScene3D scene;
    TRepere3D repere{scene, state};
};

TEST_F(Repere3DTest, PatternsLayTheirTicksAndLabelsNameTheGraduations)
{
    // -4 to 4 by 0.4: 20 steps.
    EXPECT_EQ(GraduationCount(-4.0f, 4.0f, 0.4f), 20);
    graduate(-4.0f, 4.0f, 0.4f);
    const int ticks[4] = {21, 41, 101, 201};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(x().GT[std::size_t(p)]->Count(), ticks[p]) << p;
    ASSERT_EQ(x().Lab->Count(), 21);
    EXPECT_EQ(label(0)->Text, QStringLiteral("-4"));
    EXPECT_EQ(label(1)->Text, QStringLiteral("-3.6"));
    EXPECT_EQ(label(10)->Text, QStringLiteral("0")); // -4 + 10 * 0.4 is not exactly 0
    EXPECT_EQ(label(20)->Text, QStringLiteral("4"));
    // Pattern 3: whole steps h, half steps 2h/3, tenths h/3; ticks along the frame's z.
    const float h = 0.15f;
    auto length = [](const TSceneLines *l) { return l->Nodes[1][0] - l->Nodes[0][0]; };
    EXPECT_FLOAT_EQ(length(tick(3, 0)), h);
    EXPECT_FLOAT_EQ(length(tick(3, 1)), h / 3.0f);
    EXPECT_FLOAT_EQ(length(tick(3, 5)), h * 2.0f / 3.0f);
    EXPECT_NEAR(tick(3, 1)->Nodes[0][2], -4.0f + 0.04f, 1e-5f);
    EXPECT_NEAR(tick(3, 10)->Nodes[0][2], -3.6f, 1e-5f);
    EXPECT_FLOAT_EQ(length(tick(1, 1)), h / 2.0f);
    EXPECT_FLOAT_EQ(length(tick(2, 5)), h);
    EXPECT_FLOAT_EQ(length(tick(2, 4)), h / 2.0f);
    // The label node stands at (h + dy) t - dx u of the graduation frame.
    const TGraduationFrame f = GraduationFrame(0, 0.0f);
    EXPECT_NEAR(x().Lab->Position[1], h * f.Tick[1], 1e-6f);
    EXPECT_NEAR(x().Lab->Position[2], h * f.Tick[2], 1e-6f);
    // The frame's tick direction is up × direction.
    for (int axis = 0; axis < 3; ++axis) {
        const TGraduationFrame g = GraduationFrame(axis, 0.7f);
        const TSceneVector t = SceneCross(g.Up, g.Direction);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(t[std::size_t(k)], g.Tick[std::size_t(k)], 1e-6f) << axis;
    }
}

TEST_F(Repere3DTest, TicksAndLabelsPastTheMaximumExistButAreHidden)
{
    // 0 to 1 by 0.3: 3.33 steps round to 3, all four ticks below 1.
    graduate(0.0f, 1.0f, 0.3f);
    ASSERT_EQ(x().GT[0]->Count(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(tick(0, k)->Visible) << k;
    EXPECT_NEAR(tick(0, 3)->Nodes[0][2], 0.9f, 1e-6f);
    // 0 to 3.5 by 1: 3.5 rounds to the even 4; the tick and label at 4 are hidden.
    graduate(0.0f, 3.5f, 1.0f);
    ASSERT_EQ(x().GT[0]->Count(), 5);
    EXPECT_TRUE(tick(0, 3)->Visible);
    EXPECT_FALSE(tick(0, 4)->Visible);
    ASSERT_EQ(x().Lab->Count(), 5);
    EXPECT_EQ(label(4)->Text, QStringLiteral("4"));
    EXPECT_FALSE(label(4)->Visible);
    // Pattern 3's tenths past the maximum are hidden one by one.
    for (int k = 0; k < x().GT[3]->Count(); ++k)
        EXPECT_EQ(tick(3, k)->Visible, tick(3, k)->Nodes[0][2] < 3.5f + 1e-5f) << k;
}

TEST_F(Repere3DTest, GraduationsThatCannotBeDrawnGiveNoTickAndNoLabel)
{
    const float cases[][3] = {
        {4.0f, -4.0f, 0.4f},                                      // maximum below the minimum
        {-4.0f, 4.0f, 0.0f},                                      // no step
        {-4.0f, 4.0f, std::numeric_limits<float>::quiet_NaN()},   // not a number
        {-4.0f, 4.0f, std::numeric_limits<float>::infinity()},    // endless step
        {0.0f, 1.0e6f, 1.0e-3f},                                  // a billion ticks
    };
    for (const auto &c : cases) {
        graduate(c[0], c[1], c[2]);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(x().GT[std::size_t(p)]->Count(), 0) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(x().Lab->Count(), 0);
        state.GradAxes[0].GradType = 0;
        repere.ApplyFrameSettings(false);
        EXPECT_EQ(x().GT[0]->Count(), 0);
    }
    EXPECT_EQ(GraduationCount(0.0f, 10000.0f, 1.0f), 10000);
    EXPECT_EQ(GraduationCount(0.0f, 10001.0f, 1.0f), -1);
}

TEST_F(Repere3DTest, BothSidesDoublesTheTicksNotTheLabels)
{
    graduate(-4.0f, 4.0f, 0.4f);
    const TSceneVector labels = x().Lab->Position;
    EXPECT_FLOAT_EQ(tick(0, 0)->Nodes[0][0], 0.0f);
    EXPECT_FLOAT_EQ(tick(0, 0)->Nodes[1][0], 0.15f);
    state.GradAxes[0].BothSide = true;
    graduate(-4.0f, 4.0f, 0.4f);
    EXPECT_FLOAT_EQ(tick(0, 0)->Nodes[0][0], -0.15f);
    EXPECT_FLOAT_EQ(tick(0, 0)->Nodes[1][0], 0.15f);
    EXPECT_EQ(x().Lab->Position, labels);
}

TEST_F(Repere3DTest, AGraduationTypeOutOfRangeShowsNoPattern)
{
    state.GradAxes[0].GradType = 7;
    repere.Create3DGrads();
    for (TSceneNode *p : x().GT) {
        EXPECT_EQ(p->Count(), 0);
        EXPECT_FALSE(p->Visible);
    }
    EXPECT_TRUE(scene.Axes[1].GT[0]->Visible);
    EXPECT_EQ(scene.Axes[1].GT[0]->Count(), 21);
}

TEST_F(Repere3DTest, WithoutRebuildTheTickLinesMove)
{
    state.GradAxes[0].Step = 0.4f;
    repere.CreateUpdate3DGradGT0(0, true);
    const TSceneLines *first = tick(0, 0), *last = tick(0, 20);
    // The same number of steps over a shifted range: the lines are moved, not made again.
    state.GradAxes[0].Min = -3.0f;
    state.GradAxes[0].Max = 5.0f;
    repere.CreateUpdate3DGradGT0(0, false);
    EXPECT_EQ(tick(0, 0), first);
    EXPECT_EQ(tick(0, 20), last);
    EXPECT_NEAR(tick(0, 20)->Nodes[0][2], 5.0f, 1e-5f);
    // Another count makes them again.
    state.GradAxes[0].Step = 0.5f;
    repere.CreateUpdate3DGradGT0(0, false);
    EXPECT_EQ(x().GT[0]->Count(), 17);
}

// ---------------------------------------------------------------- the redraw's writes

TEST_F(Repere3DTest, TheFrameSwitchHidesEverythingAndGivesBackWhatIsOn)
{
    state.Grids[2].Visible = true; // the XY grid
    state.TextAxes[1].Visible = false;
    state.LabelsAxes[2].Visible = true;
    repere.ApplyFrameSettings(false);
    auto shown = [&] {
        std::vector<bool> v{scene.GridXY->Visible, scene.GridYZ->Visible, scene.GridZX->Visible};
        for (const TSceneAxisNodes &a : scene.Axes) {
            v.push_back(a.Line->Visible);
            v.push_back(a.Title->Visible);
            v.push_back(a.Grad->Visible);
            v.push_back(a.Lab->Visible);
            for (TSceneNode *p : a.GT)
                v.push_back(p->Visible);
        }
        return v;
    };
    const std::vector<bool> on = shown();
    const std::vector<bool> expected{true,  false, false,                              // grids
                                     true,  true,  true,  false, true, false, false, false, // X
                                     true,  false, true,  false, true, false, false, false, // Y
                                     true,  true,  true,  true,  true, false, false, false}; // Z
    EXPECT_EQ(on, expected);
    state.BShowRepere = false;
    repere.ApplyFrameSettings(false);
    for (bool v : shown())
        EXPECT_FALSE(v);
    state.BShowRepere = true;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(shown(), on);
}

TEST_F(Repere3DTest, TheRedrawRebuildsUpdatesOrRecoloursTheTicks)
{
    repere.ApplyFrameSettings(false);
    const TSceneLines *first = tick(0, 0);
    // A new colour: the same lines recoloured.
    state.GradAxes[0].Color = clPurple;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(tick(0, 0), first);
    EXPECT_EQ(tick(0, 20)->LineColor, SceneColorOf(clPurple));
    // Both sides: the expected length doubles, the lines are updated in place.
    state.GradAxes[0].BothSide = true;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(tick(0, 0), first);
    EXPECT_FLOAT_EQ(tick(0, 0)->Nodes[0][0], -0.15f);
    // Another step with the same count: updated in place at the new spacing.
    state.GradAxes[0].Min = -2.0f;
    state.GradAxes[0].Max = 2.0f;
    state.GradAxes[0].Step = 0.2f;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(tick(0, 0), first);
    EXPECT_NEAR(tick(0, 1)->Nodes[0][2], -1.8f, 1e-6f);
    // Another count: made again.
    state.GradAxes[0].Step = 0.4f;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(x().GT[0]->Count(), 11);
    // Type 2 with two steps holds 11 ticks; a node holding 10 is made again.
    state.GradAxes[0].GradType = 2;
    state.GradAxes[0].Min = 0.0f;
    state.GradAxes[0].Max = 2.0f;
    state.GradAxes[0].Step = 1.0f;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(x().GT[2]->Count(), 11);
    x().GT[2]->TakeChild(x().GT[2]->Child(10));
    // Marked rather than compared by address: a node made again may take the freed one's.
    tick(2, 0)->Tag = 7777;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(x().GT[2]->Count(), 11);
    EXPECT_NE(tick(2, 0)->Tag, 7777);
    EXPECT_TRUE(x().GT[2]->Visible);
    EXPECT_FALSE(x().GT[0]->Visible);
}

TEST_F(Repere3DTest, TitlesScaleWithTheirSizeAndLabelsFollowTheirGraduation)
{
    for (TAxisTitle3D &t : state.TextAxes)
        t.Size = 32;
    repere.ApplyFrameSettings(false);
    for (const TSceneAxisNodes &a : scene.Axes)
        EXPECT_EQ(a.Title->Scale, (TSceneVector{0.016f, 0.016f, 0.016f}));
    state.TextAxes[2].Size = 64;
    repere.ApplyFrameSettings(false);
    EXPECT_FLOAT_EQ(scene.Axes[2].Title->Scale[1], 0.032f);
    // The title stands past the end of its axis.
    EXPECT_NEAR(scene.Axes[0].TextNode->Position[0], 4.0f + 0.1f + 0.1f, 1e-6f);

    // Labels: kept while the graduation stays, made again when its minimum moves.
    state.LabelsAxes[0].Visible = true;
    repere.ApplyFrameSettings(false);
    const TSceneNode *first = label(0);
    label(0)->Tag = 7777;
    state.LabelsAxes[0].Color = clRed;
    repere.ApplyFrameSettings(false);
    EXPECT_EQ(label(0), first);
    EXPECT_EQ(label(20)->ModulateColor, SceneColorOf(clRed));
    state.GradAxes[0].Min = -3.6f;
    state.GradAxes[0].Max = 4.4f;
    repere.ApplyFrameSettings(false);
    ASSERT_EQ(x().Lab->Count(), 21);
    EXPECT_NE(label(0)->Tag, 7777);
    EXPECT_EQ(label(0)->Text, QStringLiteral("-3.6"));
}

} // namespace
} // namespace jorvane
