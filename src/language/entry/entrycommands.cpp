// The command pass of the analysis: every command of the line (table files and viewers, graph
// drawing, the management of stored operators) runs once, here, and its call is replaced by one
// constant or table token that holds its result and keeps the call's text.
#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/hosts/graphhost.h"
#include "language/optable/namecheck.h"
#include "language/optable/oplookup.h"
#include "operators/operatorcall.h"
#include "operators/tablehost.h"
#include "values/evalstate.h"

#include <algorithm>

namespace jorvane {

namespace {

QString syntaxError() { return QStringLiteral("erreur de syntaxe"); }
QString missingArguments() { return QStringLiteral("argument(s) manquant(s)"); }
QString tooManyArguments() { return QStringLiteral("trop d'arguments"); }
QString emptyArgument() { return QStringLiteral("argument vide"); }
QString tableExpected()
{
    return QStringLiteral("argument dont le résultat est un tableau attendu");
}

bool isQuoteChar(QChar c)
{
    // The straight quote and both angle quotes are treated alike: any of them counts at either end
    // of a text.
    return c == QLatin1Char('"') || c == QChar(0x00AB) || c == QChar(0x00BB);
}
bool beginsWithQuote(const QString &text)
{
    return !text.isEmpty() && isQuoteChar(text.front());
}
bool endsWithQuote(const QString &text)
{
    return !text.isEmpty() && isQuoteChar(text.back());
}

// The call of the command at I: where its brackets are and the token ranges of its arguments.
struct TCommandCall {
    int Command = 0;
    int Close = -1; // the call's ")", -1 for a call without brackets
    std::vector<std::pair<int, int>> Args; // first and last token; first > last when empty
    // Last token of the call, which is the command itself when there are no brackets.
    int end() const { return Close >= 0 ? Close : Command; }
};

// Walks the tokens once from left to right. Each command method takes the position by reference
// and follows the same path: split the call, check and evaluate the arguments, invoke the handler,
// put one operand in place of the call and move the position past it. On failure it returns false,
// with the guilty tokens marked and AnalysisError set, and the call stays as typed.
class TCommandPass {
public:
    explicit TCommandPass(EntryAnalysis &a) : a_(a), f_(*a.Compiled), t_(operatorTable()) {}
    bool Run();

private:
    EntryAnalysis &a_;
    CFcomposite &f_;
    const TOperatorTable &t_;
    bool leave_ = false; // quotes were added: the pass ends without error

    // ---- Marks and messages.
    bool fail(const QString &message)
    {
        a_.AnalysisError = message;
        return false;
    }
    void mark(int i)
    {
        if (i >= 0 && std::size_t(i) < a_.TokenMarks.size())
            a_.TokenMarks[std::size_t(i)] = false;
    }
    void markRange(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            mark(i);
    }
    void markArgument(const TCommandCall &c, int k)
    {
        // An empty argument has no token of its own. Its `first` is then the ";" or ")" that ends
        // it, and that token is marked instead.
        const auto [first, last] = c.Args[std::size_t(k)];
        if (first <= last)
            markRange(first, last);
        else
            mark(first);
    }
    void markArgumentsFrom(const TCommandCall &c, int k)
    {
        for (int j = k; j < int(c.Args.size()); ++j)
            markArgument(c, j);
    }
    // Needed after each insertion or deletion of tokens: the marks go by token position, so the
    // old ones would no longer match in number or place.
    void resetMarks() { a_.TokenMarks.assign(std::size_t(f_.TokenCount), true); }
    // A failed handler: its message as the window shows it.
    bool handlerFailed(int command)
    {
        mark(command);
        return fail(ErrorDisplayText(evalState().ErrorText));
    }

    // ---- Tokens.
    bool isOpenParen(int i) const
    {
        // The text is compared as well as the row, so another opening token that shares this row
        // does not start an argument list.
        return TokenIsRow(f_, i, t_.RowOpenParen) && f_.TokenTexts[i] == QLatin1String("(");
    }
    bool isCloseParen(int i) const { return TokenIsRow(f_, i, t_.RowCloseParen); }
    bool isSemicolon(int i) const { return TokenIsRow(f_, i, t_.RowSemicolon); }
    int rowPriority(int row) const
    {
        return t_.validRow(row) && std::size_t(row) < t_.OpPriority.size()
                   ? t_.OpPriority[std::size_t(row)]
                   : 0;
    }
    QString rangeText(int first, int last) const
    {
        QString text;
        for (int i = std::max(first, 0); i <= last && i < f_.TokenCount; ++i)
            text += f_.TokenTexts[i];
        return text;
    }
    QString argText(const TCommandCall &c, int k) const
    {
        return rangeText(c.Args[std::size_t(k)].first, c.Args[std::size_t(k)].second);
    }
    QString callText(const TCommandCall &c) const { return rangeText(c.Command, c.end()); }
    void insertQuote(int pos)
    {
        // The quote becomes a token of its own, so every token from `pos` on moves up by one and
        // positions held by the caller must be adjusted.
        f_.InsertToken(pos, TTokenPointer::Nil(), ot_Text, 5, 0, QStringLiteral("\""), 0, 0, 0,
                       true, 0, or_None);
    }
    // Token I becomes an operand: a table or a constant of the function's stores.
    void makeOperand(int i, TTokenPointer p, TObjetType kind, TObjetRes result,
                     const QString &text)
    {
        // The argument counts go to zero because an operand takes none. The token's level is left
        // as it is, so the operand keeps the command's place in the expression.
        const auto k = std::size_t(i);
        f_.TokenPointers[k] = p;
        f_.TokenKinds[k] = kind;
        f_.TokenResults[k] = result;
        f_.TokenMinArgs[k] = 0;
        f_.TokenMaxArgs[k] = 0;
        f_.TokenExprArgs[k] = 0;
        f_.TokenTabArgs[k] = 0;
        f_.TokenTexts[k] = text;
    }
    void makeTableToken(int i, const TDynVarArray &table, const QString &text)
    {
        makeOperand(i, f_.AddTable(table), ot_Tableau, or_Tab, text);
    }
    void makeConstantToken(int i, const TComplexData &value, const QString &text)
    {
        makeOperand(i, f_.AddConstant(value), ot_Constante, or_Cons, text);
    }
    // Deletes the tokens of the call after the command itself.
    void deleteBracketsAndArguments(const TCommandCall &c)
    {
        // With the command at 3 and its ")" at 7, four tokens are deleted from position 4. Without
        // brackets the count is 0.
        f_.DeleteTokenRange(c.Command + 1, c.end() - c.Command);
    }
    // The whole call becomes one constant token holding CommandValue, marked as inserted.
    void replaceByConstant(const TCommandCall &c, const QString &text)
    {
        // Read before the deletion, which removes the token that carries it. The constant then
        // stands at the same bracket level as the command did.
        const int level = f_.TokenLevels[std::size_t(c.Command)];
        f_.DeleteTokenRange(c.Command, c.end() - c.Command + 1);
        f_.InsertToken(c.Command, f_.AddConstant(a_.CommandValue.ToComplex()), ot_Constante,
                       level, 0, text, 0, 0, 0, true, 0, or_Cons);
    }

    // ---- Steps.
    bool split(int i, bool bracketsOptional, TCommandCall &c);
    bool evaluateArgument(const TCommandCall &c, int k, TComplexData &value,
                          std::unique_ptr<TDynVarArray> &table);
    // The file-name variable of a file command's row (nullptr for any other row).
    QString *fileNameVariable(int row) const;
    static void setAnimationWindows(const EntryAnalysis &a);

    bool openFileTab(int &i);
    bool tableArgumentCommand(int &i, TOperatorHandlerId id);
    bool createVisualTab(int &i);
    bool drawingCommand(int &i, TOperatorHandlerId id);
    bool operatorCommand(int &i, TOperatorHandlerId id);
    bool operatorFileCommand(int &i, TOperatorHandlerId id, const TCommandCall &c);
    bool checkNameArgument(const TCommandCall &c, int k, const QString &text, int &row,
                           bool markBefore);
    bool isUserDefinedRow(int row) const;
};

// Finds the brackets and arguments of the call at `i` without changing any token. True does not
// mean that arguments exist: a command that is the last token is accepted even where brackets are
// required, so callers must test Args themselves.
bool TCommandPass::split(int i, bool bracketsOptional, TCommandCall &c)
{
    c = TCommandCall();
    c.Command = i;
    if (i >= f_.TokenCount - 1)
        return true;
    if (!isOpenParen(i + 1)) {
        if (bracketsOptional)
            return true;
        mark(i + 1);
        return fail(syntaxError());
    }
    // The call's ")" is the first one back at the level of the "(": levels grow by 6 for every
    // bracket that encloses a token.
    const int openPriority = rowPriority(t_.RowOpenParen);
    const int closePriority = rowPriority(t_.RowCloseParen);
    const int openLevel = f_.TokenLevels[std::size_t(i + 1)];
    int close = -1;
    for (int j = i + 2; j < f_.TokenCount; ++j)
        if (isCloseParen(j) && f_.TokenLevels[std::size_t(j)] + openPriority
                                   == openLevel + closePriority) {
            close = j;
            break;
        }
    // Where brackets are optional, an unclosed one is treated as if the call had none.
    if (close < 0) {
        if (bracketsOptional)
            return true;
        mark(f_.TokenCount - 1);
        return fail(syntaxError());
    }
    c.Close = close;
    if (close == i + 2)
        return true; // "()"
    // If the call's own brackets are at 0, its separators lie at 6 plus their priority, while
    // those inside a nested bracket lie at 12 plus it and do not split the arguments.
    const int semicolonLevel = openLevel - openPriority + 6 + rowPriority(t_.RowSemicolon);
    int first = i + 2;
    for (int j = i + 2; j <= close; ++j) {
        // With the command at 0, (1;2) gives the ranges 2-2 and 4-4. With (1;) the second range is
        // 4-3, where first > last shows that it is empty.
        if (j == close || (isSemicolon(j) && f_.TokenLevels[std::size_t(j)] == semicolonLevel)) {
            c.Args.emplace_back(first, j - 1);
            first = j + 1;
        }
    }
    return true;
}

// Evaluates argument `k` on its own and returns false with ErrorText set if that fails. A table
// result arrives in `table`; a null `table` means that the result is the number in `value`.
bool TCommandPass::evaluateArgument(const TCommandCall &c, int k, TComplexData &value,
                                    std::unique_ptr<TDynVarArray> &table)
{
    EvalState &st = evalState();
    value = ComplexZero;
    table.reset();
    const auto [first, last] = c.Args[std::size_t(k)];
    CFcomposite argument;
    // The work is done on a copy of the tokens, because the preparation steps that follow rewrite
    // the expression while the line itself must stay as typed.
    argument.CopyTokenRange(&f_, first, last);
    RemoveBrackets(argument);
    st.clearErrors();
    if (!ExtractExpressionArguments(argument)) {
        st.ErrorText = NestedLimitMessage();
        return false;
    }
    // Clears what the preparation left, so that the tests after the evaluation see only its own
    // errors.
    st.clearErrors();
    try {
        Evaluate(argument, ComplexZero, ComplexZero, ComplexZero, table, value);
    } catch (...) {
        table.reset();
        if (st.ErrorText.isEmpty())
            st.ErrorText = tableExpected();
    }
    // A numeric failure stops the evaluation as surely as an operator's: its value is not one.
    if (st.ErrorText.isEmpty() && !st.MathErrorText.isEmpty())
        st.ErrorText = st.MathErrorText;
    return st.ErrorText.isEmpty();
}

QString *TCommandPass::fileNameVariable(int row) const
{
    return row >= 0 && std::size_t(row) < t_.OpHandlerData.size()
               ? t_.OpHandlerData[std::size_t(row)]
               : nullptr;
}

// Tells the animation commands which window the line comes from. A graph entry selects the clone
// window when WindowNumber names it and the main one otherwise; other sources leave the previous
// setting untouched.
void TCommandPass::setAnimationWindows(const EntryAnalysis &a)
{
    int window = 0;
    switch (a.Source) {
    case TEntrySource::Calculator: window = 3; break;
    case TEntrySource::Graph2D: window = a.WindowNumber == gwClone2D ? gwClone2D : gwMain2D; break;
    case TEntrySource::Graph3D: window = a.WindowNumber == gwClone3D ? gwClone3D : gwMain3D; break;
    default: return;
    }
    commandAnimationWindows().SaveAnimationWindow = window;
    commandAnimationWindows().OpenAnimationWindow = window;
}

bool TCommandPass::isUserDefinedRow(int row) const
{
    if (!t_.validRow(row) || std::size_t(row) >= t_.OpPos.size())
        return false;
    const int code = t_.OpPos[std::size_t(row)];
    const auto &first = t_.OpCodeRanges[0];
    const auto &sixth = t_.OpCodeRanges[5];
    // Predefined entries occupy the start of each of the two code ranges, so a row belongs to the
    // user when its code lies beyond them. The first range is also tested against its upper end,
    // the sixth is not.
    return (code >= first.first + t_.LastBasicCode && code <= first.second)
           || code >= sixth.first + t_.ConstantCount;
}

// ---- openfile_tab

bool TCommandPass::openFileTab(int &i)
{
    TCommandCall c;
    if (!split(i, true, c))
        return false;
    QString fileName;
    if (c.Args.size() == 1) {
        auto [first, last] = c.Args[0];
        if (first <= last) {
            bool inserted = false;
            if (!beginsWithQuote(f_.TokenTexts[first])) {
                insertQuote(first);
                // The opening quote has pushed the argument up by one. An argument at 4 to 6 now
                // lies at 5 to 7, and its closing quote goes in at 8.
                ++last;
                inserted = true;
            }
            if (!endsWithQuote(f_.TokenTexts[last])) {
                insertQuote(last + 1);
                inserted = true;
            }
            // The file is not read in this round. The completed line is shown first, and on the
            // next run the quotes are found in place and the command goes through.
            if (inserted) {
                a_.TextAdded = true;
                resetMarks();
                leave_ = true;
                return true;
            }
        }
        fileName = RemoveQuoteMarks(argText(c, 0));
    } else if (c.Args.size() > 1) {
        markArgumentsFrom(c, 1);
        return fail(tooManyArguments());
    }
    setAnimationWindows(a_);
    evalState().clearErrors();
    TOperatorCall call(ohOpenfileTab);
    const QString texts[1] = {fileName};
    call.TextArgs = texts;
    InvokeOperatorHandler(ohOpenfileTab, call);
    // A handler that returns no table gives an empty one, so that CommandTable can be dereferenced
    // below.
    a_.CommandTable = call.ResultTable ? std::move(call.ResultTable)
                                       : std::make_unique<TDynVarArray>();
    // A failed load leaves the call as typed, so the entry box keeps the name the user gave.
    if (!evalState().ErrorText.isEmpty())
        return handlerFailed(i);
    // The handler leaves the name of the file it read; the command shows it from now on.
    QString *usedName = fileNameVariable(t_.RowOpenFileTab);
    if (usedName)
        *usedName = tableFileState().LastTableFileName;
    // The name shown comes from the row's variable after the load, not from what was typed, so the
    // line tells which file was really read.
    const QString text = f_.TokenTexts[i] + QStringLiteral("(\"")
                         + (usedName ? *usedName : QString()) + QStringLiteral("\")");
    deleteBracketsAndArguments(c);
    makeTableToken(i, *a_.CommandTable, text);
    a_.CommandTable.reset();
    resetMarks();
    ++i;
    return true;
}

// ---- voir_tab, writefile_tab

bool TCommandPass::tableArgumentCommand(int &i, TOperatorHandlerId id)
{
    // Brackets are required here, and exactly one argument that evaluates to a table. The command
    // passes that argument to its handler, and the handler's table takes the place of the call.
    TCommandCall c;
    if (!split(i, false, c))
        return false;
    if (c.Args.empty()) {
        // Empty brackets are marked as a pair. Without brackets only the command can be marked, as
        // it is then the last token.
        if (c.Close >= 0)
            markRange(i + 1, c.Close);
        else
            mark(i);
        return fail(missingArguments());
    }
    if (c.Args.size() > 1) {
        markArgumentsFrom(c, 1);
        return fail(tooManyArguments());
    }
    if (c.Args[0].first > c.Args[0].second) {
        markRange(i + 1, i + 2);
        return fail(tableExpected());
    }
    TComplexData value;
    std::unique_ptr<TDynVarArray> table;
    if (!evaluateArgument(c, 0, value, table)) {
        markArgument(c, 0);
        return fail(ErrorDisplayText(evalState().ErrorText));
    }
    if (!table) {
        markArgument(c, 0);
        return fail(tableExpected());
    }
    std::unique_ptr<TDynVarArray> result;
    const BusyState &busy = busyState();
    if (id == ohWritefileTab && (busy.DocumentLoading || busy.OperatorFileLoading)) {
        // Reading a document or an operator file never writes files: the line keeps the table.
        evalState().clearErrors();
        result = std::move(table);
    } else {
        setAnimationWindows(a_);
        evalState().clearErrors();
        TOperatorCall call(id);
        const TDynVarArray *tables[1] = {table.get()};
        // The call only refers to this local array and to the table that `table` still owns; both
        // outlive the handler's run.
        call.TableArgs = tables;
        const QString texts[1] = {argText(c, 0)};
        if (id == ohVoirTab)
            call.TextArgs = texts;
        InvokeOperatorHandler(id, call);
        result = call.ResultTable ? std::move(call.ResultTable)
                                  : std::make_unique<TDynVarArray>();
    }
    // Taken while the argument tokens still exist. After the deletion the same range would cover
    // other tokens.
    a_.CallText = callText(c);
    if (!evalState().ErrorText.isEmpty())
        return handlerFailed(i);
    deleteBracketsAndArguments(c);
    makeTableToken(i, *result, a_.CallText);
    resetMarks();
    ++i;
    return true;
}

// ---- create_visualtab

bool TCommandPass::createVisualTab(int &i)
{
    evalState().clearErrors();
    TOperatorCall call(ohCreateVisualtab);
    InvokeOperatorHandler(ohCreateVisualtab, call);
    if (!evalState().ErrorText.isEmpty())
        return handlerFailed(i);
    const TDynVarArray table = call.ResultTable ? *call.ResultTable : TDynVarArray();
    makeTableToken(i, table, f_.TokenTexts[i]);
    ++i;
    return true;
}

// ---- Drawing commands

bool TCommandPass::drawingCommand(int &i, TOperatorHandlerId id)
{
    // An entry that belongs to none of the three windows below, such as the calculator's, draws in
    // the main 2D window.
    int windowNumber = gwMain2D;
    switch (a_.WindowNumber) {
    case gwClone2D:
    case gwMain3D:
    case gwClone3D: windowNumber = a_.WindowNumber; break;
    default: break;
    }
    const int minArgs = std::clamp(int(f_.TokenMinArgs[std::size_t(i)]), 0, 4);
    // split accepts a command at the end of the line, so one that needs arguments has to be
    // refused here.
    if (i == f_.TokenCount - 1 && minArgs > 0) {
        mark(i);
        return fail(syntaxError());
    }
    TCommandCall c;
    if (!split(i, false, c))
        return false;
    std::vector<TComplexData> values;
    for (int k = 0; k < int(c.Args.size()); ++k) {
        TComplexData value;
        std::unique_ptr<TDynVarArray> table;
        if (c.Args[std::size_t(k)].first > c.Args[std::size_t(k)].second) {
            markArgument(c, k);
            return fail(missingArguments());
        }
        if (!evaluateArgument(c, k, value, table)) {
            markArgument(c, k);
            return fail(ErrorDisplayText(evalState().ErrorText));
        }
        values.push_back(value);
    }
    // Missing trailing arguments are filled with zeros: with a minimum of 3 and one value given,
    // the handler receives that value, 0 and 0. Extra values are passed on as they are.
    if (int(values.size()) < minArgs)
        values.resize(std::size_t(minArgs), ComplexZero);
    evalState().clearErrors();
    a_.CommandValue = TVariant(ComplexZero);
    IGraphWindow *window = graphWindow(windowNumber);
    // Without a window the handler is not invoked. The error then goes through the same ErrorText
    // test as one from the handler.
    if (!window) {
        OperatorError(OperatorHandlerName(id),
                      QStringLiteral("aucune fenêtre graphique n'est ouverte, commande non "
                                     "exécutée"));
    } else {
        TOperatorCall call(id, values);
        {
            TDrawingTargetScope target(window);
            InvokeOperatorHandler(id, call);
        }
        a_.CommandValue = TVariant(call.Result);
    }
    if (!evalState().ErrorText.isEmpty())
        return handlerFailed(i);
    a_.CallText = callText(c);
    // Reads CommandValue, which must therefore hold the result by now.
    replaceByConstant(c, a_.CallText);
    a_.EntryHasCommand = true;
    resetMarks();
    ++i;
    return true;
}

// ---- Operator management

bool TCommandPass::checkNameArgument(const TCommandCall &c, int k, const QString &text,
                                     int &row, bool markBefore)
{
    const QString name = RemoveQuoteMarks(text);
    row = SearchOperatorIndexWhole(name);
    if (row >= 0)
        return true;
    const int first = c.Args[std::size_t(k)].first;
    if (!name.isEmpty()) {
        markArgument(c, k);
        return fail(name + QStringLiteral(": opérateur inconnu"));
    }
    if (text.isEmpty()) {
        mark(first);
        // Includes the separator or bracket before the gap, so the place where the argument is
        // missing shows better.
        if (markBefore)
            mark(first - 1);
        return fail(missingArguments());
    }
    markArgument(c, k);
    return fail(emptyArgument());
}

// Handles the commands that erase, rename or describe an operator, and sends the two file commands
// on to operatorFileCommand. All checks come before the handler runs, so a refused line changes no
// operator.
bool TCommandPass::operatorCommand(int &i, TOperatorHandlerId id)
{
    const bool fileCommand = id == ohOpenfileOp || id == ohWritefileOp;
    if (!fileCommand && i == f_.TokenCount - 1
        && f_.TokenMinArgs[std::size_t(i)] + f_.TokenExprArgs[std::size_t(i)] > 0) {
        mark(i);
        return fail(syntaxError());
    }
    TCommandCall c;
    // Only the file commands may stand without brackets.
    if (!split(i, fileCommand, c))
        return false;
    if (fileCommand)
        return operatorFileCommand(i, id, c);

    const BusyState &busy = busyState();
    // Reading a document or an operator file must not erase or rename the user's operators.
    const bool suppressed = (id == ohEffacerOp || id == ohRenommerOp)
                            && (busy.DocumentLoading || busy.OperatorFileLoading);
    QString names[2];
    if (id == ohEffacerOp) {
        if (c.Args.empty()) {
            markRange(i + 1, i + 2);
            return fail(missingArguments());
        }
        if (c.Args.size() > 1) {
            markArgumentsFrom(c, 1);
            return fail(tooManyArguments());
        }
        int row = -1;
        // Existence is checked first, because isUserDefinedRow needs the row found here.
        if (!checkNameArgument(c, 0, argText(c, 0), row, false))
            return false;
        names[0] = RemoveQuoteMarks(argText(c, 0));
        if (!isUserDefinedRow(row)) {
            markArgument(c, 0);
            return fail(names[0]
                        + QStringLiteral(" ne peut être effacé: il s'agit d'un opérateur "
                                         "prédéfini"));
        }
    } else {
        if (c.Args.empty()) {
            markRange(i + 1, i + 2);
            return fail(missingArguments());
        }
        if (c.Args.size() == 1) {
            // Marks the closing bracket, where the second argument should begin, and the token
            // after it if there is one.
            markRange(c.Args[0].second + 1, c.Args[0].second + 2);
            return fail(missingArguments());
        }
        if (c.Args.size() > 2) {
            markArgumentsFrom(c, 2);
            return fail(tooManyArguments());
        }
        // The second argument is a text: quotes are added around it first.
        const auto [first2, last2] = c.Args[1];
        if (first2 <= last2 && !beginsWithQuote(f_.TokenTexts[first2])) {
            const bool closing = !endsWithQuote(f_.TokenTexts[last2]);
            // The closing quote goes in first, so that `first2` is still the right position for
            // the opening one.
            if (closing)
                insertQuote(last2 + 1);
            insertQuote(first2);
            a_.TextAdded = true;
            resetMarks();
            leave_ = true;
            return true;
        }
        const bool rename = id == ohRenommerOp;
        const QString text1 = RemoveBlanks(argText(c, 0)).toLower();
        // Names are compared in lower case and without blanks. A description is free text and
        // keeps both its case and its spaces.
        const QString text2 = rename ? RemoveBlanks(argText(c, 1)).toLower() : argText(c, 1);
        int row = -1;
        if (!checkNameArgument(c, 0, text1, row, true))
            return false;
        names[0] = RemoveQuoteMarks(text1);
        names[1] = RemoveQuoteMarks(text2);
        if (!isUserDefinedRow(row)) {
            mark(c.Args[0].first);
            return fail(names[0]
                        + (rename ? QStringLiteral(" ne peut être renommé: il s'agit d'un "
                                                   "opérateur prédéfini")
                                  : QStringLiteral(" ne peut être décrit: il s'agit d'un "
                                                   "opérateur prédéfini")));
        }
        if (rename) {
            // The new name must not belong to an existing operator. An empty one and one with
            // unsuitable characters get their own messages below.
            if (SearchOperatorIndexWhole(names[1]) >= 0) {
                markArgument(c, 1);
                return fail(names[1]
                            + QStringLiteral(" est le nom d'un opérateur déjà existant"));
            }
            if (names[1].isEmpty()) {
                if (text2.isEmpty()) {
                    mark(first2);
                    mark(first2 - 1);
                    return fail(missingArguments());
                }
                markArgument(c, 1);
                return fail(emptyArgument());
            }
            // One flag per character. The name is refused if the check as a whole fails or if a
            // single character is flagged.
            TBoolArray flags(std::size_t(names[1].size()), true);
            bool valid = true;
            QString reason;
            CheckOperatorName(names[1], flags, valid, reason, true, true);
            const bool refused =
                !valid || std::find(flags.begin(), flags.end(), false) != flags.end();
            if (refused) {
                markArgument(c, 1);
                return fail(QStringLiteral("nom d'opérateur non valide") + QStringLiteral(":")
                            + QStringLiteral(" ") + reason);
            }
        }
    }

    // Execution.
    evalState().clearErrors();
    // Stays the result when the command is suppressed, so the call is still replaced by a
    // constant, 0, with its text kept.
    a_.CommandValue = TVariant(ComplexZero);
    if (!suppressed) {
        TOperatorCall call(id);
        // Erasing takes the name alone; the other commands take the name and a second text.
        const int count = id == ohEffacerOp ? 1 : 2;
        call.TextArgs = std::span<const QString>(names, std::size_t(count));
        InvokeOperatorHandler(id, call);
        a_.CommandValue = TVariant(call.Result);
        if (!evalState().ErrorText.isEmpty())
            return handlerFailed(i);
    }
    a_.CallText = callText(c);
    // The text kept on the line is normalised in the same way as the two names given to the
    // handler.
    if (id == ohRenommerOp)
        a_.CallText = RemoveBlanks(a_.CallText).toLower();
    replaceByConstant(c, a_.CallText);
    resetMarks();
    a_.EntryHasCommand = true;
    ++i;
    return true;
}

// Loads or saves a file of operators. The file name may be left out, and here quotes need not be
// typed: they are taken off if present, and the text put back always has them.
bool TCommandPass::operatorFileCommand(int &i, TOperatorHandlerId id, const TCommandCall &c)
{
    if (c.Args.size() > 1) {
        markArgument(c, 1);
        return fail(tooManyArguments());
    }
    const QString fileName = c.Args.empty() ? QString() : RemoveQuoteMarks(argText(c, 0));
    const int row = id == ohOpenfileOp ? t_.RowOpenFileOp : t_.RowWriteFileOp;
    const BusyState &busy = busyState();
    // Reading a document or an operator file never writes files: the line keeps its text.
    const bool suppressed =
        id == ohWritefileOp && (busy.DocumentLoading || busy.OperatorFileLoading);
    setAnimationWindows(a_);
    evalState().clearErrors();
    a_.CommandValue = TVariant(ComplexZero);
    // A suppressed command shows the typed name. One that has run shows the name found in the
    // row's variable afterwards, or an empty one if the row has no such variable.
    QString shownName = fileName;
    if (!suppressed) {
        TOperatorCall call(id);
        const QString texts[1] = {fileName};
        call.TextArgs = texts;
        InvokeOperatorHandler(id, call);
        a_.CommandValue = TVariant(call.Result);
        if (!evalState().ErrorText.isEmpty())
            return handlerFailed(i);
        const QString *usedName = fileNameVariable(row);
        shownName = usedName ? *usedName : QString();
    }
    const QString name = f_.TokenTexts[i];
    deleteBracketsAndArguments(c);
    a_.CallText = name + QStringLiteral("(\"") + shownName + QStringLiteral("\")");
    // The command token is turned into the constant in place, unlike in replaceByConstant, which
    // deletes the whole call and inserts a new token.
    makeConstantToken(i, a_.CommandValue.ToComplex(), a_.CallText);
    resetMarks();
    a_.EntryHasCommand = true;
    ++i;
    return true;
}

bool TCommandPass::Run()
{
    int i = 0;
    // The loop does not advance by itself: each branch moves `i` past the operand it has made.
    // TokenCount is read again on every turn, because calls shrink to one token.
    while (i <= f_.TokenCount - 1) {
        if (f_.TokenKinds[std::size_t(i)] != ot_Command) {
            ++i;
            continue;
        }
        // The handler id and the result class are read before the dispatch, since the methods
        // overwrite both fields of the token.
        const TOperatorHandlerId id = f_.TokenPointers[std::size_t(i)].HandlerId();
        const TObjetRes result = f_.TokenResults[std::size_t(i)];
        bool ok = true;
        if (id == ohOpenfileTab)
            ok = openFileTab(i);
        else if (id == ohVoirTab || id == ohWritefileTab)
            ok = tableArgumentCommand(i, id);
        else if (id == ohCreateVisualtab)
            ok = createVisualTab(i);
        else if (result == or_Graph)
            ok = drawingCommand(i, id);
        else if (result != or_Op)
            ++i;
        else
            ok = operatorCommand(i, id);
        if (!ok)
            return false;
        // Quotes were inserted by the last command. Stopping now keeps the commands after it from
        // running on a line that has yet to be confirmed.
        if (leave_)
            return true;
    }
    return true;
}

} // namespace

TCommandAnimationWindows &commandAnimationWindows()
{
    // One shared instance for the whole program, written by setAnimationWindows just before a
    // handler is invoked.
    static TCommandAnimationWindows windows;
    return windows;
}

bool RunCommandPass(EntryAnalysis &a)
{
    // A line the analysis completed is shown first; its commands run once it is confirmed as
    // completed.
    if (!a.Compiled || a.TextAdded)
        return true;
    // The marks must match the tokens one to one before the pass starts. Existing marks are kept
    // and any new ones start as valid.
    if (a.TokenMarks.size() != std::size_t(a.Compiled->TokenCount))
        a.TokenMarks.resize(std::size_t(a.Compiled->TokenCount), true);
    TCommandPass pass(a);
    return pass.Run();
}

} // namespace jorvane
