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
#include <vector>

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
    // The single-sampled copy of the tile that is read back.
    std::unique_ptr<QOpenGLFramebufferObject> Resolve;
    // The samples asked for the tile's framebuffer (the driver may give others).
    int FboSamples = 0;
    std::vector<quint32> Pixels;
    // The small plain framebuffer of the picking pass.
    std::unique_ptr<QOpenGLFramebufferObject> PickFbo;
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

// The framebuffers of one tile (the multisampled one drawn into, the one it resolves into),
// made again when the tile's size changes.
QOpenGLFramebufferObject *framebuffer(GLMachine &m, int w, int h, int samples)
{
    if (m.Fbo && m.Resolve && m.Fbo->width() == w && m.Fbo->height() == h && m.FboSamples == samples)
        return m.Fbo.get();
    m.Fbo.reset();
    m.Resolve.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(samples);
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
    auto resolve = std::make_unique<QOpenGLFramebufferObject>(w, h);
    if (!fbo->isValid() || !resolve->isValid())
        return nullptr;
    m.Fbo = std::move(fbo);
    m.Resolve = std::move(resolve);
    m.FboSamples = samples;
    return m.Fbo.get();
}

// The drawn tile resolved and read into the picture at (x, y); OpenGL's rows run upwards.
bool readTile(GLMachine &m, QImage &target, int x, int y)
{
    const int w = m.Fbo->width(), h = m.Fbo->height();
    QOpenGLFramebufferObject::blitFramebuffer(m.Resolve.get(), m.Fbo.get());
    if (!m.Resolve->bind())
        return false;
    m.Pixels.resize(std::size_t(w) * std::size_t(h));
    m.GL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    m.GL->glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, m.Pixels.data());
    m.Resolve->release();
    const int rows = std::min(h, target.height() - y);
    const int columns = std::min(w, target.width() - x);
    for (int r = 0; r < rows; ++r) {
        const quint32 *from = m.Pixels.data() + std::size_t(h - 1 - r) * std::size_t(w);
        auto *to = reinterpret_cast<quint32 *>(target.scanLine(y + r)) + x;
        // The picture is opaque: the alpha byte is forced, whatever the driver left there.
        for (int k = 0; k < columns; ++k)
            to[k] = from[k] | 0xFF000000u;
    }
    return true;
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

bool TSceneRenderer::Render(const TScene3D &scene, QImage &target, bool draft)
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
            QOpenGLFramebufferObject *fbo = framebuffer(m, tw, th, draft ? 0 : 4);
            if (!fbo || !fbo->bind()) {
                m.Textures.EndFrame(*m.GL);
                return false;
            }
            draw.DrawTile(tx, ty, tw, th);
            fbo->release();
            if (!readTile(m, target, tx, ty)) {
                m.Textures.EndFrame(*m.GL);
                return false;
            }
        }
    }
    m.Textures.EndFrame(*m.GL);
    if (m.Fbo && qint64(m.Fbo->width()) * m.Fbo->height() > KeptFramebufferPixels) {
        m.Fbo.reset();
        m.Resolve.reset();
        m.Pixels = std::vector<quint32>();
    }
    return true;
}

bool TSceneRenderer::Pick(const TScene3D &scene, int W, int H, const QRect &rect, int maxCount,
                          bool throughAll, std::vector<const TSceneNode *> &found)
{
    found.clear();
    const QRect area = rect.intersected(QRect(0, 0, W, H));
    if (area.isEmpty() || maxCount <= 0)
        return true;
    GLMachine &m = machine();
    if (render3DState().ForceFailure || !makeContext(m) || !m.Context->makeCurrent(m.Surface.get()))
        return false;
    RenderingScope rendering(m);
    const int w = area.width(), h = area.height();
    if (!m.PickFbo || m.PickFbo->width() != w || m.PickFbo->height() != h) {
        m.PickFbo.reset();
        auto fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, QOpenGLFramebufferObject::Depth);
        if (!fbo->isValid())
            return false;
        m.PickFbo = std::move(fbo);
    }
    if (!m.PickFbo->bind())
        return false;
    // Each pass leaves out what the earlier ones found, so that elements hidden behind others
    // are found too, up to the count asked for.
    std::vector<bool> hidden;
    std::vector<quint32> pixels(std::size_t(w) * std::size_t(h));
    m.Textures.BeginFrame();
    for (;;) {
        std::vector<const TSceneNode *> drawn;
        TGLSceneDraw draw(*m.GL, m.Textures, scene, W, H, &drawn, &hidden);
        draw.DrawTile(area.x(), area.y(), w, h);
        m.GL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        m.GL->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        hidden.resize(drawn.size(), false);
        // The colour's bytes are red, green, blue in memory order: the number, low byte first.
        std::vector<bool> seen(drawn.size() + 1, false);
        for (quint32 pixel : pixels) {
            const auto *b = reinterpret_cast<const unsigned char *>(&pixel);
            const std::size_t id = std::size_t(b[0]) | (std::size_t(b[1]) << 8) | (std::size_t(b[2]) << 16);
            if (id >= 1 && id <= drawn.size())
                seen[id] = true;
        }
        bool more = false;
        for (std::size_t id = 1; id < seen.size() && int(found.size()) < maxCount; ++id)
            if (seen[id] && !hidden[id - 1]) {
                hidden[id - 1] = true;
                found.push_back(drawn[id - 1]);
                more = true;
            }
        if (!more || !throughAll || int(found.size()) >= maxCount)
            break;
    }
    m.PickFbo->release();
    m.Textures.EndFrame(*m.GL);
    return true;
}

bool TSceneRenderer::Rendering() { return machine().Rendering || render3DState().Preparing; }

int TSceneRenderer::MaxRenderbufferSize() { return machine().MaxRenderbuffer; }

void TSceneRenderer::Release()
{
    GLMachine &m = machine();
    if (m.Context && m.Surface && m.Context->makeCurrent(m.Surface.get())) {
        m.Fbo.reset();
        m.Resolve.reset();
        m.PickFbo.reset();
        m.Textures.Clear(*m.GL);
        m.Context->doneCurrent();
    }
    m.Fbo.reset();
    m.Resolve.reset();
    m.PickFbo.reset();
    m.Context.reset();
    m.Surface.reset();
    m.GL = nullptr;
    m.Failed = false;
}

} // namespace jorvane
