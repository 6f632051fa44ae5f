#pragma once
// What the graph windows and the entry analysis tell the calculus operators: which window is
// drawing which curve, whether integ may still be tried on that curve in this drawing pass, how
// deep integexpert calls are nested per window, and whether progress windows are unwanted.
// The windows write it (they live above this folder); one object, reached through
// plottingState(); tests call reset().
#include <array>
#include <cstdint>
#include <vector>

namespace jorvane {

// Slots: 0 main 2D window, 1 2D clone, 2 main 3D window, 3 3D clone.
inline constexpr int PlottingSlotCount = 4;

struct PlottingSlot {
    bool Exists = false;      // the window of this slot is open
    bool FirstSample = false; // evaluating the first sample of a curve
    bool LaterSample = false; // evaluating any later sample of a curve
    int32_t Curve = 0;        // index of the curve (or surface) being evaluated
    std::vector<bool> IntegAllowed; // per curve; false once integ failed on it in this pass
    int ExpertDepth = 0;      // integexpert calls of this slot running, nested

    bool plotting() const { return Exists && (FirstSample || LaterSample); }
};

struct PlottingState {
    std::array<PlottingSlot, PlottingSlotCount> Slots;
    // Set by the entry analysis while it redraws a graph after a function was entered there:
    // somme and produit then open no progress window.
    bool SuppressProgress = false;

    // Start of a drawing pass of a window: every curve may integrate again, no integexpert
    // running. The sample flags are the window's own business.
    void StartDrawingPass(int slot, int curveCount);
    // The last plotting window in the order 0..3, or -1 when none plots.
    int CurrentSlot() const;
    // Whether integ may run on the curve being drawn in slot; a curve index without an entry
    // counts as allowed, and forbidding it then remembers nothing.
    bool IntegAllowedFor(int slot) const;
    void ForbidInteg(int slot);

    void reset() { *this = PlottingState(); }
};

PlottingState &plottingState();

} // namespace jorvane
