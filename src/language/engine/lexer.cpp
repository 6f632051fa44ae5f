/*
 * Turns the typed text of an entry line into tokens appended to a compiled function. A first stage
 * cleans the text and marks its characters with the match that covers them: quoted text, an
 * operator name, a variable or a piece of a number. A second stage walks those marks, joins
 * neighbouring number pieces and appends one token per match, evaluating stored constants and
 * tables on the way where their value can stand for them. Both stages read the operator table, and
 * the complex unit held in evalState() decides what counts as part of a number. Recognition runs
 * to the end of the line even after an unknown character, because the error redraw colours the
 * whole entry from the marks.
 */
#include "language/engine/lexer.h"

#include "common/program/hugepages.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <unordered_map>
#include <vector>

namespace jorvane {

namespace {

// The split alphabet together with the complex unit it was made for. Built tells a cache that was
// never filled from one filled for an empty unit, which would otherwise compare equal.
struct AlphabetCache {
    QString Unit;
    QStringList Pieces;
    bool Built = false;
};

AlphabetCache &alphabetCache()
{
    static AlphabetCache cache;
    return cache;
}

// The three marks are interchangeable: a text opened by one of them is closed by the next mark of
// whichever kind.
bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QChar(0x00AB) || c == QChar(0x00BB);
}

} // namespace

// The pieces between bars, in the order they are tried: "e+" and "e-" stand before "e", since the
// first match wins and a leading "e" would leave the sign to be read as an operator. With the unit
// i the text is "|e+|e-|e|.|,|i|0|1|...|9|".
QString BuildNumberAlphabet()
{
    QString text = QStringLiteral("|e+|e-|e|.|,|") + evalState().ComplexNumberString;
    for (char d = '0'; d <= '9'; ++d) {
        text += QLatin1Char('|');
        text += QLatin1Char(d);
    }
    return text + QLatin1Char('|');
}

// Empty pieces come from the outer bars and from an empty unit. They have to go: an empty piece
// matches at every position with length 0, and the loops that advance by the length of the matched
// piece would then stand still.
QStringList SplitNumberAlphabet(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char('|'));
    pieces.removeAll(QString());
    return pieces;
}

// The list is rebuilt when the unit differs from the one it was made for. The reference stays
// valid, but its contents change on the first call after a change of unit, so piece indices must
// not be kept across one.
const QStringList &NumberAlphabetPieces()
{
    AlphabetCache &c = alphabetCache();
    const QString &unit = evalState().ComplexNumberString;
    if (!c.Built || c.Unit != unit) {
        c.Unit = unit;
        c.Pieces = SplitNumberAlphabet(BuildNumberAlphabet());
        c.Built = true;
    }
    return c.Pieces;
}

// Index of the first piece, in list order, that starts at the given place, or -1. With the unit i,
// "e+5" gives 0 at its start and "7" gives 13: six pieces stand before the digits, and 6 + 7 = 13.
int NumberPieceAt(const QStringList &pieces, QStringView cleaned, qsizetype at)
{
    const QStringView rest = cleaned.mid(at);
    for (qsizetype p = 0; p < pieces.size(); ++p)
        if (rest.startsWith(pieces[p]))
            return int(p);
    return -1;
}

// An empty line has no codes and so counts as recognised.
bool TLexedCharacters::allRecognised() const
{
    for (const TLexCode &code : Codes)
        if (code.Kind == TLexCode::lcNone)
            return false;
    return true;
}

namespace {

using TNameCandidates = std::unordered_map<char16_t, std::vector<int>>;

// A row's name as the lexer matches it: without the "@" of a formal argument's name.
QStringView lexedName(const TOperatorTable &t, int row)
{
    // The result is a view into the table's own string, so it must not outlive a change of the
    // names.
    QStringView name = t.OpStringNames.at(row);
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

// The candidate rows by first character of their names, in the order of OpNamesByLength: the
// table keeps them with that order; an order left behind by a change of the names gets its own,
// made once per order and names.
const TNameCandidates &nameCandidates(const TOperatorTable &t)
{
    // The table's map counts only when it was made from the present names. The test against 0
    // keeps two counters that are both still 0 from passing for a match.
    if (t.OpNamesByLengthFrom == t.OpNamesVersion && t.OpNamesVersion != 0)
        return t.OpNamesByFirstChar;
    struct Entry {
        uint64_t Order = 0, Names = 0;
        TNameCandidates Map;
    };
    // One map is kept, for the last pair of counters seen. A later rebuild replaces it in place,
    // so callers use the returned reference within one lexing and do not store it. Order > 0 keeps
    // the blank entry from matching.
    static Entry e;
    if (e.Order == t.OpNamesByLengthVersion && e.Names == t.OpNamesVersion && e.Order > 0)
        return e.Map;
    e.Order = t.OpNamesByLengthVersion;
    e.Names = t.OpNamesVersion;
    e.Map = OperatorRowsByFirstChar(t, t.OpNamesByLength);
    return e.Map;
}

} // namespace

// True when number pieces cover the whole text and no built-in name starts where a piece would.
// Whether the pieces form a readable value is not tested here; in LexEntry that is left to
// StrToNumberVariant. An empty text is not a number.
bool LexesAsOneNumber(QStringView text, const QStringList &pieces)
{
    if (text.isEmpty())
        return false;
    const TOperatorTable &t = operatorTable();
    const auto &candidates = nameCandidates(t);
    const QString cleaned = text.toString().toLower();
    for (qsizetype k = 0; k < cleaned.size();) {
        // A built-in row's name is read first where it starts ("ei" with the unit i).
        if (const auto c = candidates.find(cleaned[k].unicode()); c != candidates.end())
            for (const int row : c->second)
                if (row < t.BuiltInRowCount && lexedName(t, row).size() == t.OpStringNames.at(row).size()
                    && QStringView(cleaned).mid(k).startsWith(lexedName(t, row)))
                    return false;
        const int p = NumberPieceAt(pieces, cleaned, k);
        if (p < 0)
            return false;
        // The step is a whole piece, so names are looked for at piece starts only. If no name
        // matches earlier, "2e+3" is examined at 0, 1 and 3, and a row named "+" does not break
        // it.
        k += pieces[p].size();
    }
    return true;
}

// Works in two passes: the first fills Cleaned and Origin, the second gives one code to each
// cleaned character. Origin[j] is the typed position of cleaned character j, which lets errors be
// shown on the text as typed. Typed A "B c" in mode 0 gives a"B c" with origins 0, 2, 3, 4, 5, 6.
TLexedCharacters LexCharacters(const QString &characters, int mode, bool formalArguments)
{
    TLexedCharacters out;
    const int n = int(characters.size());
    out.Origin.reserve(std::size_t(n));
    AdviseHugePages(out.Origin);

    // 1. Clean-up, written straight into a text of the typed length, cut to what is kept.
    out.Cleaned.resize(n);
    // The raw pointer holds because Cleaned already has the typed length and is not resized while
    // it is written; a typed character is kept at most once, so kept cannot pass n.
    QChar *cleaned = out.Cleaned.data();
    int kept = 0;
    // Character and origin are written together, which keeps Origin as long as the cleaned text.
    const auto keep = [&](QChar c, int origin) {
        cleaned[kept++] = c;
        out.Origin.push_back(origin);
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = characters[i];
        // In mode 0 a closed quotation is copied as it stands, with its blanks and capitals. In
        // other modes its characters go through the same clean-up as the rest of the line.
        if (mode == 0 && isQuote(c)) {
            int close = -1;
            for (int j = i + 1; j < n; ++j)
                if (isQuote(characters[j])) {
                    close = j;
                    break;
                }
            if (close < 0)
                continue; // an unclosed quotation mark is dropped
            for (int j = i; j <= close; ++j)
                keep(characters[j], j);
            // The loop's own increment then moves past the closing mark; without this jump that
            // mark would be taken as the opening of a new quotation.
            i = close;
            continue;
        }
        // The plain space alone is dropped; a tab is kept and has to be recognised like other
        // characters.
        if (c == QLatin1Char(' '))
            continue;
        // ASCII letters are lowered by hand, the others through QChar. Both ways give one
        // character for one, so Origin needs no correction.
        const char16_t u = c.unicode();
        keep(u < 0x80 ? QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u) : c.toLower(),
             i);
    }
    out.Cleaned.truncate(kept);

    // 2. Recognition, left to right.
    const TOperatorTable &t = operatorTable();
    const QString &s = out.Cleaned;
    const int m = int(s.size());
    // Reserving first lets assign fill the very block that was handed to AdviseHugePages instead
    // of allocating another.
    out.Codes.reserve(std::size_t(m));
    AdviseHugePages(out.Codes);
    out.Codes.assign(std::size_t(m), TLexCode());
    // Start is set on the first character of a match only. It is what separates two matches that
    // touch, for instance two operators in a row.
    const auto mark = [&](int from, int length, TLexCode::TKind kind, int index) {
        for (int j = 0; j < length; ++j)
            out.Codes[std::size_t(from + j)] = {kind, j == 0, index};
    };
    // The name must fit in the rest of the line and cover no character already taken. The
    // comparison is exact, against text the clean-up has lowered.
    const auto matchesAt = [&](int k, QStringView name) {
        if (name.isEmpty() || k + name.size() > m)
            return false;
        for (int j = 0; j < name.size(); ++j)
            if (s[k + j] != name[j] || out.Codes[std::size_t(k + j)].Kind != TLexCode::lcNone)
                return false;
        return true;
    };
    const QStringList &pieces = NumberAlphabetPieces();
    // A name can only match where the line has its first character: each character has its
    // candidate names, in the order of OpNamesByLength, instead of trying every name at every
    // position. Made once per order of the names, not once per line.
    const auto &candidates = nameCandidates(t);

    int k = 0;
    // At each position the attempts run in a fixed order: quotation, operator names, variables,
    // number pieces. The first success is final and k jumps past it; nothing is taken back later.
    // Changing the order changes how a line is read wherever a name and a number piece begin
    // alike.
    while (k < m) {
        if (out.Codes[std::size_t(k)].Kind != TLexCode::lcNone) {
            ++k;
            continue;
        }
        // Quoted text (only a closed one is left after the clean-up in mode 0).
        if (isQuote(s[k])) {
            int close = -1;
            for (int j = k + 1; j < m; ++j)
                if (isQuote(s[j])) {
                    close = j;
                    break;
                }
            // Outside mode 0 a lone quotation mark can reach this point. It then falls through to
            // the other attempts and stays unrecognised if none of them takes it.
            if (close > k) {
                mark(k, close - k + 1, TLexCode::lcText, 0);
                k = close + 1;
                continue;
            }
        }
        bool found = false;
        // The first candidate that fits wins, so the order of the rows settles which of two names
        // with a common beginning is read. Without formalArguments the size test shuts out the "@"
        // rows, whose lexed name is one character shorter than the stored one.
        if (const auto c = candidates.find(s[k].unicode()); c != candidates.end())
            for (const int row : c->second)
                if (const QStringView name = lexedName(t, row);
                    (formalArguments || name.size() == t.OpStringNames.at(row).size())
                    && matchesAt(k, name)) {
                    mark(k, int(name.size()), TLexCode::lcOperator, row);
                    k += int(name.size());
                    found = true;
                    break;
                }
        if (found)
            continue;
        // Variables come after the operator names, so a name starting with a variable's letters is
        // read whole.
        for (int v = 0; v < t.FormalVariableNames.size(); ++v)
            if (matchesAt(k, t.FormalVariableNames[v])) {
                mark(k, int(t.FormalVariableNames[v].size()), TLexCode::lcVariable, v);
                k += int(t.FormalVariableNames[v].size());
                found = true;
                break;
            }
        if (found)
            continue;
        // Nothing is marked after k yet: the first piece that starts there is the match.
        if (const int p = NumberPieceAt(pieces, s, k); p >= 0) {
            // Pieces are marked one by one: "12.5" gives four codes, each with Start set. They
            // become a single number when LexEntry looks for the end of the match.
            mark(k, int(pieces[p].size()), TLexCode::lcNumber, p);
            k += int(pieces[p].size());
        } else {
            // The character keeps lcNone and reading goes on, so one pass finds all the
            // unrecognised characters of the line.
            ++k;
        }
    }
    return out;
}

} // namespace jorvane

// ---- Token output

#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/entry/entrycolouring.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "values/numbertext.h"
#include "language/optable/operatortabledata.h"

#include <QHash>

namespace jorvane {

namespace {

// acNone counts as a graph context here; code that must leave it out tests for it separately.
bool graphContext(int context)
{
    // Every context but the calculator's entries and edits binds variables to the plot's x and y.
    return context != acCalculator && context != acExamples && context != acCalculatorX
           && context != acCalculatorY;
}

// The evaluation of a constant or a table during lexing never fails the entry being lexed.
void forgetErrors()
{
    evalState().clearErrors();
}

// Evaluates at x = 0. A null function gives ComplexZero and no table. Callers that accept tables
// look at table first and use the value only when it is null. The evaluation can leave an error
// text behind, which is why forgetErrors() follows these calls.
TComplexData evaluateNow(CFcomposite *d, TTableResult &table)
{
    TComplexData value = ComplexZero;
    table.reset();
    if (d)
        Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, table, value);
    return value;
}

// The argument is an index in FormalVariableNames. Index 6 shows the difference between the two
// settings: it gives YMarker in a graph but CalculatorXCell in the calculator.
TTokenPointer variablePointer(int variable, int context)
{
    const bool second = variable == 1 || variable == 6; // y, v
    if (graphContext(context))
        return second ? YMarker : XMarker;
    // In the calculator, y reads the y edit and every other variable the x edit.
    return variable == 1 ? CalculatorYCell : CalculatorXCell;
}

// Steps 5 and 6: the reports of a failed lexing.
void reportInvalidNumber(const CFcomposite &function, const QString &allCharacters,
                         int lexedStart, TLexContext &ctx)
{
    // Without windows nothing is shown; the caller has already recorded the failure in ErrorKind
    // and failed.
    IAnalysisWindows *w = analysisWindows();
    const QString text = QStringLiteral("erreur de syntaxe ou machine");
    if (w) {
        switch (ctx.Context) {
        case acGraph2D:
            w->SetAnalysisState(ctx.Context, 0);
            w->LabelErreurHasNewText(ctx.Context, text);
            break;
        case acCalculator:
            ShowInResultBox(w->ResultBox(ctx.Context), true, text, ComplexZero);
            w->SetAnalysisState(ctx.Context, 0);
            w->LabelErreurHasNewText(ctx.Context, text);
            break;
        case acExamples:
            ShowInResultBox(w->ResultBox(ctx.Context), true, text, ComplexZero);
            break;
        default:
            break;
        }
        // The head is passed without its "=": in "f(x)=12" the lexed part starts at 5 and left(4)
        // gives "f(x)". Without a head the start is 0, and max keeps the length from becoming -1.
        if (ctx.Context != acGraph3D) {
            const EntryColours &c = entryColours();
            RedrawEntryColoured(w->EntryControl(ctx.Context), c.COLBKG_ANA, c.COLTXT_FRAPPE,
                                allCharacters.left(std::max(0, lexedStart - 1)), c.COLTXT_ANAOPVAL,
                                c.COLTXT_ANAREVAL, c.COLTXT_ANAIMVAL, c.COLTXT_ANAERR, function,
                                ctx.TokenValid, ctx.HeadFlags, true);
        }
    }
}

// Shows the error text where the context has a place for it, then rewrites the entry character by
// character in colours. It works on the typed characters, not the cleaned ones, so the blanks and
// capitals of the user come back unchanged.
void redrawAfterSyntaxError(const TLexedCharacters &lexed, const QString &characters, int mode,
                            const QString &allCharacters, int lexedStart, TLexContext &ctx)
{
    IAnalysisWindows *w = analysisWindows();
    if (!w)
        return;
    switch (ctx.Context) {
    case acGraph2D:
    case acGraph3D:
        w->SetAnalysisState(ctx.Context, 0);
        w->LabelErreurHasNewText(ctx.Context, ctx.ErrorText);
        break;
    case acCalculator:
        ShowInResultBox(w->ResultBox(ctx.Context), true, ctx.ErrorText, ComplexZero);
        w->SetAnalysisState(ctx.Context, 0);
        w->LabelErreurHasNewText(ctx.Context, ctx.ErrorText);
        break;
    case acExamples:
        ShowInResultBox(w->ResultBox(ctx.Context), true, ctx.ErrorText, ComplexZero);
        break;
    default:
        break;
    }
    IEntryEditor *entry = w->EntryControl(ctx.Context);
    if (!entry)
        return;
    const EntryColours &c = entryColours();
    entry->Clear();
    entry->SetBackgroundColor(c.COLBKG_ANA);
    // The head and "=" first, then the lexed characters as typed.
    for (int i = 0; i < lexedStart && i < allCharacters.size(); ++i) {
        // A head character beyond the end of HeadFlags counts as correct.
        const bool ok = std::size_t(i) >= ctx.HeadFlags.size() || ctx.HeadFlags[std::size_t(i)];
        entry->AppendText(QString(allCharacters[i]), ok ? c.COLTXT_FRAPPE : c.COLTXT_ANAERR);
    }
    // Status of each typed character: carried over from its cleaned character; a character the
    // clean-up dropped (a blank, an unclosed quotation mark) takes the status of the next one.
    const int n = int(characters.size());
    // The reverse of Origin: for each typed character its cleaned position, or -1 if the clean-up
    // dropped it.
    std::vector<int> cleanedOf(std::size_t(n), -1);
    for (int j = 0; j < int(lexed.Origin.size()); ++j)
        if (lexed.Origin[std::size_t(j)] >= 0 && lexed.Origin[std::size_t(j)] < n)
            cleanedOf[std::size_t(lexed.Origin[std::size_t(j)])] = j;
    // Going backwards lets a run of dropped characters take the status of the next kept one. Typed
    // "1  +" starts as 0, -1, -1, 1 and becomes 0, 1, 1, 1. Dropped characters at the very end
    // have no successor; they keep -1 and count as not recognised.
    for (int i = n - 2; i >= 0; --i)
        if (cleanedOf[std::size_t(i)] < 0)
            cleanedOf[std::size_t(i)] = cleanedOf[std::size_t(i + 1)];
    const QString &unit = evalState().ComplexNumberString;
    for (int i = 0; i < n; ++i) {
        const int j = cleanedOf[std::size_t(i)];
        bool recognised = j >= 0 && lexed.Codes[std::size_t(j)].Kind != TLexCode::lcNone;
        // In mode 1 a flag can turn a recognised character into an error, but it does not rescue
        // one that the lexer left unrecognised.
        if (mode == 1 && recognised && std::size_t(i) < ctx.HeadFlags.size())
            recognised = ctx.HeadFlags[std::size_t(i)];
        int colour = recognised ? c.COLTXT_ANAOPVAL : c.COLTXT_ANAERR;
        // A single character is compared with the unit, so this colour is given for a unit of one
        // character only.
        if (recognised && j >= 0 && lexed.Codes[std::size_t(j)].Kind == TLexCode::lcNumber
            && QString(lexed.Cleaned[j]) == unit && lexedStart + j > ctx.EqualPos) {
            // An "i" read as the unit between "s" and "n" looks like part of "sin" and keeps the
            // operand colour.
            const bool betweenSAndN = j > 0 && j + 1 < lexed.Cleaned.size()
                                      && lexed.Cleaned[j - 1] == QLatin1Char('s')
                                      && lexed.Cleaned[j + 1] == QLatin1Char('n');
            if (!betweenSAndN)
                colour = c.COLTXT_ANAIMVAL;
        }
        entry->AppendText(QString(characters[i]), colour);
    }
    entry->Refresh();
}

} // namespace

// Lexes the characters and appends their tokens to the function. On failure failed becomes true
// and ErrorKind is 0 for a syntax error, 2 for too many constants and 3 for an unreadable number.
// failed is not set to false on success, so the caller initialises it. With kinds 2 and 3 the
// tokens appended so far remain in the function.
void LexEntry(CFcomposite &function, const QString &characters, int mode, bool &failed,
              const QString &allCharacters, TLexContext &ctx)
{
    const TOperatorTable &t = operatorTable();
    const TLexedCharacters lexed = LexCharacters(characters, mode, ctx.FormalArgCount > 0);
    // Where the lexed part starts in the whole entry (after the head and its "=").
    const int lexedStart = allCharacters.endsWith(characters)
                               ? int(allCharacters.size() - characters.size())
                               : 0;
    // Holds one entry per token appended by this call. If the function already had tokens, entry 0
    // belongs to the first new one, not to token 0.
    ctx.TokenValid.clear();

    if (!lexed.allRecognised()) {
        const QString syntax = QStringLiteral("erreur de syntaxe");
        // An earlier message is kept and the new one is joined to it.
        ctx.ErrorText = ctx.ErrorText.isEmpty()
                            ? syntax
                            : ctx.ErrorText + QStringLiteral(", \r") + syntax;
        ctx.EntryValid = false;
    }
    // This also stops a line whose characters were all recognised, when the caller had already
    // marked the entry as invalid.
    if (!ctx.EntryValid) {
        ctx.ErrorKind = 0;
        failed = true;
        redrawAfterSyntaxError(lexed, characters, mode, allCharacters, lexedStart, ctx);
        return;
    }

    const int operand = t.OperandPriority;
    // The tokens go at the end of the columns, which are found once for the whole line (a long
    // line appends a million tokens): their writes are counted before and after the lexing
    // instead of once per column and token. Columns that are not all of TokenCount entries
    // take each token at TokenCount.
    const auto n = std::size_t(std::max(function.TokenCount, 0));
    const bool atEnd = function.TokenPointers.size() == n && function.TokenKinds.size() == n
                       && function.TokenLevels.size() == n && function.TokenMaxArgs.size() == n
                       && std::size_t(function.TokenTexts.size()) == n
                       && function.TokenMinArgs.size() == n && function.TokenExprArgs.size() == n
                       && function.TokenTabArgs.size() == n && function.TokenFlags.size() == n
                       && function.TokenReserved.size() == n && function.TokenResults.size() == n
                       && function.TokenFormalIndices.size() == n;
    // These references name the columns themselves, not their elements, so they survive the growth
    // caused by push_back and by the reservation below.
    auto &pointers = function.TokenPointers.Mutable();
    auto &kinds = function.TokenKinds.Mutable();
    auto &levels = function.TokenLevels.Mutable();
    auto &maxArgColumn = function.TokenMaxArgs.Mutable();
    auto &minArgColumn = function.TokenMinArgs.Mutable();
    auto &exprArgColumn = function.TokenExprArgs.Mutable();
    auto &tabArgColumn = function.TokenTabArgs.Mutable();
    auto &results = function.TokenResults.Mutable();
    // A destructor does the final count because the function can be left at several points below,
    // among them the early return on too many constants.
    const struct TWritesCounted {
        CFcomposite &F;
        ~TWritesCounted() { F.TokenPointers.Mutable(); }
    } writesCounted{function};
    // The fast branch must push to every column: one left out would shift its later entries
    // against the other columns. TokenValid is extended in both branches.
    const auto append = [&](TTokenPointer p, TObjetType kind, int level, int maxArgs,
                            const QString &text, int minArgs, int exprArgs, int tabArgs,
                            int reserved, TObjetRes result, int formalIndex, bool valid) {
        if (atEnd) {
            pointers.push_back(p);
            kinds.push_back(kind);
            levels.push_back(level);
            maxArgColumn.push_back(maxArgs);
            function.TokenTexts.append(text);
            minArgColumn.push_back(minArgs);
            exprArgColumn.push_back(exprArgs);
            tabArgColumn.push_back(tabArgs);
            function.TokenFlags.push_back(false);
            function.TokenReserved.push_back(reserved);
            results.push_back(result);
            function.TokenFormalIndices.push_back(formalIndex);
            ++function.TokenCount;
        } else {
            function.InsertTokenFull(function.TokenCount, p, kind, level, maxArgs, text, minArgs,
                                     exprArgs, tabArgs, false, reserved, result, formalIndex);
        }
        ctx.TokenValid.push_back(valid);
    };
    // An operand takes no arguments, sits at the operand priority and is marked valid; numbers
    // call append directly because theirs may not be.
    const auto operandToken = [&](TTokenPointer p, TObjetType kind, const QString &text,
                                  TObjetRes result = or_Cons) {
        append(p, kind, operand, 0, text, 0, 0, 0, 0, result, 0, true);
    };

    const QString &s = lexed.Cleaned;
    const int m = int(s.size());
    // The extent of the match at k.
    const auto endOf = [&lexed, m](int k) {
        // A number runs over all adjoining number pieces whatever their Start; other matches end
        // at the next Start. "12.5+3", with "+" read as an operator, ends at 4, 5 and 6 and so
        // gives three tokens.
        int end = k + 1;
        if (lexed.Codes[std::size_t(k)].Kind == TLexCode::lcNumber) {
            while (end < m && lexed.Codes[std::size_t(end)].Kind == TLexCode::lcNumber)
                ++end;
        } else {
            while (end < m && !lexed.Codes[std::size_t(end)].Start)
                ++end;
        }
        return end;
    };
    // Counted with the same endOf as the main loop, so the reservations below fit the tokens to
    // come.
    int tokens = 0;
    for (int k = 0; k < m; k = endOf(k))
        ++tokens;
    function.ReserveTokens(function.TokenCount + tokens);
    // An upper bound: a token adds at most one constant.
    function.ConstantStore.Reserve(tokens);
    ctx.TokenValid.reserve(std::size_t(tokens));
    // A number written again (1+1+...+1) is read and shown once: its value and its text are
    // the same every time, and the text is shared instead of made anew.
    struct TNumberRead {
        TComplexData Value;
        QString Text;
        bool Ok = false;
    };
    // A decimal comma is read as a point. If the text cannot be read, it is kept with its commas
    // replaced and Ok stays false; the line is then refused after the last token, not here.
    const auto readNumber = [](const QString &number) {
        TNumberRead read;
        QString typed = number;
        if (typed.contains(QLatin1Char(',')))
            typed.replace(QLatin1Char(','), QLatin1Char('.'));
        const QString &unit = evalState().ComplexNumberString;
        read.Value = StrToNumberVariant(typed, unit, read.Ok);
        read.Text = read.Ok ? VariantToEntryText(read.Value, unit) : typed;
        return read;
    };
    // A short line reads each number as it comes: the table costs more than it saves.
    const bool rememberNumbers = tokens >= 64;
    QHash<QString, TNumberRead> numbersRead;
    // Inserting into or clearing the hash can invalidate this iterator. It is set again right
    // after each such change, before its next use.
    QHash<QString, TNumberRead>::const_iterator lastNumberRead = numbersRead.cend();
    // Bounds the memory of a line with many different numbers: at 1024 entries the table is
    // emptied and starts again.
    constexpr qsizetype MaxNumbersRead = 1024;
    int k = 0;
    while (k < m) {
        const TLexCode code = lexed.Codes[std::size_t(k)];
        const int end = endOf(k);
        // The typed text, made only for the tokens that keep it.
        const auto text = [&] { return s.mid(k, end - k); };

        switch (code.Kind) {
        case TLexCode::lcNone:
            break;
        case TLexCode::lcText:
            // A quotation becomes a constant of value zero whose token text holds the quoted
            // characters, marks included.
            operandToken(function.AddConstant(ComplexZero), ot_Constante, text());
            break;
        case TLexCode::lcVariable: {
            // In a graph the token is a variable bound to a marker; in the calculator it refers to
            // the cell of an edit.
            const bool graph = graphContext(ctx.Context);
            operandToken(variablePointer(code.Index, ctx.Context),
                         graph ? ot_Variable : ot_ConstanteRef, text());
            break;
        }
        case TLexCode::lcNumber: {
            // Tested before the constant is added: with MaxConstants already stored, the next
            // number fails. The return is immediate, so the final check on TokenValid is not
            // reached.
            if (function.ConstantCount + 1 > function.MaxConstants) {
                if (IAnalysisWindows *w = analysisWindows())
                    if (ctx.Context != acGraph3D)
                        if (IEntryEditor *entry = w->EntryControl(ctx.Context))
                            entry->SetPlainText(
                                QStringLiteral("nombre maximum de constantes admissibles dans "
                                               "une expression dépassé (")
                                + FormatInteger(function.MaxConstants) + QStringLiteral(")"));
                ctx.ErrorKind = 2;
                failed = true;
                return;
            }
            const QStringView typedView = QStringView(s).mid(k, end - k);
            // The reading is shared between equal numbers, the constant is not: each occurrence
            // stores its own and counts towards the limit.
            const auto appendNumber = [&](const TNumberRead &read) {
                append(function.AddConstant(read.Value), ot_Constante, operand, 0, read.Text, 0,
                       0, 0, 0, or_Cons, 0, read.Ok);
            };
            if (!rememberNumbers) {
                appendNumber(readNumber(typedView.toString()));
                break;
            }
            // The number just read again needs no look-up (nor a text to look it up with).
            if (lastNumberRead != numbersRead.cend() && lastNumberRead.key() == typedView) {
                appendNumber(lastNumberRead.value());
                break;
            }
            const QString number = typedView.toString();
            auto known = numbersRead.constFind(number);
            if (known == numbersRead.cend()) {
                if (numbersRead.size() >= MaxNumbersRead)
                    numbersRead.clear();
                known = numbersRead.insert(number, readNumber(number));
            }
            // Must follow the insertion, which may have moved or removed the entry it pointed to.
            lastNumberRead = known;
            appendNumber(known.value());
            break;
        }
        case TLexCode::lcOperator: {
            // The row number decides the treatment: operator rows first, then predefined constants
            // up to BuiltInRowCount, then formal arguments and stored operators.
            const int row = code.Index;
            const auto r = std::size_t(row);
            const QString &name = t.OpStringNames[row];
            const TOpFunction handler = t.OpFunctions[r];
            const TTokenPointer p = TTokenPointer::FromOpFunction(handler);
            if (row < BuiltInOperatorRows) {
                const int kind = t.OpKind[r];
                // Kind 2 is binary and 9 a command; the remaining kinds become unary tokens.
                const TObjetType type = kind == 2   ? ot_OpBinaire
                                        : kind == 9 ? ot_Command
                                                    : ot_OpUnaire;
                append(p, type, t.OpPriority[r], t.OpMaxArgs[r], name, t.OpMinArgs[r],
                       t.OpExprArgs[r], t.OpTabArgs[r], t.OpReserved[r], t.OpResult[r], 0, true);
            } else if (row < t.BuiltInRowCount) {
                // Constants are numbered from the first row after the operators. One that has a
                // function is evaluated now and that result replaces the value in the table.
                const int slot = row - BuiltInOperatorRows;
                TComplexData value = t.ConstantValues[std::size_t(slot)];
                if (CFcomposite *d = t.ConstantFunctions[std::size_t(slot)].get()) {
                    TTableResult table;
                    value = evaluateNow(d, table);
                }
                operandToken(function.AddConstant(value), ot_Constante, name, t.OpResult[r]);
                forgetErrors();
            } else if (name.startsWith(QLatin1Char('@')) && handler.isNil()) {
                // A formal argument of the definition being compiled.
                const QString arg = name.mid(1);
                // A formal argument named like a formal variable reads that variable's place;
                // another name gets a zero constant of its own to point to. The token text drops
                // the "@", and the formal index is the row's distance from FirstFormalRow, or 0
                // when there is none.
                const int variable = t.FormalVariableNames.indexOf(arg);
                const TTokenPointer ref = variable >= 0 ? variablePointer(variable, ctx.Context)
                                                        : function.AddConstant(ComplexZero);
                append(ref, ot_FormalVariable, operand, 0, arg, 0, 0, 0, 0, or_Cons,
                       ctx.FirstFormalRow >= 0 ? row - ctx.FirstFormalRow : 0, true);
                forgetErrors();
            } else {
                // Stays null when the handler is not a stored operator or its place in the store
                // is empty; the branches below then keep the call itself.
                CFcomposite *d = handler.Kind == TOpFunction::ofUser
                                     ? definitionStore().FCompositeTable[std::size_t(
                                           std::clamp(handler.Index, 0, FCompositeTableSize))]
                                           .get()
                                     : nullptr;
                const TStoredCallForm form = StoredCallForm(t.OpMaxArgs[r], t.OpMinArgs[r],
                                                            t.OpExprArgs[r], t.OpTabArgs[r],
                                                            t.OpReserved[r]);
                const int maxArgs = form.MaxArgs;
                const TObjetRes result = t.OpResult[r];
                const auto storedToken = [&](TTokenPointer ref, TObjetType kind) {
                    append(ref, kind, t.OpPriority[r], maxArgs, name, form.MinArgs, form.ExprArgs,
                           form.TabArgs, form.Reserved, result, 0, true);
                };
                if (form.Kind == ot_ConstanteComposite) {
                    // In a plot with BOPTIMISEDGRAPHFUNCTIONS off, the token keeps pointing to the
                    // stored constant. acNone is excluded by name because graphContext() accepts
                    // it.
                    const bool keepLink = graphContext(ctx.Context) && ctx.Context != acNone
                                          && !options().BOPTIMISEDGRAPHFUNCTIONS;
                    if (!d || keepLink) {
                        // Without a stored function (the constant being defined) the link is
                        // kept, so the recursion check finds it.
                        storedToken(p, ot_ConstanteComposite);
                    } else {
                        // The token receives the value of this moment under the constant's name; a
                        // later redefinition does not reach it.
                        TTableResult table;
                        const TComplexData value = evaluateNow(d, table);
                        operandToken(function.AddConstant(value), ot_Constante, name, result);
                        forgetErrors();
                    }
                } else if (maxArgs != 0) {
                    // A call stays a call when its result is not a table to be indexed here: no
                    // stored function, a constant result, or operator class 7.
                    if (!d || result == or_Cons || OperatorClassOfRow(row) == 7) {
                        storedToken(p, ot_OpUnaireComposite);
                    } else if (mode == 0) {
                        // In mode 0 the table is computed once, during lexing, and the indices
                        // then apply to that copy. A scalar result is wrapped as a table of one
                        // value, so the token has a table in either case.
                        TTableResult table;
                        const TComplexData value = evaluateNow(d, table);
                        storedToken(function.AddTable(table ? *table : TDynVarArray(value)),
                                    ot_Tableau);
                        forgetErrors();
                    } else {
                        // Other modes evaluate nothing: the token takes the pointer of the stored
                        // function's first token, or a nil one if it has no tokens.
                        const TTokenPointer first =
                            d->TokenCount > 0 ? d->TokenPointers[0] : TTokenPointer();
                        storedToken(first, ot_Tableau);
                    }
                } else {
                    // A stored table without indices.
                    if (d && d->GetNature() == fnDiscret3D) {
                        // An fnDiscret3D function is not computed here even without indices; its
                        // call is kept for the evaluation.
                        storedToken(p, ot_OpUnaireComposite);
                    } else {
                        // Without indices the table is a plain operand: operand priority and no
                        // arguments, unlike the indexed form above, which keeps the priority of
                        // its row.
                        TTableResult table;
                        const TComplexData value = evaluateNow(d, table);
                        append(function.AddTable(table ? *table : TDynVarArray(value)), ot_Tableau,
                               operand, 0, name, 0, 0, 0, 0, result, 0, true);
                        forgetErrors();
                    }
                }
            }
            break;
        }
        }
        k = end;
    }

    // Checked after the last token so that the redraw has all tokens and their flags. Only an
    // unreadable number leaves a false entry here.
    for (bool valid : ctx.TokenValid)
        if (!valid) {
            ctx.ErrorKind = 3;
            failed = true;
            reportInvalidNumber(function, allCharacters, lexedStart, ctx);
            return;
        }
}

} // namespace jorvane
