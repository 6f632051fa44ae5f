#pragma once
// The passes that rewrite a lexed token list before it is evaluated: priorities and levels,
// the products the user left out, the extraction of expression arguments into nested functions,
// the removal of brackets, table literals, and the checks for integexpert and for recursion.
#include "language/compiled/cfcomposite.h"
#include "language/engine/commondecl.h"
#include "values/complexdata.h"

#include <QString>

#include <functional>
#include <vector>

namespace jorvane {

class CFcomposite;
class TDynVarArray;
struct TTokenPointer;

// True when the reference is that of the row of the operator table (the row's handler).
bool TokenRefersToRow(const TTokenPointer &p, int row);
// True when token pos of the function is the operator of that row of the operator table (it
// carries the row's handler). Asked at every token by the passes: values, tables and variables,
// which are no row's, are told apart here without the table.
inline bool TokenIsRow(const CFcomposite &function, int pos, int row)
{
    if (pos < 0 || pos >= function.TokenCount || row < 0)
        return false;
    const TTokenPointer &p = function.TokenPointers[std::size_t(pos)];
    return (p.Kind == TTokenPointer::tpHandler || p.Kind == TTokenPointer::tpConstantSlot
            || p.Kind == TTokenPointer::tpUserSlot)
           && TokenRefersToRow(p, row);
}
// The priority used to compute a token's level.
int TokenPriority(TTokenPointer handler, TObjetType kind);
// Sets every token's level to its priority (TokenPriority).
void AssignPriorities(CFcomposite &function);
// Levels from the priorities and the bracket depth: the priority plus 6 for every "(" or "["
// that encloses the token.
void AssignLevels(CFcomposite &function);

void InsertImplicitProducts(CFcomposite &function, bool tablesOnly);
// A formal argument that an operator took as its own variable: its index among the formal
// arguments and the operator's text.
struct TReboundFormal {
    int FormalIndex = -1;
    QString OperatorText;
};
// Returns false when the nested functions ran out (the message has been shown). Each formal
// argument it makes an operator's variable is listed in `rebound` when one is given.
bool ExtractExpressionArguments(CFcomposite &function,
                                std::vector<TReboundFormal> *rebound = nullptr);
void RemoveParentheses(CFcomposite &function);
void RemoveBrackets(CFcomposite &function);
void RemoveParenthesesMergingText(CFcomposite &function);
// Removes every token of that row in one pass; the text of each goes to the token before it
// (appendToPrevious), or at the start of the line to the token after it. With lastJoinsSingle
// one that ends the line after a single token gives its text to that token.
void RemoveTokensKeepingText(CFcomposite &function, int row, bool lastJoinsSingle,
                             const std::function<void(int, const QString &)> &appendToPrevious);
bool StoreConstantTokenInTable(TDynVarArray &table, const std::vector<int> &indices, int pos,
                               CFcomposite &function);
// 0 for an empty range, 2 when tokens first..last yield a table, else 1.
int RangeGivesTable(const CFcomposite &function, int first, int last);
// The same answer for many ranges of one token list, each in logarithmic time; the list must
// not change while it is in use.
class TTableRanges {
public:
    explicit TTableRanges(const CFcomposite &function);
    int Query(int first, int last) const;

private:
    const CFcomposite &f_;
    int count_ = 0;
    int bracketPriority_ = 0;
    std::vector<int> tree_;
};
bool UsesIntegExpert(const CFcomposite *function);
// True when a stored operator of that name is reached from the tokens; `flags` gets one entry
// per token, set for the tokens that lead to it. A call of the definition being compiled, which
// has no stored function yet, is recognised by its name.
bool FindRecursiveReference(const CFcomposite &function, const QString &name, TBoolArray &flags);
// The refusal of a definition that uses itself.
QString RecursiveDefinitionMessage(const QString &name);
bool IsBracketToken(int pos, const CFcomposite &function);
QString StripArgumentMarks(const QString &text);
bool IsFormalVariableText(const QString &text);

// Lexes and compiles a plain expression (no definition head) in the order the analysis uses:
// lexing, a leading sign taken as 0 - x, priorities, implicit products, levels, removal of the parentheses and extraction of
// the expression arguments. `context` is the calling context of the variables. False when
// lexing failed. With keepBracketTexts the brackets leave their characters on the neighbouring
// tokens' texts, as the analysis leaves them in the functions it stores.
bool CompileExpression(const QString &text, CFcomposite &function, int context = 0,
                       bool keepBracketTexts = false);

} // namespace jorvane
