/*
 * Spreads two to four colours over N steps: PrepareGradientSteps cuts the steps into three
 * segments, each with a first colour and an increment per step, and GradientColorAt finds the
 * segment of a step and evaluates it. The ramp must be prepared first, as its increments are zero
 * until then. GradientStepColors does both and returns the whole list, which GradientStepColorAt
 * reads with a clamped index.
 */
#include "drawing/fills/gradientramp.h"

#include "common/maths/rounding.h"

#include <algorithm>

namespace jorvane {

namespace {

std::array<double, 3> channels(TColor c)
{
    const TColor rgb = ColorToRGBValue(c);
    return {double(RedOf(rgb)), double(GreenOf(rgb)), double(BlueOf(rgb))};
}

int channelAt(double base, double inc, int k)
{
    const double v = RoundHalfEven(base + k * inc);
    return int(std::clamp(v, 0.0, 255.0));
}

} // namespace

std::vector<TColor> GradientStepColors(int n, TGradientColorType type, TColor start, TColor sup1,
                                       TColor sup2, TColor end)
{
    TGradientRamp ramp;
    ramp.PrepareGradientSteps(n, type, start, sup1, type == gctTriColor ? sup1 : sup2, end);
    std::vector<TColor> colors(size_t(ramp.Steps()) + 1);
    for (int i = 0; i <= ramp.Steps(); ++i)
        colors[size_t(i)] = ramp.GradientColorAt(i);
    return colors;
}

TColor GradientStepColorAt(const std::vector<TColor> &colors, int i, TColor start)
{
    if (colors.empty())
        return ColorToRGBValue(start);
    return colors[size_t(std::clamp<int>(i, 0, int(colors.size()) - 1))];
}

void TGradientRamp::PrepareGradientSteps(int n, TGradientColorType type, TColor c0, TColor c1,
                                         TColor c2, TColor cEnd)
{
    m_n = std::max(1, n);
    const std::array<double, 3> a = channels(c0), b = channels(c1), c = channels(c2),
                                 d = channels(cEnd);
    switch (type) {
    case gctTriColor:
        // Ties round to even: N = 5 gives 2.5 and a break at 2, leaving segments of 2 and 3 steps.
        m_m1 = int(RoundHalfEven(m_n * 0.5));
        m_m2 = m_n;
        break;
    case gctQuadriColor:
        m_m1 = int(RoundHalfEven(m_n * 0.33333333333333));
        m_m2 = int(RoundHalfEven(m_n * 0.66666666666666));
        break;
    default:
        // With both breaks at N, each step falls in the first segment and the other two have no
        // steps.
        m_m1 = m_m2 = m_n;
        break;
    }
    // The segments: start colour, end colour, first step and step count.
    struct Span {
        const std::array<double, 3> &from, &to;
        int steps;
    };
    const Span spans[3] = {
        {a, type == gctBiColor ? d : b, m_m1},
        {b, type == gctQuadriColor ? c : d, m_m2 - m_m1},
        {c, d, m_n - m_m2},
    };
    for (int s = 0; s < 3; ++s)
        for (int ch = 0; ch < 3; ++ch) {
            m_seg[s].base[ch] = spans[s].from[ch];
            // A segment of no step keeps its first colour instead of dividing by zero.
            m_seg[s].inc[ch] =
                spans[s].steps > 0 ? (spans[s].to[ch] - spans[s].from[ch]) / spans[s].steps : 0;
        }
}

TColor TGradientRamp::GradientColorAt(int i) const
{
    i = std::clamp(i, 0, m_n);
    int s = 0, k = i;
    // The comparisons are strict, so a break belongs to the segment that ends there. With three
    // colours and N = 4 the break is 2: step 2 gives the second colour exactly, and step 3 is one
    // increment past it.
    if (i > m_m2) {
        s = 2;
        k = i - m_m2;
    } else if (i > m_m1) {
        s = 1;
        k = i - m_m1;
    }
    const Segment &g = m_seg[size_t(s)];
    return RGBColor(channelAt(g.base[0], g.inc[0], k), channelAt(g.base[1], g.inc[1], k),
                    channelAt(g.base[2], g.inc[2], k));
}

} // namespace jorvane
