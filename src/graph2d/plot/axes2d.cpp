/*
 * Draws the coordinate frame of a 2D graph: grid lines, major and minor ticks, axes, axis titles
 * and graduation values. GraduationRange counts the marks as whole steps from a reference and
 * GraduationValues turns them into coordinates; both drawing passes take their marks from there,
 * so ticks and texts agree. AxisPositions keeps the axes within the picture and reports when one
 * was moved, which decides whether the mark at the crossing is shown. One AxisMarks description
 * lets the same code serve x and y.
 */
#include "graph2d/plot/axes2d.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include "common/canvas/canvasprimitives.h"
#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "graph2d/plot/graphstate.h"
#include "platform/qtcolor.h"
#include "platform/fontlist.h"

namespace jorvane {

namespace {

int roundScaled(double v, double s)
{
    return RoundToInt32(v * s);
}

// q as a mark index; false when it is beyond what steps can be counted in.
bool indexNear(double q, int64_t &k)
{
    // Below 4e15 a double still holds every whole number exactly, so the cast and the later steps
    // of one in GraduationRange lose nothing.
    if (!std::isfinite(q) || std::fabs(q) > 4e15)
        return false;
    k = int64_t(q);
    return true;
}

// One axis's marks as the frame draws them: x marks hang from the x axis, y marks from the y
// axis; pixels run from `origin` by `k` per unit (down the rows for y).
struct AxisMarks {
    bool yAxis;
    double origin, k;      // XMin and kx, or YMax and ky
    int extent, across;    // W and H for x, H and W for y
    int axisPos;           // row of the x axis or column of the y axis
    // Stays in 64 bits because the true origin can lie far outside the picture when zero is not in
    // the window.
    int64_t otherOrigin;   // unclamped column of the y axis, or row of the x axis
    bool otherDisplaced;
    bool enabled;          // BLabelX or BLabelY
    int tickLength;        // LabelXHeight or LabelYWidth
    TColor colour;
    int thickness;
    int type;              // minor graduations: 1 halves, 2 fifths, 3 tenths

    int64_t pixel(double v) const
    {
        // For y, the rows grow downwards from YMax: with YMax 5 and 40 pixels per unit, the value
        // 2 falls on row 120.
        return yAxis ? RoundToInt64((origin - v) * k) : RoundToInt64((v - origin) * k);
    }
    // The other axis covers a mark on its own pixel, so that mark is left out; once that axis has
    // been moved aside, the mark is an ordinary one again.
    bool atCross(int64_t p) const { return p == otherOrigin && !otherDisplaced; }
    // A tick of `length` pixels at mark pixel p, on the side of the major ticks.
    void tick(TImageCanvas &canvas, int p, int length) const
    {
        const int sign = yAxis ? -1 : 1;
        // The sign of the major tick length picks the side: from row 200, a length of 5 ends at
        // row 206 and -5 at row 194. Minor ticks follow the major's sign even when their own
        // length rounds to 0.
        const int end = axisPos + sign * (tickLength >= 1 ? length + 1 : length - 1);
        if (yAxis) {
            canvas.MoveTo(axisPos, p);
            DrawThickAxisLine(canvas, end, p, true);
        } else {
            canvas.MoveTo(p, axisPos);
            DrawThickAxisLine(canvas, p, end, false);
        }
    }
};

void drawMinor(TImageCanvas &canvas, const AxisMarks &m, const std::vector<double> &majors,
               double step, double s)
{
    if (m.tickLength == 0 || majors.empty())
        return;
    std::vector<double> fractions;
    switch (m.type) {
    case 1: fractions = {0.5}; break;
    case 2: fractions = {0.2, 0.4, 0.6, 0.8}; break;
    case 3: fractions = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}; break;
    default: return;
    }
    canvas.Pen.Width = RoundToInt32(s * m.thickness);
    canvas.Pen.Style = psSolid;
    auto minor = [&](double pos, double f) {
        // In tenths the middle tick stands out: for a major tick of 9 at scale 1 it measures 6 and
        // the others 3. Halves and fifths use half the major length.
        const double len = m.type == 3 ? (f == 0.5 ? 2.0 / 3.0 : 1.0 / 3.0) * m.tickLength * s
                                       : 0.5 * m.tickLength * s;
        const int64_t p = m.pixel(pos);
        if (m.atCross(p) || p < 0 || p > m.extent - 1)
            return;
        m.tick(canvas, int(p), RoundToInt32(len));
    };
    // Each major fills the interval before it, and the last one also fills the interval after it.
    // Majors 0, 1, 2 with halves give -0.5, 0.5, 1.5, then 2.5; positions outside the picture are
    // dropped by the lambda.
    for (double v : majors)
        for (double f : fractions)
            minor(v - f * step, f);
    for (double f : fractions)
        minor(majors.back() + f * step, f);
}

// Grid lines, marks and minor graduations of one axis.
void drawMarks(TImageCanvas &canvas, const TGraphState2D &g, const AxisMarks &m,
               const std::vector<double> &values, double step, double s,
               std::vector<int> *pixels, std::vector<double> *kept)
{
    for (double val : values) {
        const int64_t p = m.pixel(val);
        const bool cross = m.atCross(p);
        // The first and last pixels get no grid line, though they may carry a tick. Where the
        // other axis crosses, the line is left out only while the axes are shown.
        if (p > 0 && p < m.extent - 1 && m.enabled && g.BGrid && !(cross && g.BShowRepere)) {
            canvas.Pen.Color = g.GridColor;
            canvas.Pen.Style = TPenStyle(g.GridStyle);
            canvas.Pen.Width = roundScaled(g.GridWidth, s);
            canvas.Pen.Mode = pmCopy;
            if (m.yAxis)
                DrawStyledAxisLine(canvas, 1, int(p), s, m.across - 1, int(p), true);
            else
                DrawStyledAxisLine(canvas, int(p), 1, s, int(p), m.across - 1, false);
        }
        if (p < 0 || p > m.extent - 1)
            continue;
        // Recorded for marks within the picture, even at the crossing or with ticks disabled. Both
        // lists must be given together, as they are filled in step.
        if (pixels) {
            pixels->push_back(int(p));
            kept->push_back(val);
        }
        if (g.BShowRepere && m.enabled && !cross && m.tickLength != 0) {
            canvas.Pen.Color = m.colour;
            canvas.Pen.Style = psSolid;
            canvas.Pen.Mode = pmCopy;
            canvas.Pen.Width = roundScaled(m.thickness, s);
            m.tick(canvas, int(p), roundScaled(m.tickLength, s));
        }
    }
    if (g.BShowRepere && m.enabled && m.type != 0 && !values.empty()) {
        canvas.Pen.Color = m.colour;
        canvas.Pen.Mode = pmCopy;
        drawMinor(canvas, m, values, step, s);
    }
}

void drawText(QPainter &p, const QString &text, int left, int top)
{
    const QFontMetrics fm(p.font());
    // QPainter places text by its baseline; adding the ascent makes top the upper edge.
    p.drawText(QPoint(left, top + fm.ascent()), text);
}

} // namespace

QFont GraphFont(const QString &name, int size, int style)
{
    QFont f;
    if (!name.isEmpty())
        f.setFamily(DrawnFontFamily(name));
    // Qt needs a point size above zero, and a small size times a small scale can round to 0.
    f.setPointSize(std::max(1, size));
    // The style is a sum of bits: 5 gives bold and underlined.
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

QString GraduationText(double v)
{
    return FormatPattern(v, u"%.4g", 0, 0);
}

int GraduationTextLeft(int left, int width, int pictureWidth)
{
    if (int64_t(left) + width > int64_t(pictureWidth) - GraduationEdgeMargin)
        left = pictureWidth - GraduationEdgeMargin - width;
    // The left margin is applied last, so it wins when the text is too wide for the picture: the
    // beginning stays visible.
    return std::max(left, GraduationEdgeMargin);
}

TAxisPositions AxisPositions(const TAxesView &v)
{
    TAxisPositions a;
    int64_t cx = v.Ox, cy = v.Oy;
    // The limits leave more room at the left and bottom, where the values are written. At scale 1
    // and width 400, an origin at -30 moves to column 25 and one at 399 to column 395.
    if (cx <= RoundToInt64(25 * v.S))
        cx = RoundToInt64(25 * v.S);
    if (cx >= v.W - RoundToInt64(v.S))
        cx = v.W - RoundToInt64(5 * v.S);
    if (cy <= v.S)
        cy = RoundToInt64(5 * v.S);
    if (cy >= v.H - RoundToInt64(25 * v.S))
        cy = v.H - RoundToInt64(25 * v.S);
    a.Cx = int(cx);
    a.Cy = int(cy);
    a.YDisplaced = cx != v.Ox;
    a.XDisplaced = cy != v.Oy;
    return a;
}

bool GraduationRange(double ref, double step, double lo, double hi, int64_t &first, int64_t &last)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(ref) || !std::isfinite(lo) ||
        !std::isfinite(hi))
        return false;
    // The slight widening keeps marks that rounding pushes past a bound: 3 * 0.1 comes out just
    // above 0.3 and would otherwise vanish from a window ending at 0.3.
    const double loT = lo - 1e-12 * std::fabs(lo);
    const double hiT = hi + 1e-12 * std::fabs(hi);
    // first: the smallest k with k * step + ref >= loT; last: the largest with <= hiT.
    int64_t a = 0, b = 0;
    if (!indexNear(std::ceil((loT - ref) / step), a) || !indexNear(std::floor((hiT - ref) / step), b))
        return false;
    // The divisions above can miss by one through rounding, so both ends are settled with the same
    // k * step + ref that places the marks.
    while (double(a - 1) * step + ref >= loT)
        --a;
    while (double(a) * step + ref < loT)
        ++a;
    while (double(b + 1) * step + ref <= hiT)
        ++b;
    while (double(b) * step + ref > hiT)
        --b;
    // Too many marks yields none at all, not a shortened series.
    if (b < a || b - a + 1 > MaxGraduationMarks)
        return false;
    first = a;
    last = b;
    return true;
}

std::vector<double> GraduationValues(double ref, double step, double lo, double hi)
{
    std::vector<double> values;
    int64_t first = 0, last = 0;
    if (!GraduationRange(ref, step, lo, hi, first, last))
        return values;
    values.reserve(size_t(last - first + 1));
    const double zero = 1e-12 * std::fabs(hi - lo);
    for (int64_t k = first; k <= last; ++k) {
        // Computed afresh from k, so rounding errors don't add up along the axis. Remainders near
        // zero are snapped: -0.3 + 3 * 0.1 would leave about 5.6e-17, not 0.
        double v = ref + double(k) * step;
        if (std::fabs(v) < zero)
            v = 0;
        values.push_back(v);
    }
    return values;
}

void DrawGridMarksAndAxes(TImageCanvas &canvas, const TGraphState2D &g, const TAxesView &v,
                          TAxesLayout *layout)
{
    const TAxisPositions a = AxisPositions(v);
    const double s = v.S;
    if (layout) {
        *layout = TAxesLayout();
        // Clearing comes first because drawMarks appends to the lists.
        layout->AxisColumn = a.Cx;
        layout->AxisRow = a.Cy;
    }
    TCanvasStateSaver saver(canvas);

    // The fields are filled by position, so their order in AxisMarks matters. The x marks take the
    // y axis's origin and displacement, since that is the axis they cross.
    const AxisMarks xm{false, g.XMin, v.Kx, v.W, v.H, a.Cy, v.Ox, a.YDisplaced, g.BLabelX,
                       g.LabelXHeight, g.LabelXColor, g.LabelXThickness, g.GraduationsXType};
    drawMarks(canvas, g, xm, GraduationValues(g.RefXMin, v.Gx, g.XMin, g.XMax), v.Gx, s,
              layout ? &layout->GradXPixels : nullptr, layout ? &layout->GradXValues : nullptr);
    const AxisMarks ym{true, g.YMax, v.Ky, v.H, v.W, a.Cx, v.Oy, a.XDisplaced, g.BLabelY,
                       g.LabelYWidth, g.LabelYColor, g.LabelYThickness, g.GraduationsYType};
    drawMarks(canvas, g, ym, GraduationValues(g.RefYMin, v.Gy, g.YMin, g.YMax), v.Gy, s,
              layout ? &layout->GradYPixels : nullptr, layout ? &layout->GradYValues : nullptr);

    // The axes lie on top.
    if (g.BShowRepere) {
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        if (g.BAxeX) {
            canvas.Pen.Width = roundScaled(g.AxeXThickness, s);
            canvas.Pen.Color = g.GraphAxeXColor;
            canvas.MoveTo(0, a.Cy);
            DrawThickAxisLine(canvas, v.W, a.Cy, true);
        }
        if (g.BAxeY) {
            canvas.Pen.Width = roundScaled(g.AxeYThickness, s);
            canvas.Pen.Color = g.GraphAxeYColor;
            canvas.MoveTo(a.Cx, 0);
            DrawThickAxisLine(canvas, a.Cx, v.H, false);
        }
    }
}

void DrawAxisTitlesAndValues(QImage &picture, const TGraphState2D &g, const TAxesView &v)
{
    if (!g.BShowRepere || picture.isNull())
        return;
    const TAxisPositions a = AxisPositions(v);
    const double s = v.S;
    QPainter p(&picture);
    p.setBrush(Qt::NoBrush);

    // Titles.
    p.setFont(GraphFont(g.PolNameGraphAxeXLabel, roundScaled(g.LabelAxeXSize, s), g.LabelAxeXPolStyle));
    // The title ends at the right edge less its offset, above the axis: width 400, offset 10 and
    // text 50 wide start it at column 339.
    p.setPen(QColorOf(g.LabelAxeXColor));
    {
        const QFontMetrics fm(p.font());
        const int w = fm.horizontalAdvance(g.LabelAxeXValue), h = fm.height();
        drawText(p, g.LabelAxeXValue, v.W - 1 - roundScaled(g.LabelAxeXDX, s) - w,
                 a.Cy - roundScaled(g.LabelAxeXDY, s) - h);
    }
    p.setFont(GraphFont(g.PolNameGraphAxeYLabel, roundScaled(g.LabelAxeYSize, s), g.LabelAxeYPolStyle));
    p.setPen(QColorOf(g.LabelAxeYColor));
    drawText(p, g.LabelAxeYValue, a.Cx + roundScaled(g.LabelAxeYDX, s), roundScaled(g.LabelAxeYDY, s));

    // x values.
    if (g.BLabelXValues) {
        p.setFont(GraphFont(g.PolNameGraphAxeX, roundScaled(g.LabelValXSize, s), g.LabelValXPolStyle));
        p.setPen(QColorOf(g.LabelValXColor));
        const QFontMetrics fmx(p.font());
        const int row = a.Cy + RoundToInt32((g.LabelXHeight + g.DYLabelX) * s);
        for (double val : GraduationValues(g.RefXMin, v.Gx, g.XMin, g.XMax)) {
            const int64_t px = RoundToInt64((val - g.XMin) * v.Kx);
            // The value at the crossing is skipped under the same condition as its tick, but
            // values are written even when the ticks are disabled.
            if (px < 0 || px > v.W - 1 || (px == v.Ox && !a.YDisplaced))
                continue;
            const QString text = GraduationText(val);
            drawText(p, text,
                     GraduationTextLeft(int(px) + roundScaled(g.DXLabelX, s), fmx.horizontalAdvance(text), v.W),
                     row);
        }
    }
    // y values, right-aligned on a column left of the axis.
    if (g.BLabelYValues) {
        p.setFont(GraphFont(g.PolNameGraphAxeY, roundScaled(g.LabelValYSize, s), g.LabelValYPolStyle));
        p.setPen(QColorOf(g.LabelValYColor));
        const QFontMetrics fm(p.font());
        const int right = a.Cx - RoundToInt32((g.LabelYWidth + g.DXLabelY) * s);
        for (double val : GraduationValues(g.RefYMin, v.Gy, g.YMin, g.YMax)) {
            const int64_t py = RoundToInt64((g.YMax - val) * v.Ky);
            if (py < 0 || py > v.H - 1 || (py == v.Oy && !a.XDisplaced))
                continue;
            const QString text = GraduationText(val);
            const int w = fm.horizontalAdvance(text);
            // With the axis near the left edge a long value can't fit beside it: right 18 and
            // width 30 give -12, which is moved in to the margin.
            drawText(p, text, GraduationTextLeft(right - w, w, v.W), int(py) + roundScaled(g.DYLabelY, s));
        }
    }
}

} // namespace jorvane
