#pragma once
// The Bresenham walk of the canvas lines, clipped to a picture without walking the pixels
// outside it: the pixel of step i is found directly, so a line from far outside costs only
// its visible pixels.
#include <algorithm>
#include <cstdint>

namespace jorvane {

// Calls plot(x, y, i) for the pixels of the walk from (x0, y0) to (x1, y1) that lie in
// [0, width) x [0, height), in walking order; i is the step from the start. withEnd says
// whether the end pixel belongs to the walk. The walk runs along the longer axis; its error
// term starts at -(longer div 2), adds the shorter extent per step and, when it becomes
// positive, steps the other axis and subtracts the longer extent.
template <class Plot>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool withEnd, int64_t width,
              int64_t height, Plot &&plot)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t L = xMajor ? adx : ady, S = xMajor ? ady : adx;
    if (L == 0) {
        if (withEnd && x0 >= 0 && y0 >= 0 && x0 < width && y0 < height)
            plot(x0, y0, int64_t(0));
        return;
    }
    const int64_t steps = withEnd ? L + 1 : L;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t wa = xMajor ? width : height, wb = xMajor ? height : width;
    const int64_t half = L / 2;
    // Number of steps on the other axis after i steps.
    auto kAt = [&](int64_t i) -> int64_t {
        const __int128 n = __int128(i) * S - half;
        if (n <= 0)
            return 0;
        return int64_t((n + L - 1) / L);
    };
    int64_t iLo = 0, iHi = steps - 1;
    if (sa > 0) {
        iLo = std::max(iLo, -a0);
        iHi = std::min(iHi, wa - 1 - a0);
    } else {
        iLo = std::max(iLo, a0 - (wa - 1));
        iHi = std::min(iHi, a0);
    }
    if (iLo > iHi)
        return;
    const int64_t kLo = sb > 0 ? -b0 : b0 - (wb - 1);
    const int64_t kHi = sb > 0 ? wb - 1 - b0 : b0;
    if (kHi < 0 || kLo > kHi)
        return;
    if (kAt(iLo) < kLo) { // first step whose other coordinate has come in
        if (kAt(iHi) < kLo)
            return;
        int64_t lo = iLo, hi = iHi; // kAt(lo) < kLo <= kAt(hi)
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (kAt(mid) < kLo ? lo : hi) = mid;
        }
        iLo = hi;
    }
    if (kAt(iHi) > kHi) { // last step before it leaves again
        if (kAt(iLo) > kHi)
            return;
        int64_t lo = iLo, hi = iHi; // kAt(lo) <= kHi < kAt(hi)
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (kAt(mid) <= kHi ? lo : hi) = mid;
        }
        iHi = lo;
    }
    int64_t k = kAt(iLo);
    int64_t err = int64_t(__int128(iLo) * S - half - __int128(k) * L);
    int64_t a = a0 + sa * iLo, b = b0 + sb * k;
    for (int64_t i = iLo;; ++i) {
        if (xMajor)
            plot(a, b, i);
        else
            plot(b, a, i);
        if (i == iHi)
            break;
        a += sa;
        err += S;
        if (err > 0) {
            b += sb;
            err -= L;
        }
    }
}

} // namespace jorvane
