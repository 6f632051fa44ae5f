#pragma once
// The order in which an evaluation reduces a token list, worked out once per compiled function.
//
// The reduction (levels from the highest down to 0; at each level first the functions and the
// stored constants and operators from the left, then the binary operators from the left) only
// depends on the kinds, levels and argument counts of the tokens, never on the values. So the
// whole sequence of applications is simulated once on the token descriptors: every operand gets
// a slot (the tokens first, then one slot per application), and every application records the
// slots of its argument window and of its result. An evaluation then runs the steps in order on
// a slot array it reuses, which is what the reduction in place would do, without copying the
// token columns or growing stacks for every point of a plot.
#include "language/engine/commondecl.h"

#include <span>
#include <vector>

namespace jorvane {

// The columns of one token the reduction order depends on.
struct TPlanToken {
    TObjetType Kind = ot_None;
    int Level = 0;
    int MaxArgs = 0;
};

// One application.
struct TPlanStep {
    int Token = 0;       // the operator's token (its columns give handler and counts)
    int WindowBegin = 0; // into TReductionPlan::Windows
    int WindowCount = 0; // m tokens: after the operator, or the one before a postfix "!"; for a
                         // binary operator its left and right neighbours; never 0 (a function of
                         // no argument has one missing place)
    bool Binary = false;
};

struct TReductionPlan {
    int TokenCount = 0;            // slots 0 .. TokenCount - 1 are the tokens
    std::vector<TPlanStep> Steps;  // step s puts its result into slot TokenCount + s
    std::vector<int> Windows;      // slot numbers; -1 for a missing argument
    int FinalSlot = -1;            // the slot of the first token left at the end (-1: none)
    // The tokens whose slots a step or the end reads, in increasing order: the only ones an
    // evaluation needs to bind (operator tokens are never read as operands).
    std::vector<int> ReadTokens;

    int SlotCount() const { return TokenCount + int(Steps.size()); }
};

// The prefix window of a function with MaxArgs a: a tokens, one for the "any number" maximum.
inline int WindowSize(int maxArgs)
{
    if (maxArgs >= 999999)
        return 1;
    return maxArgs < 0 ? -maxArgs : maxArgs;
}

TReductionPlan BuildReductionPlan(const std::vector<TPlanToken> &tokens);
// The same order read straight from a function's columns; a column shorter than Count gives
// its tokens no kind, level 0 and no arguments.
TReductionPlan BuildReductionPlan(int count, std::span<const TObjetType> kinds,
                                  std::span<const int> levels, std::span<const int> maxArgs);

// For each token of the same columns: false for a function, stored constant or stored operator
// whose window, as the reduction gives it, is not exactly the operands standing between it and
// the first later token of a lower level (what its brackets hold): it takes a token from beyond
// them or leaves one of them, as a call claiming another number of arguments than it was written
// with does. True for every other token.
std::vector<bool> ApplicationsFittingTheirArguments(int count, std::span<const TObjetType> kinds,
                                                    std::span<const int> levels,
                                                    std::span<const int> maxArgs);

} // namespace jorvane
