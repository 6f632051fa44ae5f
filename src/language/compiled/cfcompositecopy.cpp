// Copying a compiled function, its nature and its derived factors.
#include "language/compiled/cfcomposite.h"

#include <cmath>
#include <map>

namespace jorvane {

// The reference the copy of token I of Source keeps: constants and tables get their own store
// child, nested functions their own slot (a slot referred to twice is copied once); anything
// else is shared as it is.
namespace {
// Lives for one CopyTokenList call. The nested copies run their own CopyTokenList with a fresh
// context, because slot numbers only have meaning inside the function that owns them.
struct CopyContext {
    std::map<int, int> nestedSlots; // source slot -> slot of the copy
};
} // namespace

// Builds the reference for one token and may add a constant, a table or a nested function to the
// target on the way. With assignNested a nested function is copied by Assign, style included,
// otherwise by CopyTokens alone. On failure it sets failed and the returned reference must not be
// used.
static TTokenPointer CopyReference(CFcomposite &target, const CFcomposite &source, int i,
                                   bool assignNested, CopyContext &context, bool &failed)
{
    const TTokenPointer p = source.TokenPointers[size_t(i)];
    const TObjetType kind = source.TokenKinds[size_t(i)];
    if (kind == ot_Constante && p.Kind == TTokenPointer::tpValue && p.ValuePtr)
        return target.AddConstant(*p.ValuePtr);
    if (kind == ot_Tableau && p.Kind == TTokenPointer::tpTable && p.TablePtr)
        return target.AddTable(*p.TablePtr);
    if (kind == ot_CFcomposite && p.Kind == TTokenPointer::tpNested) {
        // If two source tokens both refer to slot 3 and the first copy landed in slot 1, the
        // second token finds 3 -> 1 here and shares that copy.
        const auto known = context.nestedSlots.find(p.Index);
        if (known != context.nestedSlots.end()) return TTokenPointer::NestedSlot(known->second);
        const CFcomposite *from = source.NestedFunction(p.Index);
        const int slot = target.CreateNestedFunction();
        // Slot 0 means that no nested function could be created, so real slots are never 0.
        if (slot == 0) {
            failed = true;
            return TTokenPointer();
        }
        // When the source slot resolves to nothing, the new slot keeps its freshly created
        // function and is still recorded below, so later tokens with the same index share it.
        if (from) {
            if (assignNested)
                target.Nested[size_t(slot)]->Assign(from);
            else
                target.Nested[size_t(slot)]->CopyTokens(from);
        }
        context.nestedSlots[p.Index] = slot;
        return TTokenPointer::NestedSlot(slot);
    }
    return p;
}

// Copies the tokens of the ranges (first, last; in order, within the list) of Source after
// clearing this list: the columns whole, then the references that need a copy of their own
// (a nested function referred to in two ranges is copied once). A nested function that cannot
// be copied ends the list before its token.
static void CopyTokenList(CFcomposite &target, const CFcomposite &source,
                          const std::vector<std::pair<int, int>> &ranges, bool assignNested)
{
    target.ClearTokens();
    // Both ends of a range are inclusive, hence the + 1. An empty source arrives as the range 0 to
    // -1 and is skipped by the last >= first test.
    const auto copy = [&ranges](auto &to, const auto &from) {
        for (const auto &[first, last] : ranges)
            if (last >= first)
                to.insert(to.end(), from.begin() + std::ptrdiff_t(first),
                          from.begin() + std::ptrdiff_t(last) + 1);
    };
    // These are still the source's references. The loop at the end replaces them one by one, so
    // the list is not usable until that loop has finished.
    copy(target.TokenPointers, source.TokenPointers);
    copy(target.TokenKinds, source.TokenKinds);
    copy(target.TokenLevels, source.TokenLevels);
    copy(target.TokenMaxArgs, source.TokenMaxArgs);
    for (const auto &[first, last] : ranges)
        if (last >= first)
            target.TokenTexts += source.TokenTexts.mid(qsizetype(first), qsizetype(last - first + 1));
    copy(target.TokenMinArgs, source.TokenMinArgs);
    copy(target.TokenExprArgs, source.TokenExprArgs);
    copy(target.TokenTabArgs, source.TokenTabArgs);
    copy(target.TokenFlags, source.TokenFlags);
    copy(target.TokenReserved, source.TokenReserved);
    copy(target.TokenResults, source.TokenResults);
    copy(target.TokenFormalIndices, source.TokenFormalIndices);
    target.TokenCount = std::int32_t(target.TokenKinds.size());
    CopyContext context;
    bool failed = false;
    // Position in the target, while i runs over the source. For the ranges 0-2 and 5-6, source
    // token 5 lands at position 3.
    int at = 0;
    for (const auto &[first, last] : ranges)
        for (int i = first; i <= last; ++i, ++at) {
            const TTokenPointer ref = CopyReference(target, source, i, assignNested, context, failed);
            // From this position on, the tokens still hold the source's own slots and pointers,
            // which do not belong to the target, so they are cut off rather than kept.
            if (failed) {
                target.DeleteTokenRange(at, target.TokenCount);
                return;
            }
            target.TokenPointers[size_t(at)] = ref;
        }
}

// The 3D domain with the value range and the scales.
static void CopySurfaceDomain(CFcomposite &target, const CFcomposite &source)
{
    target.XMin = source.XMin;
    target.XMax = source.XMax;
    target.NXStep = source.NXStep;
    target.YMin = source.YMin;
    target.YMax = source.YMax;
    target.NYStep = source.NYStep;
    target.ZMin = source.ZMin;
    target.ZMax = source.ZMax;
    target.XScale = source.XScale;
    target.YScale = source.YScale;
    target.ZScale = source.ZScale;
}

void CFcomposite::CopyTokens(const CFcomposite *source)
{
    // Copying onto itself has to stop here, since CopyTokenList clears the target before it reads
    // the source.
    if (!source || source == this) return;
    CopyTokenList(*this, *source, {{0, source->TokenCount - 1}}, false);
    UsedBy = source->UsedBy;
    UsedByCount = source->UsedByCount;
    Uses = source->Uses;
    UsesCount = source->UsesCount;
    // Counted in this function's own store, so it has to come after the tokens and their constants
    // have been copied.
    MaxConstants = ConstantStore.Count();
    Name = source->Name;
    // Worked out afresh from the source's tokens instead of reading its stored Nature. Unlike
    // GetNature, this leaves the pen mode and point shape of both functions alone.
    Nature = source->ComputeNature();
    HistPointCount = source->HistPointCount;
    NeedsRecompute = source->NeedsRecompute;
    EntryText = source->EntryText;
    DefaultShapes = true;
    TMin = source->TMin;
    TMax = source->TMax;
    NTStep = source->NTStep;
    UMin = source->UMin;
    UMax = source->UMax;
    NUStep = source->NUStep;
    VMin = source->VMin;
    VMax = source->VMax;
    NVStep = source->NVStep;
    CopySurfaceDomain(*this, *source);
    // All caches are emptied first, so results of the previous definition cannot survive. Only the
    // set that fits the new nature is filled again, and only when this function belongs to a 3D
    // graph.
    HeightCache.clear();
    ParamCache.clear();
    DataCache.clear();
    HeightValues.clear();
    ParamValues.clear();
    if (OwnerKind() == fokGraph3D) {
        if (Nature == fnParam3D) {
            ParamCache = source->ParamCache;
            ParamValues = source->ParamValues;
        } else if (Nature == fnDiscret3D) {
            DataCache = source->DataCache;
        } else {
            HeightCache = source->HeightCache;
            HeightValues = source->HeightValues;
        }
    }
    Changed();
    TextureChanged = true;
    // Set after Changed(), so the source's value is the one that remains.
    DependencyChanged = source->DependencyChanged;
}

// The drawing attributes shared by Assign and CopyTokenRange.
void CFcomposite::CopyStyleFrom(const CFcomposite &s, bool withTextureMode)
{
    // Assigning through the base class copies just that part of the object and leaves tokens,
    // caches and domain untouched.
    static_cast<TFunctionStyle2D &>(*this) = s;
    ShowErrors = s.ShowErrors;
    ShowErrorStat = s.ShowErrorStat;
    ShowErrorSystUp = s.ShowErrorSystUp;
    ShowErrorSystDown = s.ShowErrorSystDown;
    static_cast<TSurfaceStyle3D &>(*this) = s;
    static_cast<TSurfacePlacement &>(*this) = s;
    SetTextureBitMap(s.TextureBitMap);
    TextureChanged = true;
    SetTextureBitMapShine(s.TextureBitMapShine);
    SetTextureAdapteSize(s.TextureAdapteSize);
    SetBkgBrush(s.BkgBrushStyle, s.BkgBrushStyleColor, s.BkgBrushStyleWidth, s.BkgBrushColor);
    if (withTextureMode) TextureModeFComposite3D = s.TextureModeFComposite3D;
    static_cast<TSurfaceTexture &>(*this) = s;
    // The factors are taken over, not recomputed, so they only fit if the domain is copied as
    // well. Both callers do that through CopySurfaceDomain.
    XFactor = s.XFactor;
    YFactor = s.YFactor;
    ZFactor = s.ZFactor;
    InvBitMapXScale = s.InvBitMapXScale;
    InvBitMapYScale = s.InvBitMapYScale;
    InvTextureXScale = s.InvTextureXScale;
    InvTextureYScale = s.InvTextureYScale;
    PointSymbolExtent = s.PointSymbolExtent;
}

void CFcomposite::Assign(const CFcomposite *source)
{
    if (!source || source == this) return;
    // Loading covers both steps, including the Changed() call inside CopyTokens.
    Loading = true;
    CopyTokens(source);
    CopyStyleFrom(*source, true);
    Loading = false;
}

void CFcomposite::CopyTokenRange(const CFcomposite *source, int first, int last)
{
    CopyTokenRanges(source, {{first, last}});
}

// Replaces this list by the given source ranges, which must be inclusive, ascending and free of
// overlap. A null source does nothing at all, while invalid ranges leave the content as it was but
// still call Changed().
void CFcomposite::CopyTokenRanges(const CFcomposite *source,
                                  const std::vector<std::pair<int, int>> &ranges)
{
    if (!source) return;
    bool valid = source != this && !ranges.empty();
    int next = 0; // where the next range may start
    for (const auto &[first, last] : ranges) {
        // With 7 tokens, 0-2 and 5-6 pass: next goes from 0 to 3 to 7. The ranges 0-2 and 2-4 fail
        // because 2 < 3. Starting next at 0 also rejects a negative first.
        valid = valid && first >= next && first <= last && last <= source->TokenCount - 1;
        next = last + 1;
    }
    if (!valid) {
        Changed();
        return;
    }
    // Directly nested functions are copied by Assign and keep their style. Assign itself goes
    // through CopyTokens, so functions nested deeper get their tokens without the drawing style.
    CopyTokenList(*this, *source, ranges, true);
    Loading = true;
    MaxConstants = ConstantStore.Count();
    CopyStyleFrom(*source, false);
    CopySurfaceDomain(*this, *source);
    // Determined from the tokens now in this list, because a partial range may have left out the
    // token that gave the source its nature.
    GetNature();
    HistPointCount = source->HistPointCount;
    EntryText = source->EntryText;
    DefaultShapes = true;
    NeedsRecompute = source->NeedsRecompute;
    Loading = false;
    Changed();
}

// ---- Nature

TFCompositeNature CFcomposite::ComputeNature(int depth) const
{
    // A definition that reaches itself through its tokens would never end; the lists are
    // built without cycles, but a corrupted one must not crash.
    if (depth > 64) return fnContinuous;
    TFCompositeNature n = fnContinuous;
    if (RefersToHandler(ohPointHist)) n = fnDiscret;
    // In a 3D graph a parametric 3D handler overrides the point histogram; with any other owner
    // the histogram wins.
    if ((n != fnDiscret || OwnerKind() == fokGraph3D) && RefersToHandler(ohParam3d))
        n = fnParam3D;
    if (n != fnDiscret && n != fnParam3D && RefersToHandler(ohParam)) n = fnParam2D;
    // Tested last and without conditions, so a 3D point histogram overrides every result above.
    if (RefersToHandler(ohPointHist3d)) n = fnDiscret3D;
    // Without a deciding handler of its own, the function takes the nature of the first operator
    // or nested function it refers to. Later ones are not looked at, even if the first cannot be
    // resolved.
    if (n == fnContinuous) {
        for (int i = 0; i < TokenCount; ++i) {
            const TObjetType k = TokenKinds[size_t(i)];
            if (k != ot_OpUnaireComposite && k != ot_CFcomposite) continue;
            if (const CFcomposite *d = ReferredFunction(TokenPointers[size_t(i)]))
                n = d->ComputeNature(depth + 1);
            break;
        }
    }
    return n;
}

// Not a plain getter: it refreshes the stored Nature and may change how the function is drawn.
TFCompositeNature CFcomposite::GetNature()
{
    Nature = ComputeNature();
    // The nature can also be inherited from a referred function. The extra handler test limits the
    // drawing change to functions that hold the point histogram themselves.
    if (RefersToHandler(ohPointHist) && Nature == fnDiscret) {
        PenMode = 1;
        // A shape other than 0 is kept, and so is 0 once DefaultShapes is off.
        if (DefaultShapes && PointShape == 0) PointShape = 1;
    }
    return Nature;
}

// ---- Constants and variable operators used

bool CFcomposite::UsesConstants() const
{
    TTokenPointerArray list;
    GetUsedConstants(list);
    return !list.empty();
}

// Keeps the order of first appearance; the linear search compares against every entry already
// listed.
static void AppendDistinct(TTokenPointerArray &list, TTokenPointer p)
{
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

// Lists references of kind ot_ConstanteComposite only; ot_Constante tokens, which carry their own
// value, are not reported.
void CFcomposite::GetUsedConstants(TTokenPointerArray &list) const
{
    list.clear();
    for (int i = 0; i < TokenCount; ++i)
        if (TokenKinds[size_t(i)] == ot_ConstanteComposite)
            AppendDistinct(list, TokenPointers[size_t(i)]);
}

bool CFcomposite::UsesVariableOperators() const
{
    TTokenPointerArray list;
    GetVariableOperators(list);
    return !list.empty();
}

// An operator counts as variable when the function it refers to has at least one formal variable
// index. Unresolved references are skipped, and repeated ones are listed once.
void CFcomposite::GetVariableOperators(TTokenPointerArray &list) const
{
    list.clear();
    for (int i = 0; i < TokenCount; ++i) {
        if (TokenKinds[size_t(i)] != ot_OpUnaireComposite) continue;
        const CFcomposite *d = ReferredFunction(TokenPointers[size_t(i)]);
        if (!d) continue;
        TintegerArray indices;
        d->GetFormalVariableIndices(indices);
        if (!indices.empty()) AppendDistinct(list, TokenPointers[size_t(i)]);
    }
}

// ---- Factors

static float AxisFactor(const TComplexData &lo, const TComplexData &hi)
{
    // The real parts decide if they differ: -5 to 5 gives 0.1. Otherwise the imaginary parts do,
    // so 2+0i to 2+4i gives 0.25. Reversed bounds give a negative factor, and equal bounds give 1.
    if (hi.Real != lo.Real) return float(1.0 / (hi.Real - lo.Real));
    if (hi.Imaginary != lo.Imaginary) return float(1.0 / (hi.Imaginary - lo.Imaginary));
    return 1.0f;
}

// A zero scale counts as 1, which keeps infinity out of the stored inverses.
static float Reciprocal(float v) { return v != 0.0f ? 1.0f / v : 1.0f; }

void CFcomposite::RecomputeXFactor() { XFactor = AxisFactor(XMin, XMax); }
void CFcomposite::RecomputeYFactor() { YFactor = AxisFactor(YMin, YMax); }

// The factors are derived values and do not follow their inputs by themselves, so this has to run
// after the bounds or scales are changed directly.
void CFcomposite::RecomputeFactors()
{
    RecomputeXFactor();
    RecomputeYFactor();
    // Unlike the X and Y factors, this one ignores direction: ZMin 3 and ZMax -1 give a range of 4
    // and a factor of 0.25.
    const float range = std::fabs(ZMax - ZMin);
    ZFactor = range > 0.0f ? 1.0f / range : 1.0f;
    InvBitMapXScale = Reciprocal(BitMapXScale);
    InvBitMapYScale = Reciprocal(BitMapYScale);
    InvTextureXScale = Reciprocal(TextureXScale);
    InvTextureYScale = Reciprocal(TextureYScale);
}

void CFcomposite::SetNodeCount(std::int32_t count)
{
    // The count is stored as given, even when zero or negative; only the inverse is clamped. 200
    // nodes give 0.005.
    NodeCount = count;
    // An empty grid still divides by one node, never by zero.
    InvNodeCount = 1.0f / float(std::max<std::int32_t>(1, count));
}

} // namespace jorvane
