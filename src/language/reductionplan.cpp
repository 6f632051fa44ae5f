#include "language/reductionplan.h"

#include <algorithm>

namespace jorvane {

namespace {

struct SimToken {
    int Token;       // original index (-1 once it stands for a result)
    TObjetType Kind;
    int Level;
    int MaxArgs;
    int Slot;
};

bool appliedInPhaseA(TObjetType kind)
{
    return kind == ot_OpUnaire || kind == ot_ConstanteComposite || kind == ot_OpUnaireComposite;
}

} // namespace

TReductionPlan BuildReductionPlan(const std::vector<TPlanToken> &tokens)
{
    TReductionPlan plan;
    plan.TokenCount = int(tokens.size());
    std::vector<SimToken> list;
    list.reserve(tokens.size());
    int top = -1;
    for (int i = 0; i < int(tokens.size()); ++i) {
        const TPlanToken &t = tokens[std::size_t(i)];
        list.push_back({i, t.Kind, t.Level, t.MaxArgs, i});
        top = std::max(top, t.Level);
    }
    const auto slotAt = [&](int pos) {
        return pos >= 0 && pos < int(list.size()) ? list[std::size_t(pos)].Slot : -1;
    };
    // The token at `pos` becomes the result of the step just recorded; `removeFrom`/`count`
    // are the consumed tokens.
    const auto place = [&](int pos, int removeFrom, int count) {
        SimToken &r = list[std::size_t(pos)];
        r.Token = -1;
        r.Kind = ot_Constante;
        r.MaxArgs = 0;
        r.Slot = plan.TokenCount + int(plan.Steps.size()) - 1;
        const int from = std::clamp(removeFrom, 0, int(list.size()));
        const int to = std::clamp(removeFrom + count, from, int(list.size()));
        list.erase(list.begin() + from, list.begin() + to);
    };

    for (int level = top; level >= 0 && !list.empty(); --level) {
        // Phase A: functions, stored constants and stored operators, from the left.
        for (int i = 0; i < int(list.size());) {
            const SimToken t = list[std::size_t(i)];
            if (t.Level != level || !appliedInPhaseA(t.Kind)) {
                ++i;
                continue;
            }
            TPlanStep step;
            step.Token = t.Token;
            step.WindowBegin = int(plan.Windows.size());
            if (t.MaxArgs < 0) {
                // The postfix "!" works on the token before it, whose place the result takes.
                step.WindowCount = 1;
                plan.Windows.push_back(slotAt(i - 1));
                plan.Steps.push_back(step);
                if (i >= 1) {
                    place(i - 1, i, 1);
                    // The token after the result now stands at position i.
                } else {
                    place(i, i + 1, 0);
                    ++i;
                }
                continue;
            }
            const int m = WindowSize(t.MaxArgs);
            step.WindowCount = m;
            for (int j = 1; j <= m; ++j)
                plan.Windows.push_back(slotAt(i + j));
            plan.Steps.push_back(step);
            place(i, i + 1, m);
            ++i;
        }
        // Phase B: binary operators of this level, from the left.
        for (int i = 0; i < int(list.size()) - 1 && list.size() >= 3;) {
            const SimToken t = list[std::size_t(i)];
            if (t.Level != level || t.Kind != ot_OpBinaire) {
                ++i;
                continue;
            }
            TPlanStep step;
            step.Token = t.Token;
            step.Binary = true;
            step.WindowBegin = int(plan.Windows.size());
            step.WindowCount = 2;
            plan.Windows.push_back(slotAt(i - 1));
            plan.Windows.push_back(slotAt(i + 1));
            plan.Steps.push_back(step);
            if (i >= 1) {
                place(i - 1, i, 2);
                // Position i now holds what followed the right operand: examine it again.
            } else {
                // No left operand: the result stands where the operator was.
                place(i, i + 1, 1);
                ++i;
            }
        }
    }
    plan.FinalSlot = list.empty() ? -1 : list.front().Slot;
    std::vector<bool> read(tokens.size(), false);
    for (int w : plan.Windows)
        if (w >= 0 && w < plan.TokenCount)
            read[std::size_t(w)] = true;
    if (plan.FinalSlot >= 0 && plan.FinalSlot < plan.TokenCount)
        read[std::size_t(plan.FinalSlot)] = true;
    for (int i = 0; i < plan.TokenCount; ++i)
        if (read[std::size_t(i)])
            plan.ReadTokens.push_back(i);
    return plan;
}

} // namespace jorvane
