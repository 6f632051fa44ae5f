#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/maths/planegeometry.h"

using namespace jorvane;

namespace {

constexpr double Pi = std::numbers::pi;

struct ClipCase {
    double x1, y1, x2, y2;
    bool visible;
    double ex1, ey1, ex2, ey2; // expected ends after clipping
};

} // namespace

TEST(PlaneGeometry, SegmentsAreCutOnlyBeyondTheMargin)
{
    const ClipCase cases[] = {
        // both ends beyond the left side: rejected, untouched
        {-20, 5, -18, 50, false, -20, 5, -18, 50},
        // start inside the 16-pixel margin: kept whole
        {-15, 10, 50, 10, true, -15, 10, 50, 10},
        // start beyond the margin: moved to 14 pixels outside
        {-100, 10, 50, 10, true, -14, 10, 50, 10},
        {50, -100, 50, 50, true, 50, -14, 50, 50},
        // end beyond the bottom: moved to 14 below the last row
        {50, 50, 50, 300, true, 50, 50, 50, 113},
        // outside the corner: no crossing inside the margin, ends kept
        {-100, 50, 50, -100, false, -100, 50, 50, -100},
        // both ends beyond: cut at both sides
        {-100, 50, 300, 50, true, -14, 50, 113, 50},
    };
    for (const ClipCase &c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        bool visible = !c.visible;
        ClipSegmentToRect(x1, x2, y1, 0, 99, 0, 99, y2, visible);
        EXPECT_EQ(visible, c.visible) << c.x1 << "," << c.y1;
        EXPECT_NEAR(x1, c.ex1, 1e-9);
        EXPECT_NEAR(y1, c.ey1, 1e-9);
        EXPECT_NEAR(x2, c.ex2, 1e-9);
        EXPECT_NEAR(y2, c.ey2, 1e-9);

        TDPoint p1{c.x1, c.y1}, p2{c.x2, c.y2};
        bool startClipped = true, endClipped = true;
        ClipDSegmentToRect(p1, p2, visible, 0, 99, 0, 99, startClipped, endClipped);
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(startClipped, c.ex1 != c.x1 || c.ey1 != c.y1);
        EXPECT_EQ(endClipped, c.ex2 != c.x2 || c.ey2 != c.y2);
    }
}

TEST(PlaneGeometry, RectangleTestsUseExclusiveRightAndBottom)
{
    const TRect r{0, 0, 10, 10};
    EXPECT_TRUE(PointInRectTol({0, 0}, r, 0));
    EXPECT_FALSE(PointInRectTol({10, 5}, r, 0));
    EXPECT_FALSE(PointInRectTol({5, 10}, r, 0));
    EXPECT_TRUE(PointInRectTol({10, 10}, r, 1));
    EXPECT_TRUE(PointInRectTol({5, 5}, TRect{10, 10, 0, 0}, 0)); // sides in any order

    EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_TRUE(RectsOverlap({0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {0, 10, 10, 20}));
    EXPECT_TRUE(RectTouchesRect({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_FALSE(RectTouchesRect({0, 0, 10, 10}, {11, 0, 20, 10}));

    const TRect empty = PointsBounds({});
    EXPECT_EQ(empty.Left, 1000000);
    EXPECT_EQ(empty.Top, 1000000);
    EXPECT_EQ(empty.Right, -1000000);
    EXPECT_EQ(empty.Bottom, -1000000);
    const TRect b = PointsBoundsRect({{3, 7}, {-2, 4}, {5, 9}});
    EXPECT_EQ(b.Left, -2);
    EXPECT_EQ(b.Top, 4);
    EXPECT_EQ(b.Right, 6);
    EXPECT_EQ(b.Bottom, 10);
    const TDRect db = DPointsBounds({});
    EXPECT_EQ(db.Left, 1e308);
    EXPECT_EQ(db.Right, -1e308);

    // A rectangle of doubles keeps its fields in the order Bottom, Left, Right, Top.
    const TDRect d = MakeDRect(1, 2, 3, 4);
    const double *raw = &d.Bottom;
    EXPECT_EQ(raw[0], 4);
    EXPECT_EQ(raw[1], 1);
    EXPECT_EQ(raw[2], 3);
    EXPECT_EQ(raw[3], 2);
    // Inflating grows both sides whatever their order; rounding goes halves to even.
    const TDRect g = InflatedDRect(MakeDRect(10, 10, 0, 0), 1, 2);
    EXPECT_EQ(g.Left, 11);
    EXPECT_EQ(g.Right, -1);
    EXPECT_EQ(g.Top, 12);
    EXPECT_EQ(g.Bottom, -2);
    const TDRect grown = GrowDRect(MakeDRect(10, 0, 0, 5), 1, 1);
    EXPECT_EQ(grown.Left, 11);
    EXPECT_EQ(grown.Bottom, 6);
    const TRect rounded = DRectToRect(MakeDRect(0.5, 1.5, 2.5, -0.5));
    EXPECT_EQ(rounded.Left, 0);
    EXPECT_EQ(rounded.Top, 2);
    EXPECT_EQ(rounded.Right, 2);
    EXPECT_EQ(rounded.Bottom, 0);
}

TEST(PlaneGeometry, WindingTestFindsPointsInsideOneTurn)
{
    const TPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_TRUE(PointInPolygon({5, 5}, square, 5));
    EXPECT_FALSE(PointInPolygon({15, 5}, square, 5));
    EXPECT_TRUE(PointInPolygon({10, 0}, square, 5)); // on a vertex
    EXPECT_FALSE(PointInPolygon({5, 5}, square, 0));
    // Twice round the point: not inside.
    const TPoint twice[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                            {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_FALSE(PointInPolygon({5, 5}, twice, 9));
    // The square turned a quarter about (0, 0): (5, -5) turned back is (5, 5)... or (-5, 5)
    // depending on the sense; one of them is inside, the other not.
    const bool a = PointInRotatedPolygon({5, -5}, square, 5, {0, 0}, Pi / 2);
    const bool b = PointInRotatedPolygon({-5, 5}, square, 5, {0, 0}, Pi / 2);
    EXPECT_NE(a, b);
    EXPECT_TRUE(PointInRotatedPolygon({5, 5}, square, 5, {0, 0}, 0));

    EXPECT_FALSE(PointNearPolygonEdge({-1, 5}, square, 5, 3));
    EXPECT_TRUE(PointNearPolygonEdge({5, 2}, square, 5, 3));
    EXPECT_FALSE(PointNearPolygonEdge({5, 5}, square, 5, 3));
    // Near an end but beyond the edge's projection: not found by that edge.
    const TPoint edge[] = {{0, 0}, {10, 0}};
    EXPECT_FALSE(PointNearPolygonEdge({12, 0}, edge, 2, 3));

    EXPECT_TRUE(PointInDisc({3, 4}, {0, 0}, 5));
    EXPECT_FALSE(PointInDisc({4, 4}, {0, 0}, 5));
    EXPECT_FALSE(PointInRotatedRect({1, 1}, TRect{0, -5, 0, 5}, {0, 0}, 0));
    EXPECT_TRUE(PointInRotatedRect({12, 10}, TRect{-5, -5, 5, 5}, {10, 10}, 0.3));
}

// Points and centres anywhere in the 32-bit range, as a damaged drawing object holds them:
// the squared distance reaches 2^65. The answers were worked out in exact integers
// (2 (2^32 - 1)^2 = 36893488130239234050 lies between 6074000990^2 and 6074001000^2).
TEST(PlaneGeometry, DiscsHoldTheirPointsAtTheEndsOfTheCoordinateRange)
{
    constexpr int32_t Lo = INT32_MIN, Hi = INT32_MAX;
    struct DiscCase {
        TPoint p, c;
        double r;
        bool inside;
    };
    const DiscCase cases[] = {
        // Opposite corners: 2^32 - 1 apart on both axes.
        {{Lo, Lo}, {Hi, Hi}, 6074001000.0, true},
        {{Lo, Lo}, {Hi, Hi}, 6074000990.0, false},
        {{Hi, Lo}, {Lo, Hi}, 4294967296.0, false},
        {{Hi, Hi}, {Lo, Lo}, 8589934592.0, true}, // a radius of 2^33 holds every point
        // 2^31 + 10 apart on both axes: the sum of the squares just past 2^63.
        {{10, 10}, {Lo, Lo}, 3037000520.0, true},  // 3037000520^2 > 2 (2^31 + 10)^2
        {{10, 10}, {Lo, Lo}, 3037000490.0, false}, // 3037000490^2 < 2 (2^31 + 10)^2
        // On one axis, the circle exactly through the point: 2^31 away, r^2 = 2^62.
        {{0, 5}, {Lo, 5}, 2147483648.0, true},
        {{0, 5}, {Lo, 5}, 2147483647.0, false},
        {{Hi, 0}, {Lo, 0}, 4294967296.0, true},  // (2^32 - 1)^2 < 2^64
        {{Hi, 0}, {Lo, 0}, 4294967294.0, false}, // (2^32 - 2)^2 < (2^32 - 1)^2
        {{Hi, Hi}, {Hi, Hi}, 0.0, true},
        {{Hi, Hi}, {Hi, Hi}, std::nan(""), false},
    };
    for (const DiscCase &k : cases)
        EXPECT_EQ(PointInDisc(k.p, k.c, k.r), k.inside)
            << k.p.X << "," << k.p.Y << " about " << k.c.X << "," << k.c.Y << " r " << k.r;
    // The box of points there: one further where there is room, held at the range's end.
    const TRect box = PointsBoundsRect({{Hi, Lo}, {Lo, Hi - 1}});
    EXPECT_EQ(box.Left, Lo);
    EXPECT_EQ(box.Top, Lo);
    EXPECT_EQ(box.Right, Hi);
    EXPECT_EQ(box.Bottom, Hi);
}

TEST(PlaneGeometry, AnglesOfVectorsAndCameras)
{
    EXPECT_DOUBLE_EQ(VectorAngle({1, 0}, {0, 1}), Pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle({0, 1}, {1, 0}), -Pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle({1, 1}, {-1, -1}), Pi);
    EXPECT_EQ(VectorAngle({0, 0}, {1, 0}), 0.0); // no direction: no angle, never NaN

    EXPECT_EQ(NormalizeCameraAngle(float(2 * Pi)), 0.0f);
    EXPECT_EQ(NormalizeCameraAngle(-0.5e-6f), 0.0f);
    EXPECT_EQ(NormalizeCameraAngle(-1.0f), -1.0f);
    EXPECT_NEAR(NormalizeCameraAngle(float(5 * Pi)), float(Pi), 1e-5);

    // Teta from the z axis, turn about it.
    float teta = 7, turn = 7;
    CameraDirectionToAngles(teta, turn, 0, 2, 0);
    EXPECT_NEAR(teta, Pi / 2, 1e-6);
    EXPECT_NEAR(turn, Pi / 2, 1e-6);
    CameraDirectionToAngles(teta, turn, 0, 0, 3);
    EXPECT_NEAR(teta, 0, 1e-6);
    EXPECT_EQ(turn, 0.0f);
    CameraDirectionToAngles(teta, turn, 0, 0, -3);
    EXPECT_NEAR(teta, Pi, 1e-6);
    CameraDirectionToAngles(teta, turn, 8, 8, 6);
    EXPECT_NEAR(teta, std::acos(6 / std::sqrt(164.0)), 1e-6);
    EXPECT_NEAR(turn, Pi / 4, 1e-6);
    CameraDirectionToAngles(teta, turn, 0, 0, 0); // no direction: left as it was
    EXPECT_NEAR(teta, std::acos(6 / std::sqrt(164.0)), 1e-6);
    // The turn of a point on the negative x axis is pi, not brought into another range.
    float phi = 7;
    EXPECT_TRUE(ComputeTetaPhiFromPosition(teta, phi, -2, 0, 0));
    EXPECT_NEAR(phi, Pi, 1e-6);
    EXPECT_TRUE(ComputeTetaPhiFromPosition(teta, phi, 1, -1, 0));
    EXPECT_NEAR(phi, -Pi / 4, 1e-6);
    EXPECT_FALSE(ComputeTetaPhiFromPosition(teta, phi, 0, 0, 0));

    // The part of the up vector perpendicular to the direction, made a unit vector.
    float ux = 1, uy = 0, uz = 1;
    OrthogonalizeUpVector(ux, uy, uz, 5, 0, 0);
    EXPECT_NEAR(ux, 0, 1e-6);
    EXPECT_NEAR(uy, 0, 1e-6);
    EXPECT_NEAR(uz, 1, 1e-6);
    ux = 2, uy = 0, uz = 0; // along the direction: left as it is
    OrthogonalizeUpVector(ux, uy, uz, 1, 0, 0);
    EXPECT_EQ(ux, 2.0f);
    EXPECT_FALSE(std::isnan(uy) || std::isnan(uz));

    // Looking along x, the up vector z has no roll; turned a quarter towards y, a quarter roll.
    float roll = 9;
    UpVectorToRollAngle(roll, 0, 0, 1, 1, 0, 0);
    EXPECT_NEAR(roll, 0, 1e-6);
    UpVectorToRollAngle(roll, 0, 1, 0, 1, 0, 0);
    EXPECT_NEAR(std::fabs(roll), Pi / 2, 1e-6);
    roll = 9;
    UpVectorToRollAngle(roll, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(roll, 9.0f);

    // The up vector of any angles is a unit vector.
    for (float teta : {0.0f, 0.4f, 1.2f})
        for (float phi : {0.0f, 1.0f, 3.0f})
            for (float r : {0.0f, 0.7f, -2.0f}) {
                CameraAnglesToUpVector(ux, uy, uz, teta, phi, r);
                EXPECT_NEAR(ux * ux + uy * uy + uz * uz, 1.0, 1e-5);
            }
}
