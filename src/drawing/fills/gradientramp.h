#pragma once
// The colour ramp of the gradient fills: two to four colours spread over N + 1 steps. Shapes,
// texts and fill zones paint their gradient bands from the same ramp.
#include "common/canvas/colors.h"
#include "language/engine/commondecl.h"

#include <array>
#include <vector>

namespace jorvane {

class TGradientRamp {
public:
    // The ramp of N steps (colour 0 to colour N) from c0 to cEnd through c1 (three and four
    // colours) and c2 (four colours). The colours are taken in RGB form (system colours
    // resolved). N below 1 counts as 1; a segment without steps keeps its first colour.
    void PrepareGradientSteps(int n, TGradientColorType type, TColor c0, TColor c1, TColor c2,
                              TColor cEnd);
    // Colour i of the ramp (0x00BBGGRR); i is held within 0..N.
    TColor GradientColorAt(int i) const;
    int Steps() const { return m_n; }
    // The steps where the second and third segments start (both N for two colours).
    int FirstBreak() const { return m_m1; }
    int SecondBreak() const { return m_m2; }

private:
    struct Segment {
        std::array<double, 3> base{}; // red, green, blue
        std::array<double, 3> inc{};
    };
    std::array<Segment, 3> m_seg{};
    int m_n = 1, m_m1 = 1, m_m2 = 1;
};

// The colours of a gradient's N + 1 steps, for the colours an object keeps (sup2 plays no part
// with three colours), and colour i of such a list (the start colour when it is empty).
std::vector<TColor> GradientStepColors(int n, TGradientColorType type, TColor start, TColor sup1,
                                       TColor sup2, TColor end);
TColor GradientStepColorAt(const std::vector<TColor> &colors, int i, TColor start);

} // namespace jorvane
