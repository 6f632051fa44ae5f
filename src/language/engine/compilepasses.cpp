/*
 * Turns the text of an expression into a CFcomposite token list with precedence levels,
 * written-out products and separate functions for expression arguments. CompileExpression drives
 * the passes in a fixed order, and they edit the same list in place, so each one sees what the one
 * before left. Once the parentheses are gone, TokenLevels carries the nesting, and the extraction
 * of arguments relies on it. The rest answers questions about such lists, such as whether a range
 * of tokens gives a table or whether a definition leads back to a given name. Tokens are
 * recognised throughout by comparing their handler with rows of the shared operator table.
 */
#include "language/engine/compilepasses.h"

#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "language/engine/lexer.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace jorvane {

namespace {

// Bounds the descent of reaches(): bodies at depths 0 to 64 are scanned, and a deeper one counts
// as not containing the name.
constexpr int MaxDefinitionDepth = 64;

// The operator table, found once: the passes ask for its rows at every token.
const TOperatorTable &table()
{
    static const TOperatorTable &t = operatorTable();
    return t;
}

// A row that is invalid or beyond OpFunctions gives a default TOpFunction, so callers can pass a
// row the table does not have.
TOpFunction rowFunction(int row)
{
    const TOperatorTable &t = table();
    return t.validRow(row) && std::size_t(row) < t.OpFunctions.size()
               ? t.OpFunctions[std::size_t(row)]
               : TOpFunction();
}

bool isRow(const CFcomposite &f, int i, int row)
{
    return TokenIsRow(f, i, row);
}

// Relies on the order of the TObjetType enumerators: a kind added or moved between these two
// bounds becomes an operand for the implicit products.
bool isOperandKind(TObjetType k)
{
    return k >= ot_Variable && k <= ot_ConstanteComposite;
}

// The size test is separate from validRow because OpPriority is its own vector; a row without a
// priority counts as 0.
int rowPriority(int row)
{
    const TOperatorTable &t = table();
    return t.validRow(row) && std::size_t(row) < t.OpPriority.size() ? t.OpPriority[std::size_t(row)]
                                                                     : 0;
}

bool isFormalVariableName(const QString &name)
{
    return table().FormalVariableNames.contains(name);
}

// Copies every per-token field in the argument order of InsertTokenFull, at the end of target. A
// field added to the tokens has to be passed here too, or it is lost when an argument moves into
// its nested function.
void appendTokenFrom(CFcomposite &target, const CFcomposite &source, int i)
{
    const auto u = std::size_t(i);
    target.InsertTokenFull(target.TokenCount, source.TokenPointers[u], source.TokenKinds[u],
                           source.TokenLevels[u], source.TokenMaxArgs[u], source.TokenTexts[i],
                           source.TokenMinArgs[u], source.TokenExprArgs[u], source.TokenTabArgs[u],
                           source.TokenFlags[u], source.TokenReserved[u], source.TokenResults[u],
                           source.TokenFormalIndices[u]);
}

} // namespace

bool TokenRefersToRow(const TTokenPointer &p, int row)
{
    static const TOperatorTable &t = operatorTable();
    const std::vector<TOpFunction> &functions = t.OpFunctions;
    if (row < 0 || std::size_t(row) >= functions.size() || !t.validRow(row))
        return false;
    // A token without a handler matches no row. Without the isNil test it could match a row whose
    // own function is empty.
    const TOpFunction h = p.ToOpFunction();
    return !h.isNil() && h == functions[std::size_t(row)];
}

// Operand-like kinds share one priority whatever their handler; other tokens are looked up by
// handler, and a missing or unknown handler gives 0.
int TokenPriority(TTokenPointer handler, TObjetType kind)
{
    const TOperatorTable &t = table();
    if ((kind >= ot_Variable && kind <= ot_Tableau) || kind == ot_Command
        || kind == ot_OpUnaireComposite)
        return t.OperandPriority;
    const TOpFunction h = handler.ToOpFunction();
    if (h.isNil())
        return 0;
    // The structural rows are tried before the general scan, so if an earlier row shares a handler
    // with a bracket or the semicolon, the structural row's priority still wins.
    for (int row : {t.RowOpenParen, t.RowCloseParen, t.RowOpenBracket, t.RowCloseBracket,
                    t.RowSemicolon})
        if (row >= 0 && rowFunction(row) == h)
            return rowPriority(row);
    for (int row = 0; row < t.rowCount() && std::size_t(row) < t.OpFunctions.size(); ++row)
        if (t.OpFunctions[std::size_t(row)] == h)
            return rowPriority(row);
    return 0;
}

void AssignPriorities(CFcomposite &f)
{
    for (int i = 0; i < f.TokenCount; ++i)
        f.TokenLevels[std::size_t(i)] =
            TokenPriority(f.TokenPointers[std::size_t(i)], f.TokenKinds[std::size_t(i)]);
}

// Adds 6 for each open bracket to the priority of a token, so an operator of priority p stands at
// p, p + 6 and p + 12 at depths 0, 1 and 2. Later passes compare these sums, which is why the
// brackets themselves can be removed afterwards.
void AssignLevels(CFcomposite &f)
{
    const TOperatorTable &t = table();
    int depth = 0;
    for (int i = 0; i < f.TokenCount; ++i) {
        const bool open = isRow(f, i, t.RowOpenBracket)
                          || (isRow(f, i, t.RowOpenParen) && f.TokenTexts[i] == QLatin1String("("));
        const bool close = isRow(f, i, t.RowCloseParen) || isRow(f, i, t.RowCloseBracket);
        // The depth falls before the closing token gets its level and rises after the opening one
        // has got its own, so both brackets of a pair stand at the outer depth. An extra closing
        // bracket leaves the depth at 0 instead of making it negative.
        if (close && depth > 0)
            --depth;
        f.TokenLevels[std::size_t(i)] =
            TokenPriority(f.TokenPointers[std::size_t(i)], f.TokenKinds[std::size_t(i)]) + 6 * depth;
        if (open)
            ++depth;
    }
}

// Decides from each pair of neighbours whether a product is missing. For operands a, b and a
// group, a b ( c ), the pairs at 0 and 1 ask for insertions before tokens 1 and 2, which gives a *
// b * ( c ). With tablesOnly, only two tables side by side are multiplied.
void InsertImplicitProducts(CFcomposite &f, bool tablesOnly)
{
    const TOperatorTable &t = table();
    if (t.RowTimes < 0)
        return;
    // Each product depends only on the two tokens it goes between: the places are found on
    // the list as it is, then the products go in together.
    const auto r = std::size_t(t.RowTimes);
    TTokenRecord times;
    times.Pointer = TTokenPointer::FromOpFunction(t.OpFunctions[r]);
    times.Kind = ot_OpBinaire;
    times.Level = t.OpPriority[r];
    times.Text = t.OpStringNames[t.RowTimes];
    times.Flag = true; // added: the entry shows it on the background of added text
    std::vector<TTokenInsertion> products;
    // The recorded positions refer to the list before any insertion, so nothing may be inserted
    // inside this loop.
    for (int i = 0; i + 1 < f.TokenCount; ++i) {
        const auto a = std::size_t(i), b = std::size_t(i + 1);
        const TObjetType ka = f.TokenKinds[a], kb = f.TokenKinds[b];
        bool insert = false;
        if (tablesOnly) {
            insert = ka == ot_Tableau && kb == ot_Tableau;
        } else {
            const bool aClose = isRow(f, i, t.RowCloseParen);
            const bool aCloseBracket = isRow(f, i, t.RowCloseBracket);
            const bool bOpen = isRow(f, i + 1, t.RowOpenParen)
                               && f.TokenTexts[i + 1] == QLatin1String("(");
            const bool bOpenBracket = isRow(f, i + 1, t.RowOpenBracket);
            const bool bClose = isRow(f, i + 1, t.RowCloseParen);
            const bool bCloseBracket = isRow(f, i + 1, t.RowCloseBracket);
            const bool bSemicolon = isRow(f, i + 1, t.RowSemicolon);
            const int maxB = f.TokenMaxArgs[b];
            const bool bCommandValue = kb == ot_Command
                                       && (f.TokenResults[b] == or_Cons || f.TokenResults[b] == or_Tab);
            const bool bFunction = kb == ot_OpUnaire && maxB > 0 && !bCloseBracket;
            const bool bCallable = bFunction || kb == ot_OpUnaireComposite || bCommandValue
                                   || kb == ot_ConstanteComposite;
            // A closing bracket followed by an opening square bracket never gets a product; this
            // case has to come before the next one, which treats a closed group as a finished
            // factor.
            if ((aClose || aCloseBracket) && bOpenBracket) {
                insert = false;
            } else if (aClose || aCloseBracket || ka == ot_ConstanteComposite) {
                insert = (isOperandKind(kb) || kb == ot_Tableau || bOpen || bCallable)
                         && !bClose && !bSemicolon;
            } else if (isOperandKind(ka) || (ka == ot_OpUnaire && f.TokenMaxArgs[a] < 0)) {
                const bool other = (kb == ot_Tableau || kb == ot_OpUnaire || kb == ot_OpUnaireComposite
                                    || kb == ot_ConstanteComposite || bCommandValue)
                                   && maxB >= 0;
                insert = (isOperandKind(kb) || bOpen || other) && !bClose && !bCloseBracket
                         && !bSemicolon;
            } else if (ka == ot_Tableau && !bOpenBracket && !bCloseBracket) {
                insert = (isOperandKind(kb) || kb == ot_Tableau || bOpen || bCallable) && !bClose
                         && !bSemicolon;
            }
        }
        if (insert)
            products.push_back({i + 1, times});
    }
    if (!products.empty())
        f.SpliceTokens(products);
}

// Moves each expression argument of a function into a nested function and leaves one
// ot_CFcomposite token in its place. It needs the levels from AssignLevels and the parentheses
// already removed, since the first argument is taken from the token right after the function. A
// false return means no nested slot could be created, and the list may then be partly rewritten.
bool ExtractExpressionArguments(CFcomposite &f, std::vector<TReboundFormal> *rebound)
{
    const TOperatorTable &t = table();
    const int semicolonPriority = rowPriority(t.RowSemicolon);
    // Only the levels of the operators with expression arguments have work; the tokens this
    // pass puts in stand at level -1.
    std::vector<int> levels;
    for (int i = 0; i < f.TokenCount; ++i)
        if (f.TokenKinds[std::size_t(i)] == ot_OpUnaire && f.TokenExprArgs[std::size_t(i)] > 0
            && f.TokenLevels[std::size_t(i)] >= 0)
            levels.push_back(f.TokenLevels[std::size_t(i)]);
    // The highest level goes first, so a call inside another call's argument is already folded
    // into one token when the outer argument is moved.
    std::sort(levels.begin(), levels.end(), std::greater<int>());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const int level : levels) {
        for (int k = 0; k < f.TokenCount; ++k) {
            if (f.TokenLevels[std::size_t(k)] != level || f.TokenKinds[std::size_t(k)] != ot_OpUnaire)
                continue;
            const int e = f.TokenExprArgs[std::size_t(k)];
            if (e <= 0)
                continue;
            const bool param3d = f.TokenPointers[std::size_t(k)].HandlerId() == ohParam3d;
            for (int j = 0; j < e; ++j) {
                // Each argument already handled has shrunk to a single token, so argument j starts
                // at k + 1 + j: with the function at 2, the arguments start at 3, 4 and so on.
                const int from = k + 1 + j;
                if (from > f.TokenCount)
                    break;
                const int slot = f.CreateNestedFunction();
                if (slot == 0)
                    return false;
                CFcomposite &nested = *f.Nested[std::size_t(slot)];
                // The argument runs to the first semicolon that belongs to this call, or to the
                // end of the list. The level test fits a function of priority 5: at depth d it
                // stands at 5 + 6d, and its semicolons at their priority + 6(d + 1), which is
                // semicolonPriority + level + 1. Semicolons of deeper calls stand higher and are
                // passed over. Changing the step of 6 in AssignLevels breaks this match.
                int end = from;
                while (end < f.TokenCount
                       && !(isRow(f, end, t.RowSemicolon)
                            && f.TokenLevels[std::size_t(end)] == semicolonPriority + level + 1))
                    ++end;
                bool hasFunction = false;
                for (int m = from; m < end; ++m) {
                    appendTokenFrom(nested, f, m);
                    const auto u = std::size_t(nested.TokenCount - 1);
                    nested.TokenFlags[u] = false;
                    TObjetType &kind = nested.TokenKinds[u];
                    TTokenPointer &p = nested.TokenPointers[u];
                    // The text may still carry brackets merged into it, such as "(y)", so the
                    // marks come off before the name is compared.
                    const QString name = StripArgumentMarks(nested.TokenTexts[int(u)]);
                    const bool second = name == QLatin1String("y") || name == QLatin1String("v");
                    const bool formal = kind == ot_FormalVariable;
                    // Inside the nested function the variables are reached through markers:
                    // YMarker for the second variable of param3d, XMarker for the others handled
                    // here. An ordinary variable outside param3d keeps its pointer.
                    if (p.Kind == TTokenPointer::tpCalculatorX || p.Kind == TTokenPointer::tpCalculatorY) {
                        // In the calculator v reads the x edit, yet it is param3d's second variable.
                        const bool y = param3d && (p.Kind == TTokenPointer::tpCalculatorY || second);
                        kind = ot_Variable;
                        p = y ? YMarker : XMarker;
                    } else if (kind == ot_Variable && param3d) {
                        p = second ? YMarker : XMarker;
                    } else if (kind == ot_FormalVariable && isFormalVariableName(name)) {
                        kind = ot_Variable;
                        p = param3d && second ? YMarker : XMarker;
                    } else if (kind == ot_CFcomposite && p.Kind == TTokenPointer::tpNested) {
                        // The sub-function moves with its token.
                        const int inner = nested.CreateNestedFunction();
                        if (inner == 0)
                            return false;
                        // A slot number only has meaning within the function that holds it, so the
                        // sub-function is swapped into a slot of nested and the token is
                        // renumbered. The swap leaves the newly created function in the old slot
                        // of f.
                        if (p.Index >= 1 && p.Index <= MaxNestedFunctions)
                            std::swap(nested.Nested[std::size_t(inner)], f.Nested[std::size_t(p.Index)]);
                        p = TTokenPointer::NestedSlot(inner);
                    }
                    // Formal was read before the kind changed, so this reports exactly the formal
                    // variables that have just become ordinary ones, each with its formal index
                    // and the text of the function that binds it. A null rebound skips the report.
                    if (rebound && formal && kind == ot_Variable)
                        rebound->push_back({nested.TokenFormalIndices[u], f.TokenTexts[k]});
                    if (kind == ot_OpUnaire || kind == ot_OpUnaireComposite)
                        hasFunction = true;
                }
                // An argument without any unary function, such as a lone variable, gets an ohEqual
                // function of one argument in front. An empty argument stays empty.
                if (!hasFunction && nested.TokenCount > 0)
                    nested.InsertTokenFull(0, TTokenPointer::Handler(ohEqual), ot_OpUnaire,
                                           t.OperandPriority, 1, QString(), 1, 0, 0, false, 0,
                                           or_Cons, 0);
                const bool last = j == e - 1;
                // The semicolon between two expression arguments is deleted and its character goes
                // into the text of the new token. The one after the last expression argument stays
                // in the list, because it separates that argument from the ordinary ones that
                // follow.
                const int removeEnd = (!last && end < f.TokenCount) ? end + 1 : end;
                f.DeleteTokenRange(from, removeEnd - from);
                QString text = nested.GetExpressionText();
                if (!last)
                    text += QLatin1Char(';');
                // Level -1 lies below all the levels collected above, so the later rounds never
                // take this token for a function to process.
                f.InsertTokenFull(from, TTokenPointer::NestedSlot(slot), ot_CFcomposite, -1, 0, text,
                                  0, 0, 0, false, 0, or_Cons, 0);
            }
        }
    }
    return true;
}

// Must run after AssignLevels, which needs the parentheses to count the depth. Square brackets
// stay in the list.
void RemoveParentheses(CFcomposite &f)
{
    const TOperatorTable &t = table();
    std::vector<bool> removed(std::size_t(std::max(f.TokenCount, 0)), false);
    for (int i = 0; i < f.TokenCount; ++i)
        removed[std::size_t(i)] = isRow(f, i, t.RowOpenParen) || isRow(f, i, t.RowCloseParen);
    f.DeleteTokens(removed);
}

void RemoveBrackets(CFcomposite &f)
{
    std::vector<bool> removed(std::size_t(std::max(f.TokenCount, 0)), false);
    for (int i = 0; i < f.TokenCount; ++i)
        removed[std::size_t(i)] = IsBracketToken(i, f);
    f.DeleteTokens(removed);
}

// Deletes the tokens of one row but hands their text to a neighbour. The list keeps its length
// until the final DeleteTokens, so the index given to appendToPrevious refers to the positions
// before removal.
void RemoveTokensKeepingText(CFcomposite &f, int row, bool lastJoinsSingle,
                             const std::function<void(int, const QString &)> &appendToPrevious)
{
    const int n = f.TokenCount;
    std::vector<bool> removed(std::size_t(std::max(n, 0)), false);
    int kept = 0, previous = -1;
    QString carried; // the text of removed tokens waiting for the next token kept
    for (int i = 0; i < n; ++i) {
        if (!isRow(f, i, row)) {
            if (!carried.isEmpty()) {
                f.TokenTexts[i].prepend(carried);
                carried.clear();
            }
            ++kept;
            previous = i;
            continue;
        }
        removed[std::size_t(i)] = true;
        carried += f.TokenTexts[i];
        // The text goes to the token before, or at the very start to the token after; at the
        // start of the line and with nothing after, it is lost.
        const bool last = i == n - 1;
        // With fewer than two tokens kept, the text waits for the next kept token and goes in
        // front of it; from the second on, it is added to the token before. If the list ends while
        // only one token is kept, lastJoinsSingle decides whether the text joins it or is dropped.
        if (kept >= 2 || (last && kept == 1 && lastJoinsSingle)) {
            appendToPrevious(previous, carried);
            carried.clear();
        } else if (last) {
            carried.clear();
        }
    }
    f.DeleteTokens(removed);
}

void RemoveParenthesesMergingText(CFcomposite &f)
{
    const TOperatorTable &t = table();
    const auto append = [&f](int previous, const QString &text) { f.TokenTexts[previous] += text; };
    // For sin ( x ) the first call turns x into "(x", as only one token was kept before the
    // parenthesis; the second call then finds two kept tokens and makes it "(x)".
    RemoveTokensKeepingText(f, t.RowOpenParen, false, append);
    RemoveTokensKeepingText(f, t.RowCloseParen, false, append);
}

// Follows the zero-based indices down the nested table and stores the constant at the node
// reached; an empty list of indices stores it at the root. The value is worked out first, so a
// position out of range or a token that is no constant leaves the table untouched.
bool StoreConstantTokenInTable(TDynVarArray &table, const std::vector<int> &indices, int pos,
                               CFcomposite &f)
{
    if (pos < 0 || pos >= f.TokenCount)
        return false;
    TComplexData value;
    const TObjetType kind = f.TokenKinds[std::size_t(pos)];
    if (kind == ot_Constante) {
        // A constant token without a value is stored as zero.
        const TComplexData *v = f.TokenPointers[std::size_t(pos)].AsValue();
        value = v ? *v : ComplexZero;
    } else if (kind == ot_ConstanteComposite) {
        value = ComplexZero;
        if (CFcomposite *d = f.ReferredFunction(f.TokenPointers[std::size_t(pos)])) {
            TTableResult table;
            Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, table, value);
        }
        // Clears the evaluation errors, so one raised while computing this constant is not taken
        // for an error of a later evaluation.
        evalState().clearErrors();
    } else {
        return false;
    }
    TDynVarArray *node = &table;
    for (int index : indices) {
        if (index < 0)
            return false;
        // Grows a level only as far as needed: for indices {2, 0} the root gets at least 3
        // children, and child 2 at least 1. A negative index further down returns false after the
        // levels before it may have grown.
        if (node->Count() <= index)
            node->SetCount(index + 1);
        node = node->GetChild(index);
    }
    node->Value = value;
    return true;
}

namespace {

// The elimination worked out on a copy of the range, level by level, from the highest. Only
// used when a bracket does not raise the level of what it encloses, which the built-in rows
// never give.
int rangeGivesTableByScan(const CFcomposite &f, int first, int last)
{
    if (last < first)
        return 0;
    first = std::max(first, 0);
    last = std::min(last, f.TokenCount - 1);
    if (last < first)
        return 0;
    const TOperatorTable &t = table();
    const int bracketPriority = rowPriority(t.RowOpenBracket);
    std::vector<int> list; // token indices of the working copy
    for (int i = first; i <= last; ++i)
        list.push_back(i);
    const auto level = [&](int i) { return f.TokenLevels[std::size_t(i)]; };
    const auto nature = [&](int i) {
        const CFcomposite *d = f.TokenDefinition(i);
        return d ? d->ComputeNature() : fnContinuous;
    };
    int top = -1, low = 0;
    for (int i : list) {
        top = std::max(top, level(i));
        low = std::min(low, level(i));
    }
    // Arguments are eliminated from the deepest level outwards. After an erasure the positions
    // have shifted, so the scan of this level starts again until nothing more goes.
    for (int lv = top; lv >= low; --lv) {
        bool again = true;
        while (again) {
            again = false;
            for (int p = 0; p < int(list.size()); ++p) {
                const int j = list[std::size_t(p)];
                if (level(j) != lv || IsBracketToken(j, f))
                    continue;
                int encloser = -1;
                for (int q = p - 1; q >= 0; --q) {
                    const int e = list[std::size_t(q)];
                    const TObjetType ke = f.TokenKinds[std::size_t(e)];
                    const TObjetRes re = f.TokenResults[std::size_t(e)];
                    const bool candidate = (ke == ot_OpUnaire && re != or_Tab)
                                           || (ke == ot_OpUnaireComposite && re != or_Tab
                                               && nature(e) == fnContinuous)
                                           || ke == ot_Command;
                    if (candidate && !IsBracketToken(e, f) && level(j) >= bracketPriority + level(e)) {
                        encloser = e;
                        break;
                    }
                }
                if (encloser < 0)
                    continue;
                const auto ue = std::size_t(encloser);
                // A function of exactly one value, with no expression or table arguments, does not
                // absorb a table given to it: the table stays in the list and makes the range give
                // a table.
                const bool oneValue = f.TokenKinds[ue] == ot_OpUnaire && f.TokenMinArgs[ue] == 1
                                      && f.TokenExprArgs[ue] == 0 && f.TokenTabArgs[ue] == 0;
                const bool jTable = f.TokenKinds[std::size_t(j)] == ot_Tableau
                                    || f.TokenResults[std::size_t(j)] == or_Tab;
                if (oneValue && jTable)
                    continue;
                list.erase(list.begin() + p);
                again = true;
                break;
            }
        }
    }
    for (int i : list) {
        if (IsBracketToken(i, f))
            continue;
        if (f.TokenKinds[std::size_t(i)] == ot_Tableau || f.TokenResults[std::size_t(i)] == or_Tab)
            return 2;
        if (f.TokenKinds[std::size_t(i)] == ot_OpUnaireComposite) {
            const TFCompositeNature n = nature(i);
            if (n == fnParam2D || n == fnParam3D)
                return 2;
        }
    }
    return 1;
}

} // namespace

// Prepares the whole list once so that each Query takes logarithmic time. The answers reflect the
// tokens as they were at construction, so build a new object after a pass has changed the list.
TTableRanges::TTableRanges(const CFcomposite &function) : f_(function), count_(function.TokenCount)
{
    const TOperatorTable &t = table();
    bracketPriority_ = rowPriority(t.RowOpenBracket);
    if (bracketPriority_ < 1 || count_ <= 0)
        return;
    // A token of the range is taken away when the nearest function of the range before it that
    // stands at least a bracket lower encloses it (a function of one value keeps its table
    // arguments); what is left gives the answer. Those functions stand lower, so none of them
    // was taken away before: the nearest one is found once for the whole list, and a range
    // keeps a token when that function lies before the range.
    const auto level = [&](int i) { return f_.TokenLevels[std::size_t(i)]; };
    const auto nature = [&](int i) {
        const CFcomposite *d = f_.TokenDefinition(i);
        return d ? d->ComputeNature() : fnContinuous;
    };
    constexpr int None = std::numeric_limits<int>::max();
    // Each key says when its token counts as a table: -1 always, an index only for ranges that
    // start after that index, and None never.
    std::vector<int> keys(std::size_t(count_), None);
    std::vector<int> stack; // candidate enclosers, levels rising towards the top
    for (int i = 0; i < count_; ++i) {
        const auto u = std::size_t(i);
        const TObjetType k = f_.TokenKinds[u];
        const TObjetRes r = f_.TokenResults[u];
        const bool bracket = IsBracketToken(i, f_);
        const bool table = k == ot_Tableau || r == or_Tab;
        const bool parametric = !table && k == ot_OpUnaireComposite
                                && [&] {
                                       const TFCompositeNature n = nature(i);
                                       return n == fnParam2D || n == fnParam3D;
                                   }();
        if (!bracket && (table || parametric)) {
            // The stack is sorted by level, so the last entry at or below the threshold is the
            // nearest encloser. If a bracket adds 6, a token at level 12 has threshold 6, and a
            // stack with levels 5 and 11 gives the function at level 5.
            const int threshold = level(i) - bracketPriority_;
            const auto above = std::upper_bound(stack.begin(), stack.end(), threshold,
                                                [&](int value, int e) { return value < level(e); });
            const int encloser = above == stack.begin() ? -1 : *std::prev(above);
            bool kept = encloser < 0;
            // The exception for functions of one value covers tables only; a parametric function
            // under any encloser is still absorbed, as in the scan.
            if (!kept && table) {
                const auto ue = std::size_t(encloser);
                kept = f_.TokenKinds[ue] == ot_OpUnaire && f_.TokenMinArgs[ue] == 1
                       && f_.TokenExprArgs[ue] == 0 && f_.TokenTabArgs[ue] == 0;
            }
            keys[u] = kept ? -1 : encloser;
        }
        const bool candidate = (k == ot_OpUnaire && r != or_Tab)
                               || (k == ot_OpUnaireComposite && r != or_Tab
                                   && nature(i) == fnContinuous)
                               || k == ot_Command;
        if (candidate && !bracket) {
            // A function at the same or a lower level that comes later is nearer to everything
            // after it and encloses whatever the popped ones would, so they are no longer needed.
            // This keeps the levels on the stack strictly rising.
            while (!stack.empty() && level(stack.back()) >= level(i))
                stack.pop_back();
            stack.push_back(i);
        }
    }
    // Smallest key of a range: a segment tree over the tokens.
    tree_.assign(2 * std::size_t(count_), None);
    std::copy(keys.begin(), keys.end(), tree_.begin() + count_);
    for (int i = count_ - 1; i >= 1; --i)
        tree_[std::size_t(i)] = std::min(tree_[std::size_t(2 * i)], tree_[std::size_t(2 * i + 1)]);
}

// Both ends are inclusive and are clamped to the list.
int TTableRanges::Query(int first, int last) const
{
    if (last < first)
        return 0;
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (last < first)
        return 0;
    // The constructor builds no tree for such a bracket priority, so this test must come before
    // any access to tree_.
    if (bracketPriority_ < 1)
        return rangeGivesTableByScan(f_, first, last);
    int smallest = std::numeric_limits<int>::max();
    // Walks up from the half-open leaf range [l, r). With 5 tokens and the range 1 to 3 it starts
    // at l = 6, r = 9, takes node 8 for token 3, then node 3 for tokens 1 and 2.
    for (int l = first + count_, r = last + count_ + 1; l < r; l /= 2, r /= 2) {
        if (l & 1)
            smallest = std::min(smallest, tree_[std::size_t(l++)]);
        if (r & 1)
            smallest = std::min(smallest, tree_[std::size_t(--r)]);
    }
    // A kept token: no encloser, or one before the range.
    return smallest < first ? 2 : 1;
}

// Builds the whole structure for a single question; for several ranges of an unchanged list, keep
// one TTableRanges and query it.
int RangeGivesTable(const CFcomposite &f, int first, int last)
{
    return TTableRanges(f).Query(first, last);
}

namespace {

// The seen set makes the search end on definitions that refer to each other, and a body reached
// twice is scanned once. A null or empty function gives false.
bool usesIntegExpert(const CFcomposite *f, std::set<const CFcomposite *> &seen)
{
    if (!f || f->TokenCount == 0 || !seen.insert(f).second)
        return false;
    for (int i = 0; i < f->TokenCount; ++i) {
        if (f->TokenPointers[std::size_t(i)].HandlerId() == ohIntegexpert)
            return true;
        const TObjetType k = f->TokenKinds[std::size_t(i)];
        if ((k == ot_OpUnaireComposite || k == ot_CFcomposite)
            && usesIntegExpert(f->TokenDefinition(i), seen))
            return true;
    }
    return false;
}

// Unlike StripArgumentMarks, this also drops semicolons and keeps '@': "f(" and "f;" both give
// "f".
QString callName(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('[')
            && c != QLatin1Char(']') && c != QLatin1Char(';'))
            out += c;
    return out;
}

// Searches the calls in f, then the bodies they lead to, for name. The flags mark tokens of f
// itself; those of deeper bodies go into a scratch array and are dropped.
bool reaches(const CFcomposite &f, const QString &name, TBoolArray &flags,
             std::set<const CFcomposite *> &seen, int depth)
{
    flags.assign(std::size_t(f.TokenCount), false);
    if (depth > MaxDefinitionDepth || !seen.insert(&f).second)
        return false;
    bool found = false;
    for (int i = 0; i < f.TokenCount; ++i) {
        const TObjetType k = f.TokenKinds[std::size_t(i)];
        if (k != ot_OpUnaireComposite && k != ot_ConstanteComposite && k != ot_CFcomposite)
            continue;
        const CFcomposite *d = f.TokenDefinition(i);
        if (k != ot_CFcomposite) {
            // The definition being compiled has a temporary row without a stored function:
            // its calls are known by their name. The brackets and semicolons the passes took
            // out of the list may have left their text on the token ("f(", "f;").
            const bool direct = d ? d->Name == name : callName(f.TokenTexts[i]) == name;
            if (direct) {
                // A direct call settles the question, so the scan stops and the tokens after it
                // stay unflagged. An indirect one is marked and the scan goes on.
                flags[std::size_t(i)] = true;
                return true;
            }
        }
        if (!d)
            continue;
        TBoolArray inner;
        if (reaches(*d, name, inner, seen, depth + 1)) {
            flags[std::size_t(i)] = true;
            found = true;
        }
    }
    return found;
}

} // namespace

bool UsesIntegExpert(const CFcomposite *f)
{
    std::set<const CFcomposite *> seen;
    return usesIntegExpert(f, seen);
}

bool FindRecursiveReference(const CFcomposite &f, const QString &name, TBoolArray &flags)
{
    std::set<const CFcomposite *> seen;
    return reaches(f, name, flags, seen, 0);
}

QString RecursiveDefinitionMessage(const QString &name)
{
    return QStringLiteral("définition récursive d'opérateur unaire interdite: \rle membre de "
                          "droite contient explicitement ou implicitement l'opérateur ")
           + name;
}

// Counts an opening parenthesis whatever its text, while AssignLevels wants the text to be "(".
// The semicolon is not a bracket here.
bool IsBracketToken(int pos, const CFcomposite &f)
{
    const TOperatorTable &t = table();
    return isRow(f, pos, t.RowOpenParen) || isRow(f, pos, t.RowCloseParen)
           || isRow(f, pos, t.RowOpenBracket) || isRow(f, pos, t.RowCloseBracket);
}

// Semicolons are kept: "@x)" becomes "x", but "x;" stays as it is.
QString StripArgumentMarks(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('@')
            && c != QLatin1Char('[') && c != QLatin1Char(']'))
            out += c;
    return out;
}

bool IsFormalVariableText(const QString &text)
{
    return isFormalVariableName(StripArgumentMarks(text));
}

// Returns false when the lexer fails or when the extraction finds no free nested slot; function
// may then hold a partial list.
bool CompileExpression(const QString &text, CFcomposite &function, int context,
                       bool keepBracketTexts)
{
    TLexContext ctx;
    ctx.Context = context;
    bool failed = false;
    LexEntry(function, text, 0, failed, text, ctx);
    if (failed)
        return false;
    // A sign that opens the entry or a bracket is computed as 0 - x (0 + x).
    const TOperatorTable &t = table();
    for (int i = 0; i + 1 < function.TokenCount; ++i) {
        if (!isRow(function, i, t.RowMinus) && !isRow(function, i, t.RowPlus))
            continue;
        // In a-(-b) only the second sign follows an opening parenthesis, so the entry becomes
        // a-(0-b). A sign after another operator, as in a*-b, is left alone.
        const bool unary = i == 0 || isRow(function, i - 1, t.RowOpenBracket)
                           || isRow(function, i - 1, t.RowSemicolon)
                           || (isRow(function, i - 1, t.RowOpenParen)
                               && function.TokenTexts[i - 1] == QLatin1String("("));
        if (!unary)
            continue;
        function.InsertTokenFull(i, function.AddConstant(ComplexZero), ot_Constante,
                                 t.OperandPriority, 0, QString(), 0, 0, 0, false, 0, or_Cons, 0);
        // The sign has moved to i + 1; the step goes past it.
        ++i;
    }
    AssignPriorities(function);
    // Products go in while the parentheses are still there, since the rules look at them, and
    // before AssignLevels, since an inserted product carries only its bare priority and gets its
    // depth there.
    InsertImplicitProducts(function, false);
    AssignLevels(function);
    if (keepBracketTexts)
        RemoveParenthesesMergingText(function);
    else
        RemoveParentheses(function);
    return ExtractExpressionArguments(function);
}

} // namespace jorvane
