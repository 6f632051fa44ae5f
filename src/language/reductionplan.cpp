#include "language/reductionplan.h"

#include <algorithm>

namespace jorvane {

namespace {

bool appliedInPhaseA(TObjetType kind)
{
    return kind == ot_OpUnaire || kind == ot_ConstanteComposite || kind == ot_OpUnaireComposite;
}

// The working list of the simulation, linked both ways over the token positions: a token that
// is consumed leaves the list in constant time, and a token that takes a result keeps its place.
// Every original token keeps its relative order, so the tokens of one level are met from the
// left by going through them in increasing position.
struct SimList {
    std::vector<int> Prev, Next, Slot;
    std::vector<bool> Alive, Operator; // Operator: still the original operator token
    int Head = -1;
    int Size = 0;

    explicit SimList(int n)
        : Prev(std::size_t(n)), Next(std::size_t(n)), Slot(std::size_t(n)),
          Alive(std::size_t(n), true), Operator(std::size_t(n), true), Head(n > 0 ? 0 : -1),
          Size(n)
    {
        for (int i = 0; i < n; ++i) {
            Prev[std::size_t(i)] = i - 1;
            Next[std::size_t(i)] = i + 1 < n ? i + 1 : -1;
            Slot[std::size_t(i)] = i;
        }
    }
    int slot(int node) const { return node >= 0 ? Slot[std::size_t(node)] : -1; }
    void erase(int node)
    {
        const auto u = std::size_t(node);
        if (Prev[u] >= 0)
            Next[std::size_t(Prev[u])] = Next[u];
        else
            Head = Next[u];
        if (Next[u] >= 0)
            Prev[std::size_t(Next[u])] = Prev[u];
        Alive[u] = false;
        --Size;
    }
    // Erases up to `count` tokens after `node`.
    void eraseAfter(int node, int count)
    {
        for (int k = 0; k < count && Next[std::size_t(node)] >= 0; ++k)
            erase(Next[std::size_t(node)]);
    }
};

} // namespace

TReductionPlan BuildReductionPlan(const std::vector<TPlanToken> &tokens)
{
    TReductionPlan plan;
    const int n = int(tokens.size());
    plan.TokenCount = n;
    SimList list(n);
    // The operator tokens by level, highest first, each level from the left.
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        const TObjetType k = tokens[std::size_t(i)].Kind;
        if (tokens[std::size_t(i)].Level >= 0 && (appliedInPhaseA(k) || k == ot_OpBinaire))
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&tokens](int a, int b) {
        return tokens[std::size_t(a)].Level > tokens[std::size_t(b)].Level;
    });
    // At most one step per operator, most of them with two operands.
    plan.Steps.reserve(order.size());
    plan.Windows.reserve(2 * order.size());
    // The node takes the result of the step just recorded.
    const auto place = [&](int node) {
        list.Operator[std::size_t(node)] = false;
        list.Slot[std::size_t(node)] = plan.TokenCount + int(plan.Steps.size()) - 1;
    };
    const auto pending = [&](int i) {
        return list.Alive[std::size_t(i)] && list.Operator[std::size_t(i)];
    };

    for (std::size_t from = 0; from < order.size() && list.Size > 0;) {
        const int level = tokens[std::size_t(order[from])].Level;
        std::size_t to = from;
        while (to < order.size() && tokens[std::size_t(order[to])].Level == level)
            ++to;
        // Phase A: functions, stored constants and stored operators, from the left.
        for (std::size_t o = from; o < to; ++o) {
            const int i = order[o];
            const TPlanToken &t = tokens[std::size_t(i)];
            if (!appliedInPhaseA(t.Kind) || !pending(i))
                continue;
            TPlanStep step;
            step.Token = i;
            step.WindowBegin = int(plan.Windows.size());
            if (t.MaxArgs < 0) {
                // The postfix "!" works on the token before it, whose place the result takes.
                const int before = list.Prev[std::size_t(i)];
                step.WindowCount = 1;
                plan.Windows.push_back(list.slot(before));
                plan.Steps.push_back(step);
                if (before >= 0) {
                    place(before);
                    list.erase(i);
                } else {
                    place(i);
                }
                continue;
            }
            const int m = WindowSize(t.MaxArgs);
            step.WindowCount = m;
            int next = list.Next[std::size_t(i)];
            for (int j = 1; j <= m; ++j) {
                plan.Windows.push_back(list.slot(next));
                if (next >= 0)
                    next = list.Next[std::size_t(next)];
            }
            plan.Steps.push_back(step);
            place(i);
            list.eraseAfter(i, m);
        }
        // Phase B: binary operators of this level, from the left, while three tokens are left;
        // one standing last has no right operand and stays.
        for (std::size_t o = from; o < to && list.Size >= 3; ++o) {
            const int i = order[o];
            if (tokens[std::size_t(i)].Kind != ot_OpBinaire || !pending(i)
                || list.Next[std::size_t(i)] < 0)
                continue;
            const int left = list.Prev[std::size_t(i)];
            const int right = list.Next[std::size_t(i)];
            TPlanStep step;
            step.Token = i;
            step.Binary = true;
            step.WindowBegin = int(plan.Windows.size());
            step.WindowCount = 2;
            plan.Windows.push_back(list.slot(left));
            plan.Windows.push_back(list.slot(right));
            plan.Steps.push_back(step);
            if (left >= 0) {
                place(left);
                list.erase(i);
                list.erase(right);
            } else {
                // No left operand: the result stands where the operator was.
                place(i);
                list.erase(right);
            }
        }
        from = to;
    }
    plan.FinalSlot = list.Head >= 0 ? list.slot(list.Head) : -1;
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
