// Stars: outer points on the sides of the frame, inner points where construction lines from
// the outer points cross.
#include "drawing/shapes/shapes.h"

#include <cmath>
#include <vector>

namespace jorvane {

namespace {

struct Line {
    TDPoint B;
    double dx, dy;
};

struct StarPlan {
    std::vector<TDPoint> outer;
    std::vector<std::pair<TDPoint, TDPoint>> lines; // base point, aimed point
    std::vector<std::pair<int, int>> inner;        // crossing lines between outer k and k + 1
};

// The star's points, or false when a line collapses (outline untouched) or two lines are
// parallel (outline emptied).
bool buildStar(const StarPlan &plan, const TShapeTurn &turn, TDynArrayTDPoint &pts,
               TDynArrayTDPoint &outline)
{
    // Every line becomes a base point and a unit direction. All of them are checked before outline
    // is touched, so a failure in this loop leaves the caller's points as they were.
    std::vector<Line> lines;
    lines.reserve(plan.lines.size());
    for (const auto &[b, t] : plan.lines) {
        const double len = std::hypot(t.X - b.X, t.Y - b.Y);
        // A base that coincides with its aimed point has no direction, and a NaN or infinite
        // length would spread into the crossings through the divisions below.
        if (len == 0 || !std::isfinite(len))
            return false;
        lines.push_back({b, (t.X - b.X) / len, (t.Y - b.Y) / len});
    }
    outline.clear();
    for (size_t k = 0; k < plan.outer.size(); ++k) {
        pts.push_back(turn(plan.outer[k]));
        const Line &li = lines[plan.inner[k].first], &lj = lines[plan.inner[k].second];
        // Since both directions are unit vectors, this is the sine of the signed angle between the
        // two lines, and 0 means they never cross in a single point.
        const double den = lj.dy * li.dx - li.dy * lj.dx;
        if (den == 0)
            return false;
        // t is the distance from the base of lj to the crossing. In the four-pointed star on a
        // frame from 0 to 6 both ways, the lines (3, 0) to (6, 6) and (6, 3) to (0, 0) give den =
        // 0.6 and t of about 2.236, hence the point (4, 2) before the turn.
        const double t = (li.dx * (li.B.Y - lj.B.Y) + li.dy * (lj.B.X - li.B.X)) / den;
        pts.push_back(turn(lj.B.X + t * lj.dx, lj.B.Y + t * lj.dy));
    }
    // Repeating the first point closes the outline, so the four-pointed star ends up with nine
    // points. The plan must hold at least one outer point for this read.
    pts.push_back(pts[0]);
    return true;
}

void drawStar(const StarPlan &plan, QImage *bitmap, TImageCanvas *canvas, double angle,
              TDynArrayTDPoint &outline, TDPoint centre)
{
    TDynArrayTDPoint pts;
    if (!buildStar(plan, TShapeTurn(centre, angle), pts, outline))
        return;
    // By now buildStar has emptied outline, so with a canvas the caller gets a drawing and no
    // points, and without one it gets the points alone.
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
    else
        outline = pts;
}

// The chords Pi → P((i + step) mod n).
void chordLines(StarPlan &plan, int step)
{
    const int n = int(plan.outer.size());
    // Line i starts at outer point i, which the inner tables depend on. Five points with step 2
    // give the chords 0 to 2, 1 to 3, 2 to 4, 3 to 0 and 4 to 1.
    for (int i = 0; i < n; ++i)
        plan.lines.push_back({plan.outer[i], plan.outer[(i + step) % n]});
}

} // namespace

void ShapeQuadraStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                     TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const double xc = (f.x1 + f.x2) / 2, yc = (f.y1 + f.y2) / 2;
    StarPlan s;
    s.outer = {{xc, f.y1}, {f.x2, yc}, {xc, f.y2}, {f.x1, yc}};
    const auto &P = s.outer;
    s.lines = {{P[0], {f.x2, f.y2}}, {P[1], {f.x1, f.y1}}, {P[1], {f.x1, f.y2}}, {P[2], {f.x2, f.y1}},
               {P[2], {f.x1, f.y1}}, {P[3], {f.x2, f.y2}}, {P[3], {f.x2, f.y1}}, {P[0], {f.x1, f.y2}}};
    s.inner = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    drawStar(s, bitmap, canvas, angle, outline, centre);
}

void ShapePentaStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const double xc = (f.x1 + f.x2) / 2;
    const double Rx = f.W * 0.5257311121191334, Ry = f.H * 0.5527864045000422;
    // On a frame of 100 by 100, dx is about 19.1 and dy about 38.2: the side tips sit 38.2 below
    // the top and the two lower tips 19.1 in from the sides.
    const double dy = Ry * 0.690983005625052, dx = Rx * 0.363271264002681;
    StarPlan s;
    s.outer = {{f.x1, f.y1 + dy}, {xc, f.y1}, {f.x2, f.y1 + dy}, {f.x2 - dx, f.y2}, {f.x1 + dx, f.y2}};
    chordLines(s, 2);
    s.inner = {{0, 4}, {1, 0}, {1, 2}, {3, 2}, {4, 3}};
    drawStar(s, bitmap, canvas, angle, outline, centre);
}

void ShapeHexaStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const double xc = (f.x1 + f.x2) / 2, q = f.H * 0.5 * 0.5;
    StarPlan s;
    s.outer = {{xc, f.y1}, {f.x2, f.y1 + q}, {f.x2, f.y2 - q}, {xc, f.y2}, {f.x1, f.y2 - q}, {f.x1, f.y1 + q}};
    chordLines(s, 2);
    // The order follows the outer points: pair 0 crosses chord 0 to 2 with chord 5 to 1, which
    // lies between tips 0 and 1.
    s.inner = {{0, 5}, {1, 0}, {1, 2}, {3, 2}, {4, 3}, {5, 4}};
    drawStar(s, bitmap, canvas, angle, outline, centre);
}

void ShapeOctoStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const double e = f.W * 0.5 * 0.585786437626905, g = f.H * 0.5 * 0.585786437626905;
    StarPlan s;
    s.outer = {{f.x1 + e, f.y1}, {f.x1 + (f.W - e), f.y1}, {f.x2, f.y1 + g}, {f.x2, f.y1 + (f.H - g)},
               {f.x1 + (f.W - e), f.y2}, {f.x1 + e, f.y2}, {f.x1, f.y1 + (f.H - g)}, {f.x1, f.y1 + g}};
    const auto &P = s.outer;
    auto middle = [&](int a, int b) {
        return TDPoint{(P[a % 8].X + P[b % 8].X) / 2, (P[a % 8].Y + P[b % 8].Y) / 2};
    };
    for (int k = 0; k < 8; ++k) {
        s.lines.push_back({P[k], middle(k + 3, k + 4)});
        s.lines.push_back({P[k], middle(k + 4, k + 5)});
    }
    for (int k = 0; k < 8; ++k)
        s.inner.push_back({2 * k, (2 * k + 3) % 16});
    drawStar(s, bitmap, canvas, angle, outline, centre);
}

} // namespace jorvane
