#pragma once
// A surface in the scene: the node shows the mesh of a height field (built on the CPU before
// the render) with its material; its placement is the height field's.
#include "graph3d/scene/scenenode.h"

namespace jorvane {

class TGLExtHeightField;

class TSceneSurface : public TSceneNode {
public:
    TSceneNodeKind Kind() const override { return TSceneNodeKind::Surface; }
    // Not owned: the window's surfaces own their height fields.
    TGLExtHeightField *Field = nullptr;
    TSceneMaterial Material;
    // The node takes the height field's position, direction and up vector.
    void FollowField();
};

} // namespace jorvane
