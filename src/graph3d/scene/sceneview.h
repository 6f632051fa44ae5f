#pragma once
// The camera's view of a scene as the renderer draws it: the eye and its distance to the
// target, the view matrix, the frustum of a picture or of a tile of it, and the projection of
// scene points onto the picture. The orbit of the camera about its target by mouse drags.
#include "graph3d/scene/scene3d.h"

#include <QMatrix4x4>
#include <QPointF>

namespace jorvane {

// Where the camera stands and looks: the eye, the unit direction towards the target (the
// last direction kept while the camera stands at its target) and the distance to it.
struct TSceneEye {
    TSceneVector Eye{}, Forward{-1.0f, 0.0f, 0.0f};
    float Distance = 1.0f;
};
TSceneEye SceneCameraEye(const TSceneCamera &camera);

// The view matrix of an eye looking along forward with that up vector (column-major).
TSceneMatrix SceneLookAt(const TSceneVector &eye, const TSceneVector &forward, const TSceneVector &up);

// The clipping box of the part (x, y, w, h) of a W × H picture (rows counted from the top),
// as glFrustum or glOrtho take it.
struct TSceneFrustum {
    float Left = -1, Right = 1, Bottom = -1, Top = 1, Near = 1, Far = 100;
    bool Orthogonal = false;
};
TSceneFrustum SceneTileFrustum(const TSceneCamera &camera, float distance, int W, int H, int x, int y,
                               int w, int h);

// The whole picture's view: matrices with y upward, as OpenGL loads them.
struct TSceneView {
    QMatrix4x4 View, Projection;
    int Width = 1, Height = 1;
    // The picture point of a scene point (x to the right, y upward from the bottom row, in
    // pixels); false for a point on the camera's plane.
    bool ProjectUp(const TSceneVector &p, QPointF &window) const;
};
TSceneView SceneViewOf(const TScene3D &scene, int W, int H);

// The camera's position relative to its target after an orbit: the polar angle from the z
// axis grows by pitch degrees within [0, 180] (a pole is reached, never passed) and the turn
// about the z axis grows by turn degrees; the distance stays. At a pole the turn starts from
// phiAtPole (radians), the direction the camera came from.
TSceneVector SceneOrbitAboutTarget(const TSceneVector &relative, float pitchDegrees, float turnDegrees,
                                   float phiAtPole);

} // namespace jorvane
