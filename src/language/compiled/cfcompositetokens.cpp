// Queries over the token list: argument kinds, formal variables, comparison, the domains of
// param and param3d, and the constant arguments of the top-level call.
#include "language/compiled/cfcomposite.h"

#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

// The hook table is a function-local static, built on the first call and returned by reference, so
// a hook assigned through this reference is the one EvaluateArgument reads later.
TCFcompositeHooks &cfcompositeHooks()
{
    static TCFcompositeHooks hooks;
    return hooks;
}

// The result lists the arguments in call order: expression arguments, then tables, then the
// TokenMinArgs plain ones. Counts of 1, 1 and 2 give oa_Cons, oa_Tab, oa_Cons, oa_Cons. A negative
// count adds nothing, and a position outside the token list gives an empty result.
TDynObjetArgArray CFcomposite::GetArgumentKinds(int pos) const
{
    TDynObjetArgArray kinds;
    if (pos < 0 || pos >= TokenCount) return kinds;
    const size_t p = size_t(pos);
    for (int i = 0; i < TokenExprArgs[p]; ++i) kinds.push_back(oa_Cons);
    for (int i = 0; i < TokenTabArgs[p]; ++i) kinds.push_back(oa_Tab);
    for (int i = 0; i < TokenMinArgs[p]; ++i) kinds.push_back(oa_Cons);
    return kinds;
}

// Indices come out in order of first appearance, unsorted and without duplicates, with nested
// functions expanded at the place where their token stands.
void CFcomposite::GetFormalVariableIndices(TintegerArray &indices) const
{
    indices.clear();
    for (int i = 0; i < TokenCount; ++i) {
        const TObjetType k = TokenKinds[size_t(i)];
        if (k == ot_FormalVariable) {
            const int index = TokenFormalIndices[size_t(i)];
            if (std::find(indices.begin(), indices.end(), index) == indices.end())
                indices.push_back(index);
        } else if (k == ot_CFcomposite) {
            const CFcomposite *nested = ReferredFunction(TokenPointers[size_t(i)]);
            if (!nested) continue;
            // The recursive call clears its output first, so it needs a list of its own; passing
            // indices would lose what was gathered so far.
            TintegerArray inner;
            nested->GetFormalVariableIndices(inner);
            for (int index : inner)
                if (std::find(indices.begin(), indices.end(), index) == indices.end())
                    indices.push_back(index);
        }
    }
}

// Strips brackets, semicolons and @ from the token text, so that "(x;" and "x" count as the same
// variable.
static QString FormalVariableName(const QString &text)
{
    QString name;
    for (QChar c : text)
        if (c != u'(' && c != u')' && c != u';' && c != u'@' && c != u'[' && c != u']')
            name += c;
    return name;
}

// Unlike GetFormalVariableIndices, this removes duplicates by name, so one index can appear
// several times under different names. The two outputs are parallel: names[j] belongs to
// indices[j].
void CFcomposite::GetFormalVariables(TintegerArray &indices, TStringArray &names) const
{
    indices.clear();
    names.clear();
    TintegerArray foundIndices;
    TStringArray foundNames;
    for (int i = 0; i < TokenCount; ++i) {
        const TObjetType k = TokenKinds[size_t(i)];
        if (k == ot_FormalVariable) {
            const QString name = FormalVariableName(TokenTexts[i]);
            if (!foundNames.contains(name)) {
                foundNames << name;
                foundIndices.push_back(TokenFormalIndices[size_t(i)]);
            }
        } else if (k == ot_CFcomposite) {
            const CFcomposite *nested = ReferredFunction(TokenPointers[size_t(i)]);
            if (!nested) continue;
            TintegerArray innerIndices;
            TStringArray innerNames;
            nested->GetFormalVariables(innerIndices, innerNames);
            for (qsizetype j = 0; j < innerNames.size(); ++j)
                if (!foundNames.contains(innerNames[j])) {
                    foundNames << innerNames[j];
                    foundIndices.push_back(innerIndices[size_t(j)]);
                }
        }
    }
    // min_element on an empty list returns the end iterator, which the next line must not
    // dereference.
    if (foundIndices.empty()) return;
    // One negative index among the collected ones leaves both outputs empty. A nested function in
    // that state returns empty lists, so it merely adds nothing to its caller.
    if (*std::min_element(foundIndices.begin(), foundIndices.end()) < 0) return;
    // Ascending by index; names that share an index keep their order of appearance.
    std::vector<size_t> order(foundIndices.size());
    // Positions are sorted instead of the lists themselves, which keeps each name with its index.
    // Indices 2, 1, 2 with names a, b, c give the order 1, 0, 2, hence 1, 2, 2 with b, a, c.
    for (size_t j = 0; j < order.size(); ++j) order[j] = j;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return foundIndices[a] < foundIndices[b]; });
    for (size_t j : order) {
        indices.push_back(foundIndices[j]);
        names << foundNames[qsizetype(j)];
    }
}

// Definitions refer to each other by slot; a damaged store could hold a cycle.
static constexpr int MaxDefinitionDepth = 64;

static bool SameFunction(const CFcomposite &a, const CFcomposite *b, int depth);

// Each pointer is resolved through the function that holds it, and the definitions are then
// compared by content, so different slots can still match. If either side does not resolve, both
// must be unresolved and the raw pointers equal.
static bool SameReferredFunction(const CFcomposite &a, const CFcomposite &b, size_t i, int depth)
{
    const CFcomposite *da = a.ReferredFunction(a.TokenPointers[i]);
    const CFcomposite *db = b.ReferredFunction(b.TokenPointers[i]);
    if (!da || !db) return da == db && a.TokenPointers[i] == b.TokenPointers[i];
    return SameFunction(*da, db, depth + 1);
}

// Compares token by token and descends into referred definitions. A null b, or one with
// DependencyChanged set, is unequal to everything, itself included. Passing MaxDefinitionDepth
// also answers false, which ends the recursion on a cycle.
static bool SameFunction(const CFcomposite &a, const CFcomposite *b, int depth)
{
    if (!b || depth > MaxDefinitionDepth) return false;
    if (b->DependencyChanged || a.TokenCount != b->TokenCount) return false;
    for (size_t i = 0; i < size_t(a.TokenCount); ++i) {
        const TObjetType kind = a.TokenKinds[i];
        if (kind != b->TokenKinds[i] || a.TokenLevels[i] != b->TokenLevels[i]
            || a.TokenMaxArgs[i] != b->TokenMaxArgs[i]
            || a.TokenTexts[qsizetype(i)] != b->TokenTexts[qsizetype(i)]
            || a.TokenMinArgs[i] != b->TokenMinArgs[i]
            || a.TokenExprArgs[i] != b->TokenExprArgs[i]
            || a.TokenReserved[i] != b->TokenReserved[i]
            || a.TokenResults[i] != b->TokenResults[i]
            || a.TokenFormalIndices[i] != b->TokenFormalIndices[i])
            return false;
        const TTokenPointer pa = a.TokenPointers[i];
        const TTokenPointer pb = b->TokenPointers[i];
        switch (kind) {
        case ot_Constante:
        case ot_ConstanteRef: {
            const TComplexData *va = pa.AsValue();
            const TComplexData *vb = pb.AsValue();
            // Two constants held at different places are equal when their values are; the pointers
            // themselves decide as soon as one side has no value to read.
            if (va && vb) {
                if (!(*va == *vb)) return false;
            } else if (!(pa == pb)) {
                return false;
            }
            break;
        }
        case ot_Tableau: {
            const TDynVarArray *ta = pa.AsTable();
            const TDynVarArray *tb = pb.AsTable();
            // Tables are compared by content; when one is missing, the test holds only if both
            // are.
            if (ta && tb) {
                if (!ta->Equals(tb)) return false;
            } else if (ta != tb) {
                return false;
            }
            break;
        }
        case ot_ConstanteComposite:
        case ot_OpUnaireComposite:
        case ot_CFcomposite:
            if (!SameReferredFunction(a, *b, i, depth)) return false;
            break;
        // For the other kinds the columns compared above decide alone, and their token pointers
        // are not looked at.
        default: break;
        }
    }
    // The domain counts as part of the function for graphs only, and the owner kind of a selects
    // which bounds and step counts must agree.
    switch (a.OwnerKind()) {
    case fokGraph3D:
        return a.XMin == b->XMin && a.XMax == b->XMax && a.YMin == b->YMin && a.YMax == b->YMax
               && a.NXStep == b->NXStep && a.NYStep == b->NYStep && a.UMin == b->UMin
               && a.UMax == b->UMax && a.NUStep == b->NUStep && a.VMin == b->VMin
               && a.VMax == b->VMax && a.NVStep == b->NVStep;
    case fokGraph2D: return a.TMin == b->TMin && a.TMax == b->TMax && a.NTStep == b->NTStep;
    default: return true;
    }
}

bool CFcomposite::IsSameFunction(const CFcomposite *other) const
{
    return SameFunction(*this, other, 0);
}

// ---- Arguments of param and param3d

static bool IsSemicolon(const CFcomposite &f, int i)
{
    return f.TokenPointers[size_t(i)].HandlerId() == ohSemicolon;
}

// Returns inclusive first and last token positions, at most maxArgs of them. Argument tokens lie
// above the call's level, and separators sit exactly 5 above it. With a call at level 0, tokens at
// levels 10, 5 (semicolon), 10 after position 0 give (1, 1) and (3, 3).
std::vector<std::pair<int, int>> CFcomposite::CallArgumentRanges(int pos, int maxArgs) const
{
    std::vector<std::pair<int, int>> ranges;
    if (pos < 0 || pos >= TokenCount) return ranges;
    const int level = TokenLevels[size_t(pos)];
    int start = pos + 1;
    while (int(ranges.size()) < maxArgs && start < TokenCount) {
        // The previous range stopped on its separator, so that token is stepped over before the
        // next argument begins.
        if (IsSemicolon(*this, start)) ++start;
        int end = start; // one past the argument
        while (end < TokenCount) {
            const int l = TokenLevels[size_t(end)];
            if (IsSemicolon(*this, end) && l == level + 5) break;
            if (l == -1) {
                // An expression argument is its nested function's token alone; one inside a
                // longer argument (the expression argument of a call there, the data token
                // of a histogram) is part of it.
                ++end;
                if (end - 1 == start) break;
                continue;
            }
            // A token back at the call's level or below belongs to what follows the call, except
            // ot_SupData, which stays with the argument whatever its level.
            if (l <= level && TokenKinds[size_t(end)] != ot_SupData) break;
            ++end;
        }
        // An empty argument, such as one between two separators in a row, ends the list; the
        // arguments after it are not returned.
        if (end <= start) break;
        ranges.emplace_back(start, end - 1);
        start = end;
    }
    return ranges;
}

// Evaluates one argument through the evaluator's hook; false when there is no evaluator.
static bool EvaluateArgument(const CFcomposite &f, std::pair<int, int> range, TComplexData &value)
{
    auto evaluate = cfcompositeHooks().EvaluateDomainArgument;
    if (!evaluate) return false;
    // The argument's tokens are copied into a temporary function, so the evaluator receives the
    // argument alone and not the call around it.
    CFcomposite argument(nullptr);
    argument.CopyTokenRange(&f, range.first, range.second);
    value = evaluate(argument);
    return true;
}

// Takes the absolute real part, truncates it and clamps it, ignoring the imaginary part. A value
// of -3.7 becomes 3, which a lowest of 5 raises to 5. The clamping is done in 64 bits, before the
// narrowing to 32.
static std::int32_t SampleCount(const TComplexData &value, std::int64_t lowest)
{
    const std::int64_t n = TruncToInt64(std::fabs(value.Real));
    return std::int32_t(std::min<std::int64_t>(MaxParamSteps, std::max<std::int64_t>(lowest, n)));
}

// Matches the handler the token points to, not its text, and returns -1 when no token refers to
// it.
static int FirstTokenReferring(const CFcomposite &f, TOperatorHandlerId id)
{
    const TTokenPointer h = TTokenPointer::Handler(id);
    for (int i = 0; i < f.TokenCount; ++i)
        if (f.TokenPointers[size_t(i)] == h) return i;
    return -1;
}

// Looks at this function's own tokens without descending further. Unresolved definitions and a
// reference back to f itself are skipped.
static CFcomposite *FirstOperatorOfNature(const CFcomposite &f, TFCompositeNature nature)
{
    for (int i = 0; i < f.TokenCount; ++i) {
        if (f.TokenKinds[size_t(i)] != ot_OpUnaireComposite) continue;
        CFcomposite *d = f.ReferredFunction(f.TokenPointers[size_t(i)]);
        if (d && d != &f && d->GetNature() == nature) return d;
    }
    return nullptr;
}

// The first two arguments of the call are passed over; the third, fourth and fifth set TMin, TMax
// and NTStep. Members whose argument is absent keep their value, so a call with four arguments
// leaves NTStep alone.
void CFcomposite::ReadParamDomain()
{
    if (TokenCount == 0) return;
    const int call = FirstTokenReferring(*this, ohParam);
    if (call < 0) {
        // Without a direct call the domain comes from the first stored operator of that nature.
        // Its members are copied as they stand, so they must have been read before this runs.
        if (const CFcomposite *d = FirstOperatorOfNature(*this, fnParam2D)) {
            TMin = d->TMin;
            TMax = d->TMax;
            NTStep = d->NTStep;
        }
        return;
    }
    const auto ranges = CallArgumentRanges(call, 5);
    for (size_t k = 2; k < ranges.size(); ++k) {
        TComplexData value;
        if (!EvaluateArgument(*this, ranges[k], value)) return;
        if (k == 2) TMin = value;
        if (k == 3) TMax = value;
        if (k == 4) NTStep = SampleCount(value, 5);
    }
}

// Same scheme as ReadParamDomain, with three leading arguments passed over and then minimum,
// maximum and count for U, followed by the same for V. A call with six arguments sets the U
// members and leaves the V ones.
void CFcomposite::ReadParam3DDomain()
{
    if (TokenCount == 0) return;
    const int call = FirstTokenReferring(*this, ohParam3d);
    if (call < 0) {
        if (const CFcomposite *d = FirstOperatorOfNature(*this, fnParam3D)) {
            UMin = d->UMin;
            UMax = d->UMax;
            NUStep = d->NUStep;
            VMin = d->VMin;
            VMax = d->VMax;
            NVStep = d->NVStep;
        }
        return;
    }
    const auto ranges = CallArgumentRanges(call, 9);
    for (size_t k = 3; k < ranges.size(); ++k) {
        TComplexData value;
        if (!EvaluateArgument(*this, ranges[k], value)) return;
        switch (k) {
        case 3: UMin = value; break;
        case 4: UMax = value; break;
        // The lower bound is 0 here, against 5 in ReadParamDomain, so small counts and zero are
        // kept.
        case 5: NUStep = SampleCount(value, 0); break;
        case 6: VMin = value; break;
        case 7: VMax = value; break;
        case 8: NVStep = SampleCount(value, 0); break;
        default: break;
        }
    }
}

// ---- Constant arguments of the top-level call

void CFcomposite::GetArgumentConstants(std::vector<TComplexData> &values,
                                       TintegerArray &indices) const
{
    // The evaluation is replayed on copies without computing anything: each operation collapses
    // into one placeholder entry. Every entry left after the first yields one value and one index,
    // the index being the constant's token position, or -1 with a default value for anything else.
    values.clear();
    indices.clear();
    // With fewer than two tokens there is no argument, and the minimum taken below from the second
    // level on would have an empty range.
    if (TokenCount < 2) return;
    // Working copies of the columns the replay needs; variables read a scratch value.
    TComplexData scratch;
    TTokenPointerArray refs = TokenPointers;
    TObjetTypeArray kinds = TokenKinds;
    TintegerArray levels = TokenLevels;
    TintegerArray maxArgs = TokenMaxArgs;
    // Erasing entries shifts positions, so each constant carries its original token position
    // along.
    TintegerArray constIndex(size_t(TokenCount), -1);
    for (size_t j = 0; j < size_t(TokenCount); ++j) {
        if (kinds[j] == ot_Constante) constIndex[j] = int(j);
        if (kinds[j] == ot_Variable || refs[j].IsMarker()) refs[j] = TTokenPointer::Value(&scratch);
    }
    const int maxLevel = *std::max_element(levels.begin(), levels.end());
    // The first token is left out of the minimum so that the outer call is not collapsed with its
    // arguments. Levels 0, 10, 20 give passes for 20 down to 10, and the token at level 0 stays.
    const int minLevel = *std::min_element(levels.begin() + 1, levels.end());

    // Index -1 marks the entry as a result, so the final loop does not report it as a constant
    // written in the call.
    auto makeComputed = [&](size_t p) {
        kinds[p] = ot_Constante;
        refs[p] = TTokenPointer();
        maxArgs[p] = 0;
        constIndex[p] = -1;
    };
    // All five columns must lose the same entries, or positions would no longer match between
    // them. The count is clipped to what remains after p.
    auto removeAt = [&](size_t p, size_t n) {
        n = std::min(n, refs.size() - p);
        const auto from = std::ptrdiff_t(p), to = std::ptrdiff_t(p + n);
        refs.erase(refs.begin() + from, refs.begin() + to);
        kinds.erase(kinds.begin() + from, kinds.begin() + to);
        levels.erase(levels.begin() + from, levels.begin() + to);
        maxArgs.erase(maxArgs.begin() + from, maxArgs.begin() + to);
        constIndex.erase(constIndex.begin() + from, constIndex.begin() + to);
    };

    // Deepest levels go first, so that by the time an operator removes its arguments, each has
    // shrunk to a single entry.
    for (int level = maxLevel; level >= minLevel && !refs.empty(); --level) {
        size_t i = 0;
        while (i < refs.size()) {
            const TObjetType k = kinds[i];
            if (levels[i] != level
                || (k != ot_ConstanteComposite && k != ot_OpUnaire && k != ot_OpUnaireComposite)) {
                ++i;
                continue;
            }
            const int g = maxArgs[i];
            // An argument count of -1 means the operand stands before the operator: the result
            // takes the operand's place and the one entry removed is the operator. With a count of
            // 2, the result replaces the operator and the next two entries go.
            const size_t p = (g == -1 && i > 0) ? i - 1 : i;
            makeComputed(p);
            const size_t n = g >= AnyArgumentCount ? 1 : size_t(std::abs(std::int64_t(g)));
            if (p + 1 < refs.size()) removeAt(p + 1, n);
            i = p + 1;
        }
        // Binary operators wait until the unary ones of this level are collapsed, so that both
        // neighbours are finished operands.
        i = 0;
        while (i < refs.size()) {
            if (levels[i] == level && kinds[i] == ot_OpBinaire && refs.size() > 2 && i > 0
                && i + 1 < refs.size()) {
                // The result replaces the left operand, and the operator and right operand are
                // removed. The position does not advance, because the next token has moved into
                // it: a + b + c becomes r + c, then r.
                makeComputed(i - 1);
                levels[i - 1] = level;
                removeAt(i, 2);
                continue;
            }
            ++i;
        }
    }

    // Entry 0 is the call itself. For a call on the constant 3 followed by a computed argument,
    // the indices are 1 and -1.
    for (size_t k = 1; k < refs.size(); ++k) {
        int index = constIndex[k];
        TComplexData value;
        if (index >= 0) {
            if (const TComplexData *v = refs[k].AsValue())
                value = *v;
            else
                index = -1;
        }
        indices.push_back(index);
        values.push_back(value);
    }
}

} // namespace jorvane
