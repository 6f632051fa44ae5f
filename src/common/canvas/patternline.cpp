/*
 * Paints a straight line by walking its centre pixels and stamping a round set of offsets at each
 * one. DrawPatternLine turns origin, angle and extent into two rounded end pixels, then gives
 * LineDrawing::stretch either the whole walk or one dash after another, having first worked out
 * which walk steps can reach the picture. Before painting a pixel, stretch puts it to two
 * caller-chosen tests, which rotate it into the line's frame and compare it with the shapes held
 * by lineEndShapes(). Those shapes are shared state: they must be set before the draw and stay
 * unchanged until it returns.
 */
#include "common/canvas/patternline.h"

#include "common/canvas/linewalk.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

// One set of shapes serves the whole program and outlives each call, so a head or disc left from
// an earlier line goes on cutting later ones that use the same tests until it is emptied, for
// instance with reset().
TLineEndShapes &lineEndShapes()
{
    static TLineEndShapes shapes;
    return shapes;
}

namespace {

// cos and sin of the last angle asked: the tests are asked for every pixel of one line.
void cosSin(double angle, double &c, double &s)
{
    // The starting values are a valid entry for angle 0. The cache is per thread, so lines drawn
    // on different threads don't overwrite each other's angle.
    static thread_local double lastAngle = 0, lastCos = 1, lastSin = 0;
    if (angle != lastAngle) {
        lastAngle = angle;
        lastCos = std::cos(angle);
        lastSin = std::sin(angle);
    }
    c = lastCos;
    s = lastSin;
}

// Rotates the offset from origin by -angle. With a quarter turn, which points down the screen, the
// pixel 5 below the origin gets u = 5, v = 0. Subtracting as doubles keeps far apart coordinates
// from overflowing int.
void localFrame(int X, int Y, TPoint origin, double angle, double &u, double &v)
{
    double c, s;
    cosSin(angle, c, s);
    const double dx = double(X) - origin.X, dy = double(Y) - origin.Y;
    u = c * dx + s * dy;
    v = -s * dx + c * dy;
}

// Both limits are inclusive: start 10 with length 4 accepts u from 9.5 to 13.5. Without flat ends
// nothing is refused here, and the round footprint shapes the ends.
bool withinFlatEnds(double u, int start, int pieceLength, bool flatEnds)
{
    return !flatEnds || (u - start >= -0.5 && u - start <= pieceLength - 1 + 0.5);
}

bool insideHead(const TDynArrayTPoint &head, bool atEnd, int X, int Y, int Start, int PieceLength,
                TPoint Origin, double Angle, bool FlatEnds)
{
    double u, v;
    localFrame(X, Y, Origin, Angle, u, v);
    if (!withinFlatEnds(u, Start, PieceLength, FlatEnds))
        return false;
    if (head.size() < 3) // no head, or not a whole one
        return true;
    // p0 is the tip, and the slopes ka and kb of the two edges leaving it bound a wedge that the
    // pixel must lie in, with half a pixel of tolerance. For p0 = (0, 0), p1 = (10, -4), p2 = (10,
    // 4) at the start, ka = -0.4 and kb = 0.4, so at u = 5 the pixels with v from -2.5 to 2.5
    // pass.
    const TPoint p0 = head[0], p1 = head[1], p2 = head[2];
    const double ka = double(p0.Y - p1.Y) / double(p0.X - p1.X);
    const double kb = double(p0.Y - p2.Y) / double(p0.X - p2.X);
    // The start wedge opens from u = 0, whatever p0 holds, while the end wedge opens backwards
    // from p0.X. The two ends also take their edges in opposite order: p2 bounds v >= 0 at the
    // start, p1 does at the end.
    if (!atEnd)
        return v >= 0 ? v <= u * kb + 0.5 : v >= u * ka - 0.5;
    return v >= 0 ? v <= (u - p0.X) * ka + 0.5 : v >= (u - p0.X) * kb - 0.5;
}

} // namespace

bool InsideStartHead(int X, int Y, int Start, int PieceLength, int, TPoint Origin, double Angle,
                     bool FlatEnds, bool, bool)
{
    return insideHead(lineEndShapes().LineStartHead, false, X, Y, Start, PieceLength, Origin,
                      Angle, FlatEnds);
}

bool InsideEndHead(int X, int Y, int Start, int PieceLength, int, TPoint Origin, double Angle,
                   bool FlatEnds, bool, bool)
{
    return insideHead(lineEndShapes().LineEndHead, true, X, Y, Start, PieceLength, Origin, Angle,
                      FlatEnds);
}

namespace {

// Refuses the pixels inside the disc {radius, centre u} and, on the piece at that end, those
// beyond the line's end.
bool insideDisc(const std::vector<double> &disc, bool atEnd, int X, int Y, int Start,
                int PieceLength, int WholeLength, TPoint Origin, double Angle, bool FlatEnds,
                bool endPiece)
{
    double u, v;
    localFrame(X, Y, Origin, Angle, u, v);
    if (!withinFlatEnds(u, Start, PieceLength, FlatEnds))
        return false;
    if (disc.size() < 2)
        return true;
    const double rho = disc[0], c = disc[1] + (atEnd ? 1.5 : 0.0);
    // Unlike the flat end test, this cut applies whatever FlatEnds says, since a round footprint
    // stamped on the last point reaches past it. It is limited to the piece at that end, and its
    // bounds count from u = 0: a WholeLength of 100 refuses u above 99.5.
    const bool beyond = endPiece && (atEnd ? u > WholeLength - 1 + 0.5 : u < -0.5);
    return !(v * v + (u - c) * (u - c) < rho * rho || beyond);
}

} // namespace

bool InsideStartDisc(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                     double Angle, bool FlatEnds, bool FirstPiece, bool)
{
    return insideDisc(lineEndShapes().LineStartDisc, false, X, Y, Start, PieceLength, WholeLength,
                      Origin, Angle, FlatEnds, FirstPiece);
}

bool InsideEndDisc(int X, int Y, int Start, int PieceLength, int WholeLength, TPoint Origin,
                   double Angle, bool FlatEnds, bool, bool LastPiece)
{
    return insideDisc(lineEndShapes().LineEndDisc, true, X, Y, Start, PieceLength, WholeLength,
                      Origin, Angle, FlatEnds, LastPiece);
}

TPenFootprint MakePenFootprint(int width)
{
    TPenFootprint f;
    if (width < 2) {
        f.Offsets.push_back({0, 0});
        return f;
    }
    const int h = width / 2;
    const double r2 = double(h) * h;
    // An even width has no middle pixel, so its disc is centred on a pixel corner and the offsets
    // run from -h to h - 1. Width 4 tries -2 .. 1 and drops just the four corners (1.5² + 1.5² =
    // 4.5 > 4), leaving 12 pixels; width 3 gives a plus of 5.
    const double s = width % 2 ? 0.0 : 0.5;
    const int lo = -h, hi = width % 2 ? h : h - 1;
    // The bounds start inverted so that the first accepted offset replaces them.
    f.MinI = f.MinJ = hi;
    f.MaxI = f.MaxJ = lo;
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
            if ((i + s) * (i + s) + (j + s) * (j + s) <= r2) {
                f.Offsets.push_back({i, j});
                f.MinI = std::min(f.MinI, i);
                f.MaxI = std::max(f.MaxI, i);
                f.MinJ = std::min(f.MinJ, j);
                f.MaxJ = std::max(f.MaxJ, j);
            }
    return f;
}

namespace {

// What stays the same for all pieces of one line. The canvas and footprint are held by reference
// and must outlive it.
struct LineDrawing {
    TImageCanvas &canvas;
    const TPenFootprint &footprint;
    TPoint origin;
    int wholeLength;
    double angle;
    bool flatEnds;
    TLineInsideTest testA, testB;
    TPenMode mode;
    uint32_t penRgb;
    std::vector<uint8_t> recorded; // reused from stretch to stretch

    // The footprints stamped along the walk from a to b, both included.
    void stretch(TPoint a, TPoint b, int start, int pieceLength, bool first, bool last)
    {
        if (mode == pmNop)
            return;
        QImage &image = *canvas.Image();
        const int width = image.width(), height = image.height();
        const TPenFootprint &fp = footprint;
        // The box holds every pixel the footprints can touch, in 64 bits because adding the
        // footprint to an extreme coordinate could overflow int. On a picture 100 wide, a walk
        // from x = 90 to 120 with offsets -1 .. 1 gets columns 89 to 99.
        const int64_t left = std::max<int64_t>(0, int64_t(std::min(a.X, b.X)) + fp.MinI);
        const int64_t top = std::max<int64_t>(0, int64_t(std::min(a.Y, b.Y)) + fp.MinJ);
        const int64_t right = std::min<int64_t>(width, int64_t(std::max(a.X, b.X)) + fp.MaxI);
        const int64_t bottom = std::min<int64_t>(height, int64_t(std::max(a.Y, b.Y)) + fp.MaxJ);
        if (left > width || right < 0 || top > height || bottom < 0 || left > right
            || top > bottom)
            return;
        // The pixels painted so far, over the box (clipped to the picture).
        const int64_t boxW = std::min<int64_t>(right, width - 1) - left + 1;
        const int64_t boxH = std::min<int64_t>(bottom, height - 1) - top + 1;
        if (boxW <= 0 || boxH <= 0)
            return;
        // The marks are cleared for each stretch, so painting at most once is enforced within a
        // stretch; between dashes it rests on the gaps being wider than the footprint.
        recorded.assign(size_t(boxW * boxH), 0);
        uchar *bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        // Walked pixels whose footprint may reach the picture, shifted into [0, w) x [0, h).
        WalkLine(int64_t(a.X) + fp.MaxI, int64_t(a.Y) + fp.MaxJ, int64_t(b.X) + fp.MaxI,
                 int64_t(b.Y) + fp.MaxJ, true, int64_t(width) + fp.MaxI - fp.MinI,
                 int64_t(height) + fp.MaxJ - fp.MinJ, [&](int64_t sx, int64_t sy, int64_t) {
                     // Undoes the shift given to WalkLine. With offsets -2 .. 2, walked pixels
                     // from -2 to width + 1 can still touch the picture, and the shift makes them
                     // 0 .. width + 3.
                     const int64_t px = sx - fp.MaxI, py = sy - fp.MaxJ;
                     for (const TPoint o : fp.Offsets) {
                         const int64_t x = px + o.X, y = py + o.Y;
                         if (x < left || y < top || x >= left + boxW || y >= top + boxH)
                             continue;
                         // Neighbouring footprints overlap heavily, and a second xor would restore
                         // the pixel. The mark is set only after both tests pass; a refused pixel
                         // may be tested again, with the same outcome.
                         uint8_t &done = recorded[size_t((y - top) * boxW + (x - left))];
                         if (done)
                             continue;
                         if (!testA(int(x), int(y), start, pieceLength, wholeLength, origin, angle,
                                    flatEnds, first, last)
                             || !testB(int(x), int(y), start, pieceLength, wholeLength, origin,
                                       angle, flatEnds, first, last))
                             continue;
                         done = 1;
                         uint32_t &d = reinterpret_cast<uint32_t *>(bits + stride * y)[x];
                         // The pen mode combines the 24 colour bits only, and the alpha byte is
                         // then forced to opaque, so a mode that inverts bits can't disturb it.
                         d = 0xFF000000u | ApplyPenMode(mode, penRgb, d & 0xFFFFFF);
                     }
                 });
    }
};

// Pixel i of the walk from a to b (the walk of WalkLine), without walking up to it.
TPoint walkPixel(TPoint a, TPoint b, int64_t i)
{
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    const int64_t adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int64_t L = xMajor ? adx : ady, S = xMajor ? ady : adx;
    if (L == 0)
        return a;
    // k is the number of sideways steps taken by pixel i, (i * S - L / 2) / L rounded up and not
    // below 0. From (0, 0) to (5, 2), L = 5 and S = 2, so y runs 0, 0, 1, 1, 2, 2 and pixel 3 is
    // (3, 1). It must agree with WalkLine, or dashes would leave the solid line's path.
    const int64_t n = i * S - L / 2;
    const int64_t k = n <= 0 ? 0 : (n + L - 1) / L;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    if (xMajor)
        return {int32_t(a.X + sa * i), int32_t(a.Y + sb * k)};
    return {int32_t(a.X + sb * k), int32_t(a.Y + sa * i)};
}

// The steps of the walk from a to b (n pixels) whose footprint may reach the picture, with
// a margin for the walk's distance from the straight line: lo > hi when there are none.
void visibleWalk(TPoint a, TPoint b, int64_t n, const TPenFootprint &fp, int width, int height,
                 int64_t &lo, int64_t &hi)
{
    lo = 0;
    hi = n - 1;
    if (n <= 1)
        return;
    const double steps = double(n - 1), margin = 2;
    auto clip = [&](double p0, double delta, double minV, double maxV) {
        if (delta == 0) {
            // A walk that never moves on this axis is either wholly in range, leaving lo and hi
            // alone, or wholly out, which empties the range.
            if (p0 < minV || p0 > maxV)
                lo = hi + 1;
            return;
        }
        double t0 = (minV - p0) / delta * steps, t1 = (maxV - p0) / delta * steps;
        if (t0 > t1)
            std::swap(t0, t1);
        // Clamping keeps the cast to int64_t in range when a long walk barely moves on this axis.
        // The limits reach one step beyond either end, so a walk entirely to one side still yields
        // lo > hi.
        lo = std::max(lo, int64_t(std::floor(std::clamp(t0, -1.0, steps + 1))));
        hi = std::min(hi, int64_t(std::ceil(std::clamp(t1, -1.0, steps + 1))));
    };
    clip(a.X, double(b.X) - a.X, -fp.MaxI - margin, width - 1 - fp.MinI + margin);
    clip(a.Y, double(b.Y) - a.Y, -fp.MaxJ - margin, height - 1 - fp.MinJ + margin);
}

} // namespace

void DrawPatternLine(TImageCanvas &canvas, TPoint Origin, int Start, int Length, double Angle,
                     bool FlatEnds, TLineInsideTest TestA, TLineInsideTest TestB)
{
    const TCanvasPen pen = canvas.Pen;
    if (!canvas.Image() || pen.Style == psClear || !TestA || !TestB)
        return;
    const TPenFootprint footprint = MakePenFootprint(pen.Width);
    const double c = std::cos(Angle), s = std::sin(Angle);
    auto at = [&](double u) {
        return TPoint{RoundToInt32(Origin.X + c * u), RoundToInt32(Origin.Y + s * u)};
    };
    const TPoint a = at(Start), b = at(double(Start) + Length - 1);
    LineDrawing line{canvas, footprint, Origin, Length, Angle, FlatEnds, TestA, TestB, pen.Mode,
                     ColorToPixel(pen.Color) & 0xFFFFFF, {}};
    // An undashed line is a single piece, first and last at once, so the cuts at both ends apply
    // to it.
    if (pen.Style == psSolid || pen.Style == psInsideFrame) {
        line.stretch(a, b, Start, Length, true, true);
        return;
    }
    const int64_t n = std::max(std::abs(int64_t(b.X) - a.X), std::abs(int64_t(b.Y) - a.Y)) + 1;
    const int64_t w = pen.Width;
    // A piece covers its on count plus one walk pixels, as both its ends are included. Without
    // flat ends a dot of width 1 therefore has on = 0 and is a single pixel.
    const int64_t d = FlatEnds ? w : footprint.MaxI - footprint.MinI;
    const int64_t dotOn = d, dashOn = 3 * w;
    // A gap is counted in walk steps along the longer axis. At width + 3 or more it exceeds the
    // footprint's extent, so neighbouring pieces can't share a pixel and paint it twice.
    const int64_t shortOff = std::max<int64_t>(3, w + 3);
    const int64_t dashOff = pen.Style == psDash ? std::max<int64_t>(3, 2 * w + 3) : shortOff;
    const bool mixed = pen.Style == psDashDot || pen.Style == psDashDotDot;
    const int cycle = pen.Style == psDashDotDot ? 3 : 2; // dash, dot(, dot)
    // The pieces of a long line that lie off the picture are passed over a cycle at a time.
    const int64_t cycleLength = !mixed ? (pen.Style == psDot ? dotOn + shortOff : dashOn + dashOff)
                                       : dashOn + shortOff + (cycle - 1) * (dotOn + shortOff);
    int64_t lo, hi;
    visibleWalk(a, b, n, footprint, canvas.Width(), canvas.Height(), lo, hi);
    if (lo > hi)
        return;
    // Only whole cycles are skipped, so the pattern keeps its phase. For psDashDot at width 1
    // without flat ends, a dash covers steps 0 to 3, a dot step 7, and the next dash starts at 11;
    // lo = 30 skips two cycles and resumes at step 22 with piece 4, again a dash.
    const int64_t skipped = lo / cycleLength;
    int64_t total = skipped * cycleLength;
    for (int64_t piece = mixed ? skipped * cycle : skipped;; ++piece) {
        // A plain style may still start a piece on the very last pixel; a mixed one stops before
        // it.
        if (mixed ? total >= n - 1 : total > n - 1)
            break;
        bool isDot = pen.Style == psDot;
        if (mixed)
            isDot = piece % cycle != 0;
        const int64_t on = isDot ? dotOn : dashOn;
        const int64_t off = isDot ? shortOff : dashOff;
        total += on + off;
        const int64_t h = total - on - off;
        const int64_t e = std::min(total - off, n - 1);
        if (h > hi)
            break;
        if (e < lo)
            continue;
        // Taken from the position in the whole walk, not from the loop count, so the first piece
        // drawn after skipped cycles isn't mistaken for the line's start.
        const bool first = h == 0;
        const bool last = !first && total > n - 1;
        const TPoint p = walkPixel(a, b, h), q = walkPixel(a, b, e);
        const double u = c * (double(p.X) - Origin.X) + s * (double(p.Y) - Origin.Y);
        // The tests measure along the line, not in walk steps, so the length is the true distance
        // plus one: a dash of 3 diagonal steps gives 4.24 + 1, rounded to 5. Passing the step
        // count instead would cut flat-ended dashes short on slanted lines.
        const double length = std::hypot(double(q.X) - p.X, double(q.Y) - p.Y) + 1;
        line.stretch(p, q, RoundToInt32(u), RoundToInt32(length), first, last);
    }
}

} // namespace jorvane
