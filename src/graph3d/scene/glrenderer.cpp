#include "graph3d/scene/glrenderer.h"

#include "graph3d/scene/glscenedraw.h"
#include "graph3d/scene/scene3d.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cstring>
#include <memory>

#ifndef GL_MAX_RENDERBUFFER_SIZE
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8
#endif

namespace jorvane {

TRender3DState &render3DState()
{
    static TRender3DState state;
    return state;
}

namespace {

// A framebuffer larger than this many pixels is not kept after its render (a printer picture).
constexpr int KeptFramebufferPixels = 2048 * 2048;
// Tiles stay within this side whatever the driver allows: a multisampled framebuffer of that
// size already takes hundreds of megabytes.
constexpr int LargestTile = 4096;

struct GLMachine {
    std::unique_ptr<QOffscreenSurface> Surface;
    std::unique_ptr<QOpenGLContext> Context;
    QOpenGLFunctions_2_1 *GL = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> Fbo;
    int MaxRenderbuffer = 0;
    bool Failed = false;
    bool Rendering = false;
    TGLTextureCache Textures;
};

// Made on first use and never destroyed with the other statics: the context goes before the
// application does (Release, run by the application's destructor).
GLMachine &machine()
{
    static GLMachine *m = new GLMachine;
    return *m;
}

// The offscreen and minimal platforms borrow the X display's OpenGL when a display is there:
// a run on them draws no 3D picture at all, so that what it shows never depends on a display.
bool platformDrawsOpenGL()
{
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

bool makeContext(GLMachine &m)
{
    if (m.Context)
        return true;
    if (m.Failed || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !platformDrawsOpenGL())
        return false;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get())) {
        m.Failed = true;
        return false;
    }
    QOpenGLFunctions_2_1 *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context.get());
    if (!gl || !gl->initializeOpenGLFunctions()) {
        context->doneCurrent();
        m.Failed = true;
        return false;
    }
    GLint largest = 0;
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    GLint viewport[2] = {0, 0};
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    m.MaxRenderbuffer = std::max(1, std::min({int(largest), int(viewport[0]), int(viewport[1])}));
    context->doneCurrent();
    m.Surface = std::move(surface);
    m.Context = std::move(context);
    m.GL = gl;
    qAddPostRoutine(&TSceneRenderer::Release);
    return true;
}

// The framebuffer of one tile, made again when its size changes.
QOpenGLFramebufferObject *framebuffer(GLMachine &m, int w, int h)
{
    if (m.Fbo && m.Fbo->width() == w && m.Fbo->height() == h)
        return m.Fbo.get();
    m.Fbo.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(4);
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
    if (!fbo->isValid())
        return nullptr;
    m.Fbo = std::move(fbo);
    return m.Fbo.get();
}

// Copies the read-back of a tile into the picture at (x, y).
void copyTile(const QImage &tile, QImage &target, int x, int y)
{
    QImage source = tile;
    if (source.format() != QImage::Format_ARGB32_Premultiplied && source.format() != QImage::Format_RGB32
        && source.format() != QImage::Format_ARGB32)
        source = source.convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(source.height(), target.height() - y);
    const int bytes = std::min(source.width(), target.width() - x) * 4;
    for (int r = 0; r < rows; ++r) {
        auto *to = reinterpret_cast<quint32 *>(target.scanLine(y + r)) + x;
        std::memcpy(to, source.constScanLine(r), std::size_t(bytes));
        // The picture is opaque: the alpha byte is forced, whatever the driver left there.
        for (int k = 0; k < bytes / 4; ++k)
            to[k] |= 0xFF000000u;
    }
}

// The rendering flag for the life of the object.
class RenderingScope {
public:
    explicit RenderingScope(GLMachine &m) : m_(m) { m_.Rendering = true; }
    ~RenderingScope()
    {
        m_.Rendering = false;
        if (m_.Context)
            m_.Context->doneCurrent();
    }

private:
    GLMachine &m_;
};

} // namespace

bool TSceneRenderer::Render(const TScene3D &scene, QImage &target)
{
    if (target.isNull())
        return true;
    GLMachine &m = machine();
    if (render3DState().ForceFailure || !makeContext(m))
        return false;
    if (target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    if (!m.Context->makeCurrent(m.Surface.get()))
        return false;
    RenderingScope rendering(m);
    const int W = target.width(), H = target.height();
    int tile = std::min(m.MaxRenderbuffer, LargestTile);
    if (render3DState().MaxTileSize > 0)
        tile = std::min(tile, render3DState().MaxTileSize);
    TGLSceneDraw draw(*m.GL, m.Textures, scene, W, H);
    m.Textures.BeginFrame();
    for (int ty = 0; ty < H; ty += tile) {
        for (int tx = 0; tx < W; tx += tile) {
            const int tw = std::min(tile, W - tx), th = std::min(tile, H - ty);
            QOpenGLFramebufferObject *fbo = framebuffer(m, tw, th);
            if (!fbo || !fbo->bind()) {
                m.Textures.EndFrame(*m.GL);
                return false;
            }
            draw.DrawTile(tx, ty, tw, th);
            fbo->release();
            copyTile(fbo->toImage(true), target, tx, ty);
        }
    }
    m.Textures.EndFrame(*m.GL);
    if (m.Fbo && qint64(m.Fbo->width()) * m.Fbo->height() > KeptFramebufferPixels)
        m.Fbo.reset();
    return true;
}

bool TSceneRenderer::Rendering() { return machine().Rendering; }

int TSceneRenderer::MaxRenderbufferSize() { return machine().MaxRenderbuffer; }

void TSceneRenderer::Release()
{
    GLMachine &m = machine();
    if (m.Context && m.Surface && m.Context->makeCurrent(m.Surface.get())) {
        m.Fbo.reset();
        m.Textures.Clear(*m.GL);
        m.Context->doneCurrent();
    }
    m.Fbo.reset();
    m.Context.reset();
    m.Surface.reset();
    m.GL = nullptr;
    m.Failed = false;
}

} // namespace jorvane
