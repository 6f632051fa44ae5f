// Set-up of an analysis, the character scan, the split at "=", the definition head with the
// temporary operator rows of its formal arguments, the two lexer calls and the check that every
// formal argument is used.
#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/hosts/entryeditor.h"
#include "language/entry/memorisecandidate.h"
#include "language/optable/namecheck.h"
#include "values/evalstate.h"

#include <algorithm>

namespace jorvane {

TMemoriseCandidate &memoriseCandidate(int windowNumber)
{
    static std::array<TMemoriseCandidate, 8> candidates;
    return candidates[std::size_t(windowNumber >= 1 && windowNumber <= 6 ? windowNumber : 7)];
}

namespace {

constexpr int MaxFormalArguments = 500;

QString headSyntaxError()
{
    return QStringLiteral("erreur de syntaxe");
}

bool isHeadQuote(QChar c)
{
    return c == QLatin1Char('"') || c.unicode() == 171 || c.unicode() == 187;
}

// The window numbers that own a memorise command: the graph windows and the calculator.
bool hasMemoriseCommand(TEntrySource s)
{
    return s == TEntrySource::Graph2D || s == TEntrySource::Calculator ||
           s == TEntrySource::Graph3D;
}

QString operatorName(int row)
{
    const TOperatorTable &t = operatorTable();
    return t.validRow(row) ? t.OpStringNames[row] : QString();
}

// Highest code in use within a code range, or the range's start minus one.
int highestCode(int block)
{
    return NextUserCode(block) - 1;
}

// An empty line: the window's current history entry is erased (only line breaks: nothing).
void eraseCurrentEntry(const EntryAnalysis &a)
{
    if (!a.EntryText.isEmpty())
        return;
    const TEntryLists &lists = entryLists();
    const auto notBeyondLast = [](int index, const QStringList &texts) {
        return index >= 0 && index < texts.size();
    };
    if (a.Source == TEntrySource::Calculator) {
        ICalculatorHost *host = calculatorHost();
        if (!host)
            return;
        if (notBeyondLast(lists.CurrentEntryIndex, lists.EntryTexts))
            host->TBItemEffacerEntreeCoursClick();
        else
            host->Edit3().Clear();
        return;
    }
    bool current = false;
    switch (a.WindowNumber) {
    case 1: current = notBeyondLast(lists.Graph2DEntryIndex, lists.Graph2DEntryTexts); break;
    case 2:
        current = notBeyondLast(lists.Graph2DCloneEntryIndex, lists.Graph2DCloneEntryTexts);
        break;
    case 5: current = notBeyondLast(lists.Graph3DEntryIndex, lists.Graph3DEntryTexts); break;
    case 6:
        current = notBeyondLast(lists.Graph3DCloneEntryIndex, lists.Graph3DCloneEntryTexts);
        break;
    default: break;
    }
    if (current)
        if (IAnalysisWindows *w = analysisWindows())
            w->TBItemEffacerEntreeCoursClick(a.WindowNumber);
}

// The character scan: line breaks dropped, quoted texts followed, the imaginary unit written
// twice read as a product (outside quoted texts only: a text is kept as typed), the equals
// signs outside quotes counted.
void scanCharacters(EntryAnalysis &a)
{
    const TOperatorTable &t = operatorTable();
    const QString equal = operatorName(t.RowEqual).left(1);
    const QString unit = evalState().ComplexNumberString;
    const QString twice = (unit + unit).toLower();
    const QString &text = a.EntryText;
    a.BodyChars.reserve(text.size());
    a.EntryChars.reserve(text.size());
    a.CharMarks.reserve(std::size_t(text.size()));
    const auto append = [&a](QChar c) {
        a.BodyChars.append(c);
        a.EntryChars.append(c);
        a.CharMarks.push_back(true);
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (isHeadQuote(c))
            a.InQuotes = !a.InQuotes;
        // The two characters from here, in lower case, against the unit written twice (compared
        // character by character: no string is made for every character of a long line).
        const bool pair = twice.size() == 2 && i + 1 < text.size()
                          && text.at(i).toLower() == twice.at(0)
                          && text.at(i + 1).toLower() == twice.at(1);
        append(c);
        if (!a.InQuotes && !unit.isEmpty() && pair)
            append(QLatin1Char('*'));
        if (!a.InQuotes && equal.size() == 1 && c == equal.at(0)) {
            // The "*" of a product is never an equals sign: the sign is the element appended
            // for this character.
            a.EqualPos = int(a.EntryChars.size()) - 1;
            ++a.EqualCount;
        }
    }
}

// The split at "=": head and body.
void splitAtEqual(EntryAnalysis &a)
{
    a.AnalysisError.clear();
    const int n = int(a.EntryChars.size());
    if (a.EqualCount >= 1 && (a.EqualPos == 0 || a.EqualPos == n - 1 || a.EqualCount >= 2)) {
        a.Ok = false;
        a.CharMarks[std::size_t(a.EqualPos)] = false;
        a.AnalysisError = headSyntaxError();
    }
    a.Head.clear();
    // Character by character, as typed; outside ASCII a character may lower to two.
    for (int i = 0; a.EqualCount >= 1 && i < a.EqualPos; ++i) {
        const QChar c = a.EntryChars.at(i);
        if (c.unicode() < 0x80)
            a.Head += c.toLower();
        else
            a.Head += QString(c).toLower();
    }
    if (a.EqualCount == 1 && a.Ok) {
        // The name is checked without its blanks, as the lexer will read it ("sin (x)" is sin).
        QString name;
        std::vector<int> positions;
        for (int i = 0; i < a.Head.size(); ++i)
            if (a.Head.at(i) != QLatin1Char(' ')) {
                name += a.Head.at(i);
                positions.push_back(i);
            }
        TBoolArray marks(positions.size(), true);
        QString message;
        CheckOperatorName(name, marks, a.Ok, message, true, true);
        for (std::size_t k = 0; k < positions.size() && k < marks.size(); ++k)
            a.CharMarks[std::size_t(positions[k])] = marks[k];
        if (!a.Ok)
            a.AppendError(message);
    }
    if (a.EqualCount >= 1) {
        a.BodyChars = a.EntryChars.mid(a.EqualPos + 1);
        a.Body = a.BodyChars;
        a.HeadChars.clear();
        a.HeadChars.reserve(a.Head.size());
        for (QChar c : a.Head)
            a.HeadChars.append(QString(c));
        a.HeadCharsCopy = a.HeadChars;
    } else {
        a.Body = a.BodyChars;
    }
}

// The function head: name, then the formal arguments between parentheses separated by
// semicolons. Builds the temporary rows (the function's, then one per argument, named "@" and
// the argument so that only a definition's own lexing reads them) and appends them at once.
void readFunctionHead(EntryAnalysis &a)
{
    const QStringList &h = a.HeadChars;
    const int n = int(h.size());
    const auto fail = [&a](std::initializer_list<int> positions, const QString &message) {
        for (int p : positions)
            if (p >= 0 && std::size_t(p) < a.CharMarks.size())
                a.CharMarks[std::size_t(p)] = false;
        a.Ok = false;
        a.AppendError(message);
    };
    a.TempRows = 0;
    if (n == 0 || h.last() != QStringLiteral(")"))
        fail({n - 1}, headSyntaxError());

    // The name, up to the first "(" while nothing is wrong; every ")" before it is an error.
    QString name;
    int open = -1;
    for (int p = 0; p < n; ++p) {
        const QString &c = h.at(p);
        if (c == QStringLiteral(")")) {
            fail({p}, headSyntaxError());
        } else if (a.Ok) {
            if (c == QStringLiteral("(")) {
                open = p;
                break;
            }
            if (c != QStringLiteral(" "))
                name += c;
        }
    }
    if (name.isEmpty() || !a.Ok)
        return;

    const int highestFirst = highestCode(0);
    const int highestLast = highestCode(5);
    TOperatorRowText function;
    function.Name = name;
    function.Code = highestFirst + 1;
    function.Priority = 5;
    function.Kind = 0;
    function.Result = QStringLiteral("c");
    std::vector<TOperatorRowText> rows{function};
    a.OperatorName = name;

    // The formal arguments, from the opening bracket on.
    QString argument;
    std::vector<int> positions; // of the argument's characters in the head
    bool closed = false;
    for (int p = open; p >= 0 && p < n && a.Ok; ++p) {
        const QString &c = h.at(p);
        const QString next = p + 1 < n ? h.at(p + 1) : QString();
        if (closed) {
            // Nothing follows the bracket that closes the list ("p(x))", "p(x)y)").
            fail({p}, headSyntaxError());
            break;
        }
        if (c == QStringLiteral(";") &&
            (next == QStringLiteral(";") || next == QStringLiteral(")") ||
             next == QStringLiteral("("))) {
            fail({p, p + 1}, QStringLiteral("argument formel manquant"));
            break;
        }
        if (p == open) {
            // "()" and a list that starts with ";" lack an argument.
            if (next == QStringLiteral(")") || next == QStringLiteral(";"))
                fail({p, p + 1}, QStringLiteral("argument formel manquant"));
            else if (next == QStringLiteral("("))
                fail({p + 1}, headSyntaxError());
            continue;
        }
        if (c != QStringLiteral(";") && c != QStringLiteral(")")) {
            // Blanks between the arguments are not part of their names.
            if (c != QStringLiteral(" ")) {
                argument += c;
                positions.push_back(p);
            }
            continue;
        }
        // The argument is complete.
        TBoolArray marks(std::size_t(argument.size()), true);
        bool argumentOk = true;
        QString message;
        if (!argument.isEmpty())
            CheckOperatorName(argument, marks, argumentOk, message, false, false);
        const auto markArgument = [&](bool value) {
            for (std::size_t k = 0; k < positions.size(); ++k)
                a.CharMarks[std::size_t(positions[k])] = value ? bool(marks[k]) : false;
        };
        if (a.FormalArgs.contains(argument)) {
            markArgument(false);
            fail({}, QStringLiteral("argument formel dupliqué"));
        } else if (!argumentOk) {
            markArgument(true);
            fail({}, message);
        } else if (argument == a.OperatorName) {
            markArgument(false);
            fail({}, QStringLiteral("l'opérateur %1 ne peut pas avoir le nom de l'un de ses "
                                    "arguments formels")
                         .arg(argument));
        } else if (!argument.isEmpty()) {
            a.FormalArgs.append(argument);
            const int count = int(rows.size()); // the argument's rank from 1
            if (count > MaxFormalArguments) {
                markArgument(false);
                fail({}, QStringLiteral("trop d'arguments formels (max=%1)")
                             .arg(FormatInteger(MaxFormalArguments)));
            }
            TOperatorRowText row;
            row.Name = QStringLiteral("@") + argument;
            row.Code = highestLast + count + 1;
            row.Priority = 5;
            row.Kind = 0;
            row.Result = QStringLiteral("c");
            rows.push_back(row);
            ++rows.front().MinArgs;
            ++rows.front().MaxArgs;
            rows.front().Kind = 1;
        }
        argument.clear();
        positions.clear();
        closed = c == QStringLiteral(")");
    }

    AppendOperatorRows(rows, TOpFunction());
    a.TempRows = int(rows.size());
    BuildOperatorNamesByLength();
}

// Hands the analysis's state to the lexer and takes back what it changed.
void lex(EntryAnalysis &a, CFcomposite &target, const QString &chars, int mode,
         const QString &all)
{
    a.Lex.ErrorText = a.AnalysisError;
    a.Lex.EntryValid = a.Ok;
    a.Lex.HeadFlags = a.CharMarks;
    a.Lex.EqualPos = a.EqualPos;
    a.Lex.FormalArgCount = std::max(0, a.TempRows - 1);
    a.Lex.FirstFormalRow = a.TempRows >= 2 ? a.FirstTempRow + 1 : -1;
    LexEntry(target, chars, mode, a.LexFailed, all, a.Lex);
    a.AnalysisError = a.Lex.ErrorText;
    a.Ok = a.Lex.EntryValid;
}

// Removes from MissingArgs the formal arguments used by the tokens of f.
void markUsedArguments(EntryAnalysis &a, const CFcomposite &f, bool nested)
{
    for (int i = 0; i < f.TokenCount; ++i) {
        const auto u = std::size_t(i);
        if (f.TokenKinds[u] == ot_FormalVariable) {
            const auto it = std::find(a.MissingArgs.begin(), a.MissingArgs.end(),
                                      f.TokenFormalIndices[u]);
            if (it != a.MissingArgs.end())
                a.MissingArgs.erase(it);
        } else if (!nested && f.TokenKinds[u] == ot_CFcomposite) {
            if (const CFcomposite *d = f.TokenDefinition(i))
                markUsedArguments(a, *d, true);
        }
    }
}

QString formalName(const EntryAnalysis &a, int k)
{
    return k >= 0 && k < a.FormalArgs.size() ? a.FormalArgs.at(k) : QString();
}

// The formal arguments refused (position, message) go red in the head, each with its message,
// and the analysis ends.
bool refuseFormalArguments(EntryAnalysis &a, const std::vector<std::pair<int, QString>> &refused)
{
    a.TokensOk = false;
    if (a.HeadTokenMarks.size() < std::size_t(a.Head.size()))
        a.HeadTokenMarks.resize(std::size_t(a.Head.size()), true);
    for (const auto &[k, message] : refused) {
        const std::size_t mark = std::size_t(2 * k + 2);
        if (mark < a.HeadTokenMarks.size())
            a.HeadTokenMarks[mark] = false;
        a.AppendError(message);
    }
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    return ReportHeadError(a, a.AnalysisError);
}

// Every formal argument must occur in the body.
bool checkArgumentsUsed(EntryAnalysis &a)
{
    if (a.TempRows < 2)
        return true;
    a.TokensOk = true;
    markUsedArguments(a, *a.Compiled, false);
    if (a.HeadTokenMarks.size() < std::size_t(a.Head.size()))
        a.HeadTokenMarks.resize(std::size_t(a.Head.size()), true);
    if (!a.MissingArgs.empty()) {
        std::vector<std::pair<int, QString>> refused;
        for (int k : a.MissingArgs)
            refused.emplace_back(k, QStringLiteral("l'argument %1 est absent de la définition de %2")
                                        .arg(formalName(a, k), a.OperatorName));
        return refuseFormalArguments(a, refused);
    }
    if (hasMemoriseCommand(a.Source))
        memoriseCandidate(a.WindowNumber).HasArgs = true;
    a.ArgumentsAllUsed = true;
    return true;
}

// The formal arguments that occur in f or below it as themselves.
void markReachedArguments(const CFcomposite &f, std::vector<bool> &reached)
{
    std::vector<const CFcomposite *> pending{&f};
    while (!pending.empty()) {
        const CFcomposite &g = *pending.back();
        pending.pop_back();
        for (int i = 0; i < g.TokenCount; ++i) {
            const auto u = std::size_t(i);
            const int k = g.TokenFormalIndices[u];
            if (g.TokenKinds[u] == ot_FormalVariable && k >= 0 && std::size_t(k) < reached.size())
                reached[std::size_t(k)] = true;
            else if (g.TokenKinds[u] == ot_CFcomposite)
                if (const CFcomposite *d = g.TokenDefinition(i))
                    pending.push_back(d);
        }
    }
}

} // namespace

bool CheckFormalsReachBody(EntryAnalysis &a)
{
    if (!a.ArgumentsAllUsed || !a.Compiled)
        return true;
    // The expression arguments go into nested functions on a copy, as the compilation puts
    // them later; when they would not fit, the compilation says so.
    const CFcomposite &body = *a.Compiled;
    int nested = body.NestedCount;
    for (int i = 0; i < body.TokenCount; ++i)
        if (body.TokenKinds[std::size_t(i)] == ot_OpUnaire)
            nested += std::max(0, int(body.TokenExprArgs[std::size_t(i)]));
    if (nested == body.NestedCount || nested > MaxNestedFunctions)
        return true;
    CFcomposite compiled;
    compiled.CopyTokens(&body);
    RemoveParentheses(compiled);
    std::vector<TReboundFormal> rebound;
    if (!ExtractExpressionArguments(compiled, &rebound) || rebound.empty())
        return true;
    // A formal argument every use of which an operator takes as its own variable never gets
    // the value a call gives it: the call would drop it and shift the others.
    std::vector<bool> reached(std::size_t(a.FormalArgs.size()), false);
    markReachedArguments(compiled, reached);
    std::vector<std::pair<int, QString>> refused;
    for (const TReboundFormal &r : rebound) {
        const int k = r.FormalIndex;
        if (k < 0 || std::size_t(k) >= reached.size() || reached[std::size_t(k)])
            continue;
        reached[std::size_t(k)] = true; // one message for each argument
        refused.emplace_back(k, QStringLiteral("l'argument %1 de %2 est pris par %3 comme sa propre variable")
                                    .arg(formalName(a, k), a.OperatorName,
                                         RemoveSpaces(r.OperatorText).toLower()));
    }
    if (refused.empty())
        return true;
    std::sort(refused.begin(), refused.end(),
              [](const auto &p, const auto &q) { return p.first < q.first; });
    a.ArgumentsAllUsed = false;
    if (hasMemoriseCommand(a.Source))
        memoriseCandidate(a.WindowNumber).HasArgs = false;
    a.AnalysisError.clear();
    return refuseFormalArguments(a, refused);
}

bool AnalyseHeadAndLex(EntryAnalysis &a)
{
    TOperatorTable &t = operatorTable();
    // Set-up.
    a.FirstTempRow = t.rowCount();
    a.ResultCode = -1;
    evalState().clearErrors();
    a.ZeroTable = std::make_unique<TDynVarArray>();
    a.ZeroTable->AppendChild(TDynVarArray(ComplexZero));
    // A graph window owns the function compiled from its entry.
    IFunctionOwner *owner = nullptr;
    if (a.Source == TEntrySource::Graph2D || a.Source == TEntrySource::Graph3D)
        if (IAnalysisWindows *w = analysisWindows())
            owner = w->FunctionOwner(a.context());
    a.Compiled.reset(new CFcomposite(owner));
    if (hasMemoriseCommand(a.Source))
        memoriseCandidate(a.WindowNumber).reset();
    if (!busyState().OperatorFileLoading)
        a.Busy.raise();
    BuildOperatorNamesByLength();

    scanCharacters(a);
    splitAtEqual(a);

    // An empty line erases the window's current entry.
    if (a.EntryChars.isEmpty() && a.Ok) {
        eraseCurrentEntry(a);
        return false;
    }

    // The kind of definition, from the brackets of the head.
    a.HeadTokenMarks.clear();
    a.LexFailed = false;
    const auto headHas = [&a](int rowA, int rowB) {
        const QString first = operatorName(rowA), second = operatorName(rowB);
        return (!first.isEmpty() && a.Head.contains(first)) ||
               (!second.isEmpty() && a.Head.contains(second));
    };
    const bool definition = a.Ok && a.EqualCount == 1;
    const bool hasSquare = definition && headHas(t.RowOpenBracket, t.RowCloseBracket);
    const bool hasRound = definition && headHas(t.RowOpenParen, t.RowCloseParen);
    if (hasSquare && hasRound) {
        a.TokenMarks.assign(std::size_t(a.Head.size()), false);
        return false;
    }
    if (hasSquare || hasRound) {
        a.CharMarks.assign(std::size_t(a.Head.size()), a.Ok);
        if (hasRound)
            readFunctionHead(a);
        if (a.TempRows >= 2)
            for (int k = 0; k <= a.TempRows - 2; ++k)
                a.MissingArgs.push_back(k);
        a.HeadFunction.reset(new CFcomposite());
        lex(a, *a.HeadFunction, a.HeadChars.join(QString()), 1, a.HeadCharsCopy.join(QString()));
        a.HeadTokenMarks.assign(a.Lex.TokenValid.begin(), a.Lex.TokenValid.end());
    }
    lex(a, *a.Compiled, a.BodyChars, 0, a.EntryChars);
    if (a.LexFailed)
        return false;
    a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    return checkArgumentsUsed(a);
}

} // namespace jorvane
