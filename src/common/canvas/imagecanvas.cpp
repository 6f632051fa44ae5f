#include "common/canvas/imagecanvas.h"

#include "common/canvas/linewalk.h"
#include "common/maths/planegeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <utility>
#include <vector>

namespace jorvane {

uint32_t ApplyPenMode(TPenMode mode, uint32_t p, uint32_t d)
{
    uint32_t r;
    switch (mode) {
    case pmBlack: r = 0; break;
    case pmWhite: r = 0xFFFFFF; break;
    case pmNop: r = d; break;
    case pmNot: r = ~d; break;
    case pmCopy: r = p; break;
    case pmNotCopy: r = ~p; break;
    case pmMergePenNot: r = p | ~d; break;
    case pmMaskPenNot: r = p & ~d; break;
    case pmMergeNotPen: r = ~p | d; break;
    case pmMaskNotPen: r = ~p & d; break;
    case pmMerge: r = p | d; break;
    case pmNotMerge: r = ~(p | d); break;
    case pmMask: r = p & d; break;
    case pmNotMask: r = ~(p & d); break;
    case pmXor: r = p ^ d; break;
    case pmNotXor: r = ~(p ^ d); break;
    default: r = d; break;
    }
    return r & 0xFFFFFF;
}

namespace {

// The on/off cells of the one-pixel styled pens, one per pixel of a line.
struct LinePattern {
    std::array<bool, 24> on{};
    int length = 0; // 0: solid
};

LinePattern patternOf(TPenStyle style)
{
    static const std::array<int, 2> dash{18, 6};
    static const std::array<int, 2> dot{3, 3};
    static const std::array<int, 4> dashDot{9, 6, 3, 6};
    static const std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    LinePattern p;
    auto fill = [&p](const int *runs, int n) {
        for (int r = 0; r < n; ++r)
            for (int j = 0; j < runs[r]; ++j)
                p.on[size_t(p.length++)] = (r % 2) == 0;
    };
    switch (style) {
    case psDash: fill(dash.data(), 2); break;
    case psDot: fill(dot.data(), 2); break;
    case psDashDot: fill(dashDot.data(), 4); break;
    case psDashDotDot: fill(dashDotDot.data(), 6); break;
    default: break;
    }
    return p;
}

bool drawsOutline(const TCanvasPen &pen)
{
    return pen.Style != psClear && pen.Mode != pmNop;
}

constexpr qreal CentreOffset = 0.5 - 1.0 / 4096;

// Marks of the shape mask: which pixels take the pen and which the brush.
constexpr QRgb MaskPen = 0xFFFF0000u;
constexpr QRgb MaskFill = 0xFF0000FFu;

// A shape drawn first as marks on a small picture over its box, then put on the canvas pixel
// by pixel, so that every pixel goes once through the pen mode.
class ShapeMask {
public:
    ShapeMask(const TImageCanvas &canvas, int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        const QImage *image = canvas.Image();
        if (!image)
            return;
        const int64_t l = std::max<int64_t>(0, left), t = std::max<int64_t>(0, top);
        const int64_t r = std::min<int64_t>(image->width(), right);
        const int64_t b = std::min<int64_t>(image->height(), bottom);
        if (l >= r || t >= b)
            return;
        m_box = QRect(int(l), int(t), int(r - l), int(b - t));
        m_mask = QImage(m_box.size(), QImage::Format_RGB32);
        m_mask.fill(0u);
    }
    bool empty() const { return m_mask.isNull(); }
    QImage &mask() { return m_mask; }
    QPoint origin() const { return m_box.topLeft(); }
    // Marks the pixel (x, y) of the canvas for the pen, or for the brush.
    void markPen(int x, int y) { m_mask.setPixel(x - m_box.x(), y - m_box.y(), MaskPen); }
    void markFill(int x, int y) { m_mask.setPixel(x - m_box.x(), y - m_box.y(), MaskFill); }
    QRect box() const { return m_box; }
    // A painter on the mask in canvas coordinates, whole numbers at pixel centres. The
    // shapes sit a hair up and left of the centres, so that a centre on an edge is decided
    // the same way every time: inside on the left and top edges, outside on the others.
    void beginPainter(QPainter &p)
    {
        p.begin(&m_mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-m_box.x() + CentreOffset, -m_box.y() + CentreOffset);
    }
    // The one-pixel outline from a to b (end excluded) as pen marks.
    void walkPen(TPoint a, TPoint b, const LinePattern &pattern)
    {
        const int ox = m_box.x(), oy = m_box.y();
        WalkLine(int64_t(a.X) - ox, int64_t(a.Y) - oy, int64_t(b.X) - ox, int64_t(b.Y) - oy,
                 false, m_box.width(), m_box.height(), [&](int x, int y, int64_t i) {
                     if (pattern.length == 0 || pattern.on[size_t(i % pattern.length)])
                         m_mask.setPixel(x, y, MaskPen);
                 });
    }
    void apply(TImageCanvas &canvas)
    {
        if (m_mask.isNull())
            return;
        QImage &image = *canvas.Image();
        const TCanvasPen &pen = canvas.Pen;
        const TCanvasBrush &brush = canvas.Brush;
        const uint32_t penRgb = ColorToPixel(pen.Color) & 0xFFFFFF;
        const uint32_t brushRgb = ColorToPixel(brush.Color) & 0xFFFFFF;
        const bool tiled = !brush.Bitmap.isNull();
        QImage tile;
        if (tiled)
            tile = brush.Bitmap.convertToFormat(QImage::Format_RGB32);
        uchar *bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = 0; y < m_box.height(); ++y) {
            const QRgb *m = reinterpret_cast<const QRgb *>(m_mask.constScanLine(y));
            const int iy = y + m_box.y();
            uint32_t *row = reinterpret_cast<uint32_t *>(bits + stride * iy);
            for (int x = 0; x < m_box.width(); ++x) {
                if (m[x] != MaskPen && m[x] != MaskFill)
                    continue;
                const int ix = x + m_box.x();
                uint32_t src;
                if (m[x] == MaskPen) {
                    src = penRgb;
                } else if (tiled) {
                    int tx = (ix - brush.Origin.X) % tile.width();
                    int ty = (iy - brush.Origin.Y) % tile.height();
                    if (tx < 0)
                        tx += tile.width();
                    if (ty < 0)
                        ty += tile.height();
                    src = tile.pixel(tx, ty) & 0xFFFFFF;
                } else {
                    src = brushRgb;
                }
                row[ix] = 0xFF000000u | ApplyPenMode(pen.Mode, src, row[ix] & 0xFFFFFF);
            }
        }
    }

private:
    QRect m_box;
    QImage m_mask;
};

QPen maskPen(int width)
{
    QPen p{QColor::fromRgb(MaskPen), qreal(std::max(1, width))};
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

} // namespace

TImageCanvas::TImageCanvas(QImage *image) : m_image(image)
{
    if (m_image && m_image->isNull())
        m_image = nullptr;
    if (m_image && m_image->format() != QImage::Format_RGB32)
        *m_image = m_image->convertToFormat(QImage::Format_RGB32);
}

int TImageCanvas::Width() const
{
    return m_image ? m_image->width() : 0;
}

int TImageCanvas::Height() const
{
    return m_image ? m_image->height() : 0;
}

void TImageCanvas::MoveTo(int x, int y)
{
    PenPos = {x, y};
}

void TImageCanvas::LineTo(int x, int y)
{
    const TPoint from = PenPos;
    PenPos = {x, y};
    if (!m_image || !drawsOutline(Pen))
        return;
    if (Pen.Width > 1) {
        const int w = Pen.Width;
        ShapeMask mask(*this, int64_t(std::min(from.X, x)) - w, int64_t(std::min(from.Y, y)) - w,
                       int64_t(std::max(from.X, x)) + w + 1, int64_t(std::max(from.Y, y)) + w + 1);
        if (mask.empty())
            return;
        QPainter p;
        mask.beginPainter(p);
        QPen pen = maskPen(w);
        const LinePattern pattern = patternOf(Pen.Style);
        if (pattern.length > 0) {
            QList<qreal> dashes;
            bool state = pattern.on[0];
            int run = 0;
            for (int i = 0; i < pattern.length; ++i) {
                if (pattern.on[size_t(i)] != state) {
                    dashes << qreal(run) / w;
                    run = 0;
                    state = !state;
                }
                ++run;
            }
            dashes << qreal(run) / w;
            pen.setDashPattern(dashes);
        }
        p.setPen(pen);
        p.drawLine(QPointF(from.X, from.Y), QPointF(x, y));
        p.end();
        mask.apply(*this);
        return;
    }
    const LinePattern pattern = patternOf(Pen.Style);
    uchar *bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    auto pixel = [bits, stride](int px, int py) -> uint32_t & {
        return reinterpret_cast<uint32_t *>(bits + stride * py)[px];
    };
    const uint32_t penRgb = ColorToPixel(Pen.Color) & 0xFFFFFF;
    if (Pen.Mode == pmCopy && pattern.length == 0) {
        const uint32_t v = 0xFF000000u | penRgb;
        WalkLine(from.X, from.Y, x, y, false, m_image->width(), m_image->height(),
                 [&](int px, int py, int64_t) { pixel(px, py) = v; });
        return;
    }
    const TPenMode mode = Pen.Mode;
    WalkLine(from.X, from.Y, x, y, false, m_image->width(), m_image->height(),
             [&](int px, int py, int64_t i) {
                 if (pattern.length && !pattern.on[size_t(i % pattern.length)])
                     return;
                 uint32_t &d = pixel(px, py);
                 d = 0xFF000000u | ApplyPenMode(mode, penRgb, d & 0xFFFFFF);
             });
}

namespace {

// The columns (from the box's left) of the pixels of row j of the ellipse inscribed in a box of
// w x h pixels: the pixels whose centre lies inside the ellipse or on it. In integers, in half
// pixels from the centre, so that the ellipse is the same read from either side and from top
// or bottom. {-1, -1} for a row without pixels.
std::pair<int64_t, int64_t> ellipseRow(int64_t w, int64_t h, int64_t j)
{
    // A pixel's centre is u = 2i + 1 - w half pixels right of the centre, v = 2j + 1 - h down;
    // it belongs when (u / w)^2 + (v / h)^2 <= 1.
    using Wide = __int128;
    if (w > (int64_t(1) << 28) || h > (int64_t(1) << 28)) {
        // Far larger than any picture (the exact sums would not fit): in floating point.
        const long double v = (2.0L * j + 1 - h) / h;
        int64_t u = int64_t(std::floor(w * std::sqrt(std::max(0.0L, 1 - v * v))));
        if ((u - (w - 1)) % 2 != 0)
            --u;
        return u < 0 ? std::pair<int64_t, int64_t>{-1, -1}
                     : std::pair<int64_t, int64_t>{(w - 1 - u) / 2, (w - 1 + u) / 2};
    }
    const Wide v = 2 * j + 1 - h;
    const Wide rhs = Wide(w) * w * (Wide(h) * h - v * v);
    const Wide h2 = Wide(h) * h;
    if (rhs < 0)
        return {-1, -1};
    auto fits = [&](Wide u) { return u * u * h2 <= rhs; };
    Wide u = Wide(std::sqrt(double(rhs) / double(h2)));
    while (u > 0 && !fits(u))
        --u;
    while (fits(u + 1))
        ++u;
    if ((u - (w - 1)) % 2 != 0) // u has the parity of w - 1
        --u;
    if (u < 0)
        return {-1, -1};
    return {int64_t((w - 1 - u) / 2), int64_t((w - 1 + u) / 2)};
}

// An ellipse with a one-pixel outline (or none) on its box l, t, r, b: the outline is the rim
// of the filled pixels, the fill what lies inside the rim, both from one set of pixels.
void markThinEllipse(ShapeMask &mask, int64_t l, int64_t t, int64_t r, int64_t b, bool outline, bool fill)
{
    const QRect box = mask.box();
    const int64_t w = r - l, h = b - t;
    const int64_t first = std::max<int64_t>(t, box.top()), last = std::min<int64_t>(b - 1, box.bottom());
    auto span = [&](int64_t y) {
        return y < t || y >= b ? std::pair<int64_t, int64_t>{-1, -1} : ellipseRow(w, h, y - t);
    };
    auto contains = [](std::pair<int64_t, int64_t> s, int64_t i) { return s.first >= 0 && s.first <= i && i <= s.second; };
    std::pair<int64_t, int64_t> above = span(first - 1), here = span(first);
    for (int64_t y = first; y <= last; ++y) {
        const std::pair<int64_t, int64_t> below = span(y + 1);
        if (here.first >= 0) {
            const int64_t from = std::max<int64_t>(l + here.first, box.left());
            const int64_t to = std::min<int64_t>(l + here.second, box.right());
            for (int64_t x = from; x <= to; ++x) {
                const int64_t i = x - l;
                const bool rim = i == here.first || i == here.second || !contains(above, i) || !contains(below, i);
                if (outline && rim)
                    mask.markPen(int(x), int(y));
                else if (fill)
                    mask.markFill(int(x), int(y));
            }
        }
        above = here;
        here = below;
    }
}

// A rectangle or an ellipse in its box (right and bottom edges exclusive, sides in any order).
void drawBoxShape(TImageCanvas &canvas, int left, int top, int right, int bottom, bool ellipse)
{
    QImage *image = canvas.Image();
    if (!image)
        return;
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b)
        return;
    const bool outline = drawsOutline(canvas.Pen);
    const bool fill = canvas.Brush.Style != bsClear && canvas.Pen.Mode != pmNop;
    const int w = outline ? std::max(1, canvas.Pen.Width) : 0;
    ShapeMask mask(canvas, int64_t(l) - w, int64_t(t) - w, int64_t(r) + w, int64_t(b) + w);
    if (mask.empty())
        return;
    if (ellipse && w <= 1) {
        markThinEllipse(mask, l, t, r, b, outline, fill);
        mask.apply(canvas);
        return;
    }
    QPainter p;
    mask.beginPainter(p);
    p.setPen(Qt::NoPen);
    const QRectF whole(l - 0.5, t - 0.5, r - l, b - t); // pixel edges of the box
    const QRectF path(l, t, r - l - 1, b - t - 1);      // pixel centres of its rim
    if (fill) {
        p.setBrush(QColor::fromRgb(MaskFill));
        if (ellipse)
            p.drawEllipse(whole);
        else if (!outline) // without an outline the brush covers the whole box
            p.drawRect(whole);
        else if (r - l > 2 && b - t > 2)
            p.drawRect(QRectF(l + 0.5, t + 0.5, r - l - 2, b - t - 2));
    }
    const bool thinRectangle = !ellipse && w <= 1;
    if (outline && !thinRectangle) {
        p.setBrush(Qt::NoBrush);
        QPen pen = maskPen(w);
        if (w <= 1)
            pen.setWidth(0);
        p.setPen(pen);
        if (ellipse)
            p.drawEllipse(path);
        else
            p.drawRect(path);
    }
    p.end();
    if (outline && thinRectangle) {
        const LinePattern pattern = patternOf(canvas.Pen.Style);
        const TPoint c[5] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
        if (r - l <= 2 || b - t <= 2) { // no inside: the frame is the whole box
            for (int y = std::max(t, 0); y < std::min(b, image->height()); ++y)
                for (int x = std::max(l, 0); x < std::min(r, image->width()); ++x)
                    mask.markPen(x, y);
        } else {
            for (int i = 0; i < 4; ++i)
                mask.walkPen(c[i], c[i + 1], pattern);
        }
    }
    mask.apply(canvas);
}

} // namespace

void TImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    drawBoxShape(*this, left, top, right, bottom, false);
}

void TImageCanvas::Ellipse(int left, int top, int right, int bottom)
{
    drawBoxShape(*this, left, top, right, bottom, true);
}

void TImageCanvas::Polygon(const TPoint *points, int count)
{
    if (!m_image || count <= 0)
        return;
    const bool outline = drawsOutline(Pen);
    const bool fill = Brush.Style != bsClear && Pen.Mode != pmNop;
    const TRect box = PointsBounds(TDynArrayTPoint(points, points + count));
    const int w = outline ? std::max(1, Pen.Width) : 0;
    ShapeMask mask(*this, int64_t(box.Left) - w - 1, int64_t(box.Top) - w - 1,
                   int64_t(box.Right) + w + 2, int64_t(box.Bottom) + w + 2);
    if (mask.empty())
        return;
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly << QPointF(points[i].X, points[i].Y);
    // The painter settles the pixel centres lying on the edges from where the polygon starts
    // and which way it runs: the same rectangle walked from its top-right corner (a mirrored
    // shape) filled one pixel further right and down. Walked always the same way round from
    // its top-left vertex, a polygon fills the same pixels however it was given.
    if (poly.size() > 2 && poly.front() == poly.back())
        poly.removeLast();
    double area = 0;
    for (qsizetype i = 0; i < poly.size(); ++i) {
        const QPointF &a = poly[i], &b = poly[(i + 1) % poly.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    if (area < 0)
        std::reverse(poly.begin(), poly.end());
    const auto first = std::min_element(poly.begin(), poly.end(), [](const QPointF &a, const QPointF &b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    });
    std::rotate(poly.begin(), first, poly.end());
    QPainter p;
    mask.beginPainter(p);
    if (fill) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(MaskFill));
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    if (outline && w > 1) {
        p.setBrush(Qt::NoBrush);
        p.setPen(maskPen(w));
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    p.end();
    if (outline && w <= 1) {
        const LinePattern pattern = patternOf(Pen.Style);
        for (int i = 0; i < count; ++i)
            mask.walkPen(points[i], points[(i + 1) % count], pattern);
        if (count == 1)
            mask.markPen(points[0].X, points[0].Y);
    }
    mask.apply(*this);
}

void PaintPolygonsInOrder(QImage &image, const std::vector<TDynArrayTPoint> &polygons,
                          const std::vector<TColor> &colours,
                          const std::vector<TDynArrayTDPoint> &holes)
{
    const size_t n = std::min(polygons.size(), colours.size());
    if (image.isNull() || image.format() != QImage::Format_RGB32 || n == 0)
        return;
    // Each pixel gets the number (from 1) of the last polygon that paints it; 0: none. The
    // numbers fit a byte for up to 254 polygons (the gradients' hundred bands).
    const bool bytes = n < 255;
    QImage layer(image.size(), bytes ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    uchar *bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    const int W = layer.width(), H = layer.height();
    std::memset(bits, 0, size_t(stride) * size_t(H));
    std::vector<QPolygonF> polys(n);
    std::vector<QBrush> brushes(n);
    std::vector<std::pair<int, int>> rows(n); // the rows each polygon may reach
    for (size_t k = 0; k < n; ++k) {
        const int number = int(k + 1);
        brushes[k] = bytes ? QBrush(QColor(number, number, number))
                           : QBrush(QColor::fromRgb(0xFF000000u | uint32_t(number)));
        const TDynArrayTPoint &pts = polygons[k];
        if (pts.empty()) {
            rows[k] = {1, 0};
            continue;
        }
        QPolygonF &poly = polys[k];
        int top = pts[0].Y, bottom = pts[0].Y;
        for (const TPoint &pt : pts) {
            poly << QPointF(pt.X, pt.Y);
            top = std::min(top, pt.Y);
            bottom = std::max(bottom, pt.Y);
        }
        rows[k] = {std::max(0, top - 1), std::min(H - 1, bottom + 1)};
        if (k < holes.size() && holes[k].size() > 2) {
            // The hole as a second outline: the odd-even rule leaves it out, and the
            // polygon's own edges decide its pixels as they would alone.
            const QPointF start = poly.first();
            if (poly.last() != start)
                poly << start;
            for (const TDPoint &h : holes[k])
                poly << QPointF(h.X, h.Y);
            poly << QPointF(holes[k].front().X, holes[k].front().Y) << start;
        }
    }
    // Each polygon filled in slabs of a few rows, so that each fill hands the painter few
    // spans (with many it parts them among threads, whose hand-offs cost more than these
    // fills), then outlined.
    constexpr int SlabRows = 32;
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    p.translate(CentreOffset, CentreOffset);
    for (size_t k = 0; k < n; ++k) {
        if (rows[k].first > rows[k].second)
            continue;
        p.setBrush(brushes[k]);
        for (int top = rows[k].first; top <= rows[k].second; top += SlabRows) {
            // The slab's rows in the painter's coordinates, whole pixels on the picture.
            p.setClipRect(QRectF(-CentreOffset, top - CentreOffset, W, SlabRows));
            p.drawPolygon(polys[k], Qt::OddEvenFill);
        }
        // The outline goes over the fill, as Polygon marks it after filling.
        const uint32_t number = uint32_t(k + 1);
        const auto plot = [&](int x, int y, int64_t) {
            if (bytes)
                bits[stride * y + x] = uchar(number);
            else
                reinterpret_cast<uint32_t *>(bits + stride * y)[x] = 0xFF000000u | number;
        };
        const TDynArrayTPoint &pts = polygons[k];
        const int count = int(pts.size());
        for (int i = 0; i < count; ++i)
            WalkLine(pts[size_t(i)].X, pts[size_t(i)].Y, pts[size_t((i + 1) % count)].X,
                     pts[size_t((i + 1) % count)].Y, false, W, H, plot);
        if (count == 1 && pts[0].X >= 0 && pts[0].Y >= 0 && pts[0].X < W && pts[0].Y < H)
            plot(pts[0].X, pts[0].Y, 0);
    }
    p.end();
    std::vector<uint32_t> colour(n + 1, 0);
    for (size_t k = 0; k < n; ++k)
        colour[k + 1] = 0xFF000000u | (ColorToPixel(colours[k]) & 0xFFFFFF);
    for (int y = 0; y < H; ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(image.scanLine(y));
        if (bytes) {
            const uchar *number = layer.constScanLine(y);
            for (int x = 0; x < W; ++x)
                if (number[x])
                    row[x] = colour[number[x]];
        } else {
            const uint32_t *number = reinterpret_cast<const uint32_t *>(layer.constScanLine(y));
            for (int x = 0; x < W; ++x)
                if (const uint32_t k = number[x] & 0xFFFFFFu)
                    row[x] = colour[k];
        }
    }
}

void TImageCanvas::Polyline(const TPoint *points, int count)
{
    if (!m_image || count <= 1 || !drawsOutline(Pen))
        return;
    const TRect box = PointsBounds(TDynArrayTPoint(points, points + count));
    const int w = std::max(1, Pen.Width);
    ShapeMask mask(*this, int64_t(box.Left) - w - 1, int64_t(box.Top) - w - 1,
                   int64_t(box.Right) + w + 2, int64_t(box.Bottom) + w + 2);
    if (mask.empty())
        return;
    if (w > 1) {
        QPolygonF poly;
        for (int i = 0; i < count; ++i)
            poly << QPointF(points[i].X, points[i].Y);
        QPainter p;
        mask.beginPainter(p);
        p.setPen(maskPen(w));
        p.drawPolyline(poly);
        p.end();
    } else {
        const LinePattern pattern = patternOf(Pen.Style);
        for (int i = 0; i + 1 < count; ++i)
            mask.walkPen(points[i], points[i + 1], pattern);
    }
    mask.apply(*this);
}

void TImageCanvas::FillRect(TRect r)
{
    if (!m_image || Brush.Style == bsClear)
        return;
    const int l = std::max(0, std::min(r.Left, r.Right));
    const int rr = std::min(m_image->width(), std::max(r.Left, r.Right));
    const int t = std::max(0, std::min(r.Top, r.Bottom));
    const int b = std::min(m_image->height(), std::max(r.Top, r.Bottom));
    if (l >= rr || t >= b)
        return;
    if (Brush.Bitmap.isNull()) {
        const uint32_t v = ColorToPixel(Brush.Color);
        for (int y = t; y < b; ++y) {
            uint32_t *row = reinterpret_cast<uint32_t *>(m_image->scanLine(y));
            std::fill(row + l, row + rr, v);
        }
        return;
    }
    const TCanvasPen saved = Pen;
    Pen.Mode = pmCopy;
    Pen.Style = psClear;
    Rectangle(l, t, rr, b);
    Pen = saved;
}

TColor TImageCanvas::Pixel(int x, int y) const
{
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return -1;
    return PixelToColor(m_image->pixel(x, y));
}

void TImageCanvas::SetPixel(int x, int y, TColor c)
{
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return;
    m_image->setPixel(x, y, ColorToPixel(c));
}

} // namespace jorvane
