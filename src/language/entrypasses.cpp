// The compilation passes over the lexed entry: levels, the brackets a function name left out,
// implicit products, unary signs, default values of empty arguments, the bracket and syntax
// checks and the question about complex mode for integexpert.
#include "language/entryanalysis.h"

#include "common/dialogs.h"
#include "common/options.h"
#include "language/cfcomposite.h"
#include "language/compilepasses.h"
#include "language/evaluator.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

const TOperatorTable &table()
{
    return operatorTable();
}

bool isRow(const CFcomposite &f, int i, int row)
{
    return TokenIsRow(f, i, row);
}

bool isOpening(const CFcomposite &f, int i)
{
    return isRow(f, i, table().RowOpenParen) || isRow(f, i, table().RowOpenBracket);
}

bool isClosing(const CFcomposite &f, int i)
{
    return isRow(f, i, table().RowCloseParen) || isRow(f, i, table().RowCloseBracket);
}

bool isSemicolon(const CFcomposite &f, int i)
{
    return isRow(f, i, table().RowSemicolon);
}

// One of "(", ")", "[", "]" or ";".
bool isPunctuation(const CFcomposite &f, int i)
{
    return isOpening(f, i) || isClosing(f, i) || isSemicolon(f, i);
}

bool isTable(const CFcomposite &f, int i)
{
    return isRow(f, i, table().RowTable);
}

bool isOperand(TObjetType k) // kinds 1 to 5
{
    return k >= ot_Variable && k <= ot_ConstanteComposite;
}

TObjetType kind(const CFcomposite &f, int i)
{
    return f.TokenKinds[std::size_t(i)];
}

int rowPriority(int row)
{
    const TOperatorTable &t = table();
    return t.validRow(row) ? t.OpPriority[std::size_t(row)] : 0;
}

// Inserts at pos a bracket token of the row (its handler, maximum arguments and priority).
void insertBracket(CFcomposite &f, int pos, int row, bool added)
{
    const TOperatorTable &t = table();
    if (!t.validRow(row))
        return;
    const auto r = std::size_t(row);
    f.InsertToken(pos, TTokenPointer::FromOpFunction(t.OpFunctions[r]), ot_OpUnaire,
                  t.OpPriority[r], t.OpMaxArgs[r], t.OpStringNames[row], t.OpMinArgs[r],
                  t.OpExprArgs[r], t.OpTabArgs[r], added, t.OpReserved[r], t.OpResult[r]);
}

void insertPair(CFcomposite &f, int pos, int openRow, int closeRow, bool added)
{
    insertBracket(f, pos, openRow, added);
    insertBracket(f, pos + 1, closeRow, added);
}

// A name that is the argument of an operator-management command (such as the operator to
// describe or rename) is not called: walking back while the tokens stand no higher than it,
// such a command is met.
bool governedByOperatorCommand(const CFcomposite &f, int i)
{
    const int level = f.TokenLevels[std::size_t(i)];
    for (int j = i - 1; j >= 0 && f.TokenLevels[std::size_t(j)] <= level; --j)
        if (kind(f, j) == ot_Command && f.TokenResults[std::size_t(j)] == or_Op)
            return true;
    return false;
}

// A function name with nothing to apply to gets an empty pair of brackets: sin+1 is read as
// sin()+1 (and then sin(0)+1), table alone as table[].
void emptyBracketsAfterFunctions(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = table();
    for (int i = 0; i < f.TokenCount; ++i) {
        const auto u = std::size_t(i);
        const TObjetType k = kind(f, i);
        if ((k != ot_OpUnaire && k != ot_OpUnaireComposite) || f.TokenMaxArgs[u] <= 0 ||
            isPunctuation(f, i) || f.TokenMinArgs[u] + f.TokenExprArgs[u] <= 0)
            continue;
        const int n = f.TokenCount;
        bool marked = n == 1 || (n >= 2 && i == n - 1);
        if (!marked && i + 1 < n) {
            const TObjetType next = kind(f, i + 1);
            marked = !isOpening(f, i + 1) && next != ot_Constante &&
                     next != ot_ConstanteComposite && next != ot_ConstanteRef &&
                     next != ot_Variable && next != ot_FormalVariable;
        }
        if (!marked || governedByOperatorCommand(f, i))
            continue;
        a.TextAdded = true;
        if (isTable(f, i))
            insertPair(f, i + 1, t.RowOpenBracket, t.RowCloseBracket, true);
        else
            insertPair(f, i + 1, t.RowOpenParen, t.RowCloseParen, true);
        i += 2;
    }
}

// A function or command followed by a single operand gets it between brackets: sin x is read
// as sin(x).
void bracketSingleOperand(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = table();
    for (int i = 0; i < f.TokenCount;) {
        const auto u = std::size_t(i);
        const TObjetType k = kind(f, i);
        const bool candidate =
            (k == ot_OpUnaire || k == ot_OpUnaireComposite || k == ot_Command) &&
            f.TokenMaxArgs[u] > 0 && !isSemicolon(f, i) && !isOpening(f, i) &&
            !isRow(f, i, t.RowCloseParen) &&
            f.TokenMinArgs[u] + f.TokenExprArgs[u] + f.TokenTabArgs[u] > 0;
        if (!candidate) {
            ++i;
            continue;
        }
        const int n = f.TokenCount;
        const bool last = i == n - 1;
        bool marked = n == 1 || (n >= 2 && last);
        if (!marked && i + 1 < n && !isRow(f, i + 1, t.RowOpenParen)) {
            const TObjetType next = kind(f, i + 1);
            marked = isOperand(next) || next == ot_Command ||
                     (next == ot_OpUnaire && !isPunctuation(f, i + 1));
        }
        if (marked && k == ot_OpUnaireComposite && governedByOperatorCommand(f, i))
            marked = false;
        if (!marked) {
            ++i;
            continue;
        }
        const bool function = k == ot_OpUnaire || k == ot_OpUnaireComposite;
        if (isTable(f, i)) {
            a.TextAdded = true;
            const TObjetType next = last ? ot_None : kind(f, i + 1);
            if (last || (next != ot_Constante && next != ot_ConstanteRef &&
                         next != ot_ConstanteComposite && next != ot_Variable)) {
                insertPair(f, i + 1, t.RowOpenBracket, t.RowCloseBracket, true);
            } else {
                insertBracket(f, i + 1, t.RowOpenBracket, true);
                insertBracket(f, i + 3, t.RowCloseBracket, true);
            }
        } else if (k == ot_Command && !last && kind(f, i + 1) != ot_Text) {
            // A command whose argument is not a quoted text runs without one.
            insertPair(f, i + 1, t.RowOpenParen, t.RowCloseParen, false);
        } else {
            if (function)
                a.TextAdded = true;
            if (last) {
                insertPair(f, i + 1, t.RowOpenParen, t.RowCloseParen, function);
            } else {
                insertBracket(f, i + 1, t.RowOpenParen, function);
                insertBracket(f, i + 3, t.RowCloseParen, function);
            }
        }
        i += 4;
    }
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
// anything else it is computed as 0 - x.
bool foldSigns(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = table();
    const auto insertZero = [&f, &t](int pos) {
        f.InsertToken(pos, f.AddConstant(ComplexZero), ot_Constante, t.OperandPriority, 0,
                      QString(), 0, 0, 0, false, 0, or_Cons);
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < f.TokenCount && !changed; ++i) {
            const bool minus = isRow(f, i, t.RowMinus);
            if (!minus && !isRow(f, i, t.RowPlus))
                continue;
            const int n = f.TokenCount;
            const bool last = i == n - 1;
            const bool unary = !last && (i == 0 || isOpening(f, i - 1) || isSemicolon(f, i - 1));
            if (!unary) {
                const bool afterFunction =
                    i > 0 && ((kind(f, i - 1) == ot_OpUnaire && !isClosing(f, i - 1)) ||
                              (kind(f, i - 1) == ot_OpUnaireComposite &&
                               f.TokenMaxArgs[std::size_t(i - 1)] > 0));
                if (afterFunction || last || isRow(f, i + 1, t.RowCloseParen))
                    return signError(a, i);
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
                insertZero(i);
                changed = true;
                continue;
            }
            if (minus)
                value = TComplexData(-value.Real, -value.Imaginary);
            if (i >= 2 && isRow(f, i - 1, t.RowOpenBracket) && kind(f, i - 2) == ot_Tableau)
                return signError(a, i); // a table index is never negative
            a.FoldValue = value;
            const QString text = f.TokenTexts[i] + f.TokenTexts[i + 1];
            f.DeleteToken(i + 1);
            f.DeleteToken(i);
            f.InsertToken(i, f.AddConstant(a.FoldValue), ot_Constante, t.OperandPriority, 0, text,
                          0, 0, 0, false, 0, or_Cons);
            changed = true;
        }
    }
    return true;
}

// An empty argument place receives a default: 0, or the one-element table after a function
// that takes tables.
void fillEmptyArguments(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = table();
    if (f.TokenCount < 2)
        return;
    for (int i = 0; i + 1 < f.TokenCount; ++i) {
        const bool open = isOpening(f, i) || isSemicolon(f, i);
        const bool close = isClosing(f, i + 1) || isSemicolon(f, i + 1);
        if (!open || !close)
            continue;
        if (i > 0 && kind(f, i - 1) == ot_Command && !isRow(f, i - 1, t.RowOpenFileTab) &&
            f.TokenResults[std::size_t(i - 1)] != or_Graph)
            continue;
        if (i == 0 || f.TokenTabArgs[std::size_t(i - 1)] == 0) {
            f.InsertToken(i + 1, f.AddConstant(ComplexZero), ot_Constante, t.OperandPriority, 0,
                          QStringLiteral("0"), 0, 0, 0, true, 0, or_Cons);
            a.TextAdded = true;
        } else {
            // The entry goes on to be evaluated with this table; no text is shown as added.
            const TTokenPointer p = f.AddTable(a.ZeroTable ? *a.ZeroTable
                                                           : TDynVarArray(ComplexZero));
            f.InsertToken(i + 1, p, ot_Tableau, t.OperandPriority, 0, QStringLiteral("Table[0]"),
                          0, 0, 0, true, 0, or_Tab);
        }
        ++i;
    }
}

bool allTrue(const TBoolArray &marks)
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
    const TOperatorTable &t = table();
    for (int i = 0; i < n; ++i) {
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
                       !isOperand(kind(f, i + 1)) && !governedByOperatorCommand(f, i)) {
                wrong(i);
            }
        } else if (k == ot_OpUnaire && f.TokenMaxArgs[u] < 0) {
            if (first || !(isRow(f, i - 1, t.RowCloseParen) || isOperand(kind(f, i - 1))))
                wrong(i);
        }
    }
    const bool tokensRight = allTrue(a.TokenMarks);
    for (int i = 0; i < n; ++i)
        if (!a.BracketMarks[std::size_t(i)])
            a.TokenMarks[std::size_t(i)] = false;
    a.TokensOk = allTrue(a.TokenMarks);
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
    SetBusyCursor(crDefault, crHourGlass);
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
    SetBusyCursor(crHourGlass, crDefault);
}

} // namespace

void ComputeLevels(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const TOperatorTable &t = table();
    const int n = f.TokenCount;
    a.BaseLevels.assign(std::size_t(n), 0);
    a.DepthLevels.assign(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        a.BaseLevels[std::size_t(i)] =
            TokenPriority(f.TokenPointers[std::size_t(i)], f.TokenKinds[std::size_t(i)]);
    // Tokens between a pair of brackets stand 6 deeper than the pair; a closing bracket stands
    // at the outer level, the last token at 0.
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        if (isOpening(f, i))
            depth += rowPriority(t.RowOpenParen);
        if (isClosing(f, i)) {
            depth += rowPriority(t.RowCloseParen);
            if (i != n - 1)
                a.DepthLevels[std::size_t(i)] = depth;
        }
        if (i + 1 < n - 1)
            a.DepthLevels[std::size_t(i + 1)] = depth;
    }
    for (int i = 0; i < n; ++i)
        f.TokenLevels[std::size_t(i)] = a.BaseLevels[std::size_t(i)] + a.DepthLevels[std::size_t(i)];
}

bool RunCompilationPasses(EntryAnalysis &a)
{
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
