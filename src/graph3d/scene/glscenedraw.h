#pragma once
// The OpenGL drawing of a scene, inside the current context: the projection of the camera
// (cut to a tile of the whole picture), the two lights, then every visible node in tree
// order. Only the renderer uses it.
#include "graph3d/scene/scenevector.h"

#include <QImage>

#include <unordered_map>
#include <vector>

class QOpenGLFunctions_2_1;

namespace jorvane {

class TScene3D;
class TSceneNode;
class TSceneLines;
class TSceneXYZGrid;
class TSceneFlatText;
class TSceneSurface;

// Textures made from pictures, found again by the picture's cache key; a texture no frame
// used is deleted at the end of the next frame.
class TGLTextureCache {
public:
    void BeginFrame();
    // The texture of the picture, uploaded on first use (0 for a null picture).
    unsigned Texture(QOpenGLFunctions_2_1 &gl, const QImage &picture);
    void EndFrame(QOpenGLFunctions_2_1 &gl);
    void Clear(QOpenGLFunctions_2_1 &gl);

private:
    struct Entry {
        unsigned Id = 0;
        bool Used = false;
    };
    std::unordered_map<qint64, Entry> entries_;
};

class TGLSceneDraw {
public:
    // With `picked`, the pass that finds what lies under pixels: every line, grid, text and
    // surface drawn in one flat colour, its number + 1 (red the low byte), the nodes listed in
    // `picked` in that order; those that `hidden` marks (by number - 1) are left out.
    TGLSceneDraw(QOpenGLFunctions_2_1 &gl, TGLTextureCache &textures, const TScene3D &scene,
                 int pictureWidth, int pictureHeight, std::vector<const TSceneNode *> *picked = nullptr,
                 const std::vector<bool> *hidden = nullptr);
    // Draws the part of the picture at (x, y) of size w × h (picture rows counted from the
    // top) into the bound framebuffer of that size.
    void DrawTile(int x, int y, int w, int h);

private:
    void projection(int x, int y, int w, int h);
    void lights();
    void drawNode(const TSceneNode &node, const TSceneMatrix &parent);
    void drawLines(const TSceneLines &lines);
    void drawGrid(const TSceneXYZGrid &grid);
    void drawText(const TSceneFlatText &text);
    void drawSurface(const TSceneSurface &surface);
    void drawCells(const TSceneSurface &surface);
    void strokeState(float width, bool smooth, const TSceneColor &color);
    void drawAxes();
    QOpenGLFunctions_2_1 &gl_;
    TGLTextureCache &textures_;
    const TScene3D &scene_;
    int width_, height_;
    TSceneMatrix view_;
    TSceneVector eye_{};
    float distance_ = 1.0f;
    float widestSmoothLine_ = 1.0f;
    std::vector<const TSceneNode *> *picked_ = nullptr;
    const std::vector<bool> *pickHidden_ = nullptr;
    TSceneColor pickColour_{};
};

} // namespace jorvane
