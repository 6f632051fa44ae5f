// The off-screen render of a scene: what a camera sees, tiles that add up to the whole
// picture, and a machine without OpenGL.
#include "gl3dfixture.h"

#include "graph3d/scene/scene3d.h"

#include <QImage>

namespace jorvane {
namespace {

class GLRendererTest : public GL3DTest {
protected:
    void SetUp() override
    {
        GL3DTest::SetUp();
        if (IsSkipped())
            return;
        // An empty stage: the frame hidden, the camera on the z axis looking down at the origin.
        scene = std::make_unique<TScene3D>();
        scene->Repere->Visible = false;
        scene->BackgroundColor = clGray;
        scene->Camera.Position = {0.0f, 0.0f, 10.0f};
        scene->Camera.Up = {0.0f, 1.0f, 0.0f};
        scene->Camera.Direction = {0.0f, 0.0f, -1.0f};
    }
    // A line from (-1, 0, 0) to (1, 0, 0) in a node of its own.
    TSceneLines *addLine(TColor colour, float width = 3.0f)
    {
        auto *line = scene->Root.AddNewChild<TSceneLines>();
        line->LineColor = SceneColorOf(colour);
        line->LineWidth = width;
        line->SetUp({0.0f, 1.0f, 0.0f});
        line->SetDirection({1.0f, 0.0f, 0.0f}); // the nodes' z runs along world x
        line->AddNode(0.0f, 0.0f, -1.0f);
        line->AddNode(0.0f, 0.0f, 1.0f);
        return line;
    }
    QImage render(int w, int h)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::black);
        EXPECT_TRUE(TSceneRenderer::Render(*scene, picture));
        return picture;
    }
    std::unique_ptr<TScene3D> scene;
};

TColor at(const QImage &img, int x, int y) { return PixelToColor(img.pixel(x, y)); }

TEST_F(GLRendererTest, AnEmptySceneIsItsBackgroundAndTheCameraLooksAtItsTarget)
{
    const QImage empty = render(64, 48);
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(at(empty, x, y), clGray) << x << "," << y;

    // Perspective: half the picture's width shows half a scene unit per unit of distance, so
    // at distance 10 the line of length 2 covers the middle fifth of each half.
    addLine(clRed);
    const QImage line = render(200, 100);
    EXPECT_EQ(at(line, 100, 50), clRed);
    EXPECT_EQ(at(line, 100 + 15, 50), clRed);
    EXPECT_EQ(at(line, 100 - 15, 50), clRed);
    EXPECT_EQ(at(line, 100 + 25, 50), clGray);
    EXPECT_EQ(at(line, 100, 30), clGray);

    // The target moved right: the line is seen to the left.
    scene->Target->Position = {0.5f, 0.0f, 0.0f};
    scene->Camera.Position = {0.5f, 0.0f, 10.0f};
    const QImage moved = render(200, 100);
    EXPECT_EQ(at(moved, 100 - 25, 50), clRed);
    EXPECT_EQ(at(moved, 100 + 15, 50), clGray);

    // A camera at its target keeps the direction it had, and draws.
    scene->Camera.Position = scene->Target->Position;
    scene->Camera.Position[2] += 0.0f;
    render(40, 30);
}

TEST_F(GLRendererTest, ScaleZoomsAndOrthogonalProjectionsKeepSizesAtAnyDistance)
{
    addLine(clBlue);
    scene->Camera.SceneScale = 2.0f;
    const QImage zoomed = render(200, 100);
    EXPECT_EQ(at(zoomed, 100 + 35, 50), clBlue); // twice as long: up to 40 pixels from the middle
    EXPECT_EQ(at(zoomed, 100 + 45, 50), clGray);

    scene->Camera.CameraStyle = csOrthogonal;
    scene->Camera.SceneScale = 1.0f;
    const QImage near = render(200, 100);
    scene->Camera.Position = {0.0f, 0.0f, 40.0f};
    const QImage far = render(200, 100);
    EXPECT_EQ(near, far);
}

TEST_F(GLRendererTest, TilesMakeTheSamePictureAsOneFramebuffer)
{
    addLine(clRed, 5.0f);
    auto *text = scene->Root.AddNewChild<TSceneFlatText>();
    TSceneBitmapFont font;
    text->BitmapFont = &font;
    text->Text = QStringLiteral("Jorvane");
    text->Scale = {0.02f, 0.02f, 0.02f};
    text->Alignment = TSceneFlatText::taCenter;
    text->Layout = TSceneFlatText::tlCenter;
    text->ModulateColor = SceneColorOf(clYellow);
    text->Position = {0.0f, 1.0f, 0.0f};
    const QImage whole = render(300, 200);
    render3DState().MaxTileSize = 64;
    const QImage tiled = render(300, 200);
    ASSERT_EQ(tiled.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += whole.pixel(x, y) != tiled.pixel(x, y);
    // Tile edges may round a few edge pixels of the smoothed line and text differently.
    EXPECT_LE(differing, whole.width() * whole.height() / 200);
    // The text shows yellow above the line.
    bool yellow = false;
    for (int x = 100; x < 200 && !yellow; ++x)
        for (int y = 40; y < 100 && !yellow; ++y)
            yellow = at(whole, x, y) == clYellow;
    EXPECT_TRUE(yellow);
}

TEST_F(GLRendererTest, WithoutOpenGLNothingIsDrawnAndThePictureStaysAsItWas)
{
    addLine(clRed);
    render3DState().ForceFailure = true;
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QImage before = picture;
    EXPECT_FALSE(TSceneRenderer::Render(*scene, picture));
    EXPECT_EQ(picture, before);
    EXPECT_FALSE(TSceneRenderer::Rendering());
    render3DState().ForceFailure = false;
    EXPECT_TRUE(TSceneRenderer::Render(*scene, picture));
    EXPECT_GE(TSceneRenderer::MaxRenderbufferSize(), 64);
}

} // namespace
} // namespace jorvane
