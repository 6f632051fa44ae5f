/*
 * Draws a scene tree with fixed-function OpenGL into the framebuffer that is bound at the time.
 * DrawTile clears the tile, loads the tile's share of the camera frustum, places the lights in
 * world space and walks the tree from the root, passing the accumulated world matrix down; the
 * routine chosen by a node's kind then issues the vertex arrays. With a picking list the same walk
 * paints flat numbered colours instead of the real look, so both passes share geometry and order.
 * GL state is global to these routines, so each one sets what it depends on. Pictures become
 * textures through a cache that must be bracketed by BeginFrame and EndFrame.
 */
#include "graph3d/scene/glscenedraw.h"

#include "graph3d/scene/scene3d.h"
#include "graph3d/scene/sceneview.h"
#include "graph3d/scene/scenesurface.h"
#include "graph3d/surfaces/extheightfield.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cmath>
#include <vector>

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace jorvane {


// ---------------------------------------------------------------- textures

void TGLTextureCache::BeginFrame()
{
    // Clears the marks only; the textures stay alive. Texture sets the mark again during the
    // frame, and EndFrame deletes whatever is still unmarked, so a frame drawn without this call
    // would keep stale textures.
    for (auto &e : entries_)
        e.second.Used = false;
}

// Looks the picture up by its Qt cache key, which changes when the pixels are modified, so an
// edited picture gets a new entry and the old one goes at the next EndFrame. Needs the context
// current, and leaves the texture bound only when it has just been uploaded.
unsigned TGLTextureCache::Texture(QOpenGLFunctions_2_1 &gl, const QImage &picture)
{
    if (picture.isNull())
        return 0;
    // A missing key inserts an entry with Id 0, which means not uploaded yet. The reference stays
    // valid while the upload below fills it in.
    Entry &e = entries_[picture.cacheKey()];
    e.Used = true;
    if (e.Id)
        return e.Id;
    // This format stores bytes in the order red, green, blue, alpha, which is what GL_RGBA with
    // GL_UNSIGNED_BYTE reads on any byte order. Its colours are already multiplied by alpha, and
    // drawText chooses its blend function to suit.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    GLuint id = 0;
    gl.glGenTextures(1, &id);
    gl.glBindTexture(GL_TEXTURE_2D, id);
    // Rows of four-byte pixels are multiples of four bytes, so this alignment matches the image's
    // rows without padding.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba.constBits());
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a filter without them has to be set.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in texels of the opposite edge.
    // drawCells overrides this for surface textures.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.Id = id;
    return id;
}

// Deletes the textures that were not asked for since BeginFrame and forgets their entries. The
// context that made them must be current.
void TGLTextureCache::EndFrame(QOpenGLFunctions_2_1 &gl)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.Used) {
            GLuint id = it->second.Id;
            if (id)
                gl.glDeleteTextures(1, &id);
            // erase returns the next valid iterator, so the loop advances by hand in the other
            // branch only.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TGLTextureCache::Clear(QOpenGLFunctions_2_1 &gl)
{
    // With every mark cleared and no Texture call in between, EndFrame finds each entry unused and
    // deletes them all.
    BeginFrame();
    EndFrame(gl);
}

// ---------------------------------------------------------------- the scene

TGLSceneDraw::TGLSceneDraw(QOpenGLFunctions_2_1 &gl, TGLTextureCache &textures,
                           const TScene3D &scene, int pictureWidth, int pictureHeight,
                           std::vector<const TSceneNode *> *picked,
                           const std::vector<bool> *hidden)
    : gl_(gl), textures_(textures), scene_(scene), width_(pictureWidth), height_(pictureHeight),
      picked_(picked), pickHidden_(hidden)
{
    // The eye, its distance and the view matrix are fixed here, so a camera change needs a new
    // object. The same values then serve every tile, which makes neighbouring tiles meet.
    const TSceneEye e = SceneCameraEye(scene.Camera);
    eye_ = e.Eye;
    distance_ = e.Distance;
    view_ = SceneLookAt(eye_, e.Forward, scene.Camera.Up);
    // The driver is asked for its widest smooth line, so the context must already be current at
    // construction. If the query writes nothing, the limit stays at 1.
    GLfloat range[2] = {1.0f, 1.0f};
    gl_.glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, range);
    widestSmoothLine_ = range[1];
}

// Loads the part of the whole picture's frustum that falls on the tile, so the tile is a cut of
// the full view and not a scaled copy. It returns with the modelview matrix selected, on which the
// matrix loads in lights and drawNode depend.
void TGLSceneDraw::projection(int x, int y, int w, int h)
{
    const TSceneFrustum f = SceneTileFrustum(scene_.Camera, distance_, width_, height_, x, y, w, h);
    gl_.glMatrixMode(GL_PROJECTION);
    gl_.glLoadIdentity();
    if (f.Orthogonal)
        gl_.glOrtho(f.Left, f.Right, f.Bottom, f.Top, f.Near, f.Far);
    else
        gl_.glFrustum(f.Left, f.Right, f.Bottom, f.Top, f.Near, f.Far);
    gl_.glMatrixMode(GL_MODELVIEW);
}

void TGLSceneDraw::lights()
{
    // OpenGL transforms a light's position and direction by the modelview matrix current at the
    // call. Only the view is loaded here, so the lights are given in world coordinates and do not
    // move with a node.
    gl_.glLoadMatrixf(view_.data());
    // This global term is the only ambient light: the two lights get a black ambient and specular
    // colour below and add diffuse light alone.
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    gl_.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int k = 0; k < 2; ++k) {
        const TSceneLight &l = scene_.Lights[std::size_t(k)];
        const GLenum id = GL_LIGHT0 + GLenum(k);
        if (!l.Shining) {
            gl_.glDisable(id);
            continue;
        }
        gl_.glEnable(id);
        gl_.glLightfv(id, GL_AMBIENT, none);
        gl_.glLightfv(id, GL_SPECULAR, none);
        gl_.glLightfv(id, GL_DIFFUSE, l.Diffuse.data());
        // A parallel light shines along its direction from infinitely far away.
        const GLfloat position[4] = {
            l.LightStyle == lsParallel ? -l.SpotDirection[0] : l.Position[0],
            l.LightStyle == lsParallel ? -l.SpotDirection[1] : l.Position[1],
            l.LightStyle == lsParallel ? -l.SpotDirection[2] : l.Position[2],
            l.LightStyle == lsParallel ? 0.0f : 1.0f};
        // The fourth component selects the kind: 0 makes a direction, 1 a point. A parallel light
        // with direction (0, 0, -1) gets position (0, 0, 1, 0), the way towards the light.
        gl_.glLightfv(id, GL_POSITION, position);
        gl_.glLightfv(id, GL_SPOT_DIRECTION, l.SpotDirection.data());
        // A cutoff of 180 degrees turns the cone off, so the light spreads in all directions and
        // the spot direction set above has no effect.
        gl_.glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        // Brightness is divided by the constant term, so 2 halves a point light. Zero would divide
        // by zero and negative values are rejected by OpenGL, hence 1 for both. With the other two
        // terms at 0, distance does not dim the light.
        gl_.glLightf(id, GL_CONSTANT_ATTENUATION, l.ConstAttenuation > 0.0f ? l.ConstAttenuation : 1.0f);
        gl_.glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        gl_.glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    }
}

// Clears and draws one tile. In a picking pass each call appends to the picking list, which is not
// emptied here, so the numbering goes on from the list's current size.
void TGLSceneDraw::DrawTile(int x, int y, int w, int h)
{
    gl_.glViewport(0, 0, w, h);
    const TSceneColor back = SceneColorOf(scene_.BackgroundColor);
    // glClear obeys the write masks. The previous tile ended with alpha writes off, so the masks
    // are opened first or the new alpha would not be written.
    gl_.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.glClearColor(back[0], back[1], back[2], 1.0f);
    gl_.glClearDepth(1.0);
    gl_.glDepthMask(GL_TRUE);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The picture stays opaque: what is drawn never writes the alpha channel.
    gl_.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl_.glEnable(GL_DEPTH_TEST);
    // A fragment at equal depth replaces the earlier one, so among coplanar elements the later in
    // tree order wins.
    gl_.glDepthFunc(GL_LEQUAL);
    if (picked_) {
        // Every element in its own flat colour, exact to the bit.
        gl_.glDisable(GL_MULTISAMPLE);
        gl_.glDisable(GL_DITHER);
    } else {
        gl_.glEnable(GL_MULTISAMPLE);
    }
    // Node scales are part of the modelview matrix and change the length of transformed normals;
    // lighting needs unit length, so OpenGL renormalizes them.
    gl_.glEnable(GL_NORMALIZE);
    gl_.glShadeModel(GL_SMOOTH);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glFrontFace(GL_CCW);
    // The order matters: projection leaves the modelview matrix selected, lights loads the bare
    // view into it, and drawNode then replaces it node by node.
    projection(x, y, w, h);
    lights();
    drawNode(scene_.Root, SceneIdentity());
}

// An invisible node hides its whole subtree, and in a picking pass its elements get no number. The
// matrix is loaded afresh for each node instead of pushed and popped, so a node must finish its
// own drawing before its children load theirs.
void TGLSceneDraw::drawNode(const TSceneNode &node, const TSceneMatrix &parent)
{
    if (!node.Visible)
        return;
    const TSceneMatrix world = SceneMultiply(parent, node.LocalMatrix());
    const TSceneMatrix modelView = SceneMultiply(view_, world);
    gl_.glLoadMatrixf(modelView.data());
    bool skipped = false;
    if (picked_ && node.Kind() != TSceneNodeKind::Dummy) {
        // The node is listed before it is known whether it will be skipped or draws anything, so
        // numbers stay the same from one pass to the next as long as the tree does not change.
        picked_->push_back(&node);
        const std::size_t id = picked_->size();
        // The number is the list size after the push, so the first element is 1. It is split into
        // three bytes, low byte in red: 300 = 1 * 256 + 44 gives red 44/255, green 1/255 and blue
        // 0.
        pickColour_ = {float(id & 0xFF) / 255.0f, float((id >> 8) & 0xFF) / 255.0f,
                       float((id >> 16) & 0xFF) / 255.0f, 1.0f};
        // Found by an earlier pass: what lies behind it shows.
        skipped = pickHidden_ && id <= pickHidden_->size() && (*pickHidden_)[id - 1];
    }
    if (node.ShowAxes && !picked_)
        drawAxes();
    // A skipped element is treated as a Dummy, which draws nothing, while its children are still
    // visited below. The casts rely on Kind naming the node's actual class.
    switch (skipped ? TSceneNodeKind::Dummy : node.Kind()) {
    case TSceneNodeKind::Lines: drawLines(static_cast<const TSceneLines &>(node)); break;
    case TSceneNodeKind::Grid: drawGrid(static_cast<const TSceneXYZGrid &>(node)); break;
    case TSceneNodeKind::FlatText: drawText(static_cast<const TSceneFlatText &>(node)); break;
    case TSceneNodeKind::Surface: drawSurface(static_cast<const TSceneSurface &>(node)); break;
    default: break;
    }
    for (int k = 0; k < node.Count(); ++k)
        drawNode(*node.Child(k), world);
}

void TGLSceneDraw::drawAxes()
{
    // One scene unit along each local axis: x red, y green, z blue.
    static const GLfloat ends[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
    static const GLfloat colours[6][4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0.6f, 0, 1},
                                          {0, 0.6f, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    // The white passed here is not seen: the colour array enabled below supplies a colour for each
    // vertex.
    strokeState(1.0f, false, {1.0f, 1.0f, 1.0f, 1.0f});
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glEnableClientState(GL_COLOR_ARRAY);
    gl_.glVertexPointer(3, GL_FLOAT, 0, ends);
    gl_.glColorPointer(4, GL_FLOAT, 0, colours);
    gl_.glDrawArrays(GL_LINES, 0, 6);
    gl_.glDisableClientState(GL_COLOR_ARRAY);
    gl_.glDisableClientState(GL_VERTEX_ARRAY);
}

// Sets the state shared by lines, points and the flat shapes of a picking pass. Lighting, texture
// and alpha test are switched off, so the result does not depend on what was drawn before. The
// colour and the smoothing asked for are ignored while picking.
void TGLSceneDraw::strokeState(float width, bool smooth, const TSceneColor &color)
{
    gl_.glDisable(GL_LIGHTING);
    gl_.glDisable(GL_TEXTURE_2D);
    gl_.glDisable(GL_ALPHA_TEST);
    // OpenGL rejects a width of 0 or less and would keep the previous one, so the width has a
    // small positive floor.
    gl_.glLineWidth(std::max(width, 0.1f));
    if (picked_) {
        // Smoothing or blending would mix the numbered colour with the background, and the pixel
        // would then read back as another number.
        gl_.glDisable(GL_LINE_SMOOTH);
        gl_.glDisable(GL_BLEND);
        gl_.glColor4fv(pickColour_.data());
        return;
    }
    if (smooth) {
        gl_.glEnable(GL_LINE_SMOOTH);
        gl_.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        // Line smoothing puts the edge coverage into alpha, which shows only with blending on.
        // Unsmoothed lines need it only when their own colour is translucent.
        gl_.glEnable(GL_BLEND);
        gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_.glDisable(GL_LINE_SMOOTH);
        if (color[3] < 1.0f) {
            gl_.glEnable(GL_BLEND);
            gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            gl_.glDisable(GL_BLEND);
        }
    }
    gl_.glColor4fv(color.data());
}

void TGLSceneDraw::drawLines(const TSceneLines &lines)
{
    // One node makes no segment. The negated test also refuses a width that is not a number.
    if (lines.Nodes.size() < 2 || !(lines.LineWidth > 0.0f))
        return;
    // A smooth line wider than the driver's limit would be narrowed to it, so such a line gives up
    // smoothing and keeps its width.
    strokeState(lines.LineWidth, lines.AntiAliased && lines.LineWidth <= widestSmoothLine_, lines.LineColor);
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glVertexPointer(3, GL_FLOAT, 0, lines.Nodes.data());
    gl_.glDrawArrays(GL_LINE_STRIP, 0, GLsizei(lines.Nodes.size()));
    gl_.glDisableClientState(GL_VERTEX_ARRAY);
}

// Draws the grid in one plane of the node's local space, with the third coordinate at 0; the
// node's own position moves it along the normal. Each line runs from the first to the last sample
// of the other axis.
void TGLSceneDraw::drawGrid(const TSceneXYZGrid &grid)
{
    if (!(grid.LineWidth > 0.0f))
        return;
    // The two axes of the grid's plane, as indices of x, y, z.
    int a = 0, b = 1;
    const TSceneSamplingScale *scales[3] = {&grid.XSamplingScale, &grid.YSamplingScale,
                                            &grid.ZSamplingScale};
    if (grid.Parts == TSceneXYZGrid::gpYZ)
        a = 1, b = 2;
    else if (grid.Parts == TSceneXYZGrid::gpXZ)
        a = 0, b = 2;
    const std::vector<float> along = TSceneXYZGrid::Samples(*scales[a]);
    const std::vector<float> across = TSceneXYZGrid::Samples(*scales[b]);
    if (along.empty() || across.empty())
        return;
    std::vector<TSceneVector> ends;
    // Two ends per line: 3 samples one way and 4 the other make 7 lines and 14 ends.
    ends.reserve(2 * (along.size() + across.size()));
    auto point = [&](float u, float v) {
        TSceneVector p{0.0f, 0.0f, 0.0f};
        p[std::size_t(a)] = u;
        p[std::size_t(b)] = v;
        return p;
    };
    for (float u : along) {
        ends.push_back(point(u, across.front()));
        ends.push_back(point(u, across.back()));
    }
    for (float v : across) {
        ends.push_back(point(along.front(), v));
        ends.push_back(point(along.back(), v));
    }
    strokeState(grid.LineWidth, grid.AntiAliased && grid.LineWidth <= widestSmoothLine_, grid.LineColor);
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glVertexPointer(3, GL_FLOAT, 0, ends.data());
    gl_.glDrawArrays(GL_LINES, 0, GLsizei(ends.size()));
    gl_.glDisableClientState(GL_VERTEX_ARRAY);
}

// Draws the raster as a textured quad in the node's local plane, one unit per pixel, so the node's
// scale alone sets the visible size.
void TGLSceneDraw::drawText(const TSceneFlatText &text)
{
    const QImage &raster = text.Raster();
    if (raster.isNull())
        return;
    // Requested before the picking branch too, which marks the texture as used, so a picking frame
    // does not make EndFrame drop it.
    const GLuint id = textures_.Texture(gl_, raster);
    const float w = float(raster.width()), h = float(raster.height());
    // For a raster 200 wide, centred text spans -100 to 100, right-justified text -200 to 0, and
    // other text 0 to 200.
    const float x0 = text.Alignment == TSceneFlatText::taCenter         ? -w / 2.0f
                     : text.Alignment == TSceneFlatText::taRightJustify ? -w
                                                                        : 0.0f;
    // The local y axis points up. For a height of 50, tlCenter spans -25 to 25, tlTop hangs from 0
    // down to -50, and other layouts stand on 0.
    const float y0 = text.Layout == TSceneFlatText::tlCenter ? -h / 2.0f
                     : text.Layout == TSceneFlatText::tlTop  ? -h
                                                             : 0.0f;
    const GLfloat corners[4][3] = {{x0, y0, 0.0f}, {x0 + w, y0, 0.0f}, {x0 + w, y0 + h, 0.0f}, {x0, y0 + h, 0.0f}};
    if (picked_) {
        // A text is picked anywhere in its box, between its letters too.
        strokeState(1.0f, false, pickColour_);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        gl_.glVertexPointer(3, GL_FLOAT, 0, corners);
        gl_.glDrawArrays(GL_QUADS, 0, 4);
        gl_.glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    // The picture's first row is its top.
    const GLfloat points[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    gl_.glDisable(GL_LIGHTING);
    gl_.glDisable(GL_LINE_SMOOTH);
    if (text.TwoSided) {
        gl_.glDisable(GL_CULL_FACE);
    } else {
        // The corners run counter-clockwise seen from positive z, so that side is the front, and
        // one-sided text vanishes from behind.
        gl_.glEnable(GL_CULL_FACE);
        gl_.glCullFace(GL_BACK);
    }
    gl_.glEnable(GL_TEXTURE_2D);
    gl_.glBindTexture(GL_TEXTURE_2D, id);
    gl_.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the raster is premultiplied
    // Transparent texels leave the depth alone, so that what lies behind shows through.
    gl_.glEnable(GL_ALPHA_TEST);
    gl_.glAlphaFunc(GL_GREATER, 0.0f);
    const TSceneColor &c = text.ModulateColor;
    // The modulating colour must be premultiplied like the raster, because the blend function adds
    // the source as it is. Colour (1, 0.5, 0) with alpha 0.5 is sent as (0.5, 0.25, 0, 0.5).
    gl_.glColor4f(c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]);
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl_.glVertexPointer(3, GL_FLOAT, 0, corners);
    gl_.glTexCoordPointer(2, GL_FLOAT, 0, points);
    gl_.glDrawArrays(GL_QUADS, 0, 4);
    gl_.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl_.glDisableClientState(GL_VERTEX_ARRAY);
    // Culling, texturing and the alpha test are switched off again, so they do not reach the nodes
    // drawn next.
    gl_.glDisable(GL_ALPHA_TEST);
    gl_.glDisable(GL_TEXTURE_2D);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- surfaces

namespace {

// Names the material property that the vertex colours drive under lighting; modes not listed drive
// ambient and diffuse together.
GLenum colorMaterialTarget(THeightFieldColorMode mode)
{
    switch (mode) {
    case hfcmEmission: return GL_EMISSION;
    case hfcmAmbient: return GL_AMBIENT;
    case hfcmDiffuse: return GL_DIFFUSE;
    default: return GL_AMBIENT_AND_DIFFUSE;
    }
}

GLenum polygonMode(TPolygonMode mode)
{
    return mode == pmLines ? GL_LINE : mode == pmPoints ? GL_POINT : GL_FILL;
}

GLint textureEnvMode(TSceneTextureMode mode)
{
    switch (mode) {
    case tmModulate: return GL_MODULATE;
    case tmBlend: return GL_BLEND;
    case tmReplace: return GL_REPLACE;
    default: return GL_DECAL;
    }
}

} // namespace

// Draws the quads of the mesh from its interleaved node array. Position, normal, colour and
// texture coordinates are read from the same TMeshNode records with a common stride. The caller
// makes sure that the field, its nodes and its cells are not empty.
void TGLSceneDraw::drawCells(const TSceneSurface &node)
{
    const TSurfaceMesh &m = node.Field->Mesh();
    const TMeshSurfaceState &s = m.Surface;
    const TSceneMaterial &material = node.Material;
    const GLsizei stride = GLsizei(sizeof(TMeshNode));
    const TMeshNode *first = m.Nodes.data();
    if (picked_) {
        strokeState(1.0f, false, pickColour_);
        gl_.glDisable(GL_CULL_FACE);
        // Wire and point modes are kept while picking, so a click through the gaps of such a
        // surface reaches what lies behind it.
        gl_.glPolygonMode(GL_FRONT_AND_BACK, s.TwoSided ? polygonMode(s.PolygonMode) : GL_FILL);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        gl_.glVertexPointer(3, GL_FLOAT, stride, first->Position.data());
        gl_.glEnable(GL_POLYGON_OFFSET_FILL);
        gl_.glPolygonOffset(1.0f, 1.0f);
        gl_.glDrawElements(GL_QUADS, GLsizei(m.Cells.size()), GL_UNSIGNED_INT, m.Cells.data());
        gl_.glDisable(GL_POLYGON_OFFSET_FILL);
        gl_.glDisableClientState(GL_VERTEX_ARRAY);
        gl_.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        return;
    }
    if (s.LightingOff)
        gl_.glDisable(GL_LIGHTING);
    else
        gl_.glEnable(GL_LIGHTING);
    // With two-sided lighting the back faces are lit with reversed normals; otherwise they would
    // be shaded as if seen from the front.
    gl_.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, s.TwoSided ? GL_TRUE : GL_FALSE);
    if (s.TwoSided) {
        gl_.glDisable(GL_CULL_FACE);
        gl_.glPolygonMode(GL_FRONT_AND_BACK, polygonMode(s.PolygonMode));
    } else {
        gl_.glEnable(GL_CULL_FACE);
        gl_.glCullFace(GL_BACK);
        gl_.glPolygonMode(GL_FRONT, GL_FILL);
    }
    // Both conditions are needed: a material alpha below 1 has no effect unless the blending mode
    // asks for transparency. A negative alpha counts as 0.
    const bool translucent = material.BlendingMode == bmTransparency && material.FrontDiffuseAlpha < 1.0f;
    const float alpha = translucent ? std::max(0.0f, material.FrontDiffuseAlpha) : 1.0f;
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, alpha};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, alpha};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Material values persist in the context, and colour tracking on an earlier surface may have
    // overwritten them, so they are all set again before tracking is enabled.
    gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    gl_.glColor4f(0.8f, 0.8f, 0.8f, alpha);
    if (s.ColorMaterial) {
        // The target is chosen before tracking is enabled, because enabling at once copies the
        // current colour into whichever property is selected.
        gl_.glColorMaterial(GL_FRONT_AND_BACK, colorMaterialTarget(s.ColorMode));
        gl_.glEnable(GL_COLOR_MATERIAL);
    }
    if (s.Blending || translucent) {
        gl_.glEnable(GL_BLEND);
        gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl_.glEnableClientState(GL_VERTEX_ARRAY);
    gl_.glVertexPointer(3, GL_FLOAT, stride, first->Position.data());
    gl_.glEnableClientState(GL_NORMAL_ARRAY);
    gl_.glNormalPointer(GL_FLOAT, stride, first->Normal.data());
    // The material's transparency reaches coloured nodes through their alpha.
    std::vector<TVector4f> colours;
    if (s.NodeColors) {
        gl_.glEnableClientState(GL_COLOR_ARRAY);
        if (translucent) {
            // A node alpha of 0.8 under a material alpha of 0.5 is drawn at 0.4. The copy is
            // declared outside this block because OpenGL reads client arrays only at the draw
            // call.
            colours.reserve(m.Nodes.size());
            for (const TMeshNode &n : m.Nodes)
                colours.push_back({n.Color[0], n.Color[1], n.Color[2], n.Color[3] * alpha});
            gl_.glColorPointer(4, GL_FLOAT, 0, colours.data());
        } else {
            gl_.glColorPointer(4, GL_FLOAT, stride, first->Color.data());
        }
    }
    // Stays 0, and the surface untextured, without texture coordinates, with texturing off in the
    // material, or with a null picture.
    const GLuint texture = s.TexCoords && material.TextureEnabled
                               ? textures_.Texture(gl_, material.TextureImage)
                               : 0;
    if (texture) {
        gl_.glEnable(GL_TEXTURE_2D);
        gl_.glBindTexture(GL_TEXTURE_2D, texture);
        // Coordinates beyond 0 to 1 repeat the picture. The wrap mode belongs to the texture
        // object, so this replaces the clamping set at upload.
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gl_.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, textureEnvMode(material.TextureMode));
        gl_.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_.glTexCoordPointer(2, GL_FLOAT, stride, &first->Tex.S);
    }
    // The filled cells lie a little behind their own wire frame and the lines drawn on them.
    gl_.glEnable(GL_POLYGON_OFFSET_FILL);
    gl_.glPolygonOffset(1.0f, 1.0f);
    gl_.glDrawElements(GL_QUADS, GLsizei(m.Cells.size()), GL_UNSIGNED_INT, m.Cells.data());
    gl_.glDisable(GL_POLYGON_OFFSET_FILL);
    // Everything enabled above is switched off without asking whether it was used, since disabling
    // an inactive state has no effect.
    gl_.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl_.glDisableClientState(GL_COLOR_ARRAY);
    gl_.glDisableClientState(GL_NORMAL_ARRAY);
    gl_.glDisableClientState(GL_VERTEX_ARRAY);
    gl_.glDisable(GL_TEXTURE_2D);
    gl_.glDisable(GL_COLOR_MATERIAL);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glDisable(GL_LIGHTING);
    gl_.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl_.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

// Draws the layers of a surface from the back up: cells, wire, points, then error bars. The first
// three index the same nodes, so a mesh without nodes draws nothing.
void TGLSceneDraw::drawSurface(const TSceneSurface &node)
{
    if (!node.Field)
        return;
    const TSurfaceMesh &m = node.Field->Mesh();
    if (m.Nodes.empty())
        return;
    if (!m.Cells.empty())
        drawCells(node);
    const GLsizei stride = GLsizei(sizeof(TMeshNode));
    if (!m.WireNodes.empty() && !m.WireEnds.empty()) {
        strokeState(m.Wire.Width, m.Wire.Smoothed(widestSmoothLine_), m.Wire.Color);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        gl_.glVertexPointer(3, GL_FLOAT, stride, m.Nodes.data()->Position.data());
        std::uint32_t start = 0;
        // Each entry is the index just past the end of a strip: ends 4 and 9 give strips 0 to 3
        // and 4 to 8. An empty strip or one reaching beyond the index list is passed over, and the
        // next still starts at its end.
        for (std::uint32_t end : m.WireEnds) {
            if (end > start && end <= m.WireNodes.size())
                gl_.glDrawElements(GL_LINE_STRIP, GLsizei(end - start), GL_UNSIGNED_INT,
                                   m.WireNodes.data() + start);
            start = end;
        }
        gl_.glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (!m.Points.empty()) {
        strokeState(1.0f, false, m.PointStyle.Color);
        // A point size of 0 or less is rejected by OpenGL, hence the floor, as for line widths.
        gl_.glPointSize(std::max(m.PointStyle.Width, 0.1f));
        if (m.PointStyle.AntiAliased && !picked_)
            gl_.glEnable(GL_POINT_SMOOTH);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        gl_.glVertexPointer(3, GL_FLOAT, stride, m.Nodes.data()->Position.data());
        gl_.glDrawElements(GL_POINTS, GLsizei(m.Points.size()), GL_UNSIGNED_INT, m.Points.data());
        gl_.glDisableClientState(GL_VERTEX_ARRAY);
        gl_.glDisable(GL_POINT_SMOOTH);
    }
    if (!m.ErrorBars.empty()) {
        strokeState(m.Errors.Width, m.Errors.Smoothed(widestSmoothLine_), m.Errors.Color);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        // Error bars carry their own packed vertices, two per segment, so they use stride 0 and no
        // indices.
        gl_.glVertexPointer(3, GL_FLOAT, 0, m.ErrorBars.data());
        gl_.glDrawArrays(GL_LINES, 0, GLsizei(m.ErrorBars.size()));
        gl_.glDisableClientState(GL_VERTEX_ARRAY);
    }
    // strokeState may have left blending and line smoothing on for the last layer, so both are
    // switched off before the next node.
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_LINE_SMOOTH);
}

} // namespace jorvane
