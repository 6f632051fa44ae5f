// The nodes of the 3D scene: the frame rule (local z along the direction, y along the up
// vector, x = up × direction), children placed in their parent's frame and kept in order,
// grid samples and text rasters.
#include "graph3dfixture.h"

#include "graph3d/scene/scene3d.h"

namespace jorvane {
namespace {

void expectNear(const TSceneVector &a, const TSceneVector &b)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[std::size_t(k)], b[std::size_t(k)], 1e-5f) << k;
}

TEST(SceneNodeTest, ChildrenArePlacedInTheFrameOfTheirParent)
{
    TSceneNode root;
    auto *parent = root.AddNewChild<TSceneNode>(QStringLiteral("parent"));
    parent->Position = {10.0f, 0.0f, 0.0f};
    parent->SetUp({0.0f, 1.0f, 0.0f});
    parent->SetDirection({1.0f, 0.0f, 0.0f});
    TSceneVector x, y, z;
    parent->FrameAxes(x, y, z);
    expectNear(z, {1.0f, 0.0f, 0.0f});
    expectNear(y, {0.0f, 1.0f, 0.0f});
    expectNear(x, SceneCross(y, z)); // (0, 0, -1)
    auto *child = parent->AddNewChild<TSceneNode>(QStringLiteral("child"));
    child->Position = {1.0f, 2.0f, 3.0f};
    // 1 x + 2 y + 3 z from the parent's origin.
    expectNear(child->AbsolutePosition(), {13.0f, 2.0f, -1.0f});
    parent->Scale = {2.0f, 2.0f, 2.0f};
    expectNear(child->AbsolutePosition(), {16.0f, 4.0f, -2.0f});
    EXPECT_EQ(root.FindNode(QStringLiteral("child")), child);

    // An up vector that is not across the direction: the direction is kept, the frame stays
    // orthonormal; one along it still gives a frame.
    for (const TSceneVector up : {TSceneVector{0.5f, 1.0f, 0.0f}, TSceneVector{2.0f, 0.0f, 0.0f}}) {
        parent->SetUp(up);
        parent->FrameAxes(x, y, z);
        expectNear(z, {1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(SceneDot(x, y), 0.0f, 1e-6f);
        EXPECT_NEAR(SceneLength(x), 1.0f, 1e-6f);
        EXPECT_NEAR(SceneLength(y), 1.0f, 1e-6f);
        expectNear(SceneCross(x, y), z);
    }
}

TEST(SceneNodeTest, ChildrenKeepTheirOrderWhenMovedOrTaken)
{
    TSceneNode root;
    TSceneNode *n[4];
    for (int k = 0; k < 4; ++k)
        n[k] = root.AddNewChild<TSceneNode>(QString::number(k));
    root.MoveChild(3, 0);
    root.MoveChild(1, 3);
    const TSceneNode *expected[4] = {n[3], n[1], n[2], n[0]};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(root.Child(k), expected[k]) << k;
    std::unique_ptr<TSceneNode> taken = root.TakeChild(n[1]);
    EXPECT_EQ(taken.get(), n[1]);
    EXPECT_EQ(taken->Parent(), nullptr);
    EXPECT_EQ(root.Count(), 3);
    EXPECT_EQ(root.TakeChild(n[1]), nullptr);
    n[2]->Visible = false;
    auto *inner = n[2]->AddNewChild<TSceneNode>();
    EXPECT_FALSE(inner->ShownInScene());
    EXPECT_TRUE(n[0]->ShownInScene());
}

TEST(SceneNodeTest, GridSamplesStopWhereNoGridCanBeDrawn)
{
    EXPECT_EQ(TSceneXYZGrid::Samples({-4.0f, 4.0f, 0.4f}).size(), 21u);
    EXPECT_NEAR(TSceneXYZGrid::Samples({-4.0f, 4.0f, 0.4f}).back(), 4.0f, 1e-5f);
    EXPECT_EQ(TSceneXYZGrid::Samples({0.0f, 1.0f, 0.3f}).size(), 4u);
    EXPECT_TRUE(TSceneXYZGrid::Samples({-4.0f, 4.0f, 0.0f}).empty());
    EXPECT_TRUE(TSceneXYZGrid::Samples({4.0f, -4.0f, 0.4f}).empty());
    EXPECT_TRUE(TSceneXYZGrid::Samples({0.0f, 1.0e6f, 1.0e-3f}).empty());
    EXPECT_TRUE(TSceneXYZGrid::Samples({0.0f, std::numeric_limits<float>::infinity(), 1.0f}).empty());
}

TEST(SceneNodeTest, AFlatTextIsRasteredAgainWhenItsTextOrFontChanges)
{
    graph3dTestApplication();
    TSceneFlatText text;
    EXPECT_TRUE(text.Raster().isNull());
    TSceneBitmapFont font;
    text.BitmapFont = &font;
    text.Text = QStringLiteral("X");
    const QImage one = text.Raster();
    ASSERT_FALSE(one.isNull());
    EXPECT_GE(one.height(), font.PixelHeight);
    EXPECT_EQ(text.Raster().cacheKey(), one.cacheKey()); // nothing changed: the same raster
    text.Text = QStringLiteral("XXXX");
    EXPECT_GT(text.Raster().width(), 2 * one.width());
    const qint64 key = text.Raster().cacheKey();
    font.Style = 0;
    EXPECT_NE(text.Raster().cacheKey(), key);
}

} // namespace
} // namespace jorvane
