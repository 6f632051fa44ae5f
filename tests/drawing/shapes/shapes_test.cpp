// The shape routines' shared contract, the sampling rule, the drawing on a picture and the
// pieces that the command-line cases cannot reach (flags, arrays, Bezier helpers).
#include "drawing/shapes/shapes.h"

#include "recordbytes.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace jorvane;

namespace {

void expectNear(TDPoint p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-9);
    EXPECT_NEAR(p.Y, y, 1e-9);
}

// Plain-path drawing on a white picture with a red pen and brush.
struct RedCanvas {
    QImage image{200, 100, QImage::Format_RGB32};
    TImageCanvas canvas{&image};
    RedCanvas()
    {
        image.fill(Qt::white);
        canvas.Pen.Color = 0x0000FF; // red, as 0x00BBGGRR
        canvas.Brush.Color = 0x0000FF;
        options().AntiAliasingOn = false;
    }
    ~RedCanvas() { options().AntiAliasingOn = true; }
    bool red(int x, int y) const { return image.pixel(x, y) == qRgb(255, 0, 0); }
    bool white(int x, int y) const { return image.pixel(x, y) == qRgb(255, 255, 255); }
};

} // namespace

TEST(ShapeFrame, NormalisesStrictly)
{
    const TShapeFrame a = NormaliseShapeBox(MakeDRect(0, 0, 10, 20));
    EXPECT_EQ(a.x1, 0);
    EXPECT_EQ(a.x2, 9);
    EXPECT_EQ(a.y1, 0);
    EXPECT_EQ(a.y2, 19);
    const TShapeFrame b = NormaliseShapeBox(MakeDRect(10, 0, 0, 20));
    EXPECT_EQ(b.x1, 9);
    EXPECT_EQ(b.x2, 0);
    EXPECT_EQ(b.W, -9);
    EXPECT_EQ(NormaliseShapeBox(MakeDRect(5, 0, 5, 20)).W, -1);
}

TEST(ShapeFrame, TurnsCounterClockwiseAndRoundsHalfToEven)
{
    const TDPoint c{40, 30};
    expectNear(TShapeTurn(c, Pi / 2)(c.X + 10, c.Y), c.X, c.Y - 10);
    const TDPoint r = RotateRealPoint({c.X + 10, c.Y}, c, Pi / 2);
    EXPECT_NEAR(r.X, c.X, 1e-9);
    EXPECT_NEAR(r.Y, c.Y - 10, 1e-9);
    const TDPoint cs = RotateRealPointCS({c.X + 10, c.Y}, c, 1, 0);
    expectNear(cs, c.X, c.Y - 10);
    // The offset turns the other way, about no centre.
    expectNear(RotateOffsetCS({10, 0}, {1, 2}, 1, 0), 1, 12);
    EXPECT_EQ(RotatePointToPixel({12.5, 3.5}, {0, 0}, 0).X, 12);
    EXPECT_EQ(RotatePointToPixel({12.5, 3.5}, {0, 0}, 0).Y, 4);
    EXPECT_EQ(RotatePointAround({50, 30}, c, Pi / 2).Y, 20);
}

TEST(ShapeFrame, RotatedRectCornersIsAnExactParallelogram)
{
    for (double angle : {0.1, 0.37, 1.3, 2.9}) {
        TDynArrayTPoint pts;
        RotatedRectCorners(nullptr, TRect{3, 7, 58, 40}, pts, angle, {20.3, 11.7});
        ASSERT_EQ(pts.size(), 5u);
        EXPECT_EQ(pts[2].X - pts[1].X, pts[3].X - pts[0].X);
        EXPECT_EQ(pts[2].Y - pts[1].Y, pts[3].Y - pts[0].Y);
        EXPECT_EQ(pts[4].X, pts[0].X);
    }
}

// A box at the end of the pixel range (a shape far outside the picture), turned about its
// corner: the fourth corner, past the end, is held there, never wrapped round to the other side.
TEST(ShapeFrame, RotatedRectCornersAtTheEndOfThePixelRangeStayThere)
{
    constexpr int big = std::numeric_limits<int>::max();
    for (double angle : {0.3, -0.3, 2.0}) {
        TDynArrayTPoint pts;
        RotatedRectCorners(nullptr, TRect{big - 100, 0, big, 100}, pts, angle, {big - 100.0, 0});
        ASSERT_EQ(pts.size(), 5u);
        for (const TPoint &p : pts)
            EXPECT_GT(p.X, big - 1000) << angle;
    }
    // Turned by 0.3 the fourth corner lies 24 pixels past the end.
    TDynArrayTPoint pts;
    RotatedRectCorners(nullptr, TRect{big - 100, 0, big, 100}, pts, 0.3, {big - 100.0, 0});
    EXPECT_EQ(pts[2].X, big);
    EXPECT_EQ(pts[2].Y, pts[1].Y + pts[3].Y - pts[0].Y);
}

TEST(ShapeFrame, SampleCountsAndThresholds)
{
    // L = sqrt(2 (a² + b²)) · pi · 1.15 with a = b: L = 2a · pi · 1.15.
    const double k = 2 * Pi * 1.15;
    EXPECT_EQ(EllipseSampleCount(10 / k, 10 / k), 40);
    EXPECT_EQ(EllipseSampleCount(5000 / k, 5000 / k), 2000);
    EXPECT_EQ(EllipseSampleCount(500 / k, 500 / k), 500);
    TSampleFilter fine(40), coarse(2000);
    EXPECT_TRUE(fine.Keep(0, 0));
    EXPECT_TRUE(fine.Keep(1.5, 0));
    EXPECT_FALSE(fine.Keep(2.5, 1));
    EXPECT_TRUE(coarse.Keep(0, 0));
    EXPECT_FALSE(coarse.Keep(1.5, 2));
    EXPECT_TRUE(coarse.Keep(0, 2.5));
}

TEST(ShapeFrame, RectangleOutlineOnlyWithoutCanvas)
{
    TDynArrayTDPoint outline{{1, 1}};
    RedCanvas red;
    ShapeRectangle(&red.image, &red.canvas, MakeDRect(10, 10, 50, 40), 0, outline, {0, 0});
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_TRUE(red.red(30, 25));
    ShapeRectangle(nullptr, nullptr, MakeDRect(10, 10, 50, 40), 0, outline, {0, 0});
    ASSERT_EQ(outline.size(), 5u);
    expectNear(outline[2], 49, 39);
    expectNear(outline[4], 10, 10);
}

TEST(ShapeFrame, DottedOutlineTwiceRestoresThePicture)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(40, 20, qRgb(1, 2, 3));
    const QImage before = image.copy();
    TDynArrayTDPoint outline;
    DrawRotatedRectOutline(&image, MakeDRect(20, 15, 90, 70), outline, 0.4, {55, 42}, 3);
    EXPECT_NE(image, before);
    EXPECT_TRUE(outline.empty());
    DrawRotatedRectOutline(&image, MakeDRect(20, 15, 90, 70), outline, 0.4, {55, 42}, 3);
    EXPECT_EQ(image, before);
}

TEST(ShapeFrame, HatchedFrameBandAroundTheBox)
{
    TDynArrayTDPoint outline;
    DrawHatchedRotatedFrame(nullptr, MakeDRect(10, 20, 31, 41), outline, 0, {0, 0}, 3);
    ASSERT_EQ(outline.size(), 10u);
    expectNear(outline[0], 9, 19);
    expectNear(outline[2], 31, 41);
    expectNear(outline[5], 11, 21);
    expectNear(outline[7], 29, 39);
}

TEST(ShapeDrawing, FilledEllipseAndRingOnThePlainPath)
{
    RedCanvas ellipse;
    TDynArrayTDPoint outline;
    ShapeEllipse(&ellipse.image, &ellipse.canvas, MakeDRect(0, 0, 200, 100), 0, outline, {100, 50});
    EXPECT_TRUE(outline.empty());
    EXPECT_TRUE(ellipse.red(100, 50));
    EXPECT_TRUE(ellipse.white(1, 1));
    EXPECT_TRUE(ellipse.white(198, 98));

    RedCanvas ring;
    TShapeRequest r;
    r.Bitmap = &ring.image;
    r.Canvas = &ring.canvas;
    r.Box = MakeDRect(0, 0, 200, 100);
    r.Centre = {100, 50};
    r.Param = 0.5;
    RunShapeRoutine(botAnneau, r);
    EXPECT_TRUE(ring.white(100, 50));
    EXPECT_TRUE(ring.red(10, 50));  // in the band, left of the hole
    EXPECT_TRUE(ring.white(1, 1));
    EXPECT_EQ(r.Param, 0.5);         // the ring's width is not written back
}

TEST(ShapeDrawing, FrameKeepsItsHoleAndSolidsDrawWithoutChangingTheCanvas)
{
    RedCanvas frame;
    TDynArrayTDPoint outline;
    double param = 0.1;
    TPoint handle;
    ShapeCadre(&frame.image, &frame.canvas, MakeDRect(0, 0, 101, 101), 0, outline, {50, 50}, param,
               handle);
    EXPECT_TRUE(frame.red(5, 50));
    EXPECT_TRUE(frame.white(50, 50));

    RedCanvas solid;
    solid.canvas.Pen.Width = 3;
    TShapeRequest r;
    r.Bitmap = &solid.image;
    r.Canvas = &solid.canvas;
    r.Box = MakeDRect(20, 10, 181, 91);
    r.Centre = {100, 50};
    r.Param = 0.5;
    r.ParamSup = 0.8;
    r.NoInnerLines = false;
    for (TBitMapObjectType kind : {botParallelepipede, botEllipso, botCone, botDisk}) {
        RunShapeRoutine(kind, r);
        EXPECT_TRUE(solid.red(100, 60)) << ShapeKindName(kind);
        EXPECT_EQ(solid.canvas.Pen.Width, 3);
        EXPECT_EQ(solid.canvas.Pen.Style, psSolid);
        EXPECT_EQ(solid.canvas.Brush.Style, bsSolid);
    }
}

TEST(ShapeSolids, InnerLinesFollowTheSilhouetteOnRequest)
{
    TShapeRequest r;
    r.Box = MakeDRect(0, 0, 101, 101);
    r.Centre = {50, 50};
    r.Param = 0.5;
    r.ParamSup = 0.5;
    for (TBitMapObjectType kind : {botParallelepipede, botSphere, botCylindre, botDisk}) {
        r.WithInnerLines = false;
        RunShapeRoutine(kind, r);
        const size_t silhouette = r.Outline.size();
        r.WithInnerLines = true;
        RunShapeRoutine(kind, r);
        EXPECT_GT(r.Outline.size(), silhouette) << ShapeKindName(kind);
    }
    // The box's silhouette: the front face from (x1, y1 + H - Dy) to (x2 - Dx, y2).
    r.WithInnerLines = false;
    RunShapeRoutine(botCube, r);
    EXPECT_EQ(r.Outline.size(), 7u);
    EXPECT_EQ(r.FrontWidth + std::lround(std::fabs(r.Outline[0].X - 0)), 100);
}

TEST(ShapePlate, WireframeVisitsEveryLine)
{
    TShapeRequest r;
    r.Box = MakeDRect(0, 0, 101, 101);
    r.Param = 0.1;
    RunShapeRoutine(botPlaque, r);
    EXPECT_EQ(r.Outline.size(), 5u);
    r.Wireframe = true;
    RunShapeRoutine(botPlaque, r);
    ASSERT_EQ(r.Outline.size(), 18u);
    expectNear(r.Outline[1], 10, 10);
    expectNear(r.Outline[17], 10, 10);
}

TEST(ShapeBezier, ControlPointsSegmentsAndChains)
{
    TDynArrayTDPoint controls;
    BezierControlPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, controls, 0.2);
    ASSERT_EQ(controls.size(), 8u);
    expectNear(controls[0], 20, -20);
    expectNear(controls[1], 80, -20);

    TDynArrayTDPoint seg;
    BezierSegmentPoints({1, 2}, {5, 9}, {7, 3}, {10, 4}, 2, seg);
    ASSERT_EQ(seg.size(), 2u);
    expectNear(seg[0], 1, 2);
    expectNear(seg[1], 10, 4);
    // The cubic's middle: (P0 + 3 P1 + 3 P2 + P3) / 8.
    BezierSegmentPoints({0, 0}, {8, 8}, {16, 0}, {24, 8}, 3, seg);
    expectNear(seg[1], 12, 4);

    TDynArrayTDPoint result;
    BezierD3({{1, 1}, {5, 5}}, {}, 0, result, 0);
    EXPECT_EQ(result.size(), 2u);
    const TDynArrayTDPoint ten{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    BezierControlPoints(ten, controls, 0.2);
    BezierD3(ten, controls, 0, result, 3);
    EXPECT_EQ(result.size(), 40u);
    const TDynArrayTDPoint sixty{{0, 0}, {60, 0}, {60, 60}};
    BezierControlPoints(sixty, controls, 0.2);
    BezierD3(sixty, controls, 1, result, 1);
    EXPECT_EQ(result.size(), 30u);
}

TEST(ShapeFree, PolygonsStoreTheirControlPointsBack)
{
    TShapeRequest r;
    r.Box = MakeDRect(0, 0, 101, 101);
    r.ParamArray = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    r.Smooth = true;
    RunShapeRoutine(botFreeSPolygon, r);
    EXPECT_EQ(r.ParamSupArray.size(), 10u); // two per vertex and two for the closing copy
    EXPECT_EQ(r.ParamSupArrayPoints.size(), 10u);
    EXPECT_EQ(r.ParamArrayPoints.size(), 4u);
    EXPECT_GT(r.Outline.size(), 8u);
    expectNear(r.Outline.front(), r.Outline.back().X, r.Outline.back().Y);
    // Defaults come from the vertex list with its closing copy, whose neighbours of vertex 0 are
    // vertex 1 and that copy: 0.2 of (100, 0), stored as half of it over the frame width.
    EXPECT_NEAR(r.ParamSupArray[0].X, 0.1, 1e-12);
    EXPECT_NEAR(r.ParamSupArray[0].Y, 0, 1e-12);

    // Still being placed: the vertices themselves, open and unsmoothed.
    TShapeRequest open;
    open.Box = r.Box;
    open.ParamArray = r.ParamArray;
    open.Smooth = true;
    open.Finished = false;
    RunShapeRoutine(botFreeSPolygon, open);
    EXPECT_EQ(open.Outline.size(), 4u);
    EXPECT_TRUE(open.ParamSupArray.empty());

    TShapeRequest empty;
    empty.Outline = {{1, 2}};
    RunShapeRoutine(botFreePolyLine, empty);
    EXPECT_EQ(empty.Outline.size(), 1u);
}

TEST(ShapeTable, EveryKindHasItsName)
{
    for (int i = 0; i < BitMapObjectTypeCount; ++i) {
        const auto kind = TBitMapObjectType(i);
        TBitMapObjectType back = botNone;
        ASSERT_FALSE(ShapeKindName(kind).empty());
        EXPECT_TRUE(ShapeKindFromName(ShapeKindName(kind), back));
        EXPECT_EQ(back, kind);
    }
    TBitMapObjectType k;
    EXPECT_FALSE(ShapeKindFromName("botStar", k));
    EXPECT_EQ(ShapeKindName(botPentaStar), "botPentaStar");
}

TEST(ShapeDrawing, DottedPolylineDotsEverySeventhPixelForAWidthOfThree)
{
    RedCanvas red;
    red.canvas.Pen.Width = 3;
    DrawDottedPolyline(&red.canvas, {{10, 50}, {30, 50}});
    // Dots 3 pixels wide at x = 10, 17, 24 (r = 1, spacing 6: the seventh point is the first
    // more than 6 away).
    for (int x : {9, 10, 11, 16, 17, 18, 23, 24, 25})
        EXPECT_TRUE(red.red(x, 50)) << x;
    for (int x : {13, 14, 20, 21, 27, 28, 31})
        EXPECT_TRUE(red.white(x, 50)) << x;
    EXPECT_EQ(red.canvas.Pen.Width, 3);

    // A segment reaching far beyond the picture is dotted in it as a short one is, at once.
    RedCanvas far;
    far.canvas.Pen.Width = 3;
    DrawDottedPolyline(&far.canvas, {{-1999999990, 60}, {2000000000, 60}});
    DrawDottedPolyline(&far.canvas, {{10, 50}, {2000000000, 50}});
    for (int x : {10, 17, 24, 178, 199})
        EXPECT_TRUE(far.red(x, 50)) << x;
    for (int x : {13, 14, 20, 21, 27, 28})
        EXPECT_TRUE(far.white(x, 50)) << x;
    EXPECT_TRUE(far.red(5, 60)); // 1999999995 = 7 × 285714285 from the start
    EXPECT_TRUE(far.white(8, 60));
}

TEST(ShapeArcs, InvertingPenClosesTheSectorAndTheFitIsKeptWhileDragging)
{
    TShapeRequest r;
    r.Box = MakeDRect(0, 0, 101, 101);
    r.Centre = {50, 50};
    r.ParamSup = Pi / 2;
    RunShapeRoutine(botArc, r);
    EXPECT_NEAR(r.ArcRadii.X, 100, 1e-9);
    EXPECT_NEAR(r.ArcRadii.Y, 100, 1e-9);
    EXPECT_NEAR(r.ArcCenter.X, 0, 1e-9);
    EXPECT_NEAR(r.ArcCenter.Y, 100, 1e-9);
    // A handle drag: the sweep grows, the circle stays.
    r.FitToBox = false;
    r.ParamSup = Pi;
    RunShapeRoutine(botArc, r);
    ASSERT_GT(r.Outline.size(), 10u);
    for (const TDPoint &p : r.Outline)
        EXPECT_NEAR(std::hypot(p.X - 0, p.Y - 100), 100, 1e-9);
    EXPECT_EQ(r.ParamSupPoint.X, -100);

    RedCanvas copy, invert;
    invert.canvas.Pen.Mode = pmNot;
    for (RedCanvas *c : {&copy, &invert}) {
        TShapeRequest a;
        a.Bitmap = &c->image;
        a.Canvas = &c->canvas;
        a.Box = MakeDRect(20, 10, 121, 91);
        a.Centre = {70, 50};
        a.ParamSup = Pi / 2;
        RunShapeRoutine(botArc, a);
    }
    // The fitted centre is the box's bottom-left corner (20, 90): joined only under pmNot.
    EXPECT_TRUE(copy.white(20, 90));
    EXPECT_EQ(invert.image.pixel(20, 90), qRgb(0, 0, 0));
    EXPECT_EQ(invert.image.pixel(60, 90), qRgb(0, 0, 0));
}

TEST(ShapeDrawing, SmoothPathTexturesTheBandAndPutsTheDashStyleBack)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TImageCanvas canvas(&image);
    canvas.Pen.Color = 0x0000FF;
    canvas.Brush.Bitmap = QImage(4, 4, QImage::Format_RGB32);
    canvas.Brush.Bitmap.fill(Qt::blue);
    ASSERT_TRUE(options().AntiAliasingOn);
    SetGPDashStyle(gpsSolid);
    TShapeRequest r;
    r.Bitmap = &image;
    r.Canvas = &canvas;
    r.Box = MakeDRect(0, 0, 200, 100);
    r.Centre = {100, 50};
    r.Param = 0.5;
    RunShapeRoutine(botAnneau, r);
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255)); // the hole
    EXPECT_NE(image.pixel(25, 50), qRgb(255, 255, 255));  // the band, tinted by the texture
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(gpSettings().GPDashStyle, gpsSolid);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    EXPECT_FALSE(canvas.Brush.Bitmap.isNull());
    gpSettings().reset();
}

TEST(ShapeSolids, BoxDrawsItsVisibleEdgesSolid)
{
    RedCanvas red;
    red.canvas.Brush.Style = bsClear;
    TShapeRequest r;
    r.Bitmap = &red.image;
    r.Canvas = &red.canvas;
    r.Box = MakeDRect(20, 10, 181, 91); // 0 … 160 × 0 … 80 from (20, 10)
    r.Param = 0.5;
    r.ParamSup = Pi / 4;
    r.NoInnerLines = false;
    RunShapeRoutine(botParallelepipede, r);
    TShapeRequest geometry = r;
    geometry.Bitmap = nullptr;
    geometry.Canvas = nullptr;
    geometry.WithInnerLines = true;
    RunShapeRoutine(botParallelepipede, geometry);
    ASSERT_EQ(geometry.Outline.size(), 7u + 7u + 6u);
    // The visible edges run from the front corner F to P3, P5 and P1: their middles are red.
    const TDPoint F = geometry.Outline[14];
    for (int end : {3, 5, 1}) {
        const TDPoint p = geometry.Outline[end];
        EXPECT_TRUE(red.red(int(std::lround((F.X + p.X) / 2)), int(std::lround((F.Y + p.Y) / 2)))) << end;
    }
    // Inside the front face, away from every edge, nothing is drawn with a clear brush.
    EXPECT_TRUE(red.white(int(std::lround((F.X + geometry.Outline[4].X) / 2)),
                          int(std::lround((F.Y + geometry.Outline[4].Y) / 2))));
}
