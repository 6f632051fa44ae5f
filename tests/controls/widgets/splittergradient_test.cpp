#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QVBoxLayout>

#include "../../platform/qtapp.h"
#include "../../support/sentmouse.h"
#include "controls/colors/gradientshape.h"
#include "controls/widgets/mysplitter.h"

using namespace jorvane;

namespace {

// A panel with a control, under it a splitter aligned to the bottom control, and that control.
struct SplitterFixture : ::testing::Test {
    void SetUp() override
    {
        testApplication();
        parent.resize(200, 300);
        auto *v = new QVBoxLayout(&parent);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        top = new QWidget(&parent);
        splitter = new TMySplitter(&parent);
        splitter->SetAlign(TMySplitter::alBottom);
        bottom = new QWidget(&parent);
        bottom->setFixedHeight(100);
        v->addWidget(top, 1);
        v->addWidget(splitter);
        v->addWidget(bottom);
        parent.show();
        QApplication::processEvents();
        splitter->OnEndMoving = [this] { ++ends; };
    }
    // Press at the splitter's middle, move by dy, release there.
    void drag(int dy)
    {
        const QPoint at(50, 3);
        mouse(splitter, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (dy != 0)
            mouse(splitter, QEvent::MouseMove, at + QPoint(0, dy), Qt::LeftButton);
        mouse(splitter, QEvent::MouseButtonRelease, at + QPoint(0, dy), Qt::NoButton);
    }
    QWidget parent;
    QWidget *top = nullptr;
    QWidget *bottom = nullptr;
    TMySplitter *splitter = nullptr;
    int ends = 0;
};

TEST_F(SplitterFixture, ReportsTheDragAndResizesNothing)
{
    ASSERT_EQ(splitter->height(), 7);
    ASSERT_EQ(bottom->height(), 100);
    const struct {
        int Dy, Split;
    } cases[] = {
        {0, 0},       // a click
        {-30, -30},   // up by 30
        {25, 25},     // down by 25
        {150, 99},    // down: the bottom control keeps MinSize 1
        {-400, -192}, // up: at most 300 - 1 - (7 + 100) + 100 = 292, the stretching top gives way
    };
    for (const auto &c : cases) {
        drag(c.Dy);
        EXPECT_EQ(splitter->NewSplit(), c.Split) << c.Dy;
        EXPECT_EQ(bottom->height(), 100) << c.Dy; // the owner resizes, not the splitter
        ASSERT_TRUE(splitter->DragLine());
        EXPECT_FALSE(splitter->DragLine()->isVisible()) << c.Dy; // the line goes with the drag
    }
    EXPECT_EQ(ends, 5);
}

TEST(GradientShape, VerticalStepsAreLoweredToTheHeight)
{
    testApplication();
    TGradientShape g;
    g.resize(20, 12);
    g.SetStyle(TGradientShape::grVertical);
    g.SetStartColor(QColor(0, 0, 255));
    g.SetEndColor(QColor(240, 120, 0));
    g.SetSteps(18);
    const QImage &image = g.Picture();
    EXPECT_EQ(g.Steps(), 12);
    for (int y = 0; y < 12; ++y) {
        // Step i of 12 from (0, 0, 255) to (240, 120, 0): 20 i, 10 i, 255 - 21.25 i rounded.
        const QColor got = image.pixelColor(5, y);
        EXPECT_EQ(got.red(), 20 * y) << y;
        EXPECT_EQ(got.green(), 10 * y) << y;
        EXPECT_NEAR(got.blue(), 255 - 21.25 * y, 0.5) << y;
        EXPECT_EQ(image.pixelColor(19, y), got) << y; // across the whole width
    }
}

TEST(GradientShape, CacheStylesAndNoSteps)
{
    testApplication();
    TGradientShape g;
    g.resize(40, 10);
    g.Picture();
    const int draws = g.Draws();
    g.Picture();
    EXPECT_EQ(g.Draws(), draws); // the same size copies the cache
    g.resize(41, 10);
    g.Picture();
    EXPECT_EQ(g.Draws(), draws + 1);
    // Horizontal by default: the left column in the start colour, the right near the end colour.
    // The steps were lowered to 40 at the first drawing and stay there.
    EXPECT_EQ(g.Steps(), 40);
    EXPECT_EQ(g.Picture().pixelColor(0, 5), QColor(0, 0, 255));
    // Column 40 lies in band 39, from round(41 / 40 * 39) = 40 on: blue 255 - 255 / 40 * 39, rounded.
    EXPECT_EQ(g.Picture().pixelColor(40, 5), QColor(0, 0, 6));
    // No step: the start colour everywhere.
    g.SetSteps(0);
    g.SetStyle(TGradientShape::grEllipse);
    for (QPoint p : {QPoint(0, 0), QPoint(20, 5), QPoint(40, 9)})
        EXPECT_EQ(g.Picture().pixelColor(p), QColor(0, 0, 255));
    // Centred shapes: the centre in the last step's colour, the corner in the start colour.
    g.SetStartColor(Qt::white);
    g.SetEndColor(Qt::black);
    for (auto style : {TGradientShape::grEllipse, TGradientShape::grPyramid, TGradientShape::grMount}) {
        g.SetSteps(100);
        g.SetStyle(style);
        const QImage &im = g.Picture();
        EXPECT_EQ(g.Steps(), 5) << style; // lowered to half the height
        EXPECT_EQ(im.pixelColor(0, 0), QColor(Qt::white)) << style;
        EXPECT_LT(im.pixelColor(20, 5).red(), 80) << style;
    }
    g.SetStyle(TGradientShape::grFilled);
    EXPECT_EQ(g.Picture().pixelColor(30, 3), QColor(Qt::white));
}

} // namespace
