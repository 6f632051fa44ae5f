// The compilation passes over the lexed entry: levels, the brackets a function name left out,
// implicit products, unary signs, default values of empty arguments, the bracket and syntax
// checks and the question about complex mode for integexpert.
#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <algorithm>

namespace jorvane {

namespace {

// The operator table, found once: the passes ask for its rows at every token.
const TOperatorTable &passTable()
{
    static const TOperatorTable &t = operatorTable();
    return t;
}

bool isRowToken(const CFcomposite &f, int i, int row)
{
    return TokenIsRow(f, i, row);
}

bool isOpening(const CFcomposite &f, int i)
{
    return isRowToken(f, i, passTable().RowOpenParen) || isRowToken(f, i, passTable().RowOpenBracket);
}

bool isClosing(const CFcomposite &f, int i)
{
    return isRowToken(f, i, passTable().RowCloseParen) || isRowToken(f, i, passTable().RowCloseBracket);
}

bool isSemicolon(const CFcomposite &f, int i)
{
    return isRowToken(f, i, passTable().RowSemicolon);
}

// One of "(", ")", "[", "]" or ";".
bool isPunctuation(const CFcomposite &f, int i)
{
    return isOpening(f, i) || isClosing(f, i) || isSemicolon(f, i);
}

bool isTable(const CFcomposite &f, int i)
{
    return isRowToken(f, i, passTable().RowTable);
}

bool isOperand(TObjetType k) // kinds 1 to 5
{
    return k >= ot_Variable && k <= ot_ConstanteComposite;
}

TObjetType kind(const CFcomposite &f, int i)
{
    return f.TokenKinds[std::size_t(i)];
}

int passRowPriority(int row)
{
    const TOperatorTable &t = passTable();
    return t.validRow(row) ? t.OpPriority[std::size_t(row)] : 0;
}

// A bracket token of the row (its handler, maximum arguments and priority).
TTokenRecord bracketToken(int row, bool added)
{
    const TOperatorTable &t = passTable();
    const auto r = std::size_t(row);
    TTokenRecord b;
    b.Pointer = TTokenPointer::FromOpFunction(t.OpFunctions[r]);
    b.Kind = ot_OpUnaire;
    b.Level = t.OpPriority[r];
    b.MaxArgs = t.OpMaxArgs[r];
    b.Text = t.OpStringNames[row];
    b.MinArgs = t.OpMinArgs[r];
    b.ExprArgs = t.OpExprArgs[r];
    b.TabArgs = t.OpTabArgs[r];
    b.Flag = added;
    b.Reserved = t.OpReserved[r];
    b.Result = t.OpResult[r];
    b.FormalIndex = -1;
    return b;
}

// A name that is the argument of an operator-management command (such as the operator to
// describe or rename) is not called: walking back while the tokens stand no higher than it,
// such a command is met. The walk is answered from the tokens seen so far, given in order:
// those that stand no higher than a later token can no longer stop a walk back.
class TCommandWalk {
public:
    // True when the walk back from a token of this level, given next, meets such a command.
    bool Governed(int level)
    {
        dropUpTo(level);
        return commands_ > (higher_.empty() ? 0 : higher_.back().second);
    }
    void Add(const CFcomposite &f, int i)
    {
        Add(f.TokenLevels[std::size_t(i)],
            kind(f, i) == ot_Command && f.TokenResults[std::size_t(i)] == or_Op);
    }
    void Add(int level, bool operatorCommand)
    {
        dropUpTo(level);
        if (operatorCommand)
            ++commands_;
        higher_.emplace_back(level, commands_);
    }

private:
    void dropUpTo(int level)
    {
        while (!higher_.empty() && higher_.back().first <= level)
            higher_.pop_back();
    }
    // The tokens that can still stop a walk: their level and the commands met up to them.
    std::vector<std::pair<int, int>> higher_;
    int commands_ = 0;
};

// A function name with nothing to apply to gets an empty pair of brackets: sin+1 is read as
// sin()+1 (and then sin(0)+1), table alone as table[].
void emptyBracketsAfterFunctions(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = passTable();
    const int n = f.TokenCount;
    std::vector<TTokenInsertion> pairs;
    TCommandWalk walk;
    for (int i = 0; i < n; ++i) {
        const auto u = std::size_t(i);
        const TObjetType k = kind(f, i);
        bool marked = false;
        if ((k == ot_OpUnaire || k == ot_OpUnaireComposite) && f.TokenMaxArgs[u] > 0 &&
            !isPunctuation(f, i) && f.TokenMinArgs[u] + f.TokenExprArgs[u] > 0) {
            marked = n == 1 || (n >= 2 && i == n - 1);
            if (!marked && i + 1 < n) {
                const TObjetType next = kind(f, i + 1);
                marked = !isOpening(f, i + 1) && next != ot_Constante &&
                         next != ot_ConstanteComposite && next != ot_ConstanteRef &&
                         next != ot_Variable && next != ot_FormalVariable;
            }
            if (marked && walk.Governed(f.TokenLevels[u]))
                marked = false;
        }
        walk.Add(f, i);
        if (!marked)
            continue;
        a.TextAdded = true;
        const bool tableName = isTable(f, i);
        for (int row : {tableName ? t.RowOpenBracket : t.RowOpenParen,
                        tableName ? t.RowCloseBracket : t.RowCloseParen}) {
            pairs.push_back({i + 1, bracketToken(row, true)});
            walk.Add(pairs.back().Token.Level, false);
        }
    }
    if (!pairs.empty())
        f.SpliceTokens(pairs);
}

// A function or command followed by a single operand gets it between brackets: sin x is read
// as sin(x).
void bracketSingleOperand(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = passTable();
    const int n = f.TokenCount;
    std::vector<TTokenInsertion> brackets;
    TCommandWalk walk;
    const auto bracket = [&](int pos, int row, bool added) {
        brackets.push_back({pos, bracketToken(row, added)});
        walk.Add(brackets.back().Token.Level, false);
    };
    for (int i = 0; i < n;) {
        const auto u = std::size_t(i);
        const TObjetType k = kind(f, i);
        const bool candidate =
            (k == ot_OpUnaire || k == ot_OpUnaireComposite || k == ot_Command) &&
            f.TokenMaxArgs[u] > 0 && !isSemicolon(f, i) && !isOpening(f, i) &&
            !isRowToken(f, i, t.RowCloseParen) &&
            f.TokenMinArgs[u] + f.TokenExprArgs[u] + f.TokenTabArgs[u] > 0;
        const bool last = i == n - 1;
        bool marked = false;
        if (candidate) {
            marked = n == 1 || (n >= 2 && last);
            if (!marked && i + 1 < n && !isRowToken(f, i + 1, t.RowOpenParen)) {
                const TObjetType next = kind(f, i + 1);
                marked = isOperand(next) || next == ot_Command ||
                         (next == ot_OpUnaire && !isPunctuation(f, i + 1));
            }
            if (marked && k == ot_OpUnaireComposite && walk.Governed(f.TokenLevels[u]))
                marked = false;
        }
        walk.Add(f, i);
        if (!marked) {
            ++i;
            continue;
        }
        // The brackets go right after the name, around the next token or empty; that next
        // token is not looked at again.
        const bool function = k == ot_OpUnaire || k == ot_OpUnaireComposite;
        const auto pair = [&](int openRow, int closeRow, bool added) {
            bracket(i + 1, openRow, added);
            bracket(i + 1, closeRow, added);
            if (!last)
                walk.Add(f, i + 1);
        };
        const auto around = [&](int openRow, int closeRow, bool added) {
            bracket(i + 1, openRow, added);
            walk.Add(f, i + 1);
            bracket(i + 2, closeRow, added);
        };
        if (isTable(f, i)) {
            a.TextAdded = true;
            const TObjetType next = last ? ot_None : kind(f, i + 1);
            if (last || (next != ot_Constante && next != ot_ConstanteRef &&
                         next != ot_ConstanteComposite && next != ot_Variable))
                pair(t.RowOpenBracket, t.RowCloseBracket, true);
            else
                around(t.RowOpenBracket, t.RowCloseBracket, true);
        } else if (k == ot_Command && !last && kind(f, i + 1) != ot_Text) {
            // A command whose argument is not a quoted text runs without one.
            pair(t.RowOpenParen, t.RowCloseParen, false);
        } else {
            if (function)
                a.TextAdded = true;
            if (last)
                pair(t.RowOpenParen, t.RowCloseParen, function);
            else
                around(t.RowOpenParen, t.RowCloseParen, function);
        }
        i += 2;
    }
    if (!brackets.empty())
        f.SpliceTokens(brackets);
}

// Reports a sign in the wrong place.
bool signError(EntryAnalysis &a, int i)
{
    TBoolArray marks(std::size_t(a.Compiled->TokenCount), true);
    marks[std::size_t(i)] = false;
    a.TokenMarks = marks;
    a.TokensOk = false;
    return ReportAnalysisError(a, QStringLiteral("erreur de syntaxe"), marks, 4);
}

// Unary signs: a sign before a constant is folded into it (-3 is one constant), before
// anything else it is computed as 0 - x. A sign is unary after "(", "[", ";" or at the start,
// which no change to an earlier sign alters: the changes are decided on the list as it is and
// made together.
bool foldSigns(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = passTable();
    const int n = f.TokenCount;
    std::vector<TTokenInsertion> insertions;
    std::vector<bool> removed;
    int shift = 0; // where the token i of the list as it was now stands, less i
    const auto constantToken = [&f, &t](TComplexData value, const QString &text) {
        TTokenRecord r;
        r.Pointer = f.AddConstant(value);
        r.Kind = ot_Constante;
        r.Level = t.OperandPriority;
        r.Text = text;
        r.Result = or_Cons;
        r.FormalIndex = -1;
        return r;
    };
    // An error marks the sign in the list with the changes made so far.
    const auto fail = [&](int at) {
        f.SpliceTokens(insertions, removed);
        return signError(a, at);
    };
    for (int i = 0; i < n; ++i) {
        const bool minus = isRowToken(f, i, t.RowMinus);
        if (!minus && !isRowToken(f, i, t.RowPlus))
            continue;
        const bool last = i == n - 1;
        const bool unary = !last && (i == 0 || isOpening(f, i - 1) || isSemicolon(f, i - 1));
        if (!unary) {
            const bool afterFunction =
                i > 0 && ((kind(f, i - 1) == ot_OpUnaire && !isClosing(f, i - 1)) ||
                          (kind(f, i - 1) == ot_OpUnaireComposite &&
                           f.TokenMaxArgs[std::size_t(i - 1)] > 0));
            if (afterFunction || last || isRowToken(f, i + 1, t.RowCloseParen))
                return fail(i + shift);
            continue;
        }
        const TObjetType next = kind(f, i + 1);
        TComplexData value = ComplexZero;
        bool fold = false;
        if (next == ot_Constante) {
            if (const TComplexData *v = f.TokenPointers[std::size_t(i + 1)].AsValue()) {
                value = *v;
                fold = true;
            }
        } else if (next == ot_ConstanteComposite) {
            // A stored constant kept linked to its definition (graph windows without the
            // optimisation) is evaluated at every evaluation: nothing to fold, it is
            // computed as 0 - constant like a variable.
            const bool linked = (a.Source == TEntrySource::Graph2D ||
                                 a.Source == TEntrySource::Graph3D) &&
                                !options().BOPTIMISEDGRAPHFUNCTIONS;
            CFcomposite *d = f.TokenDefinition(i + 1);
            if (d && !linked) {
                TTableResult tableResult;
                Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, tableResult, value);
                evalState().clearErrors();
                fold = true;
            }
        }
        if (!fold) {
            // 0 goes before the sign, which is then binary: before ")" it is misplaced.
            insertions.push_back({i, constantToken(ComplexZero, QString())});
            ++shift;
            if (isRowToken(f, i + 1, t.RowCloseParen))
                return fail(i + shift);
            continue;
        }
        if (minus)
            value = TComplexData(-value.Real, -value.Imaginary);
        if (i >= 2 && isRowToken(f, i - 1, t.RowOpenBracket) && kind(f, i - 2) == ot_Tableau)
            return fail(i + shift); // a table index is never negative
        a.FoldValue = value;
        insertions.push_back({i, constantToken(a.FoldValue, f.TokenTexts[i] + f.TokenTexts[i + 1])});
        removed.resize(std::size_t(n), false);
        removed[std::size_t(i)] = removed[std::size_t(i + 1)] = true;
        --shift;
        ++i; // the constant is taken
    }
    if (!insertions.empty())
        f.SpliceTokens(insertions, removed);
    return true;
}

// An empty argument place receives a default: 0, or the one-element table after a function
// that takes tables. Each place is decided between two tokens of the list as it was, the token
// before them being the default just given to the place before, if any.
void fillEmptyArguments(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = passTable();
    const int n = f.TokenCount;
    if (n < 2)
        return;
    std::vector<TTokenInsertion> defaults;
    bool afterDefault = false; // a default went in right before token i
    for (int i = 0; i + 1 < n; ++i) {
        const bool open = isOpening(f, i) || isSemicolon(f, i);
        const bool close = isClosing(f, i + 1) || isSemicolon(f, i + 1);
        const bool before = afterDefault;
        afterDefault = false;
        if (!open || !close)
            continue;
        // The token before the place's opening: a default is a constant or a table, never a
        // command, and takes no table. Only the drawing commands take values in their empty
        // places; the file commands (openfile_tab, openfile_op, writefile_op) read their empty
        // brackets as "no name given" and ask for the file.
        if (!before && i > 0 && kind(f, i - 1) == ot_Command && f.TokenResults[std::size_t(i - 1)] != or_Graph)
            continue;
        TTokenRecord r;
        r.Level = t.OperandPriority;
        r.Flag = true;
        r.FormalIndex = -1;
        if (i == 0 || before || f.TokenTabArgs[std::size_t(i - 1)] == 0) {
            r.Pointer = f.AddConstant(ComplexZero);
            r.Kind = ot_Constante;
            r.Text = QStringLiteral("0");
            r.Result = or_Cons;
            a.TextAdded = true;
        } else {
            // The entry goes on to be evaluated with this table; no text is shown as added.
            r.Pointer = f.AddTable(a.ZeroTable ? *a.ZeroTable : TDynVarArray(ComplexZero));
            r.Kind = ot_Tableau;
            r.Text = QStringLiteral("Table[0]");
            r.Result = or_Tab;
        }
        defaults.push_back({i + 1, r});
        afterDefault = true;
    }
    if (!defaults.empty())
        f.SpliceTokens(defaults);
}

bool allMarksTrue(const TBoolArray &marks)
{
    for (bool m : marks)
        if (!m)
            return false;
    return true;
}

// Bracket balance (round and square counted together) and the places of operators.
bool checkBracketsAndSyntax(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const int n = f.TokenCount;
    a.TokenMarks.assign(std::size_t(n), true);
    a.BracketMarks.assign(std::size_t(n), true);
    a.BracketsOk = true;
    // Forward, then backward with the roles exchanged.
    for (int pass = 0; pass < 2; ++pass) {
        int count = 0;
        for (int s = 0; s < n; ++s) {
            const int i = pass == 0 ? s : n - 1 - s;
            const bool up = pass == 0 ? isOpening(f, i) : isClosing(f, i);
            const bool down = pass == 0 ? isClosing(f, i) : isOpening(f, i);
            if (up)
                ++count;
            else if (down)
                --count;
            if (count < 0) {
                a.BracketMarks[std::size_t(i)] = false;
                a.BracketsOk = false;
                count = 0;
            }
        }
    }
    const auto wrong = [&a](int i) { a.TokenMarks[std::size_t(i)] = false; };
    const TOperatorTable &t = passTable();
    TCommandWalk walk;
    for (int i = 0; i < n; walk.Add(f, i), ++i) {
        const auto u = std::size_t(i);
        const TObjetType k = kind(f, i);
        const bool first = i == 0, last = i == n - 1;
        if (k == ot_OpBinaire) {
            if (first || last || kind(f, i - 1) == ot_OpBinaire || kind(f, i + 1) == ot_OpBinaire ||
                isOpening(f, i - 1) || isSemicolon(f, i - 1) || isClosing(f, i + 1) ||
                isSemicolon(f, i + 1))
                wrong(i);
        } else if ((k == ot_OpUnaire || k == ot_OpUnaireComposite) && !isTable(f, i) &&
                   f.TokenMaxArgs[u] > 0) {
            if (last) {
                if (!isClosing(f, i))
                    wrong(i);
            } else if (!isPunctuation(f, i) && !isOpening(f, i + 1) &&
                       !isOperand(kind(f, i + 1)) && !walk.Governed(f.TokenLevels[u])) {
                wrong(i);
            }
        } else if (k == ot_OpUnaire && f.TokenMaxArgs[u] < 0) {
            if (first || !(isRowToken(f, i - 1, t.RowCloseParen) || isOperand(kind(f, i - 1))))
                wrong(i);
        }
    }
    const bool tokensRight = allMarksTrue(a.TokenMarks);
    for (int i = 0; i < n; ++i)
        if (!a.BracketMarks[std::size_t(i)])
            a.TokenMarks[std::size_t(i)] = false;
    a.TokensOk = allMarksTrue(a.TokenMarks);
    if (!a.BracketsOk && tokensRight)
        return ReportAnalysisError(a, QStringLiteral("erreur de parenthèse(s)/crochet(s)"),
                                   a.BracketMarks, 5);
    if (!a.TokensOk)
        return ReportAnalysisError(a, QStringLiteral("erreur de syntaxe"), a.TokenMarks, 6);
    ComputeLevels(a);
    return true;
}

// integexpert needs complex mode: in real mode the user is offered to switch. The dialog keeps
// the answer the user actually gave when told not to ask again.
void askComplexForIntegExpert(EntryAnalysis &a)
{
    EvalState &s = evalState();
    if (!s.BNumberModeReal || !UsesIntegExpert(a.Compiled.get()))
        return;
    const bool busy = a.Busy.release();
    const QString lines = QStringLiteral("\n\r");
    const QString text =
        QStringLiteral("Vous êtes sur le point d'utiliser explicitement ou implicitement "
                       "l'opérateur IntegExpert.") +
        lines +
        QStringLiteral("Pour que ce dernier puisse remplir pleinement son rôle Jorvane doit être "
                       "en mode \"complexe\"!") +
        lines + lines + QStringLiteral("Basculer en mode \"complexe\"?");
    const int answer = dialogs().MessageDlgDSA(24, text, QStringLiteral("Utilisation de IntegExpert"),
                                               TMsgDlgType::mtConfirmation, mbYes | mbNo);
    if (answer == mrYes) {
        s.BNumberModeReal = false;
        if (ICalculatorHost *host = calculatorHost())
            host->TBItemModeReelComplexeClick();
    }
    if (busy)
        a.Busy.raise();
}

// Square brackets nested deeper than a table file may hold are refused before anything else:
// no table could come of them, and the passes would take time with the depth at every bracket.
bool checkBracketDepth(EntryAnalysis &a)
{
    const CFcomposite &f = *a.Compiled;
    const int n = f.TokenCount;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        if (isRowToken(f, i, passTable().RowCloseBracket)) {
            depth = std::max(depth - 1, 0);
        } else if (isRowToken(f, i, passTable().RowOpenBracket) && ++depth >= MaxTableFileDepth) {
            a.TokenMarks.assign(std::size_t(n), true);
            a.TokenMarks[std::size_t(i)] = false;
            a.TokensOk = false;
            return ReportAnalysisError(a,
                                       QStringLiteral("trop de crochets imbriqués (au plus ")
                                           + FormatInteger(MaxTableFileDepth - 1)
                                           + QStringLiteral(" niveaux)"),
                                       a.TokenMarks, 5);
        }
    }
    return true;
}

} // namespace

void ComputeLevels(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const CFcomposite &cf = f;
    const TOperatorTable &t = passTable();
    const int n = f.TokenCount;
    a.BaseLevels.assign(std::size_t(n), 0);
    a.DepthLevels.assign(std::size_t(n), 0);
    // The bracket rows' functions, found once for the line: a token is such a bracket when it
    // carries the same function (a token of no row never is).
    const auto rowFunction = [&t](int row) {
        return t.validRow(row) && std::size_t(row) < t.OpFunctions.size()
                   ? t.OpFunctions[std::size_t(row)]
                   : TOpFunction();
    };
    const TOpFunction openParen = rowFunction(t.RowOpenParen);
    const TOpFunction openBracket = rowFunction(t.RowOpenBracket);
    const TOpFunction closeParen = rowFunction(t.RowCloseParen);
    const TOpFunction closeBracket = rowFunction(t.RowCloseBracket);
    const int openStep = passRowPriority(t.RowOpenParen);
    const int closeStep = passRowPriority(t.RowCloseParen);
    // A long line repeats a few operators: the priority of the operator last met is reused.
    TOpFunction lastFunction;
    TObjetType lastKind = ot_None;
    int lastPriority = 0;
    // Tokens between a pair of brackets stand 6 deeper than the pair; a closing bracket stands
    // at the outer level, the last token at 0.
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const TTokenPointer &p = cf.TokenPointers[std::size_t(i)];
        const TObjetType k = cf.TokenKinds[std::size_t(i)];
        const TOpFunction h = p.ToOpFunction();
        if (h.isNil()) {
            a.BaseLevels[std::size_t(i)] = TokenPriority(p, k);
        } else {
            if (lastFunction.isNil() || !(h == lastFunction) || k != lastKind) {
                lastPriority = TokenPriority(p, k);
                lastFunction = h;
                lastKind = k;
            }
            a.BaseLevels[std::size_t(i)] = lastPriority;
        }
        if (!h.isNil() && (h == openParen || h == openBracket))
            depth += openStep;
        if (!h.isNil() && (h == closeParen || h == closeBracket)) {
            depth += closeStep;
            if (i != n - 1)
                a.DepthLevels[std::size_t(i)] = depth;
        }
        if (i + 1 < n - 1)
            a.DepthLevels[std::size_t(i + 1)] = depth;
    }
    // The column is written once for the whole line.
    auto &levels = f.TokenLevels.Mutable();
    for (int i = 0; i < n; ++i)
        levels[std::size_t(i)] = a.BaseLevels[std::size_t(i)] + a.DepthLevels[std::size_t(i)];
}

bool RunCompilationPasses(EntryAnalysis &a)
{
    if (!checkBracketDepth(a))
        return false;
    ComputeLevels(a);
    emptyBracketsAfterFunctions(a);
    bracketSingleOperand(a);
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    InsertImplicitProducts(*a.Compiled, false);
    if (!foldSigns(a))
        return false;
    fillEmptyArguments(a);
    if (!checkBracketsAndSyntax(a))
        return false;
    askComplexForIntegExpert(a);
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    return true;
}

} // namespace jorvane
