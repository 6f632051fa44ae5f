#pragma once
// The passes between the compilation passes and the commands of an entry-line analysis: table
// literals, square brackets, argument checks, constant indexing, table-valued calls and
// semicolons. RunTableAndArgumentPasses (entryanalysis.h) runs them in order; they are declared
// here so that each can be tested on a record built by hand.
#include "language/entry/entryanalysis.h"
#include "language/engine/evaluator.h"

namespace jorvane {

struct TTokenRecord;

// What a pass tells the sequence: go on, run everything again from the levels (the pass
// completed the entry with a token), or stop (the error has been reported).
enum class TPassOutcome { Go, Restart, Stop };

// ---- Token helpers shared by the passes ---------------------------------------------------

const QString &SyntaxErrorText(); // "erreur de syntaxe"
int TokenLevel(const CFcomposite &f, int i);

bool IsOpenParenToken(const CFcomposite &f, int i);
bool IsCloseParenToken(const CFcomposite &f, int i);
bool IsOpenBracketToken(const CFcomposite &f, int i);
bool IsCloseBracketToken(const CFcomposite &f, int i);
bool IsSemicolonToken(const CFcomposite &f, int i);
// The `table` operator (not a table value).
bool IsTableOperatorToken(const CFcomposite &f, int i);
// The closing bracket of the opening bracket at `open`: the first later token whose level is
// 12 below it; -1 when there is none.
int MatchingClose(const CFcomposite &f, int open);
// MatchingClose of every token, in one pass.
std::vector<int> MatchingCloses(const CFcomposite &f);
// MatchingCloses worked out at the first look-up: most lines have no bracket a pass asks about.
// The token list must not change between the first look-up and the last.
class TMatchingCloses {
public:
    explicit TMatchingCloses(const CFcomposite &f) : f_(f) {}
    int operator[](std::size_t i)
    {
        if (!made_) {
            closes_ = MatchingCloses(f_);
            made_ = true;
        }
        return closes_[i];
    }

private:
    const CFcomposite &f_;
    std::vector<int> closes_;
    bool made_ = false;
};
// `table` at `i` followed by "[".
bool IsTableLiteral(const CFcomposite &f, int i);
// The texts of tokens first..last joined.
QString JoinedTokenText(const CFcomposite &f, int first, int last);
// One true mark per token.
void ResetTokenMarks(EntryAnalysis &a);
bool AnyTokenMarkFalse(const EntryAnalysis &a);
// Inserts a ";" separator at `pos`, shown as added text.
void InsertSemicolonToken(CFcomposite &f, int pos, int level);
// The ";" the analysis adds, at `level`.
TTokenRecord AddedSemicolonToken(int level);
// Evaluates tokens first..last of `f` as a function of their own (copied, then prepared with
// `removeAllBrackets` ? RemoveBrackets : RemoveParentheses, and the expression arguments
// extracted), with every variable 0. The error texts are left as the evaluation set them.
TComplexData EvaluateTokenRange(const CFcomposite &f, int first, int last, bool removeAllBrackets,
                                TTableResult &table);

// ---- Table literals and square brackets ---------------------------------------------------

TPassOutcome LiteralStructure(EntryAnalysis &a);
TPassOutcome LiteralEmptyElements(EntryAnalysis &a);
TPassOutcome LiteralNoFormalVariables(EntryAnalysis &a);
TPassOutcome LiteralElementValues(EntryAnalysis &a);
TPassOutcome SquareBracketRules(EntryAnalysis &a);
TPassOutcome BuildLiterals(EntryAnalysis &a);

// ---- Argument checks and semicolons -------------------------------------------------------

TPassOutcome ArgumentChecks(EntryAnalysis &a);
// Marks misplaced ";" tokens; Stop after reporting them (code 7).
TPassOutcome SemicolonPlacement(EntryAnalysis &a);

// ---- Constant indexing and table-valued calls ---------------------------------------------

// Go: nothing failed. Stop: reported (code 17).
TPassOutcome IndexConstantTables(EntryAnalysis &a);
// Go: every call evaluated (or passed over), the second indexing may run. Stop: reported
// (code 17). A failure without marks returns Go with CallFailed set: the analysis goes on to
// the semicolons without the second indexing.
TPassOutcome EvaluateTableCalls(EntryAnalysis &a);
// Go: no index is left. Stop (code 17): an index stands after a table the analysis could not
// know (one computed from a variable or a formal argument, or a call that failed): the
// evaluation would drop it, and what follows it, and answer the whole table.
TPassOutcome RefuseUnresolvedIndices(EntryAnalysis &a);
// The message of an index after a table known only while computing.
const QString &ComputedTableIndexText();

} // namespace jorvane
