#include "common/canvas/floodfill.h"

#include <algorithm>

namespace jorvane {

namespace {

// States of a pixel during the fill.
enum : uint8_t { OtherColour = 0, InColour = 1, InSpan = 2 };

// The pixel states of source (InColour where the colour is wanted) and the region's spans
// grown from seed (its pixels turned InSpan); false when the seed is outside or on another
// colour (spans then empty). spans holds one list per row.
bool floodSpans(const QImage &source, TPoint seed, TColor color, TPFloodLineDynArray &spans,
                std::vector<uint8_t> &state)
{
    const int width = source.width(), height = source.height();
    spans.assign(size_t(std::max(0, height)), {});
    if (seed.X < 0 || seed.Y < 0 || seed.X >= width || seed.Y >= height)
        return false;
    QImage converted;
    const QImage *image = &source;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32) {
        converted = source.convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }
    // A colour of the desktop (upper byte set) is no pixel's colour.
    if (uint32_t(color) >> 24)
        return false;
    const uint32_t wanted = ((uint32_t(color) & 0xFF) << 16) | (uint32_t(color) & 0xFF00)
                            | ((uint32_t(color) >> 16) & 0xFF);
    const size_t W = size_t(width);
    state.assign(W * size_t(height), OtherColour);
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(image->constScanLine(y));
        uint8_t *s = state.data() + W * size_t(y);
        for (int x = 0; x < width; ++x)
            s[x] = (row[x] & 0xFFFFFFu) == wanted ? InColour : OtherColour;
    }
    auto at = [&](int x, int y) -> uint8_t & { return state[W * size_t(y) + size_t(x)]; };
    if (at(seed.X, seed.Y) != InColour)
        return false;

    // 32-bit coordinates: a region may hold far more than 65,535 pixels a side.
    std::vector<TPoint> stack;
    stack.push_back(seed);
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        const int y = p.Y;
        // Pushed twice before it was reached: its run is a span already.
        if (at(p.X, y) != InColour)
            continue;
        uint8_t *row = &at(0, y);
        int r = p.X;
        while (r < width - 1 && row[r + 1] == InColour)
            ++r;
        uint8_t *below = y < height - 1 ? &at(0, y + 1) : nullptr;
        uint8_t *above = y > 0 ? &at(0, y - 1) : nullptr;
        bool inBelow = false, inAbove = false;
        int x = r;
        for (; x >= 0 && row[x] == InColour; --x) {
            if (below) {
                const bool candidate = below[x] == InColour;
                if (candidate && !inBelow)
                    stack.push_back({x, y + 1});
                inBelow = candidate;
            }
            if (above) {
                const bool candidate = above[x] == InColour;
                if (candidate && !inAbove)
                    stack.push_back({x, y - 1});
                inAbove = candidate;
            }
        }
        const int l = x + 1;
        std::fill(row + l, row + r + 1, uint8_t(InSpan));
        spans[size_t(y)].push_back({l, r, y});
    }
    return true;
}

} // namespace

void ScanLineFloodFill(const QImage &source, TPoint seed, TColor color, TPFloodLineDynArray &spans,
                       TPFloodLineDynArray &outline)
{
    const int width = source.width(), height = source.height();
    outline.assign(size_t(std::max(0, height)) + 2, {});
    std::vector<uint8_t> state;
    if (!floodSpans(source, seed, color, spans, state))
        return;
    const size_t W = size_t(width);
    auto at = [&](int x, int y) -> uint8_t & { return state[W * size_t(y) + size_t(x)]; };

    // Outline pixels, marked on a picture one pixel larger on every side.
    const size_t OW = W + 2;
    std::vector<uint8_t> marked(OW * (size_t(height) + 2));
    auto addOutline = [&](int x, int y) {
        uint8_t &m = marked[OW * size_t(y + 1) + size_t(x + 1)];
        if (m)
            return;
        m = 1;
        outline[size_t(y + 1)].push_back({x, x, y});
    };
    auto inSpan = [&](int x, int y) { return y >= 0 && y < height && at(x, y) == InSpan; };
    for (int y = 0; y < height; ++y) {
        // The list order: the most recent span first.
        for (auto it = spans[size_t(y)].rbegin(); it != spans[size_t(y)].rend(); ++it) {
            addOutline(it->Left - 1, y);
            addOutline(it->Right + 1, y);
            for (int x = it->Left; x <= it->Right; ++x) {
                if (!inSpan(x, y + 1))
                    addOutline(x, y + 1);
                if (!inSpan(x, y - 1))
                    addOutline(x, y - 1);
            }
        }
    }
    for (auto &list : spans)
        std::reverse(list.begin(), list.end());
    for (auto &list : outline)
        std::reverse(list.begin(), list.end());
}

void PaintSpans(QImage &target, const TPFloodLineDynArray &spans, const QImage &brush,
                TPoint origin)
{
    if (brush.isNull() || target.isNull())
        return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const QImage tile = brush.format() == QImage::Format_RGB32
                            ? brush
                            : brush.convertToFormat(QImage::Format_RGB32);
    const int64_t bw = tile.width(), bh = tile.height();
    const int width = target.width(), height = target.height();
    auto mod = [](int64_t a, int64_t m) { return ((a % m) + m) % m; };
    for (const TFloodLineList &row : spans)
        for (const TFloodLine &span : row) {
            if (span.Y < 0 || span.Y >= height)
                continue;
            const int l = std::max(0, span.Left), r = std::min(width - 1, span.Right);
            if (l > r)
                continue;
            uint32_t *out = reinterpret_cast<uint32_t *>(target.scanLine(span.Y));
            const uint32_t *in =
                reinterpret_cast<const uint32_t *>(tile.constScanLine(int(mod(span.Y - origin.Y, bh))));
            // The brush row copied one tile width at a time from where the span starts in it.
            int64_t bx = mod(int64_t(l) - origin.X, bw);
            for (int x = l; x <= r;) {
                const int n = int(std::min<int64_t>(bw - bx, int64_t(r - x + 1)));
                for (int k = 0; k < n; ++k)
                    out[x + k] = 0xFF000000u | in[bx + k];
                x += n;
                bx = 0;
            }
        }
}

void ExtFloodFill(QImage &target, TPoint seed, const QImage &brush, TPoint origin)
{
    if (seed.X < 0 || seed.Y < 0 || seed.X >= target.width() || seed.Y >= target.height())
        return;
    const TColor color = PixelToColor(target.pixel(seed.X, seed.Y));
    TPFloodLineDynArray spans;
    std::vector<uint8_t> state;
    if (floodSpans(target, seed, color, spans, state))
        PaintSpans(target, spans, brush, origin);
}

} // namespace jorvane
