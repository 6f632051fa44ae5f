#pragma once
// The off-screen OpenGL render of a scene into a picture. One OpenGL context of the
// compatibility profile serves the whole process, on an off-screen surface, made at the first
// render and kept for the run; the scene is drawn into a multisampled framebuffer object and
// read back into the picture. A picture larger than the driver's framebuffers is drawn in
// tiles. Everything the CPU can prepare (meshes, text rasters) is ready before the context is
// made current; from then until the read-back the rendering flag is up.
#include <QImage>
#include <QRect>

#include <vector>

namespace jorvane {

class TScene3D;
class TSceneNode;

// What the process knows of its 3D rendering.
struct TRender3DState {
    // True at start; cleared for good at the first render that finds no usable OpenGL.
    bool Render3DAvailable = true;
    // Tests: the context cannot be made, as on a machine without OpenGL.
    bool ForceFailure = false;
    // Tests: the largest tile side (0: the driver's own limit).
    int MaxTileSize = 0;
    // The CPU's share of a render runs (the surfaces sampled and meshed): a render is under way.
    bool Preparing = false;
    void reset()
    {
        Render3DAvailable = true;
        ForceFailure = false;
        MaxTileSize = 0;
        Preparing = false;
    }
};
TRender3DState &render3DState();

class TSceneRenderer {
public:
    // Renders the scene into the whole of `target` (its size, Format_RGB32). False when no
    // OpenGL context, current context or framebuffer could be had: the picture is then left
    // as it was.
    // A draft (the steps of a drag) is drawn without multisampling, several times faster.
    static bool Render(const TScene3D &scene, QImage &target, bool draft = false);
    // The scene elements (lines, grids, texts, surfaces) seen in the rectangle of a W × H
    // picture, at most maxCount of them, each once: the front ones first, in scene order,
    // then (throughAll) those behind them. False when OpenGL cannot draw (nothing found).
    static bool Pick(const TScene3D &scene, int W, int H, const QRect &rect, int maxCount, bool throughAll,
                     std::vector<const TSceneNode *> &found);
    // The rendering flag: a render runs, from the CPU's share (TRender3DState::Preparing)
    // through making the context current to the read-back.
    static bool Rendering();
    // The driver's largest framebuffer side once a context exists (0 before).
    static int MaxRenderbufferSize();
    // Frees the context and its objects (at the end of the application).
    static void Release();
};

} // namespace jorvane
