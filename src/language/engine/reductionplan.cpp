#include "language/engine/reductionplan.h"

#include "common/program/hugepages.h"

#include <algorithm>
#include <utility>

namespace jorvane {

namespace {

bool appliedInPhaseA(TObjetType kind)
{
    return kind == ot_OpUnaire || kind == ot_ConstanteComposite || kind == ot_OpUnaireComposite;
}

// The working list of the simulation, linked both ways over the token positions: a token that
// is consumed leaves the list in constant time, and a token that takes a result keeps its place.
// Every original token keeps its relative order, so the tokens of one level are met from the
// left by going through them in increasing position. A token's links and slot lie together,
// made in one pass.
struct SimList {
    struct Node {
        int Prev, Next, Slot;
    };
    std::vector<Node> Nodes;
    std::vector<bool> Alive, Operator; // Operator: still the original operator token
    int Head = -1;
    int Size = 0;

    explicit SimList(int n)
        : Alive(std::size_t(n), true), Operator(std::size_t(n), true), Head(n > 0 ? 0 : -1),
          Size(n)
    {
        Nodes.reserve(std::size_t(n));
        AdviseHugePages(Nodes);
        for (int i = 0; i < n; ++i)
            Nodes.push_back({i - 1, i + 1 < n ? i + 1 : -1, i});
    }
    Node &operator[](int node) { return Nodes[std::size_t(node)]; }
    int slot(int node) const { return node >= 0 ? Nodes[std::size_t(node)].Slot : -1; }
    void erase(int node)
    {
        Node &u = Nodes[std::size_t(node)];
        if (u.Prev >= 0)
            Nodes[std::size_t(u.Prev)].Next = u.Next;
        else
            Head = u.Next;
        if (u.Next >= 0)
            Nodes[std::size_t(u.Next)].Prev = u.Prev;
        Alive[std::size_t(node)] = false;
        --Size;
    }
    // Erases up to `count` tokens after `node`.
    void eraseAfter(int node, int count)
    {
        for (int k = 0; k < count && Nodes[std::size_t(node)].Next >= 0; ++k)
            erase(Nodes[std::size_t(node)].Next);
    }
};

// The simulation over n tokens, token i given by tokenAt(i). Each function, stored constant and
// stored operator is shown to applying(i, list, m) as it takes its window of m tokens, the list
// as it stands then.
template <class TokenAt, class Applying>
TReductionPlan buildPlan(int n, const TokenAt &tokenAt, const Applying &applying)
{
    TReductionPlan plan;
    plan.TokenCount = n;
    SimList list(n);
    // The operator tokens by level, highest first, each level from the left. A line whose
    // operators already come in that order (1+1+...+1) needs no sort.
    std::vector<int> order;
    bool ordered = true;
    int lastLevel = 0;
    for (int i = 0; i < n; ++i) {
        const TPlanToken t = tokenAt(i);
        if (t.Level >= 0 && (appliedInPhaseA(t.Kind) || t.Kind == ot_OpBinaire)) {
            if (!order.empty() && lastLevel < t.Level)
                ordered = false;
            lastLevel = t.Level;
            order.push_back(i);
        }
    }
    const auto levelOf = [&tokenAt](int i) { return tokenAt(i).Level; };
    if (!ordered)
        std::stable_sort(order.begin(), order.end(),
                         [&levelOf](int a, int b) { return levelOf(a) > levelOf(b); });
    // At most one step per operator, most of them with two operands.
    plan.Steps.reserve(order.size());
    plan.Windows.reserve(2 * order.size());
    AdviseHugePages(plan.Steps);
    AdviseHugePages(plan.Windows);
    // The node takes the result of the step just recorded.
    const auto place = [&](int node) {
        list.Operator[std::size_t(node)] = false;
        list[node].Slot = plan.TokenCount + int(plan.Steps.size()) - 1;
    };
    const auto pending = [&](int i) {
        return list.Alive[std::size_t(i)] && list.Operator[std::size_t(i)];
    };

    for (std::size_t from = 0; from < order.size() && list.Size > 0;) {
        const int level = levelOf(order[from]);
        std::size_t to = from;
        while (to < order.size() && levelOf(order[to]) == level)
            ++to;
        // Phase A: functions, stored constants and stored operators, from the left.
        for (std::size_t o = from; o < to; ++o) {
            const int i = order[o];
            const TPlanToken t = tokenAt(i);
            if (!appliedInPhaseA(t.Kind) || !pending(i))
                continue;
            TPlanStep step;
            step.Token = i;
            step.WindowBegin = int(plan.Windows.size());
            if (t.MaxArgs < 0) {
                // The postfix "!" works on the token before it, whose place the result takes.
                const int before = list[i].Prev;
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
            int next = list[i].Next;
            for (int j = 1; j <= m; ++j) {
                plan.Windows.push_back(list.slot(next));
                if (next >= 0)
                    next = list[next].Next;
            }
            // A function of no argument still owns one place, a missing argument: the
            // applications read the first place of a window for its table or its `table` value,
            // and a token whose counts do not fit its maximum (a damaged definition) must find
            // it there, not in the next step's window. For the others it changes nothing: every
            // other read counts from the window's end, and a place before the window is missing.
            if (m == 0)
                plan.Windows.push_back(-1);
            step.WindowCount = std::max(m, 1);
            plan.Steps.push_back(step);
            applying(i, std::as_const(list), m);
            place(i);
            list.eraseAfter(i, m);
        }
        // Phase B: binary operators of this level, from the left, while three tokens are left;
        // one standing last has no right operand and stays.
        for (std::size_t o = from; o < to && list.Size >= 3; ++o) {
            const int i = order[o];
            if (tokenAt(i).Kind != ot_OpBinaire || !pending(i) || list[i].Next < 0)
                continue;
            const int left = list[i].Prev;
            const int right = list[i].Next;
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
    std::vector<bool> read(std::size_t(n), false);
    for (int w : plan.Windows)
        if (w >= 0 && w < plan.TokenCount)
            read[std::size_t(w)] = true;
    if (plan.FinalSlot >= 0 && plan.FinalSlot < plan.TokenCount)
        read[std::size_t(plan.FinalSlot)] = true;
    plan.ReadTokens.reserve(std::size_t(std::count(read.begin(), read.end(), true)));
    for (int i = 0; i < plan.TokenCount; ++i)
        if (read[std::size_t(i)])
            plan.ReadTokens.push_back(i);
    return plan;
}

} // namespace

TReductionPlan BuildReductionPlan(const std::vector<TPlanToken> &tokens)
{
    return buildPlan(
        int(tokens.size()), [&tokens](int i) { return tokens[std::size_t(i)]; },
        [](int, const SimList &, int) {});
}

namespace {

// Token i of the columns; a column shorter than i gives no kind, level 0 and no arguments.
auto columnTokens(std::span<const TObjetType> kinds, std::span<const int> levels,
                  std::span<const int> maxArgs)
{
    return [kinds, levels, maxArgs](int i) {
        const auto at = [i](auto column, auto none) {
            return std::size_t(i) < column.size() ? column[std::size_t(i)] : none;
        };
        return TPlanToken{at(kinds, ot_None), at(levels, 0), at(maxArgs, 0)};
    };
}

} // namespace

TReductionPlan BuildReductionPlan(int count, std::span<const TObjetType> kinds,
                                  std::span<const int> levels, std::span<const int> maxArgs)
{
    return buildPlan(std::max(count, 0), columnTokens(kinds, levels, maxArgs),
                     [](int, const SimList &, int) {});
}

std::vector<bool> ApplicationsFittingTheirArguments(int count, std::span<const TObjetType> kinds,
                                                    std::span<const int> levels,
                                                    std::span<const int> maxArgs)
{
    const int n = std::max(count, 0);
    const auto tokenAt = columnTokens(kinds, levels, maxArgs);
    // Where the arguments of each token end: at the first token after it of a lower level.
    std::vector<int> end(std::size_t(n), n);
    std::vector<int> open;
    for (int p = 0; p < n; ++p) {
        const int level = tokenAt(p).Level;
        while (!open.empty() && level < tokenAt(open.back()).Level) {
            end[std::size_t(open.back())] = p;
            open.pop_back();
        }
        open.push_back(p);
    }
    std::vector<bool> fits(std::size_t(n), true);
    buildPlan(n, tokenAt, [&](int i, const SimList &list, int m) {
        const int last = end[std::size_t(i)];
        int node = list.Nodes[std::size_t(i)].Next;
        for (int j = 0; j < m && fits[std::size_t(i)]; ++j) {
            fits[std::size_t(i)] = node >= 0 && node < last;
            node = node >= 0 ? list.Nodes[std::size_t(node)].Next : -1;
        }
        if (node >= 0 && node < last)
            fits[std::size_t(i)] = false;
    });
    return fits;
}

} // namespace jorvane
