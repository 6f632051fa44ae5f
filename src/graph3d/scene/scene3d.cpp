/*
 * Builds the fixed node tree of a 3D scene: below Root, the camera's target, the parent of the
 * functions and the frame of axes. The constructor makes everything in one pass; each node belongs
 * to its parent, while the members of TScene3D and its Axes hold bare pointers, good only as long
 * as those nodes live. The order of creation sets the order of the children.
 */
#include "graph3d/scene/scene3d.h"

namespace jorvane {

namespace {

const char *const AxisLetter[3] = {"X", "Y", "Z"};

QString axisName(const char *prefix, int axis, const char *suffix = "")
{
    return QLatin1String(prefix) + QLatin1String(AxisLetter[axis]) + QLatin1String(suffix);
}

} // namespace

TScene3D::TScene3D()
{
    Target = Root.AddNewChild<TSceneNode>(QStringLiteral("GLDummyCubeTarget"));
    Camera.TargetObject = Target;
    Functions = Root.AddNewChild<TSceneNode>(QStringLiteral("GLDummyCubeFunctions"));
    Repere = Root.AddNewChild<TSceneNode>(QStringLiteral("GLDummyCubeRepere"));

    // Each axis line runs along its own local z; the Y line gets an up vector across it.
    const TSceneVector lineDirections[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The default up vector (0, 1, 0) would be parallel to the Y line, leaving up × direction zero
    // and the roll to the fallback in FrameAxes.
    const TSceneVector lineUps[3] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
    // The titles face the default viewpoint upright (X and Y) or lie flat (Z), read from left
    // to right; the redraw turns their nodes by the title angles.
    const TSceneVector titleNodeUps[3] = {{0, 0, 1}, {0, 0, 1}, {-0.70710678f, -0.70710678f, 0}};
    // Given in the text node's frame, not the scene's. For X that frame has local x = (0, 1, 0)
    // and z = (1, 0, 0), so (0.707, 0, 0.707) becomes (0.707, 0.707, 0) in the scene; Y's mirrored
    // sign gives the same result.
    const TSceneVector titleDirections[3] = {
        {0.70710678f, 0, 0.70710678f}, {-0.70710678f, 0, 0.70710678f}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        TSceneAxisNodes &n = Axes[std::size_t(a)];
        n.Line = Repere->AddNewChild<TSceneLines>(axisName("GLLinesAxe", a));
        n.Line->SetUp(lineUps[a]);
        n.Line->SetDirection(lineDirections[a]);
        n.Line->AddNode(0, 0, -4);
        n.Line->AddNode(0, 0, 4);
    }
    GridXY = Repere->AddNewChild<TSceneXYZGrid>(QStringLiteral("GLXYZGridXY"));
    GridXY->Parts = TSceneXYZGrid::gpXY;
    GridYZ = Repere->AddNewChild<TSceneXYZGrid>(QStringLiteral("GLXYZGridYZ"));
    GridYZ->Parts = TSceneXYZGrid::gpYZ;
    GridZX = Repere->AddNewChild<TSceneXYZGrid>(QStringLiteral("GLXYZGridZX"));
    GridZX->Parts = TSceneXYZGrid::gpXZ;
    for (TSceneXYZGrid *g : {GridXY, GridYZ, GridZX})
        g->Visible = false;
    for (int a = 0; a < 3; ++a) {
        TSceneAxisNodes &n = Axes[std::size_t(a)];
        n.GradLab = Repere->AddNewChild<TSceneNode>(axisName("GLDummyCubeGradLabAxe", a));
        // Ticks and labels both hang below GradLab, so hiding it hides both, while Grad or Lab
        // hides one alone.
        n.Grad = n.GradLab->AddNewChild<TSceneNode>(axisName("GLDummyCubeGradAxe", a));
        for (int k = 0; k < 4; ++k)
            n.GT[std::size_t(k)] = n.Grad->AddNewChild<TSceneNode>(
                axisName("GLDummyCubeAxe", a, "GT") + QString::number(k));
        n.Lab = n.GradLab->AddNewChild<TSceneNode>(axisName("GLDummyCubeLabAxe", a));
        n.TextNode = Repere->AddNewChild<TSceneNode>(axisName("GLDummyCubeTextAxe", a));
        n.TextNode->SetUp(titleNodeUps[a]);
        n.TextNode->SetDirection(lineDirections[a]);
        n.Title = n.TextNode->AddNewChild<TSceneFlatText>(axisName("GLFlatText", a));
        n.Title->SetDirection(titleDirections[a]);
        // Points into this object's own Axes, so a copied scene would share the first one's font.
        n.Title->BitmapFont = &n.TitleFont;
        n.Title->Text = QLatin1String(AxisLetter[a]);
        n.Title->TwoSided = true;
        n.Title->Alignment = TSceneFlatText::taLeftJustify;
        n.Title->Layout = TSceneFlatText::tlCenter;
    }
}

} // namespace jorvane
