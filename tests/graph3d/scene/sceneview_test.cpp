// The camera's view of the scene: points projected as a pinhole camera sees them, and the
// orbit of the camera about its target checked against spherical coordinates.
#include "graph3d/scene/sceneview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace jorvane {
namespace {

constexpr double Degree = std::numbers::pi / 180.0;

TEST(SceneViewTest, APerspectiveCameraProjectsAsAPinhole)
{
    TScene3D scene;
    scene.Camera.Position = {0, 0, 10};
    scene.Camera.Up = {0, 1, 0};
    scene.Camera.SceneScale = 1;
    // At scale 1 the wider side spans 0.5 unit per unit of distance on each side: at 10 units
    // away, 5 units to the picture's edge, 200 pixels for a 400 × 200 picture.
    const TSceneView view = SceneViewOf(scene, 400, 200);
    const struct {
        TSceneVector Point;
        double X, Y;
    } cases[] = {
        {{0, 0, 0}, 200, 100},
        {{1, 0, 0}, 240, 100},
        {{0, 1, 0}, 200, 140},
        {{-2.5, -1.25, 0}, 100, 50},
        {{1, 0, 5}, 280, 100}, // twice nearer, twice as far from the middle
    };
    for (const auto &c : cases) {
        QPointF at;
        ASSERT_TRUE(view.ProjectUp(c.Point, at));
        EXPECT_NEAR(at.x(), c.X, 1e-3) << c.Point[0] << ' ' << c.Point[1] << ' ' << c.Point[2];
        EXPECT_NEAR(at.y(), c.Y, 1e-3);
    }
}

TEST(SceneViewTest, TheOrbitTurnsAboutTheVerticalAndReachesAPoleWithoutPassingIt)
{
    const double r0 = std::sqrt(8.0 * 8 + 8 * 8 + 6 * 6);
    const double teta0 = std::acos(6.0 / r0), phi0 = std::numbers::pi / 4;
    const struct {
        float Pitch, Turn;
        double Teta, Phi;
    } cases[] = {
        {-30, -60, teta0 - 30 * Degree, phi0 - 60 * Degree},
        {10, 90, teta0 + 10 * Degree, phi0 + 90 * Degree},
        {-90, 0, 0, phi0},                       // stops on the top pole
        {200, 0, std::numbers::pi, phi0},        // and on the bottom one
    };
    for (const auto &c : cases) {
        const TSceneVector p = SceneOrbitAboutTarget({8, 8, 6}, c.Pitch, c.Turn, 0);
        const double x = c.Teta == 0 || c.Teta == std::numbers::pi ? 0 : r0 * std::sin(c.Teta) * std::cos(c.Phi);
        const double y = c.Teta == 0 || c.Teta == std::numbers::pi ? 0 : r0 * std::sin(c.Teta) * std::sin(c.Phi);
        EXPECT_NEAR(p[0], x, 1e-4) << c.Pitch << ' ' << c.Turn;
        EXPECT_NEAR(p[1], y, 1e-4);
        EXPECT_NEAR(p[2], r0 * std::cos(c.Teta), 1e-4);
    }
    // From a pole the turn starts where the camera came from.
    const TSceneVector down = SceneOrbitAboutTarget({0, 0, 5}, 90, 30, float(60 * Degree));
    EXPECT_NEAR(down[0], 5 * std::cos(90 * Degree), 1e-5);
    EXPECT_NEAR(down[1], 5 * std::sin(90 * Degree), 1e-5);
    EXPECT_NEAR(down[2], 0, 1e-5);
}

} // namespace
} // namespace jorvane
