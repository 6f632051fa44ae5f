#include "common/canvas/thickcurve.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace jorvane {

namespace {

// ---- The painter's outline of a wide polyline ------------------------------------------------
//
// Angles are in degrees, counter-clockwise as seen on the screen (y down), 0 pointing right.
// The painter's outline of an open polyline: the left side of the way there, a flat end, the
// left side of the way back, a flat end. At a joint, a side that turns inwards (the way turns
// towards it) and leads into a segment longer than half the width passes through the joint;
// any other side is joined by an arc around the joint, radius half the width, that starts at
// the end of the side so far and turns clockwise by the difference of the two segments'
// angles (each in [0, 360)), followed by a straight line to the start of the next side. That
// arc is the outer arc when both angles lie on the same side of 0; when the way crosses the
// direction 0 it goes the long way round (the painter's own rule, kept for the same pixels).
// The arcs are cubic pieces of the quarter circles, cut at the painter's parameters.

constexpr double Kappa = 0.5522847498;

bool fuzzyNull(double d)
{
    return std::fabs(d) <= 0.000000000001;
}

bool fuzzyEqual(double a, double b)
{
    return std::fabs(a - b) * 1000000000000. <= std::min(std::fabs(a), std::fabs(b));
}

// The arc tangent of y / x in (-pi, pi], to a few units of the last place: the classic
// rational approximation after reducing the argument to [0, 0.66] (a curve asks for one per
// segment, and the library's own takes several times as long).
double arcTangent(double y, double x)
{
    constexpr double Pi = 3.14159265358979323846, HalfPi = Pi / 2, QuarterPi = Pi / 4;
    constexpr double MoreBits = 6.123233995736765886130e-17;
    if (x == 0 && y == 0)
        return std::atan2(y, x);
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool swap = ay > ax;
    const double t = swap ? ax / ay : ay / ax; // in [0, 1]
    // atan(t) for t in [0, 1]
    double base = 0, z = t, extra = 0;
    if (t > 0.66) {
        base = QuarterPi;
        z = (t - 1) / (t + 1);
        extra = 0.5 * MoreBits;
    }
    const double zz = z * z;
    const double p = (((-8.750608600031904122785e-1 * zz - 1.615753718733365076637e1) * zz
                       - 7.500855792314704667340e1) * zz - 1.228866684490136173410e2) * zz
                     - 6.485021904942025371773e1;
    const double q = ((((zz + 2.485846490142306297962e1) * zz + 1.650270098316988542046e2) * zz
                       + 4.328810604912902668951e2) * zz + 4.853903996359136964868e2) * zz
                     + 1.945506571482613964425e2;
    double a = base + (z * zz * p / q + z) + extra;
    if (swap)
        a = HalfPi - a + MoreBits;
    if (x < 0)
        a = Pi - a;
    return y < 0 || (y == 0 && std::signbit(y)) ? -a : a;
}

double angleOf(double dx, double dy)
{
    const double theta = arcTangent(-dy, dx) * (180 / 3.14159265358979323846);
    const double normalised = theta < 0 ? theta + 360 : theta;
    return fuzzyEqual(normalised, 360) ? 0 : normalised;
}

// The cosine and sine of a whole number k of quarter turns.
struct Quarter {
    double c, s;
};
Quarter quarterTurn(int k)
{
    switch (((k % 4) + 4) % 4) {
    case 0: return {1, 0};
    case 1: return {0, 1};
    case 2: return {-1, 0};
    default: return {0, -1};
    }
}

// The parameter of the quarter circle's cubic at an angle of 0 to 90 degrees (cosine c, sine
// s): two Newton steps on each coordinate, averaged, as the painter finds it.
double tForAngle(double angle, double c, double s)
{
    if (fuzzyNull(angle))
        return 0;
    if (fuzzyEqual(angle, 90))
        return 1;
    constexpr double K = Kappa;
    double tc = angle / 90;
    for (int i = 0; i < 2; ++i)
        tc -= ((((2 - 3 * K) * tc + 3 * (K - 1)) * tc) * tc + 1 - c)
              / (((6 - 9 * K) * tc + 6 * (K - 1)) * tc);
    double ts = tc;
    for (int i = 0; i < 2; ++i)
        ts -= ((((3 * K - 2) * ts - 6 * K + 3) * ts + 3 * K) * ts - s)
              / (((9 * K - 6) * ts + 12 * K - 6) * ts + 3 * K);
    return 0.5 * (tc + ts);
}

struct Cubic {
    QPointF p0, c1, c2, p3;
};

// The outline as the rasteriser receives it: one closed polygon, curves flattened the
// painter's way (halved until flat within a quarter pixel, at most nine times).
class Outline {
public:
    std::vector<QPointF> Points;

    void moveTo(QPointF p)
    {
        Points.clear();
        Points.push_back(p);
    }
    void lineTo(QPointF p) { Points.push_back(p); }
    void cubicTo(QPointF c1, QPointF c2, QPointF e)
    {
        struct Bezier {
            double x1, y1, x2, y2, x3, y3, x4, y4;
        };
        Bezier stack[10];
        int levels[10];
        const QPointF s = Points.back();
        stack[0] = {s.x(), s.y(), c1.x(), c1.y(), c2.x(), c2.y(), e.x(), e.y()};
        levels[0] = 9;
        int top = 0;
        constexpr double Threshold = 0.25;
        while (top >= 0) {
            Bezier *b = &stack[top];
            const double y4y1 = b->y4 - b->y1, x4x1 = b->x4 - b->x1;
            double l = std::fabs(x4x1) + std::fabs(y4y1), d;
            if (l > 1.) {
                d = std::fabs(x4x1 * (b->y1 - b->y2) - y4y1 * (b->x1 - b->x2))
                    + std::fabs(x4x1 * (b->y1 - b->y3) - y4y1 * (b->x1 - b->x3));
            } else {
                d = std::fabs(b->x1 - b->x2) + std::fabs(b->y1 - b->y2) + std::fabs(b->x1 - b->x3)
                    + std::fabs(b->y1 - b->y3);
                l = 1.;
            }
            if (d < Threshold * l || levels[top] == 0) {
                Points.push_back(QPointF(b->x4, b->y4));
                --top;
            } else {
                // The first half goes above the second on the stack.
                const Bezier o = *b;
                Bezier &first = stack[top + 1], &second = stack[top];
                double c = (o.x2 + o.x3) * .5;
                first.x2 = (o.x1 + o.x2) * .5;
                second.x3 = (o.x3 + o.x4) * .5;
                first.x1 = o.x1;
                second.x4 = o.x4;
                first.x3 = (first.x2 + c) * .5;
                second.x2 = (second.x3 + c) * .5;
                first.x4 = second.x1 = (first.x3 + second.x2) * .5;
                c = (o.y2 + o.y3) * .5;
                first.y2 = (o.y1 + o.y2) * .5;
                second.y3 = (o.y3 + o.y4) * .5;
                first.y1 = o.y1;
                second.y4 = o.y4;
                first.y3 = (first.y2 + c) * .5;
                second.y2 = (second.y3 + c) * .5;
                first.y4 = second.y1 = (first.y3 + second.y2) * .5;
                levels[top + 1] = --levels[top];
                ++top;
            }
        }
    }
};

void splitCubic(const Cubic &c, double t, Cubic &left, Cubic &right)
{
    const QPointF p01 = c.p0 + t * (c.c1 - c.p0), p12 = c.c1 + t * (c.c2 - c.c1),
                  p23 = c.c2 + t * (c.p3 - c.c2);
    const QPointF a = p01 + t * (p12 - p01), b = p12 + t * (p23 - p12), m = a + t * (b - a);
    left = {c.p0, p01, a, m};
    right = {m, b, p23, c.p3};
}

// The part of the cubic between parameters t0 and t1.
Cubic onInterval(const Cubic &c, double t0, double t1)
{
    if (t1 == 0)
        return {c.p0, c.p0, c.p0, c.p0};
    Cubic left, right, l2, r2;
    splitCubic(c, t1, left, right);
    splitCubic(left, t0 / t1, l2, r2);
    return r2;
}

// The arc around `centre` from angle a0 (unit vector c0, s0) turning clockwise by `sweep`
// (cosine cs, sine ss), appended to the path as the painter cuts it.
void clockwiseArc(Outline &path, QPointF centre, double r, double a0, double c0, double s0,
                  double sweep, double cs, double ss)
{
    if (sweep > 360)
        sweep = 360;
    const double x = centre.x() - r, y = centre.y() - r, w = 2 * r, h = 2 * r;
    const double w2 = r, h2 = r, w2k = w2 * Kappa, h2k = h2 * Kappa;
    const QPointF points[13] = {
        {x + w, y + h2},        {x + w, y + h2 + h2k},  {x + w2 + w2k, y + h}, {x + w2, y + h},
        {x + w2 - w2k, y + h},  {x, y + h2 + h2k},      {x, y + h2},           {x, y + h2 - h2k},
        {x + w2 - w2k, y},      {x + w2, y},            {x + w2 + w2k, y},     {x + w, y + h2 - h2k},
        {x + w, y + h2}};
    if (a0 == 0.0 && sweep == 360.0) {
        for (int i = 1; i <= 12; i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        return;
    }
    const double a1 = a0 - sweep;
    // The end's unit vector: the start's turned clockwise by the sweep.
    const double c1 = c0 * cs + s0 * ss, s1 = s0 * cs - c0 * ss;
    int startSegment = int(std::floor(a0 / 90));
    int endSegment = int(std::floor(a1 / 90));
    // The fractions of their quarters where the arc starts and ends, counted clockwise.
    const double startF = 1 - (a0 - startSegment * 90) / 90;
    const double endF = 1 - (a1 - endSegment * 90) / 90;
    const bool startWhole = fuzzyNull(startF - 1), endWhole = fuzzyNull(endF);
    if (startWhole)
        --startSegment;
    if (endWhole)
        ++endSegment;
    const int end = endSegment - 1;
    if (startSegment == end)
        return;
    // The last point: the circle's point of the end angle, found from its own quadrant.
    QPointF endPoint;
    {
        const double theta = a1 - 360 * std::floor(a1 / 360);
        double t = theta / 90;
        const int quadrant = int(t);
        t -= quadrant;
        const Quarter q = quarterTurn(quadrant);
        t = tForAngle(90 * t, q.c * c1 + q.s * s1, q.c * s1 - q.s * c1);
        if (quadrant & 1)
            t = 1 - t;
        const double u = 1 - t;
        const double A = u * u * u, B = 3 * u * u * t, C = 3 * u * t * t, D = t * t * t;
        QPointF p(A + B + C * Kappa, D + C + B * Kappa);
        if (quadrant == 1 || quadrant == 2)
            p.rx() = -p.x();
        if (quadrant == 0 || quadrant == 1)
            p.ry() = -p.y();
        endPoint = centre + QPointF(w2 * p.x(), h2 * p.y());
    }
    // A short arc within one quarter is flat enough to become its end point: its control
    // points lie within (r sweep) / 20 of its start, less than the flattening's quarter pixel.
    if (startSegment == endSegment && sweep >= 0.000001 && r * sweep < 5) {
        path.lineTo(endPoint);
        return;
    }
    // The angle K - a, K a whole number of quarter turns, from the unit vector of a.
    const auto fromQuarter = [](int k, double c, double s) {
        const Quarter q = quarterTurn(k);
        return Quarter{q.c * c + q.s * s, q.s * c - q.c * s};
    };
    double startT = 0, endT = 1;
    if (!startWhole) {
        const Quarter v = fromQuarter(startSegment + 1, c0, s0);
        startT = tForAngle(startF * 90, v.c, v.s);
    }
    if (!endWhole) {
        const Quarter v = fromQuarter(endSegment + 1, c1, s1);
        endT = tForAngle(endF * 90, v.c, v.s);
    }
    const bool splitAtStart = !fuzzyNull(startT), splitAtEnd = !fuzzyNull(endT - 1);
    if (startSegment == endSegment && fuzzyEqual(startT, endT))
        return;
    for (int i = startSegment; i != end; --i) {
        const int j = 3 * (3 - ((i % 4) + 4) % 4);
        Cubic b{points[j], points[j + 1], points[j + 2], points[j + 3]};
        if (i == startSegment) {
            if (i == endSegment && splitAtEnd)
                b = onInterval(b, startT, endT);
            else if (splitAtStart)
                b = onInterval(b, startT, 1);
        } else if (i == endSegment && splitAtEnd) {
            b = onInterval(b, 0, endT);
        }
        path.cubicTo(b.c1, b.c2, i - 1 == end ? endPoint : b.p3);
    }
}

struct Segment {
    QPointF d;      // unit direction
    double length;  // in pixels
    double angle;   // of the way there; the way back is half a turn off
};

double backAngle(double a)
{
    const double b = a < 180 ? a + 180 : a - 180;
    return fuzzyEqual(b, 360) ? 0 : b;
}

// The joint at p of the side leaving segment a (direction u, angle au) for segment b (v, av,
// length nextLength), the side offset to the left by r.
void joinSides(Outline &path, QPointF p, QPointF u, double au, QPointF v, double av,
               double nextLength, double r)
{
    const QPointF from(p.x() + r * u.y(), p.y() - r * u.x()), to(p.x() + r * v.y(), p.y() - r * v.x());
    if (from == to)
        return;
    const double cross = u.x() * v.y() - u.y() * v.x();
    if (cross < 0 && nextLength > r) {
        path.lineTo(p);
        path.lineTo(to);
        return;
    }
    const double a0 = au + 90 >= 360 ? au + 90 - 360 : au + 90;
    const double diff = av - au;
    const double dot = u.x() * v.x() + u.y() * v.y();
    const double sine = diff < 0 ? cross : -cross; // of |diff|
    clockwiseArc(path, p, r, a0, u.y(), u.x(), std::fabs(diff), dot, sine);
    path.lineTo(to);
}

// The outline of points[first .. last] (at least two points).
void strokeOutline(Outline &path, const std::vector<QPointF> &pts,
                   const std::vector<Segment> &seg, size_t first, size_t last, double r)
{
    const auto left = [r](QPointF p, QPointF d) { return QPointF(p.x() + r * d.y(), p.y() - r * d.x()); };
    path.moveTo(left(pts[first], seg[first].d));
    for (size_t i = first; i < last; ++i) {
        path.lineTo(left(pts[i + 1], seg[i].d));
        if (i + 1 < last)
            joinSides(path, pts[i + 1], seg[i].d, seg[i].angle, seg[i + 1].d, seg[i + 1].angle,
                      seg[i + 1].length, r);
    }
    path.lineTo(left(pts[last], -seg[last - 1].d));
    for (size_t j = last; j-- > first;) {
        path.lineTo(left(pts[j], -seg[j].d));
        if (j > first)
            joinSides(path, pts[j], -seg[j].d, backAngle(seg[j].angle), -seg[j - 1].d,
                      backAngle(seg[j - 1].angle), seg[j - 1].length, r);
    }
}

// ---- Coverage ------------------------------------------------------------------------------------
//
// The painter's anti-aliasing rasteriser, cell for cell: coordinates rounded to 1/64 pixel and
// worked in 1/256; each pixel cell sums the signed area and the cover (height crossed) of the
// edges through it; a row is swept from the left, the cover carried along, and a pixel's
// coverage is its area in 1/512 units of a pixel, clamped to 255 (non-zero winding).

struct Span {
    int y, x, length;
    uint32_t offset; // into the coverage bytes
};

class Rasteriser {
public:
    // The cells of columns left .. left + cols - 1 and rows top .. top + rows - 1 of the
    // picture; everything left of them is gathered in one column before them.
    void begin(int left, int top, int cols, int rows)
    {
        left_ = left;
        top_ = top;
        cols_ = cols;
        rows_ = rows;
        stride_ = cols + 1;
        if (cells_.size() < size_t(stride_) * size_t(rows))
            cells_.resize(size_t(stride_) * size_t(rows));
        rowLow_.assign(size_t(rows), INT32_MAX);
        rowHigh_.assign(size_t(rows), -1);
        cell_ = nullptr;
    }

    // One closed polygon in picture pixels (whole numbers at pixel centres).
    void addPolygon(const std::vector<QPointF> &pts)
    {
        if (pts.size() < 3)
            return;
        const auto fixed = [](double v) {
            // To 1/64 pixel as the painter rounds (half away from zero), then to 1/256.
            const double f = (v + 0.5) * 64;
            return int64_t(f >= 0.0 ? int64_t(f + 0.5) : int64_t(f - 0.5)) * 4;
        };
        const int64_t sx = fixed(pts[0].x()), sy = fixed(pts[0].y());
        moveTo(sx, sy);
        for (size_t i = 1; i < pts.size(); ++i)
            lineTo(fixed(pts[i].x()), fixed(pts[i].y()));
        lineTo(sx, sy);
    }

    // The covered pixels as spans.
    void sweep(std::vector<Span> &spans, std::vector<uint8_t> &coverage)
    {
        for (int row = 0; row < rows_; ++row) {
            const int lo = rowLow_[size_t(row)], hi = rowHigh_[size_t(row)];
            if (hi < 0)
                continue;
            Cell *line = &cells_[size_t(row) * size_t(stride_)];
            int64_t cover = 0;
            int spanStart = -1;
            const int y = top_ + row;
            const auto close = [&](int end) {
                if (spanStart >= 0) {
                    spans.push_back({y, left_ + spanStart - 1, end - spanStart,
                                     uint32_t(coverage.size() - size_t(end - spanStart))});
                    spanStart = -1;
                }
            };
            // Cells lo .. hi, then the columns after them with the cover carried.
            int c = lo;
            for (; c <= cols_; ++c) {
                int64_t area;
                if (c <= hi) {
                    cover += line[c].cover;
                    area = cover * 512 - line[c].area;
                    line[c] = Cell();
                } else {
                    if (cover == 0)
                        break;
                    area = cover * 512;
                }
                if (c == 0)
                    continue; // the column left of the band
                int value = int(area >> 9);
                if (value < 0)
                    value = -value;
                if (value >= 256)
                    value = 255;
                if (value == 0) {
                    close(c);
                    continue;
                }
                if (spanStart < 0)
                    spanStart = c;
                coverage.push_back(uint8_t(value));
            }
            close(c);
        }
    }

private:
    struct Cell {
        int32_t cover = 0;
        int32_t area = 0;
    };
    static constexpr int PixelBits = 8;
    static constexpr int64_t OnePixel = 256;

    static int64_t trunc(int64_t v) { return v >> PixelBits; }

    // The cell of column ex, row ey (picture pixels), or none outside the rows or right of
    // the band.
    void setCell(int64_t ex, int64_t ey)
    {
        const int64_t row = ey - top_;
        int64_t col = ex - left_;
        if (col < 0)
            col = -1;
        if (row < 0 || row >= rows_ || col >= cols_) {
            cell_ = nullptr;
            return;
        }
        const int c = int(col) + 1;
        cell_ = &cells_[size_t(row) * size_t(stride_) + size_t(c)];
        int &lo = rowLow_[size_t(row)], &hi = rowHigh_[size_t(row)];
        lo = std::min(lo, c);
        hi = std::max(hi, c);
    }

    void add(int64_t area, int64_t cover)
    {
        if (cell_) {
            cell_->area += int32_t(area);
            cell_->cover += int32_t(cover);
        }
    }

    void moveTo(int64_t x, int64_t y)
    {
        setCell(trunc(x), trunc(y));
        lastEy_ = trunc(y) * OnePixel;
        x_ = x;
        y_ = y;
    }

    void renderScanline(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
    {
        int64_t dx = x2 - x1;
        int64_t ex1 = trunc(x1);
        const int64_t ex2 = trunc(x2);
        const int64_t fx1 = x1 - ex1 * OnePixel, fx2 = x2 - ex2 * OnePixel;
        if (y1 == y2) {
            setCell(ex2, ey);
            return;
        }
        if (ex1 == ex2) {
            const int64_t delta = y2 - y1;
            add((fx1 + fx2) * delta, delta);
            return;
        }
        int64_t p = (OnePixel - fx1) * (y2 - y1);
        int64_t first = OnePixel;
        int incr = 1;
        if (dx < 0) {
            p = fx1 * (y2 - y1);
            first = 0;
            incr = -1;
            dx = -dx;
        }
        int64_t delta = p / dx, mod = p % dx;
        if (mod < 0) {
            --delta;
            mod += dx;
        }
        add((fx1 + first) * delta, delta);
        ex1 += incr;
        setCell(ex1, ey);
        y1 += delta;
        if (ex1 != ex2) {
            p = OnePixel * (y2 - y1 + delta);
            int64_t lift = p / dx, rem = p % dx;
            if (rem < 0) {
                --lift;
                rem += dx;
            }
            mod -= dx;
            while (ex1 != ex2) {
                delta = lift;
                mod += rem;
                if (mod >= 0) {
                    mod -= dx;
                    ++delta;
                }
                add(OnePixel * delta, delta);
                y1 += delta;
                ex1 += incr;
                setCell(ex1, ey);
            }
        }
        delta = y2 - y1;
        add((fx2 + OnePixel - first) * delta, delta);
    }

    void lineTo(int64_t toX, int64_t toY)
    {
        int64_t ey1 = trunc(lastEy_);
        const int64_t ey2 = trunc(toY);
        const int64_t fy1 = y_ - lastEy_, fy2 = toY - ey2 * OnePixel;
        int64_t dx = toX - x_, dy = toY - y_;
        const int64_t low = std::min(ey1, ey2), high = std::max(ey1, ey2);
        if (low >= top_ + rows_ || high < top_) {
            // Above or below the rows: nothing to record.
        } else if (ey1 == ey2) {
            renderScanline(ey1, x_, fy1, toX, fy2);
        } else {
            int64_t p = (OnePixel - fy1) * dx, first = OnePixel;
            int incr = 1;
            if (dy < 0) {
                p = fy1 * dx;
                first = 0;
                incr = -1;
                dy = -dy;
            }
            int64_t delta = p / dy, mod = p % dy;
            if (mod < 0) {
                --delta;
                mod += dy;
            }
            int64_t x = x_ + delta;
            renderScanline(ey1, x_, fy1, x, first);
            ey1 += incr;
            setCell(trunc(x), ey1);
            if (ey1 != ey2) {
                p = OnePixel * dx;
                int64_t lift = p / dy, rem = p % dy;
                if (rem < 0) {
                    --lift;
                    rem += dy;
                }
                mod -= dy;
                while (ey1 != ey2) {
                    delta = lift;
                    mod += rem;
                    if (mod >= 0) {
                        mod -= dy;
                        ++delta;
                    }
                    const int64_t x2 = x + delta;
                    renderScanline(ey1, x, OnePixel - first, x2, first);
                    x = x2;
                    ey1 += incr;
                    setCell(trunc(x), ey1);
                }
            }
            renderScanline(ey1, x, OnePixel - first, toX, fy2);
        }
        x_ = toX;
        y_ = toY;
        lastEy_ = ey2 * OnePixel;
    }

    int left_ = 0, top_ = 0, cols_ = 0, rows_ = 0, stride_ = 1;
    std::vector<Cell> cells_;
    std::vector<int> rowLow_, rowHigh_;
    Cell *cell_ = nullptr;
    int64_t x_ = 0, y_ = 0, lastEy_ = 0;
};

// The coverage as the painter would give the stroke, in bands of columns.
void findCoverage(const std::vector<QPointF> &pts, int width, int W, int H,
                  std::vector<Span> &spans, std::vector<uint8_t> &coverage)
{
    spans.clear();
    coverage.clear();
    const size_t n = pts.size();
    std::vector<Segment> seg(n - 1);
    bool increasing = true;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = pts[i + 1].x() - pts[i].x(), dy = pts[i + 1].y() - pts[i].y();
        const double length = std::sqrt(dx * dx + dy * dy);
        seg[i] = {QPointF(dx / length, dy / length), length, angleOf(dx, dy)};
        increasing = increasing && dx >= 0;
    }
    const double r = width / 2.0;
    // Bands of columns, each covered by the outline of the segments that come within reach
    // of it (the outline of a part of the way has the same winding as the whole near that
    // part). A way that goes back to the left is outlined whole for every band.
    const int BandColumns = increasing ? 64 : 256;
    const double reach = r + 2;
    static thread_local Rasteriser raster;
    static thread_local Outline outline;
    size_t s = 0;
    for (int c0 = 0; c0 < W; c0 += BandColumns) {
        const int c1 = std::min(W, c0 + BandColumns);
        size_t first = 0, last = n - 1;
        if (increasing) {
            const double lo = c0 - 0.5 - reach, hi = c1 - 0.5 + reach;
            while (s + 1 < n && pts[s + 1].x() <= lo)
                ++s;
            first = s;
            last = first;
            while (last + 1 < n && pts[last].x() < hi)
                ++last;
            if (last == first || pts[first].x() > hi || pts[last].x() < lo)
                continue;
        }
        double top = pts[first].y(), bottom = top;
        for (size_t k = first; k <= last; ++k) {
            top = std::min(top, pts[k].y());
            bottom = std::max(bottom, pts[k].y());
        }
        const int y0 = std::max(0, int(std::floor(top - reach))),
                  y1 = std::min(H, int(std::ceil(bottom + reach)) + 1);
        if (y1 <= y0)
            continue;
        if (increasing || c0 == 0)
            strokeOutline(outline, pts, seg, first, last, r);
        raster.begin(c0, y0, c1 - c0, y1 - y0);
        raster.addPolygon(outline.Points);
        raster.sweep(spans, coverage);
    }
}

// The colour over the picture at each covered pixel, as the painter blends an opaque colour.
void blend(QImage &picture, const std::vector<Span> &spans, const std::vector<uint8_t> &coverage,
           QRgb colour)
{
    const uint32_t solid = colour | 0xFF000000u;
    const auto byteMul = [](uint32_t x, uint32_t a) {
        uint32_t t = (x & 0xff00ff) * a;
        t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
        t &= 0xff00ff;
        x = ((x >> 8) & 0xff00ff) * a;
        x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
        x &= 0xff00ff00;
        return x | t;
    };
    for (const Span &s : spans) {
        uint32_t *target = reinterpret_cast<uint32_t *>(picture.scanLine(s.y)) + s.x;
        const uint8_t *c = coverage.data() + s.offset;
        for (int i = 0; i < s.length; ++i) {
            const uint32_t a = c[i];
            target[i] = a == 255 ? solid : byteMul(solid, a) + byteMul(target[i], 255 - a);
        }
    }
}

} // namespace

struct TThickCurveCache::Entry {
    int Width = 0, W = 0, H = 0;
    std::vector<QPointF> Points;
    std::vector<Span> Spans;
    std::vector<uint8_t> Coverage;
    uint64_t LastUse = 0;
};

TThickCurveCache::TThickCurveCache() = default;
TThickCurveCache::~TThickCurveCache() = default;

bool DrawThickCurve(QImage &picture, const std::vector<QPointF> &points, int width, QRgb colour,
                    TThickCurveCache *cache)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 || width < 2 || width > 64
        || points.size() < 2)
        return false;
    // Coordinates far off the picture are left to the painter, which cuts such outlines first.
    constexpr double Far = 1000000;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!(std::fabs(points[i].x()) < Far && std::fabs(points[i].y()) < Far))
            return false;
        if (i > 0 && points[i] == points[i - 1])
            return false;
    }
    const int W = picture.width(), H = picture.height();
    // A coverage found for these very points, width and picture size is blended again.
    if (cache) {
        for (const auto &e : cache->entries_)
            if (e->Width == width && e->W == W && e->H == H && e->Points.size() == points.size()
                && std::memcmp(e->Points.data(), points.data(), points.size() * sizeof(QPointF))
                       == 0) {
                e->LastUse = ++cache->clock_;
                ++cache->Reused;
                blend(picture, e->Spans, e->Coverage, colour);
                return true;
            }
    }
    auto entry = std::make_unique<TThickCurveCache::Entry>();
    findCoverage(points, width, W, H, entry->Spans, entry->Coverage);
    blend(picture, entry->Spans, entry->Coverage, colour);
    if (cache) {
        ++cache->Built;
        entry->Width = width;
        entry->W = W;
        entry->H = H;
        entry->Points = points;
        entry->LastUse = ++cache->clock_;
        // A function draws a few runs; the least recently drawn go first.
        constexpr size_t MaxEntries = 16;
        if (cache->entries_.size() >= MaxEntries) {
            auto oldest = std::min_element(cache->entries_.begin(), cache->entries_.end(),
                                           [](const auto &a, const auto &b) {
                                               return a->LastUse < b->LastUse;
                                           });
            cache->entries_.erase(oldest);
        }
        cache->entries_.push_back(std::move(entry));
    }
    return true;
}

} // namespace jorvane
