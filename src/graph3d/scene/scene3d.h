#pragma once
// The scene of a 3D graph window: the tree of nodes with the frame of axes (three axis lines,
// three grids, the titles, and per axis a graduation node with four tick-pattern nodes and a
// node of value labels), the parent node of the surfaces, the camera's target, the camera,
// the two lights and the background colour. The tree is made as the window's form has it;
// the redraw then writes the window's parameters onto it.
#include "graph3d/scene/scenenode.h"

#include <array>
#include <memory>

namespace jorvane {

// Projection styles of the camera.
enum TSceneCameraStyle : std::uint8_t {
    csPerspective,
    csOrthogonal,
    csOrtho2D,
    csCustom,
    csInfinitePerspective
};

struct TSceneCamera {
    std::uint8_t CameraStyle = csPerspective;
    float SceneScale = 1.0f;
    TSceneVector Position{8.0f, 8.0f, 6.0f};
    TSceneVector Up{0.0f, 0.0f, 1.0f};
    // Where the camera looks when it stands at its target: the last direction it had.
    TSceneVector Direction{-1.0f, 0.0f, 0.0f};
    // The node looked at (its absolute position).
    const TSceneNode *TargetObject = nullptr;
};

enum TSceneLightStyle : std::uint8_t { lsSpot, lsOmni, lsParallel };

struct TSceneLight {
    bool Shining = true;
    std::uint8_t LightStyle = lsOmni;
    TSceneVector Position{0.0f, 0.0f, 0.0f};
    TSceneVector SpotDirection{0.0f, 0.0f, -1.0f};
    TSceneColor Diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    float ConstAttenuation = 1.0f;
};

// The scene objects of one axis of the frame (0 X, 1 Y, 2 Z).
struct TSceneAxisNodes {
    TSceneLines *Line = nullptr;             // GLLinesAxeX
    TSceneNode *GradLab = nullptr;           // GLDummyCubeGradLabAxeX
    TSceneNode *Grad = nullptr;              // GLDummyCubeGradAxeX
    std::array<TSceneNode *, 4> GT{};        // GLDummyCubeAxeXGT0 .. GT3
    TSceneNode *Lab = nullptr;               // GLDummyCubeLabAxeX
    TSceneNode *TextNode = nullptr;          // GLDummyCubeTextAxeX
    TSceneFlatText *Title = nullptr;         // GLFlatTextX
    TSceneBitmapFont TitleFont;              // GLWindowsBitmapFontAxeX
    TSceneBitmapFont LabelsFont;             // GLWindowsBitmapFontLabelsAxeX
};

class TScene3D {
public:
    TScene3D();
    TScene3D(const TScene3D &) = delete;
    TScene3D &operator=(const TScene3D &) = delete;

    TSceneNode Root{QStringLiteral("GLScene1")};
    TSceneCamera Camera;                 // GLCameraView
    std::array<TSceneLight, 2> Lights;   // GLLightSource1, GLLightSource2
    TColor BackgroundColor = clBtnHighlight;

    TSceneNode *Target = nullptr;        // GLDummyCubeTarget
    TSceneNode *Functions = nullptr;     // GLDummyCubeFunctions
    TSceneNode *Repere = nullptr;        // GLDummyCubeRepere
    std::array<TSceneAxisNodes, 3> Axes;
    TSceneXYZGrid *GridXY = nullptr;     // normal to z
    TSceneXYZGrid *GridYZ = nullptr;     // normal to x
    TSceneXYZGrid *GridZX = nullptr;     // normal to y
    // The grid normal to axis a (0: YZ, 1: ZX, 2: XY).
    TSceneXYZGrid *GridNormalTo(int axis) const
    {
        return axis == 0 ? GridYZ : axis == 1 ? GridZX : GridXY;
    }
};

} // namespace jorvane
