/*
 * Turns a scene's camera into an eye, a view matrix and a frustum, and maps scene points to the
 * picture through them. SceneViewOf runs the chain in that order, because the eye's distance to
 * the target sets the near and far planes. The orbit function stands apart: it turns a position
 * relative to the target and leaves the camera alone.
 */
#include "graph3d/scene/sceneview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// Half the width of the view, per unit of distance, along the wider side of the picture at
// scene scale 1 (perspective), and the half width in scene units (orthogonal projections,
// whose scene scale is the camera scale over 11.5).
constexpr float PerspectiveHalfWidth = 0.5f;
constexpr float OrthogonalHalfWidth = 0.55f;

} // namespace

TSceneEye SceneCameraEye(const TSceneCamera &c)
{
    TSceneEye e;
    e.Eye = c.Position;
    const TSceneVector target = c.TargetObject ? c.TargetObject->AbsolutePosition() : TSceneVector{};
    e.Forward = target - e.Eye;
    e.Distance = SceneLength(e.Forward);
    // A camera at its target keeps the direction it had.
    if (!(e.Distance > 1e-6f) || !std::isfinite(e.Distance)) {
        e.Forward = c.Direction;
        e.Distance = 1.0f;
    }
    return e;
}

TSceneMatrix SceneLookAt(const TSceneVector &eye, const TSceneVector &forwardWanted, const TSceneVector &upWanted)
{
    TSceneVector f = forwardWanted;
    if (!SceneNormalize(f))
        f = {-1.0f, 0.0f, 0.0f};
    TSceneVector s = SceneCross(f, upWanted);
    if (!SceneNormalize(s)) {
        // An up vector parallel to the view gives no sideways direction, so an axis well away from
        // f replaces it. Looking straight down, f = (0, 0, -1) takes the y axis and s becomes (1,
        // 0, 0).
        s = SceneCross(f, std::fabs(f[2]) < 0.9f ? TSceneVector{0, 0, 1} : TSceneVector{0, 1, 0});
        SceneNormalize(s);
    }
    // Needs no normalizing, as s and f are perpendicular unit vectors.
    const TSceneVector u = SceneCross(s, f);
    return {s[0], u[0], -f[0], 0.0f, s[1], u[1], -f[1], 0.0f, s[2], u[2], -f[2], 0.0f,
            -SceneDot(s, eye), -SceneDot(u, eye), SceneDot(f, eye), 1.0f};
}

TSceneFrustum SceneTileFrustum(const TSceneCamera &c, float distance, int W, int H, int x, int y, int w, int h)
{
    TSceneFrustum f;
    float scale = c.SceneScale;
    if (!(scale > 0.0f) || !std::isfinite(scale))
        scale = 1.0f;
    W = std::max(W, 1);
    H = std::max(H, 1);
    f.Orthogonal = c.CameraStyle == csOrthogonal || c.CameraStyle == csOrtho2D;
    const float nearPlane = f.Orthogonal ? -(distance + 1000.0f) : std::max(0.01f, distance / 1000.0f);
    const float farPlane = c.CameraStyle == csInfinitePerspective ? distance * 1.0e5f + 1.0e4f
                                                                   : distance * 100.0f + 1000.0f;
    // A perspective window is measured at the near plane, hence the factor. At distance 10 and
    // scale 1 the near plane is 0.01 and half is 0.005, which widens to 5 at the target.
    const float half = f.Orthogonal ? OrthogonalHalfWidth / scale : nearPlane * PerspectiveHalfWidth / scale;
    const float wider = float(std::max(W, H));
    const float hx = half * float(W) / wider, hy = half * float(H) / wider;
    // The tile's share of the whole view; picture rows run downwards, OpenGL's upwards.
    f.Left = -hx + 2.0f * hx * float(x) / float(W);
    f.Right = -hx + 2.0f * hx * float(x + w) / float(W);
    // The tile's last row gives the bottom edge: with H = 400, y = 0 and h = 100, Bottom is hy / 2
    // and Top is hy.
    f.Bottom = -hy + 2.0f * hy * float(H - (y + h)) / float(H);
    f.Top = -hy + 2.0f * hy * float(H - y) / float(H);
    if (f.Orthogonal) {
        f.Near = nearPlane;
        f.Far = -nearPlane;
    } else {
        f.Near = std::fabs(nearPlane);
        f.Far = farPlane;
    }
    return f;
}

TSceneView SceneViewOf(const TScene3D &scene, int W, int H)
{
    TSceneView v;
    v.Width = std::max(W, 1);
    v.Height = std::max(H, 1);
    const TSceneEye e = SceneCameraEye(scene.Camera);
    const TSceneMatrix look = SceneLookAt(e.Eye, e.Forward, scene.Camera.Up);
    // QMatrix4x4 reads its values row by row; the scene's matrices are column-major.
    v.View = QMatrix4x4(look.data()).transposed();
    const TSceneFrustum f = SceneTileFrustum(scene.Camera, e.Distance, v.Width, v.Height, 0, 0, v.Width, v.Height);
    if (f.Orthogonal)
        v.Projection.ortho(f.Left, f.Right, f.Bottom, f.Top, f.Near, f.Far);
    else
        v.Projection.frustum(f.Left, f.Right, f.Bottom, f.Top, f.Near, f.Far);
    return v;
}

bool TSceneView::ProjectUp(const TSceneVector &p, QPointF &window) const
{
    const QVector4D clip = Projection * View * QVector4D(p[0], p[1], p[2], 1.0f);
    // Only a w near zero or not finite is refused. A point behind a perspective eye has a negative
    // w and still projects, so true does not mean visible.
    if (!(std::fabs(clip.w()) > 1e-12f) || !std::isfinite(clip.w()))
        return false;
    const float nx = clip.x() / clip.w(), ny = clip.y() / clip.w();
    window = QPointF((double(nx) + 1.0) * 0.5 * Width, (double(ny) + 1.0) * 0.5 * Height);
    return std::isfinite(window.x()) && std::isfinite(window.y());
}

TSceneVector SceneOrbitAboutTarget(const TSceneVector &relative, float pitchDegrees, float turnDegrees,
                                   float phiAtPole)
{
    const double x = relative[0], y = relative[1], z = relative[2];
    const double r = std::sqrt(x * x + y * y + z * z);
    if (!(r > 0) || !std::isfinite(r))
        return relative;
    constexpr double degree = std::numbers::pi / 180.0;
    const double teta = std::acos(std::clamp(z / r, -1.0, 1.0));
    // The exact test for 0 works with the forced s below: the sine of the double nearest pi is
    // about 1.2e-16, which would leave a tiny x and a meaningless turn after reaching the lower
    // pole.
    const double phi = x == 0 && y == 0 ? double(phiAtPole) : std::atan2(y, x);
    const double t = std::clamp(teta + double(pitchDegrees) * degree, 0.0, std::numbers::pi);
    const double p = phi + double(turnDegrees) * degree;
    // At a pole the position lies on the axis exactly.
    const double s = t == 0.0 || t == std::numbers::pi ? 0.0 : std::sin(t);
    return {float(r * s * std::cos(p)), float(r * s * std::sin(p)), float(r * std::cos(t))};
}

} // namespace jorvane
