/*
 * Builds a compiled function with its default domains and its window's style, follows the
 * references its tokens hold, and edits the token list. A token is one index across twelve
 * parallel columns, so every edit must change all twelve and TokenCount together. Single
 * insertions end in InsertTokenFull; DeleteTokens and SpliceTokens make many changes in one pass
 * over each column. Constants and tables are put in a store first, and the token then gets the
 * reference returned. Nested functions sit in numbered slots that belong to this object, so a
 * nested reference has a meaning only together with the function that holds it.
 */
#include "language/compiled/cfcomposite.h"

#include "common/program/dialogs.h"
#include "common/program/hugepages.h"
#include "common/canvas/thickcurve.h"

#include <algorithm>

namespace jorvane {

QString NestedLimitMessage()
{
    return QStringLiteral("Nombre maximum (%1) de sous-fonctions arguments de fonctions dépassé!")
               .arg(QStringLiteral("40"))
           + QStringLiteral("\rVeuillez simplifier votre expression.");
}

CFcomposite::CFcomposite(IFunctionOwner *owner)
{
    DependencyChanged = false;
    TMax = TComplexData(10.0);
    TMin = TComplexData(0.0);
    NTStep = 200;
    UMax = TComplexData(10.0);
    UMin = TComplexData(0.0);
    NUStep = 20;
    VMax = TComplexData(10.0);
    VMin = TComplexData(0.0);
    NVStep = 20;
    // The surface domain starts as a copy of the U and V domains, 0 to 10 in 20 steps. This has to
    // come before TakeWindowDefaults, which replaces it with the window's domain for a 3D window.
    XMax = UMax;
    XMin = UMin;
    NXStep = NUStep;
    YMax = VMax;
    YMin = VMin;
    NYStep = NVStep;
    // Stays true until the style is in place: while it is set, the function's style is not
    // published as the window's defaults.
    Loading = true;
    Owner = owner;
    NeedsRecompute = true;
    // Needs Owner, set just above. Without an owner, as for a nested function, it returns at once
    // and the style keeps the initial values of its members.
    TakeWindowDefaults();
    TextureChanged = true;
    Nature = fnContinuous;
    HistPointCount = 0;
    PointSymbolExtent = 0.0;
    DotErrorCap = 3;
    ShowErrors = ShowErrorStat = ShowErrorSystUp = ShowErrorSystDown = true;
    DefaultShapes = true;
    Loading = false;
    TableValued = false;
    MaxConstants = DefaultMaxConstants;
}

// Defined here and not in the header, which only declares TThickCurveCache: the unique_ptr
// CurveStrokes needs the complete type to delete it.
CFcomposite::~CFcomposite() = default;

// The style of a new function comes from its window's defaults. The image and brush are taken
// over directly: building a function is no change of the document.
void CFcomposite::TakeWindowDefaults()
{
    if (!Owner) return;
    const TFunctionOwnerKind kind = Owner->OwnerKind();
    if (kind != fokGraph2D && kind != fokGraph3D) return;
    // Assigning through a base copies the whole style group, so a member added to the group
    // follows by itself. The fields copied one by one further down have to be extended by hand.
    static_cast<TFunctionStyle2D &>(*this) = Owner->FunctionDefaults2D();
    // For a 2D window the work ends here, and the 3D domain keeps the constructor's values.
    if (kind != fokGraph3D) return;
    const TFunctionDefaults3D *p = Owner->FunctionDefaults3D();
    if (!p) return;
    const TFunctionDefaults3D &e = *p;
    static_cast<TSurfaceStyle3D &>(*this) = e;
    static_cast<TSurfacePlacement &>(*this) = e;
    static_cast<TSurfaceTexture &>(*this) = e;
    XMin = TComplexData(e.XMinRe, e.XMinIm);
    XMax = TComplexData(e.XMaxRe, e.XMaxIm);
    NXStep = e.NXStep;
    YMin = TComplexData(e.YMinRe, e.YMinIm);
    YMax = TComplexData(e.YMaxRe, e.YMaxIm);
    NYStep = e.NYStep;
    // An image without pixels is stored as a null image, so later code has one case to test.
    // Otherwise copy() gives the function pixels of its own, where a plain assignment of a QImage
    // would share them with the window's record.
    if (e.BitMap.isNull() || e.BitMap.width() <= 0 || e.BitMap.height() <= 0)
        TextureBitMap = QImage();
    else
        TextureBitMap = e.BitMap.copy();
    TextureBitMapShine = e.TextureBitMapShine;
    TextureAdapteSize = e.TextureAdapteSize;
    BkgBrushStyle = e.BkgBrushStyle;
    BkgBrushStyleColor = e.BkgBrushStyleColor;
    BkgBrushStyleWidth = e.BkgBrushStyleWidth;
    BkgBrushColor = e.BkgBrushColor;
    TextureModeFComposite3D = e.TextureModeFComposite3D;
}

// ---- References

CFcomposite *CFcomposite::NestedFunction(int slot) const
{
    // Slot 0 is never in use, so the lowest valid number is 1. The last test keeps the index
    // inside the array of 41 entries whatever NestedCount holds.
    if (slot < 1 || slot > NestedCount || slot > MaxNestedFunctions) return nullptr;
    return Nested[size_t(slot)].get();
}

// Turns a reference into the object it designates, which stays owned by its slot or table: the
// caller must not delete it. A nested reference is looked up in this object, so it must come from
// one of this function's own tokens. A slot in range that holds no function also gives nullptr.
CFcomposite *CFcomposite::ReferredFunction(TTokenPointer p) const
{
    switch (p.Kind) {
    case TTokenPointer::tpNested: return NestedFunction(p.Index);
    case TTokenPointer::tpUserSlot:
        if (p.Index < 1 || p.Index > FCompositeTableSize) return nullptr;
        return definitionStore().FCompositeTable[size_t(p.Index)].get();
    case TTokenPointer::tpConstantSlot: {
        auto &functions = operatorTable().ConstantFunctions;
        if (p.Index < 0 || size_t(p.Index) >= functions.size()) return nullptr;
        return functions[size_t(p.Index)].get();
    }
    default: return nullptr;
    }
}

CFcomposite *CFcomposite::TokenDefinition(int i) const
{
    if (i < 0 || i >= TokenCount) return nullptr;
    const TObjetType k = TokenKinds[size_t(i)];
    if (k != ot_ConstanteComposite && k != ot_OpUnaireComposite && k != ot_CFcomposite)
        return nullptr;
    return ReferredFunction(TokenPointers[size_t(i)]);
}

bool CFcomposite::RefersToHandler(TOperatorHandlerId id) const
{
    // For a handler the comparison covers kind and index only. The search stops at this function's
    // own tokens; those of its nested functions are not looked at.
    const TTokenPointer h = TTokenPointer::Handler(id);
    return std::find(TokenPointers.begin(), TokenPointers.end(), h) != TokenPointers.end();
}

// ---- Token list

void CFcomposite::AppendEmptyToken()
{
    // TokenCount is one past the last token, so this appends. The formal index is -1 here, whereas
    // a default TTokenRecord carries 0.
    InsertTokenFull(TokenCount, TTokenPointer(), ot_None, 0, 0, QString(), 0, 0, 0, false, 0,
                    or_None, -1);
}

void CFcomposite::InsertTokenBasic(int pos, TTokenPointer ref, TObjetType kind, int level,
                                   int maxArgs, const QString &text, int minArgs, int exprArgs,
                                   int tabArgs)
{
    InsertTokenFull(pos, ref, kind, level, maxArgs, text, minArgs, exprArgs, tabArgs, false, 0,
                    or_None, -1);
}

void CFcomposite::InsertToken(int pos, TTokenPointer ref, TObjetType kind, int level,
                              int maxArgs, const QString &text, int minArgs, int exprArgs,
                              int tabArgs, bool flag, int reserved, TObjetRes result)
{
    InsertTokenFull(pos, ref, kind, level, maxArgs, text, minArgs, exprArgs, tabArgs, flag,
                    reserved, result, -1);
}

void CFcomposite::InsertTokenFull(int pos, TTokenPointer ref, TObjetType kind, int level,
                                  int maxArgs, const QString &text, int minArgs, int exprArgs,
                                  int tabArgs, bool flag, int reserved, TObjetRes result,
                                  int formalIndex)
{
    // A position outside the list appends.
    const size_t at = (pos >= 0 && pos < TokenCount) ? size_t(pos) : size_t(TokenCount);
    // Holds when appending, because each column has TokenCount entries. Nothing has to be moved
    // then, and the cost does not grow with the list.
    if (at == TokenPointers.size()) {
        // Appending, as the lexer does for every token of a long line.
        TokenPointers.push_back(ref);
        TokenKinds.push_back(kind);
        TokenLevels.push_back(level);
        TokenMaxArgs.push_back(maxArgs);
        TokenTexts.append(text);
        TokenMinArgs.push_back(minArgs);
        TokenExprArgs.push_back(exprArgs);
        TokenTabArgs.push_back(tabArgs);
        TokenFlags.push_back(flag);
        TokenReserved.push_back(reserved);
        TokenResults.push_back(result);
        TokenFormalIndices.push_back(formalIndex);
        ++TokenCount;
        return;
    }
    // Every later token moves up by one, so positions a caller has noted behind this one are out
    // of date. Each call shifts the tail of all twelve columns; for many insertions SpliceTokens
    // does it in one pass.
    TokenPointers.insert(TokenPointers.begin() + at, ref);
    TokenKinds.insert(TokenKinds.begin() + at, kind);
    TokenLevels.insert(TokenLevels.begin() + at, level);
    TokenMaxArgs.insert(TokenMaxArgs.begin() + at, maxArgs);
    TokenTexts.insert(qsizetype(at), text);
    TokenMinArgs.insert(TokenMinArgs.begin() + at, minArgs);
    TokenExprArgs.insert(TokenExprArgs.begin() + at, exprArgs);
    TokenTabArgs.insert(TokenTabArgs.begin() + at, tabArgs);
    TokenFlags.insert(TokenFlags.begin() + at, flag);
    TokenReserved.insert(TokenReserved.begin() + at, reserved);
    TokenResults.insert(TokenResults.begin() + at, result);
    TokenFormalIndices.insert(TokenFormalIndices.begin() + at, formalIndex);
    ++TokenCount;
}

// Shrinks the columns only. The constant, table or nested function the token referred to stays in
// its store, so nested slot numbers and the addresses held by other tokens remain valid.
void CFcomposite::DeleteToken(int pos)
{
    if (TokenCount <= 0) return;
    // A position outside the list removes the last token.
    const size_t at = (pos >= 0 && pos < TokenCount) ? size_t(pos) : size_t(TokenCount - 1);
    TokenPointers.erase(TokenPointers.begin() + at);
    TokenKinds.erase(TokenKinds.begin() + at);
    TokenLevels.erase(TokenLevels.begin() + at);
    TokenMaxArgs.erase(TokenMaxArgs.begin() + at);
    TokenTexts.removeAt(qsizetype(at));
    TokenMinArgs.erase(TokenMinArgs.begin() + at);
    TokenExprArgs.erase(TokenExprArgs.begin() + at);
    TokenTabArgs.erase(TokenTabArgs.begin() + at);
    TokenFlags.erase(TokenFlags.begin() + at);
    TokenReserved.erase(TokenReserved.begin() + at);
    TokenResults.erase(TokenResults.begin() + at);
    TokenFormalIndices.erase(TokenFormalIndices.begin() + at);
    --TokenCount;
}

void CFcomposite::DeleteTokens(const std::vector<bool> &marked)
{
    const auto n = std::size_t(std::max(TokenCount, 0));
    // A token beyond the end of a short marked list counts as not marked.
    const auto isMarked = [&marked](std::size_t i) { return i < marked.size() && marked[i]; };
    // The tokens before the first marked one stay where they are; with none marked, the
    // columns are left untouched.
    const std::size_t first = std::size_t(
        std::find(marked.begin(), marked.begin() + std::ptrdiff_t(std::min(n, marked.size())), true)
        - marked.begin());
    if (first >= n)
        return;
    // Moves the kept entries down over the marked ones, then cuts the tail. With tokens a b c d
    // and b and d marked, first is 1, c moves to index 1, out ends at 2 and entries 2 and 3 are
    // erased.
    const auto compact = [&](auto &column) {
        std::size_t out = first;
        for (std::size_t i = first; i < n; ++i)
            if (!isMarked(i)) {
                if (out != i)
                    column[out] = std::move(column[i]);
                ++out;
            }
        column.erase(column.begin() + std::ptrdiff_t(out), column.begin() + std::ptrdiff_t(n));
        return out;
    };
    compact(TokenPointers);
    compact(TokenKinds);
    compact(TokenLevels);
    compact(TokenMaxArgs);
    compact(TokenMinArgs);
    compact(TokenExprArgs);
    compact(TokenTabArgs);
    compact(TokenFlags);
    compact(TokenReserved);
    compact(TokenResults);
    compact(TokenFormalIndices);
    // The texts take the same steps in a loop of their own, because their column is cut by a start
    // and a count. out ends at the same value as in the other columns and becomes the new
    // TokenCount.
    auto out = qsizetype(first);
    for (auto i = qsizetype(first); i < qsizetype(n); ++i)
        if (!isMarked(std::size_t(i))) {
            if (out != i)
                TokenTexts[out] = std::move(TokenTexts[i]);
            ++out;
        }
    TokenTexts.remove(out, qsizetype(n) - out);
    TokenCount = std::int32_t(out);
}

void CFcomposite::DeleteTokenRange(int first, int count)
{
    first = std::clamp(first, 0, std::max(TokenCount, 0));
    // Done after first is clamped, because the upper bound depends on it. In a list of 5 tokens,
    // first 3 and count 9 give count 2 and remove tokens 3 and 4.
    count = std::clamp(count, 0, TokenCount - first);
    if (count == 0) return;
    const auto a = std::ptrdiff_t(first), b = std::ptrdiff_t(first + count);
    const auto cut = [a, b](auto &column) { column.erase(column.begin() + a, column.begin() + b); };
    cut(TokenPointers);
    cut(TokenKinds);
    cut(TokenLevels);
    cut(TokenMaxArgs);
    cut(TokenMinArgs);
    cut(TokenExprArgs);
    cut(TokenTabArgs);
    cut(TokenFlags);
    cut(TokenReserved);
    cut(TokenResults);
    cut(TokenFormalIndices);
    TokenTexts.remove(qsizetype(first), qsizetype(count));
    TokenCount -= count;
}

void CFcomposite::InsertTokenRecord(int pos, const TTokenRecord &t)
{
    InsertTokenFull(pos, t.Pointer, t.Kind, t.Level, t.MaxArgs, t.Text, t.MinArgs, t.ExprArgs,
                    t.TabArgs, t.Flag, t.Reserved, t.Result, t.FormalIndex);
}

void CFcomposite::ReserveTokens(int count)
{
    // Only capacity changes here: the tokens present and TokenCount stay as they are.
    const auto n = std::size_t(std::max(count, 0));
    TokenPointers.reserve(n);
    TokenKinds.reserve(n);
    TokenLevels.reserve(n);
    TokenMaxArgs.reserve(n);
    TokenTexts.reserve(qsizetype(n));
    TokenMinArgs.reserve(n);
    TokenExprArgs.reserve(n);
    TokenTabArgs.reserve(n);
    TokenFlags.reserve(n);
    TokenReserved.reserve(n);
    TokenResults.reserve(n);
    TokenFormalIndices.reserve(n);
    // The advice comes after the reserve calls, so that it is given for the buffers the tokens are
    // about to fill.
    AdviseHugePages(TokenPointers);
    AdviseHugePages(TokenKinds);
    AdviseHugePages(TokenLevels);
    AdviseHugePages(TokenMaxArgs);
    AdviseHugePages(TokenTexts);
    AdviseHugePages(TokenMinArgs);
    AdviseHugePages(TokenExprArgs);
    AdviseHugePages(TokenTabArgs);
    AdviseHugePages(TokenReserved);
    AdviseHugePages(TokenResults);
    AdviseHugePages(TokenFormalIndices);
}

void CFcomposite::SpliceTokens(const std::vector<TTokenInsertion> &insertions,
                               const std::vector<bool> &removed)
{
    const auto n = std::size_t(std::max(TokenCount, 0));
    const auto isRemoved = [&removed](std::size_t i) { return i < removed.size() && removed[i]; };
    // The kept tokens are counted first because the total serves twice: as the capacity of each
    // new column and as the final TokenCount.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        kept += isRemoved(i) ? 0 : 1;
    const std::size_t total = kept + insertions.size();
    // Each column is rebuilt from the old one and the inserted tokens' fields.
    const auto rebuild = [&](auto &column, auto field) {
        // The texts' column has another container type and size type than the vectors, so both are
        // taken from the column itself.
        std::remove_reference_t<decltype(column)> out;
        out.reserve(decltype(out.size())(total));
        std::size_t next = 0;
        // Positions refer to the old list, so i walks the old indices, and one step further to n
        // for what goes at the end. With tokens a b c, an insertion X at 1 and b removed, the
        // result is a X c: X is written before index 1 is tested for removal.
        for (std::size_t i = 0; i <= n; ++i) {
            // Only the next insertion is looked at, which is why they must come in ascending
            // positions: one listed behind a larger position would wait for that one. At i == n
            // whatever is left is appended.
            while (next < insertions.size()
                   && (std::size_t(std::max(insertions[next].Position, 0)) <= i || i == n))
                out.push_back(field(insertions[next++].Token));
            if (i < n && !isRemoved(i))
                out.push_back(std::move(column[decltype(out.size())(i)]));
        }
        column = std::move(out);
    };
    rebuild(TokenPointers, [](const TTokenRecord &t) { return t.Pointer; });
    rebuild(TokenKinds, [](const TTokenRecord &t) { return t.Kind; });
    rebuild(TokenLevels, [](const TTokenRecord &t) { return t.Level; });
    rebuild(TokenMaxArgs, [](const TTokenRecord &t) { return t.MaxArgs; });
    rebuild(TokenTexts, [](const TTokenRecord &t) { return t.Text; });
    rebuild(TokenMinArgs, [](const TTokenRecord &t) { return t.MinArgs; });
    rebuild(TokenExprArgs, [](const TTokenRecord &t) { return t.ExprArgs; });
    rebuild(TokenTabArgs, [](const TTokenRecord &t) { return t.TabArgs; });
    rebuild(TokenFlags, [](const TTokenRecord &t) { return t.Flag; });
    rebuild(TokenReserved, [](const TTokenRecord &t) { return t.Reserved; });
    rebuild(TokenResults, [](const TTokenRecord &t) { return t.Result; });
    rebuild(TokenFormalIndices, [](const TTokenRecord &t) { return t.FormalIndex; });
    TokenCount = std::int32_t(total);
}

void CFcomposite::RemoveLastToken() { DeleteToken(TokenCount - 1); }

void CFcomposite::FreeNested()
{
    // Resets every slot, not just the first NestedCount. Each function destroyed this way takes
    // its own nested functions with it.
    for (auto &slot : Nested) slot.reset();
    NestedCount = 0;
}

void CFcomposite::ClearTokens()
{
    TokenPointers.clear();
    TokenKinds.clear();
    TokenLevels.clear();
    TokenMaxArgs.clear();
    TokenTexts.clear();
    TokenMinArgs.clear();
    TokenExprArgs.clear();
    TokenTabArgs.clear();
    TokenFlags.clear();
    TokenReserved.clear();
    TokenResults.clear();
    TokenFormalIndices.clear();
    TokenCount = 0;
    // The stores are emptied together with the tokens because tokens point straight into them.
    // References returned earlier by AddConstant or AddTable must not be used after this. Name,
    // style, domains and dependance lists are left alone.
    ConstantStore.Clear();
    TableStore.SetCount(0);
    ConstantCount = 0;
    TableCount = 0;
    FreeNested();
}

TTokenPointer CFcomposite::AddConstant(TComplexData value)
{
    // The token will hold the address of the cell in the store, not the value, so the cell has to
    // live as long as the token.
    TComplexData *cell = ConstantStore.Add(value);
    ConstantCount = ConstantStore.Count();
    return TTokenPointer::Value(cell);
}

TTokenPointer CFcomposite::AddTable(const TDynVarArray &table)
{
    // The store receives a copy, and the reference points at that copy: the caller keeps its own
    // table and may change or free it.
    TDynVarArray &child = TableStore.AppendChild(TDynVarArray(table));
    TableCount = TableStore.Count();
    return TTokenPointer::Table(&child);
}

int CFcomposite::CreateNestedFunction()
{
    if (NestedCount >= MaxNestedFunctions) {
        // The message shows the arrow itself; the busy level is the analysis's to lower.
        dialogs().ShowMessage(NestedLimitMessage(), ApplicationTitle());
        // 0 cannot be mistaken for a slot, since NestedFunction rejects it.
        return 0;
    }
    // Counting before storing makes the first slot 1 and leaves slot 0 empty; with 39 slots in use
    // the new function goes into slot 40. It has no owner, so it takes no window defaults.
    ++NestedCount;
    Nested[size_t(NestedCount)] = CFcompositePtr(new CFcomposite(nullptr));
    return NestedCount;
}

QString CFcomposite::GetExpressionText() const
{
    // The texts are joined without separators, in token order. A nested function adds nothing of
    // its own; only the text of the token that refers to it appears.
    QString text;
    for (const QString &t : TokenTexts) text += t;
    return text;
}

} // namespace jorvane
