/*
 * Builds the axis lines, grids, graduation ticks, value labels and titles as scene nodes from the
 * graph state, and keeps them in step with it. The Create methods and InitRepereParams fill the
 * tree; ApplyFrameSettings then writes the state into it for a redraw and rebuilds ticks or labels
 * only when their count, size or spacing no longer fits. Ticks and labels are placed along the
 * local z of their group, which GraduationFrame turns onto the axis, so one layout serves the
 * three axes. AdaptLineWidths rescales line widths on top of these settings.
 */
#include "graph3d/scene/repere3d.h"

#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "graph3d/state/graph3dstate.h"
#include "platform/fontlist.h"

#include <cmath>

namespace jorvane {

namespace {

constexpr float PiF = 3.14159265358979f;
// Text sizes are points; a size of 32 shows the 43-pixel raster at scale 0.016.
constexpr float TextScalePerPoint = 0.016f;

// The scale is proportional to the size, so twice the size gives twice the scale.
float textScale(int32_t size)
{
    return float(size) * TextScalePerPoint / float(TSceneBitmapFont::PointSize);
}

// Ticks a pattern lays for n graduation steps (none when n < 0).
int expectedTicks(int pattern, int n)
{
    // For 4 steps the patterns give 5, 9, 21 and 41 ticks. The builders must lay exactly these
    // numbers, since applyTicks compares them with the child count and rebuilds on a difference.
    if (n < 0)
        return 0;
    switch (pattern) {
    case 0: return n + 1;
    case 1: return 2 * n + 1;
    case 2: return 5 * n + 1;
    default: return 10 * n + 1;
    }
}

// The tick one graduation step after the first, by pattern; and the ticks one step needs.
constexpr int StepTick[4] = {1, 2, 5, 10};

// Returns null for a child that is not a line. The index must be within the node's child count.
TSceneLines *tickAt(TSceneNode *node, int k)
{
    TSceneNode *c = node->Child(k);
    return c->Kind() == TSceneNodeKind::Lines ? static_cast<TSceneLines *>(c) : nullptr;
}

// Lays a tick across the axis: it runs along local x from -lowEnd to l, at height v on local z. A
// lowEnd of 0 gives a one-sided tick.
void setTick(TSceneLines &line, float lowEnd, float l, float v)
{
    line.Nodes.resize(2);
    line.Nodes[0] = {-lowEnd, 0.0f, v};
    line.Nodes[1] = {l, 0.0f, v};
}

bool sameVector(const TSceneVector &a, const TSceneVector &b) { return a == b; }

} // namespace

// Gives the frame that carries local tick coordinates onto an axis: Direction is the axis itself,
// and Tick, the way ticks point, is the cross product of Up and Direction. For axis 0 with
// gradTeta 0 the angle is pi, so Tick is (0, -1, 0) and Up is (0, 0, -1), up to rounding.
TGraduationFrame GraduationFrame(int axis, float gradTeta)
{
    TGraduationFrame f;
    if (axis == 1) {
        f.Angle = -(gradTeta + PiF);
        const float s = std::sin(f.Angle), c = std::cos(f.Angle);
        f.Direction = {0, 1, 0};
        f.Up = {c, 0, s};
        f.Tick = {-s, 0, c};
    } else if (axis == 2) {
        f.Angle = gradTeta + PiF;
        const float s = std::sin(f.Angle), c = std::cos(f.Angle);
        f.Direction = {0, 0, 1};
        f.Up = {-s, c, 0};
        f.Tick = {c, s, 0};
    } else {
        f.Angle = gradTeta + PiF;
        const float s = std::sin(f.Angle), c = std::cos(f.Angle);
        f.Direction = {1, 0, 0};
        f.Up = {0, -s, c};
        f.Tick = {0, c, s};
    }
    return f;
}

// Returns the number of steps from min to max, rounded, or -1 for no ticks at all; 0 still means
// one tick at min. From 0 to 7 by 2 the quotient 3.5 rounds to 4, and the builders hide the tick
// at 8 because it passes the end.
int GraduationCount(float min, float max, float step)
{
    // A step of 0 or an endless one, or a count past the bound, draws no tick: the quotient
    // would be no number, or ask for millions of lines.
    if (step == 0.0f || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max))
        return -1;
    // The difference is taken in double and the quotient then rounded to float, which absorbs the
    // tiny error of steps such as 0.1.
    const float q = float((double(max) - double(min)) / double(step));
    if (!std::isfinite(q) || q > float(MaxGraduations) + 0.5f)
        return -1;
    const double n = std::nearbyint(double(q)); // halves to even
    return n < 0 ? -1 : int(n);
}

// Labels within a hundred-thousandth of a step from 0 read "0". From -1 by a float step of 0.1,
// the tenth step lands near 1.5e-8, below the limit of 1e-6, and would otherwise show as that tiny
// number.
QString GraduationLabelText(double value, float step)
{
    const double zeroLimit = std::fabs(double(step)) * 1e-5;
    if (std::fabs(value) <= zeroLimit)
        return QStringLiteral("0");
    return FormatPattern(value, u"%.4g", 0, 0);
}

// ---------------------------------------------------------------- building

void TRepere3D::InitRepereParams()
{
    // Copies the state into the axis lines and grids and sets first visibilities. The master
    // switch BShowRepere is not consulted here; the apply methods combine it with these flags at
    // the redraw.
    const TGraph3DState &s = state_;
    for (int a = 0; a < 3; ++a) {
        TSceneLines *line = scene_.Axes[std::size_t(a)].Line;
        const TAxisLine3D &axis = s.Axes[std::size_t(a)];
        const TAxisGraduations3D &g = s.GradAxes[std::size_t(a)];
        line->Visible = axis.Visible;
        line->LineColor = SceneColorOf(axis.Color);
        line->LineWidth = float(axis.Thick);
        line->Nodes.resize(2);
        // An axis line extends along its own local z, so only that coordinate of the two ends
        // follows the graduation range.
        line->Nodes[0][2] = g.Min;
        line->Nodes[1][2] = g.Max;
    }
    // Grid lines fall on the graduation steps of the axes they cross. The redraw's applyGrids does
    // not write these scales, so a new range or step does not reach the grids through it.
    auto sampling = [&](int a) {
        const TAxisGraduations3D &g = s.GradAxes[std::size_t(a)];
        return TSceneSamplingScale{g.Min, g.Max, g.Step};
    };
    // Grid a is the grid normal to axis a; it lies along the two other axes.
    for (int a : {2, 0, 1}) {
        TSceneXYZGrid *grid = scene_.GridNormalTo(a);
        const TGrid3D &p = s.Grids[std::size_t(a)];
        grid->Visible = p.Visible;
        grid->LineColor = SceneColorOf(p.Color);
        grid->LineWidth = float(p.Thick);
        grid->Position[std::size_t(a)] = p.PositionAlongPerpAxe;
        // A grid has no samples along its own normal; its place on that axis is the Position set
        // above.
        if (a != 0)
            grid->XSamplingScale = sampling(0);
        if (a != 1)
            grid->YSamplingScale = sampling(1);
        if (a != 2)
            grid->ZSamplingScale = sampling(2);
    }
    for (int a = 0; a < 3; ++a) {
        scene_.Axes[std::size_t(a)].Grad->Visible = s.GradAxes[std::size_t(a)].Visible;
        scene_.Axes[std::size_t(a)].Lab->Visible = s.LabelsAxes[std::size_t(a)].Visible;
    }
}

// Empties the four patterns of each axis and fills only the selected one. The others stay empty
// until applyTicks meets them as the selected pattern and finds the count wrong.
void TRepere3D::Create3DGrads()
{
    for (TSceneAxisNodes &n : scene_.Axes)
        for (TSceneNode *pattern : n.GT)
            pattern->DeleteChildren();
    for (int a = 0; a < 3; ++a) {
        const int type = state_.GradAxes[std::size_t(a)].GradType;
        if (type <= 3)
            CreateUpdate3DGradGT(type, a, true);
    }
    // A GradType outside 0 to 3 matches no pattern, so that axis shows no ticks.
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 4; ++k)
            scene_.Axes[std::size_t(a)].GT[std::size_t(k)]->Visible =
                state_.GradAxes[std::size_t(a)].GradType == k;
}

void TRepere3D::CreateUpdate3DGradGT0(int axis, bool rebuild) { CreateUpdate3DGradGT(0, axis, rebuild); }
void TRepere3D::CreateUpdate3DGradGT1(int axis, bool rebuild) { CreateUpdate3DGradGT(1, axis, rebuild); }
void TRepere3D::CreateUpdate3DGradGT2(int axis, bool rebuild) { CreateUpdate3DGradGT(2, axis, rebuild); }
void TRepere3D::CreateUpdate3DGradGT3(int axis, bool rebuild) { CreateUpdate3DGradGT(3, axis, rebuild); }

// Orients the tick group of the axis and fills one pattern. Patterns 0 to 2 go through
// updatePatternLines, which can reuse the lines; pattern 3 is remade on each call, whatever
// rebuild says. An axis or pattern out of range is ignored.
void TRepere3D::CreateUpdate3DGradGT(int pattern, int axis, bool rebuild)
{
    if (axis < 0 || axis > 2 || pattern < 0 || pattern > 3)
        return;
    const TAxisGraduations3D &g = state_.GradAxes[std::size_t(axis)];
    const int n = GraduationCount(g.Min, g.Max, g.Step);
    TSceneAxisNodes &nodes = scene_.Axes[std::size_t(axis)];
    const TGraduationFrame frame = GraduationFrame(axis, state_.GradLabAngles[std::size_t(axis)].GradTeta);
    nodes.Grad->SetDirection(frame.Direction);
    nodes.Grad->SetUp(frame.Up);
    // Distance between neighbouring ticks for patterns 0, 1 and 2: a step of 10 gives 10, 5 and 2.
    const float spacing[3] = {g.Step, g.Step / 2.0f, g.Step * 0.2f};
    if (pattern < 3) {
        updatePatternLines(pattern, axis, spacing[pattern], expectedTicks(pattern, n), rebuild);
        return;
    }
    TSceneNode *node = nodes.GT[3];
    node->DeleteChildren();
    if (n < 0)
        return;
    // The margin of a hundred-thousandth of a step keeps the tick at Max visible when rounding
    // puts it slightly above, while a real overshoot is hidden.
    const float end = g.Max + 1e-5f * g.Step;
    // Length counts hundredths of a unit, so 8 gives a tick of 0.08.
    const float h = float(g.Length) * 0.01f;
    const float lowSide = g.BothSide ? 1.0f : 0.0f;
    const TSceneColor colour = SceneColorOf(g.Color);
    auto add = [&](double value, float l) {
        const float v = float(value);
        auto *line = node->AddNewChild<TSceneLines>();
        line->AntiAliased = true;
        line->LineWidth = float(g.Thick);
        line->LineColor = colour;
        // Ticks past the end are hidden and not left out, so the child count still equals
        // expectedTicks.
        line->Visible = v < end;
        setTick(*line, lowSide * l, l, v);
    };
    // Walks in half steps, with four short ticks after each but the last. With Min 0, step 1 and n
    // = 1: 0 is full length, 0.1 to 0.4 a third, 0.5 two thirds, 0.6 to 0.9 a third and 1 full, 11
    // ticks in ascending order. StepTick relies on that order.
    for (int k = 0; k <= 2 * n; ++k) {
        const double v = double(g.Min) + k * double(g.Step) / 2.0;
        add(v, k % 2 == 0 ? h : h * 2.0f / 3.0f);
        if (k < 2 * n)
            for (int j = 1; j <= 4; ++j)
                add(v + j * double(g.Step) * 0.1, h / 3.0f);
    }
}

// Writes place, length and style of each tick of an evenly spaced pattern. Existing lines are
// reused when their number is right and each child is a line; otherwise the node is emptied and
// filled again.
void TRepere3D::updatePatternLines(int pattern, int axis, float spacing, int count, bool rebuild)
{
    const TAxisGraduations3D &g = state_.GradAxes[std::size_t(axis)];
    TSceneNode *node = scene_.Axes[std::size_t(axis)].GT[std::size_t(pattern)];
    rebuild = rebuild || node->Count() != count;
    for (int k = 0; !rebuild && k < node->Count(); ++k)
        rebuild = tickAt(node, k) == nullptr;
    // With a count of 0 this only empties the node, which is how an unusable range or step removes
    // the old ticks.
    if (rebuild)
        node->DeleteChildren();
    const float end = g.Max + 1e-5f * g.Step;
    const float h = float(g.Length) * 0.01f;
    const float lowSide = g.BothSide ? 1.0f : 0.0f;
    const TSceneColor colour = SceneColorOf(g.Color);
    for (int k = 0; k < count; ++k) {
        // Each place is computed from Min by multiplication in double, so rounding errors do not
        // add up along the axis.
        const float v = float(double(g.Min) + k * double(spacing));
        TSceneLines *line = rebuild ? node->AddNewChild<TSceneLines>() : tickAt(node, k);
        line->AntiAliased = true;
        line->LineWidth = float(g.Thick);
        line->LineColor = colour;
        line->Visible = v < end;
        // Full length marks the whole steps: each tick of pattern 0, every second of pattern 1,
        // every fifth of pattern 2. The ticks between are half as long.
        const bool major = pattern == 0 || (pattern == 1 && k % 2 == 0) || (pattern == 2 && k % 5 == 0);
        const float l = major ? h : h / 2.0f;
        setTick(*line, lowSide * l, l, v);
    }
}

void TRepere3D::Create3DGradLabels()
{
    for (int a = 0; a < 3; ++a)
        Create3DGradLabelsAxeXYZ(a);
}

// Throws the labels of an axis away and makes one per whole step. An axis outside 0 to 2 is
// ignored.
void TRepere3D::Create3DGradLabelsAxeXYZ(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    const TAxisGraduations3D &g = state_.GradAxes[std::size_t(axis)];
    const TAxisValueLabels3D &l = state_.LabelsAxes[std::size_t(axis)];
    const TAxisLabelAngles3D &angles = state_.GradLabAngles[std::size_t(axis)];
    TSceneAxisNodes &nodes = scene_.Axes[std::size_t(axis)];
    const int n = GraduationCount(g.Min, g.Max, g.Step);
    const TGraduationFrame frame = GraduationFrame(axis, angles.GradTeta);
    const float h = float(g.Length) * 0.01f;
    const float dx = float(l.DX) * 0.01f, dy = float(l.DY) * 0.01f;
    TSceneNode *lab = nodes.Lab;
    lab->SetDirection(frame.Direction);
    lab->SetUp(frame.Up);
    // A first placement beyond the tick ends. applyLabels later replaces it with an offset that
    // also makes room for the text size.
    lab->Position = frame.Tick * (h + dy) - frame.Up * dx;
    lab->DeleteChildren();
    const float c = textScale(l.Size);
    const float phi = angles.LabPhi, psi = angles.LabPsi;
    const float end = g.Max + 1e-5f * g.Step;
    const TSceneColor colour = SceneColorOf(l.Color);
    // A count of -1 runs no turn, and a count of 0 makes the single label at Min.
    for (int k = 0; k <= n; ++k) {
        const double value = double(g.Min) + k * double(g.Step);
        const float v = float(value);
        auto *text = lab->AddNewChild<TSceneFlatText>();
        // The labels of an axis share this one font object by address, so it must outlive them,
        // and applyLabels can change the font without rebuilding.
        text->BitmapFont = &nodes.LabelsFont;
        text->ModulateColor = colour;
        text->TwoSided = true;
        text->Scale = {c, c, c};
        text->Text = GraduationLabelText(value, g.Step);
        // LabPhi tilts the text about the group's local x and LabPsi turns its up vector about
        // local z. With both at 0 the text faces along the axis and its top points against local
        // x, the way the ticks run.
        text->SetDirection({0.0f, -std::sin(phi), std::cos(phi)});
        text->SetUp({-std::cos(psi), -std::sin(psi), 0.0f});
        text->Alignment = TSceneFlatText::taCenter;
        text->Layout = TSceneFlatText::tlCenter;
        text->Position = {0.0f, 0.0f, v};
        // Labels past Max are hidden by the same limit as the ticks, so a tick on a whole step and
        // its label disappear together.
        text->Visible = v < end;
    }
}

// ---------------------------------------------------------------- the redraw's writes

void TRepere3D::ApplyFrameSettings(bool antiAliasing)
{
    // applyGraduations must come before the loop below, which reads the Grad visibility it sets
    // and leaves the ticks of hidden axes as they are.
    applyGrids(antiAliasing);
    applyAxisLines(antiAliasing);
    applyTitles();
    applyGraduations(antiAliasing);
    for (int a = 0; a < 3; ++a)
        if (scene_.Axes[std::size_t(a)].Grad->Visible)
            applyTicks(a);
    for (int a = 0; a < 3; ++a)
        applyLabels(a);
}

void TRepere3D::applyGrids(bool antiAliasing)
{
    const bool show = state_.BShowRepere;
    for (int a : {2, 0, 1}) {
        TSceneXYZGrid *grid = scene_.GridNormalTo(a);
        const TGrid3D &p = state_.Grids[std::size_t(a)];
        // A hidden grid is left as it is; its style is brought up to date at the first redraw that
        // shows it.
        grid->Visible = p.Visible && show;
        if (!grid->Visible)
            continue;
        grid->AntiAliased = antiAliasing;
        grid->LineColor = SceneColorOf(p.Color);
        grid->LineWidth = float(p.Thick);
        grid->Position[std::size_t(a)] = p.PositionAlongPerpAxe;
    }
}

void TRepere3D::applyAxisLines(bool antiAliasing)
{
    const bool show = state_.BShowRepere;
    for (int a = 0; a < 3; ++a) {
        TSceneLines *line = scene_.Axes[std::size_t(a)].Line;
        const TAxisLine3D &p = state_.Axes[std::size_t(a)];
        line->Visible = p.Visible && show;
        if (!line->Visible)
            continue;
        line->AntiAliased = antiAliasing;
        line->LineColor = SceneColorOf(p.Color);
        line->LineWidth = float(p.Thick);
        // Makes sure that both ends exist before their z is written. Existing ends keep their x
        // and y.
        line->Nodes.resize(2);
        line->Nodes[0][2] = state_.GradAxes[std::size_t(a)].Min;
        line->Nodes[1][2] = state_.GradAxes[std::size_t(a)].Max;
    }
}

void TRepere3D::applyTitles()
{
    const bool show = state_.BShowRepere;
    for (int a = 0; a < 3; ++a) {
        TSceneAxisNodes &nodes = scene_.Axes[std::size_t(a)];
        const TAxisTitle3D &t = state_.TextAxes[std::size_t(a)];
        nodes.Title->Visible = show && t.Visible;
        if (!nodes.Title->Visible)
            continue;
        // The character set is looked up in the system font list only when the font name changes,
        // not at each redraw.
        if (nodes.TitleFont.Name != t.PolName) {
            nodes.TitleFont.Name = t.PolName;
            nodes.TitleFont.Charset = SystemFontList().GetFontCharset(t.PolName);
        }
        nodes.TitleFont.Style = t.Style;
        nodes.Title->Text = t.Value;
        nodes.Title->ModulateColor = SceneColorOf(t.Color);
        const float s = textScale(t.Size);
        // The scale is uniform, so comparing one component is enough to spare an unneeded write.
        if (nodes.Title->Scale[0] != s)
            nodes.Title->Scale = {s, s, s};
        const float across = -0.01f * float(t.DY);
        // DX and DY count hundredths of a unit. With Max 10 and DX 5 the title stands at 10.15
        // along the axis, and DY 20 puts it at -0.2 across it.
        const float along = state_.GradAxes[std::size_t(a)].Max + 0.1f + 0.01f * float(t.DX);
        const float phi = t.Phi, psi = t.Psi;
        TSceneNode *node = nodes.TextNode;
        // The sideways shift goes to y for axis 0, z for axis 1 and x for axis 2; the third
        // coordinate is not touched. At Phi 0 the node's direction is the axis itself.
        if (a == 0) {
            node->Position[1] = across;
            node->Position[0] = along;
            node->SetDirection({std::cos(phi), 0.0f, std::sin(phi)});
        } else if (a == 1) {
            node->Position[2] = across;
            node->Position[1] = along;
            node->SetDirection({std::sin(phi), std::cos(phi), 0.0f});
        } else {
            node->Position[0] = across;
            node->Position[2] = along;
            node->SetDirection({0.0f, std::sin(phi), std::cos(phi)});
        }
        // Psi turns the title within its own plane, apart from the Phi tilt carried by the parent
        // node. At 0 the up vector is local y.
        nodes.Title->SetUp({std::sin(-psi), std::cos(-psi), 0.0f});
    }
}

void TRepere3D::applyGraduations(bool antiAliasing)
{
    const bool show = state_.BShowRepere;
    for (int a = 0; a < 3; ++a) {
        TSceneAxisNodes &nodes = scene_.Axes[std::size_t(a)];
        const TAxisGraduations3D &g = state_.GradAxes[std::size_t(a)];
        // Settles the visibility that ApplyFrameSettings reads next to decide which axes get
        // applyTicks.
        nodes.Grad->Visible = g.Visible && show;
        for (int k = 0; k < 4; ++k)
            nodes.GT[std::size_t(k)]->Visible = g.GradType == k && show && nodes.Grad->Visible;
    }
    for (int k = 0; k < 4; ++k)
        for (int a = 0; a < 3; ++a) {
            TSceneNode *pattern = scene_.Axes[std::size_t(a)].GT[std::size_t(k)];
            // Only the pattern on show has its lines touched; the hidden ones may hold old
            // settings.
            if (!pattern->Visible)
                continue;
            for (int i = 0; i < pattern->Count(); ++i)
                if (TSceneLines *line = tickAt(pattern, i))
                    line->AntiAliased = antiAliasing;
        }
}

// Compares the selected pattern with the state from the cheapest test on: tick count, then length,
// then spacing. A wrong count rebuilds, a wrong length or spacing updates the pattern, and
// otherwise only colour and width are written if they differ.
void TRepere3D::applyTicks(int axis)
{
    const TAxisGraduations3D &g = state_.GradAxes[std::size_t(axis)];
    TSceneAxisNodes &nodes = scene_.Axes[std::size_t(axis)];
    const int type = g.GradType;
    if (type <= 3) {
        TSceneNode *pattern = nodes.GT[std::size_t(type)];
        const int n = GraduationCount(g.Min, g.Max, g.Step);
        if (pattern->Count() != expectedTicks(type, n)) {
            CreateUpdate3DGradGT(type, axis, true);
        } else if (pattern->Count() > 0) {
            TSceneLines *first = tickAt(pattern, 0);
            bool update = first == nullptr || first->Nodes.size() < 2;
            if (!update) {
                // The tick's length is turned back into hundredths and rounded, which removes
                // float noise. A Length of 8 on both sides measures 0.16, so 16 is compared with 2
                // * 8.
                const float length = SceneLength(first->Nodes[1] - first->Nodes[0]);
                const int wanted = g.BothSide ? 2 * g.Length : g.Length;
                update = int(std::nearbyint(double(length) * 100.0)) != wanted;
            }
            if (!update) {
                // The distance from the first tick to the one a whole step later must equal Step.
                // For pattern 2 that is tick 5, since five ticks fill a step. A pattern with a
                // single tick has no such partner and is updated each time.
                const int next = StepTick[type];
                TSceneLines *later = pattern->Count() > next ? tickAt(pattern, next) : nullptr;
                update = later == nullptr || later->Nodes.empty()
                         || !SameValueRel(later->Nodes[0][2] - first->Nodes[0][2], g.Step);
            }
            if (update) {
                // The count is already right, so patterns 0 to 2 move their existing lines instead
                // of making new ones.
                CreateUpdate3DGradGT(type, axis, false);
            } else {
                const TSceneColor colour = SceneColorOf(g.Color);
                const float width = float(g.Thick);
                // The first tick stands for the others, because the builders give the ticks of a
                // pattern the same colour and width. A difference is then written to the lines of
                // the four patterns.
                const bool recolour = first->LineColor != colour;
                const bool rewidth = first->LineWidth != width;
                for (TSceneNode *p : nodes.GT)
                    for (int i = 0; (recolour || rewidth) && i < p->Count(); ++i)
                        if (TSceneLines *line = tickAt(p, i)) {
                            if (recolour)
                                line->LineColor = colour;
                            if (rewidth)
                                line->LineWidth = width;
                        }
            }
        }
    }
    // Written at each call, so a change of GradTeta turns the whole group without touching a tick.
    const TGraduationFrame frame = GraduationFrame(axis, state_.GradLabAngles[std::size_t(axis)].GradTeta);
    nodes.Grad->SetDirection(frame.Direction);
    nodes.Grad->SetUp(frame.Up);
}

void TRepere3D::applyLabels(int axis)
{
    const TAxisGraduations3D &g = state_.GradAxes[std::size_t(axis)];
    const TAxisValueLabels3D &l = state_.LabelsAxes[std::size_t(axis)];
    const TAxisLabelAngles3D &angles = state_.GradLabAngles[std::size_t(axis)];
    TSceneAxisNodes &nodes = scene_.Axes[std::size_t(axis)];
    TSceneNode *lab = nodes.Lab;
    lab->Visible = l.Visible && state_.BShowRepere;
    if (!lab->Visible)
        return;
    const int n = GraduationCount(g.Min, g.Max, g.Step);
    const int count = n < 0 ? 0 : n + 1;
    // The labels still fit if their number, the place of the first and the distance to the second
    // agree with the state. The spacing is uniform, so the rest follow from these.
    bool rebuild = lab->Count() != count;
    if (!rebuild && count > 0) {
        const float z0 = lab->Child(0)->Position[2];
        rebuild = !SameValueRel(z0, g.Min)
                  || (count > 1 && !SameValueRel(lab->Child(1)->Position[2] - z0, g.Step));
    }
    // The shared font is set before a possible rebuild, and reaches existing labels through the
    // pointer they hold.
    nodes.LabelsFont.Name = l.PolName;
    nodes.LabelsFont.Style = l.Style;
    if (rebuild) {
        Create3DGradLabelsAxeXYZ(axis);
    } else if (lab->Count() > 0) {
        const TSceneColor colour = SceneColorOf(l.Color);
        const float c = textScale(l.Size);
        // The cast holds because Create3DGradLabelsAxeXYZ fills this node with flat texts only.
        auto *first = static_cast<TSceneFlatText *>(lab->Child(0));
        const bool recolour = first->ModulateColor != colour;
        const bool rescale = first->Scale[0] != c;
        for (int i = 0; (recolour || rescale) && i < lab->Count(); ++i) {
            auto *text = static_cast<TSceneFlatText *>(lab->Child(i));
            if (recolour)
                text->ModulateColor = colour;
            if (rescale)
                text->Scale = {c, c, c};
        }
    }
    const TGraduationFrame frame = GraduationFrame(axis, angles.GradTeta);
    // Distance from the axis to the label centres, in units: tick length, then 1.1 times the text
    // size, then DY. Length 10, Size 20 and DY 5 give 0.01 * (10 + 22 + 5) = 0.37.
    const float K = 0.01f * (float(g.Length) + 1.1f * float(l.Size) + float(l.DY));
    const float D = 0.01f * float(l.DX);
    const float s = std::sin(frame.Angle), c = std::cos(frame.Angle);
    lab->SetDirection(frame.Direction);
    lab->SetUp(frame.Up);
    // The three cases are the same sum written out: K times the frame's Tick minus D times its Up.
    // A change to GraduationFrame must be repeated here.
    if (axis == 0)
        lab->Position = {0.0f, K * c + D * s, K * s - D * c};
    else if (axis == 1)
        lab->Position = {-K * s - D * c, 0.0f, K * c - D * s};
    else
        lab->Position = {K * c + D * s, K * s - D * c, 0.0f};
    // The same two vectors as in Create3DGradLabelsAxeXYZ, so freshly made labels already match
    // and changed angles reach the kept ones without a rebuild.
    const TSceneVector direction{0.0f, -std::sin(angles.LabPhi), std::cos(angles.LabPhi)};
    const TSceneVector up{-std::cos(angles.LabPsi), -std::sin(angles.LabPsi), 0.0f};
    for (int i = 0; i < lab->Count(); ++i) {
        TSceneNode *text = lab->Child(i);
        if (!sameVector(text->Direction(), direction))
            text->SetDirection(direction);
        if (!sameVector(text->Up(), up))
            text->SetUp(up);
    }
}

// Multiplies the thicknesses held in the state, not the widths now in the nodes, so repeated calls
// do not build up: Thick 3 with k = 2 gives 6 each time. ApplyFrameSettings puts unscaled widths
// back on the visible elements.
void TRepere3D::AdaptLineWidths(float k, bool antiAliasing)
{
    if (state_.BShowRepere) {
        for (int a = 0; a < 3; ++a) {
            const TGrid3D &p = state_.Grids[std::size_t(a)];
            if (p.Visible) {
                TSceneXYZGrid *grid = scene_.GridNormalTo(a);
                grid->LineWidth = k * float(p.Thick);
                grid->AntiAliased = antiAliasing;
            }
            const TAxisLine3D &line = state_.Axes[std::size_t(a)];
            if (line.Visible) {
                scene_.Axes[std::size_t(a)].Line->LineWidth = k * float(line.Thick);
                scene_.Axes[std::size_t(a)].Line->AntiAliased = antiAliasing;
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        TSceneAxisNodes &nodes = scene_.Axes[std::size_t(a)];
        // Goes by the node's flag and not by the state, so it follows the visibility last written
        // by applyGraduations or InitRepereParams.
        if (nodes.Grad->Visible)
            AdapteGradLinesWidth(nodes.Grad, k * float(state_.GradAxes[std::size_t(a)].Thick), antiAliasing);
    }
}

// The width arrives already scaled. Hidden patterns are written as well, and children that are not
// lines are passed over.
void AdapteGradLinesWidth(TSceneNode *group, float width, bool antiAliasing)
{
    // The group holds one node per tick pattern, each holding its tick lines; every width is
    // written, changed or not.
    for (int p = 0; p < group->Count(); ++p) {
        TSceneNode *pattern = group->Child(p);
        for (int i = 0; i < pattern->Count(); ++i)
            if (TSceneLines *line = tickAt(pattern, i)) {
                line->LineWidth = width;
                line->AntiAliased = antiAliasing;
            }
    }
}

} // namespace jorvane
